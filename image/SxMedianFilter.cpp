#include "image/SxMedianFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxTwoThreadSplit.h"

void histogramMulAdd(int factor, const std::uint32_t* source, std::uint32_t* destination) noexcept
{
    // A plain loop over 16 counts: the compiler turns it into vector code.
    const auto f = static_cast<std::uint32_t>(factor);
    for (int k = 0; k < 16; ++k)
        destination[k] += f * source[k];
}

namespace
{
void histogramAdd(const std::uint32_t* source, std::uint32_t* destination) noexcept
{
    for (int k = 0; k < 16; ++k)
        destination[k] += source[k];
}

void histogramSub(const std::uint32_t* source, std::uint32_t* destination) noexcept
{
    for (int k = 0; k < 16; ++k)
        destination[k] -= source[k];
}

// The bytes of a pixel that a median filters: channels bytes from byte
// first of each pixel of step bytes (the others are neither read nor written).
struct MedianBytes
{
    int step = 1;
    int first = 0;
    int channels = 1;
};

// Output rows [firstRow, endRow) of one strip; rows beyond 0 .. height - 1
// repeat the edge row, so bands of rows are independent of each other.
void medianStripRows(const std::uint8_t* source, std::uint8_t* destination, int n, int height,
                     std::ptrdiff_t sourceStride, std::ptrdiff_t destinationStride, int r, MedianBytes bytes,
                     bool padLeft, bool padRight, int firstRow, int endRow)
{
    const int channels = bytes.channels;
    source += bytes.first;
    destination += bytes.first;
    if (n <= 0 || height <= 0 || firstRow >= endRow)
        return;
    const auto cols = static_cast<std::size_t>(n);
    const auto chs = static_cast<std::size_t>(channels);
    // Coarse counts [column][channel][16]; fine counts [channel][bin][column][16].
    std::vector<std::uint32_t> coarse(cols * chs * 16);
    std::vector<std::uint32_t> fine(chs * 16 * cols * 16);
    const auto coarseOf = [&](int column, int channel) {
        return coarse.data() + (static_cast<std::size_t>(column) * chs + static_cast<std::size_t>(channel)) * 16;
    };
    const auto fineOf = [&](int channel, int bin, int column) {
        return fine.data() +
               ((static_cast<std::size_t>(channel) * 16 + static_cast<std::size_t>(bin)) * cols +
                static_cast<std::size_t>(column)) *
                   16;
    };
    const auto clampRow = [height](int y) { return std::clamp(y, 0, height - 1); };
    const auto addRow = [&](int y, std::uint32_t delta) {
        const std::uint8_t* row = source + clampRow(y) * sourceStride;
        for (int x = 0; x < n; ++x)
            for (int c = 0; c < channels; ++c)
            {
                const int v = row[x * bytes.step + c];
                coarseOf(x, c)[v >> 4] += delta;
                fineOf(c, v >> 4, x)[v & 15] += delta;
            }
    };
    // The column windows before the first output row: rows firstRow - r - 1 .. firstRow + r - 1.
    for (int y = firstRow - r - 1; y <= firstRow + r - 1; ++y)
        addRow(y, 1u);

    const int threshold = 2 * r * (r + 1);
    const int firstColumn = padLeft ? 0 : r;
    const int endColumn = padRight ? n : n - r;
    struct KernelHistogram
    {
        std::uint32_t coarse[16];
        std::uint32_t fine[16][16];
        int lastUpdated[16];
    };
    std::vector<KernelHistogram> kernels(chs);
    for (int y = firstRow; y < endRow; ++y)
    {
        addRow(y - r - 1, static_cast<std::uint32_t>(-1)); // the count wraps back: a removal
        addRow(y + r, 1u);
        for (int c = 0; c < channels; ++c)
        {
            KernelHistogram& kernel = kernels[static_cast<std::size_t>(c)];
            std::memset(&kernel, 0, sizeof(kernel));
            if (padLeft)
                histogramMulAdd(r, coarseOf(0, c), kernel.coarse);
            for (int x = 0; x < (padLeft ? r : 2 * r); ++x)
                histogramAdd(coarseOf(std::min(x, n - 1), c), kernel.coarse);
            for (int k = 0; k < 16; ++k)
                histogramMulAdd(2 * r + 1, fineOf(c, k, 0), kernel.fine[k]);
        }
        std::uint8_t* out = destination + y * destinationStride;
        for (int x = firstColumn; x < endColumn; ++x)
            for (int c = 0; c < channels; ++c)
            {
                KernelHistogram& kernel = kernels[static_cast<std::size_t>(c)];
                histogramAdd(coarseOf(std::min(x + r, n - 1), c), kernel.coarse);
                int sum = 0, k = 0;
                for (; k < 16; ++k)
                {
                    sum += static_cast<int>(kernel.coarse[k]);
                    if (sum > threshold)
                    {
                        sum -= static_cast<int>(kernel.coarse[k]);
                        break;
                    }
                }
                k = std::min(k, 15);
                std::uint32_t* segment = kernel.fine[k];
                int& last = kernel.lastUpdated[k];
                if (last <= x - r)
                {
                    std::memset(segment, 0, sizeof(kernel.fine[k]));
                    const int stop = std::min(x + r + 1, n);
                    for (int column = x - r; column < stop; ++column)
                        histogramAdd(fineOf(c, k, column), segment);
                    if (stop < x + r + 1)
                        histogramMulAdd(x + r + 1 - n, fineOf(c, k, n - 1), segment);
                }
                else
                {
                    for (int column = last; column <= x + r; ++column)
                    {
                        histogramSub(fineOf(c, k, std::max(column - 2 * r - 1, 0)), segment);
                        histogramAdd(fineOf(c, k, std::min(column, n - 1)), segment);
                    }
                }
                last = x + r + 1;
                histogramSub(coarseOf(std::max(x - r, 0), c), kernel.coarse);
                int b = 0;
                for (; b < 15; ++b)
                {
                    sum += static_cast<int>(segment[b]);
                    if (sum > threshold)
                        break;
                }
                out[x * bytes.step + c] = static_cast<std::uint8_t>(16 * k + b);
            }
    }
}

struct MedianStrip
{
    int offset = 0;
    int width = 0;
    bool padLeft = false;
    bool padRight = false;
};

std::vector<MedianStrip> medianStripLayout(int w, int r, std::size_t budgetBytes)
{
    // A radius whose overlap leaves no room in the budget still gets one
    // output column a strip: the strips then take more than the budget.
    const int perStrip = std::max(static_cast<int>(budgetBytes / 1088) - 2 * r, 1);
    const int stripes = std::max(static_cast<int>(std::ceil(static_cast<double>(w - 2 * r) / perStrip)), 1);
    const int stripeWidth = static_cast<int>(std::ceil(static_cast<double>(w + stripes * 2 * r - 2 * r) / stripes));
    std::vector<MedianStrip> strips;
    for (int i = 0;;)
    {
        const int next = i + stripeWidth - 2 * r;
        const bool last = next >= w || w - next < 2 * r + 1 || next <= i;
        strips.push_back({i, last ? w - i : stripeWidth, i == 0, last});
        if (last)
            break;
        i = next;
    }
    return strips;
}
} // namespace

