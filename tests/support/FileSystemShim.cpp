#include "tests/support/FileSystemShim.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The C library's own function of that name, found once.
template <typename Function>
Function *next(const char *name)
{
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

std::atomic<unsigned> refusals{0};

struct Swap
{
    std::string name;
    std::string target;
    // Where the number of looks comes from, for a preloaded shim; empty when given.
    std::string armFile;
    int looksLeft = 0;
    bool armed = false;
};

// Made on first use, since the environment is read before this library's
// other globals are made, and never destroyed, since files are looked at to
// the very end of the program.
Swap &swapState()
{
    static Swap *swap = new Swap;
    return *swap;
}

std::mutex swapMutex;
std::atomic<bool> swapPending{false};
std::atomic<bool> swapped{false};

bool refused(unsigned refusal) { return (refusals.load() & refusal) != 0; }

const char *lastPart(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Reads the number of looks from the arm file when one is there, and removes it.
bool armFromFile()
{
    Swap &swap = swapState();
    static auto *realOpen = next<int(const char *, int, ...)>("open");
    const int fd = realOpen(swap.armFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[16] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    ::unlink(swap.armFile.c_str());
    swap.looksLeft = got > 0 ? std::atoi(text) : 1;
    return true;
}

// Called after every look at a path: swaps the link in at the look it waits for.
void looked(int folder, const char *path)
{
    if (!swapPending.load() || !path)
        return;
    const int saved = errno;
    {
        const std::lock_guard<std::mutex> lock(swapMutex);
        Swap &swap = swapState();
        if (swapPending.load() && swap.name == lastPart(path)) {
            // A preloaded shim is armed again by each new arm file.
            if (!swap.armFile.empty() && armFromFile())
                swap.armed = true;
            if (swap.armed && --swap.looksLeft <= 0) {
                ::unlinkat(folder, path, 0);
                if (::symlinkat(swap.target.c_str(), folder, path) == 0)
                    swapped.store(true);
                swap.armed = false;
                // A preloaded shim waits for the next arm file.
                swapPending.store(!swap.armFile.empty());
            }
        }
    }
    errno = saved;
}

bool opensUnnamed(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || opensUnnamed(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

// The settings of a preloaded shim.
__attribute__((constructor)) void readEnvironment()
{
    if (const char *refuse = std::getenv("DUDOZIVE_SHIM_REFUSE")) {
        const std::string list = refuse;
        unsigned chosen = 0;
        if (list.find("unnamed") != std::string::npos)
            chosen |= FileSystemShim::UnnamedFiles;
        if (list.find("noreplace") != std::string::npos)
            chosen |= FileSystemShim::NoReplaceRename;
        if (list.find("links") != std::string::npos)
            chosen |= FileSystemShim::HardLinks;
        refusals.store(chosen);
    }
    if (const char *setting = std::getenv("DUDOZIVE_SHIM_SWAP")) {
        const std::string text = setting;
        const std::size_t first = text.find(':');
        const std::size_t second = text.find(':', first + 1);
        if (first != std::string::npos && second != std::string::npos) {
            Swap &swap = swapState();
            swap.name = text.substr(0, first);
            swap.target = text.substr(first + 1, second - first - 1);
            swap.armFile = text.substr(second + 1);
            swapPending.store(true);
        }
    }
}

// Opening an unnamed file fails where the folder is to have none.
bool refusedOpen(int flags)
{
    if (!opensUnnamed(flags) || !refused(FileSystemShim::UnnamedFiles))
        return false;
    errno = EOPNOTSUPP;
    return true;
}

} // namespace

void FileSystemShim::refuse(unsigned chosen) { refusals.store(chosen); }

void FileSystemShim::swapInLink(const char *name, const char *target, int looks)
{
    const std::lock_guard<std::mutex> lock(swapMutex);
    swapState() = Swap{name, target, std::string(), looks, true};
    swapped.store(false);
    swapPending.store(true);
}

bool FileSystemShim::linkSwappedIn() { return swapped.load(); }

void FileSystemShim::cancelSwap() { swapPending.store(false); }

// Each call below looks, or refuses what the folder is to refuse, then does
// what the C library does.
extern "C" {

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (refusedOpen(flags))
        return -1;
    static auto *real = next<int(const char *, int, ...)>("open");
    const int fd = real(path, flags, mode);
    looked(AT_FDCWD, path);
    return fd;
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (refusedOpen(flags))
        return -1;
    static auto *real = next<int(const char *, int, ...)>("open64");
    const int fd = real(path, flags, mode);
    looked(AT_FDCWD, path);
    return fd;
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (refusedOpen(flags))
        return -1;
    static auto *real = next<int(int, const char *, int, ...)>("openat");
    const int fd = real(folder, path, flags, mode);
    looked(folder, path);
    return fd;
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (refusedOpen(flags))
        return -1;
    static auto *real = next<int(int, const char *, int, ...)>("openat64");
    const int fd = real(folder, path, flags, mode);
    looked(folder, path);
    return fd;
}

int stat(const char *path, struct stat *status) noexcept
{
    static auto *real = next<int(const char *, struct stat *)>("stat");
    const int result = real(path, status);
    looked(AT_FDCWD, path);
    return result;
}

int stat64(const char *path, struct stat64 *status) noexcept
{
    static auto *real = next<int(const char *, struct stat64 *)>("stat64");
    const int result = real(path, status);
    looked(AT_FDCWD, path);
    return result;
}

int lstat(const char *path, struct stat *status) noexcept
{
    static auto *real = next<int(const char *, struct stat *)>("lstat");
    const int result = real(path, status);
    looked(AT_FDCWD, path);
    return result;
}

int lstat64(const char *path, struct stat64 *status) noexcept
{
    static auto *real = next<int(const char *, struct stat64 *)>("lstat64");
    const int result = real(path, status);
    looked(AT_FDCWD, path);
    return result;
}

int fstatat(int folder, const char *path, struct stat *status, int flags) noexcept
{
    static auto *real = next<int(int, const char *, struct stat *, int)>("fstatat");
    const int result = real(folder, path, status, flags);
    looked(folder, path);
    return result;
}

int fstatat64(int folder, const char *path, struct stat64 *status, int flags) noexcept
{
    static auto *real = next<int(int, const char *, struct stat64 *, int)>("fstatat64");
    const int result = real(folder, path, status, flags);
    looked(folder, path);
    return result;
}

int statx(int folder, const char *path, int flags, unsigned int mask, struct statx *status) noexcept
{
    static auto *real = next<int(int, const char *, int, unsigned int, struct statx *)>("statx");
    const int result = real(folder, path, flags, mask, status);
    looked(folder, path);
    return result;
}

int access(const char *path, int how) noexcept
{
    static auto *real = next<int(const char *, int)>("access");
    const int result = real(path, how);
    looked(AT_FDCWD, path);
    return result;
}

int faccessat(int folder, const char *path, int how, int flags) noexcept
{
    static auto *real = next<int(int, const char *, int, int)>("faccessat");
    const int result = real(folder, path, how, flags);
    looked(folder, path);
    return result;
}

ssize_t readlink(const char *path, char *buffer, size_t size) noexcept
{
    static auto *real = next<ssize_t(const char *, char *, size_t)>("readlink");
    const ssize_t result = real(path, buffer, size);
    looked(AT_FDCWD, path);
    return result;
}

ssize_t readlinkat(int folder, const char *path, char *buffer, size_t size) noexcept
{
    static auto *real = next<ssize_t(int, const char *, char *, size_t)>("readlinkat");
    const ssize_t result = real(folder, path, buffer, size);
    looked(folder, path);
    return result;
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    if ((flags & RENAME_NOREPLACE) && refused(FileSystemShim::NoReplaceRename)) {
        errno = EINVAL;
        return -1;
    }
    static auto *real = next<int(int, const char *, int, const char *, unsigned int)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

int link(const char *from, const char *to) noexcept
{
    if (refused(FileSystemShim::HardLinks)) {
        errno = EPERM;
        return -1;
    }
    static auto *real = next<int(const char *, const char *)>("link");
    return real(from, to);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    if (refused(FileSystemShim::HardLinks)) {
        errno = EPERM;
        return -1;
    }
    static auto *real = next<int(int, const char *, int, const char *, int)>("linkat");
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
