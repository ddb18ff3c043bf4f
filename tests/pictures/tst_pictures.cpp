/*
 * Runs the picture code under Qt Test, from encoded bytes to the pixels that are shown. A typical
 * test writes a fixture into a TestFolder, lets showPictureFile() decode it through a PictureCache
 * into an ImageControl, and reads pixels back from the control. Others call the scale choice, the
 * resampler or the piece readers directly. Solid and quadrant pictures make a misplaced, turned or
 * missing part show as a wrong colour. Qt Test calls init() before each data row, which replaces
 * the shared m_cache, so no row is answered from the decode of an earlier one. The comparison with
 * a reference resize needs ImageMagick's convert on the path.
 */
#include "pictures/FilePieces.h"
#include "pictures/JpegDecoder.h"
#include "pictures/PictureCache.h"
#include "pictures/PictureLoader.h"
#include "pictures/PicturePieces.h"
#include "pictures/Resampler.h"
#include "platform/Failure.h"
#include "team/ImageControl.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TestFolder.h"
#include "tests/support/Testing.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// The background around a fitted picture. It is painted and never goes through a codec, so tests
// can compare it exactly where picture colours need a tolerance.
const QColor grey(128, 128, 128);
// Three clearly different channels, so that swapped red and blue would not pass near() at the
// small tolerances used with this colour.
const QColor photoColour(200, 40, 60);

// The only colour in a 1 x 1 GIF: index 0 of a two-entry palette, red.
const QByteArray redGif = QByteArray::fromHex("474946383961010001008000"
                                              "00ff00000000ff"
                                              "2c00000000010001000000"
                                              "020244010000"
                                              "3b");

// The tolerance is inclusive and holds for each channel on its own: with 6, (206, 34, 60) still
// passes for (200, 40, 60), and (207, 40, 60) does not. Alpha is not compared. A tolerance of 0
// asks for equal red, green and blue.
bool near(QColor actual, QColor expected, int tolerance)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QByteArray encoded(const QImage &picture, const char *format)
{
    // The buffer writes straight into this array, so it must be declared first and outlive the
    // buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // qFatal ends the whole test program, not just the current row: without its fixture no result
    // of the row would mean anything.
    if (!picture.save(&buffer, format))
        qFatal("cannot write %s", format);
    return bytes;
}

// Builds the expected message from libjpeg's own JERR_ constants, so that the number follows the
// jerror.h the tests are built with.
QString jpegError(int code) { return QStringLiteral("JPEG error #%1").arg(code); }

// A zone plate in red and green over a blue ramp: detail from flat to a few
// pixels of the fitted picture, as in a photo.
QImage detailedPicture(QSize size)
{
    // Red and green follow the squared distance from the top-left corner, so the rings grow finer
    // outwards. Red turns by r / 10000 radians a pixel: at the far corner of a 1600 x 1200
    // picture, r is 2000 and a ring is some 31 pixels wide, about 4 once reduced to an eighth.
    // Poor filtering shows there first.
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        // Format_RGB32 holds one QRgb a pixel, which is what makes the cast and the plain indexing
        // below valid.
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const double r2 = double(x) * x + double(y) * y;
            // 127.5 + 120 times a value from -1 to 1 stays within 7.5 to 247.5, so qRgb never gets
            // a channel outside 0 to 255. Blue ends just short of full: 255 * 1599 / 1600 is 254.
            line[x] = qRgb(int(127.5 + 120 * std::cos(r2 / 20000)), int(127.5 + 120 * std::sin(r2 / 30000)),
                           255 * x / size.width());
        }
    }
    return picture;
}

// The whole picture decoded and resized by ImageMagick (Lanczos), kept at 16 bits a channel.
QImage referenceResize(const QString &fileName, QSize size)
{
    // Written beside the source, so a source in a TestFolder keeps its reference there too.
    const QString output = fileName + QStringLiteral(".reference.png");
    // The arguments go to the program as a list, without a shell, so neither the "!" nor a space
    // in the path needs quoting. The "!" forces the exact size; without it ImageMagick would keep
    // the proportions and could come out a pixel off the size that is compared.
    const int status = QProcess::execute(QStringLiteral("convert"),
                                         {fileName, QStringLiteral("-resize"),
                                          QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                                          QStringLiteral("-depth"), QStringLiteral("16"), output});
    // A program that cannot be started or that crashes gives a negative status, so this one test
    // covers those cases as well as convert's own errors.
    if (status != 0)
        qFatal("ImageMagick's convert is needed for the reference picture");
    return QImage(output);
}

// The mean absolute difference of the channels inside the reference's rectangle at the top-left, 0 to 255.
double meanDifference(const QImage &picture, const QImage &reference)
{
    // The loops run over the reference, so the picture must be at least as large; the grey around
    // the fitted part never enters the sum.
    double sum = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QColor a = picture.pixelColor(x, y);
            const QColor b = reference.pixelColor(x, y);
            // The F readings run from 0 to 1 and keep the reference's 16 bits, where red() would
            // first round them to 8.
            sum += std::abs(a.redF() - b.redF()) + std::abs(a.greenF() - b.greenF()) + std::abs(a.blueF() - b.blueF());
        }
    }
    // Three channels a pixel, brought back to the 0 to 255 scale: if every channel were off by
    // 1/255, the result would be 1.0.
    return 255 * sum / (3.0 * reference.width() * reference.height());
}

// The colour a stored quadrant picture of size stored shows at (x, y) of the
// upright picture, by the EXIF orientation; invalid near a quadrant's edge,
// where JPEG coding blurs the colours.
QColor uprightQuadrant(QSize stored, int orientation, int x, int y)
{
    // These are the stored sides. For orientations 5 to 8 the upright picture is h wide and w
    // high, so there x must stay below h and y below w.
    const int w = stored.width(), h = stored.height();
    // One entry for each EXIF orientation, 1 to 8, in order: the stored pixel that ends up at the
    // upright (x, y). With 64 x 32 stored and orientation 6, the upright corner (0, 0) takes {y, h
    // - 1 - x} = (0, 31), the stored bottom-left.
    const QPoint sources[] = {{x, y}, {w - 1 - x, y}, {w - 1 - x, h - 1 - y}, {x, h - 1 - y},
                              {y, x}, {y, h - 1 - x}, {w - 1 - y, h - 1 - x}, {w - 1 - y, x}};
    // The orientation must be 1 to 8; there is no check before the table is indexed.
    const QPoint source = sources[orientation - 1];
    // 2 * x + 1 - w is twice the distance of the pixel's centre from the middle line. For w = 64,
    // columns 28 to 35 give -7 to 7 and are left out, while 27 and 36 give -9 and 9 and are
    // compared: four pixels on each side of the edge.
    if (qAbs(2 * source.x() + 1 - w) < 8 || qAbs(2 * source.y() + 1 - h) < 8)
        return QColor();
    return quadrantPicture(stored).pixelColor(source);
}

