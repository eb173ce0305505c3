#include "image/SxWeightedBlurs.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Division of a triangle-weighted sum by r1^2: a byte table while it stays
// small, else a plain division (the same quotients).
class StackBlurDivider
{
public:
    explicit StackBlurDivider(int radius) : divisor((radius + 1) * (radius + 1))
    {
        if (divisor <= 65536)
        {
            table.resize(static_cast<std::size_t>(256) * static_cast<std::size_t>(divisor));
            for (std::size_t i = 0; i < table.size(); ++i)
                table[i] = static_cast<std::uint8_t>(i / static_cast<std::size_t>(divisor));
        }
    }

    std::uint8_t operator()(std::uint32_t sum) const noexcept
    {
        return table.empty() ? static_cast<std::uint8_t>(sum / static_cast<std::uint32_t>(divisor)) : table[sum];
    }

private:
    int divisor;
    std::vector<std::uint8_t> table;
};

// The running sums of one stack-blur line and channel: sum = the
// triangle-weighted window, sumOut = the pixels at offsets -R .. 0, sumIn
// those at 1 .. R.
struct StackBlurSums
{
    std::uint32_t sum = 0, sumIn = 0, sumOut = 0;

    void start(int radius, std::uint32_t first, const std::uint8_t* line, std::ptrdiff_t step, int n,
               int channel) noexcept
    {
        sum = first * static_cast<std::uint32_t>((radius + 1) * (radius + 2) / 2);
        sumOut = first * static_cast<std::uint32_t>(radius + 1);
        sumIn = 0;
        for (int i = 1; i <= radius; ++i)
        {
            const std::uint32_t v = line[std::min(i, n - 1) * step + channel];
            sum += v * static_cast<std::uint32_t>(radius + 1 - i);
            sumIn += v;
        }
    }

    // From position x to x + 1, given the pixels at x - R, x + 1 and x + R + 1
    // (clamped to the line).
    void advance(std::uint32_t leaving, std::uint32_t next, std::uint32_t entering) noexcept
    {
        sum += sumIn + entering - sumOut;
        sumOut += next - leaving;
        sumIn += entering - next;
    }
};

// One stack-blur pass over lines of 4-byte pixels: line l starts at
// l * lineStep, pixel i of it at i * pixelStep bytes further.
void stackBlurRows(const std::uint8_t* in, std::uint8_t* out, int width, int height, std::ptrdiff_t inStride,
                   std::ptrdiff_t outStride, int radius, const StackBlurDivider& divide)
{
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* line = in + y * inStride;
            std::uint8_t* target = out + y * outStride;
            StackBlurSums sums[4];
            for (int c = 0; c < 4; ++c)
                sums[c].start(radius, line[c], line, 4, width, c);
            for (int x = 0; x < width; ++x)
            {
                const std::uint8_t* leaving = line + std::max(x - radius, 0) * 4;
                const std::uint8_t* next = line + std::min(x + 1, width - 1) * 4;
                const std::uint8_t* entering = line + std::min(x + radius + 1, width - 1) * 4;
                for (int c = 0; c < 4; ++c)
                {
                    target[x * 4 + c] = divide(sums[c].sum);
                    sums[c].advance(leaving[c], next[c], entering[c]);
                }
            }
        }
    });
}

// The vertical pass, a band of columns at a time so that every row read is
// a run of neighbouring bytes.
void stackBlurColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, std::ptrdiff_t inStride,
                      std::ptrdiff_t outStride, int radius, const StackBlurDivider& divide)
{
    constexpr int bandPixels = 64;
    sxParallelRows(
        0, width,
        [&](int firstColumn, int endColumn) {
            std::vector<StackBlurSums> sums(static_cast<std::size_t>(bandPixels) * 4);
            for (int x0 = firstColumn; x0 < endColumn; x0 += bandPixels)
            {
                const int bytes = std::min(bandPixels, endColumn - x0) * 4;
                const std::uint8_t* column = in + x0 * 4;
                for (int b = 0; b < bytes; ++b)
                    sums[b].start(radius, column[b], column, inStride, height, b);
                for (int y = 0; y < height; ++y)
                {
                    const std::uint8_t* leaving = column + std::max(y - radius, 0) * inStride;
                    const std::uint8_t* next = column + std::min(y + 1, height - 1) * inStride;
                    const std::uint8_t* entering = column + std::min(y + radius + 1, height - 1) * inStride;
                    std::uint8_t* target = out + y * outStride + x0 * 4;
                    for (int b = 0; b < bytes; ++b)
                    {
                        target[b] = divide(sums[b].sum);
                        sums[b].advance(leaving[b], next[b], entering[b]);
                    }
                }
            }
        },
        bandPixels);
}
} // namespace

