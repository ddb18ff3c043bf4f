/*
 * Makes JPEG files and test pictures, using libjpeg for the coding and direct byte edits for what
 * is changed or built by hand. encodeJpeg() collects its result in memory and writeJpegFile()
 * streams to disk. Both set the error handler and the destination, then hand the encoder to
 * compress(), which asks a callback for one row at a time and releases the encoder at the end.
 * Failures end the program through libjpeg's standard handler or qFatal(), so callers get no error
 * back.
 */
#include "tests/support/JpegFixtures.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

void inkRow(const QImage &picture, int y, JSAMPLE *row)
{
    for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        // The brightest channel becomes K and the others are scaled up to it, since the inverted
        // reading multiplies each ink by K / 255. For (200, 40, 60), K is 200 and the inks are
        // 255, 51 and 76; 51 * 200 / 255 gives 40 again.
        const int k = std::max({colour.red(), colour.green(), colour.blue()});
        // Black has K = 0, which must not be divided by.
        const auto ink = [k](int channel) { return JSAMPLE(k == 0 ? 0 : channel * 255 / k); };
        row[4 * x] = ink(colour.red());
        row[4 * x + 1] = ink(colour.green());
        row[4 * x + 2] = ink(colour.blue());
        row[4 * x + 3] = JSAMPLE(k);
    }
}

// Compresses rows into the destination the caller has set on info, then
// releases info. fill writes row y in the input colour space.
void compress(jpeg_compress_struct &info, QSize size, const JpegOptions &options,
              const std::function<void(int y, JSAMPLE *row)> &fill)
{
    const bool cmyk = options.colours == JpegColours::Cmyk || options.colours == JpegColours::Ycck;
    const bool gray = options.colours == JpegColours::Gray;
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = gray ? 1 : cmyk ? 4 : 3;
    info.in_color_space = gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset quality
    // and colour space, so the changes to those come after.
    jpeg_set_defaults(&info);
    if (options.colours == JpegColours::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, options.quality, TRUE);
    // libjpeg keeps only a pointer to the scan list, so the vector has to live until compression
    // is finished.
    std::vector<jpeg_scan_info> scans;
    if (options.scans == JpegScans::Progressive) {
        jpeg_simple_progression(&info);
    } else if (options.scans == JpegScans::ComponentPerScan) {
        for (int c = 0; c < info.num_components; ++c) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            // The remaining fields stay zero: coefficients 0 to 63 at full precision, a whole
            // sequential scan.
            scan.Se = DCTSIZE2 - 1;
            scans.push_back(scan);
        }
        // Taken after the last push_back(), which could still move the list.
        info.scan_info = scans.data();
        info.num_scans = int(scans.size());
    }
    jpeg_start_compress(&info, TRUE);
    // Extra markers are allowed only between the start and the first row. A body over 65,533 bytes
    // is an error to libjpeg.
    if (!options.app1.isEmpty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(options.app1.constData()),
                          unsigned(options.app1.size()));
    std::vector<JSAMPLE> row(size_t(size.width()) * size_t(info.input_components));
    JSAMPROW rows[] = {row.data()};
    // jpeg_write_scanlines() advances next_scanline, which ends the loop.
    while (info.next_scanline < info.image_height) {
        fill(int(info.next_scanline), row.data());
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
}

} // namespace

QByteArray encodeJpeg(const QImage &picture, JpegOptions options)
{
    const bool cmyk = options.colours == JpegColours::Cmyk || options.colours == JpegColours::Ycck;
    const QImage source = options.colours == JpegColours::Gray ? picture.convertToFormat(QImage::Format_Grayscale8)
                                                               : picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // jpeg_create_compress() clears the struct except for err, so the handler must be in place
    // before it.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // A null buffer makes libjpeg allocate one and enlarge it as needed. It outlives the encoder,
    // so it is copied and freed below. Pointer and size are final only once compress() has
    // returned.
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    // QImage pads its rows to 4 bytes, so the row's own length is used: 17 RGB pixels are 51
    // bytes, not 52, and the target row has no room for padding.
    const size_t rowBytes = size_t(source.width()) * (source.format() == QImage::Format_Grayscale8 ? 1 : 3);
    compress(info, source.size(), options, [&](int y, JSAMPLE *row) {
        if (cmyk)
            inkRow(source, y, row);
        else
            std::copy_n(source.constScanLine(y), rowBytes, row);
    });
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

void writeJpegFile(const QString &fileName, QSize size, const JpegRows &rows, JpegOptions options)
{
    FILE *file = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    if (!file)
        qFatal("cannot create %s", qPrintable(fileName));
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    // The callback supplies three bytes a pixel, so a grey or CMYK choice in the options is
    // overruled.
    options.colours = JpegColours::Rgb;
    compress(info, size, options, [&rows](int y, JSAMPLE *row) { rows(y, row); });
    // libjpeg leaves the file open. Closing it writes out what is still buffered, so a full disk
    // may show only here.
    if (std::fclose(file) != 0)
        qFatal("cannot write %s", qPrintable(fileName));
}

QImage solidPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage quadrantPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const QRgb quadrants[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(255, 255, 0)}};
    for (int y = 0; y < size.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // The doubled coordinate divided by the size is 0 or 1. With a height of 5, rows 0 to 2
        // are the upper half and 3 and 4 the lower.
        for (int x = 0; x < size.width(); ++x)
            line[x] = quadrants[2 * y / size.height()][2 * x / size.width()];
    }
    return picture;
}

QByteArray withClaimedSize(QByteArray jpeg, QSize claimed)
{
    // Walk the marker segments after SOI to the frame header: FF C0 (C1
    // extended, C2 progressive), length, precision, height, width.
    const auto byte = [&jpeg](qsizetype i) { return int(uchar(jpeg[i])); };
    // A segment's length leaves out the two marker bytes, so they are added: a length of 67 means
    // a step of 69. The bound keeps all the bytes written below inside the array.
    for (qsizetype i = 2; i + 8 < jpeg.size(); i += 2 + (byte(i + 2) << 8 | byte(i + 3))) {
        if (byte(i + 1) >= 0xC0 && byte(i + 1) <= 0xC2) {
            jpeg[i + 5] = char(claimed.height() >> 8);
            jpeg[i + 6] = char(claimed.height());
            jpeg[i + 7] = char(claimed.width() >> 8);
            jpeg[i + 8] = char(claimed.width());
            return jpeg;
        }
    }
    qFatal("no frame header");
}

QByteArray exifOrientation(int orientation, QSysInfo::Endian order)
{
    const bool big = order == QSysInfo::BigEndian;
    // 8 bytes of header, 2 for the entry count, 12 for the entry and 4 for the offset of the next
    // IFD, which stays zero.
    QByteArray tiff(26, 0);
    const auto put16 = [&](int at, quint16 value) {
        big ? qToBigEndian(value, tiff.data() + at) : qToLittleEndian(value, tiff.data() + at);
    };
    const auto put32 = [&](int at, quint32 value) {
        big ? qToBigEndian(value, tiff.data() + at) : qToLittleEndian(value, tiff.data() + at);
    };
    tiff[0] = tiff[1] = big ? 'M' : 'I';
    put16(2, 42);
    // IFD0 begins straight after the header.
    put32(4, 8);
    // IFD0: one entry (tag, type SHORT, count 1, value), then no next IFD.
    put16(8, 1);
    put16(10, 0x0112);
    put16(12, 3);
    put32(14, 1);
    // A SHORT fills the first two bytes of the 4-byte value field in either byte order, so it is
    // not written with put32().
    put16(18, quint16(orientation));
    return QByteArray("Exif\0\0", 6) + tiff;
}
