#include "app/ProgramLock.h"

ProgramLock::ProgramLock(const ProgramFolder &folder)
    : m_lock(folder.filePath(ProgramFolder::lockName))
{
    // A copy may run for days, so the lock never goes stale by age; one
    // whose process has gone is stale at once.
    m_lock.setStaleLockTime(0);
}

bool ProgramLock::acquire()
{
    if (m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError)
        return true;
    // A lock file that names no owner (left empty or cut off by a power cut)
    // would otherwise keep every copy out for good.
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (m_lock.getLockInfo(&pid, &hostName, &appName) || !m_lock.removeStaleLockFile())
        return false;
    return m_lock.tryLock(0) || m_lock.error() != QLockFile::LockFailedError;
}
