/*
 * Builds JPEG test pictures in memory: a solid picture, its encoding by libjpeg in one of four
 * colour layouts, and a copy of an encoding whose header claims another size. encodeJpeg converts
 * the picture to the sample layout libjpeg takes, then hands it over a line at a time, CMYK lines
 * passing through inkRow first. The finished bytes can go on to withClaimedSize, which patches the
 * header alone.
 */
#include "JpegFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// Writes four samples a pixel, so row must hold 4 * width. The largest channel becomes K and the
// inks are scaled against it, so that ink * K / 255 gives the channel back but for rounding: 220,
// 120, 30 becomes inks 255, 139, 34 with K 220.
void inkRow(const QImage &picture, int y, std::vector<JSAMPLE> &row)
{
    for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, y);
        const int k = std::max({colour.red(), colour.green(), colour.blue()});
        // Black has k 0 and would divide by zero.
        const auto ink = [k](int channel) { return JSAMPLE(k == 0 ? 0 : channel * 255 / k); };
        row[4 * x] = ink(colour.red());
        row[4 * x + 1] = ink(colour.green());
        row[4 * x + 2] = ink(colour.blue());
        row[4 * x + 3] = JSAMPLE(k);
    }
}

} // namespace

QByteArray encodeJpeg(const QImage &picture, JpegOptions options)
{
    const bool cmyk = options.colours == JpegColours::Cmyk || options.colours == JpegColours::Ycck;
    const QImage source = options.colours == JpegColours::Gray ? picture.convertToFormat(QImage::Format_Grayscale8)
                                                               : picture.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(source.width());
    info.image_height = JDIMENSION(source.height());
    info.input_components = options.colours == JpegColours::Gray ? 1 : cmyk ? 4 : 3;
    info.in_color_space = options.colours == JpegColours::Gray ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    // Has to follow jpeg_set_defaults, which picks the stored colour space from the input's.
    if (options.colours == JpegColours::Ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, options.quality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(source.width()) * 4);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        JSAMPROW rows[] = {cmyk ? row.data() : const_cast<JSAMPLE *>(source.constScanLine(y))};
        if (cmyk)
            inkRow(source, y, row);
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    // Copied before the free below: the memory destination leaves its malloc'ed buffer to the
    // caller.
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

QImage solidPicture(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QByteArray withClaimedSize(QByteArray jpeg, QSize claimed)
{
    // Walk the marker segments after SOI to the frame header: FF C0 (C2 when
    // progressive), length, precision, height, width.
    const auto byte = [&jpeg](qsizetype i) { return int(uchar(jpeg[i])); };
    // A segment's length counts its own two bytes but not the marker's, hence the 2 added.
    for (qsizetype i = 2; i + 8 < jpeg.size(); i += 2 + (byte(i + 2) << 8 | byte(i + 3))) {
        if (byte(i + 1) == 0xC0 || byte(i + 1) == 0xC2) {
            jpeg[i + 5] = char(claimed.height() >> 8);
            jpeg[i + 6] = char(claimed.height());
            jpeg[i + 7] = char(claimed.width() >> 8);
            jpeg[i + 8] = char(claimed.width());
            return jpeg;
        }
    }
    qFatal("no frame header");
}
