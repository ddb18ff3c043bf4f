#include "platform/ProgramFolder.h"

#include "platform/Failure.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <optional>

// Made absolute once, so a later change of the working directory does not move the folder.
ProgramFolder::ProgramFolder(const QString &path, const QString &executableName)
    : m_path(QDir(path).absolutePath())
    , m_executableName(executableName)
{
}

QString ProgramFolder::filePath(const QString &name) const
{
    if (!isBareName(name))
        throw Failure(refusalMessage(name));
    return m_path + u'/' + name;
}

QString ProgramFolder::teamFileName(const QString &teamName)
{
    // Checked before the extension goes on: "." is refused here, though "..rob" would pass.
    if (!isBareName(teamName))
        throw Failure(refusalMessage(teamName));
    return teamName + teamFileExtension;
}

QString ProgramFolder::teamFilePath(const QString &teamName) const { return m_path + u'/' + teamFileName(teamName); }

bool ProgramFolder::isTeamFileName(const QString &name)
{
    return name.endsWith(teamFileExtension, Qt::CaseInsensitive);
}

bool ProgramFolder::isProgramsOwnName(const QString &name) const
{
    // The executable counts under the name given to the constructor; installedExecutableName is
    // not reserved when another was passed.
    for (const QString *own : {&teamListName, &teamListBackupName, &teamListChangesName, &layoutName,
                               &defaultPictureName, &lockName, &pickListName, &m_executableName}) {
        // Ignoring case, as on the file systems that do.
        if (name.compare(*own, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// A '?' stands for one of temporaryLetters.
constexpr QLatin1StringView temporaryPattern("dudozive-??????.tmp");
// Lower case only: on FAT two names that differ in case are one file.
constexpr QLatin1StringView temporaryLetters("abcdefghijklmnopqrstuvwxyz0123456789");

} // namespace

// Six draws from 36 letters give about 2.2 billion names; whether a file already has the name is
// not checked.
QString ProgramFolder::newTemporaryName()
{
    QString name = temporaryPattern;
    for (QChar &c : name) {
        if (c == u'?')
            c = temporaryLetters[QRandomGenerator::global()->bounded(int(temporaryLetters.size()))];
    }
    return name;
}

bool ProgramFolder::isTemporaryName(QByteArrayView name)
{
    // Equal lengths keep temporaryPattern[i] below in range.
    if (name.size() != temporaryPattern.size())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Through uchar, since a plain char may be negative and would become a huge code point.
        const char c = char(QChar::toLower(uchar(name[i])));
        // "DUDOZIVE-A1B2C3.TMP" matches; a "?" in the name itself does not.
        if (temporaryPattern[i] == '?' ? !temporaryLetters.contains(QLatin1Char(c)) : temporaryPattern[i] != c)
            return false;
    }
    return true;
}

bool ProgramFolder::isTemporaryName(const QString &name)
{
    // A character beyond Latin-1 becomes "?", which no letter of the pattern is.
    return name.size() == temporaryPattern.size() && isTemporaryName(QByteArrayView(name.toLatin1()));
}

QString ProgramFolder::resolve(const QString &name) const { return QDir(m_path).filePath(name); }

namespace {

// The first character of the name that is a control character, or none.
std::optional<QChar> firstControl(const QString &name)
{
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return c;
    }
    return std::nullopt;
}

} // namespace

ProgramFolder::NameFault ProgramFolder::faultOf(const QString &name)
{
    if (name == u"." || name == u"..")
        return NameFault::FolderOrDrive;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':')
            return NameFault::FolderOrDrive;
    }
    if (const std::optional<QChar> control = firstControl(name))
        return control->isNull()             ? NameFault::NulByte
            : Cp1252::isUnassigned(*control) ? NameFault::UnassignedByte
                                             : NameFault::ControlCharacter;
    try {
        Cp1252::encode(name);
    } catch (const Failure &) {
        return NameFault::NotStorable;
    }
    return NameFault::None;
}

QString ProgramFolder::printable(const QString &name)
{
    // Nearly every name has none, and a merge's preview shows ten thousand.
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return name;
    QString shown;
    for (const QChar c : name) {
        // Control characters end at U+009F, so two digits hold any of them: a line feed becomes
        // \x0A.
        if (c.category() == QChar::Other_Control)
            shown += QLatin1String("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            shown += c;
    }
    return shown;
}

QString ProgramFolder::refusalMessage(const QString &name)
{
    const QString shown = printable(name);
    switch (faultOf(name)) {
    case NameFault::None:
        break;
    case NameFault::FolderOrDrive:
        return QStringLiteral("\"%1\" names a folder or drive, not a file in the program's folder").arg(shown);
    case NameFault::ControlCharacter:
        return QStringLiteral("\"%1\" holds a control character, which no file name of the program may").arg(shown);
    case NameFault::NulByte:
        return QStringLiteral("\"%1\" holds a NUL byte, which no file name may").arg(shown);
    case NameFault::UnassignedByte:
        return QStringLiteral("\"%1\" holds the byte 0x%2, which the code page leaves unassigned")
            .arg(shown, QString::number(firstControl(name)->unicode(), 16).toUpper());
    case NameFault::NotStorable:
        try {
            Cp1252::encode(name);
        } catch (const Failure &failure) {
            return failure.message();
        }
        break;
    }
    return QString();
}
