// Showing a camera-sized JPEG in a panel's image, against libjpeg alone, a
// full-size decode, and Qt's own scaled read; with how faithful each picture
// is to the whole picture resized by ImageMagick. A PNG photo against Qt's
// reader alone, and the pictures made to cost far more than their pixels
// against the same pixels plainly.
//   bench_picture [photo.jpg ...]   also measures these photos (the table's
//                                   synthetic pictures are written each run)

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "bench/PeakMemory.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureCache.h"
#include "platform/Failure.h"
#include "team/ImageControl.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TestFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <jpeglib.h>

namespace {

// The panel's image: the shipped layout's size first, then larger ones, set for each in turn.
const QList<QSize> imageSizes{{200, 150}, {400, 300}, {800, 600}};
QSize imageSize = imageSizes.constFirst();

// Keeps no picture, so every show decodes as a panel's first show of a file does.
PictureCache uncached(loadPanelPicture, 0);

QSize sizeOf(const QString &fileName) { return QImageReader(fileName).size(); }

// The coarsest DCT scale that covers the image, which the program's decode is held against.
int scaleNumerator(QSize picture) { return jpegScaleNumerator(picture, fittedSize(picture, imageSize)); }

// A JPEG file opened by libjpeg with nothing around it, its header read.
struct LibjpegFile
{
    explicit LibjpegFile(const QString &fileName)
        : file(std::fopen(QFile::encodeName(fileName).constData(), "rb"))
    {
        require(file != nullptr, QStringLiteral("cannot open ") + fileName);
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
    }
    ~LibjpegFile()
    {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
    }
    LibjpegFile(const LibjpegFile &) = delete;
    LibjpegFile &operator=(const LibjpegFile &) = delete;

