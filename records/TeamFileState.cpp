#include "records/TeamFileState.h"

#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

namespace {

// The bytes are digested a piece at a time, each piece's digest seeding the next, whether they come from a
// file or from memory.
constexpr qsizetype digestPiece = 64 * 1024;

size_t digestOf(QByteArrayView piece, size_t seed) { return qHashBits(piece.constData(), size_t(piece.size()), seed); }

} // namespace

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
    if (sizeToRead && size != *sizeToRead)
        return state;
    try {
        FileServices::ReadOnlyFile file(path);
        // A piece at a time, so a file far larger than any a panel shows (one Add File asks to replace) costs
        // no more memory than a small one. Qt's own hash, 30 times faster than SHA-1 here, is enough: whoever
        // could aim a collision at it could write the file anyway.
        QByteArray piece(digestPiece, Qt::Uninitialized);
        size_t digest = 0;
        qint64 got = 0;
        for (;;) {
            // Whole pieces, as ofBytes() cuts them, however the reads come.
            qint64 filled = 0;
            while (filled < piece.size()) {
                const qint64 read = file.read(piece.data() + filled, piece.size() - filled);
                if (read == 0)
                    break;
                filled += read;
            }
            if (filled == 0)
                break;
            digest = digestOf(QByteArrayView(piece).first(filled), digest);
            got += filled;
            if (filled < piece.size())
                break;
        }
        // A file that grew or shrank meanwhile is not the one looked at.
        if (got == size)
            state.m_digest = digest;
    } catch (const Failure &) {
    }
    return state;
}

TeamFileState TeamFileState::ofBytes(QByteArrayView bytes)
{
    TeamFileState state;
    state.m_exists = true;
    state.m_size = bytes.size();
    size_t digest = 0;
    for (qsizetype from = 0; from < bytes.size(); from += digestPiece)
        digest = digestOf(bytes.sliced(from, qMin(digestPiece, bytes.size() - from)), digest);
    state.m_digest = digest;
    return state;
}

bool TeamFileState::changedAt(const QString &path) const
{
    // A file whose bytes were not known is never taken for the one read.
    return (m_size >= 0 && !m_digest) || of(path, m_size) != *this;
}
