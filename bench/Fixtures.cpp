#include "Fixtures.h"

#include "Harness.h"
#include "TestFolder.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// A fixed pseudo-random sequence, so every run codes the same picture.
class Grain
{
public:
    int next(int amplitude)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return int(m_state % unsigned(2 * amplitude + 1)) - amplitude;
    }

private:
    unsigned m_state = 2463534242u;
};

JSAMPLE clamped(int value) { return JSAMPLE(std::clamp(value, 0, 255)); }

void fillRow(std::vector<JSAMPLE> &row, QSize size, int y, bool noisy, Grain &grain)
{
    const int width = size.width();
    for (int x = 0; x < width; ++x) {
        int r = 255 * x / width;
        int g = 255 * y / size.height();
        int b = 255 - (r + g) / 2;
        if (noisy) {
            // Texture of a few pixels' size over sensor grain.
            const int texture = ((x / 3 + y / 5) % 7 - 3) * 6;
            const int luma = texture + grain.next(14);
            r += luma + grain.next(3);
            g += luma + grain.next(3);
            b += luma + grain.next(3);
        }
        row[size_t(x) * 3] = clamped(r);
        row[size_t(x) * 3 + 1] = clamped(g);
        row[size_t(x) * 3 + 2] = clamped(b);
    }
}

} // namespace

void writeJpeg(const QString &fileName, QSize size, JpegKind kind)
{
    FILE *file = std::fopen(QFile::encodeName(fileName).constData(), "wb");
    require(file != nullptr, QStringLiteral("cannot create ") + fileName);
    // libjpeg's own error handler ends the program with its message.
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    if (kind == JpegKind::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);

    std::vector<JSAMPLE> row(size_t(size.width()) * 3);
    JSAMPROW rows[] = {row.data()};
    Grain grain;
    while (info.next_scanline < info.image_height) {
        fillRow(row, size, int(info.next_scanline), kind != JpegKind::Smooth, grain);
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    require(std::fclose(file) == 0, QStringLiteral("cannot write ") + fileName);
}

QByteArray layoutFile()
{
    QList<QByteArray> lines {"330 420"};
    const auto record = [&lines](const char *kind, int left, int top, int width, int height, const QByteArray &text) {
        lines.append(kind);
        for (const int value : {left, top, width, height})
            lines.append(QByteArray::number(value));
        if (!text.isNull())
            lines.append(text);
    };
    for (int n = 0; n < 14; ++n)
        record("checkbox", 8, 18 + 19 * n, 158, 17, "Ability " + QByteArray::number(n + 1));
    record("image", 170, 18, 150, 113, "picture");
    for (int n = 0; n < 4; ++n)
        record("edit", 170, 140 + 26 * n, 150, 21, "Edit " + QByteArray::number(n + 1));
    record("memo", 8, 292, 312, 118, QByteArray());
    return crlfLines(lines);
}

QByteArray memoLine(int n)
{
    return "-Match " + QByteArray::number(n) + ": climbed the ramp, scored twice, lost a wheel";
}
