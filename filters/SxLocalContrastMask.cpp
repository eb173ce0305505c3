/*
 * Turns a grey picture into a black, grey and white mask by comparing a fine and a coarse blur of
 * it. computeMask drives the path: blurBoth replaces the grey plane with its fine blur and fills a
 * second plane with the coarse one, ratioThresholds derives two ramp widths from the fine/coarse
 * ratios of the whole picture, and maskValue maps each pixel's two blurred bytes to its output.
 * The ramp widths depend on the whole picture, so they must be final before any pixel is stored.
 * The public functions check sizes, build a private grey plane and supply the store step.
 */
#include "filters/SxLocalContrastMask.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRecursiveGaussian.h"

namespace
{
using Coefficients = SxRecursiveGaussianCoefficients;

// Columns filtered side by side in one walk down the picture.
constexpr int blurColumnStripe = 32;
// Ratio statistics: 2000 bins of a thousandth.
constexpr int ratioBins = 2000;

// The sigma at which the Gaussian falls to 1/255 at distance radius.
double sigmaForRadius(float radius)
{
    // Solves exp(-r*r / (2 * sigma*sigma)) = 1/255 for sigma, which is r divided by about 3.329:
    // radius 2 gives about 0.60, radius 11 about 3.30.
    const double r = radius;
    return std::sqrt(r * r / (-2.0 * std::log(1.0 / 255.0)));
}

Coefficients coefficientsFor(double sigma)
{
    Coefficients c;
    computeRecursiveGaussianCoefficients(c.causal, c.antiCausal, c.causalDenominators, c.antiCausalDenominators,
                                         c.causalBoundary, c.antiCausalBoundary, sigma);
    return c;
}

// One line of n samples (x[k] at x[k * step]) filtered with one coefficient
// set: the causal sums into y, the anti-causal sums into z. The samples
// before and after the line are taken as its first and last sample. The
// first and last four samples take the general form; the ones between, the
// same sums written out in the same order.
template <typename Sample>
void filterLine(const Sample* x, std::ptrdiff_t step, int n, const Coefficients& c, double* y, double* z)
{
    // Needs n of at least 1 and room for n values in y and z, which must not overlap x. Nothing is
    // written back to x, so a caller may store the result over the line once both sums are
    // complete.
    const double* nc = c.causal;
    const double* m = c.antiCausal;
    const double* d = c.causalDenominators;
    const double* da = c.antiCausalDenominators;
    auto at = [x, step](int k) { return static_cast<double>(x[static_cast<std::ptrdiff_t>(k) * step]); };
    const double first = at(0);
    const double last = at(n - 1);
    // Taps that reach before the line use first as the sample, and causalBoundary[i] * first
    // stands in for the missing feedback d[i] * y[k - i]. At k = 1, taps 0 and 1 use real samples
    // and taps 2 to 4 use the substitute.
    auto causalAt = [&](int k) {
        double sum = 0.0;
        const int taps = std::min(k, 4);
        for (int i = 0; i <= taps; ++i)
            sum += nc[i] * at(k - i);
        for (int i = 1; i <= taps; ++i)
            sum -= d[i] * y[k - i];
        for (int i = k + 1; i <= 4; ++i)
            sum += (nc[i] - c.causalBoundary[i]) * first;
        return sum;
    };
    // Starts at tap 1 because the centre sample is already counted by nc[0] in the causal sum. At
    // k = n - 1 there are no real taps, so all four come from last.
    auto antiCausalAt = [&](int k) {
        double sum = 0.0;
        const int taps = std::min(n - 1 - k, 4);
        for (int i = 1; i <= taps; ++i)
            sum += m[i] * at(k + i) - da[i] * z[k + i];
        for (int i = n - k; i <= 4; ++i)
            sum += (m[i] - c.antiCausalBoundary[i]) * last;
        return sum;
    };

    // Ascending order is required, as y[k] feeds on earlier y values. The min covers lines shorter
    // than four samples.
    for (int k = 0; k < std::min(n, 4); ++k)
        y[k] = causalAt(k);
    // From k = 4 on, k - 4 is a valid index and no boundary term is needed. Reordering the
    // additions could change the rounding and so the stored bytes.
    for (int k = 4; k < n; ++k)
    {
        double sum = 0.0;
        sum += nc[0] * at(k);
        sum += nc[1] * at(k - 1);
        sum += nc[2] * at(k - 2);
        sum += nc[3] * at(k - 3);
        sum += nc[4] * at(k - 4);
        sum -= d[1] * y[k - 1];
        sum -= d[2] * y[k - 2];
        sum -= d[3] * y[k - 3];
        sum -= d[4] * y[k - 4];
        y[k] = sum;
    }
    // Runs from the end because z[k] feeds on later z values. With n = 10 this covers 9 to 6 and
    // the next loop 5 to 0; with n of 4 or less it covers the whole line.
    for (int k = n - 1; k >= std::max(0, n - 4); --k)
        z[k] = antiCausalAt(k);
    // Each tap's sample and feedback are combined before being added, as in antiCausalAt; the
    // causal side adds all samples first and then subtracts the feedback.
    for (int k = n - 5; k >= 0; --k)
    {
        double sum = 0.0;
        sum += m[1] * at(k + 1) - da[1] * z[k + 1];
        sum += m[2] * at(k + 2) - da[2] * z[k + 2];
        sum += m[3] * at(k + 3) - da[3] * z[k + 3];
        sum += m[4] * at(k + 4) - da[4] * z[k + 4];
        z[k] = sum;
    }
}

// Both blurs of the grey values: fine (in place) with the first set, coarse
// (into coarse) with the second, first down every column, then along every
// row, each pass storing bytes. Lines are independent, so they are spread
// over the worker threads; every line is computed alike on any thread.
void blurBoth(std::vector<std::uint8_t>& fine, std::vector<std::uint8_t>& coarse, int width, int height,
              const Coefficients& fineSet, const Coefficients& coarseSet)
{
    // Rounded up so that a partial stripe is kept: width 70 gives 3 stripes, the last holding
    // columns 64 to 69.
    const int stripes = (width + blurColumnStripe - 1) / blurColumnStripe;
    sxParallelRows(
        0, stripes,
        [&](int firstStripe, int endStripe) {
            // Scratch lines belong to one call of the lambda, so concurrent calls share no
            // buffers.
            std::vector<double> y(static_cast<size_t>(height)), z(static_cast<size_t>(height));
            std::vector<std::uint8_t> column(static_cast<size_t>(height));
            for (int s = firstStripe; s < endStripe; ++s)
                for (int x = s * blurColumnStripe; x < std::min(width, (s + 1) * blurColumnStripe); ++x)
                {
                    std::uint8_t* fineColumn = fine.data() + x;
                    std::uint8_t* coarseColumn = coarse.data() + x;
                    // Both filters need the original column, but storing the fine result
                    // overwrites it, hence the copy.
                    for (int r = 0; r < height; ++r)
                        column[static_cast<size_t>(r)] = fineColumn[static_cast<std::ptrdiff_t>(r) * width];
                    filterLine(column.data(), 1, height, fineSet, y.data(), z.data());
                    storeRecursiveGaussianLine(y.data(), z.data(), fineColumn, width, height);
                    filterLine(column.data(), 1, height, coarseSet, y.data(), z.data());
                    storeRecursiveGaussianLine(y.data(), z.data(), coarseColumn, width, height);
                }
        },
        1);
    // A row crosses every stripe, so this pass depends on the column pass being complete.
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        std::vector<double> y(static_cast<size_t>(width)), z(static_cast<size_t>(width));
        for (int r = firstRow; r < endRow; ++r)
        {
            std::uint8_t* fineRow = fine.data() + static_cast<std::ptrdiff_t>(r) * width;
            std::uint8_t* coarseRow = coarse.data() + static_cast<std::ptrdiff_t>(r) * width;
            // No copy is needed here: each plane now has its own vertically blurred row, and
            // filterLine has finished reading it before the store overwrites it.
            filterLine(fineRow, 1, width, fineSet, y.data(), z.data());
            storeRecursiveGaussianLine(y.data(), z.data(), fineRow, 1, width);
            filterLine(coarseRow, 1, width, coarseSet, y.data(), z.data());
            storeRecursiveGaussianLine(y.data(), z.data(), coarseRow, 1, width);
        }
    });
}

