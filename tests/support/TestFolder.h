#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh program folder for one test, made the working directory while it
// lives. Files are written and read as raw bytes, so tests compare formats
// byte for byte.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

    // Copies a file shipped in data/ ("edit.dat", "bksub.jpg") into the folder.
    void addShipped(const QString &name) const;

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
};

// The bytes of a text file holding these lines, each ended with CR LF.
QByteArray crlfLines(const QList<QByteArray> &lines);
