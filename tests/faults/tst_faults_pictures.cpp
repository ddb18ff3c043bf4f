#include "platform/Failure.h"
#include "team/ImageControl.h"
#include "teamwindow/TeamWindow.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/Program.h"
#include "tests/support/Testing.h"

#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace {

// Far below what holding a 100-megapixel picture whole takes (300 MB and more).
constexpr qint64 memoryBoundMiB = 100;

// A baseline JPEG of a gradient, written row by row so the test never holds it whole.
void writeLargeJpeg(const QString &path, QSize size)
{
    writeJpegFile(path, size,
                  [size](int y, uchar *rgb) {
                      for (int x = 0; x < size.width(); ++x) {
                          rgb[3 * x] = uchar(x * 255 / size.width());
                          rgb[3 * x + 1] = uchar(y * 255 / size.height());
                          rgb[3 * x + 2] = 0;
                      }
                  },
                  {JpegColours::Rgb, JpegScans::Interleaved, 50});
}

// A picture of one bit per pixel in stripes, written in pieces.
void writeLargeBmp(const QString &path, QSize size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bmpHeader(size, 1));
    const QByteArray row((size.width() + 31) / 32 * 4, '\x0f');
    for (int y = 0; y < size.height(); ++y)
        file.write(row);
}

// An 8-bit RGB picture, or with sixteenBits a 16-bit RGBA one.
QByteArray pngHeader(QSize size, bool sixteenBits = false)
{
    QByteArray header(8, 0);
    qToBigEndian(quint32(size.width()), header.data());
    qToBigEndian(quint32(size.height()), header.data() + 4);
    header += sixteenBits ? QByteArray("\x10\x06\x00\x00\x00", 5) : QByteArray("\x08\x02\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1a\n" + pngChunk("IHDR", header);
}

// The header of an 8-bit RGB picture of that size, and no picture data.
QByteArray pngClaiming(QSize size) { return pngHeader(size) + pngChunk("IEND", QByteArray()); }

// A black picture, its rows compressed as they are made.
void writeLargePng(const QString &path, QSize size, bool sixteenBits)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(pngHeader(size, sixteenBits));
    z_stream stream{};
    QCOMPARE(deflateInit(&stream, 1), Z_OK);
    QByteArray row(1 + (sixteenBits ? 8 : 3) * size.width(), 0);
    QByteArray out(64 * 1024, 0);
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            const qsizetype produced = out.size() - qsizetype(stream.avail_out);
            if (produced > 0)
                file.write(pngChunk("IDAT", out.left(produced)));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    file.write(pngChunk("IEND", QByteArray()));
}

// A screen and an image of that size with a single code of picture data.
QByteArray gifClaiming(QSize size)
{
    QByteArray sides(4, 0);
    qToLittleEndian(quint16(size.width()), sides.data());
    qToLittleEndian(quint16(size.height()), sides.data() + 2);
    return "GIF89a" + sides
        + QByteArray("\x80\x00\x00"
                     "\x00\x00\x00\xff\xff\xff"
                     "\x2c\x00\x00\x00\x00",
                     14)
        + sides + QByteArray("\x00\x02\x02\x4c\x01\x00\x3b", 7);
}

// An icon directory naming a 256 x 256 entry whose bitmap claims the size.
QByteArray icoClaiming(QSize size)
{
    QByteArray bitmap = bmpHeader(QSize(size.width(), size.height() * 2), 32).mid(14);
    QByteArray directory("\x00\x00\x01\x00\x01\x00"
                         "\x00\x00\x00\x00\x01\x00\x20\x00",
                         14);
    directory += littleEndian32(quint32(bitmap.size())) + littleEndian32(22);
    return directory + bitmap;
}

QString shownMessage(ImageControl &image, const QString &name)
{
    try {
        showPictureFile(image, name);
    } catch (const Failure &failure) {
        return failure.message();
    }
    return QString();
}

} // namespace

class TestPictureFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void claimedSizes_data();
    void claimedSizes();
    void largePictures_data();
    void largePictures();
    void hostilePictures_data();
    void hostilePictures();
    void pictureLineOfTooLargeAPicture();
};

void TestPictureFaults::init() { resetPeakMemory(); }

void TestPictureFaults::cleanup()
{
    if (!sanitized())
        QVERIFY2(peakMemoryMiB() < memoryBoundMiB, qPrintable(QStringLiteral("%1 MiB").arg(peakMemoryMiB())));
}

void TestPictureFaults::claimedSizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QByteArray jpeg = encodeJpeg(solidPicture(QSize(16, 16), Qt::red));
    const QSize huge(65000, 65000);
    QTest::newRow("JPEG") << "huge.jpg" << withClaimedSize(jpeg, huge) << "Picture too large (65000 x 65000 pixels)";
    QTest::newRow("JPEG within the pixel limit")
        << "large.jpg" << withClaimedSize(jpeg, QSize(17000, 17000)) << QString();
    // libjpeg holds every coefficient of a file whose scans each carry one component: some 900 MB here.
    const QByteArray perScan =
        encodeJpeg(solidPicture(QSize(16, 16), Qt::red), {JpegColours::Rgb, JpegScans::ComponentPerScan});
    QTest::newRow("JPEG with a scan per component")
        << "scans.jpg" << withClaimedSize(perScan, QSize(17320, 17320)) << "Picture too large (17320 x 17320 pixels)";
    QTest::newRow("bitmap") << "huge.bmp" << bmpHeader(huge, 24) << "Bitmap image is not valid";
    QTest::newRow("PNG") << "huge.png" << pngClaiming(huge) << "PNG image is not valid";
    // Found by fuzzing: a chunk after the picture data claims 1.5 GB, which
    // libpng would allocate; nothing after the picture data is read.
    QTest::newRow("PNG chunk claiming gigabytes after the picture")
        << "chunk.png"
        << QByteArray::fromHex(
               "89504e470d0a1a0a0000000d49484452000000070000000510020000005668bdcc0000000467414d410000b18f0bfc61"
               "05000000206348524d00007a26000080840000fa00000080e8000075300000ea6000003a98000017709c41513c000000"
               "06624b4744ffffffffffff0958f7dc0000000774494d4507ea0c120f2c1912ed64020000002a4944415408d763fcff9f"
               "8148c072808181c18138a5071989567a808181c19e2847303230303010e75e00c97a080b4b741a4c5900002574455874"
               "741414141414141414141414141414141411141414141414141414141414141414141414141414141414141414141414"
               "14141414141414141414141414141414141414141414141414141414141414141414653a63726561746500323032362d"
               "31322d31385431353a345431353a3432343a352b30303a3030c35944320000000049454e44ae426082")
        << QString();
    QTest::newRow("GIF") << "huge.gif" << gifClaiming(huge) << "Picture too large (65000 x 65000 pixels)";
    QTest::newRow("icon") << "huge.ico" << icoClaiming(huge) << "Icon image is not valid";
}

