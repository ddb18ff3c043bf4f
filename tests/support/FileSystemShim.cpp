/*
 * Stands in front of the C library's file functions, so that a test can make a folder behave like
 * a more limited or full one, or have a file replaced by a symbolic link between two calls. A call
 * first checks whether it is to be refused, then goes on to the library's own function; calls that
 * look at a path pass the result through looked(), which may do the swap. The settings come from
 * the environment when the library is loaded, or from the FileSystemShim functions while the
 * program runs. They are shared by all threads, through atomics and two mutexes.
 */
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
    // RTLD_NEXT searches after this library. An ordinary lookup could find the function defined
    // below, which would then call itself without end. Callers keep the result in a static, so the
    // search runs once for each of them.
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

// A set of FileSystemShim bits, 0 refusing nothing. It is initialized at compile time, so what
// readEnvironment stores during loading is not overwritten later.
std::atomic<unsigned> refusals{0};

// The one swap that can be waiting: the link to target takes the place of a path whose last part
// is name. It is either given by swapInLink, armed at once and used once, or set by the
// environment and armed by each arm file.
struct Swap
{
    std::string name;
    std::string target;
    // Where the number of looks comes from, for a preloaded shim; empty when given.
    std::string armFile;
    // Counts the look that does the swap too, so 1 means the next matching look.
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

// Guards the fields of Swap. swapPending is read first without it, so calls take no lock while no
// swap is waiting.
std::mutex swapMutex;
std::atomic<bool> swapPending{false};
std::atomic<bool> swapped{false};

bool refused(unsigned refusal) { return (refusals.load() & refusal) != 0; }

// The folder whose disk is full while the flag file exists, for a preloaded shim.
struct FullDisk
{
    std::string folder;
    std::string flagFile;
};

FullDisk &fullDisk()
{
    static FullDisk *full = new FullDisk;
    return *full;
}

// Set only after the folder and flag file are filled in. They do not change afterwards, so
// writeFails reads them without a lock.
std::atomic<bool> fullDiskSet{false};

// Whether a write to the descriptor is to fail: a regular file in the folder, while the flag file is there.
bool writeFails(int fd)
{
    if (!fullDiskSet.load())
        return false;
    // The checks below may change errno, which a write that goes through should leave as the
    // caller had it.
    const int saved = errno;
    struct stat status;
    // Pipes, terminals and sockets are left out, so a program's output to them still works.
    bool fails = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (fails) {
        // The library's own functions are used because the versions below would count as looks and
        // could set off a swap.
        static auto *realReadlink = next<ssize_t(const char *, char *, size_t)>("readlink");
        static auto *realAccess = next<int(const char *, int)>("access");
        char path[4096] = {};
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t length = realReadlink(link.c_str(), path, sizeof path - 1);
        const FullDisk &full = fullDisk();
        // readlink adds no closing zero, so the length bounds the text. The slash keeps /tmp/full
        // from matching /tmp/fuller/a, while files in subfolders do match.
        fails = length > 0 && std::string(path, size_t(length)).rfind(full.folder + '/', 0) == 0
            && realAccess(full.flagFile.c_str(), F_OK) == 0;
    }
    errno = saved;
    return fails;
}

const char *lastPart(const char *path)
{
    // "a/b.txt" gives "b.txt", and a path without a slash is its own last part.
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// Reads the number of looks from the arm file when one is there, and removes it.
bool armFromFile()
{
    Swap &swap = swapState();
    // The caller holds swapMutex. The open defined below would come back to lookAt and wait for
    // that same mutex for ever.
    static auto *realOpen = next<int(const char *, int, ...)>("open");
    const int fd = realOpen(swap.armFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char text[16] = {};
    // One byte less than the buffer is read, so the text keeps its closing zero for atoi.
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    ::unlink(swap.armFile.c_str());
    // An empty file counts as 1. The look that finds the arm file is itself counted, so 1 swaps at
    // once and 2 at the next matching look.
    swap.looksLeft = got > 0 ? std::atoi(text) : 1;
    return true;
}

// Called after every look at a path: swaps the link in at the look it waits for.
void lookAt(int folder, const char *path)
{
    if (!swapPending.load() || !path)
        return;
    // The caller must find the errno of its own call, such as ENOENT, and not one left by the
    // swap.
    const int saved = errno;
    {
        const std::lock_guard<std::mutex> lock(swapMutex);
        Swap &swap = swapState();
        // Asked again under the lock, since another thread may have done the swap in the meantime.
        // Only the last part of the path is compared, so the name matches in whatever folder it is
        // looked at.
        if (swapPending.load() && swap.name == lastPart(path)) {
            // A preloaded shim is armed again by each new arm file.
            if (!swap.armFile.empty() && armFromFile())
                swap.armed = true;
            // Looks are counted only while armed. With looksLeft at 2, the first match leaves 1
            // and the second reaches 0 and swaps.
            if (swap.armed && --swap.looksLeft <= 0) {
                ::unlinkat(folder, path, 0);
                // The removal may fail because nothing is there, and the link is still made. If
                // something stays in the way, such as a folder, this fails and swapped is not set.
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

// The look after a call, handing on what the call gave.
template <typename Result>
Result looked(int folder, const char *path, Result result)
{
    // The real call was evaluated as an argument, so it has finished by now: the caller gets what
    // it saw of the old file, and the next call meets the link.
    lookAt(folder, path);
    return result;
}

// O_TMPFILE shares a bit with O_DIRECTORY, so all its bits must be compared; testing for a nonzero
// result would take an ordinary opening of a folder for it.
bool opensUnnamed(int flags) { return (flags & O_TMPFILE) == O_TMPFILE; }

// True, errno set, for a name the folder is not to make.
bool refusesName(const char *path)
{
    // Only the last part is checked: "a?b/c" passes, "a/b?c" is refused.
    const char *last = std::strrchr(path, '/');
    if (!refused(FileSystemShim::FatNames) || !std::strpbrk(last ? last + 1 : path, "\"*<>?|"))
        return false;
    errno = EINVAL;
    return true;
}

mode_t modeOf(int flags, va_list arguments)
{
    // The mode is passed only with these flags, and reading an argument that was not passed is
    // undefined.
    return (flags & O_CREAT) || opensUnnamed(flags) ? mode_t(va_arg(arguments, int)) : 0;
}

// The settings of a preloaded shim.
__attribute__((constructor)) void readEnvironment()
{
    if (const char *refuse = std::getenv("DUDOZIVE_SHIM_REFUSE")) {
        const std::string list = refuse;
        unsigned chosen = 0;
        // Words are searched for anywhere in the setting, so any separator will do:
        // "unnamed,links" chooses two refusals.
        if (list.find("unnamed") != std::string::npos)
            chosen |= FileSystemShim::UnnamedFiles;
        if (list.find("noreplace") != std::string::npos)
            chosen |= FileSystemShim::NoReplaceRename;
        if (list.find("links") != std::string::npos)
            chosen |= FileSystemShim::HardLinks;
        if (list.find("fatnames") != std::string::npos)
            chosen |= FileSystemShim::FatNames;
        refusals.store(chosen);
    }
    if (const char *setting = std::getenv("DUDOZIVE_SHIM_SWAP")) {
        const std::string text = setting;
        // The form is name:target:armfile, split at the first two colons, so only the arm file's
        // path may hold a colon itself. With fewer than two colons the setting is ignored.
        const std::size_t first = text.find(':');
        const std::size_t second = text.find(':', first + 1);
        if (first != std::string::npos && second != std::string::npos) {
            Swap &swap = swapState();
            swap.name = text.substr(0, first);
            swap.target = text.substr(first + 1, second - first - 1);
            swap.armFile = text.substr(second + 1);
            // The swap is waiting but not yet armed, so looks are not counted until an arm file
            // appears.
            swapPending.store(true);
        }
    }
    if (const char *setting = std::getenv("DUDOZIVE_SHIM_FULL")) {
        const std::string text = setting;
        // Split at the last colon, so the folder may hold colons but the flag file's path may not.
        const std::size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            fullDisk() = FullDisk{text.substr(0, colon), text.substr(colon + 1)};
            fullDiskSet.store(true);
        }
    }
}

// Opening an unnamed file fails where the folder is to have none.
int openAt(int folder, const char *path, int flags, mode_t mode)
{
    // EOPNOTSUPP is what Linux gives on a file system without unnamed files, so callers take their
    // usual way round it.
    if (opensUnnamed(flags) && refused(FileSystemShim::UnnamedFiles)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Without O_CREAT no name is made, so a file already there under such a name can still be
    // opened.
    if ((flags & O_CREAT) && refusesName(path))
        return -1;
    static auto *real = next<int(int, const char *, int, ...)>("openat");
    return looked(folder, path, real(folder, path, flags, mode));
}

std::mutex foldersMutex;
// Holds the folder as given. It is compared as text, so paths must spell it the same way.
std::string foldersRefusedIn;

// Whether a folder made at path in folder is refused.
bool folderRefused(int folder, const char *path)
{
    const std::lock_guard<std::mutex> lock(foldersMutex);
    if (foldersRefusedIn.empty())
        return false;
    std::string parent;
    // The parent is what stands before the last slash as written: "/a/b/c" gives "/a/b", and a
    // bare name gives an empty parent.
    if (path[0] == '/' || folder == AT_FDCWD) {
        parent = path;
        parent.erase(parent.find_last_of('/') == std::string::npos ? 0 : parent.find_last_of('/'));
    } else {
        char buffer[4096];
        // For a path relative to a descriptor, the kernel's link names the open folder, and any
        // folders within the path are added: "x/y" in /a gives "/a/x".
        const std::string link = "/proc/self/fd/" + std::to_string(folder);
        const ssize_t size = ::readlink(link.c_str(), buffer, sizeof buffer);
        if (size > 0)
            parent.assign(buffer, size_t(size));
        if (const char *slash = std::strrchr(path, '/'))
            parent += '/' + std::string(path, size_t(slash - path));
    }
    // Only folders made directly in the refused one match, not those made deeper down.
    return parent == foldersRefusedIn;
}

} // namespace

// Replaces the whole set, so 0 lifts all refusals, including those from the environment.
void FileSystemShim::refuse(unsigned chosen) { refusals.store(chosen); }

void FileSystemShim::refuseFoldersIn(const char *folder)
{
    const std::lock_guard<std::mutex> lock(foldersMutex);
    foldersRefusedIn = folder;
}

void FileSystemShim::swapInLink(const char *name, const char *target, int looks)
{
    const std::lock_guard<std::mutex> lock(swapMutex);
    // The empty arm file makes this a single swap, armed at once. The fields are filled in before
    // swapPending is set, so no look meets half of them.
    swapState() = Swap{name, target, std::string(), looks, true};
    swapped.store(false);
    swapPending.store(true);
}

// Stays true after the swap until swapInLink is called again.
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
    // Both ways of opening meet in openAt, and AT_FDCWD gives open's meaning of a relative path.
    return openAt(AT_FDCWD, path, flags, mode);
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAt(folder, path, flags, mode);
}

// The same functions on a 64-bit system.
int open64(const char *path, int flags, ...) __attribute__((alias("open")));
// Code built for large files calls the names ending in 64 and would go past the shim without these
// aliases.
int openat64(int folder, const char *path, int flags, ...) __attribute__((alias("openat")));

int stat(const char *path, struct stat *status) noexcept
{
    static auto *real = next<decltype(::stat)>("stat");
    return looked(AT_FDCWD, path, real(path, status));
}

// Written out instead of aliased, because it fills a struct of another type.
int stat64(const char *path, struct stat64 *status) noexcept
{
    static auto *real = next<decltype(::stat64)>("stat64");
    return looked(AT_FDCWD, path, real(path, status));
}

int lstat(const char *path, struct stat *status) noexcept
{
    static auto *real = next<decltype(::lstat)>("lstat");
    return looked(AT_FDCWD, path, real(path, status));
}

int lstat64(const char *path, struct stat64 *status) noexcept
{
    static auto *real = next<decltype(::lstat64)>("lstat64");
    return looked(AT_FDCWD, path, real(path, status));
}

int fstatat(int folder, const char *path, struct stat *status, int flags) noexcept
{
    static auto *real = next<decltype(::fstatat)>("fstatat");
    return looked(folder, path, real(folder, path, status, flags));
}

int fstatat64(int folder, const char *path, struct stat64 *status, int flags) noexcept
{
    static auto *real = next<decltype(::fstatat64)>("fstatat64");
    return looked(folder, path, real(folder, path, status, flags));
}

int statx(int folder, const char *path, int flags, unsigned int mask, struct statx *status) noexcept
{
    static auto *real = next<decltype(::statx)>("statx");
    return looked(folder, path, real(folder, path, flags, mask, status));
}

int access(const char *path, int how) noexcept
{
    static auto *real = next<decltype(::access)>("access");
    return looked(AT_FDCWD, path, real(path, how));
}

int faccessat(int folder, const char *path, int how, int flags) noexcept
{
    static auto *real = next<decltype(::faccessat)>("faccessat");
    return looked(folder, path, real(folder, path, how, flags));
}

ssize_t readlink(const char *path, char *buffer, size_t size) noexcept
{
    static auto *real = next<decltype(::readlink)>("readlink");
    return looked(AT_FDCWD, path, real(path, buffer, size));
}

ssize_t readlinkat(int folder, const char *path, char *buffer, size_t size) noexcept
{
    static auto *real = next<decltype(::readlinkat)>("readlinkat");
    return looked(folder, path, real(folder, path, buffer, size));
}

int renameat2(int fromFolder, const char *from, int toFolder, const char *to, unsigned int flags) noexcept
{
    // EINVAL is what Linux gives where the file system cannot rename without replacing. Renames
    // without that flag go through.
    if ((flags & RENAME_NOREPLACE) && refused(FileSystemShim::NoReplaceRename)) {
        errno = EINVAL;
        return -1;
    }
    // Only the new name is checked, so a file already under a refused name can be renamed to
    // another.
    if (refusesName(to))
        return -1;
    static auto *real = next<int(int, const char *, int, const char *, unsigned int)>("renameat2");
    return real(fromFolder, from, toFolder, to, flags);
}

ssize_t write(int fd, const void *buffer, size_t size)
{
    // The whole write is refused and no part of it is stored. The flag file is looked for each
    // time, so a test can fill and free the disk while the program runs.
    if (writeFails(fd)) {
        errno = ENOSPC;
        return -1;
    }
    static auto *real = next<ssize_t(int, const void *, size_t)>("write");
    return real(fd, buffer, size);
}

int mkdir(const char *path, mode_t mode) noexcept
{
    // Making a folder is not counted as a look, so it cannot set off a swap.
    if (folderRefused(AT_FDCWD, path)) {
        errno = EPERM;
        return -1;
    }
    static auto *real = next<decltype(::mkdir)>("mkdir");
    return real(path, mode);
}

int mkdirat(int folder, const char *path, mode_t mode) noexcept
{
    if (folderRefused(folder, path)) {
        errno = EPERM;
        return -1;
    }
    static auto *real = next<decltype(::mkdirat)>("mkdirat");
    return real(folder, path, mode);
}

int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    if (refusesName(to))
        return -1;
    static auto *real = next<decltype(::renameat)>("renameat");
    return real(fromFolder, from, toFolder, to);
}

int link(const char *from, const char *to) noexcept
{
    // EPERM is what Linux gives on a file system without hard links. This is checked before the
    // name, so it decides the error when both would refuse.
    if (refused(FileSystemShim::HardLinks)) {
        errno = EPERM;
        return -1;
    }
    if (refusesName(to))
        return -1;
    static auto *real = next<int(const char *, const char *)>("link");
    return real(from, to);
}

int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    // The same two checks in the same order as link, so a caller gets the same error from either
    // function.
    if (refused(FileSystemShim::HardLinks)) {
        errno = EPERM;
        return -1;
    }
    if (refusesName(to))
        return -1;
    static auto *real = next<int(int, const char *, int, const char *, int)>("linkat");
    return real(fromFolder, from, toFolder, to, flags);
}

} // extern "C"
