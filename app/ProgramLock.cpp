#include "ProgramLock.h"

ProgramLock::ProgramLock(const ProgramFolder &folder)
    : m_lock(folder.filePath(ProgramFolder::lockName))
{
    // A copy may run for days, so the lock never goes stale by age; one
    // whose process has gone is stale at once.
    m_lock.setStaleLockTime(0);
}

bool ProgramLock::acquire()
{
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}
