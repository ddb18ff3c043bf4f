#include "records/TeamFileState.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

TeamFileState TeamFileState::of(const QString &path) { return of(path, std::nullopt); }

TeamFileState TeamFileState::of(const QString &path, std::optional<qint64> sizeToRead)
{
    TeamFileState state;
    // One look at the name, which a store writing thousands of files makes for each.
    const FileServices::NameState name = FileServices::stateOf(path);
    state.m_exists = name.takesName();
    if (!state.m_exists)
        return state;
    qint64 size = name.size;
    if (name.kind != FileServices::NameState::Kind::File) {
        // Through a link; opening a named pipe or a device could wait for ever.
        const QFileInfo info(path);
        if (!info.isFile())
            return state;
        size = info.size();
    }
    state.m_size = size;
    // Larger than any file a panel shows, it is none a window read: it was
    // put there since, and is not read whole into memory.
    if ((sizeToRead && size != *sizeToRead) || size > FileServices::largestShownFile)
        return state;
    try {
        FileServices::ReadOnlyFile file(path);
        // In one piece, which a file the program agrees to show can be, and a
        // byte more to see its end. Qt's own hash, 30 times faster than SHA-1
        // here, is enough: whoever could aim a collision at it could write the file anyway.
        QByteArray bytes(size + 1, Qt::Uninitialized);
        qint64 got = 0;
        while (got < bytes.size()) {
            const qint64 read = file.read(bytes.data() + got, bytes.size() - got);
            if (read == 0)
                break;
            got += read;
        }
        // A file that grew or shrank meanwhile is not the one looked at.
        if (got == size)
            state = ofBytes(QByteArrayView(bytes).first(size));
    } catch (const Failure &) {
    }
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