// A header alone claims billions of pixels: refused at once, or shown with what is there.
void TestPictureFaults::claimedSizes()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestFolder folder;
    folder.write(name, bytes);
    // The size of the shipped layout's image.
    ImageControl image;
    image.resize(150, 113);

    QCOMPARE(shownMessage(image, folder.filePath(name)), message);
    QCOMPARE(image.hasPicture(), message.isNull());
}

void TestPictureFaults::largePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QSize>("shown");

    const QSize size(10000, 10000);
    QTest::newRow("JPEG") << "large.jpg" << size << QString() << QSize(150, 113);
    // Qt's readers keep to an allocation limit below this at four bytes a pixel.
    QTest::newRow("bitmap") << "large.bmp" << size << "Picture too large (10000 x 10000 pixels)" << QSize(0, 0);
    QTest::newRow("PNG") << "large.png" << size << "Picture too large (10000 x 10000 pixels)" << QSize(0, 0);
    // Within the limit at four bytes a pixel, beyond it at the eight Qt holds a 16-bit pixel in.
    QTest::newRow("16-bit PNG") << "deep.png" << QSize(5000, 5000) << "Picture too large (5000 x 5000 pixels)"
                                << QSize(0, 0);
}

// Large pictures: a JPEG is decoded fitted, other pictures are refused with a clear message.
void TestPictureFaults::largePictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, message);
    QFETCH(QSize, shown);
    TestFolder folder;
    if (name.endsWith(u".jpg"))
        writeLargeJpeg(folder.filePath(name), size);
    else if (name.endsWith(u".png"))
        writeLargePng(folder.filePath(name), size, name == u"deep.png");
    else
        writeLargeBmp(folder.filePath(name), size);
    QCOMPARE(QImageReader(folder.filePath(name)).size(), size);
    ImageControl image;
    image.resize(150, 113);

    resetPeakMemory();
    QCOMPARE(shownMessage(image, folder.filePath(name)), message);
    QCOMPARE(image.picture().size(), shown);
    image.grab();
}

void TestPictureFaults::hostilePictures_data()
{
    QTest::addColumn<int>("index");
    const QList<HostilePicture> pictures = ::hostilePictures();
    for (int i = 0; i < pictures.size(); ++i)
        QTest::newRow(qPrintable(pictures[i].name + QStringLiteral(": ") + pictures[i].what)) << i;
}

// Files made to cost far more than their pixels show or are refused with the
// format's message, in bounded memory (and time, which the benchmark measures).
void TestPictureFaults::hostilePictures()
{
    QFETCH(int, index);
    const HostilePicture picture = ::hostilePictures().at(index);
    TestFolder folder;
    folder.write(picture.name, picture.bytes());
    ImageControl image;
    image.resize(150, 113);

    resetPeakMemory();
    QCOMPARE(shownMessage(image, folder.filePath(picture.name)), picture.message);
    QCOMPARE(image.hasPicture(), picture.message.isNull());
}

// The team opens all the same: grey where the picture would be, one message
// naming its file, and a save keeps the picture line as it stands.
void TestPictureFaults::pictureLineOfTooLargeAPicture()
{
    Program program;
    program.write(QStringLiteral("edit.dat"), crlfLines({"320 200", "image", "8", "18", "150", "113", "picture"}));
    program.write(QStringLiteral("huge.jpg"),
                  withClaimedSize(encodeJpeg(solidPicture(QSize(16, 16), Qt::red)), QSize(65000, 65000)));
    const QByteArray team = "@huge.jpg\r\n<**********>\r\n";
    program.write(QStringLiteral("alpha.rob"), team);
    program.write(QStringLiteral("teams.lst"), "alpha\r\n");
    program.start();

    TeamWindow *window = program.open(QStringLiteral("alpha"));
    QVERIFY(window);
    QCOMPARE(program.dialogs.messages(), QStringList{"huge.jpg: Picture too large (65000 x 65000 pixels)"});
    const auto *image = window->findChild<ImageControl *>();
    QCOMPARE(image->picture().pixelColor(149, 112), QColor(128, 128, 128));
    program.dialogs.clear();
    actionOf(*window, QStringLiteral("save"))->trigger();
    QCOMPARE(program.dialogs.messages(), QStringList{"alpha.rob successfully saved"});
    QCOMPARE(program.read(QStringLiteral("alpha.rob")), team);
}

QTEST_MAIN(TestPictureFaults)
#include "tst_faults_pictures.moc"