void stackBlur(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius)
{
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    const int r = static_cast<int>(radius);
    if (r < 1)
    {
        if (source != destination)
            sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
                for (int y = firstRow; y < endRow; ++y)
                    std::copy_n(source->getRowPointer(y), w * 4, destination->getRowPointer(y));
            });
        return;
    }
    if (w <= 0 || h <= 0)
        return;
    const StackBlurDivider divide(r);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::ptrdiff_t rowsStride = static_cast<std::ptrdiff_t>(w) * 4;
    stackBlurRows(source->getRowPointer(0), rows.data(), w, h, source->getLineStride(), rowsStride, r, divide);
    stackBlurColumns(rows.data(), destination->getRowPointer(0), w, h, rowsStride, destination->getLineStride(), r,
                     divide);
}

void hannBlurFloatPlane(const SxFloatPlane* source, SxFloatPlane* destination, float radius, const SxFloatRect* clip)
{
    const int w = std::min(source->width, destination->width);
    const int h = std::min(source->height, destination->height);
    if (w <= 0 || h <= 0)
        return;
    // Read from a copy when working in place.
    std::unique_ptr<SxFloatPlane> copy;
    if (source == destination)
    {
        copy = std::make_unique<SxFloatPlane>(*source);
        source = copy.get();
    }
    const int r = static_cast<int>(radius + 0.5f);
    std::vector<float> weights(static_cast<std::size_t>(2 * r + 1));
    for (int i = -r; i <= r; ++i)
        weights[static_cast<std::size_t>(i + r)] =
            i == 0 ? 1.0f : (std::cos(float(i) / float(r + 1) * 3.141592f) + 1.0f) * 0.5f;
    int left = 0, top = 0, right = w - 1, bottom = h - 1;
    if (clip != nullptr)
    {
        left = std::max(static_cast<int>(clip->left), 0);
        top = std::max(static_cast<int>(clip->top), 0);
        right = std::min(static_cast<int>(clip->right), w - 1);
        bottom = std::min(static_cast<int>(clip->bottom), h - 1);
    }
    if (right < left || bottom < top)
        return;
    const int firstColumn = std::max(left - r, 0), endColumn = std::min(right + r, w - 1) + 1;
    sxParallelPixelRows(top, bottom + 1, (right - left + 1) * (2 * r + 1) / 8 + 1, [&](int firstRow, int endRow) {
        std::vector<float> columnSums(static_cast<std::size_t>(w));
        for (int y = firstRow; y < endRow; ++y)
        {
            const int y0 = std::max(y - r, 0), y1 = std::min(y + r, h - 1);
            float columnWeight = 0.0f;
            for (int yy = y0; yy <= y1; ++yy)
                columnWeight += weights[static_cast<std::size_t>(yy - y + r)];
            std::fill(columnSums.begin() + firstColumn, columnSums.begin() + endColumn, 0.0f);
            for (int yy = y0; yy <= y1; ++yy)
            {
                const float wy = weights[static_cast<std::size_t>(yy - y + r)];
                const float* row = source->data + static_cast<std::ptrdiff_t>(yy) * source->width;
                for (int x = firstColumn; x < endColumn; ++x)
                    columnSums[static_cast<std::size_t>(x)] += wy * row[x];
            }
            float* out = destination->data + static_cast<std::ptrdiff_t>(y) * destination->width;
            for (int x = left; x <= right; ++x)
            {
                const int x0 = std::max(x - r, 0), x1 = std::min(x + r, w - 1);
                float sum = 0.0f, weight = 0.0f;
                for (int xx = x0; xx <= x1; ++xx)
                {
                    const float wx = weights[static_cast<std::size_t>(xx - x + r)];
                    sum += wx * columnSums[static_cast<std::size_t>(xx)];
                    weight += wx * columnWeight;
                }
                out[x] = sum / weight;
            }
        }
    });
}

