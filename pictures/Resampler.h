#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <vector>

// Reduces a picture with a Lanczos-3 filter as its lines come, top to bottom,
// holding only the few lines the next lines of the result need: a line of the
// result is filtered down the columns from the lines it covers once the last
// of them is in, then, a few lines at once, across the row.
class LineResampler
{
public:
    LineResampler(QSize source, QSize target);

    // The next line of the picture: its width in pixels of QImage::Format_RGB32.
    void addLine(const QRgb *line);
    // The picture at the target size (QImage::Format_RGB32), whole once every line is in.
    const QImage &result() const { return m_result; }

private:
    // The source pixels and weights that make one target pixel along a side.
    struct Taps
    {
        int first;
        int count;
        size_t weights;
    };
    struct Filter
    {
        std::vector<Taps> taps;
        std::vector<float> weights;
    };
    static Filter lanczosFilter(int source, int target);

    float *sourceLine(int line);
    void filterDown(int targetLine);
    void filterAcross();

    Filter m_columns;
    Filter m_rows;
    // Every channel a float, four a pixel in the order of the picture's bytes.
    // The last lines added, as many as a line of the result covers, in turn;
    // each padded with zero pixels to whole blocks of filterDown().
    int m_width;
    int m_paddedWidth;
    int m_kept = 0;
    std::vector<float> m_lines;
    // The lines a line of the result covers, found in m_lines.
    std::vector<const float *> m_covered;
    // The lines of the result filtered down and not yet across, a strip of
    // them: for each source column, its pixel in each line of the strip.
    std::vector<float> m_strip;
    int m_stripStart = 0;
    // The strip's lines filtered across, before their rounding to bytes.
    std::vector<float> m_across;
    int m_linesAdded = 0;
    int m_linesMade = 0;
    QImage m_result;
};

// A picture of size source reduced to target as readLine gives its lines, one
// at a time, top to bottom, into a line of QImage::Format_RGB32: while the
// next lines are read, those before are reduced on a pool of threads every
// picture shares.
QImage reducedAsRead(QSize source, QSize target, const std::function<void(QRgb *line)> &readLine);

// True when a picture of this size is reduced to target, along one side at
// least, rather than enlarged or kept.
bool reduces(QSize picture, QSize target);

// picture (QImage::Format_RGB32) brought to target: reduced in one step with
// LineResampler, enlarged with Qt's bilinear scaling.
QImage resampled(const QImage &picture, QSize target);
