#pragma once

#include "platform/ProgramFolder.h"

#include <QLockFile>

// Keeps a second copy of the program off a folder one copy already runs on:
// each keeps the team list in memory, so the last to end would replace the
// other's list. Held from start to end; released when it goes.
class ProgramLock
{
public:
    explicit ProgramLock(const ProgramFolder &folder);

    // False when another running copy holds the folder; a lock left by a
    // copy that ended without releasing it is taken over. A folder the lock
    // cannot be made in (read-only) is no reason to refuse: nothing can be
    // written there by either copy.
    bool acquire();

    static inline const QString alreadyRunningMessage = QStringLiteral("Dudozive is already running from this folder.");

private:
    QLockFile m_lock;
};
