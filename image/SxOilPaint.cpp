/*
 * Replaces each pixel's red, green and blue with a mean of its neighbourhood that leans heavily to
 * the commonest luminance levels. The mask and disc entry points differ just in which neighbours
 * they add; both hand that choice as a lambda to oilPaintRows, which snapshots the image, computes
 * one level per pixel and runs the rows in parallel. Per pixel the order is clear, add the window,
 * write the colour, with LevelHistogram carrying the state between the steps. weighLevels does the
 * final arithmetic and is shared with weightHistogramColours, which takes bare arrays.
 */
#include "image/SxOilPaint.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTwoThreadSplit.h"

namespace
{
// A level with half the largest count weighs (1/2)^8 = 1/256, so the most frequent level nearly
// decides the colour alone.
constexpr float oilPaintPower = 8.0f;

// The three factors add up to 1, so the result stays in 0..255 and fits both a byte and an index
// into the histogram arrays. Pure green 255 gives 182.376, cut to 182.
int luminanceLevel(SxRgbaPixel p) noexcept
{
    return (int) (0.2126 * p.red + 0.7152 * p.green + 0.0722 * p.blue);
}

// x^power: by repeated squaring for a whole power up to 255, else std::pow.
float weightPower(float x, float power) noexcept
{
    const float whole = std::round(power);
    // The range test comes before the cast to int below, so a negative or very large power goes to
    // std::pow.
    if (std::abs(power - whole) <= 0.001f && whole >= 0.0f && whole <= 255.0f)
    {
        float result = 1.0f;
        float base = x;
        // Each round handles one bit of the exponent while base runs through x, x^2, x^4, x^8. For
        // power 8 just the fourth round has its bit set, so the result is x^8 after one
        // multiplication into it.
        for (int e = (int) whole; e > 0; e >>= 1)
        {
            if (e & 1)
                result *= base;
            base *= base;
        }
        return result;
    }
    return std::pow(x, power);
}

// Walks the counted levels in ascending order (every level, or only those a
// histogram marked) and turns them into one colour: the same sums in the same
// order either way.
template <typename ForEachLevel>
void weighLevels(const int* counts, const int (*sums)[256], float power, std::uint8_t* out, int channels,
                 ForEachLevel forEachLevel)
{
    // Starting at 1 keeps the division below defined when no level is counted. The largest count
    // needs a pass of its own, because each weight is relative to it.
    int maxCount = 1;
    forEachLevel([&](int level) { maxCount = std::max(maxCount, counts[level]); });
    double total = 0.0;
    double acc[4] = {};
    forEachLevel([&](int level) {
        const int count = counts[level];
        if (count <= 0)
            return;
        const float weight = weightPower((float) count / (float) maxCount, power);
        total += weight;
        // sums / count is the level's mean colour, so a level acts through its weight and not
        // again through its pixel count. With counts 100 and 50 and mean reds 200 and 20, the
        // weights are 1 and 1/256 and the red is 200.078 / 1.0039 = 199.3, stored as 199.
        for (int c = 1; c < channels; ++c)
            acc[c] += (double) sums[c - 1][level] * weight / count;
    });
    // Only an empty histogram needs a divisor other than its own total: a
    // small constant added to every total would take a level off flat white.
    if (total <= 0.0)
        total = 0.000001;
    // Byte 0 is skipped because it is alpha. With nothing counted acc is 0, so the colour bytes
    // become 0.
    for (int c = 1; c < channels; ++c)
        out[c] = (std::uint8_t) std::clamp((int) (acc[c] / total), 0, 255);
}

// The histogram of one window: counts and colour sums per level, with a mark
// for every level touched so that clearing and weighing visit only those.
struct LevelHistogram
{
    int counts[256] = {};
    int sums[3][256] = {};
    std::uint64_t touched[4] = {};

    void add(int level, SxRgbaPixel p) noexcept
    {
        ++counts[level];
        sums[0][level] += p.red;
        sums[1][level] += p.green;
        sums[2][level] += p.blue;
        // One bit per level in four 64-bit words: level 200 is bit 8 of word 3. A count raised
        // without its mark would be missed by both clear and the weighing.
        touched[level >> 6] |= std::uint64_t(1) << (level & 63);
    }

