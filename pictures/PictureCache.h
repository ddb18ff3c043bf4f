#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>

// Fitted pictures remembered by absolute file name, file size,
// modification time and client size, so panels showing the same picture
// decode it once. The most recently used are kept, as many as their pixels'
// bytes fit the budget; a picture larger than the whole budget is not kept.
class PictureCache
{
public:
    using Decoder = std::function<QImage(const QString &fileName, QSize client)>;

    // 30 panels of the shipped layout's image (150 x 113) each showing its
    // own picture on a screen scaled 2x take 7.8 MiB; the budget holds that
    // four times over, or one picture of a large layout's image.
    static constexpr qint64 defaultBudgetBytes = 32LL * 1024 * 1024;

    // decode makes a fitted picture (see loadPanelPicture); budgetBytes is
    // how many bytes of pixels are kept at most, and 0 keeps nothing.
    explicit PictureCache(Decoder decode, qint64 budgetBytes = defaultBudgetBytes);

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
    qint64 m_budgetBytes;
    qint64 m_keptBytes = 0;
    // Most recently used first.
    QList<Entry> m_entries;
};

// The grey a panel shows around a fitted picture and through its transparent parts.
inline constexpr QRgb panelGrey = qRgb(128, 128, 128);

// A picture file fitted into client as a panel shows it: on grey (see loadFittedPicture).
QImage loadPanelPicture(const QString &fileName, QSize client);

// The cache every panel of the program shares, decoding with loadPanelPicture.
PictureCache &sharedPictureCache();
