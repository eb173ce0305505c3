/*
 * Maps brightness or channel values through 256-entry tables, to build band masks and to apply
 * levels to a colour image or an alpha mask. Automatic levels chain the parts: the histogram of a
 * small sample gives the black and white points, these give a table, and applyLevels runs the
 * pixels of the rectangle through it. The tables are filled before the rows go to the worker pool
 * and are only read there, and a row writes just its own pixels, so the workers need no lock.
 */
#include "image/SxLuminanceLevels.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
int brightness(SxRgbaPixel p) noexcept
{
    return (int) ((p.red + p.green + p.blue) / 3.0);
}

// w x 255 truncated into a byte.
std::uint8_t weightByte(double w) noexcept
{
    return (std::uint8_t) std::clamp((int) (w * 255.0), 0, 255);
}

// The mask value of every pixel of image by weight(brightness), into mask
// over the area both share.
template <typename Weight>
void makeBandMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, Weight weight)
{
    // The weight depends on brightness alone, so it is worked out 256 times rather than per pixel.
    // Alpha plays no part, and mask pixels beyond the shared area keep their values.
    std::uint8_t values[256];
    for (int v = 0; v < 256; ++v)
        values[v] = weightByte(weight(v));
    const int width = std::min(image.getWidth(), mask.getWidth());
    const int height = std::min(image.getHeight(), mask.getHeight());
    sxParallelPixelRows(0, height, width, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            const SxRgbaPixel* in = image.getData() + (std::ptrdiff_t) y * image.getWidth();
            std::uint8_t* out = mask.getRowPointer(y);
            for (int x = 0; x < width; ++x)
                out[x] = values[brightness(in[x])];
        }
    });
}

double fade(double distance, int feather) noexcept
{
    return std::clamp(1.0 - distance / feather, 0.0, 1.0);
}

// The rectangle (null: the whole image) cut to integers and to the image:
// x0..x1, y0..y1 inclusive; empty when x1 < x0 or y1 < y0.
struct RowSpan
{
    int x0, y0, x1, y1;
};

RowSpan spanOf(const SxFloatRect* rect, int width, int height) noexcept
{
    if (rect == nullptr)
        return {0, 0, width - 1, height - 1};
    // Clamping as double keeps huge coordinates within int range. The limits lie one step outside
    // the image on purpose: in a width of 100, a left edge of 500 becomes 101 while x1 stays 99,
    // so the span is empty instead of catching the last column.
    const auto cut = [](float v, int hi) { return (int) std::clamp((double) v, -1.0, (double) hi + 1.0); };
    return {std::max(0, cut(rect->left, width)), std::max(0, cut(rect->top, height)),
            std::min(width - 1, cut(rect->right, width)), std::min(height - 1, cut(rect->bottom, height))};
}
} // namespace

void SxImageRgbaBytes::makeLuminanceBandMask(SxImageAlphaByte* mask, int low, int high, int feather) const
{
    if (mask == nullptr)
        return;
    makeBandMask(*this, *mask, [&](int v) {
        if (v >= low && v <= high)
            return 1.0;
        // With low 100, high 150 and feather 20, brightness 90 gets 1 - 10/20 = 0.5, stored as
        // 127, and so does 160; 80 and 170 get 0. Testing feather > 0 first gives hard edges for 0
        // and keeps fade from dividing by it.
        if (feather > 0 && v < low && v > low - feather)
            return fade(low - v, feather);
        if (feather > 0 && v > high && v < high + feather)
            return fade(v - high, feather);
        return 0.0;
    });
}

void SxImageRgbaBytes::makeLuminanceBandMaskUpperFade(SxImageAlphaByte* mask, int low, int high, int feather) const
{
    if (mask == nullptr)
        return;
    makeBandMask(*this, *mask, [&](int v) {
        if (v >= low && v < high)
            return 1.0;
        // The band test leaves out high itself, which lands here at distance 0: full weight with a
        // feather, none without. Values below low come here too, hence the second check of feather
        // before the division.
        if (v < high + feather)
            return feather > 0 ? fade(std::abs(v - high), feather) : 0.0;
        return 0.0;
    });
}

std::array<int, 256> luminanceHistogram(const SxImageRgbaBytes& image)
{
    std::array<int, 256> bins{};
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return bins;
    SxImageRgbaBytes sample(100, 100);
    sample.drawScaled(&image, image.getBounds(), sample.getBounds(), 0);
    int opaque = 0;
    for (int i = 0; i < 100 * 100; ++i)
    {
        const SxRgbaPixel p = sample.getData()[i];
        if (p.alpha != 0)
        {
            ++bins[(std::size_t) brightness(p)];
            ++opaque;
        }
    }
    // With 2500 opaque samples a count of 5 becomes 20. Each bin is rounded separately, so the
    // total may miss 10000 slightly; the test for 0 avoids a division by zero.
    if (opaque > 0 && opaque < 100 * 100)
        for (int& bin : bins)
            bin = (int) std::lround((double) bin * (100 * 100) / opaque);
    return bins;
}

