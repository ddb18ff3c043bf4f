#include "TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

TestFolder::TestFolder()
    : m_previousDir(QDir::currentPath())
{
    if (!m_dir.isValid())
        qFatal("cannot create a temporary folder");
    QDir::setCurrent(m_dir.path());
}

TestFolder::~TestFolder() { QDir::setCurrent(m_previousDir); }

void TestFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray TestFolder::read(const QString &name) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TestFolder::exists(const QString &name) const { return QFileInfo::exists(filePath(name)); }

void TestFolder::addShipped(const QString &name) const
{
    QFile::remove(filePath(name));
    if (!QFile::copy(QStringLiteral(DUDOZIVE_DATA_DIR "/") + name, filePath(name)))
        qFatal("cannot copy shipped %s", qPrintable(name));
    QFile(filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QByteArray crlfLines(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}
