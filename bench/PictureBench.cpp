// Showing a camera-sized JPEG in a panel's image, against libjpeg alone.

#include "Fixtures.h"
#include "Harness.h"
#include "ImageControl.h"
#include "JpegPicture.h"
#include "PeakMemory.h"
#include "PictureCache.h"
#include "Pictures.h"
#include "TestFolder.h"

#include <QApplication>
#include <QFile>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

const QSize pictureSize(4000, 3000);
const QSize imageSize(200, 150);

int scaleNumerator() { return jpegScaleNumerator(pictureSize, fittedSize(pictureSize, imageSize)); }

// libjpeg with nothing around it, decoding at scale n/8: into a picture when
// keep is set, otherwise row by row into one reused row.
QImage libjpegDecode(const QString &fileName, int scaleNumerator, bool keep)
{
    FILE *file = std::fopen(QFile::encodeName(fileName).constData(), "rb");
    require(file != nullptr, QStringLiteral("cannot open ") + fileName);
    jpeg_decompress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.scale_num = unsigned(scaleNumerator);
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);

    QImage picture;
    std::vector<JSAMPLE> row;
    if (keep)
        picture = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB888);
    else
        row.resize(size_t(info.output_width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[] = {keep ? picture.scanLine(int(info.output_scanline)) : row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return picture;
}

// What a program without a scaled decode does.
QImage decodeFullAndScale(const QString &fileName)
{
    return libjpegDecode(fileName, 8, true).scaled(imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

enum class Way { Show, Libjpeg, FullAndScale };

void run(Way way, ImageControl &image, const QString &fileName)
{
    switch (way) {
    case Way::Show:
        showPictureFile(image, fileName);
        break;
    case Way::Libjpeg:
        libjpegDecode(fileName, scaleNumerator(), false);
        break;
    case Way::FullAndScale:
        decodeFullAndScale(fileName);
        break;
    }
}

Sample sampleOf(Way way, ImageControl &image, const QString &fileName)
{
    return [way, &image, fileName] {
        clearPictureCache();
        return timeOf([&] { run(way, image, fileName); });
    };
}

// In a fresh process: the peak memory one way of showing fileName adds.
int measurePeak(Way way, const QString &fileName, const QString &warmUpFile)
{
    ImageControl image;
    image.resize(imageSize);
    // A tiny picture takes every code path once without growing the heap.
    run(Way::Show, image, warmUpFile);
    decodeFullAndScale(warmUpFile);
    clearPictureCache();
    std::printf("%.0f\n", peakAddedBytes([&] { run(way, image, fileName); }));
    return 0;
}

double peakOf(Way way, const QString &fileName, const QString &warmUpFile)
{
    return runSelfForNumber({QStringLiteral("--peak"), QString::number(int(way)), fileName, warmUpFile});
}

QString scaleName() { return QStringLiteral("%1/8").arg(scaleNumerator()); }

void benchFile(ImageControl &image, const QString &fileName, const QString &kind, bool baseline, const QString &warmUpFile)
{
    progress(QStringLiteral("picture: %1").arg(kind));
    const double showPeak = peakOf(Way::Show, fileName, warmUpFile);
    const double libjpegPeak = peakOf(Way::Libjpeg, fileName, warmUpFile);
    const double fullPeak = peakOf(Way::FullAndScale, fileName, warmUpFile);
    // The picture at the DCT scale in 32-bit pixels: what the path may add beyond libjpeg's own needs.
    const QSize scaled((pictureSize * scaleNumerator() + QSize(7, 7)) / 8);
    const double allowance = 4.0 * scaled.width() * scaled.height();
    const double fullPicture = 4.0 * pictureSize.width() * pictureSize.height();

    const QString name = QStringLiteral("show %1x%2 %3 JPEG in %4x%5")
                             .arg(pictureSize.width())
                             .arg(pictureSize.height())
                             .arg(kind)
                             .arg(imageSize.width())
                             .arg(imageSize.height());
    Row show;
    show.name = name;
    show.referenceName = QStringLiteral("libjpeg alone at ") + scaleName();
    show.timing = compare(sampleOf(Way::Show, image, fileName), sampleOf(Way::Libjpeg, image, fileName));
    show.maxRatio = 1.3;
    show.memory = QStringLiteral("+%1 (libjpeg alone +%2; full picture %3)")
                      .arg(formatMiB(showPeak), formatMiB(libjpegPeak), formatMiB(fullPicture));
    show.otherTarget = QStringLiteral("peak <= libjpeg's + ") + formatMiB(allowance);
    show.otherHolds = showPeak <= libjpegPeak + allowance;
    printRow(show);

    Row full;
    full.name = name + QStringLiteral(", against a full-size decode");
    full.referenceName = QStringLiteral("libjpeg at 8/8, then QImage::scaled");
    full.timing = compare(sampleOf(Way::Show, image, fileName), sampleOf(Way::FullAndScale, image, fileName));
    full.maxRatio = baseline ? 0.5 : 0;
    full.memory = QStringLiteral("+%1 for the full-size way").arg(formatMiB(fullPeak));
    printRow(full);
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args[1] == u"--peak")
        return measurePeak(Way(args[2].toInt()), args[3], args[4]);

    const TestFolder folder;
    progress(QStringLiteral("picture: writing the pictures"));
    const QString warmUpFile = folder.filePath(QStringLiteral("tiny.jpg"));
    writeJpeg(warmUpFile, QSize(64, 48), JpegKind::Noisy);
    struct Picture
    {
        JpegKind kind;
        const char *name;
        bool baseline;
    };
    const Picture pictures[] = {
        {JpegKind::Smooth, "smooth", true},
        {JpegKind::Noisy, "noisy", true},
        {JpegKind::Progressive, "progressive", false},
    };
    ImageControl image;
    image.resize(imageSize);
    for (const Picture &picture : pictures) {
        const QString fileName = folder.filePath(QLatin1String(picture.name) + QStringLiteral(".jpg"));
        writeJpeg(fileName, pictureSize, picture.kind);
        benchFile(image, fileName, QLatin1String(picture.name), picture.baseline, warmUpFile);
    }
    return 0;
}