    template <typename F>
    void forEachTouched(F f) const
    {
        // bits & (bits - 1) drops the lowest set bit, so levels come out in ascending order, the
        // order a full 0..255 walk has. The loop condition also keeps 0 away from __builtin_ctzll,
        // which is undefined for it.
        for (int word = 0; word < 4; ++word)
            for (std::uint64_t bits = touched[word]; bits != 0; bits &= bits - 1)
                f(word * 64 + __builtin_ctzll(bits));
    }

    void clear() noexcept
    {
        forEachTouched([this](int level) {
            counts[level] = 0;
            sums[0][level] = sums[1][level] = sums[2][level] = 0;
        });
        // The marks go last, since the walk above needs them to find the entries to reset.
        std::memset(touched, 0, sizeof(touched));
    }

    void writeColour(SxRgbaPixel& out) const
    {
        // The array follows the alpha, red, green, blue order that weighLevels expects. Alpha just
        // fills its slot and is not written back.
        std::uint8_t bytes[4] = {out.alpha, out.red, out.green, out.blue};
        weighLevels(counts, sums, oilPaintPower, bytes, 4, [this](auto f) { forEachTouched(f); });
        out.red = bytes[1];
        out.green = bytes[2];
        out.blue = bytes[3];
    }
};

// The filter over the whole image: counts(x, y, histogram) adds the window
// of output pixel (x, y) from the copy and its levels.
template <typename AddWindow>
void oilPaintRows(SxImageRgbaBytes& image, AddWindow addWindow)
{
    const int width = image.getWidth(), height = image.getHeight();
    // Windows read this snapshot, as the image is overwritten in place and neighbours already
    // filtered would otherwise feed into later pixels.
    const std::vector<SxRgbaPixel> copy(image.getData(), image.getData() + (std::size_t) width * height);
    std::vector<std::uint8_t> levels(copy.size());
    for (std::size_t i = 0; i < copy.size(); ++i)
        levels[i] = (std::uint8_t) luminanceLevel(copy[i]);
    // The lambda refers to locals of this function, so they must stay alive until the last row is
    // done. Each row range writes its own rows and reads shared data that no longer changes.
    sxParallelRowsWaiting(0, height, [&](int from, int to) {
        // One histogram per row range, so threads share no counters; it is reused from pixel to
        // pixel because clear costs no more than the levels touched.
        LevelHistogram histogram;
        for (int y = from; y < to; ++y)
            for (int x = 0; x < width; ++x)
            {
                histogram.clear();
                addWindow(x, y, copy.data(), levels.data(), histogram);
                histogram.writeColour(image.getData()[x + (std::ptrdiff_t) y * width]);
            }
    }, 4);
}
} // namespace

void weightHistogramColours(const int* counts, const int (*sums)[256], float power, std::uint8_t* outPixel,
                            int channels)
{
    // sums is read up to row channels - 2, so the limit of 4 means at most three rows; 1 channel
    // writes nothing.
    channels = std::clamp(channels, 1, 4);
    // Bare arrays carry no marks, so all 256 levels are visited and those with no count drop out
    // inside weighLevels.
    weighLevels(counts, sums, power, outPixel, channels, [](auto f) {
        for (int level = 0; level < 256; ++level)
            f(level);
    });
}

