#include "pictures/PictureCache.h"

#include "pictures/JpegDecoder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QList>

namespace {

struct Entry
{
    QString fileName;
    qint64 fileSize;
    QDateTime modified;
    QSize client;
    QImage picture;

    bool matches(const Entry &other) const
    {
        return fileName == other.fileName && fileSize == other.fileSize && modified == other.modified
            && client == other.client;
    }
};

constexpr qsizetype capacity = 8;

// Most recently used first.
QList<Entry> &entries()
{
    static QList<Entry> list;
    return list;
}

} // namespace

QImage cachedJpegFitted(const QString &fileName, QSize client)
{
    const QFileInfo info(fileName);
    // A missing file is left to the decoder, which reports it.
    if (!info.exists())
        return decodeJpegFitted(fileName, client);

    Entry key {info.absoluteFilePath(), info.size(), info.lastModified(), client, QImage()};
    QList<Entry> &list = entries();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].matches(key)) {
            list.move(i, 0);
            return list.first().picture;
        }
    }
    key.picture = decodeJpegFitted(fileName, client);
    list.prepend(key);
    if (list.size() > capacity)
        list.removeLast();
    return key.picture;
}

void clearPictureCache() { entries().clear(); }
