#include "records/TeamFileState.h"

#include "platform/FileServices.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

TeamFileState TeamFileState::of(const QString &path) { return of(path, std::nullopt); }

TeamFileState TeamFileState::of(const QString &path, std::optional<qint64> sizeToRead)
{
    TeamFileState state;
    state.m_exists = FileServices::fileExists(path);
    const QFileInfo info(path);
    // Opening a named pipe or a device could wait for ever.
    if (!state.m_exists || !info.isFile())
        return state;
    state.m_size = info.size();
    if (sizeToRead && state.m_size != *sizeToRead)
        return state;
    // Larger than any file a panel shows, it is none a window read: it was
    // put there since, and is not read whole into memory.
    QFile file(path);
    if (state.m_size > FileServices::largestShownFile || !file.open(QIODevice::ReadOnly))
        return state;
    // In one piece, which a file the program agrees to show can be. Qt's own
    // hash, 30 times faster than SHA-1 here, is enough: whoever could aim a
    // collision at it could write the file anyway.
    const QByteArray bytes = file.read(state.m_size);
    // A file that grew meanwhile is not the one looked at.
    if (file.error() == QFileDevice::NoError && bytes.size() == state.m_size && file.atEnd())
        state = ofBytes(bytes);
    return state;
}

TeamFileState TeamFileState::ofBytes(QByteArrayView bytes)
{
    TeamFileState state;
    state.m_exists = true;
    state.m_size = bytes.size();
    state.m_digest = qHashBits(bytes.constData(), size_t(bytes.size()));
    return state;
}

bool TeamFileState::changedAt(const QString &path) const
{
    // A file whose bytes were not known is never taken for the one read.
    return (m_size >= 0 && !m_digest) || of(path, m_size) != *this;
}
