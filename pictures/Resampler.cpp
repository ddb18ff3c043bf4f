#include "pictures/Resampler.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <new>
#include <optional>

namespace {

double lanczos3(double x)
{
    if (std::abs(x) < 1e-9)
        return 1;
    if (std::abs(x) >= 3)
        return 0;
    const double pi = 3.14159265358979323846;
    // sin(pi x) from sin(pi x / 3), by the triple-angle formula: one sine, not two, for each of thousands of taps.
    const double third = std::sin(pi * x / 3);
    return 3 * (3 * third - 4 * third * third * third) * third / (pi * pi * x * x);
}

// The four channels of a pixel in one vector, which the compiler keeps in a
// SIMD register and works on at once.
using Pixel = float __attribute__((vector_size(16)));

Pixel pixelAt(const float *channels)
{
    Pixel pixel;
    std::memcpy(&pixel, channels, sizeof pixel);
    return pixel;
}

// Each sum of weighted pixels runs beside three others, in four registers,
// so no addition waits for the one before: four pixels of a line filtered
// down at once, and a pixel of four lines across.
constexpr int pixelsAtOnce = 4;
constexpr int stripLines = 4;

// The threads every picture is reduced on, started once for all pictures and
// panels rather than for each batch of lines; the application object waits
// for them to end as it goes, so none outlives it. Never destroyed: a static
// pool could be gone before the application object that waits for it.
QThreadPool &reductionThreads()
{
    static QThreadPool *const threads = new QThreadPool;
    [[maybe_unused]] static const bool endedWithApplication = (qAddPostRoutine([] { threads->waitForDone(); }), true);
    return *threads;
}

// A batch of lines reduced on reductionThreads() while the next is read, or
// by the reader itself if no thread has begun it once the next is in: when
// other pictures keep them busy, or no thread could be started.
class BatchReduction
{
public:
    explicit BatchReduction(std::function<void()> reduce)
        : m_batch(std::make_shared<Batch>(std::move(reduce)))
        , m_reduced(m_batch->reduced.get_future())
    {
        reductionThreads().start([batch = m_batch] {
            if (!batch->claim())
                return;
            try {
                batch->reduce();
                batch->reduced.set_value();
            } catch (...) {
                batch->reduced.set_exception(std::current_exception());
            }
        });
    }

    BatchReduction(const BatchReduction &) = delete;
    BatchReduction &operator=(const BatchReduction &) = delete;

    // A reduction begun on a thread uses the reader's lines: a failed read waits for it.
    ~BatchReduction()
    {
        if (!m_batch->claim() && m_reduced.valid())
            m_reduced.wait();
    }

    // Returns once the batch is reduced, throwing what its reduction threw.
    void finish()
    {
        if (m_batch->claim()) {
            m_reduced = {};
            m_batch->reduce();
        } else {
            m_reduced.get();
        }
    }

private:
    // Shared with the pool, which may come to it after the reader has reduced it.
    struct Batch
    {
        explicit Batch(std::function<void()> work)
            : reduce(std::move(work))
        {
        }
        // True for whoever comes first, the pool's thread or the reader.
        bool claim() { return !claimed.test_and_set(); }

        std::function<void()> reduce;
        std::atomic_flag claimed;
        std::promise<void> reduced;
    };

    std::shared_ptr<Batch> m_batch;
    std::future<void> m_reduced;
};

} // namespace

// The filter's loops, built for any x86-64 processor and again for those with
// AVX2 and FMA (nearly all since 2015), whose loop is chosen where it runs.
#if defined(__x86_64__)
#define FILTER_LOOP __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define FILTER_LOOP
#endif

// A Lanczos-3 filter from source pixels to target pixels along one side,
// widened by the reduction; near an edge, the taps inside the picture share the weight.
LineResampler::Filter LineResampler::lanczosFilter(int source, int target)
{
    Filter filter;
    const double scale = double(source) / target;
    const double width = std::max(1.0, scale);
    std::vector<double> weights;
    for (int i = 0; i < target; ++i) {
        const double centre = (i + 0.5) * scale - 0.5;
        const int first = std::max(0, int(std::ceil(centre - 3 * width)));
        const int last = std::min(source - 1, int(std::floor(centre + 3 * width)));
        weights.clear();
        double total = 0;
        for (int j = first; j <= last; ++j) {
            weights.push_back(lanczos3((j - centre) / width));
            total += weights.back();
        }
        // An unscaled side keeps each pixel as it is: one tap.
        size_t begin = 0, end = weights.size();
        while (begin + 1 < end && std::abs(weights[begin]) < 1e-9)
            ++begin;
        while (end > begin + 1 && std::abs(weights[end - 1]) < 1e-9)
            --end;
        filter.taps.push_back({first + int(begin), int(end - begin), filter.weights.size()});
        for (size_t k = begin; k < end; ++k)
            filter.weights.push_back(float(weights[k] / total));
    }
    return filter;
}

// Lanczos-3 is sharper than an average of blocks, and what image editors use.
LineResampler::LineResampler(QSize source, QSize target)
    : m_columns(lanczosFilter(source.width(), target.width()))
    , m_rows(lanczosFilter(source.height(), target.height()))
    , m_width(source.width())
    , m_paddedWidth((source.width() + pixelsAtOnce - 1) / pixelsAtOnce * pixelsAtOnce)
    , m_strip(size_t(m_paddedWidth) * stripLines * 4)
    , m_across(size_t(target.width()) * stripLines * 4)
    , m_result(target, QImage::Format_RGB32)
{
    if (m_result.isNull())
        throw std::bad_alloc();
    for (const Taps &taps : m_rows.taps)
        m_kept = std::max(m_kept, taps.count);
    m_lines.resize(size_t(m_kept) * size_t(m_paddedWidth) * 4);
    m_covered.resize(size_t(m_kept));
}