// The picture turned about its diagonal: rows become columns.
QImage transposed(const QImage &picture)
{
    // Width and height change places here, and setPixel below takes (y, x) to match. Transposing
    // twice gives the first picture back, which is what lets the test compare in either direction.
    QImage turned(picture.height(), picture.width(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            turned.setPixel(y, x, picture.pixel(x, y));
    }
    return turned;
}

// The largest difference of a channel between two pictures of one size.
int largestDifference(const QImage &a, const QImage &b)
{
    // The loops take their range from a, so b must have the same size. A maximum is used rather
    // than a mean, so one wrong pixel is enough to show.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest =
                std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// The body of an EXIF block with the bytes at offset (within its TIFF block) replaced.
QByteArray patchedExif(QByteArray exif, int offset, const QByteArray &bytes)
{
    // The 6 skips the "Exif" name and its two zero bytes, so offsets count from the byte order
    // mark as TIFF counts them: 0 byte order, 2 the number 42, 4 the offset of IFD0, and, with
    // IFD0 at 8, 8 the entry count, 10 the tag, 12 its type, 14 its value count, 18 the value and
    // 22 the link to the next IFD. As many bytes are taken out as are put in, so nothing behind
    // the patch moves.
    return exif.replace(6 + offset, bytes.size(), bytes);
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the test it
// is named after, which then runs once for each row. A test and its _data slot must therefore be
// renamed together.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    // Each test decodes afresh, through a cache of its own.
    void init() { m_cache = PictureCache(loadPanelPicture); }

    void showsWhatItHoldsAtItsTopLeft();
    void showsAFittedPictureOnGrey();
    void clicksWithTheLeftButtonOnly_data();
    void clicksWithTheLeftButtonOnly();
    void opensWithSpaceOrEnter_data();
    void opensWithSpaceOrEnter();
    void showsTheFocus();

    void scaleNumerator_data();
    void scaleNumerator();
    void decodeNumerator_data();
    void decodeNumerator();
    void fitsEveryFormatOnGrey_data();
    void fitsEveryFormatOnGrey();
    void showsTransparencyOnGrey();
    void decodesEveryColourSpace_data();
    void decodesEveryColourSpace();
    void keepsTheDetailOfAPhoto_data();
    void keepsTheDetailOfAPhoto();
    void reducesAlikeDownAndAcross_data();
    void reducesAlikeDownAndAcross();
    void reducesAsTheLinesAreRead_data();
    void reducesAsTheLinesAreRead();
    void stopsReducingWhenAReadFails();
    void reducesManyPicturesAtOnce();
    void showsAPhotoUpright_data();
    void showsAPhotoUpright();
    void ignoresADamagedOrientation_data();
    void ignoresADamagedOrientation();
    void reducesALargePhoto_data();
    void reducesALargePhoto();
    void choosesTheWayByName_data();
    void choosesTheWayByName();
    void loadsByExtension_data();
    void loadsByExtension();
    void failsAndKeepsThePicture_data();
    void failsAndKeepsThePicture();
    void fitsAJpegTooLargeToHoldWhole();
    void showsWhatADamagedJpegHolds_data();
    void showsWhatADamagedJpegHolds();
    void decodesAnUnchangedFileOnce_data();
    void decodesAnUnchangedFileOnce();
    void keepsWhatTheBudgetHolds_data();
    void keepsWhatTheBudgetHolds();
    void givesThePngReaderThePixelChunksOnly();
    void givesTheGifReaderTheFirstPictureOnly();
    void turnsByTheFirstExifBlock_data();
    void turnsByTheFirstExifBlock();
    void readsProgressiveFilesUpToTheirBounds_data();
    void readsProgressiveFilesUpToTheirBounds();

private:
    // init() puts a new cache here before the first row runs, so this starting value is never the
    // one a test sees.
    PictureCache m_cache{loadPanelPicture};
};

void TestPictures::showsWhatItHoldsAtItsTopLeft()
{
    // The control is larger than the picture, which separates the possible layouts: (3, 3) is the
    // picture's last pixel when it is drawn unscaled from the corner. Centred, the picture would
    // cover only 8 to 11 and (3, 3) would not be red; stretched, it would reach (19, 19).
    ImageControl image;
    image.resize(20, 20);
    image.setPicture(solidPicture(QSize(4, 4), Qt::red));
    const QImage shown = image.grab().toImage();
    QCOMPARE(shown.pixelColor(3, 3), QColor(Qt::red));
    QVERIFY(shown.pixelColor(19, 19) != QColor(Qt::red));
}

// The fitted picture replaces what the image held, on a grey bitmap of the image's size.
void TestPictures::showsAFittedPictureOnGrey()
{
    ImageControl image;
    image.resize(30, 20);
    // Wider and lower than the control, so neither a kept size nor a kept pixel could pass for the
    // fitted result.
    image.setPicture(solidPicture(QSize(80, 10), Qt::white));

    image.showFitted(solidPicture(QSize(30, 5), Qt::red));
    QCOMPARE(image.picture().size(), QSize(30, 20));
    // The last pixel of the 30 x 5 picture and, in the next check, the one right below it: an edge
    // off by one row fails one of the two.
    QCOMPARE(image.picture().pixelColor(29, 4), QColor(Qt::red));
    QCOMPARE(image.picture().pixelColor(29, 5), grey);

    // No picture: grey alone.
    image.showFitted(QImage());
    QCOMPARE(image.picture().size(), QSize(30, 20));
    QCOMPARE(image.picture().pixelColor(0, 0), grey);
}

void TestPictures::clicksWithTheLeftButtonOnly_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("releaseAt");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left inside") << Qt::LeftButton << QPoint(5, 5) << 1;
    QTest::newRow("right inside") << Qt::RightButton << QPoint(5, 5) << 0;
    // x = 50 is outside the control, which is 20 wide. Moving off before letting go takes the
    // click back.
    QTest::newRow("left released outside") << Qt::LeftButton << QPoint(50, 5) << 0;
}

void TestPictures::clicksWithTheLeftButtonOnly()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, releaseAt);
    QFETCH(int, clicks);
    ImageControl image;
    image.resize(20, 20);
    // The spy must be connected before the mouse events, as it counts only what is emitted from
    // then on.
    QSignalSpy clicked(&image, &ImageControl::clicked);
    // The press lands inside in every row, so only the button and the place of the release decide.
    QTest::mousePress(&image, button, {}, QPoint(5, 5));
    QTest::mouseRelease(&image, button, {}, releaseAt);
    QCOMPARE(clicked.count(), clicks);
}

void TestPictures::opensWithSpaceOrEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false << 1;
    // Qt marks keypad keys with KeypadModifier. A control that accepted only events without
    // modifiers would refuse this Enter, so the row keeps that one modifier apart from Shift and
    // Ctrl below.
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false
                                         << 1;
    // A held key sends further presses with the autoRepeat flag; if they counted, holding Space
    // would click again and again.
    QTest::newRow("held Space repeats nothing") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true << 0;
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << 0;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false << 0;
}

void TestPictures::opensWithSpaceOrEnter()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(int, clicks);
    ImageControl image;
    image.resize(20, 20);
    QSignalSpy clicked(&image, &ImageControl::clicked);
    // Built by hand because the autoRepeat flag has to be set. Only a press is sent, so the click
    // must come with the press and not wait for the release. Sent straight to the control, the
    // event needs neither a shown window nor the focus.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(&image, &press);
    QCOMPARE(clicked.count(), clicks);
}

// Tab reaches the image, which then shows a frame in the highlight colour.
void TestPictures::showsTheFocus()
{
    QWidget window;
    // A focusable widget created ahead of the image comes before it in the tab order, so one Tab
    // must lead from here to the image.
    auto *before = new QWidget(&window);
    before->setFocusPolicy(Qt::StrongFocus);
    auto *image = new ImageControl(&window);
    image->setGeometry(10, 10, 40, 30);
    image->setPicture(solidPicture(QSize(40, 30), Qt::red));
    window.show();
    window.activateWindow();
    // A widget has the focus only while its window is the active one; without this wait hasFocus()
    // could still be false below.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    // The state before: without the focus the corner shows the picture, so the frame found later
    // can only come from the focus.
    QCOMPARE(image->grab().toImage().pixelColor(0, 0), QColor(Qt::red));

    QTest::keyClick(before, Qt::Key_Tab);

    QVERIFY(image->hasFocus());
    const QImage shown = image->grab().toImage();
    const QColor highlight = image->palette().color(QPalette::Highlight);
    // Points on all four sides. (1, 15) and (20, 28) lie one pixel in from the edge, so a frame a
    // single pixel wide would fail.
    for (const QPoint edge : {QPoint(0, 0), QPoint(1, 15), QPoint(39, 29), QPoint(20, 28)})
        QCOMPARE(shown.pixelColor(edge), highlight);
    // The picture fills the control, so the frame covers its rim; the middle must stay as it was.
    QCOMPARE(shown.pixelColor(20, 15), QColor(Qt::red));
}