std::array<std::uint8_t, 256> makeLevelsTable(int black, int white, float gamma, float amount)
{
    // Gamma 0.5 gives exponent 1, a straight ramp; 0.25 gives 0.75, which lifts the middle tones,
    // and 0.6 gives 2.65, which darkens them.
    const double e = gamma > 0.5f ? ((double) gamma - 0.49) * 15.0 + 1.0 : (double) gamma + 0.5;
    std::array<std::uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i)
    {
        int t;
        if (white <= black || i >= white)
            t = 255;
        else if (i <= black)
            t = 0;
        else
        {
            // With black 50 and white 150, entry 100 becomes 50 / (100 / 255) = 127.5, cut to 127.
            // An amount of 0.5 with no change by the exponent then gives 50 + 63.5, cut to 113.
            t = std::clamp((int) ((i - black) / ((white - black) / 255.0)), 0, 255);
            if (e != 0.0)
                t = (int) (std::pow(t / 255.0, e) * 255.0);
        }
        if (amount != 1.0f)
            t = (int) ((1.0 - amount) * i + (double) amount * t);
        table[(std::size_t) i] = (std::uint8_t) std::clamp(t, 0, 255);
    }
    return table;
}

void SxImageRgbaBytes::applyLevels(int black, int white, float gamma, float amount, const SxFloatRect* rect)
{
    const auto table = makeLevelsTable(black, white, gamma, amount);
    const RowSpan s = spanOf(rect, getWidth(), getHeight());
    sxParallelPixelRows(s.y0, s.y1 + 1, s.x1 - s.x0 + 1, [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = s.x0; x <= s.x1; ++x)
            {
                SxRgbaPixel& p = getData()[x + (std::ptrdiff_t) y * getWidth()];
                if (p.alpha != 0)
                {
                    p.red = table[p.red];
                    p.green = table[p.green];
                    p.blue = table[p.blue];
                }
            }
    });
}

void SxImageAlphaByte::applyLevels(int black, int white, float gamma, float amount, const SxFloatRect* rect)
{
    const auto table = makeLevelsTable(black, white, gamma, amount);
    const RowSpan s = spanOf(rect, getWidth(), getHeight());
    sxParallelPixelRows(s.y0, s.y1 + 1, s.x1 - s.x0 + 1, [&](int from, int to) {
        for (int y = from; y < to; ++y)
        {
            std::uint8_t* row = getRowPointer(y);
            // A mask value of 0 stays 0 even where the table's first entry is not, so levels
            // cannot spread the mask into its empty areas.
            for (int x = s.x0; x <= s.x1; ++x)
                if (row[x] != 0)
                    row[x] = table[row[x]];
        }
    });
}

void SxImageRgbaBytes::autoLevels(float amount, const SxFloatRect* rect)
{
    const auto h = luminanceHistogram(*this);
    int white = -1, black = -1;
    // Both searches stop one step outside the outermost well-filled bins, so white is above black
    // whenever both are found. Bins filled from 40 to 200 give black 39, white 201 and gamma 162 x
    // 0.5 / 255 = 0.318; a full range gives gamma 0.5, a straight ramp. The histogram covers the
    // whole image even when rect limits the change.
    for (int k = 255; k >= 0 && white < 0; --k)
        if (h[(std::size_t) k] > 10)
            white = std::min(255, k + 1);
    for (int k = 0; k < 256 && black < 0; ++k)
        if (h[(std::size_t) k] >= 10)
            black = std::max(0, k - 1);
    // No bin with enough samples (a picture of scattered tones, or nothing
    // opaque): no levels to set, rather than the table of white <= black,
    // which turns every opaque pixel white.
    if (white < 0 || black < 0)
        return;
    applyLevels(black, white, (float) (white - black) * 0.5f / 255.0f, amount, rect);
}

void SxImageRgbaBytes::unpremultiplyReversed()
{
    sxParallelPixelRows(0, getHeight(), getWidth(), [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < getWidth(); ++x)
            {
                SxRgbaPixel& p = getData()[x + (std::ptrdiff_t) y * getWidth()];
                if (p.alpha == 0)
                {
                    p = SxRgbaPixel{};
                    continue;
                }
                const auto un = [a = p.alpha](int c) { return (std::uint8_t) std::min(255, c * 255 / a); };
                // Blue goes into the red place and red into the blue one. A channel of 64 at alpha
                // 128 becomes 127; the cap at 255 catches channels larger than their alpha, which
                // would otherwise wrap in the byte.
                p = SxRgbaPixel{p.alpha, un(p.blue), un(p.green), un(p.red)};
            }
    });
}
