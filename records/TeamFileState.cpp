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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return state;
    // In one piece, which a file the program agrees to show can be. Qt's own
    // hash, 30 times faster than SHA-1 here, is enough: whoever could aim a
    // collision at it could write the file anyway.
    const QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError && bytes.size() == state.m_size)
        state.m_digest = qHashBits(bytes.constData(), size_t(bytes.size()));
    return state;
}

bool TeamFileState::changedAt(const QString &path) const { return of(path, m_size) != *this; }