// The numerator n stands for a decode at n/8 of the size, sides rounded up as libjpeg does.
// Expected is the smallest n from 1 to 8 whose result covers the target on both sides.
void TestPictures::scaleNumerator_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("numerator");
    QTest::newRow("12 MP into 200 x 150") << QSize(4000, 3000) << QSize(200, 150) << 1;
    QTest::newRow("exactly an eighth") << QSize(1600, 800) << QSize(200, 100) << 1;
    // An eighth of 1600 is 200, one short of 201, so 2/8 with 400 x 200 is the next to cover it.
    QTest::newRow("one pixel above an eighth") << QSize(1600, 800) << QSize(201, 100) << 2;
    // 9/8 is 1.125 and is rounded up to 2, so an eighth is enough. Rounding down would give 1 and
    // ask for a larger scale.
    QTest::newRow("rounded up side covers") << QSize(9, 9) << QSize(2, 2) << 1;
    QTest::newRow("half") << QSize(400, 100) << QSize(200, 50) << 4;
    QTest::newRow("the wider need decides") << QSize(800, 100) << QSize(400, 13) << 4;
    // 13 is covered by an eighth of 100, rounded up from 12.5, but 700 needs 7/8 of 800: the
    // larger of the two needs wins.
    QTest::newRow("the taller need decides") << QSize(100, 800) << QSize(13, 700) << 7;
    // 7/8 of 1000 is 875, a single pixel short of 876.
    QTest::newRow("seven eighths fall short") << QSize(1000, 1000) << QSize(876, 876) << 8;
    QTest::newRow("natural size") << QSize(640, 480) << QSize(640, 480) << 8;
    // 8 is also the upper limit: what must be larger than the file is enlarged after the decode.
    QTest::newRow("enlarged") << QSize(20, 10) << QSize(200, 100) << 8;
}

void TestPictures::scaleNumerator()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, target);
    QFETCH(int, numerator);
    QCOMPARE(jpegScaleNumerator(picture, target), numerator);
}

void TestPictures::decodeNumerator_data()
{
    // At n/8 the 4000 x 3000 photo decodes to 500n x 375n pixels. The rows weigh a decode of at
    // least twice the target, which leaves the filter more to work with, against the added cost,
    // which depends on the bytes in the file. Covering the target always comes first.
    QTest::addColumn<QSize>("target");
    QTest::addColumn<qint64>("fileBytes");
    QTest::addColumn<bool>("progressive");
    QTest::addColumn<int>("numerator");

    // A 12-megapixel photo: a camera's noisy one takes about 4.7 MB, a smooth one 0.3 MB.
    QTest::newRow("an eighth is already twice the image") << QSize(200, 150) << 4'700'000LL << false << 1;
    // An eighth, 500 x 375, would cover the target but is not twice as large; 2/8 gives 1000 x
    // 750. With this many bytes to read at either scale the larger output adds little.
    QTest::newRow("camera photo, 400 x 300: twice from 2/8") << QSize(400, 300) << 4'700'000LL << false << 2;
    QTest::newRow("smooth photo, 400 x 300: 2/8 would cost twice") << QSize(400, 300) << 320'000LL << false << 1;
    // The same target and file size as the camera photo above, yet an eighth is kept: a larger
    // scale would need the later scans too.
    QTest::newRow("progressive at an eighth reads only its first scans") << QSize(400, 300) << 4'700'000LL << true << 1;
    // 2/8 gives 1000 x 750, which covers 800 x 600. Twice the target is 1600 x 1200, which only
    // 4/8, 2000 x 1500, reaches among the scales tried here.
    QTest::newRow("camera photo, 800 x 600: 4/8 would cost 1.4 times") << QSize(800, 600) << 4'700'000LL << false << 2;
    QTest::newRow("finely coded photo, 800 x 600") << QSize(800, 600) << 20'000'000LL << false << 4;
    // An eighth does not cover 800 x 600, so the later scans are needed in any case and the
    // progressive file is weighed like the others.
    QTest::newRow("progressive past an eighth") << QSize(800, 600) << 20'000'000LL << true << 4;
    QTest::newRow("natural size") << QSize(4000, 3000) << 4'700'000LL << false << 8;
}

void TestPictures::decodeNumerator()
{
    QFETCH(QSize, target);
    QFETCH(qint64, fileBytes);
    QFETCH(bool, progressive);
    QFETCH(int, numerator);
    QCOMPARE(jpegDecodeNumerator(QSize(4000, 3000), target, fileBytes, progressive), numerator);
}

void TestPictures::fitsEveryFormatOnGrey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QSize>("drawn");
    for (const char *name : {"photo.jpg", "photo.png", "photo.bmp"}) {
        // 400 x 100 into 200 x 200: the width limits, so the height becomes 100 * 200 / 400 = 50
        // and rows 50 to 199 stay grey.
        QTest::addRow("%s wide: grey below", name) << name << QSize(400, 100) << QSize(200, 200) << QSize(200, 50);
        QTest::addRow("%s tall: grey to the right", name)
            << name << QSize(100, 400) << QSize(200, 200) << QSize(50, 200);
        QTest::addRow("%s enlarged", name) << name << QSize(20, 10) << QSize(200, 200) << QSize(200, 100);
    }
    // 2 x 10/3 = 6.67: cut to 6, where rounding would give 7.
    QTest::newRow("fractions cut off") << "photo.jpg" << QSize(2, 3) << QSize(10, 10) << QSize(6, 10);
    // Fills the client exactly, so there is no grey at all, and is reduced twentyfold, far past
    // the eighth that libjpeg can do itself.
    QTest::newRow("same proportions") << "photo.jpg" << QSize(4000, 3000) << QSize(200, 150) << QSize(200, 150);
    QTest::newRow("a PNG's fractions cut off") << "photo.png" << QSize(2, 3) << QSize(10, 10) << QSize(6, 10);
}

// Every format is fitted with its proportions from the top-left corner, on grey.
void TestPictures::fitsEveryFormatOnGrey()
{
    QFETCH(QString, name);
    QFETCH(QSize, picture);
    QFETCH(QSize, client);
    QFETCH(QSize, drawn);
    TestFolder folder;
    // One colour throughout, so any pixel of the drawn part can be checked without knowing which
    // source pixel it came from.
    const QImage solid = solidPicture(picture, photoColour);
    folder.write(name,
                 name.endsWith(u".jpg") ? encodeJpeg(solid) : encoded(solid, name.endsWith(u".png") ? "PNG" : "BMP"));
    ImageControl image;
    image.resize(client);

    showPictureFile(image, folder.filePath(name), m_cache);

    const QImage &shown = image.picture();
    QCOMPARE(shown.size(), client);
    const QRect drawnRect(QPoint(0, 0), drawn);
    // Every pixel is visited, so an edge that is off by one row or column on any side is caught.
    // QFAIL leaves the function, so just the first wrong pixel is reported.
    for (int y = 0; y < client.height(); ++y) {
        for (int x = 0; x < client.width(); ++x) {
            const QColor colour = shown.pixelColor(x, y);
            if (drawnRect.contains(x, y)) {
                // 6 allows for the rounding of JPEG coding. The grey below must match to the bit,
                // as no colour from the picture may bleed over its edge.
                if (!near(colour, photoColour, 6))
                    QFAIL(qPrintable(QStringLiteral("picture at %1,%2 is %3").arg(x).arg(y).arg(colour.name())));
            } else if (colour != grey) {
                QFAIL(qPrintable(QStringLiteral("grey at %1,%2 is %3").arg(x).arg(y).arg(colour.name())));
            }
        }
    }
}

void TestPictures::showsTransparencyOnGrey()
{
    TestFolder folder;
    QImage picture(40, 10, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the whole of it is cleared before the left half is
    // painted.
    picture.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x)
            picture.setPixelColor(x, y, photoColour);
    }
    folder.write("half.png", encoded(picture, "PNG"));
    ImageControl image;
    // 40 x 10 into 20 x 20 is drawn 20 x 5. The opaque half covers columns 0 to 9 and the
    // transparent half 10 to 19; (2, 2) and (17, 2) stay well clear of the border between them,
    // where the filter mixes both.
    image.resize(20, 20);

    showPictureFile(image, folder.filePath("half.png"), m_cache);

    QVERIFY(near(image.picture().pixelColor(2, 2), photoColour, 6));
    QVERIFY(near(image.picture().pixelColor(17, 2), grey, 6));
    // Below the drawn 5 rows, where there is no picture at all.
    QCOMPARE(image.picture().pixelColor(10, 10), grey);
}

void TestPictures::decodesEveryColourSpace_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("scans");
    QTest::addColumn<QColor>("colour");
    const QColor orange(220, 120, 30);
    const int interleaved = int(JpegScans::Interleaved);
    const int progressive = int(JpegScans::Progressive);
    QTest::newRow("YCbCr") << int(JpegColours::Rgb) << interleaved << orange;
    QTest::newRow("progressive") << int(JpegColours::Rgb) << progressive << orange;
    QTest::newRow("a scan per component") << int(JpegColours::Rgb) << int(JpegScans::ComponentPerScan) << orange;
    // Needs a colour of its own: a grey JPEG holds brightness only, so orange could not come back
    // from it.
    QTest::newRow("grey") << int(JpegColours::Gray) << interleaved << QColor(90, 90, 90);
    QTest::newRow("inverted CMYK") << int(JpegColours::Cmyk) << interleaved << orange;
    QTest::newRow("YCCK") << int(JpegColours::Ycck) << interleaved << orange;
    QTest::newRow("progressive CMYK") << int(JpegColours::Cmyk) << progressive << orange;
}

