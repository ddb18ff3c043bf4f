#include "pictures/JpegDecoder.h"

#include "pictures/ExifOrientation.h"
#include "pictures/Resampler.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QByteArrayView>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg must never be unwound by a C++ exception: a failure jumps back to
// the C++ frame that called into it, and is thrown from there.
[[noreturn]] void jumpBack(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1); }

// Warnings (a cut-off or damaged file) stay silent; the picture shows what decoded.
void ignoreMessage(j_common_ptr) {}

struct FileSource
{
    jpeg_source_mgr pub;
    QFile *file;
    bool startOfFile;
    bool readFailed;
    JOCTET buffer[32 * 1024];
};

FileSource *sourceOf(j_decompress_ptr info) { return reinterpret_cast<FileSource *>(info->src); }

void initSource(j_decompress_ptr info) { sourceOf(info)->startOfFile = true; }

boolean fillInput(j_decompress_ptr info)
{
    FileSource *source = sourceOf(info);
    qint64 count = source->file->read(reinterpret_cast<char *>(source->buffer), sizeof source->buffer);
    if (count < 0) {
        source->readFailed = true;
        ERREXIT(info, JERR_FILE_READ);
    }
    if (count == 0) {
        if (source->startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // A cut-off file gets a fake end marker, so what decoded so far is shown.
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        count = 2;
    }
    source->startOfFile = false;
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = size_t(count);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count)
{
    FileSource *source = sourceOf(info);
    if (count <= 0)
        return;
    if (size_t(count) <= source->pub.bytes_in_buffer) {
        source->pub.next_input_byte += count;
        source->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    source->file->skip(qint64(count) - qint64(source->pub.bytes_in_buffer));
    source->pub.bytes_in_buffer = 0;
}

void termSource(j_decompress_ptr) {}

// Adobe's writers store CMYK inverted (255 meaning no ink) and mark the file;
// libjpeg's own YCCK conversion yields the same convention.
void cmykToRgb(const JSAMPLE *ink, int width, bool inverted, QRgb *rgb)
{
    for (int x = 0; x < width; ++x, ink += 4) {
        int c = ink[0], m = ink[1], y = ink[2], k = ink[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

// The orientation of the first EXIF block among the saved APP1 markers; 1 (as stored) without a valid one.
int orientationOf(const jpeg_decompress_struct &info)
{
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        const QByteArrayView data(marker->data, qsizetype(marker->data_length));
        if (marker->marker == JPEG_APP0 + 1 && data.startsWith(QByteArrayView("Exif\0\0", 6)))
            return std::max(1, exifOrientation(data));
    }
    return 1;
}

// A JPEG file read by libjpeg through a source and an error manager of our own.
class JpegFile
{
public:
    explicit JpegFile(const QString &fileName)
        : m_file(fileName)
    {
        FileServices::openForReading(m_file);
        m_info.err = jpeg_std_error(&m_errors.pub);
        m_errors.pub.error_exit = jumpBack;
        m_errors.pub.output_message = ignoreMessage;
        m_source.pub.init_source = initSource;
        m_source.pub.fill_input_buffer = fillInput;
        m_source.pub.skip_input_data = skipInput;
        m_source.pub.resync_to_restart = jpeg_resync_to_restart;
        m_source.pub.term_source = termSource;
        m_source.file = &m_file;
        // Created last: once it exists, only the destructor releases it.
        run([this] { jpeg_create_decompress(&m_info); });
        m_info.src = &m_source.pub;
    }

    ~JpegFile() { jpeg_destroy_decompress(&m_info); }

    JpegFile(const JpegFile &) = delete;
    JpegFile &operator=(const JpegFile &) = delete;

    // Reads the header and refuses pictures too large to decode in good time
    // or to hold libjpeg's coefficients for: it holds all of them for a
    // progressive file and for one whose scans do not each carry every component.
    // The size returned is that of the picture upright.
    QSize readHeader()
    {
        run([this] { jpeg_save_markers(&m_info, JPEG_APP0 + 1, 0xFFFF); });
        run([this] { jpeg_read_header(&m_info, TRUE); });
        if (qint64(m_info.image_width) * m_info.image_height > maxJpegPixels
            || (jpeg_has_multiple_scans(&m_info) && coefficientBytes() > maxJpegCoefficientBytes))
            throw Failure::pictureTooLarge(storedSize());
        m_orientation = orientationOf(m_info);
        return turnedSize(storedSize(), m_orientation);
    }

    // Decodes at the smallest DCT scale that still covers target (a size of
    // the picture upright), resizes it to target in one step, and turns it upright.
    QImage decode(QSize target)
    {
        const QSize storedTarget = turnedSize(target, m_orientation);
        m_info.scale_num = unsigned(jpegScaleNumerator(storedSize(), storedTarget));
        m_info.scale_denom = 8;
        const bool cmyk = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        // libjpeg-turbo writes the pixels of a QImage::Format_RGB32 line itself.
        const J_COLOR_SPACE rgb32 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
        m_info.out_color_space = cmyk ? JCS_CMYK : rgb32;
        // An eighth is drawn from the DC coefficient of each block, which a
        // progressive file sends before the rest: reading stops once they are in.
        m_info.buffered_image = m_info.progressive_mode && m_info.scale_num == 1;
        run([this] { jpeg_start_decompress(&m_info); });
        if (m_info.buffered_image) {
            readDcCoefficients();
            run([this] { jpeg_start_output(&m_info, m_info.input_scan_number); });
        }

        // The picture at the DCT scale is held, never more: libjpeg's scale is
        // at most twice the target each way, or the eighth of the whole.
        const int width = int(m_info.output_width);
        QImage scaled(width, int(m_info.output_height), QImage::Format_RGB32);
        if (scaled.isNull())
            throw std::bad_alloc();
        std::vector<JSAMPLE> inks(cmyk ? size_t(width) * 4 : 0);
        while (m_info.output_scanline < m_info.output_height) {
            QRgb *line = reinterpret_cast<QRgb *>(scaled.scanLine(int(m_info.output_scanline)));
            JSAMPROW rows[] = {cmyk ? inks.data() : reinterpret_cast<JSAMPLE *>(line)};
            JDIMENSION read = 0;
            run([&] { read = jpeg_read_scanlines(&m_info, rows, 1); });
            if (read == 0)
                break;
            if (cmyk)
                cmykToRgb(inks.data(), width, m_info.saw_Adobe_marker, line);
        }
        // The rest of the file is not read: trailing damage must not spoil a finished picture.
        if (scaled.size() != storedTarget)
            scaled = resampled(scaled, storedTarget);
        return upright(scaled, m_orientation);
    }

private:
    QSize storedSize() const { return QSize(int(m_info.image_width), int(m_info.image_height)); }

    qint64 coefficientBytes() const
    {
        qint64 blocks = 0;
        for (int c = 0; c < m_info.num_components; ++c)
            blocks += qint64(m_info.comp_info[c].width_in_blocks) * m_info.comp_info[c].height_in_blocks;
        return blocks * DCTSIZE2 * qint64(sizeof(JCOEF));
    }

    void readDcCoefficients()
    {
        int status = JPEG_SUSPENDED;
        do {
            run([&] { status = jpeg_consume_input(&m_info); });
        } while (status != JPEG_REACHED_EOI && !(status == JPEG_SCAN_COMPLETED && dcCoefficientsExact()));
    }

    // The DC coefficient of every component has its last bit in: a first DC
    // scan with a point transform (Al > 0) leaves it to a later refinement scan.
    // libjpeg may decode a subsampled component at 2 x 2 a block even at an
    // eighth, but its AC coefficients only add colour detail a box filter over
    // the block would average away.
    bool dcCoefficientsExact() const
    {
        for (int c = 0; c < m_info.num_components; ++c) {
            if (m_info.coef_bits[c][0] != 0)
                return false;
        }
        return true;
    }

    // Runs one call into libjpeg and throws its failure once back in C++.
    template <typename Call>
    void run(Call call)
    {
        if (!enter(call))
            throw m_source.readFailed ? Failure::fromFile(m_file) : Failure::jpegError(m_errors.pub.msg_code);
    }

    // The jump target: nothing with a destructor lives between here and libjpeg.
    template <typename Call>
    bool enter(Call &call)
    {
        if (setjmp(m_errors.jump))
            return false;
        call();
        return true;
    }

    QFile m_file;
    ErrorManager m_errors{};
    FileSource m_source{};
    jpeg_decompress_struct m_info{};
    int m_orientation = 1;
};

} // namespace

bool showsAsJpeg(const QString &fileName) { return fileName.toUpper().contains(u".JPG"); }

QSize fittedSize(QSize picture, QSize client)
{
    const double scale = std::min(double(client.width()) / picture.width(), double(client.height()) / picture.height());
    return QSize(int(std::trunc(picture.width() * scale)), int(std::trunc(picture.height() * scale)));
}

int jpegScaleNumerator(QSize picture, QSize target)
{
    // libjpeg rounds each scaled side up.
    const auto scaled = [](int side, int n) { return (qint64(side) * n + 7) / 8; };
    for (int n = 1; n < 8; ++n) {
        if (scaled(picture.width(), n) >= target.width() && scaled(picture.height(), n) >= target.height())
            return n;
    }
    return 8;
}

QImage decodeJpegFitted(const QString &fileName, QSize client)
{
    JpegFile jpeg(fileName);
    const QSize target = fittedSize(jpeg.readHeader(), client);
    // An empty rectangle still decodes, so a broken file is reported all the same.
    QImage picture = jpeg.decode(target.expandedTo(QSize(1, 1)));
    return target.isEmpty() ? QImage() : picture;
}

bool beyondAllocationLimit(QSize size, int bitsPerPixel)
{
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    // Qt counts at least 32 bits a pixel, since that is what a picture is converted to for the screen.
    return limit > 0 && qint64(size.width()) * std::max(bitsPerPixel, 32) / 8 * size.height() > limit;
}

QImage decodeJpeg(const QString &fileName)
{
    JpegFile jpeg(fileName);
    const QSize size = jpeg.readHeader();
    // Held whole, the picture keeps to the limit Qt's own image readers apply.
    if (beyondAllocationLimit(size))
        throw Failure::pictureTooLarge(size);
    return jpeg.decode(size);
}
