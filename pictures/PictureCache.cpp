/*
 * Serves fitted pictures from a list: a hit moves to the front, a miss is decoded and put there,
 * and entries drop off the back until the byte total fits.
 */
#include "pictures/PictureCache.h"

#include "pictures/PictureLoader.h"

#include <QDateTime>
#include <QFileInfo>

bool PictureCache::Entry::matches(const Entry &other) const
{
    return fileName == other.fileName && fileSize == other.fileSize && modified == other.modified
        && client == other.client;
}

PictureCache::PictureCache(Decoder decode, qint64 budgetBytes)
    : m_decode(std::move(decode))
    , m_budgetBytes(budgetBytes)
{
}

QImage PictureCache::fitted(const QString &fileName, QSize client)
{
    const QFileInfo info(fileName);
    // A missing file is left to the decoder, which reports it.
    if (!info.exists())
        return m_decode(fileName, client);

    // A rewritten file misses through its new size or time; its old entry stays until it drops off
    // the back.
    Entry key{info.absoluteFilePath(), info.size(), info.lastModified().toMSecsSinceEpoch(), client, QImage()};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].matches(key)) {
            m_entries.move(i, 0);
            return m_entries.first().picture;
        }
    }
    // A decoder that throws leaves the list unchanged, so the next call tries again.
    key.picture = m_decode(fileName, client);
    const qint64 bytes = key.picture.sizeInBytes();
    if (m_budgetBytes <= 0 || bytes > m_budgetBytes)
        return key.picture;
    m_entries.prepend(key);
    m_keptBytes += bytes;
    // The new picture alone fits the budget, so this stops before removing it.
    while (m_keptBytes > m_budgetBytes) {
        m_keptBytes -= m_entries.last().picture.sizeInBytes();
        m_entries.removeLast();
    }
    return key.picture;
}

QImage loadPanelPicture(const QString &fileName, QSize client)
{
    return loadFittedPicture(fileName, client, panelGrey);
}

PictureCache &sharedPictureCache()
{
    // Even a hit reorders the list without a lock, so calls to fitted() must not overlap.
    static PictureCache cache(loadPanelPicture);
    return cache;
}
