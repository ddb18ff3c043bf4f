#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>

// Fitted JPEG pictures remembered by absolute file name, file size,
// modification time and client size, so panels showing the same picture
// decode it once. The most recently used are kept.
class PictureCache
{
public:
    using Decoder = std::function<QImage(const QString &fileName, QSize client)>;

    // decode makes a fitted picture (see decodeJpegFitted); capacity is how many are kept.
    explicit PictureCache(Decoder decode, qsizetype capacity = 8);

    // The picture decode gives for the file and client, remembered.
    QImage fitted(const QString &fileName, QSize client);

private:
    struct Entry
    {
        QString fileName;
        qint64 fileSize;
        qint64 modified;
        QSize client;
        QImage picture;

        bool matches(const Entry &other) const;
    };

    Decoder m_decode;
    qsizetype m_capacity;
    // Most recently used first.
    QList<Entry> m_entries;
};

// The cache every panel of the program shares, decoding with decodeJpegFitted.
PictureCache &sharedPictureCache();
