#include "pictures/JpegDecoder.h"

#include "pictures/ExifOrientation.h"
#include "pictures/Resampler.h"
#include "platform/Failure.h"
#include "platform/FileServices.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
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

// Before the first scan at most this much is read: more than all of a
// file's metadata (a colour profile of 255 markers, EXIF, XMP) takes.
constexpr qint64 maxHeaderBytes = 64LL * 1024 * 1024;
// After it, two bytes a coefficient: twice what random noise coded at
// quality 100 takes (0.98), so a real picture's data always fits, and what a
// file puts between them (markers, fill bytes) costs little more than that data.
constexpr qint64 maxBytesPerCoefficient = 2;

struct FileSource
{
    jpeg_source_mgr pub;
    QFile *file;
    bool startOfFile;
    bool readFailed;
    // What may still be read; beyond it the file is taken to end.
    qint64 bytesLeft;
    JOCTET buffer[32 * 1024];
};

FileSource *sourceOf(j_decompress_ptr info) { return reinterpret_cast<FileSource *>(info->src); }

void initSource(j_decompress_ptr info) { sourceOf(info)->startOfFile = true; }

boolean fillInput(j_decompress_ptr info)
{
    FileSource *source = sourceOf(info);
    const qint64 wanted = std::min<qint64>(sizeof source->buffer, source->bytesLeft);
    qint64 count = wanted > 0 ? source->file->read(reinterpret_cast<char *>(source->buffer), wanted) : 0;
    if (count < 0) {
        source->readFailed = true;
        ERREXIT(info, JERR_FILE_READ);
    }
    source->bytesLeft -= count;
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

// The file is taken to end here: what libjpeg holds of it is dropped, and it reads only an end marker.
void endInput(j_decompress_ptr info)
{
    sourceOf(info)->pub.bytes_in_buffer = 0;
    sourceOf(info)->bytesLeft = 0;
}

// Reads bytes through the source as libjpeg's own marker readers do (ours never suspends).
void readBytes(j_decompress_ptr info, JOCTET *into, size_t count)
{
    jpeg_source_mgr *source = info->src;
    while (count > 0) {
        if (source->bytes_in_buffer == 0)
            source->fill_input_buffer(info);
        const size_t step = std::min(count, source->bytes_in_buffer);
        std::memcpy(into, source->next_input_byte, step);
        source->next_input_byte += step;
        source->bytes_in_buffer -= step;
        into += step;
        count -= step;
    }
}

// The first EXIF block of a file, which the orientation is taken from.
struct ExifBlock
{
    JOCTET data[0xFFFF];
    size_t length;
};

// An APP1 marker: the first EXIF block is kept; any other, and every later
// one (a file may hold thousands), is skipped unread.
boolean readApp1(j_decompress_ptr info)
{
    ExifBlock &exif = *static_cast<ExifBlock *>(info->client_data);
    JOCTET length[2];
    readBytes(info, length, 2);
    size_t left = std::max(0, (length[0] << 8 | length[1]) - 2);
    constexpr QByteArrayView exifStart("Exif\0\0", 6);
    if (exif.length == 0 && left >= size_t(exifStart.size())) {
        readBytes(info, exif.data, exifStart.size());
        left -= exifStart.size();
        if (QByteArrayView(exif.data, exifStart.size()) == exifStart) {
            readBytes(info, exif.data + exifStart.size(), left);
            exif.length = exifStart.size() + left;
            return TRUE;
        }
    }
    if (left > 0)
        info->src->skip_input_data(info, long(left));
    return TRUE;
}

// Scans go over the blocks of their components, and a file can repeat scans
// of a few bytes each thousands of times (each of 10,000 took 0.8 ms in a
// 12-megapixel picture): once the scans together have gone over every block
// this many times, the file is taken to end. libjpeg's own progressions go over
// a block at most six times.
constexpr int maxScansOverABlock = 32;

struct ScanBudget
{
    jpeg_progress_mgr pub;
    int scan;
    qint64 blocksLeft;
};

// Called by libjpeg as it reads: counts the blocks each new scan goes over.
void countScanBlocks(j_common_ptr common)
{
    const auto info = reinterpret_cast<j_decompress_ptr>(common);
    ScanBudget *budget = reinterpret_cast<ScanBudget *>(info->progress);
    if (info->input_scan_number <= budget->scan)
        return;
    qint64 blocks = 0;
    for (int i = 0; i < info->comps_in_scan; ++i)
        blocks += qint64(info->cur_comp_info[i]->width_in_blocks) * info->cur_comp_info[i]->height_in_blocks;
    // Scans passed between two calls count as large as this one.
    budget->blocksLeft -= blocks * (info->input_scan_number - budget->scan);
    budget->scan = info->input_scan_number;
    if (budget->blocksLeft < 0)
        endInput(info);
}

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
        m_source.bytesLeft = maxHeaderBytes;
        m_scans.pub.progress_monitor = countScanBlocks;
        // Created last: once it exists, only the destructor releases it.
        run([this] { jpeg_create_decompress(&m_info); });
        m_info.src = &m_source.pub;
        m_info.progress = &m_scans.pub;
        m_info.client_data = &m_exif;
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
        run([this] { jpeg_set_marker_processor(&m_info, JPEG_APP0 + 1, readApp1); });
        run([this] { jpeg_read_header(&m_info, TRUE); });
        if (qint64(m_info.image_width) * m_info.image_height > maxJpegPixels
            || (jpeg_has_multiple_scans(&m_info) && coefficientBytes() > maxJpegCoefficientBytes))
            throw Failure::pictureTooLarge(storedSize());
        m_source.bytesLeft += maxBytesPerCoefficient * coefficientBytes() / qint64(sizeof(JCOEF));
        m_scans.blocksLeft = maxScansOverABlock * coefficientBytes() / (DCTSIZE2 * qint64(sizeof(JCOEF)));
        m_orientation = std::max(1, exifOrientation(QByteArrayView(m_exif.data, qsizetype(m_exif.length))));
        return turnedSize(storedSize(), m_orientation);
    }

    // Decodes at the scale jpegDecodeNumerator() gives for target (a size of
    // the picture upright), resizes it to target in one step, and turns it upright.
    QImage decode(QSize target)
    {
        const QSize storedTarget = turnedSize(target, m_orientation);
        m_info.scale_num =
            unsigned(jpegDecodeNumerator(storedSize(), storedTarget, m_file.size(), m_info.progressive_mode));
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

        const QSize scaled(int(m_info.output_width), int(m_info.output_height));
        std::vector<JSAMPLE> inks(cmyk ? size_t(scaled.width()) * 4 : 0);
        // A line libjpeg does not give (it never does from a source that
        // never suspends) keeps what was there.
        const auto readLine = [&](QRgb *line) {
            JSAMPROW rows[] = {cmyk ? inks.data() : reinterpret_cast<JSAMPLE *>(line)};
            JDIMENSION read = 0;
            run([&] { read = jpeg_read_scanlines(&m_info, rows, 1); });
            if (cmyk && read > 0)
                cmykToRgb(inks.data(), scaled.width(), m_info.saw_Adobe_marker, line);
        };
        // The rest of the file is never read: trailing damage must not spoil a finished picture.
        if (reduces(scaled, storedTarget)) {
            // Reduced as the lines come, so the picture at the DCT scale is never held.
            return upright(reducedAsRead(scaled, storedTarget, readLine), m_orientation);
        }
        QImage picture(scaled, QImage::Format_RGB32);
        if (picture.isNull())
            throw std::bad_alloc();
        for (int y = 0; y < scaled.height(); ++y)
            readLine(reinterpret_cast<QRgb *>(picture.scanLine(y)));
        // Enlarged, for a client larger than the whole picture.
        if (picture.size() != storedTarget)
            picture = resampled(picture, storedTarget);
        return upright(picture, m_orientation);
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
            // libjpeg calls the monitor from its own reading loops only.
            countScanBlocks(reinterpret_cast<j_common_ptr>(&m_info));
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
    ScanBudget m_scans{};
    ExifBlock m_exif{};
    jpeg_decompress_struct m_info{};
    int m_orientation = 1;
};

} // namespace

bool showsAsJpeg(const QString &fileName)
{
    return QFileInfo(fileName).fileName().contains(QLatin1String(".jpg"), Qt::CaseInsensitive);
}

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

int jpegDecodeNumerator(QSize picture, QSize target, qint64 fileBytes, bool progressive)
{
    const int covering = jpegScaleNumerator(picture, target);
    const int twice = jpegScaleNumerator(picture, target * 2);
    if (twice == covering || (progressive && covering == 1))
        return covering;
    // In the time libjpeg-turbo takes for a pixel decoded and reduced, as measured on camera-sized
    // photos: a source pixel's share of the work at every scale is a twentieth of it, a coded byte's
    // three quarters.
    const auto side = [](int length, int n) { return double((qint64(length) * n + 7) / 8); };
    const double added = side(picture.width(), twice) * side(picture.height(), twice);
    const double everyScale = double(picture.width()) * picture.height() / 20 + double(fileBytes) * 0.75;
    return added <= 0.3 * everyScale ? twice : covering;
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
