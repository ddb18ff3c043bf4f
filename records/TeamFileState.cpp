#include "records/TeamFileState.h"

#include "platform/FileServices.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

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
    // No secret is kept from whoever can write the file, so the fastest of
    // Qt's digests does: it tells every change a writer did not aim at it.
    QCryptographicHash digest(QCryptographicHash::Sha1);
    if (file.open(QIODevice::ReadOnly) && digest.addData(&file) && file.atEnd())
        state.m_digest = digest.result();
    return state;
}

bool TeamFileState::changedAt(const QString &path) const { return of(path, m_size) != *this; }