void medianFilterStrip(const std::uint8_t* source, std::uint8_t* destination, int stripWidth, int height,
                       std::ptrdiff_t sourceStride, std::ptrdiff_t destinationStride, int radius, int channels,
                       bool padLeft, bool padRight)
{
    medianStripRows(source, destination, stripWidth, height, sourceStride, destinationStride, std::max(radius, 0),
                    {channels, 0, channels}, padLeft, padRight, 0, height);
}

namespace
{
// Set on the two threads of a threaded median while they filter their parts:
// their strips then wait for the worker pool rather than running alone (the
// parts run side by side on purpose). Plain medians take the pool if free.
thread_local bool filteringSplitPart = false;

struct SplitPartScope
{
    const bool before = filteringSplitPart;
    SplitPartScope() { filteringSplitPart = true; }
    ~SplitPartScope() { filteringSplitPart = before; }
    SplitPartScope(const SplitPartScope&) = delete;
    SplitPartScope& operator=(const SplitPartScope&) = delete;
};

void medianStrips(const std::uint8_t* source, std::uint8_t* destination, int width, int height,
                  std::ptrdiff_t sourceStride, std::ptrdiff_t destinationStride, int radius, MedianBytes bytes,
                  std::size_t budgetBytes)
{
    if (width <= 0 || height <= 0)
        return;
    const int r = std::max(radius, 0);
    const std::vector<MedianStrip> strips = medianStripLayout(width, r, budgetBytes);
    // Bands of rows of a fixed height, so that the work splits the same way
    // on any number of threads; each band starts its column windows afresh.
    constexpr int bandRows = 128;
    const int bands = (height + bandRows - 1) / bandRows;
    const auto stripBands = [&](int firstTask, int endTask) {
        for (int task = firstTask; task < endTask; ++task)
        {
            const MedianStrip& strip = strips[static_cast<std::size_t>(task / bands)];
            const int firstRow = (task % bands) * bandRows;
            const std::ptrdiff_t shift = static_cast<std::ptrdiff_t>(strip.offset) * bytes.step;
            medianStripRows(source + shift, destination + shift, strip.width, height, sourceStride,
                            destinationStride, r, bytes, strip.padLeft, strip.padRight, firstRow,
                            std::min(firstRow + bandRows, height));
        }
    };
    const int tasks = static_cast<int>(strips.size()) * bands;
    if (filteringSplitPart)
        sxParallelRowsWaiting(0, tasks, stripBands, 1);
    else
        sxParallelRows(0, tasks, stripBands, 1);
}

// How a colour median sets the destination's alpha.
enum class MedianAlpha
{
    median,     // filtered as the colour bytes are
    source,     // the source pixel's alpha
    destination // the destination's own alpha, left as it is
};

// The one median of colour images behind medianFilterRgba, medianFilterColor
// and medianFilterSquare: the exact median of the (2r + 1) x (2r + 1) window
// (rank ceil((2r + 1)^2 / 2), edges repeated) over the common area.
void colourMedian(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, int radius, MedianAlpha alpha)
{
    std::unique_ptr<SxImageRgbaBytes> copy;
    if (source == destination)
    {
        copy.reset(source->clone());
        source = copy.get();
    }
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    if (w <= 0 || h <= 0)
        return;
    // Alpha is byte 0 of a pixel, red, green and blue bytes 1 to 3.
    const MedianBytes bytes = alpha == MedianAlpha::median ? MedianBytes{4, 0, 4} : MedianBytes{4, 1, 3};
    medianStrips(source->getRowPointer(0), destination->getRowPointer(0), w, h, source->getLineStride(),
                 destination->getLineStride(), radius, bytes, medianStripBudget);
    if (alpha == MedianAlpha::source)
        for (int y = 0; y < h; ++y)
        {
            const SxRgbaPixel* from = source->getData() + static_cast<std::ptrdiff_t>(y) * source->getWidth();
            SxRgbaPixel* to = destination->getData() + static_cast<std::ptrdiff_t>(y) * destination->getWidth();
            for (int x = 0; x < w; ++x)
                to[x].alpha = from[x].alpha;
        }
}

// The whole radius of a float one, halves away from zero; -1 for a radius
// that the colour medians copy for: not above 0 (or not a number), or three
// times above either side given.
int wholeMedianRadius(float radius, int width, int height)
{
    if (!(radius > 0.0f) || 3.0f * radius > static_cast<float>(width) || 3.0f * radius > static_cast<float>(height))
        return -1;
    return static_cast<int>(std::lround(radius));
}
} // namespace