    FILE *file;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
};

// libjpeg with nothing around it, decoding at scale n/8: into a picture when
// keep is set, otherwise row by row into one reused row. A progressive file
// at an eighth is read, as the program reads it, until its DC coefficients are exact.
QImage libjpegDecode(const QString &fileName, int scaleNumerator, bool keep)
{
    LibjpegFile jpeg(fileName);
    jpeg_decompress_struct &info = jpeg.info;
    info.scale_num = unsigned(scaleNumerator);
    info.scale_denom = 8;
    info.out_color_space = JCS_RGB;
    info.buffered_image = info.progressive_mode && scaleNumerator == 1;
    jpeg_start_decompress(&info);
    if (info.buffered_image) {
        const auto dcExact = [&info] {
            for (int c = 0; c < info.num_components; ++c) {
                if (info.coef_bits[c][0] != 0)
                    return false;
            }
            return true;
        };
        int status;
        do
            status = jpeg_consume_input(&info);
        while (status != JPEG_REACHED_EOI && !(status == JPEG_SCAN_COMPLETED && dcExact()));
        jpeg_start_output(&info, info.input_scan_number);
    }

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
    jpeg_abort_decompress(&info);
    return picture;
}

bool isProgressive(const QString &fileName) { return LibjpegFile(fileName).info.progressive_mode; }

// What a program without a scaled decode does.
QImage decodeFullAndScale(const QString &fileName)
{
    return libjpegDecode(fileName, 8, true).scaled(imageSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// What a Qt programmer writes: the JPEG reader's own scaled read.
QImage qtScaledRead(const QString &fileName)
{
    QImageReader reader(fileName);
    reader.setScaledSize(fittedSize(reader.size(), imageSize));
    return reader.read();
}

// The whole picture decoded and resized by ImageMagick (its Lanczos filter
// when reducing), kept at 16 bits a channel so its rounding does not count.
QImage imageMagickReference(const QString &fileName, QSize size, const QString &folder)
{
    const QString output = folder + QStringLiteral("/reference.png");
    const int status = QProcess::execute(QStringLiteral("convert"),
                                         {fileName, QStringLiteral("-resize"),
                                          QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                                          QStringLiteral("-depth"), QStringLiteral("16"), output});
    require(status == 0, QStringLiteral("ImageMagick's convert could not make the reference of ") + fileName);
    return QImage(output);
}

// Mean absolute difference per channel, 0 to 255, over the reference's size.
double difference(const QImage &picture, const QImage &reference)
{
    double sum = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QColor a = picture.pixelColor(x, y), b = reference.pixelColor(x, y);
            sum += std::abs(a.redF() - b.redF()) + std::abs(a.greenF() - b.greenF()) + std::abs(a.blueF() - b.blueF());
        }
    }
    return 255 * sum / (3.0 * reference.width() * reference.height());
}

enum class Way { Show, Libjpeg, FullAndScale, QtScaled, ShowOrRefuse, QtRead };

void run(Way way, ImageControl &image, const QString &fileName)
{
    switch (way) {
    case Way::Show:
        showPictureFile(image, fileName, uncached);
        break;
    case Way::Libjpeg:
        libjpegDecode(fileName, scaleNumerator(sizeOf(fileName)), false);
        break;
    case Way::FullAndScale:
        decodeFullAndScale(fileName);
        break;
    case Way::QtScaled:
        qtScaledRead(fileName);
        break;
    case Way::ShowOrRefuse:
        try {
            showPictureFile(image, fileName, uncached);
        } catch (const Failure &) {
        }
        break;
    case Way::QtRead:
        QImageReader(fileName).read();
        break;
    }
}

Sample sampleOf(Way way, ImageControl &image, const QString &fileName)
{
    return [way, &image, fileName] { return timeOf([&] { run(way, image, fileName); }); };
}

// In a fresh process: the peak memory one way of showing fileName adds.
int measurePeak(Way way, const QString &fileName, const QString &warmUpFile)
{
    ImageControl image;
    image.resize(imageSize);
    // A tiny picture takes every code path once without growing the heap.
    run(Way::Show, image, warmUpFile);
    decodeFullAndScale(warmUpFile);
    std::printf("%.0f\n", peakAddedBytes([&] { run(way, image, fileName); }));
    return 0;
}

double peakOf(Way way, const QString &fileName, const QString &warmUpFile)
{
    return runSelfForNumber({QStringLiteral("--peak"), QString::number(int(way)), fileName, warmUpFile,
                             QString::number(imageSize.width()), QString::number(imageSize.height())});
}

void benchFile(ImageControl &image, const QString &fileName, const QString &kind, bool baseline,
               const QString &warmUpFile, const QString &folder)
{
    progress(QStringLiteral("picture: %1").arg(kind));
    const QSize pictureSize = sizeOf(fileName);
    const int numerator = scaleNumerator(pictureSize);
    const int decodeNumerator = jpegDecodeNumerator(pictureSize, fittedSize(pictureSize, imageSize),
                                                    QFileInfo(fileName).size(), isProgressive(fileName));
    const double showPeak = peakOf(Way::Show, fileName, warmUpFile);
    const double libjpegPeak = peakOf(Way::Libjpeg, fileName, warmUpFile);
    const double fullPeak = peakOf(Way::FullAndScale, fileName, warmUpFile);
    // The picture at the DCT scale and the fitted picture, in 32-bit pixels:
    // what the path may add beyond libjpeg's own needs.
    const QSize scaled((pictureSize * decodeNumerator + QSize(7, 7)) / 8);
    const QSize fitted = fittedSize(pictureSize, imageSize);
    const double allowance = 4.0 * (scaled.width() * scaled.height() + fitted.width() * fitted.height());
    const double fullPicture = 4.0 * pictureSize.width() * pictureSize.height();

    const QImage reference = imageMagickReference(fileName, fitted, folder);
    const double showDifference = difference(decodeJpegFitted(fileName, imageSize), reference);
    const double qtDifference = difference(qtScaledRead(fileName), reference);

    const QString name = QStringLiteral("show %1x%2 %3 JPEG in %4x%5")
                             .arg(pictureSize.width())
                             .arg(pictureSize.height())
                             .arg(kind)
                             .arg(imageSize.width())
                             .arg(imageSize.height());
    Row show;
    show.name = name;
    show.referenceName =
        QStringLiteral("libjpeg alone at %1/8 (the program decodes at %2/8)").arg(numerator).arg(decodeNumerator);
    show.timing = compare(sampleOf(Way::Show, image, fileName), sampleOf(Way::Libjpeg, image, fileName));
    show.maxRatio = 1.3;
    show.memory = QStringLiteral("+%1 (libjpeg alone +%2; full picture %3)")
                      .arg(formatMiB(showPeak), formatMiB(libjpegPeak), formatMiB(fullPicture));
    show.otherTarget = QStringLiteral("peak <= libjpeg's + ") + formatMiB(allowance);
    show.otherHolds = showPeak <= libjpegPeak + allowance;
    printRow(show);

    Row qt;
    qt.name = name + QStringLiteral(", against Qt's scaled read");
    qt.referenceName = QStringLiteral("QImageReader::setScaledSize");
    qt.timing = compare(sampleOf(Way::Show, image, fileName), sampleOf(Way::QtScaled, image, fileName));
    qt.memory = QStringLiteral("difference %1 (Qt's %2)")
                    .arg(QString::number(showDifference, 'f', 2), QString::number(qtDifference, 'f', 2));
    qt.otherTarget = QStringLiteral("difference <= Qt's");
    qt.otherHolds = showDifference <= qtDifference;
    printRow(qt);

    if (!baseline)
        return;
    Row full;
    full.name = name + QStringLiteral(", against a full-size decode");
    full.referenceName = QStringLiteral("libjpeg at 8/8, then QImage::scaled");
    full.timing = compare(sampleOf(Way::Show, image, fileName), sampleOf(Way::FullAndScale, image, fileName));
    full.maxRatio = 0.5;
    full.memory = QStringLiteral("+%1 for the full-size way").arg(formatMiB(fullPeak));
    printRow(full);
}

// A portrait photo from a phone: stored on its side with EXIF orientation 6.
void benchTurnedPhoto(ImageControl &image, const QString &turned, const QString &stored)
{
    progress(QStringLiteral("picture: turned by EXIF"));
    Row row;
    row.name = QStringLiteral("show 4000x3000 noisy JPEG with EXIF orientation 6 (3000x4000 upright) in %1x%2")
                   .arg(imageSize.width())
                   .arg(imageSize.height());
    row.referenceName = QStringLiteral("the same photo without EXIF");
    row.timing = compare(sampleOf(Way::Show, image, turned), sampleOf(Way::Show, image, stored));
    row.maxRatio = 1.3;
    printRow(row);
}

// A 4000 x 3000 photo as a PNG: the program's checks of its chunks and
// picture data, against Qt's reader alone.
void benchPngPhoto(ImageControl &image, const QString &photo, const QString &warmUpFile)
{
    progress(QStringLiteral("picture: PNG photo"));
    Row row;
    row.name = QStringLiteral("load 4000x3000 noisy PNG");
    row.referenceName = QStringLiteral("QImageReader alone");
    row.timing = compare(sampleOf(Way::Show, image, photo), sampleOf(Way::QtRead, image, photo));
    row.memory =
        QStringLiteral("+%1 (Qt alone +%2)")
            .arg(formatMiB(peakOf(Way::Show, photo, warmUpFile)), formatMiB(peakOf(Way::QtRead, photo, warmUpFile)));
    printRow(row);
}

QString kindOf(const QString &name)
{
    const QString extension = QFileInfo(name).suffix().toUpper();
    return extension.startsWith(u"JP") ? QStringLiteral("JPEG")
        : extension == u"ICO"          ? QStringLiteral("icon")
        : extension == u"BMP"          ? QStringLiteral("bitmap")
                                       : extension;
}

// Each hostile picture shown (or refused) against the same pixels plainly; the
// worst of each kind, by the time it takes beyond them, makes the line.
void benchHostilePictures(ImageControl &image, const TestFolder &folder, const QString &warmUpFile)
{
    struct Measured
    {
        HostilePicture picture;
        Timing timing;
        double peak;
    };
    std::map<QString, std::vector<Measured>> byKind;
    for (const HostilePicture &picture : hostilePictures()) {
        progress(QStringLiteral("picture: hostile %1").arg(picture.name));
        const QString plainName = QStringLiteral("plain-") + picture.name;
        folder.write(picture.name, picture.bytes());
        folder.write(plainName, picture.plainBytes());
        const QString fileName = folder.filePath(picture.name);
        const Timing timing = compare(sampleOf(Way::ShowOrRefuse, image, fileName),
                                      sampleOf(Way::ShowOrRefuse, image, folder.filePath(plainName)));
        byKind[kindOf(picture.name)].push_back({picture, timing, peakOf(Way::ShowOrRefuse, fileName, warmUpFile)});
        QFile::remove(fileName);
    }
    for (const auto &[kind, measured] : byKind) {
        const auto beyond = [](const Measured &m) { return m.timing.subject - m.timing.reference; };
        const Measured &worst =
            *std::max_element(measured.begin(), measured.end(),
                              [&](const Measured &a, const Measured &b) { return beyond(a) < beyond(b); });
        const Measured &largest =
            *std::max_element(measured.begin(), measured.end(),
                              [](const Measured &a, const Measured &b) { return a.peak < b.peak; });
        Row row;
        row.name = QStringLiteral("hostile %1, worst of %2 tried: %3, %4")
                       .arg(kind)
                       .arg(measured.size())
                       .arg(worst.picture.what,
                            worst.picture.message.isNull() ? QStringLiteral("shown") : QStringLiteral("refused"));
        row.referenceName = QStringLiteral("the same pixels plainly");
        row.timing = worst.timing;
        row.memory = QStringLiteral("+%1; largest of the %2: +%3 (%4)")
                         .arg(formatMiB(worst.peak))
                         .arg(measured.size())
                         .arg(formatMiB(largest.peak), largest.picture.what);
        row.otherTarget = QStringLiteral("<= 1 s beyond the pixels; peak <= +400 MiB");
        row.otherHolds = beyond(worst) <= 1 && largest.peak <= 400.0 * 1024 * 1024;
        printRow(row);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    useOffscreenPlatform();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 7 && args[1] == u"--peak") {
        imageSize = QSize(args[5].toInt(), args[6].toInt());
        return measurePeak(Way(args[2].toInt()), args[3], args[4]);
    }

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
    const QSize pictureSize(4000, 3000);
    for (const Picture &picture : pictures)
        writeJpeg(folder.filePath(QLatin1String(picture.name) + QStringLiteral(".jpg")), pictureSize, picture.kind);
    ImageControl image;
    for (const QSize size : imageSizes) {
        imageSize = size;
        image.resize(imageSize);
        // The full-size way and a turned photo cost the same at every size; they are shown once.
        const bool first = size == imageSizes.constFirst();
        for (const Picture &picture : pictures) {
            const QString fileName = folder.filePath(QLatin1String(picture.name) + QStringLiteral(".jpg"));
            benchFile(image, fileName, QLatin1String(picture.name), first && picture.baseline, warmUpFile,
                      folder.path());
        }
        if (first) {
            const QString turned = folder.filePath(QStringLiteral("turned.jpg"));
            writeJpeg(turned, pictureSize, JpegKind::Noisy, exifOrientation(6));
            benchTurnedPhoto(image, turned, folder.filePath(QStringLiteral("noisy.jpg")));
        }
        for (const QString &photo : args.mid(1)) {
            // Named by the folders it lies in, as a wallpaper theme's photos are.
            const QString kind = QFileInfo(photo).absoluteFilePath().section(u'/', -4, -4);
            benchFile(image, photo, kind, false, warmUpFile, folder.path());
        }
    }
    // A PNG photo and the hostile pictures, in the shipped image's size.
    image.resize(imageSizes.constFirst());
    const QString pngPhoto = folder.filePath(QStringLiteral("photo.png"));
    require(decodeJpeg(folder.filePath(QStringLiteral("noisy.jpg"))).save(pngPhoto, "PNG"),
            QStringLiteral("cannot write the PNG photo"));
    benchPngPhoto(image, pngPhoto, warmUpFile);
    benchHostilePictures(image, folder, warmUpFile);
    return 0;
}