SxGaussianKernel makeGaussianKernel(double sigma)
{
    SxGaussianKernel kernel;
    const double twoSigmaSquared = 2.0 * sigma * sigma;
    kernel.halfWidth = static_cast<int>(std::ceil(std::sqrt(-std::log(1.0 / 255.0) * twoSigmaSquared)));
    const int f = kernel.halfWidth;
    kernel.weights = std::make_unique<int[]>(static_cast<std::size_t>(2 * f + 1));
    for (int i = 0; i <= f; ++i)
    {
        const int weight =
            i == 0 ? 255 : static_cast<int>(255.0 * std::exp(-static_cast<double>(i) * i / twoSigmaSquared));
        kernel.weights[static_cast<std::size_t>(f + i)] = weight;
        kernel.weights[static_cast<std::size_t>(f - i)] = weight;
    }
    return kernel;
}

namespace
{
// One pass of the integer gaussian over a line of n values: out(l) = the sum
// of w(k) v(clamp(l + k)) over the taps k = -f .. f - 1, divided by the total
// of those weights (truncated). Here with all the lines of a pass at once:
// for an output line, each tap adds weight x source line into the sums, a
// run of plain adds over neighbouring values. Sum holds 255 x total.
// The work of a row for sxParallelPixelRows, in pixels: products / cost
// (products that cost about one pixel of a point operation), kept in int.
inline int rowWork(std::int64_t products, int cost) noexcept
{
    return static_cast<int>(std::min<std::int64_t>(products / cost + 1, INT_MAX));
}

// sums[x] += weight * values[x] for x < n (n a value of its own, so that the
// compiler knows the count and vectorises).
template <typename Sum, typename Value>
inline void addWeighted(Sum* sums, const Value* values, Sum weight, int n) noexcept
{
    for (int x = 0; x < n; ++x)
        sums[x] += weight * values[x];
}

// out[x] = sums[x] / total for x < n.
template <typename Sum>
inline void divideInto(std::uint8_t* out, const Sum* sums, Sum total, int n) noexcept
{
    for (int x = 0; x < n; ++x)
        out[x] = static_cast<std::uint8_t>(sums[x] / total);
}

struct GaussianTaps
{
    std::vector<std::uint32_t> weights; // of the taps -f .. f - 1
    std::uint64_t total = 0;
    int f = 0;
};

// The columns: output row y from the source rows y - f .. y + f - 1 (clamped);
// taps that fall on the same edge row are added up into one weight first.
template <typename Sum>
void gaussianColumns(const std::uint8_t* source, std::uint8_t* destination, int w, int h, const GaussianTaps& taps)
{
    const auto total = static_cast<Sum>(taps.total);
    sxParallelPixelRows(0, h, rowWork(std::int64_t(w) * 2 * taps.f, 16), [&](int firstRow, int endRow) {
        std::vector<Sum> sums(static_cast<std::size_t>(w));
        for (int y = firstRow; y < endRow; ++y)
        {
            std::fill(sums.begin(), sums.end(), Sum(0));
            for (int k = -taps.f; k < taps.f;)
            {
                const int row = std::clamp(y + k, 0, h - 1);
                Sum weight = 0;
                for (; k < taps.f && std::clamp(y + k, 0, h - 1) == row; ++k)
                    weight += taps.weights[static_cast<std::size_t>(k + taps.f)];
                addWeighted(sums.data(), source + static_cast<std::ptrdiff_t>(row) * w, weight, w);
            }
            divideInto(destination + static_cast<std::ptrdiff_t>(y) * w, sums.data(), total, w);
        }
    });
}

// The rows: each row is read with its edges repeated, then every tap adds
// weight x the row shifted by the tap. Taps reaching past the far edge from
// every pixel of the row (|k| >= w - 1) are added into the last one that
// does not.
template <typename Sum>
void gaussianRows(const std::uint8_t* source, std::uint8_t* destination, int w, int h, const GaussianTaps& taps)
{
    const int reach = std::min(taps.f, w - 1);
    std::vector<Sum> weights(static_cast<std::size_t>(2 * reach + 1));
    for (int k = -taps.f; k < taps.f; ++k)
        weights[static_cast<std::size_t>(std::clamp(k, -reach, reach) + reach)] +=
            taps.weights[static_cast<std::size_t>(k + taps.f)];
    const auto total = static_cast<Sum>(taps.total);
    sxParallelPixelRows(0, h, rowWork(std::int64_t(w) * 2 * reach, 16), [&](int firstRow, int endRow) {
        std::vector<Sum> padded(static_cast<std::size_t>(w) + 2 * static_cast<std::size_t>(reach));
        std::vector<Sum> sums(static_cast<std::size_t>(w));
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* in = source + static_cast<std::ptrdiff_t>(y) * w;
            std::fill_n(padded.begin(), reach, in[0]);
            std::copy_n(in, w, padded.begin() + reach);
            std::fill_n(padded.begin() + reach + w, reach, in[w - 1]);
            std::fill(sums.begin(), sums.end(), Sum(0));
            for (int k = -reach; k <= reach; ++k)
                addWeighted(sums.data(), padded.data() + reach + k, weights[static_cast<std::size_t>(k + reach)], w);
            divideInto(destination + static_cast<std::ptrdiff_t>(y) * w, sums.data(), total, w);
        }
    });
}

