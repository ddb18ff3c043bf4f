#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <optional>

// What a team's file held when a window read it or wrote it, so that a later
// Save can tell whether another window or program has changed it since.
// Two states are equal when the file was there in both or in neither, with
// the same size and the same bytes. The size is compared first, so a file of
// another size is not read at all; the bytes are compared through a digest,
// since a sync tool may write other bytes of the same size and keep the
// modification time, and on a FAT stick that time moves in steps of two
// seconds. A time of its own would only make a file rewritten with the same
// bytes count as changed.
class TeamFileState
{
public:
    // No file.
    TeamFileState() = default;

    // The file as it is now. A name that is no regular file (a folder, a named
    // pipe, a link that leads nowhere) counts as there but is not read; a file
    // that cannot be read counts as there with its bytes unknown.
    static TeamFileState of(const QString &path);
    // A regular file holding these bytes, as read or just written.
    static TeamFileState ofBytes(QByteArrayView bytes);

    // True when the file at path no longer is what this state saw, appeared
    // or vanished included, and always when this state's bytes are unknown.
    bool changedAt(const QString &path) const;
    // Whether the file was there.
    bool exists() const { return m_exists; }

    bool operator==(const TeamFileState &) const = default;

private:
    // With a size given, the bytes are read only when the file has that size.
    static TeamFileState of(const QString &path, std::optional<qint64> sizeToRead);

    bool m_exists = false;
    // -1 for a name that is no regular file.
    qint64 m_size = -1;
    // None when the bytes were not read.
    std::optional<size_t> m_digest;
};
