#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// The folder the program keeps its files in: the one place that turns names
// into paths, and so the one place that refuses a name that would leave it.
class ProgramFolder
{
public:
    // executableName is the file name of the program's executable in the
    // folder, which the program itself passes; tests take the installed name.
    explicit ProgramFolder(const QString &path, const QString &executableName = installedExecutableName);

    QString path() const { return m_path; }
    QString executableName() const { return m_executableName; }

    // The path of a bare file name in the folder; fails with refusalMessage()
    // for any other name, so no path is ever built from one.
    QString filePath(const QString &name) const;
    // As the program writes it; a file in other letter case is found too (TeamFileLookup).
    static constexpr QLatin1StringView teamFileExtension{".rob"};
    // The name of a team's file, the team name plus ".rob", and its path;
    // both fail as filePath() does for a name that is not bare.
    static QString teamFileName(const QString &teamName);
    QString teamFilePath(const QString &teamName) const;
    // True for a name a team's file could have: one ending in ".rob", in any case.
    static bool isTeamFileName(const QString &name);
    // A name the user typed or a file holds: a relative name means the
    // folder, an absolute one is taken as it is.
    QString resolve(const QString &name) const;

    enum class NameFault { None, FolderOrDrive, ControlCharacter, NulByte, UnassignedByte, NotStorable };
    // What keeps a name from being a file's bare name in the folder: a folder
    // separator, a drive colon, "." or "..", a control character (a line break
    // would split a row of the team list), a NUL byte, a byte the code page
    // leaves unassigned (read as the control character of its value), or a
    // character the 8-bit team list cannot hold. The first character at fault
    // says which. An empty name is bare.
    static NameFault faultOf(const QString &name);
    static bool isBareName(const QString &name) { return faultOf(name) == NameFault::None; }
    // Why the name is refused: naming it, or the character the list cannot hold.
    static QString refusalMessage(const QString &name);
    // The name with its control characters shown as \xNN, for a message.
    static QString printable(const QString &name);

    // The files the program keeps in the folder under fixed names. Another
    // file put in their place would replace the list, the layout, the default
    // picture or the lock, so no team file may carry one of these names.
    static inline const QString teamListName = QStringLiteral("teams.lst");
    static inline const QString teamListBackupName = QStringLiteral("teams.bak");
    static inline const QString teamListChangesName = QStringLiteral("teams.chg");
    static inline const QString layoutName = QStringLiteral("edit.dat");
    static inline const QString defaultPictureName = QStringLiteral("bksub.jpg");
    static inline const QString lockName = QStringLiteral("dudozive.lock");
    static inline const QString pickListName = QStringLiteral("picklist.txt");
    static inline const QString installedExecutableName = QStringLiteral("Dudozive");
    // One of the names above or the executable's, in any case: a file put in
    // the executable's place would replace the program itself.
    bool isProgramsOwnName(const QString &name) const;

    // A fresh name for a file written before it takes its own name:
    // "dudozive-" and six letters or digits, then ".tmp". No team file (all end
    // in ".rob"), no picture (no picture format ends in ".tmp") and no export
    // (refused) has such a name, so any left behind by a kill can be removed.
    static QString newTemporaryName();
    // A name of that pattern, in any case; also as the file system's bytes.
    static bool isTemporaryName(const QString &name);
    // A name no file the program writes for a user may take: one of its own,
    // a team file's or a write's temporary name (removed at the next start).
    bool isKeptName(const QString &name) const
    {
        return isProgramsOwnName(name) || isTeamFileName(name) || isTemporaryName(name);
    }
    static bool isTemporaryName(QByteArrayView name);

private:
    QString m_path;
    QString m_executableName;
};