float *LineResampler::sourceLine(int line)
{
    return m_lines.data() + size_t(line % m_kept) * size_t(m_paddedWidth) * 4;
}

FILTER_LOOP void LineResampler::filterDown(int targetLine)
{
    const Taps &taps = m_rows.taps[size_t(targetLine)];
    const float *weight = m_rows.weights.data() + taps.weights;
    const float **covered = m_covered.data();
    for (int k = 0; k < taps.count; ++k)
        covered[k] = sourceLine(taps.first + k);
    float *strip = m_strip.data() + size_t(targetLine - m_stripStart) * 4;
    for (int x = 0; x < m_paddedWidth; x += pixelsAtOnce) {
        Pixel sums[pixelsAtOnce] = {};
        for (int k = 0; k < taps.count; ++k) {
            for (int i = 0; i < pixelsAtOnce; ++i)
                sums[i] += weight[k] * pixelAt(covered[k] + size_t(x + i) * 4);
        }
        for (int i = 0; i < pixelsAtOnce; ++i)
            std::memcpy(strip + size_t(x + i) * stripLines * 4, &sums[i], sizeof(Pixel));
    }
}

FILTER_LOOP void LineResampler::filterAcross()
{
    const float *strip = m_strip.data();
    const float *weights = m_columns.weights.data();
    float *across = m_across.data();
    const int width = m_result.width();
    const size_t lineChannels = size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
        const Taps &taps = m_columns.taps[size_t(x)];
        const float *weight = weights + taps.weights;
        const float *column = strip + size_t(taps.first) * stripLines * 4;
        Pixel sums[stripLines] = {};
        for (int k = 0; k < taps.count; ++k, column += stripLines * 4) {
            for (int i = 0; i < stripLines; ++i)
                sums[i] += weight[k] * pixelAt(column + i * 4);
        }
        for (int i = 0; i < stripLines; ++i)
            std::memcpy(across + i * lineChannels + size_t(x) * 4, &sums[i], sizeof(Pixel));
    }
    // Bounds in locals: a byte stored might be any member, as far as the
    // compiler knows, which would keep it from vectorizing the loop.
    for (int line = m_stripStart; line < m_linesMade; ++line) {
        uchar *out = m_result.scanLine(line);
        const float *sums = across + size_t(line - m_stripStart) * lineChannels;
        for (size_t i = 0; i < lineChannels; ++i)
            out[i] = uchar(std::clamp(sums[i] + 0.5f, 0.0f, 255.0f));
    }
}

void LineResampler::addLine(const QRgb *line)
{
    const auto *bytes = reinterpret_cast<const uchar *>(line);
    float *channels = sourceLine(m_linesAdded++);
    const size_t count = size_t(m_width) * 4;
    for (size_t i = 0; i < count; ++i)
        channels[i] = bytes[i];
    // A line of the result is made once the last line it covers is in.
    while (m_linesMade < m_result.height()) {
        const Taps &taps = m_rows.taps[size_t(m_linesMade)];
        if (taps.first + taps.count > m_linesAdded)
            break;
        filterDown(m_linesMade++);
        if (m_linesMade - m_stripStart == stripLines || m_linesMade == m_result.height()) {
            filterAcross();
            m_stripStart = m_linesMade;
        }
    }
}

QImage reducedAsRead(QSize source, QSize target, const std::function<void(QRgb *line)> &readLine)
{
    LineResampler reduced(source, target);
    const size_t width = size_t(source.width());
    // Lines are handed over a batch at a time, few enough to stay in the
    // processor's cache, enough that starting the work costs little.
    constexpr size_t batchBytes = 128 * 1024;
    const int batchLines = int(std::clamp<size_t>(batchBytes / (width * sizeof(QRgb)), 1, size_t(source.height())));
    // One batch is read while the other is reduced.
    std::vector<QRgb> batches[2];
    for (std::vector<QRgb> &batch : batches)
        batch.assign(width * size_t(batchLines), qRgb(0, 0, 0));
    // Declared last, so that a failed read waits for the reduction before what it uses goes.
    std::optional<BatchReduction> reducing;
    for (int y = 0, next = 0; y < source.height(); y += batchLines, next ^= 1) {
        QRgb *batch = batches[next].data();
        const int lines = std::min(batchLines, source.height() - y);
        for (int i = 0; i < lines; ++i)
            readLine(batch + size_t(i) * width);
        if (reducing)
            reducing->finish();
        reducing.emplace([&reduced, batch, lines, width] {
            for (int i = 0; i < lines; ++i)
                reduced.addLine(batch + size_t(i) * width);
        });
    }
    reducing->finish();
    return reduced.result();
}

bool reduces(QSize picture, QSize target)
{
    return target.width() < picture.width() || target.height() < picture.height();
}

QImage resampled(const QImage &picture, QSize target)
{
    // Enlarging has no detail to keep, and a small picture in a large image
    // would cost the filter seconds: Qt's bilinear scaling does it.
    if (!reduces(picture.size(), target))
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    LineResampler reduced(picture.size(), target);
    for (int y = 0; y < picture.height(); ++y)
        reduced.addLine(reinterpret_cast<const QRgb *>(picture.constScanLine(y)));
    return reduced.result();
}