template <typename Sum>
void gaussianBlurPasses(std::uint8_t* data, int w, int h, const GaussianTaps& taps)
{
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    gaussianColumns<Sum>(data, columns.data(), w, h, taps);
    gaussianRows<Sum>(columns.data(), data, w, h, taps);
}
} // namespace

void gaussianBlurAlpha(SxImageAlphaByte* image, double radius)
{
    const int w = image->getWidth(), h = image->getHeight();
    if (radius <= 0.0 || w <= 0 || h <= 0)
        return;
    const double reach = std::fabs(static_cast<double>(1.35f) * radius) + 1.0;
    const SxGaussianKernel kernel = makeGaussianKernel(reach / std::sqrt(2.0 * std::log(255.0)));
    GaussianTaps taps;
    taps.f = kernel.halfWidth;
    for (int k = -taps.f; k < taps.f; ++k)
    {
        taps.weights.push_back(static_cast<std::uint32_t>(kernel.weight(k)));
        taps.total += taps.weights.back();
    }
    if (taps.total == 0)
        return;
    if (taps.total * 255 <= UINT32_MAX)
        gaussianBlurPasses<std::uint32_t>(image->getData(), w, h, taps);
    else
        gaussianBlurPasses<std::uint64_t>(image->getData(), w, h, taps);
}