void TestPictures::decodesEveryColourSpace()
{
    QFETCH(int, colours);
    QFETCH(int, scans);
    QFETCH(QColor, colour);
    TestFolder folder;
    folder.write("photo.jpg",
                 encodeJpeg(solidPicture(QSize(64, 32), colour), {JpegColours(colours), JpegScans(scans)}));
    ImageControl image;
    image.resize(64, 64);

    showPictureFile(image, folder.filePath("photo.jpg"), m_cache);

    QVERIFY2(near(image.picture().pixelColor(10, 10), colour, 4),
             qPrintable(image.picture().pixelColor(10, 10).name()));
    // 64 x 32 fits into 64 x 64 unscaled, so row 40 lies below the picture.
    QCOMPARE(image.picture().pixelColor(10, 40), grey);
}

void TestPictures::keepsTheDetailOfAPhoto_data()
{
    QTest::addColumn<int>("scans");
    QTest::addColumn<QSize>("client");
    // The largest mean difference allowed, on the 0 to 255 scale of meanDifference().
    QTest::addColumn<double>("limit");
    // Averaged in blocks and then scaled again, these were 4.09, 4.09, 1.42 and 0.52.
    QTest::newRow("an eighth and a little") << int(JpegScans::Interleaved) << QSize(180, 150) << 2.0;
    QTest::newRow("progressive, an eighth and a little") << int(JpegScans::Progressive) << QSize(180, 150) << 2.0;
    // The fitted size is 230 x 172. An eighth of the photo, 200 x 150, falls short of it and 2/8
    // is 400 x 300, so the filter has to reduce by a ratio that is not whole.
    QTest::newRow("between scales") << int(JpegScans::Interleaved) << QSize(230, 200) << 0.8;
    // The fitted size is 1500 x 1125, which 7/8 of the photo, 1400 x 1050, does not cover. The
    // decode must be whole and the filter takes off only the last sixteenth.
    QTest::newRow("almost whole") << int(JpegScans::Interleaved) << QSize(1500, 1500) << 0.4;
}

// The fitted picture against the whole picture decoded and resized with a good filter.
void TestPictures::keepsTheDetailOfAPhoto()
{
    QFETCH(int, scans);
    QFETCH(QSize, client);
    QFETCH(double, limit);
    TestFolder folder;
    const QSize size(1600, 1200);
    folder.write("detail.jpg", encodeJpeg(detailedPicture(size), {JpegColours::Rgb, JpegScans(scans)}));
    ImageControl image;
    image.resize(client);

    showPictureFile(image, folder.filePath("detail.jpg"), m_cache);

    // The reference is made from the same JPEG, so the losses of its coding are in both pictures
    // and the difference measures the reduction alone. fittedSize() gives the rectangle without
    // the grey.
    const QImage reference = referenceResize(folder.filePath("detail.jpg"), fittedSize(size, client));
    const double difference = meanDifference(image.picture(), reference);
    QVERIFY2(difference < limit, qPrintable(QString::number(difference)));
}

void TestPictures::reducesAlikeDownAndAcross_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    QTest::newRow("a fifth less") << QSize(1000, 750) << QSize(800, 600);
    // Lines left over from the last whole strip, and more kept than a strip has.
    QTest::newRow("odd sides") << QSize(37, 23) << QSize(9, 5);
    QTest::newRow("one side kept") << QSize(64, 48) << QSize(64, 13);
    QTest::newRow("to one line") << QSize(50, 40) << QSize(7, 1);
    QTest::newRow("forty times") << QSize(400, 320) << QSize(10, 8);
    // The width grows while the height shrinks, so each direction has to choose its filter for
    // itself.
    QTest::newRow("one side enlarged") << QSize(30, 60) << QSize(45, 20);
}

// The picture is filtered down the columns from lines kept as they come, and
// across the rows a strip of lines at a time: turned about its diagonal, or
// upside down, it must come out turned the same way.
void TestPictures::reducesAlikeDownAndAcross()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    const QImage picture = detailedPicture(source);

    const QImage reduced = resampled(picture, target);

    QCOMPARE(reduced.size(), target);
    QCOMPARE(reduced.format(), QImage::Format_RGB32);
    // The two directions are not worked out in the same order in the turned picture, so a rounding
    // step may fall the other way; more than 1 would mean that they filter differently.
    QVERIFY(largestDifference(resampled(transposed(picture), target.transposed()), transposed(reduced)) <= 1);
    // Mirrored both ways, first lines become last ones. A filter whose centre is off by a fraction
    // of a pixel would shift the two results in opposite directions.
    QVERIFY(largestDifference(resampled(picture.mirrored(true, true), target), reduced.mirrored(true, true)) <= 1);
}

void TestPictures::reducesAsTheLinesAreRead_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("target");
    // 37 lines are reduced to 9, a ratio that is not whole, so output lines draw on input lines
    // from more than one batch.
    QTest::newRow("batches of a few lines, one cut short") << QSize(5000, 37) << QSize(1250, 9);
    QTest::newRow("one batch") << QSize(64, 48) << QSize(16, 12);
    QTest::newRow("a line a batch") << QSize(40000, 3) << QSize(100, 1);
}

// Read a batch of lines at a time and reduced on another thread, the
// picture comes out as reduced line by line, to the byte.
void TestPictures::reducesAsTheLinesAreRead()
{
    QFETCH(QSize, source);
    QFETCH(QSize, target);
    const QImage picture = detailedPicture(source);
    // The reader is not told which line is wanted, so this counter stands for the position in the
    // file: lines must be asked for once each, from top to bottom, or the picture comes out
    // scrambled.
    int y = 0;
    const QImage reduced = reducedAsRead(source, target, [&](QRgb *line) {
        std::memcpy(line, picture.constScanLine(y++), size_t(source.width()) * sizeof(QRgb));
    });
    // Exactly one call a line: fewer would leave the decoder in mid-picture, more would read past
    // the last line.
    QCOMPARE(y, source.height());
    QCOMPARE(reduced, resampled(picture, target));
}

// A read that fails mid-picture (a damaged file) fails the whole; the lines
// still being reduced are waited for, not left to a thread of their own.
void TestPictures::stopsReducingWhenAReadFails()
{
    const QSize source(5000, 100);
    int y = 0;
    const auto failAtLine20 = [&](QRgb *line) {
        if (y == 20)
            throw Failure(QStringLiteral("JPEG error #1"));
        std::fill_n(line, source.width(), qRgb(y, y, y));
        ++y;
    };
    // The caller must get the very type that the reader threw, so that a damaged file is reported
    // like any other failure.
    QVERIFY_THROWS_EXCEPTION(Failure, reducedAsRead(source, QSize(500, 10), failAtLine20));
    QCOMPARE(y, 20);
}

// Pictures of many panels reduced at once, more of them than the threads
// they share, each come out as reduced alone, to the byte.
void TestPictures::reducesManyPicturesAtOnce()
{
    // With 8 threads this makes 17 pictures, so some must wait for others. A wait that held on to
    // a thread needed by another picture could block here for good.
    const int count = 2 * QThread::idealThreadCount() + 1;
    const QSize target(500, 30);
    std::vector<QImage> pictures;
    // Sized before any thread starts: each one assigns its own element, and a vector that grew
    // meanwhile would move them.
    std::vector<QImage> reduced(static_cast<size_t>(count));
    // Widths differ by one pixel from picture to picture, so lines mixed up between two of them
    // would change the result.
    for (int i = 0; i < count; ++i)
        pictures.push_back(detailedPicture(QSize(2000 + i, 120)));
    std::vector<std::unique_ptr<QThread>> readers;
    for (size_t i = 0; i < size_t(count); ++i) {
        // i is copied, as the loop variable has moved on by the time the thread runs. The rest is
        // captured by reference, so the vectors must outlive every reader.
        readers.emplace_back(QThread::create([&, i] {
            const QImage &picture = pictures[i];
            int y = 0;
            reduced[i] = reducedAsRead(picture.size(), target, [&](QRgb *line) {
                std::memcpy(line, picture.constScanLine(y++), size_t(picture.width()) * sizeof(QRgb));
            });
        }));
    }
    // Started in a second loop, after all are made, so that their runs overlap as much as
    // possible.
    for (const std::unique_ptr<QThread> &reader : readers)
        reader->start();
    // Until wait() returns, a reader may still write its result; the comparison below must not
    // begin before.
    for (const std::unique_ptr<QThread> &reader : readers)
        QVERIFY(reader->wait());
    for (size_t i = 0; i < size_t(count); ++i)
        QCOMPARE(reduced[i], resampled(pictures[i], target));
}