void oilPaintWithMask(SxImageRgbaBytes* image, const SxImageAlphaByte* mask, float size)
{
    // Written as !(size >= 1) so that a NaN size is turned away too.
    if (image == nullptr || mask == nullptr || !(size >= 1.0f) || image->getWidth() <= 0 || image->getHeight() <= 0 ||
        mask->getWidth() <= 0 || mask->getHeight() <= 0)
        return;
    // The cap is applied before the cast, which would be undefined for a float beyond the int
    // range.
    const int k = (int) std::min(size, 4096.0f);
    const int half = k / 2;
    // A window spans at most 2 * half + 1 positions, which is k + 1 for even k and k for odd k, so
    // the kernel indices below stay inside. Size 4 gives half 2, a window of 5 and a 5 x 5 kernel.
    SxImageAlphaByte kernel(k + 1, k + 1);
    SxFloatRect from(0.0f, 0.0f, (float) (mask->getWidth() - 1), (float) (mask->getHeight() - 1));
    SxFloatRect to(0.0f, 0.0f, (float) k, (float) k);
    kernel.drawScaled(mask, from, to, 1);

    const int width = image->getWidth(), height = image->getHeight();
    oilPaintRows(*image, [&](int x, int y, const SxRgbaPixel* copy, const std::uint8_t* levels,
                             LevelHistogram& histogram) {
        const int x0 = std::max(0, x - half), x1 = std::min(width - 1, x + half);
        const int y0 = std::max(0, y - half), y1 = std::min(height - 1, y + half);
        for (int row = y0; row <= y1; ++row)
        {
            // Kernel positions count from the clipped window's corner: at x = 0 column 0 pairs
            // with the pixel itself, while away from the edge it pairs with x - half.
            const std::uint8_t* kernelRow = kernel.getRowPointer(row - y0);
            const std::ptrdiff_t base = (std::ptrdiff_t) row * width;
            for (int col = x0; col <= x1; ++col)
                if (kernelRow[col - x0] >= 128)
                    histogram.add(levels[base + col], copy[base + col]);
        }
    });
}

void oilPaintCircular(SxImageRgbaBytes* image, float size)
{
    if (image == nullptr || !(size >= 1.0f) || image->getWidth() <= 0 || image->getHeight() <= 0)
        return;
    // Sizes from 1 to below 2 give radius 0: the window is the pixel alone and its colour comes
    // back unchanged.
    const int r = (int) std::min(size, 4096.0f) / 2;
    // Half the width of the disc's row at each vertical distance.
    std::vector<int> span((std::size_t) r + 1);
    for (int dy = 0; dy <= r; ++dy)
    {
        int dx = 0;
        // Finds the largest dx with dx^2 + dy^2 <= r^2. For r = 2 the spans are 2, 1, 0, a disc of
        // 5 + 2 * 3 + 2 * 1 = 13 pixels.
        while (dx + 1 <= r && (dx + 1) * (dx + 1) + dy * dy <= r * r)
            ++dx;
        span[(std::size_t) dy] = dx;
    }
    const int width = image->getWidth(), height = image->getHeight();
    oilPaintRows(*image, [&](int x, int y, const SxRgbaPixel* copy, const std::uint8_t* levels,
                             LevelHistogram& histogram) {
        for (int row = std::max(0, y - r); row <= std::min(height - 1, y + r); ++row)
        {
            const int s = span[(std::size_t) std::abs(row - y)];
            const std::ptrdiff_t base = (std::ptrdiff_t) row * width;
            for (int col = std::max(0, x - s); col <= std::min(width - 1, x + s); ++col)
                histogram.add(levels[base + col], copy[base + col]);
        }
    });
}

WeightedMaskThread::WeightedMaskThread(SxImageRgbaBytes* imageIn, const SxImageAlphaByte* maskIn, float sizeIn)
    : juce::Thread("WeightedMaskThread"), image(imageIn), mask(maskIn), size(sizeIn)
{
}

WeightedMaskThread::~WeightedMaskThread()
{
    // A negative timeout waits without limit. run does not poll for the exit request, so a started
    // filter finishes first; the image and mask, held as plain pointers, must outlive this object.
    stopThread(-1);
}

void WeightedMaskThread::run()
{
    oilPaintWithMask(image, mask, size);
}

void SxImageRgbaBytes::oilPaintFilter(const SxImageAlphaByte* mask, float size)
{
    // The mask has to be checked here, before it is copied.
    if (mask == nullptr || !(size >= 1.0f))
        return;
    // The worker reads a mask of its own.
    SxImageAlphaByte maskCopy(mask);
    // The worker for the upper part gets maskCopy and the other part reads the caller's mask.
    // maskCopy is a local passed by address, so the worker must have ended before this function
    // returns.
    filterInTwoRowParts(
        *this, (int) std::min(size, 4096.0f),
        [&](SxImageRgbaBytes& upper) { return std::make_unique<WeightedMaskThread>(&upper, &maskCopy, size); },
        [&](SxImageRgbaBytes& part) { oilPaintWithMask(&part, mask, size); });
}
