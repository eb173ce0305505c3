/*
 * Turns colour channels into dot patterns by comparing them with thresholds, and scatters pixels
 * at random. For a screen, a spot function is sampled over one cell and becomes a matrix of
 * threshold bytes; a coverage object smooths that matrix into an output byte for each cell
 * position and channel value; the pixel loop then only rotates its position into the cell and
 * looks the byte up. The plain threshold takes its limits from an image instead and gives just 0
 * or 255. Screens and thresholds run their rows in parallel, while the scatter must run in order
 * because it draws from a shared generator and overwrites its own input.
 */
#include "image/SxHalftone.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
constexpr double pi = 3.141592653589793;

// Highest at the centre (1) and lowest at the corners (-1). Low values become low thresholds, so
// the corners turn light first and a dark dot shrinks toward the centre as the channel value
// rises.
double roundSpot(double x, double y)
{
    return 1.0 - (x * x + y * y);
}

double lineSpot(double, double y)
{
    return std::abs(y);
}

// The share of the -1..1 square whose |x| + |y| is at most s: s = 1 gives 0.5 from either branch,
// and s = 2, the corner, gives 1. The value is thus already an evenly spread rank, which is why
// this spot is marked direct and needs no sorting.
double diamondSpot(double x, double y)
{
    const double s = std::abs(x) + std::abs(y);
    return s <= 1.0 ? s * s / 2.0 : (2.0 * s * s - 4.0 * (s - 1.0) * (s - 1.0)) / 4.0;
}

double cornerSpot(double x, double y)
{
    return (std::abs(x) - 1.0) * (std::abs(x) - 1.0) + (std::abs(y) - 1.0) * (std::abs(y) - 1.0) - 1.0;
}

// Inside the diamond |x| + |y| <= 1 the round spot is never below 0; outside it the corner spot is
// never above 0. The two parts therefore rank one after the other, and at half tone the dots meet
// as a checkerboard.
double euclideanSpot(double x, double y)
{
    return std::abs(x) + std::abs(y) > 1.0 ? cornerSpot(x, y) : roundSpot(x, y);
}

// The three bands do not overlap in value: the inner one stays above 0.43, the outer one below
// -0.4. In the middle the factor 0.76 ranks (0, 1) at 0.24 above (1, 0) at 0, so neighbouring dots
// join along one axis before the other.
double psDiamondSpot(double x, double y)
{
    const double s = std::abs(x) + std::abs(y);
    if (s <= 0.75)
        return roundSpot(x, y);
    if (s <= 1.23)
        return 1.0 - (0.76 * std::abs(y) + std::abs(x));
    return cornerSpot(x, y);
}

const SxHalftoneSpot spots[halftoneSpotCount] = {
    {"Round", roundSpot, false},
    {"Line", lineSpot, false},
    {"Diamond", diamondSpot, true},
    {"PS Square (Euclidean Dot)", euclideanSpot, false},
    {"PS Diamond", psDiamondSpot, false},
};

// The % operator keeps the sign of v, so a negative remainder is shifted up: -3 with n = 8 gives
// 5. n must be above 0.
int wrap(long long v, int n) noexcept
{
    const long long r = v % n;
    return (int) (r < 0 ? r + n : r);
}

// The coverage of every channel value at every screen position: for the
// window of sample offsets around a position, the tent-weighted share of the
// thresholds below the value. Tabled per position when the screen is small
// enough (n x n x 256 bytes), else summed per pixel.
class HalftoneCoverage
{
public:
    // The tent weights of one axis add up to (h + 1) squared, so norm is the weight of the whole
    // window. With 4 samples h is 2, the weights are 1 2 3 2 1 = 9, and norm is 81. Members are
    // initialised in declaration order, so h must stay declared before norm.
    HalftoneCoverage(std::vector<std::uint8_t> matrixIn, int nIn, int samples)
        : matrix(std::move(matrixIn)), n(nIn), h(samples / 2), norm((h + 1) * (h + 1) * (h + 1) * (h + 1))
    {
        if ((long long) n * n <= tableLimit)
        {
            table.resize((std::size_t) n * n * 256);
            // Each worker writes only the table rows of its own q values, so the fill needs no
            // lock.
            sxParallelRows(0, n, [this](int from, int to) {
                for (int q = from; q < to; ++q)
                    for (int p = 0; p < n; ++p)
                        fillTableAt(p, q);
            });
        }
    }

    // p and q must already be wrapped to 0..n - 1 and c must be 0..255, as they index the table
    // directly. Both paths give the same byte. Built matrices hold no threshold above 254, so c =
    // 255 yields full 255, and c = 0 yields 0.
    std::uint8_t at(int p, int q, int c) const noexcept
    {
        if (!table.empty())
            return table[((std::size_t) q * n + p) * 256 + c];
        long long sum = 0;
        forWindow(p, q, [&](int threshold, int weight) {
            if (threshold < c)
                sum += weight;
        });
        return (std::uint8_t) std::min<long long>(255, sum / norm);
    }

private:
    static constexpr long long tableLimit = 256 * 256;

