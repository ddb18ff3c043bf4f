/*
 * Sets up what the fuzz targets share: one offscreen application with scripted dialogs, and a
 * temporary parent directory whose subfolder "program" takes the inputs. start() comes first,
 * since it sets the path that the file functions build on and takes the listing that
 * checkNothingEscaped() compares against. Within a run a target writes its input, exercises the
 * code and can clear the folder for the next one.
 */
#include "fuzz/FuzzSupport.h"

#include "tests/support/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Fuzz {

namespace {

// Owns the directory, which is deleted with this object at exit.
std::unique_ptr<QTemporaryDir> parent;
QString programPath;
QStringList parentBefore;

// Every entry under the parent outside the program folder, with its size.
QStringList parentListing()
{
    QStringList entries;
    QDirIterator it(QFileInfo(programPath).path(),
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString path = info.absoluteFilePath();
        // The slash matters: a sibling "program2" also starts with the program folder's path but
        // lies outside it and must be listed.
        if (path == programPath || path.startsWith(programPath + QLatin1Char('/')))
            continue;
        entries.append(path + QLatin1Char(' ') + QString::number(info.size()));
    }
    // Directory order is not fixed, and the two listings are compared entry by entry.
    entries.sort();
    return entries;
}

// Qt's warnings about the broken names and pictures a fuzzer feeds are expected.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Fonts are loaded, and cached for good, the first time a control is drawn;
// loading them here keeps that out of the inputs' leak checks.
void warmUp()
{
    QGroupBox panel(QStringLiteral("warm-up"));
    new QCheckBox(QStringLiteral("check box"), &panel);
    auto *marked = new QCheckBox(QStringLiteral("marked"), &panel);
    QFont bold = marked->font();
    bold.setBold(true);
    marked->setFont(bold);
    new QLineEdit(QStringLiteral("edit"), &panel);
    new QPlainTextEdit(QStringLiteral("memo"), &panel);
    // Drawing is what loads the fonts; the panel then takes its children with it.
    panel.grab();
}

} // namespace

void start()
{
    // Read when the application is constructed, so it must be set before.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietMessages);
    // QApplication keeps references to these, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static ScriptedDialogs answers;
    warmUp();

    parent = std::make_unique<QTemporaryDir>();
    if (!parent->isValid())
        std::abort();
    const QString path = parent->filePath(QStringLiteral("program"));
    if (!QDir().mkdir(path))
        std::abort();
    programPath = path;
    QFile(parent->filePath(QStringLiteral("outside.rob"))).open(QIODevice::WriteOnly);
    // Taken once outside.rob exists; a later write of 5 bytes to it would turn its entry's ending
    // from 0 to 5 and fail the comparison.
    parentBefore = parentListing();
}

ProgramFolder programFolder() { return ProgramFolder(programPath); }

QString folder() { return programPath; }

QString filePath(const QString &name) { return QDir(programPath).filePath(name); }

void write(const QString &name, const QByteArray &bytes)
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray inputBytes(const uint8_t *data, size_t size)
{
    // Points into the fuzzer's buffer, so the result must not be used after the run that supplied
    // it.
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

void write(const QString &name, const uint8_t *data, size_t size) { write(name, inputBytes(data, size)); }

void clearFolderExcept(const QStringList &keep)
{
    QDir dir(programPath);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!keep.contains(name))
            dir.remove(name);
    }
    // The answers a target's commands left unread would pile up.
    static_cast<ScriptedDialogs &>(dialogs()).clear();
}

void checkNothingEscaped()
{
    if (parentListing() != parentBefore) {
        std::fprintf(stderr, "a file outside the program folder was touched\n");
        std::abort();
    }
}

} // namespace Fuzz
