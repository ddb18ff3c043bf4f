#pragma once

#include "platform/ProgramFolder.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Keeps a second copy of the program off a folder one copy already runs on:
// each keeps the team list in memory, so the last to end would replace the
// other's list. Held from start to end; released when it goes.
//
// The lock is dudozive.lock, held with flock() for as long as this copy has it
// open. The kernel drops a flock() when its process ends, however it ends, so
// it alone tells a live copy from a file left by a crash: a process id used
// again since, or another program of the same name, cannot make a stale lock
// look alive. The file names its owner (process id, program, host name and
// machine id, one per line, as QLockFile wrote it, whose locks the earlier
// versions left) for the one case flock() cannot see: a lock written on
// another computer, a folder on a USB stick moved there after a crash. Its
// lines go into a file this copy has just made, while it holds it, and a copy
// reads them only once it holds the file itself, so none acts on half a lock;
// one cut short by a power cut names no owner and is taken over.
class ProgramLock
{
public:
    explicit ProgramLock(const ProgramFolder &folder);
    ~ProgramLock();
    ProgramLock(const ProgramLock &) = delete;
    ProgramLock &operator=(const ProgramLock &) = delete;

    // Takes the lock at start. A lock of another copy still running refuses
    // the start; one left by a copy that has ended, or naming no owner, is
    // taken over; about one naming another computer the user is asked (No,
    // the default, refuses). A folder nothing can be written in needs no lock,
    // since no copy can change anything there. Any other reason the lock
    // cannot be taken refuses too. A refusal is shown through dialogs(); false
    // then, and the program is to end, having touched nothing.
    bool acquire();

    static inline const QString alreadyRunningMessage = QStringLiteral("Dudozive is already running from this folder.");
    static QString cannotWriteMessage(const QString &reason);
    static inline const QString isAFolderMessage =
        QStringLiteral("Dudozive cannot lock this folder: dudozive.lock is a folder.");
    static inline const QString notARegularFileMessage =
        QStringLiteral("Dudozive cannot lock this folder: dudozive.lock is not a regular file.");
    static QString anotherComputerQuestion(const QString &host, qint64 pid);

private:
    enum class State { Held, NotNeeded, HeldByRunningCopy, FromAnotherComputer, Refused };
    struct Owner
    {
        qint64 pid;
        QString host;
        QByteArray machineId;
    };

    static std::optional<Owner> ownerOf(const QByteArray &contents);
    static bool isOnThisComputer(const Owner &owner);

    State take();
    // Each step gives the outcome, or nothing when another copy made or
    // removed the lock meanwhile and take() is to look again.
    std::optional<State> create();
    std::optional<State> openExisting();
    std::optional<State> removeHeldFile();
    State cannotWrite(int error);
    // Refused with message, unless nothing can be written in the folder.
    State refuse(const QString &message);
    bool heldFileIsAtName() const;
    void close();

    QByteArray m_path;
    QByteArray m_folderPath;
    QByteArray m_contents;
    int m_fd = -1;
    bool m_held = false;
    std::optional<Owner> m_owner;
    QString m_refusal;
};