    std::vector<std::uint8_t> matrix;
    int n;
    int h;
    long long norm;
    std::vector<std::uint8_t> table;

    // Positions wrap at the matrix edges because the cell repeats across the image. The factor 255
    // is already in the weight, so dividing a sum by norm gives a byte directly.
    template <typename F>
    void forWindow(int p, int q, F f) const
    {
        for (int dy = -h; dy <= h; ++dy)
        {
            const std::uint8_t* row = matrix.data() + (std::size_t) wrap(q + dy, n) * n;
            for (int dx = -h; dx <= h; ++dx)
                f(row[wrap(p + dx, n)], (h - std::abs(dx) + 1) * (h - std::abs(dy) + 1) * 255);
        }
    }

    void fillTableAt(int p, int q)
    {
        // A threshold counts for values above it, so its weight is filed one place higher;
        // threshold 255 lands in entry 256, hence 257 entries. The running sum then gives all 256
        // results from a single pass over the window.
        long long weightBelow[257] = {};
        forWindow(p, q, [&](int threshold, int weight) { weightBelow[threshold + 1] += weight; });
        std::uint8_t* out = table.data() + ((std::size_t) q * n + p) * 256;
        long long sum = 0;
        for (int c = 0; c < 256; ++c)
        {
            sum += weightBelow[c]; // thresholds below c
            out[c] = (std::uint8_t) std::min<long long>(255, sum / norm);
        }
    }
};
} // namespace

const SxHalftoneSpot& getHalftoneSpot(int spotIndex) noexcept
{
    return spots[spotIndex >= 0 && spotIndex < halftoneSpotCount ? spotIndex : 0];
}

int compareSpotCells(const SxSpotCell& a, const SxSpotCell& b) noexcept
{
    return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
}

std::vector<std::uint8_t> buildSpotThresholdMatrix(int spotIndex, int n)
{
    n = std::max(1, n);
    std::vector<std::uint8_t> matrix((std::size_t) n * n, 0);
    if (n == 1)
        return matrix;
    const SxHalftoneSpot& spot = getHalftoneSpot(spotIndex);
    std::vector<SxSpotCell> cells((std::size_t) n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            // Dividing by n - 1 puts the first and last samples exactly on -1 and 1: n = 5 gives
            // -1, -0.5, 0, 0.5, 1. The early return for a single cell keeps the divisor from being
            // 0.
            const double x = ((double) j / (n - 1) - 0.5) * 2.0;
            const double y = ((double) i / (n - 1) - 0.5) * 2.0;
            cells[(std::size_t) i * n + j] = {std::clamp(spot.function(x, y), -1.0, 1.0), i * n + j};
        }
    if (spot.direct)
    {
        for (const SxSpotCell& cell : cells)
            matrix[(std::size_t) cell.index] = (std::uint8_t) std::max(0, (int) (cell.value * 254.0));
        return matrix;
    }
    // Symmetric spots give many equal values; the stable sort fixes their order, so the same spot
    // and size repeat the same matrix.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const SxSpotCell& a, const SxSpotCell& b) { return compareSpotCells(a, b) < 0; });
    // Ranks are spread evenly over 0..254: four cells get 0, 63, 127 and 191. The product needs 64
    // bits, since 4096 x 4096 x 255 exceeds a 32-bit int.
    const long long cellCount = (long long) n * n;
    for (long long k = 0; k < cellCount; ++k)
        matrix[(std::size_t) cells[(std::size_t) k].index] = (std::uint8_t) (k * 255 / cellCount);
    return matrix;
}