// The defaults stand when the picture has no pixels on that side of 0.75; a bright of 0 makes
// maskValue return white for any ratio from 0.75 up.
struct Thresholds
{
    double dark = 1.0;   // T: how far below the 0.75 ratio a pixel turns black
    double bright = 0.0; // U: how far above it a pixel turns white
};

Thresholds ratioThresholds(const std::vector<std::uint8_t>& fine, const std::vector<std::uint8_t>& coarse,
                           float whiteShare)
{
    std::vector<long long> darkBins(ratioBins, 0), brightBins(ratioBins, 0);
    long long darkCount = 0, brightCount = 0;
    for (size_t p = 0; p < fine.size(); ++p)
    {
        // Avoids a division by zero; maskValue makes these pixels black whatever the thresholds
        // are.
        if (coarse[p] == 0)
            continue;
        // Ratios of 2 or more enter neither the bins nor the counts, which keeps the index below
        // ratioBins. Fine 90 over coarse 160 is 0.5625 and lands in bin 562.
        const double ratio = static_cast<double>(fine[p]) / static_cast<double>(coarse[p]);
        if (ratio < 0.75)
        {
            ++darkBins[static_cast<size_t>(ratio * 1000.0)];
            ++darkCount;
        }
        else if (ratio < 2.0)
        {
            ++brightBins[static_cast<size_t>(ratio * 1000.0)];
            ++brightCount;
        }
    }

    Thresholds t;
    // Finds the lowest bin at which more than a quarter of the dark pixels have been passed. With
    // 8 dark pixels, two give exactly 0.25 and do not suffice; if the third lies in bin 500, dark
    // becomes 0.25 and ratios up to 0.5 turn black.
    if (darkCount != 0)
    {
        t.dark = 0.0;
        long long running = 0;
        for (int k = 0; k < ratioBins; ++k)
        {
            running += darkBins[static_cast<size_t>(k)];
            if (static_cast<double>(running) / static_cast<double>(darkCount) > 0.25)
            {
                t.dark = 0.75 - k / 1000.0;
                break;
            }
        }
    }
    // A white share of 0.25 gives q = 0.75. With 8 bright pixels the seventh lowest is the first
    // to exceed it; in bin 950 it sets bright to 0.2, so ratios from 0.95 up turn white. A share
    // of 1 skips the search and leaves bright at 0.
    const float q = 1.0f - whiteShare;
    if (q != 0.0f && brightCount != 0)
    {
        // Stays at 1 when the running share cannot exceed q, as with a white share of 0; full
        // white then starts at ratio 1.75.
        t.bright = 1.0;
        long long running = 0;
        for (int k = 0; k < ratioBins; ++k)
        {
            running += brightBins[static_cast<size_t>(k)];
            if (static_cast<double>(q) < static_cast<double>(running) / static_cast<double>(brightCount))
            {
                t.bright = k / 1000.0 - 0.75;
                break;
            }
        }
    }
    return t;
}

