/*
 * Builds what the benchmarks measure on: JPEG pictures, a panel layout and memo lines, each
 * computed from its arguments so that runs can be compared. For a picture, writeJpeg passes on a
 * row callback; fillRow computes the pixels and draws noise from one generator, whose state runs
 * on from row to row. The remaining functions read a file back and word the report a load should
 * give.
 */
#include "bench/Fixtures.h"

#include "bench/Harness.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/TestFolder.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace {

// A fixed pseudo-random sequence, so every run codes the same picture.
class Grain
{
public:
    explicit Grain(unsigned variant)
        : m_state(2463534242u + variant * 2654435761u)
    {
    }

    int next(int amplitude)
    {
        // A xorshift step: a nonzero state never turns zero, while zero would stay zero. The
        // remainder is then moved to -amplitude..amplitude: for amplitude 3 it is 0 to 6, and the
        // result -3 to 3.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return int(m_state % unsigned(2 * amplitude + 1)) - amplitude;
    }

private:
    unsigned m_state;
};

uchar clamped(int value) { return uchar(std::clamp(value, 0, 255)); }

void fillRow(uchar *row, QSize size, int y, bool noisy, Grain &grain)
{
    const int width = size.width();
    for (int x = 0; x < width; ++x) {
        int r = 255 * x / width;
        int g = 255 * y / size.height();
        int b = 255 - (r + g) / 2;
        if (noisy) {
            // Texture of a few pixels' size over sensor grain.
            const int texture = ((x / 3 + y / 5) % 7 - 3) * 6;
            // Shared by the three channels, so it changes brightness; the draws below add slight
            // colour noise. Texture spans -18 to 18 and grain -14 to 14, so a channel can move by
            // 35 and needs the clamping.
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

void writeJpeg(const QString &fileName, QSize size, JpegKind kind, const QByteArray &app1, unsigned variant)
{
    Grain grain(variant);
    const JpegScans scans = kind == JpegKind::Progressive ? JpegScans::Progressive : JpegScans::Interleaved;
    writeJpegFile(fileName, size, [&](int y, uchar *rgb) { fillRow(rgb, size, y, kind != JpegKind::Smooth, grain); },
                  {JpegColours::Rgb, scans, 90, app1});
}

QByteArray layoutFile()
{
    QList<QByteArray> lines{"330 420"};
    const auto record = [&lines](const char *kind, int left, int top, int width, int height, const QByteArray &text) {
        lines.append(kind);
        for (const int value : {left, top, width, height})
            lines.append(QByteArray::number(value));
        // Null and empty differ: the memo's null text adds no line, while an empty text that is
        // not null would add a blank one.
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

QByteArray readWithStdio(const QString &path)
{
    QByteArray bytes;
    FILE *in = std::fopen(QFile::encodeName(path).constData(), "rb");
    require(in != nullptr, QStringLiteral("cannot read"));
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        bytes.append(buffer, qsizetype(got));
    std::fclose(in);
    return bytes;
}

QString loadedMessage(int count, const QString &inputName)
{
    // Both values go into one arg call, so a "%1" within the path is not taken for a placeholder.
    // The fixed locale turns 10000 into "10,000" on any system.
    return QStringLiteral("%1 teams loaded from %2")
        .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(count), inputName);
}