void TestPictures::showsAPhotoUpright_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("bigEndian");
    // Eight orientations exist; 1 is the picture as stored and 5 to 8 swap its sides.
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("orientation %d", orientation) << orientation << false;
    QTest::newRow("orientation 6, Motorola byte order") << 6 << true;
    QTest::newRow("orientation 7, Motorola byte order") << 7 << true;
}

// Stored 128 x 64 and fitted into 64 x 64: 64 x 32 upright, or 32 x 64 turned.
void TestPictures::showsAPhotoUpright()
{
    QFETCH(int, orientation);
    QFETCH(bool, bigEndian);
    const QSize stored(128, 64);
    const QByteArray exif = exifOrientation(orientation, bigEndian ? QSysInfo::BigEndian : QSysInfo::LittleEndian);
    TestFolder folder;
    folder.write("phone.jpg",
                 encodeJpeg(quadrantPicture(stored), {JpegColours::Rgb, JpegScans::Interleaved, 95, exif}));
    ImageControl image;
    image.resize(64, 64);

    showPictureFile(image, folder.filePath("phone.jpg"), m_cache);

    // Orientations 5 to 8 make the 128 x 64 photo 64 x 128 upright, which fits into the client as
    // 32 x 64.
    const QRect drawn(0, 0, orientation >= 5 ? 32 : 64, orientation >= 5 ? 64 : 32);
    // 64 x 32, the stored picture at the scale of the fitted one, so that client pixels and the
    // coordinates given to uprightQuadrant() match one to one.
    const QSize decoded = stored / 2;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const QColor colour = image.picture().pixelColor(x, y);
            const QColor expected = drawn.contains(x, y) ? uprightQuadrant(decoded, orientation, x, y) : grey;
            // An invalid colour marks a place too near a quadrant's edge and is passed over. 24 is
            // wide enough for coding and filtering, yet far less than the distance between two
            // quadrants' colours.
            if (expected.isValid() && !near(colour, expected, 24))
                QFAIL(qPrintable(
                    QStringLiteral("%1,%2 is %3, not %4").arg(x).arg(y).arg(colour.name(), expected.name())));
        }
    }
}

void TestPictures::ignoresADamagedOrientation_data()
{
    QTest::addColumn<QByteArray>("app1");
    // A sound block that asks for a quarter turn. Each row made from it spoils one thing, so a
    // reader that misses the damage would show the picture turned.
    const QByteArray six = exifOrientation(6);
    // 20 bytes are the 6 of the name and 14 of the TIFF block: the header, the entry count, and
    // the entry's tag and type. Its value count and value are gone.
    QTest::newRow("cut off in the entry") << six.left(20);
    // Read as little-endian this is 0xfffffff0, so adding to it in 32 bits could wrap round to a
    // small, valid-looking offset.
    QTest::newRow("IFD0 past the end") << patchedExif(six, 4, QByteArray::fromHex("f0ffffff"));
    QTest::newRow("entry count past the end")
        << patchedExif(patchedExif(six, 8, QByteArray::fromHex("ffff")), 10, QByteArray::fromHex("1101"));
    // No orientation in IFD0, whose link to the next IFD leads back to itself.
    QTest::newRow("IFD0 linked to itself")
        << patchedExif(patchedExif(six, 10, QByteArray::fromHex("1101")), 22, QByteArray::fromHex("08000000"));
    // The entry's count is 2 where an orientation has a single value.
    QTest::newRow("two values") << patchedExif(six, 14, QByteArray::fromHex("02000000"));
    // Type 4 is LONG in TIFF; an orientation is a SHORT, type 3.
    QTest::newRow("not a SHORT") << patchedExif(six, 12, QByteArray::fromHex("0400"));
    QTest::newRow("value 0") << exifOrientation(0);
    QTest::newRow("value 9") << exifOrientation(9);
    QTest::newRow("no byte order") << patchedExif(six, 0, "XX");
    // 0x2b is 43; TIFF has 42 in this place.
    QTest::newRow("not TIFF") << patchedExif(six, 2, QByteArray::fromHex("2b00"));
    QTest::newRow("not EXIF") << QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
    // The length is given because the body holds zero bytes, at which a plain literal would end.
    QTest::newRow("empty TIFF block") << QByteArray("Exif\0\0", 6);
}

// The picture shows as stored.
void TestPictures::ignoresADamagedOrientation()
{
    QFETCH(QByteArray, app1);
    TestFolder folder;
    folder.write("phone.jpg",
                 encodeJpeg(quadrantPicture(QSize(128, 64)), {JpegColours::Rgb, JpegScans::Interleaved, 95, app1}));
    ImageControl image;
    image.resize(64, 64);

    showPictureFile(image, folder.filePath("phone.jpg"), m_cache);

    const QImage &shown = image.picture();
    // Unturned, the picture is drawn 64 x 32 and each quadrant shows in its own corner. Turned by
    // orientation 6 it would cover 32 x 64, leaving (60, 4) grey and filling (4, 40).
    QVERIFY(near(shown.pixelColor(4, 4), Qt::red, 24));
    QVERIFY(near(shown.pixelColor(60, 4), Qt::green, 24));
    QVERIFY(near(shown.pixelColor(4, 28), Qt::blue, 24));
    QVERIFY(near(shown.pixelColor(60, 28), Qt::yellow, 24));
    QCOMPARE(shown.pixelColor(4, 40), grey);
}

void TestPictures::reducesALargePhoto_data()
{
    QTest::addColumn<int>("scans");
    QTest::newRow("baseline") << int(JpegScans::Interleaved);
    // Read only as far as an eighth needs.
    QTest::newRow("progressive") << int(JpegScans::Progressive);
}

void TestPictures::reducesALargePhoto()
{
    QFETCH(int, scans);
    // Quadrants tell whether rows and columns keep their places through the reduction.
    TestFolder folder;
    folder.write("photo.jpg", encodeJpeg(quadrantPicture(QSize(4000, 3000)), {JpegColours::Rgb, JpegScans(scans)}));
    ImageControl image;
    image.resize(200, 150);

    showPictureFile(image, folder.filePath("photo.jpg"), m_cache);

    QCOMPARE(image.picture().size(), QSize(200, 150));
    // The first four points are the middles of the quadrants, 100 x 75 pixels each. The fifth is
    // the very last pixel, which fails if the reduction stops a row or column early.
    QVERIFY(near(image.picture().pixelColor(50, 37), Qt::red, 8));
    QVERIFY(near(image.picture().pixelColor(150, 37), Qt::green, 8));
    QVERIFY(near(image.picture().pixelColor(50, 112), Qt::blue, 8));
    QVERIFY(near(image.picture().pixelColor(150, 112), Qt::yellow, 8));
    QVERIFY(near(image.picture().pixelColor(199, 149), Qt::yellow, 8));
}

void TestPictures::choosesTheWayByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The same JPEG bytes for each of these names, so a row passes only if the name leads to the
    // JPEG decoder.
    const QByteArray jpeg = encodeJpeg(solidPicture(QSize(40, 10), photoColour));
    QTest::newRow(".jpg inside the name") << "team.jpg.bmp" << jpeg;
    QTest::newRow("upper case") << "TEAM.JPG" << jpeg;
    QTest::newRow("mixed case") << "team.Jpg" << jpeg;
    QTest::newRow(".jpeg") << "team.jpeg" << jpeg;
    // The bytes are a real BMP, so matching ".jpg" against the whole path would hand them to
    // libjpeg, which would fail.
    QTest::newRow("a folder's .jpg is not the file's")
        << "photos.jpg/robot.bmp" << encoded(solidPicture(QSize(40, 10), photoColour), "BMP");
}