std::uint8_t maskValue(std::uint8_t fineValue, std::uint8_t coarseValue, const Thresholds& t)
{
    // Also keeps the divisor below from being 0. Over a coarse value of 1 or 2, a single grey step
    // would move the ratio by at least 0.5.
    if (coarseValue < 3)
        return 0;
    const double f = fineValue;
    const double ratio = f / static_cast<double>(coarseValue);
    double value;
    if (ratio < 0.75)
    {
        // The share falls linearly from 1 at ratio 0.75 to 0 at 0.75 - dark. With dark 0.25, fine
        // 60 over coarse 96 has ratio 0.625, share 0.5 and value 30.
        const double share = t.dark == 0.0 ? 0.0 : (t.dark - std::min(t.dark, 0.75 - ratio)) / t.dark;
        value = f * share;
    }
    else
    {
        // Blends from the fine value towards 255 as the ratio rises. With bright 0.25, fine 105
        // over coarse 120 has ratio 0.875, w = 0.5 and value 180. The zero test avoids 0 / 0 at
        // ratio 0.75.
        const double w = t.bright == 0.0 ? 1.0 : std::min(t.bright, ratio - 0.75) / t.bright;
        value = 255.0 - (255.0 - f) * (1.0 - w);
    }
    // The cast drops the fraction instead of rounding.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
}

// Lightness of a pixel: the mean of its largest and smallest channel, halves up.
std::uint8_t lightnessOf(const SxRgbaPixel& p)
{
    // Held as int because the sum can reach 511. Channels 10, 200 and 35 give (200 + 10 + 1) / 2 =
    // 105.
    const int high = std::max({p.red, p.green, p.blue});
    const int low = std::min({p.red, p.green, p.blue});
    return static_cast<std::uint8_t>((high + low + 1) / 2);
}

