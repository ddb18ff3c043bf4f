#include "fuzz/FuzzSupport.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureCache.h"
#include "platform/Failure.h"
#include "team/ImageControl.h"

#include <QByteArrayView>

namespace {

// The extension a picture file of these bytes would carry; the fuzzer's own
// inputs go round the formats by their first byte.
QString extensionFor(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("jpg");
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    if (bytes.startsWith("GIF"))
        return QStringLiteral("gif");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return QStringLiteral("ico");
    static const char *const extensions[] = {"jpg", "bmp", "gif", "png", "ico"};
    return QString::fromLatin1(extensions[bytes.isEmpty() ? 0 : uchar(bytes.front()) % 5]);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const QString name = QStringLiteral("picture.") + extensionFor(bytes);
    Fuzz::write(name, data, size);
    // Every input is a new picture, even within the cache's clock tick: nothing is remembered.
    static PictureCache uncached(loadPanelPicture, 0);
    // The size of the shipped layout's image.
    ImageControl image;
    image.resize(150, 113);
    try {
        showPictureFile(image, Fuzz::filePath(name), uncached);
        // What a shown picture looks like on screen.
        image.grab();
    } catch (const Failure &) {
    }
    Fuzz::clearFolderExcept({});
    return 0;
}
