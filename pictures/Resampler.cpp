#include "pictures/Resampler.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

double lanczos3(double x)
{
    if (std::abs(x) < 1e-9)
        return 1;
    if (std::abs(x) >= 3)
        return 0;
    const double pi = 3.14159265358979323846;
    return 3 * std::sin(pi * x) * std::sin(pi * x / 3) / (pi * pi * x * x);
}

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

// A Lanczos-3 filter from source pixels to target pixels along one side,
// widened by the reduction; near an edge, the taps inside the picture share the weight.
Filter lanczosFilter(int source, int target)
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

} // namespace

// Lanczos-3 is sharper than an average of blocks, and what image editors use.
QImage resampled(const QImage &picture, QSize target)
{
    // Enlarging has no detail to keep, and a small picture in a large image
    // would cost the filter seconds: Qt's bilinear scaling does it.
    if (target.width() >= picture.width() && target.height() >= picture.height())
        return picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Filter columns = lanczosFilter(picture.width(), target.width());
    const Filter rows = lanczosFilter(picture.height(), target.height());
    QImage result(target, QImage::Format_RGB32);
    if (result.isNull())
        throw std::bad_alloc();
    // One row of the picture filtered down the columns, four channels a pixel.
    std::vector<float> row(size_t(picture.width()) * 4);
    for (int y = 0; y < target.height(); ++y) {
        const Taps &vertical = rows.taps[size_t(y)];
        std::fill(row.begin(), row.end(), 0.0f);
        for (int k = 0; k < vertical.count; ++k) {
            const float weight = rows.weights[vertical.weights + size_t(k)];
            const uchar *line = picture.constScanLine(vertical.first + k);
            for (size_t i = 0; i < row.size(); ++i)
                row[i] += weight * float(line[i]);
        }
        uchar *out = result.scanLine(y);
        for (int x = 0; x < target.width(); ++x, out += 4) {
            const Taps &horizontal = columns.taps[size_t(x)];
            const float *pixel = row.data() + size_t(horizontal.first) * 4;
            const float *weight = columns.weights.data() + horizontal.weights;
            float sum[4] = {};
            for (int k = 0; k < horizontal.count; ++k, pixel += 4) {
                for (int channel = 0; channel < 4; ++channel)
                    sum[channel] += weight[k] * pixel[channel];
            }
            for (int channel = 0; channel < 4; ++channel)
                out[channel] = uchar(std::clamp(int(sum[channel] + 0.5f), 0, 255));
        }
    }
    return result;
}
