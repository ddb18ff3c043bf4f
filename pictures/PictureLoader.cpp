#include "pictures/PictureLoader.h"

#include "pictures/JpegDecoder.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

namespace {

// The text after the last "." of the file's own name, as written; empty without one.
QString extensionOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

struct ReaderFormat
{
    const char *extension;
    const char *format;
    const char *invalidMessage;
};

constexpr ReaderFormat readerFormats[] = {
    {"bmp", "BMP", "Bitmap image is not valid"},
    {"ico", "ICO", "Icon image is not valid"},
    {"gif", "GIF", "GIF image is not valid"},
    {"png", "PNG", "PNG image is not valid"},
};

// libpng allocates what a chunk's length claims before reading it, so a file of
// a few hundred bytes could ask for gigabytes: every chunk must fit in the file.
bool pngChunksFitFile(QFile &file)
{
    const qint64 size = file.size();
    bool fits = true;
    for (qint64 pos = 8; fits && pos + 8 <= size;) {
        file.seek(pos);
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            break;
        const qint64 length = qFromBigEndian<quint32>(header.constData());
        fits = length <= size - pos - 8;
        if (header.sliced(4) == "IEND")
            break;
        pos += 12 + length;
    }
    file.seek(0);
    return fits;
}

QImage readPicture(const QString &fileName, const ReaderFormat &format)
{
    QFile file(fileName);
    FileServices::openForReading(file);
    if (qstrcmp(format.format, "PNG") == 0 && !pngChunksFitFile(file))
        throw Failure(QString::fromLatin1(format.invalidMessage));
    QImageReader reader(&file, format.format);
    const QSize size = reader.size();
    const QImage::Format pixels = reader.imageFormat();
    QImage picture = reader.read();
    // Qt refuses a picture beyond its limit with the same error as a damaged
    // one; the limit holds for the pixels it would allocate (eight bytes each for a 16-bit PNG).
    const int bitsPerPixel = pixels == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(pixels).bitsPerPixel();
    if (picture.isNull() && size.isValid() && beyondAllocationLimit(size, bitsPerPixel))
        throw Failure::pictureTooLarge(size);
    if (picture.isNull())
        throw Failure(QString::fromLatin1(format.invalidMessage));
    return picture;
}

} // namespace

QImage loadPicture(const QString &fileName)
{
    const QString extension = extensionOf(fileName);
    const QString lower = extension.toLower();
    if (lower == u"jpg" || lower == u"jpeg")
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