void medianFilterStrips(const std::uint8_t* source, std::uint8_t* destination, int width, int height,
                        std::ptrdiff_t sourceStride, std::ptrdiff_t destinationStride, int radius, int channels,
                        std::size_t budgetBytes)
{
    medianStrips(source, destination, width, height, sourceStride, destinationStride, radius,
                 {channels, 0, channels}, budgetBytes);
}

void medianFilterRgba(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, int radius)
{
    colourMedian(source, destination, radius, MedianAlpha::median);
}

void medianFilterColor(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius)
{
    const int r = wholeMedianRadius(radius, destination->getWidth(), destination->getHeight());
    if (r < 0)
        destination->copyPixelsFrom(source);
    else
        colourMedian(source, destination, r, MedianAlpha::source);
}

void medianFilterSquare(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius)
{
    const int r = wholeMedianRadius(radius, source->getWidth(), source->getHeight());
    if (r < 0)
        destination->copyPixelsFrom(source);
    else
        colourMedian(source, destination, r, MedianAlpha::destination);
}

void medianFilterAlpha(const SxImageAlphaByte* source, SxImageAlphaByte* destination, int radius)
{
    std::unique_ptr<SxImageAlphaByte> copy;
    if (source == destination)
    {
        copy = std::make_unique<SxImageAlphaByte>(source);
        source = copy.get();
    }
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    if (w <= 0 || h <= 0)
        return;
    medianFilterStrips(source->getData(), destination->getData(), w, h, source->getWidth(), destination->getWidth(),
                       radius, 1);
}

MedianFilterColorThread::MedianFilterColorThread(SxImageRgbaBytes* imageIn, float radiusIn)
    : juce::Thread("MedianFilterColorThread"), image(imageIn), radius(radiusIn)
{
}

MedianFilterColorThread::~MedianFilterColorThread()
{
    stopThread(-1);
}

void MedianFilterColorThread::run()
{
    const SplitPartScope part;
    medianFilterRgba(image, image, static_cast<int>(radius));
}

MedianFilterAlphaThread::MedianFilterAlphaThread(SxImageAlphaByte* imageIn, float radiusIn)
    : juce::Thread("MedianFilterAlphaThread"), image(imageIn), radius(radiusIn)
{
}

MedianFilterAlphaThread::~MedianFilterAlphaThread()
{
    stopThread(-1);
}

void MedianFilterAlphaThread::run()
{
    const SplitPartScope part;
    medianFilterAlpha(image, image, static_cast<int>(radius));
}

// Both forms split at half the height with radius rows of overlap, so each
// part's window never needs a row of the other: the same bytes as one run.
void SxImageRgbaBytes::medianFilterThreaded(int radius)
{
    const int r = std::max(radius, 0);
    filterInTwoRowParts(
        *this, r,
        [r](SxImageRgbaBytes& upper) { return std::make_unique<MedianFilterColorThread>(&upper, (float) r); },
        [r](SxImageRgbaBytes& part) {
            const SplitPartScope scope;
            medianFilterRgba(&part, &part, r);
        });
}

void SxImageAlphaByte::medianFilterThreaded(int radius)
{
    const int r = std::max(radius, 0);
    filterInTwoRowParts(
        *this, r,
        [r](SxImageAlphaByte& upper) { return std::make_unique<MedianFilterAlphaThread>(&upper, (float) r); },
        [r](SxImageAlphaByte& part) {
            const SplitPartScope scope;
            medianFilterAlpha(&part, &part, r);
        });
}
