#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ProgramFolder;
class QFile;
class QFileDevice;

// The operating system's file services, on Qt's portable API.
namespace FileServices {

// True when the name is taken by a file or by a symbolic link, even one that
// leads nowhere, so that nothing is ever created through it; a folder does not count.
bool fileExists(const QString &name);
// True for a file that can be read by that name, links followed; a link that
// leads nowhere does not count.
bool readableFileExists(const QString &name);
// True for a symbolic link, whether or not it leads anywhere.
bool isLink(const QString &name);
// What a name is now, from one look at it, a link not followed: for a command
// that looks at thousands of names.
struct NameState
{
    enum class Kind { None, File, Link, Folder, Other };
    Kind kind = Kind::None;
    qint64 size = 0;
    // As fileExists() says: a link, even one leading nowhere, counts.
    bool takesName() const { return kind != Kind::None && kind != Kind::Folder; }
};
NameState stateOf(const QString &name);
// readableFileExists() of a name whose state was just looked at: a second
// look only for a link, whose target the state does not say.
bool readableFileExists(const QString &name, const NameState &state);
// The program writes, creates and renames only its own files: fails with
// "NAME is a link; the program writes only its own files" for a link.
void refuseLink(const QString &name);
// A scout's team file is a few kilobytes, a layout one. Qt lays out a shown
// line at 40 to 75 bytes a character, and many short notes lines cost nearly
// as much, so a team file and a layout of this size both open far within 2 s
// and 400 MiB (bench_shownfile; its figures are in bench/RESULTS.md).
constexpr qint64 mebibyte = 1024 * 1024;
constexpr qint64 largestShownFile = mebibyte;
// Whole mebibytes, rounded up, as messages name a size.
constexpr qint64 mebibytesOf(qint64 bytes) { return (bytes + mebibyte - 1) / mebibyte; }
// "(N MiB; at most 1 MiB)": a size beyond largestShownFile, as the refusals say it.
QString beyondShownBound(qint64 size);
// Fails with "NAME is too large to show (N MiB; at most 1 MiB)" for a larger file.
void refuseTooLarge(const QString &name);
// Opens a file for reading; fails with the platform's message:
// "NAME: File not found" for a missing file, "File access denied" for anything
// but a regular file (opening a named pipe or a device would wait for ever).
void openForReading(QFile &file, QIODevice::OpenMode extra = {});
// A file opened for reading as openForReading() opens it, read straight
// through its descriptor: a reader of thousands of small files pays for no
// Qt device around each.
class ReadOnlyFile
{
public:
    // Fails as openForReading() does.
    explicit ReadOnlyFile(const QString &name);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Reads at most size bytes into into: how many it read, 0 at the end of
    // the file; fails with the platform's message.
    qint64 read(char *into, qint64 size);
    // The file's size now.
    qint64 size() const;
    // Reads on from position.
    void seek(qint64 position);

private:
    QString m_name;
    int m_fd;
};
// False when the file could not be renamed; an existing target, or one that is a link, is never replaced,
// even one that appears while it renames.
bool renameFile(const QString &from, const QString &to);
// False when the file could not be deleted.
bool deleteFile(const QString &name);
// Renames a file, never replacing an existing target; fails with the platform's
// message, and for a source or target that is a link.
void renameFileOrFail(const QString &from, const QString &to);
// True when both files hold the same bytes.
bool sameContents(const QString &a, const QString &b);
// Copies a file over target, which is replaced only once the copy is complete.
void copyFile(const QString &from, const QString &target);

// Closes the descriptor it holds when it goes.
struct OwnedDescriptor
{
    OwnedDescriptor() = default;
    ~OwnedDescriptor();
    OwnedDescriptor(const OwnedDescriptor &) = delete;
    OwnedDescriptor &operator=(const OwnedDescriptor &) = delete;
    // A failure names the file it was open for.
    void close(const QString &name);
    int fd = -1;
};

// Holds the files that committed writes replaced, and lets go of them on
// worker threads. A file system may free a file's storage slowly (ext4
// mounted with discard waits for the disk to take back each file's blocks),
// and does it in the rename that replaces the file unless the file is still
// held: held here, it is freed beside the next writes, several at once.
// Waits for them all when it goes.
class ReplacedFiles
{
public:
    ReplacedFiles();
    ~ReplacedFiles();
    ReplacedFiles(const ReplacedFiles &) = delete;
    ReplacedFiles &operator=(const ReplacedFiles &) = delete;

    // Descriptors let go of and waiting to be closed at most, so a slow disk
    // does not run the process out of them.
    static constexpr qint64 mostWaiting = 512;

