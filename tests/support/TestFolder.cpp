/*
 * Gives a test a program folder inside a parent folder that also holds other files, so a change
 * outside the program's folder shows when two outsideSnapshot() results are compared. Names are
 * resolved against the program's folder; a failed write or copy of a shipped file ends the test
 * program, while a failed read returns noFile. The free functions below build file contents in the
 * program's line format.
 */
#include "tests/support/TestFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// m_path is made from m_parent, so m_parent has to be initialised first.
TestFolder::TestFolder()
    : m_path(m_parent.filePath(QStringLiteral("program")))
{
    if (!m_parent.isValid() || !QDir().mkdir(m_path))
        qFatal("cannot create the program's folder");
    // All three copies have the bytes of edit.dat; just their names differ.
    for (const char *name : {"victim.rob", "teams.lst", "edit.dat"})
        QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/edit.dat"), m_parent.filePath(QString::fromLatin1(name)));
}

TeamStore &TestFolder::store() const
{
    // The store is made at the first call, so files written before that are already on disk when
    // it is constructed; later calls return the same object.
    if (!m_store)
        m_store = std::make_unique<TeamStore>(folder());
    return *m_store;
}

// An absolute name comes back unchanged and ".." is not resolved, so a name can lead out of the
// folder.
QString TestFolder::filePath(const QString &name) const { return QDir(m_path).filePath(name); }

void TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile file(filePath(name));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return noFile;
    return file.readAll();
}

// A symbolic link counts by its target: one that points nowhere does not exist here, though
// files() lists it.
bool TestFolder::exists(const QString &name) const { return QFileInfo::exists(filePath(name)); }

void TestFolder::addShipped(const QString &name) const
{
    // QFile::copy() refuses to overwrite, so an older file has to go first.
    QFile::remove(filePath(name));
    if (!QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/") + name, filePath(name)))
        qFatal("cannot copy shipped %s", qPrintable(name));
    // The copy takes over the permissions of its source, which may be read-only.
    QFile(filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList TestFolder::files() const
{
    return QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList TestFolder::outsideSnapshot() const
{
    QStringList entries;
    QDirIterator it(m_parent.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString path = info.absoluteFilePath();
        // The added slash keeps a neighbour such as "program.bak" in the snapshot, though its path
        // begins with m_path too.
        if (path == m_path || path.startsWith(m_path + QLatin1Char('/')))
            continue;
        QFile file(path);
        // Stays empty for a folder or an unreadable file, which is then compared by path and time
        // alone.
        QByteArray hash;
        if (info.isFile() && file.open(QIODevice::ReadOnly))
            hash = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(path, QString::fromLatin1(hash), info.lastModified().toString(Qt::ISODateWithMs)));
    }
    // The iterator promises no order, and two snapshots of the same files must be equal.
    entries.sort();
    return entries;
}

QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : TestFolder::noFile;
}

QByteArray allBytesButLineEnds()
{
    QByteArray bytes;
    for (int c = 0; c < 256; ++c) {
        if (c != '\r' && c != '\n')
            bytes += char(c);
    }
    return bytes;
}

QStringList importCorpus()
{
    QStringList inputs;
    const QDir corpus(QStringLiteral(DUDOZIVE_SOURCE_DIR "/fuzz/corpus/import"));
    for (const QString &name : corpus.entryList(QDir::Files))
        inputs.append(corpus.filePath(name));
    return inputs;
}

// Each control is "kind:text". For "checkbox:Taxi" and "image" the lines after size are checkbox,
// 8, 18, 150, 17, Taxi, image, 8, 37, 150, 17, picture. A memo ends after its four numbers, and an
// unknown kind gives its name alone and takes no room.
QByteArray layoutOf(const QStringList &controls, const QByteArray &size)
{
    QList<QByteArray> lines = {size};
    int top = 18;
    for (const QString &control : controls) {
        const QByteArray kind = control.section(QLatin1Char(':'), 0, 0).toLatin1();
        lines.append(kind);
        if (kind != "checkbox" && kind != "image" && kind != "memo" && kind != "edit")
            continue;
        lines.append({"8", QByteArray::number(top), "150", "17"});
        top += 19;
        if (kind == "image")
            lines.append("picture");
        else if (kind != "memo")
            lines.append(control.section(QLatin1Char(':'), 1).toLatin1());
    }
    return crlfLines(lines);
}

QByteArray pickListOf(const QList<QByteArray> &first, const QList<QByteArray> &second,
                      const QList<QByteArray> &doNotPick)
{
    // The three headings are written even when nothing stands under them.
    return crlfLines(QList<QByteArray>{"[First pick]"} + first + QList<QByteArray>{"[Second pick]"} + second
                     + QList<QByteArray>{"[Do not pick]"} + doNotPick);
}