namespace
{
// The offsets of a Bresenham walk of count samples toward (dx, dy), the
// first one (0, 0).
std::vector<std::pair<int, int>> bresenhamWalk(int dx, int dy, int count)
{
    std::vector<std::pair<int, int>> walk;
    walk.reserve(static_cast<std::size_t>(count));
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major = xMajor ? std::abs(dx) : std::abs(dy), minor = xMajor ? std::abs(dy) : std::abs(dx);
    const int stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
    int x = 0, y = 0, error = 2 * minor - major;
    for (int i = 0; i < count; ++i)
    {
        walk.emplace_back(x, y);
        if (major == 0)
            continue;
        if (xMajor)
            x += stepX;
        else
            y += stepY;
        if (error >= 0)
        {
            if (xMajor)
                y += stepY;
            else
                x += stepX;
            error -= 2 * major;
        }
        error += 2 * minor;
    }
    return walk;
}
// The motion blur of rows through a walk sorted by row: the walks'
// coordinates only move away from the pixel, so a sample inside the image
// has every earlier one of its walk inside too, and "the samples up to the
// first outside the image" are simply the samples inside it. For an output
// row, each sample offset adds a run of premultiplied source pixels (alpha,
// red x alpha, green x alpha, blue x alpha) into the sums of the pixels for
// which it lies inside the image.
template <typename Sum>
void motionBlurRows(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, int w, int h,
                    const std::vector<std::pair<int, int>>& walk)
{
    const int work = rowWork(std::int64_t(w) * static_cast<std::int64_t>(walk.size()), 4);
    sxParallelPixelRows(0, h, work, [&](int firstRow, int endRow) {
        const auto width = static_cast<std::size_t>(w);
        std::vector<Sum> sums(width * 4), premultiplied(width * 4);
        std::vector<std::uint32_t> samples(width);
        for (int y = firstRow; y < endRow; ++y)
        {
            std::fill(sums.begin(), sums.end(), Sum(0));
            std::fill(samples.begin(), samples.end(), 0u);
            for (std::size_t i = 0; i < walk.size();)
            {
                const int sy = y + walk[i].second;
                std::size_t next = i;
                while (next < walk.size() && walk[next].second == walk[i].second)
                    ++next;
                if (sy >= 0 && sy < h)
                {
                    const SxRgbaPixel* in = source.getData() + static_cast<std::ptrdiff_t>(sy) * source.getWidth();
                    for (int x = 0; x < w; ++x)
                    {
                        const SxRgbaPixel p = in[x];
                        Sum* pre = premultiplied.data() + static_cast<std::ptrdiff_t>(x) * 4;
                        pre[0] = p.alpha;
                        pre[1] = static_cast<Sum>(p.red * p.alpha);
                        pre[2] = static_cast<Sum>(p.green * p.alpha);
                        pre[3] = static_cast<Sum>(p.blue * p.alpha);
                    }
                    for (std::size_t j = i; j < next; ++j)
                    {
                        const int dx = walk[j].first;
                        const int x0 = std::max(0, -dx), x1 = std::min(w, w - dx);
                        if (x0 >= x1)
                            continue;
                        addWeighted(sums.data() + x0 * 4, premultiplied.data() + (x0 + dx) * 4, Sum(1), (x1 - x0) * 4);
                        for (int x = x0; x < x1; ++x)
                            ++samples[static_cast<std::size_t>(x)];
                    }
                }
                i = next;
            }
            // The walk's first sample, the pixel itself, is always inside.
            auto* out = destination.getData() + static_cast<std::ptrdiff_t>(y) * destination.getWidth();
            for (int x = 0; x < w; ++x)
            {
                const Sum* sum = sums.data() + static_cast<std::ptrdiff_t>(x) * 4;
                SxRgbaPixel& target = out[x];
                target.alpha = static_cast<std::uint8_t>(sum[0] / samples[static_cast<std::size_t>(x)]);
                if (target.alpha != 0)
                {
                    target.red = static_cast<std::uint8_t>(sum[1] / sum[0]);
                    target.green = static_cast<std::uint8_t>(sum[2] / sum[0]);
                    target.blue = static_cast<std::uint8_t>(sum[3] / sum[0]);
                }
            }
        }
    });
}
} // namespace

void motionBlur(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float length, float angle,
                bool bothDirections)
{
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    const int count = static_cast<int>(length);
    if (count <= 0 || w <= 0 || h <= 0)
        return;
    std::unique_ptr<SxImageRgbaBytes> copy;
    if (source == destination)
    {
        copy.reset(source->clone());
        source = copy.get();
    }
    // A sample beyond the image ends the walk, and every later one is beyond
    // too, so no walk is longer than the image is wide or high.
    const int steps = std::min(count, std::max(w, h) + 1);
    const int dx = static_cast<int>(std::cos(static_cast<double>(angle)) * count);
    const int dy = static_cast<int>(std::sin(static_cast<double>(angle)) * count);
    std::vector<std::pair<int, int>> walk = bresenhamWalk(dx, dy, steps);
    if (bothDirections)
        for (int i = 0; i < steps; ++i)
            walk.emplace_back(-walk[static_cast<std::size_t>(i)].first, -walk[static_cast<std::size_t>(i)].second);
    // Offsets grouped by row, so that each source row is premultiplied once
    // for an output row.
    std::sort(walk.begin(), walk.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    if (static_cast<std::uint64_t>(walk.size()) * 255 * 255 <= UINT32_MAX)
        motionBlurRows<std::uint32_t>(*source, *destination, w, h, walk);
    else
        motionBlurRows<std::uint64_t>(*source, *destination, w, h, walk);
}