void applyHalftoneScreen(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source, float cellSize, int samples,
                         int screenType, int spotIndex)
{
    if (destination == nullptr || source == nullptr)
        return;
    const int width = std::min(destination->getWidth(), source->getWidth());
    const int height = std::min(destination->getHeight(), source->getHeight());
    if (width <= 0 || height <= 0)
        return;
    samples = std::max(1, samples);
    // The cell is measured in samples, not pixels, so fractional sizes can be kept: cellSize 6.5
    // with 4 samples gives n = 26.
    const double period = std::max(1.0, std::abs((double) cellSize));
    // A screen cell of more than 4096 samples a side would only spend memory
    // (its matrix grows with the square): larger cells are held at that.
    const int n = (int) std::lround(std::min(period * samples, 4096.0));
    const HalftoneCoverage coverage(buildSpotThresholdMatrix(spotIndex, n), n, samples);

    const bool mono = screenType == 0 || screenType == 3;
    double angles[3] = {15.0, 75.0, 0.0};
    if (mono)
        angles[0] = angles[1] = angles[2] = screenType == 0 ? 15.0 : 45.0;
    double cosines[3], sines[3];
    for (int c = 0; c < 3; ++c)
    {
        cosines[c] = std::cos(angles[c] * pi / 180.0);
        sines[c] = std::sin(angles[c] * pi / 180.0);
    }

    // Each pixel reads only its own source pixel, so destination may be source.
    sxParallelPixelRows(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            const SxRgbaPixel* in = source->getData() + (std::ptrdiff_t) y * source->getWidth();
            SxRgbaPixel* out = destination->getData() + (std::ptrdiff_t) y * destination->getWidth();
            const double v = (double) y * samples;
            for (int x = 0; x < width; ++x)
            {
                const double u = (double) x * samples;
                int p[3], q[3];
                for (int c = 0; c < (mono ? 1 : 3); ++c)
                {
                    // Rotates the sample position by the channel's angle, rounds to the nearest
                    // sample and wraps it into the cell. At 0 degrees, x = 7 with 4 samples and n
                    // = 26 gives 28, then 2.
                    p[c] = wrap((long long) std::floor(u * cosines[c] + v * sines[c] + 0.5), n);
                    q[c] = wrap((long long) std::floor(v * cosines[c] - u * sines[c] + 0.5), n);
                }
                // With one shared screen only entry 0 of p and q is filled, so green and blue must
                // read that entry too.
                const int r = mono ? 0 : 1, b = mono ? 0 : 2;
                const SxRgbaPixel s = in[x];
                out[x] = SxRgbaPixel{s.alpha, coverage.at(p[0], q[0], s.red), coverage.at(p[r], q[r], s.green),
                                     coverage.at(p[b], q[b], s.blue)};
            }
        }
    });
}

void thresholdByMask(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination,
                     const SxImageAlphaByte* thresholds)
{
    if (source == nullptr || destination == nullptr || thresholds == nullptr || thresholds->getWidth() <= 0 ||
        thresholds->getHeight() <= 0)
        return;
    const int width = std::min(destination->getWidth(), source->getWidth());
    const int height = std::min(destination->getHeight(), source->getHeight());
    sxParallelPixelRows(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int t = thresholds->samplePixel((float) x, (float) y, 3);
                const SxRgbaPixel s = source->getData()[x + (std::ptrdiff_t) y * source->getWidth()];
                // The comparison is strict: a channel value of 0 stays 0 under any threshold, and
                // a threshold of 255 gives 0 even for a value of 255.
                const auto level = [t](int c) { return (std::uint8_t) (t < c ? 255 : 0); };
                destination->getData()[x + (std::ptrdiff_t) y * destination->getWidth()] =
                    SxRgbaPixel{s.alpha, level(s.red), level(s.green), level(s.blue)};
            }
    });
}

namespace
{
// Moves each pixel to a random offset within radius, in row order, in place:
// pixels visited later may already hold moved values. angleSpan is the range
// of the random angle (from -pi). Draws from the shared generator, seeded
// first, so a seed repeats its scatter.
template <typename Pixel>
void scatterInPlace(Pixel* data, int width, int height, float radius, int seed, double angleSpan)
{
    seedSharedRandom(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Three numbers are drawn for each pixel even when its move is dropped, so later
            // pixels get the same draws whatever happens to earlier ones.
            const double a = nextSharedRandomFloat() * angleSpan - pi;
            const double r2 = nextSharedRandomFloat();
            const double r3 = nextSharedRandomFloat();
            // The length may be negative, pointing the move the opposite way. With radius 3, a
            // draw of 0.25 gives -1.5; at sine -1 that is 1.5, floored to 1. Flooring leans toward
            // negative offsets.
            const double dx = std::floor(std::sin(a) * (2.0 * r2 * radius - radius));
            const double dy = std::floor(std::cos(a) * (2.0 * r3 * radius - radius));
            const double tx = x + dx, ty = y + dy;
            // The pixel is copied, not swapped: its old place keeps its value until another pixel
            // lands there. Bounds are tested as doubles, before the conversion to an index.
            if (tx >= 0.0 && ty >= 0.0 && tx < width && ty < height)
                data[(std::ptrdiff_t) ty * width + (std::ptrdiff_t) tx] = data[(std::ptrdiff_t) y * width + x];
        }
}
} // namespace

void SxImageRgbaBytes::scatterPixels(float radius, int seed)
{
    // Half a turn of angles suffices to reach both sides, as the lengths take either sign. Masks
    // use a full turn, so the same seed scatters a mask differently from a colour image.
    scatterInPlace(getData(), getWidth(), getHeight(), radius, seed, pi);
}

void SxImageAlphaByte::scatterPixels(float radius, int seed)
{
    scatterInPlace(getData(), getWidth(), getHeight(), radius, seed, 2.0 * pi);
}
