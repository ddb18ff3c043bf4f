#include "JpegPicture.h"

#include "Failure.h"
#include "FileServices.h"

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

int decodeCount = 0;

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg must never be unwound by a C++ exception: a failure jumps back to
// the C++ frame that called into it, and is thrown from there.
[[noreturn]] void jumpBack(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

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
void cmykToRgb(JSAMPLE *row, int width, bool inverted)
{
    for (int x = 0; x < width; ++x) {
        const JSAMPLE *ink = row + 4 * x;
        int c = ink[0], m = ink[1], y = ink[2], k = ink[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        row[3 * x] = JSAMPLE(c * k / 255);
        row[3 * x + 1] = JSAMPLE(m * k / 255);
        row[3 * x + 2] = JSAMPLE(y * k / 255);
    }
}

// Averages blocks of whole columns and rows as the rows arrive, so a decode
// far larger than the target is never held; what it keeps is less than twice
// the target each way. The last block of a row or column may be smaller.
class RowReducer
{
public:
    RowReducer(QSize source, QSize target)
        : m_width(source.width())
        , m_height(source.height())
        , m_factorX(std::max(1, source.width() / target.width()))
        , m_factorY(std::max(1, source.height() / target.height()))
        , m_reduced((m_width + m_factorX - 1) / m_factorX, (m_height + m_factorY - 1) / m_factorY,
                    QImage::Format_RGB888)
        , m_sums(size_t(m_reduced.width()) * 3)
    {
        if (m_reduced.isNull())
            throw std::bad_alloc();
        m_reduced.fill(Qt::black);
    }

    void addRow(const JSAMPLE *rgb)
    {
        quint64 *sum = m_sums.data();
        for (int x = 0, inBlock = 0; x < m_width; ++x, rgb += 3) {
            sum[0] += rgb[0];
            sum[1] += rgb[1];
            sum[2] += rgb[2];
            if (++inBlock == m_factorX) {
                inBlock = 0;
                sum += 3;
            }
        }
        ++m_rowsInBlock;
        if (m_rowsInBlock == m_factorY || m_row * m_factorY + m_rowsInBlock == m_height)
            finishBlockRow();
    }

    QImage result(QSize target) const
    {
        if (m_reduced.size() == target)
            return m_reduced;
        return m_reduced.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

private:
    void finishBlockRow()
    {
        uchar *line = m_reduced.scanLine(m_row++);
        for (int column = 0; column < m_reduced.width(); ++column) {
            const quint64 count = quint64(std::min(m_factorX, m_width - column * m_factorX)) * m_rowsInBlock;
            for (int channel = 0; channel < 3; ++channel) {
                quint64 &sum = m_sums[size_t(column) * 3 + channel];
                line[column * 3 + channel] = uchar((sum + count / 2) / count);
                sum = 0;
            }
        }
        m_rowsInBlock = 0;
    }

    const int m_width;
    const int m_height;
    const int m_factorX;
    const int m_factorY;
    QImage m_reduced;
    std::vector<quint64> m_sums;
    int m_row = 0;
    int m_rowsInBlock = 0;
};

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
    QSize readHeader()
    {
        run([this] { jpeg_read_header(&m_info, TRUE); });
        if (qint64(m_info.image_width) * m_info.image_height > maxJpegPixels
            || (jpeg_has_multiple_scans(&m_info) && coefficientBytes() > maxJpegCoefficientBytes))
            throw Failure::pictureTooLarge(size());
        return size();
    }

    QSize size() const { return QSize(int(m_info.image_width), int(m_info.image_height)); }

    // Decodes at the smallest DCT scale that still covers target, then
    // scales smoothly to target.
    QImage decode(QSize target)
    {
        ++decodeCount;
        m_info.scale_num = unsigned(jpegScaleNumerator(size(), target));
        m_info.scale_denom = 8;
        const bool cmyk = m_info.jpeg_color_space == JCS_CMYK || m_info.jpeg_color_space == JCS_YCCK;
        m_info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
        // An eighth is drawn from the first few coefficients of each block, which
        // a progressive file sends before the rest: reading stops once they are in.
        m_info.buffered_image = m_info.progressive_mode && m_info.scale_num == 1;
        run([this] { jpeg_start_decompress(&m_info); });
        if (m_info.buffered_image) {
            readScaledCoefficients();
            run([this] { jpeg_start_output(&m_info, m_info.input_scan_number); });
        }

        const int width = int(m_info.output_width);
        RowReducer reducer(QSize(width, int(m_info.output_height)), target);
        std::vector<JSAMPLE> row(size_t(width) * size_t(m_info.output_components));
        JSAMPROW rows[] = {row.data()};
        while (m_info.output_scanline < m_info.output_height) {
            JDIMENSION read = 0;
            run([&] { read = jpeg_read_scanlines(&m_info, rows, 1); });
            if (read == 0)
                break;
            if (cmyk)
                cmykToRgb(row.data(), width, m_info.saw_Adobe_marker);
            reducer.addRow(row.data());
        }
        // The rest of the file is not read: trailing damage must not spoil a finished picture.
        return reducer.result(target);
    }

private:
    qint64 coefficientBytes() const
    {
        qint64 blocks = 0;
        for (int c = 0; c < m_info.num_components; ++c)
            blocks += qint64(m_info.comp_info[c].width_in_blocks) * m_info.comp_info[c].height_in_blocks;
        return blocks * DCTSIZE2 * qint64(sizeof(JCOEF));
    }

    void readScaledCoefficients()
    {
        int status = JPEG_SUSPENDED;
        do {
            run([&] { status = jpeg_consume_input(&m_info); });
        } while (status != JPEG_REACHED_EOI && !(status == JPEG_SCAN_COMPLETED && scaledCoefficientsComplete()));
    }

    // Every coefficient the scaled inverse DCT reads is final (its last
    // successive-approximation bit is in). A component read at s x s per block
    // needs the top-left s x s coefficients; in zigzag order they all come no
    // later than the one at (s-1, s-1).
    bool scaledCoefficientsComplete() const
    {
        for (int c = 0; c < m_info.num_components; ++c) {
            const int s = m_info.comp_info[c].DCT_scaled_size;
            const int diagonal = 2 * (s - 1);
            const int last = diagonal < DCTSIZE ? diagonal * (diagonal + 1) / 2 + s - 1 : DCTSIZE2 - 1;
            for (int k = 0; k <= last; ++k) {
                if (m_info.coef_bits[c][k] != 0)
                    return false;
            }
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
    ErrorManager m_errors {};
    FileSource m_source {};
    jpeg_decompress_struct m_info {};
};

} // namespace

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

int jpegDecodeCount() { return decodeCount; }