// The whole filter over grey values given in fine; calls store(pixel index,
// mask value) for every pixel.
template <typename Store>
void computeMask(std::vector<std::uint8_t>& fine, int width, int height, float largeRadius, float sharpness,
                 float whiteShare, Store&& store)
{
    std::vector<std::uint8_t> coarse(fine.size(), 0);
    // Sharpness 0 gives radius 11, 0.5 gives 6, and from 0.9 up the floor holds it at 2.
    const float fineRadius = std::max(1.0f, 10.0f * (1.0f - sharpness)) + 1.0f;
    // The sign of largeRadius has no effect, and the added 1 keeps the radius, and with it sigma,
    // above 0 when it is 0.
    const float coarseRadius = std::fabs(largeRadius) + 1.0f;
    blurBoth(fine, coarse, width, height, coefficientsFor(sigmaForRadius(fineRadius)),
             coefficientsFor(sigmaForRadius(coarseRadius)));
    const Thresholds t = ratioThresholds(fine, coarse, whiteShare);
    // store may run on several threads at once, so it must touch nothing but the pixel it is
    // given.
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (size_t p = static_cast<size_t>(firstRow) * static_cast<size_t>(width);
             p < static_cast<size_t>(endRow) * static_cast<size_t>(width); ++p)
            store(p, maskValue(fine[p], coarse[p], t));
    });
}

template <typename Source, typename Destination>
bool sameUsableSize(const Source& source, const Destination& destination)
{
    // Positive sizes also guarantee filterLine its first and last sample. Callers return on false
    // with the destination untouched.
    return source.getData() != nullptr && destination.getData() != nullptr && source.getWidth() > 0
           && source.getHeight() > 0 && source.getWidth() == destination.getWidth()
           && source.getHeight() == destination.getHeight();
}

std::vector<std::uint8_t> lightnessPlane(const SxImageRgbaBytes& source)
{
    const SxRgbaPixel* pixels = source.getData();
    std::vector<std::uint8_t> grey(static_cast<size_t>(source.getWidth()) * static_cast<size_t>(source.getHeight()));
    for (size_t p = 0; p < grey.size(); ++p)
        grey[p] = lightnessOf(pixels[p]);
    return grey;
}
} // namespace

void computeLocalContrastMask(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float largeRadius,
                              float sharpness, float whiteShare)
{
    if (!sameUsableSize(source, destination))
        return;
    const int width = source.getWidth(), height = source.getHeight();
    // The blur works in place, so it runs on a copy; this also lets source and destination be the
    // same image.
    std::vector<std::uint8_t> fine(source.getData(),
                                   source.getData() + static_cast<std::ptrdiff_t>(width) * height);
    std::uint8_t* out = destination.getData();
    computeMask(fine, width, height, largeRadius, sharpness, whiteShare,
                [out](size_t p, std::uint8_t value) { out[p] = value; });
}

void localContrastMaskDefaults(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float scale)
{
    // Sharpness 1 means the smallest fine radius, 2, and about the top quarter of the bright
    // pixels becomes fully white.
    computeLocalContrastMask(source, destination, scale, 1.0f, 0.25f);
}

void computeLocalContrastMaskFromRgba(const SxImageRgbaBytes& source, SxImageAlphaByte& destination,
                                      float largeRadius, float sharpness, float whiteShare)
{
    if (!sameUsableSize(source, destination))
        return;
    // Alpha plays no part in the grey value, so transparent pixels influence the blurs and
    // thresholds like opaque ones.
    std::vector<std::uint8_t> fine = lightnessPlane(source);
    std::uint8_t* out = destination.getData();
    computeMask(fine, source.getWidth(), source.getHeight(), largeRadius, sharpness, whiteShare,
                [out](size_t p, std::uint8_t value) { out[p] = value; });
}

void computeLocalContrastRgba(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float largeRadius,
                              float sharpness, float whiteShare)
{
    if (!sameUsableSize(source, destination))
        return;
    std::vector<std::uint8_t> fine = lightnessPlane(source);
    // Each pixel's alpha is read before the pixel is written, so the
    // destination may be the source itself.
    const SxRgbaPixel* in = source.getData();
    SxRgbaPixel* out = destination.getData();
    // The mask value goes into all three colour channels, giving a grey picture with the source's
    // alpha.
    computeMask(fine, source.getWidth(), source.getHeight(), largeRadius, sharpness, whiteShare,
                [in, out](size_t p, std::uint8_t value) { out[p] = SxRgbaPixel::fromArgb(in[p].alpha, value, value, value); });
}
