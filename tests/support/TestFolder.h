#pragma once

#include "platform/ProgramFolder.h"
#include "records/TeamStore.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A fresh program folder for one test, "program" inside a temporary parent
// folder that holds files of the program's names ("victim.rob", "teams.lst",
// "edit.dat"), where a name reaching out of the folder would land: anything
// that reaches outside shows in outsideSnapshot(). Files are written and read
// as raw bytes, so tests compare formats byte for byte.
class TestFolder
{
public:
    TestFolder();

    ProgramFolder folder() const { return ProgramFolder(m_path); }
    // The store of the folder's team files, made at the first call.
    TeamStore &store() const;
    QString path() const { return m_path; }
    QString parentPath() const { return m_parent.path(); }
    QString filePath(const QString &name) const;

    void write(const QString &name, const QByteArray &bytes) const;
    // The file's bytes; "<no file>" when there is no file of that name.
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;
    // Copies a file shipped in data/ ("edit.dat", "bksub.jpg") into the folder.
    void addShipped(const QString &name) const;

    // The names in the program's folder, sorted.
    QStringList files() const;
    // Every entry under the parent folder outside the program's folder, with its bytes and time.
    QStringList outsideSnapshot() const;

    static inline const QByteArray noFile = "<no file>";

private:
    QTemporaryDir m_parent;
    QString m_path;
    mutable std::unique_ptr<TeamStore> m_store;
};

// The bytes of a text file holding these lines, each ended with CR LF.
QByteArray crlfLines(const QList<QByteArray> &lines);

// The bytes of the file at path; TestFolder::noFile when it cannot be read.
QByteArray fileBytes(const QString &path);

// Every byte a line can hold: all 256 but CR and LF.
QByteArray allBytesButLineEnds();

// The combined text files Load Text is fuzzed with, the seeds in fuzz/corpus/import.
QStringList importCorpus();

// Layout file bytes from short control descriptions, placed one below the
// other: "checkbox:Caption", "image", "memo", "edit:Initial text"; anything
// else is written as a kind line of its own.
QByteArray layoutOf(const QStringList &controls, const QByteArray &size = "300 200");

// The bytes of a "picklist.txt": the three section lines, each followed by its lines.
QByteArray pickListOf(const QList<QByteArray> &first, const QList<QByteArray> &second = {},
                      const QList<QByteArray> &doNotPick = {});
