#include "image/SxWeightedBlurs.h"

#include <algorithm>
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
// One line of the integer gaussian, read into values and written back in
// place: out(l) = sum of w(k) v(clamp(l + k)) over k = -f .. f - 1, divided
// by the total of those weights. prefix[k + f] is the sum of the weights of
// -f .. k - 1; runEnd[p] is where the run of equal values holding p ends.
void gaussianBlurLine(std::uint8_t* line, std::ptrdiff_t step, int n, int f, const std::vector<std::int64_t>& prefix,
                      std::vector<std::uint8_t>& values, std::vector<int>& runEnd)
{
    for (int p = 0; p < n; ++p)
        values[static_cast<std::size_t>(p)] = line[p * step];
    runEnd[static_cast<std::size_t>(n - 1)] = n;
    for (int p = n - 2; p >= 0; --p)
        runEnd[static_cast<std::size_t>(p)] =
            values[static_cast<std::size_t>(p)] == values[static_cast<std::size_t>(p + 1)]
                ? runEnd[static_cast<std::size_t>(p + 1)]
                : p + 1;
    // The sum of the weights of offsets a .. b - 1.
    const auto weights = [&](int a, int b) {
        return prefix[static_cast<std::size_t>(b + f)] - prefix[static_cast<std::size_t>(a + f)];
    };
    const std::int64_t total = prefix[static_cast<std::size_t>(2 * f)];
    for (int l = 0; l < n; ++l)
    {
        std::int64_t sum = 0;
        if (l - f < 0)
            sum += values[0] * weights(-f, -l);
        const int end = std::min(l + f, n); // exclusive: the last tap is l + f - 1
        for (int p = std::max(l - f, 0); p < end;)
        {
            const int runStop = std::min(runEnd[static_cast<std::size_t>(p)], end);
            sum += values[static_cast<std::size_t>(p)] * weights(p - l, runStop - l);
            p = runStop;
        }
        if (l + f > n)
            sum += values[static_cast<std::size_t>(n - 1)] * weights(n - l, f);
        line[l * step] = static_cast<std::uint8_t>(sum / total);
    }
}
} // namespace

void gaussianBlurAlpha(SxImageAlphaByte* image, double radius)
{
    const int w = image->getWidth(), h = image->getHeight();
    if (radius <= 0.0 || w <= 0 || h <= 0)
        return;
    const double reach = std::fabs(static_cast<double>(1.35f) * radius) + 1.0;
    const SxGaussianKernel kernel = makeGaussianKernel(reach / std::sqrt(2.0 * std::log(255.0)));
    const int f = kernel.halfWidth;
    std::vector<std::int64_t> prefix(static_cast<std::size_t>(2 * f + 1));
    for (int k = -f; k < f; ++k)
        prefix[static_cast<std::size_t>(k + f + 1)] = prefix[static_cast<std::size_t>(k + f)] + kernel.weight(k);
    if (prefix.back() <= 0)
        return;
    std::uint8_t* data = image->getData();
    const int longest = std::max(w, h);
    constexpr int columnsPerBand = 64;
    sxParallelRows(
        0, w,
        [&](int firstColumn, int endColumn) {
            std::vector<std::uint8_t> values(static_cast<std::size_t>(longest));
            std::vector<int> runEnd(static_cast<std::size_t>(longest));
            for (int x = firstColumn; x < endColumn; ++x)
                gaussianBlurLine(data + x, w, h, f, prefix, values, runEnd);
        },
        columnsPerBand);
    sxParallelPixelRows(0, h, w * 4, [&](int firstRow, int endRow) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(longest));
        std::vector<int> runEnd(static_cast<std::size_t>(longest));
        for (int y = firstRow; y < endRow; ++y)
            gaussianBlurLine(data + static_cast<std::ptrdiff_t>(y) * w, 1, w, f, prefix, values, runEnd);
    });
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
    const int directions = bothDirections ? 2 : 1;
    sxParallelPixelRows(0, h, w * steps * directions / 4 + 1, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            auto* out = destination->getData() + static_cast<std::ptrdiff_t>(y) * destination->getWidth();
            for (int x = 0; x < w; ++x)
            {
                std::int64_t samples = 0, sumA = 0, sumR = 0, sumG = 0, sumB = 0;
                for (int d = 0; d < directions; ++d)
                    for (int i = 0; i < steps; ++i)
                    {
                        const auto& offset = walk[static_cast<std::size_t>(d * steps + i)];
                        const int sx = x + offset.first, sy = y + offset.second;
                        if (sx < 0 || sy < 0 || sx >= w || sy >= h)
                            break;
                        const SxRgbaPixel p = source->getData()[sx + static_cast<std::ptrdiff_t>(sy) * source->getWidth()];
                        ++samples;
                        sumA += p.alpha;
                        sumR += p.red * p.alpha;
                        sumG += p.green * p.alpha;
                        sumB += p.blue * p.alpha;
                    }
                // With samples only inside the image the walk's first sample,
                // the pixel itself, is always taken.
                SxRgbaPixel& target = out[x];
                target.alpha = static_cast<std::uint8_t>(sumA / samples);
                if (target.alpha != 0)
                {
                    target.red = static_cast<std::uint8_t>(sumR / sumA);
                    target.green = static_cast<std::uint8_t>(sumG / sumA);
                    target.blue = static_cast<std::uint8_t>(sumB / sumA);
                }
            }
        }
    });
}