// A JPEG is known by ".jpg" anywhere in the file's own name, whatever follows.
void TestPictures::choosesTheWayByName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    TestFolder folder;
    // Made for every row although one row's name uses it, as the file cannot be written into a
    // folder that does not exist.
    QDir(folder.path()).mkdir(QStringLiteral("photos.jpg"));
    folder.write(name, bytes);
    ImageControl image;
    image.resize(20, 20);

    showPictureFile(image, folder.filePath(name), m_cache);

    // Drawn 20 x 5 on grey.
    QCOMPARE(image.picture().size(), QSize(20, 20));
    QVERIFY(near(image.picture().pixelColor(19, 4), photoColour, 6));
    QCOMPARE(image.picture().pixelColor(19, 5), grey);
}

void TestPictures::loadsByExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("colour");
    const QImage blue = solidPicture(QSize(3, 2), Qt::blue);
    QTest::newRow("bmp") << "robot.bmp" << encoded(blue, "BMP") << QSize(3, 2) << QColor(Qt::blue);
    QTest::newRow("BMP in upper case") << "ROBOT.BMP" << encoded(blue, "BMP") << QSize(3, 2) << QColor(Qt::blue);
    QTest::newRow("png") << "robot.png" << encoded(blue, "PNG") << QSize(3, 2) << QColor(Qt::blue);
    QTest::newRow("gif") << "robot.gif" << redGif << QSize(1, 1) << QColor(Qt::red);
    QTest::newRow("jpeg") << "robot.jpeg" << encodeJpeg(solidPicture(QSize(3, 2), photoColour)) << QSize(3, 2)
                          << photoColour;
    // The 3 x 2 photo must come back as 2 x 3: loading at natural size turns it as well.
    QTest::newRow("jpeg turned upright") << "phone.jpeg"
                                         << encodeJpeg(solidPicture(QSize(3, 2), photoColour),
                                                       {JpegColours::Rgb, JpegScans::Interleaved, 95,
                                                        exifOrientation(6)})
                                         << QSize(2, 3) << photoColour;
}

void TestPictures::loadsByExtension()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QColor, colour);
    TestFolder folder;
    folder.write(name, bytes);

    const QImage picture = loadPicture(folder.filePath(name));

    QCOMPARE(picture.size(), size);
    // The last pixel, which is only there if the picture is complete. The size is checked first,
    // so the position is within the picture.
    QVERIFY(near(picture.pixelColor(size.width() - 1, size.height() - 1), colour, 6));
}

void TestPictures::failsAndKeepsThePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray photo = encodeJpeg(solidPicture(QSize(16, 16), photoColour));
    // A null array stands for a file that is not written at all. QByteArray("") below is empty but
    // not null and makes a file of no bytes.
    const QByteArray noFile;
    QTest::newRow("unknown extension") << "notes.txt" << QByteArray("text") << "Unknown picture file extension (.txt)";
    QTest::newRow("gif dialog filter is not .GIF")
        << "robot.gifs" << redGif << "Unknown picture file extension (.gifs)";
    const QString metafile = "Metafile pictures (.wmf, .emf) cannot be shown on this platform";
    QTest::newRow("metafile") << "drawing.wmf" << QByteArray("x") << metafile;
    QTest::newRow("metafile in upper case") << "drawing.WMF" << QByteArray("x") << metafile;
    QTest::newRow("enhanced metafile, mixed case") << "drawing.eMf" << QByteArray("x") << metafile;
    // The extension is judged before the file is looked for, so the message is about the kind of
    // file and not that it is missing.
    QTest::newRow("missing metafile") << "missing.emf" << noFile << metafile;
    QTest::newRow("no extension") << "robot" << QByteArray("x") << "Unknown picture file extension (.)";
    QTest::newRow("unknown and missing") << "missing.txt" << noFile << "Unknown picture file extension (.txt)";
    // The message gives the file's own name, without the test folder's path.
    QTest::newRow("missing bitmap") << "missing.bmp" << noFile << "missing.bmp: File not found";
    QTest::newRow("missing jpeg") << "missing.jpg" << noFile << "missing.jpg: File not found";
    QTest::newRow("broken bitmap") << "broken.bmp" << QByteArray("BM not really") << "Bitmap image is not valid";
    QTest::newRow("empty png") << "empty.png" << QByteArray("") << "PNG image is not valid";
    QTest::newRow("garbage jpeg") << "garbage.jpg" << QByteArray("not a picture at all") << jpegError(JERR_NO_SOI);
    QTest::newRow("garbage loaded as jpeg") << "garbage.jpeg" << QByteArray("GIF89a") << jpegError(JERR_NO_SOI);
    QTest::newRow("empty jpeg") << "empty.jpg" << QByteArray("") << jpegError(JERR_INPUT_EMPTY);
    // 0xff 0xda is the start-of-scan marker: everything before it is kept, so libjpeg reads a
    // complete header and then meets the end of the file.
    QTest::newRow("cut before the scan") << "cut.jpg" << photo.left(photo.indexOf("\xff\xda"))
                                         << jpegError(JERR_SOF_NO_SOS);
    QTest::newRow("header claims 65000 x 65000")
        << "huge.jpg" << withClaimedSize(photo, QSize(65000, 65000)) << "Picture too large (65000 x 65000 pixels)";
    // 17000 x 17000 is 289 million pixels. With colour stored at half size both ways there are 1.5
    // coefficients a pixel at two bytes each, 867 MB in all, which libjpeg keeps for a progressive
    // file even when the output is small.
    const QByteArray progressive =
        encodeJpeg(solidPicture(QSize(16, 16), photoColour), {JpegColours::Rgb, JpegScans::Progressive});
    // Within the pixel limit, but libjpeg would hold some 870 MB of its coefficients.
    QTest::newRow("progressive header claims 17000 x 17000")
        << "huge.jpg" << withClaimedSize(progressive, QSize(17000, 17000))
        << "Picture too large (17000 x 17000 pixels)";
}

void TestPictures::failsAndKeepsThePicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestFolder folder;
    // isNull() and not isEmpty(), so that the rows with an empty file still get one.
    if (!bytes.isNull())
        folder.write(name, bytes);
    ImageControl image;
    image.resize(20, 20);
    const QImage before = solidPicture(QSize(5, 5), Qt::blue);
    image.setPicture(before);

    QCOMPARE(failureOf([&] { showPictureFile(image, folder.filePath(name), m_cache); }), message);

    // The decode must be complete before the control is touched; a failure then leaves the old
    // picture in place.
    QCOMPARE(image.picture(), before);
}

// Held whole, a ".jpeg" of 8000 x 6000 pixels is beyond Qt's allocation
// limit; the image decodes it at the scale it needs, as a ".jpg".
void TestPictures::fitsAJpegTooLargeToHoldWhole()
{
    TestFolder folder;
    folder.write("large.jpeg",
                 withClaimedSize(encodeJpeg(solidPicture(QSize(16, 16), photoColour)), QSize(8000, 6000)));
    // Loading at natural size refuses the very file that is shown below, so the two ways must not
    // share this limit.
    QCOMPARE(failureOf([&] { loadPicture(folder.filePath("large.jpeg")); }),
             QStringLiteral("Picture too large (8000 x 6000 pixels)"));
    ImageControl image;
    image.resize(40, 40);

    showPictureFile(image, folder.filePath("large.jpeg"), m_cache);

    QCOMPARE(image.picture().size(), QSize(40, 40));
    // The photo fits as 40 x 30, so the last row is background.
    QCOMPARE(image.picture().pixelColor(39, 39), grey);
}

