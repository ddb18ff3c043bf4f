#include "pictures/PictureLoader.h"

#include "pictures/JpegDecoder.h"
#include "pictures/PicturePieces.h"
#include "pictures/Resampler.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// The text after the last "." of the file's own name, as written; empty without one.
QString extensionOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// What Qt's reader is given of a picture file, and as which format.
struct ReaderInput
{
    const char *format;
    FilePieces pieces;
    // A PNG picture's data, checked before it is read.
    std::optional<PngPixelData> pngPixelData;
};

std::optional<ReaderInput> pngInput(QFile &file, FileRange range)
{
    std::optional<PngPieces> png = pngPieces(file, range);
    if (!png)
        return std::nullopt;
    return ReaderInput{"PNG", png->pieces, png->pixelData};
}

std::optional<ReaderInput> bitmapInput(QFile &file) { return ReaderInput{"BMP", bitmapPieces(file), {}}; }

// An icon whose first image is a PNG is read as that PNG, under the icon's messages.
std::optional<ReaderInput> iconInput(QFile &file)
{
    if (const std::optional<FileRange> png = iconPngImage(file))
        return pngInput(file, *png);
    return ReaderInput{"ICO", wholeFile(file), {}};
}

std::optional<ReaderInput> gifInput(QFile &file)
{
    std::optional<FilePieces> gif = gifPieces(file);
    if (!gif)
        return std::nullopt;
    return ReaderInput{"GIF", *gif, {}};
}

std::optional<ReaderInput> pngFileInput(QFile &file) { return pngInput(file, {0, file.size()}); }

struct ReaderFormat
{
    const char *extension;
    std::optional<ReaderInput> (*input)(QFile &file);
    const char *invalidMessage;
};

constexpr ReaderFormat readerFormats[] = {
    {"bmp", bitmapInput, "Bitmap image is not valid"},
    {"ico", iconInput, "Icon image is not valid"},
    {"gif", gifInput, "GIF image is not valid"},
    {"png", pngFileInput, "PNG image is not valid"},
};

QImage readPicture(const QString &fileName, const ReaderFormat &format)
{
    QFile file(fileName);
    FileServices::openForReading(file);
    const Failure invalid(QString::fromLatin1(format.invalidMessage));
    const std::optional<ReaderInput> input = format.input(file);
    if (!input)
        throw invalid;
    FilePiecesDevice device(file, input->pieces);
    QImageReader reader(&device, input->format);
    const QSize size = reader.size();
    const QImage::Format pixels = reader.imageFormat();
    // Qt refuses a picture beyond its limit with the same error as a damaged
    // one; the limit holds for the pixels it would allocate (eight bytes each for a 16-bit PNG).
    const int bitsPerPixel = pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(pixels).bitsPerPixel();
    if (size.isValid() && beyondAllocationLimit(size, bitsPerPixel))
        throw Failure::pictureTooLarge(size);
    if (size.isValid() && input->pngPixelData && !pngPixelDataFitsRows(file, *input->pngPixelData))
        throw invalid;
    QImage picture = reader.read();
    if (picture.isNull())
        throw invalid;
    return picture;
}

bool isJpegExtension(const QString &extension)
{
    return extension.compare(u"jpg", Qt::CaseInsensitive) == 0 || extension.compare(u"jpeg", Qt::CaseInsensitive) == 0;
}

} // namespace

QImage loadPicture(const QString &fileName)
{
    const QString extension = extensionOf(fileName);
    const QString lower = extension.toLower();
    if (isJpegExtension(extension))
        return decodeJpeg(fileName);
    // Named by the picture loader, but Qt has no reader for them.
    if (lower == u"wmf" || lower == u"emf")
        throw Failure::metafilePicture();
    for (const ReaderFormat &format : readerFormats) {
        if (lower == QLatin1StringView(format.extension))
            return readPicture(fileName, format);
    }
    throw Failure::unknownPictureExtension(extension);
}

QImage loadFittedPicture(const QString &fileName, QSize client, QRgb background)
{
    if (showsAsJpeg(fileName) || isJpegExtension(extensionOf(fileName)))
        return decodeJpegFitted(fileName, client);
    QImage picture = loadPicture(fileName);
    const QSize fitted = fittedSize(picture.size(), client);
    if (fitted.isEmpty())
        return QImage();
    if (picture.hasAlphaChannel()) {
        QImage opaque(picture.size(), QImage::Format_RGB32);
        if (opaque.isNull())
            throw std::bad_alloc();
        opaque.fill(background);
        QPainter(&opaque).drawImage(0, 0, picture);
        picture = std::move(opaque);
    } else {
        picture.convertTo(QImage::Format_RGB32);
    }
    return resampled(picture, fitted);
}