    // Takes over the descriptor of a file a write has replaced.
    void hold(int fd);
    // Lets go of the files held, to be freed on the worker threads: after a
    // batch of renames, so the freeing runs beside the next batch's writes
    // rather than among its renames. Waits while many are still being freed.
    void letGo();

private:
    struct Closer;
    std::vector<int> m_held;
    std::unique_ptr<Closer> m_closer;
};

// How a staged file takes its name.
enum class Placing {
    // Replaces the file of that name.
    Replace,
    // Never in place of a file that is there: fails with "File already exists".
    New,
};
// Whether a staged file is forced to disk before it takes its name.
enum class Sync {
    // On the disk before it takes the name, as a save needs.
    ToDisk,
    // Left to the system: a flush for each of a thousand small files would
    // make an import many times slower.
    None,
};

// A file written in the folder of its name, without a name of its own or
// under a fresh temporary one, that takes its name only at commit(): whole
// or absent after a failure or a kill. The name itself is never opened, so a
// link put there is never written through: commit() refuses a link that is
// there, and the rename that puts the file in place replaces one swapped in
// after that, leaving what it leads to as it was. The folder is opened once,
// so no step finds it under its path again.
class StagedFile
{
public:
    // Fails at once for a target that could not be written: a link, a folder,
    // an existing file for a new one, a read-only file, or a folder that is
    // missing or read-only.
    StagedFile(const QString &fileName, Placing placing, Sync sync);
    // Throws away a file not committed.
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    void write(QByteArrayView bytes);
    // Forces what was written to disk, for a file synced to disk; commit() then does not again.
    void sync();
    // The file it replaces, if any, goes to replaced when given, to be freed there.
    void commit(ReplacedFiles *replaced = nullptr);
    // Forces all of the files to disk, as sync() on each would, at once
    // where the system can: one look at the disk for a batch of thousands.
    static void syncAll(const QList<StagedFile *> &files);

private:
    void createTemporaryFile();
    // False, errno set, when the unnamed file could not be given the name.
    bool linkUnnamedAs(const QByteArray &name) const;
    void giveTemporaryName();

    // The name to write, bare and as the system's bytes.
    QString m_fileName;
    QByteArray m_name;
    Placing m_placing;
    Sync m_sync;
    OwnedDescriptor m_folder;
    OwnedDescriptor m_file;
    // The file's temporary name in the folder; empty while it has none.
    QByteArray m_temporaryName;
    bool m_synced = false;
    bool m_committed = false;
};

// How many files the program may hold open at once: the system's limit for
// it, raised the first time as far as the system lets a program raise it
// (the program waits on no descriptors with select(), which the raise would break).
qint64 openFilesAllowed();

// A private folder in which a command builds the file it then puts in place,
// with files that help it (a workbook, which its library writes only by path,
// and its pictures): beside the file, which then takes its name by a rename,
// or in the program folder where that folder takes files but no folder, the
// file then copied. It has a write's temporary name, so the next
// start removes one that a kill left in the program folder, and it goes with
// what it holds when it is destroyed, the file not put in place among them.
class WorkFolder
{
public:
    // Fails at once, as a StagedFile does, for a target that could not be
    // replaced, and for a folder that takes no file (a read-only one).
    WorkFolder(const QString &target, const ProgramFolder &fallback);
    ~WorkFolder();
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    // The folder's path through the folder opened once, never through its
    // name, so that a folder put in its place is never written in; and the
    // path of a file in it.
    QString path() const;
    QString filePath(const QString &name) const { return path() + u'/' + name; }
    // Writes a new file of the folder; fails with the system's message.
    void write(const QString &name, QByteArrayView bytes);
    // Puts the folder's file name in place of the target as a StagedFile's
    // commit() does: on the disk first, never through a link.
    void commit(const QString &name);

private:
    // False, errno set, when the folder cannot be made in parent.
    bool makeIn(int parent);
    int parent() const { return m_copy ? m_programFolder.fd : m_targetFolder.fd; }

    QString m_targetName;
    QByteArray m_target;
    OwnedDescriptor m_targetFolder;
    OwnedDescriptor m_programFolder;
    OwnedDescriptor m_folder;
    QByteArray m_name;
    // The copy onto the target, where the folder is not beside it.
    std::optional<StagedFile> m_copy;
};

// Removes the temporary files of writes cut short by a kill or a power cut,
// and the folders of the program's temporary name with the files they hold.
// Only in the program's own folder and with its lock held, so that no write
// of a running copy loses its file.
void removeLeftTemporaryFiles(const ProgramFolder &folder);

} // namespace FileServices