void TestPictures::showsWhatADamagedJpegHolds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("client");
    const QImage picture = solidPicture(QSize(512, 512), photoColour);
    const QByteArray baseline = encodeJpeg(picture);
    const QByteArray progressive = encodeJpeg(picture, {JpegColours::Rgb, JpegScans::Progressive});
    QByteArray scrambled = baseline;
    // Every seventh byte of the second half is overwritten. The first half, with the headers,
    // stays as it was, and so do the last two bytes, the end marker, so the file is complete but
    // its coded data is wrong.
    for (qsizetype i = scrambled.size() / 2; i < scrambled.size() - 2; i += 7)
        scrambled[i] = char(i);
    // The 512 x 512 picture fits as 50 x 50 here, for which an eighth, 64 x 64, is large enough.
    // In the next size it fits as 512 x 512 and is decoded at full scale.
    const QSize eighth(100, 50);
    const QSize whole(1024, 512);
    QTest::newRow("cut in the middle") << baseline.left(baseline.size() / 2) << eighth;
    QTest::newRow("progressive cut, read at an eighth") << progressive.left(progressive.size() / 2) << eighth;
    QTest::newRow("progressive cut, read whole") << progressive.left(progressive.size() / 2) << whole;
    QTest::newRow("scrambled scan") << scrambled << eighth;
    // Almost no data for its size: libjpeg fills in the rest.
    QTest::newRow("header claims 15000 x 15000") << withClaimedSize(baseline, QSize(15000, 15000)) << eighth;
    QTest::newRow("progressive header claims 8000 x 8000") << withClaimedSize(progressive, QSize(8000, 8000)) << eighth;
}

void TestPictures::showsWhatADamagedJpegHolds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, client);
    TestFolder folder;
    folder.write("damaged.jpg", bytes);
    ImageControl image;
    image.resize(client);

    showPictureFile(image, folder.filePath("damaged.jpg"), m_cache);

    QCOMPARE(image.picture().size(), client);
    // Beside the square picture there is always background at the right. The picture itself is not
    // checked, as libjpeg decides what fills the damaged part; what counts is that no failure is
    // raised and the rest is laid out as usual.
    QCOMPARE(image.picture().pixelColor(client.width() - 1, client.height() - 1), grey);
}

void TestPictures::decodesAnUnchangedFileOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Other bytes, written over it.
    QTest::addColumn<QByteArray>("changed");
    const QImage picture = solidPicture(QSize(40, 30), photoColour);
    // The same picture at a lower quality: the pixels look alike, so the cache has to notice the
    // file and not the picture.
    QTest::newRow("JPEG") << "bksub.jpg" << encodeJpeg(picture)
                          << encodeJpeg(picture, {JpegColours::Rgb, JpegScans::Interleaved, 50});
    QTest::newRow("PNG") << "robot.png" << encoded(picture, "PNG")
                         << encoded(solidPicture(QSize(41, 30), photoColour), "PNG");
}

void TestPictures::decodesAnUnchangedFileOnce()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, changed);
    TestFolder folder;
    folder.write(name, bytes);
    int decodes = 0;
    // Wraps the program's own decoder, so the count is of real decodes and a picture from the
    // cache adds nothing to it.
    const PictureCache::Decoder counting = [&decodes](const QString &fileName, QSize client) {
        ++decodes;
        return loadPanelPicture(fileName, client);
    };
    PictureCache cache(counting);
    // Each call makes a new control, so a decode can be saved by the cache alone and not by what a
    // control still holds.
    const auto decodesFor = [&](QSize client) {
        const int before = decodes;
        ImageControl image;
        image.resize(client);
        showPictureFile(image, folder.filePath(name), cache);
        return decodes - before;
    };

    QCOMPARE(decodesFor(QSize(60, 60)), 1);
    QCOMPARE(decodesFor(QSize(60, 60)), 0);
    QCOMPARE(decodesFor(QSize(60, 60)), 0);
    // The cache keeps pictures already fitted, so another client size is another entry.
    QCOMPARE(decodesFor(QSize(80, 60)), 1);

    folder.write(name, changed);
    QCOMPARE(decodesFor(QSize(60, 60)), 1);

    QFile file(folder.filePath(name));
    // A file has to be open for its time to be set. ReadWrite leaves the contents alone, where
    // WriteOnly would empty the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The bytes stay the same and only the time moves, an hour back: any other time counts as a
    // change, not just a later one.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(decodesFor(QSize(60, 60)), 1);

    // A new cache knows nothing of the pictures before.
    cache = PictureCache(counting);
    QCOMPARE(decodesFor(QSize(60, 60)), 1);
}

// A budget of -1 stands for the cache as the program makes it.
void TestPictures::keepsWhatTheBudgetHolds_data()
{
    QTest::addColumn<qint64>("budget");
    // Each "file client-size" shown in turn, and how many decodes each takes.
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QList<int>>("decodes");
    // 100 x 100 pixels take 40,000 bytes.
    const qint64 three = 120'000;
    // Three pictures fill the budget. Showing a again moves it ahead of b and c, so d pushes out
    // b; a, c and d are then found, and b has to be decoded once more.
    QTest::newRow("the least recently used goes first")
        << three << QStringList{"a 100x100", "b 100x100", "c 100x100", "a 100x100", "d 100x100",
                                "a 100x100", "c 100x100", "d 100x100", "b 100x100"}
        << QList<int>{1, 1, 1, 0, 1, 0, 0, 0, 1};
    // 200 x 200 pixels take 160,000 bytes, more than the whole budget. Making room for it would
    // empty the cache and still not be enough, so a must be found afterwards.
    QTest::newRow("one picture larger than the budget is never kept, and pushes none out")
        << three << QStringList{"a 100x100", "big 200x200", "big 200x200", "a 100x100"} << QList<int>{1, 1, 1, 0};
    QTest::newRow("no budget keeps nothing") << 0LL << QStringList{"a 100x100", "a 100x100"} << QList<int>{1, 1};
    // Eight large layout pictures of 12 MB each: only the last two stay.
    QTest::newRow("eight large pictures in the program's budget")
        << -1LL << QStringList{"a 2000x1500", "b 2000x1500", "c 2000x1500", "d 2000x1500", "e 2000x1500", "f 2000x1500",
                               "g 2000x1500", "h 2000x1500", "h 2000x1500", "g 2000x1500", "a 2000x1500"}
        << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1};
    // 30 panels of the shipped layout's image, each with its own picture, on a screen scaled 2x.
    QStringList panels;
    for (int i = 0; i < 30; ++i)
        panels << QStringLiteral("team%1 300x226").arg(i);
    // 300 x 226 pixels take 271,200 bytes and thirty of them 8,136,000. All fit, so the second
    // round decodes nothing. Were the budget even one picture short, showing them in the same
    // order would miss every time.
    QTest::newRow("thirty panels of the shipped layout at 2x in the program's budget")
        << -1LL << panels + panels << QList<int>(30, 1) + QList<int>(30, 0);
}

// The cache keeps the most recently used pictures whose bytes fit its budget.
void TestPictures::keepsWhatTheBudgetHolds()
{
    QFETCH(qint64, budget);
    QFETCH(QStringList, shows);
    QFETCH(QList<int>, decodes);
    TestFolder folder;
    int decoded = 0;
    // Never opens the file: the picture is as large as the client asks, at four bytes a pixel, so
    // the bytes held follow from the row's sizes alone.
    const PictureCache::Decoder counting = [&decoded](const QString &, QSize client) {
        ++decoded;
        return QImage(client, QImage::Format_RGB32);
    };
    PictureCache cache = budget < 0 ? PictureCache(counting) : PictureCache(counting, budget);

    QList<int> decodesSeen;
    for (const QString &show : shows) {
        const QStringList parts = show.split(u' ');
        const QStringList sides = parts[1].split(u'x');
        // Written once only. Writing it again would change the file's time, and the cache would
        // rightly decode it afresh.
        if (!folder.exists(parts[0]))
            folder.write(parts[0], "picture");
        const int before = decoded;
        cache.fitted(folder.filePath(parts[0]), QSize(sides[0].toInt(), sides[1].toInt()));
        decodesSeen << decoded - before;
    }
    QCOMPARE(decodesSeen, decodes);
}

// Text, private and repeated chunks, and all after the picture data, are left
// out; what is given is the file's own bytes, and shows the same picture.
void TestPictures::givesThePngReaderThePixelChunksOnly()
{
    const QByteArray plain = onePixelPng();
    // The signature and IHDR, then IDAT and IEND.
    const QByteArray header = plain.left(8 + 25);
    // qCompress puts four bytes of length before the zlib stream, which PNG does not have. The
    // four zeros are one row: a filter byte and a black RGB pixel.
    const QByteArray rows = qCompress(QByteArray(4, 0)).mid(4);
    // One stream cut across two IDAT chunks: both must be kept, in order, for it to unpack.
    const QByteArray pixels = pngChunk("IDAT", rows.left(5)) + pngChunk("IDAT", rows.mid(5));
    const QByteArray gamma = pngChunk("gAMA", QByteArray::fromHex("0000b18f"));
    const QByteArray text = pngChunk("tEXt", "Comment\0robot") + pngChunk("zTXt", QByteArray("k\0\0x", 4))
        + pngChunk("iTXt", QByteArray("k\0\0\0\0\0x", 8)) + pngChunk("ruSt", "private");
    TestFolder folder;
    // The second gAMA and the second run of IDAT are repeats and must go, while the first of each
    // stays. The last 12 bytes are IEND: length, name and checksum without any data.
    folder.write("robot.png",
                 header + text + gamma + pngChunk("gAMA", QByteArray::fromHex("000186a0")) + pixels
                     + pngChunk("tIME", QByteArray(7, 1)) + pixels + text + plain.right(12));
    QFile file(folder.filePath("robot.png"));
    QVERIFY(file.open(QIODevice::ReadOnly));

    const std::optional<PngPieces> given = pngPieces(file, {0, file.size()});

    QVERIFY(given);
    FilePiecesDevice device(file, given->pieces);
    // Reading the pieces one after another must give a complete PNG again, with the chunks and
    // their checksums copied unchanged.
    QCOMPARE(device.readAll(), header + gamma + pixels + plain.right(12));
    // A row of one RGB pixel: the filter byte and three channels.
    QCOMPARE(given->pixelData.rowBytes, 1 + 3);
    QVERIFY(pngPixelDataFitsRows(file, given->pixelData));
    const QImage picture = loadPicture(folder.filePath("robot.png"));
    QCOMPARE(picture.size(), QSize(1, 1));
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::black));
}

// Comments and application blocks are left out, the last control block before the picture kept.
void TestPictures::givesTheGifReaderTheFirstPictureOnly()
{
    // 13 bytes of signature and screen description, then a palette of two colours at three bytes
    // each.
    const QByteArray screen = redGif.left(13 + 6);
    const QByteArray control("\x21\xf9\x04\x00\x00\x00\x00\x00", 8);
    // The same control block with the transparency flag set for colour 0, the only colour in use.
    // If this one were applied, the pixel would show grey instead of red.
    const QByteArray transparent("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);
    // The literal is split because a hex escape takes in every hex digit after it: "\x03abc" would
    // be read as a single number. The length keeps the closing zero.
    const QByteArray comment("\x21\xfe\x03"
                             "abc\x02"
                             "de\x00",
                             10);
    const QByteArray application = QByteArray("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // The single picture without its end byte, twice over, and then one end byte: ";" is 0x3b.
    const QByteArray frames = redGif.mid(screen.size()).chopped(1).repeated(2) + ";";
    TestFolder folder;
    folder.write("robot.gif", screen + comment + transparent + application + control + frames);
    QFile file(folder.filePath("robot.gif"));
    QVERIFY(file.open(QIODevice::ReadOnly));

    const std::optional<FilePieces> given = gifPieces(file);

    QVERIFY(given);
    FilePiecesDevice device(file, *given);
    // Of the two control blocks only the later one is given, though an application block stands
    // between them; from the picture on, the bytes come through unchanged.
    QCOMPARE(device.readAll(), screen + control + frames);
    ImageControl image;
    showPictureFile(image, folder.filePath("robot.gif"), m_cache);
    QVERIFY(near(image.picture().pixelColor(0, 0), Qt::red, 0));
}

void TestPictures::turnsByTheFirstExifBlock_data()
{
    QTest::addColumn<QByteArray>("segments");
    QTest::addColumn<bool>("turned");
    const auto app1 = [](const QByteArray &body) { return jpegSegment(0xe1, body); };
    const QByteArray xmp = app1("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
    QTest::newRow("XMP, then EXIF 6") << xmp + app1(exifOrientation(6)) << true;
    // Three bytes are fewer than the name of an EXIF block, so it must be passed over without
    // reading beyond its end.
    QTest::newRow("a block too short to name itself, then EXIF 6") << app1("Exi") + app1(exifOrientation(6)) << true;
    QTest::newRow("EXIF 6, then EXIF 1") << app1(exifOrientation(6)) + app1(exifOrientation(1)) << true;
    QTest::newRow("EXIF 1, then EXIF 6") << app1(exifOrientation(1)) + app1(exifOrientation(6)) << false;
    // It bears the EXIF name, so it counts as the first block even though it cannot be read; the
    // sound one after it is not used.
    QTest::newRow("a damaged EXIF block, then EXIF 6")
        << app1(QByteArray("Exif\0\0XX", 8)) + app1(exifOrientation(6)) << false;
    QTest::newRow("a thousand EXIF 1 blocks, then EXIF 6")
        << app1(exifOrientation(1)).repeated(1000) + app1(exifOrientation(6)) << false;
}

// Stored 128 x 64 and fitted into 64 x 64: turned it is 32 x 64.
void TestPictures::turnsByTheFirstExifBlock()
{
    QFETCH(QByteArray, segments);
    QFETCH(bool, turned);
    TestFolder folder;
    folder.write("phone.jpg", withMarkersAfterStart(encodeJpeg(quadrantPicture(QSize(128, 64))), segments));
    ImageControl image;
    image.resize(64, 64);

    showPictureFile(image, folder.filePath("phone.jpg"), m_cache);

    // Unturned, the picture ends at row 31 and (16, 48) is background. Turned, it covers 32 x 64
    // and this point lies inside.
    QCOMPARE(image.picture().pixelColor(16, 48) != grey, turned);
}

void TestPictures::readsProgressiveFilesUpToTheirBounds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("emptyScans");
    QTest::addColumn<int>("commentBytes");
    QTest::addColumn<int>("grey");
    // Fitted at an eighth, where only the DC coefficients are read, and whole.
    for (const auto &[name, size] :
         {std::pair{"fitted.jpg", QSize(2048, 2048)}, std::pair{"whole.jpeg", QSize(256, 256)}}) {
        QTest::addRow("%s, no empty scans", name) << name << size << 0 << 0 << 160;
        // The picture's own two scans and 30 empty ones make 32, the last number at which the
        // refinement is still read. It lifts the grey from 128 to 160, so the shade tells whether
        // it was reached.
        QTest::addRow("%s, 32 scans in all", name) << name << size << 30 << 0 << 160;
        // The refinement is the 33rd scan: the file is taken to end before it.
        QTest::addRow("%s, 33 scans in all", name) << name << size << 31 << 0 << 128;
        QTest::addRow("%s, 10,002 scans in all", name) << name << size << 10'000 << 0 << 128;
    }
    // 64 MiB and two bytes a coefficient are read in all.
    QTest::newRow("whole.jpeg, 1 MiB of comments before the refinement")
        << "whole.jpeg" << QSize(256, 256) << 0 << (1 << 20) << 160;
    // For 256 x 256 grey pixels the bound is 67,108,864 + 2 * 65,536 = 67,239,936 bytes. 65 MiB
    // are 68,157,440, so the reading ends within the comments and the refinement is never reached.
    QTest::newRow("whole.jpeg, 65 MiB of comments before the refinement")
        << "whole.jpeg" << QSize(256, 256) << 0 << (65 << 20) << 128;
}

// Scans may go over every block 32 times, and the file is read up to a
// bound of bytes; it is taken to end there.
void TestPictures::readsProgressiveFilesUpToTheirBounds()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(int, emptyScans);
    QFETCH(int, commentBytes);
    // This number hides the background colour of the same name for the rest of the test. Some rows
    // expect 128, the same shade, but the square picture fills the client, so the pixel checked is
    // always the picture's.
    QFETCH(int, grey);
    TestFolder folder;
    // A comment segment without text: the length field counts its own two bytes. At four bytes
    // each, 1 MiB takes 262,144 of them.
    const QByteArray emptyComment("\xff\xfe\x00\x02", 4);
    folder.write(name, progressiveGreyJpeg(size, emptyScans, emptyComment.repeated(commentBytes / 4)));
    ImageControl image;
    image.resize(100, 100);

    showPictureFile(image, folder.filePath(name), m_cache);

    QVERIFY2(near(image.picture().pixelColor(5, 5), QColor(grey, grey, grey), 2),
             qPrintable(image.picture().pixelColor(5, 5).name()));
}

// Makes the main function with the application object that widgets need. The include after it
// brings in the code moc writes for a Q_OBJECT class declared in a source file; without it the
// test would not link.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
