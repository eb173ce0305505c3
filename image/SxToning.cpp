/*
 * Tones, tints, blends and posterises pixels, mostly by turning a pixel's brightness into a weight
 * between two colours. Two sets of shared tables, built on first use, replace the arithmetic in
 * the table blends and in toneWithTables; the other toning functions compute each pixel directly.
 * Midtone shifts turn a seed into one offset per channel and bend the channel by a curve fixed at
 * black and white. Posterising fills a 256-entry table per call and looks the bytes up in it. The
 * closing functions only measure brightness and return weights from 0 to 1.
 */
#include "image/SxToning.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"
#include "image/SxRandomNumbers.h"

namespace
{
//==== Shared tables ===============================================================

struct BlendTables
{
    // Row w (weight 0..255), column v (value 0..255).
    std::unique_ptr<std::int32_t[]> keep{new std::int32_t[256 * 256]};
    // Same layout as keep. Both arrays are indexed without a check, so weights and values must lie
    // in 0..255.
    std::unique_ptr<std::int32_t[]> mul{new std::int32_t[256 * 256]};

    // Both products are truncated on their own, so a mix can fall slightly short: w = 128 with a =
    // b = 200 gives 99 + 100 = 199. At w = 0 the result is exactly a, at w = 255 exactly b.
    BlendTables()
    {
        for (int w = 0; w < 256; ++w)
        {
            const float weight = static_cast<float>(w) / 255.0f;
            for (int v = 0; v < 256; ++v)
            {
                keep[w * 256 + v] = static_cast<std::int32_t>((1.0f - weight) * static_cast<float>(v));
                mul[w * 256 + v] = static_cast<std::int32_t>(static_cast<float>(v) * weight);
            }
        }
    }

    // keep[w][a] + mul[w][b]: a moved toward b by w / 255; never above 255.
    int mix(int w, int a, int b) const noexcept { return keep[w * 256 + a] + mul[w * 256 + b]; }
};

struct ColorizeTables
{
    // Indexed by the sum of a pixel's red, green and blue (0..765).
    float dark[766];
    // Each array is a valid weight on its own half only: dark passes 255 above a sum of 382 and
    // light does so below 383, which would run past a row of the blend tables. toneWithTables
    // picks the array by that limit.
    float light[766];

    ColorizeTables()
    {
        for (int i = 0; i <= 765; ++i)
        {
            const float e = static_cast<float>(i) / 765.0f;
            dark[i] = e * 2.0f * 255.0f;
            light[i] = (1.0f - (e - 0.5f) * 2.0f) * 255.0f;
        }
    }
};

// Built on first use; the language makes the first use safe from any thread.
const BlendTables& blendTables()
{
    static const BlendTables tables;
    return tables;
}

const ColorizeTables& colorizeTables()
{
    // Fetching the blend tables here means that building the colorize tables prepares everything
    // toneWithTables needs.
    blendTables();
    static const ColorizeTables tables;
    return tables;
}

// The toned colour of the pixel's brightness (keep/mul through the tables),
// then the pixel moved toward it by m / 255.
void toneWithTables(SxRgbaPixel& pixel, SxRgbaPixel colour, int m)
{
    const BlendTables& blend = blendTables();
    const ColorizeTables& tone = colorizeTables();
    // The weight rises from 0 at black to 254 at sums 382 and 383 and falls to 0 at white, so the
    // tone runs from black through the colour to white. Example: red 100 in a pixel of sum 301
    // gets w = 200; a colour red of 128 gives a tone of 100, and with m = 128 the result is 49 +
    // 50 = 99.
    const int sum = pixel.red + pixel.green + pixel.blue;
    int w;
    int base;
    if (sum > 382)
    {
        w = static_cast<int>(tone.light[sum]);
        base = 255;
    }
    else
    {
        w = static_cast<int>(tone.dark[sum]);
        base = 0;
    }
    const int toneRed = blend.mix(w, base, colour.red);
    const int toneGreen = blend.mix(w, base, colour.green);
    const int toneBlue = blend.mix(w, base, colour.blue);
    // m picks a table row and must be 0..255. Alpha is left to the callers.
    pixel.red = static_cast<std::uint8_t>(blend.mix(m, pixel.red, toneRed));
    pixel.green = static_cast<std::uint8_t>(blend.mix(m, pixel.green, toneGreen));
    pixel.blue = static_cast<std::uint8_t>(blend.mix(m, pixel.blue, toneBlue));
}

//==== Toning by luminance =========================================================

constexpr SxRgbaPixel opaqueBlack{255, 0, 0, 0};
// The values in braces run alpha, red, green, blue.
constexpr SxRgbaPixel opaqueWhite{255, 255, 255, 255};

// Black for the darkest pixels, the colour for the middle, white for the lightest.
SxRgbaPixel toningColour(SxRgbaPixel pixel, SxRgbaPixel colour) noexcept
{
    // t reaches 1 at e = 0.5 from both sides, so switching the base from black to white there
    // causes no jump. At e = 0.75 the base is white and t = 0.5, half white and half colour.
    const float e = static_cast<float>(pixel.red + pixel.green + pixel.blue) / 765.0f;
    SxRgbaPixel base = e <= 0.5f ? opaqueBlack : opaqueWhite;
    const float t = e <= 0.5f ? 2.0f * e : 1.0f - (e - 0.5f) * 2.0f;
    base.mixWith(colour, t);
    return base;
}

//==== Midtone shift ===============================================================

void midtoneOffsets(float offsets[3], int seed, float redStrength, float greenStrength, float blueStrength)
{
    // The channel index takes part in the draw, so the three channels can move apart. A draw of
    // 0.5 gives no shift; a draw of 1 at strength 1 gives 0.35 x 128 = 44.8 levels.
    const float strengths[3] = {redStrength, greenStrength, blueStrength};
    for (int k = 0; k < 3; ++k)
        offsets[k] = (randomFloatForPoint(k, seed) * 0.7f - 0.35f) * (strengths[k] * 128.0f);
}

// Adds the offset weighted by a cosine hump that is 0 at black and white and almost 1 at 127 and
// 128, where the two halves meet. With an offset of 40, level 64 has weight 0.5 and becomes 84,
// while levels 127 and 128 rise by nearly 40.
std::uint8_t midtoneCurve(int v, float offset) noexcept
{
    constexpr double pi = 3.1415927410125732; // pi as a float
    if (v < 128)
    {
        const double u = (1.0 - std::cos(static_cast<double>(static_cast<float>(v) * 0.0078125f) * pi)) * 0.5;
        return sxTruncByte(offset * u + v);
    }
    // At 255 the float pi leaves 1 - u a hair above 0, which would pull white
    // down to 254 for negative offsets: the curve's end stays where it is.
    if (v >= 255)
        return 255;
    const double u = (1.0 - std::cos(static_cast<double>(static_cast<float>(v - 127) * 0.0078125f) * pi)) * 0.5;
    return sxTruncByte(offset * (1.0 - u) + v);
}

//==== Brightness and contrast =====================================================

inline int brightnessOf(int c, float b) noexcept
{
    // Negative b scales toward black, positive b covers that part of the distance to white: c =
    // 100 becomes 50 at b = -0.5 and 177.5, before the conversion to a byte, at b = 0.5.
    if (b < 0.0f)
        return sxTruncByte(static_cast<float>(c) * (b + 1.0f));
    if (b > 0.0f)
        return sxTruncByte((1.0f - static_cast<float>(c) / 255.0f) * b * 255.0f + static_cast<float>(c));
    return c;
}

// k must lie strictly between -1 and 1, since 1 would divide by zero in the exponent; the caller
// limits it.
inline int contrastOf(int c, float k) noexcept
{
    // Written with two negations so that a NaN also returns c unchanged.
    if (!(k < 0.0f) && !(k > 0.0f))
        return c;
    const float m = static_cast<float>(c) / 255.0f;
    // The curve is computed on the distance to the nearer end and mirrored, so black, white and
    // the middle stay in place. With k = 0.5 the exponent is 2 and c = 64 drops to 32; with k =
    // -0.5 it is 0.5 and c = 64 rises to 90.
    const float n = m > 0.5f ? 1.0f - m : m;
    const float exponent = k < 0.0f ? k + 1.0f : 1.0f / (1.0f - k);
    const float o = std::pow(std::max(n, 0.0f) * 2.0f, exponent) * 0.5f;
    return sxTruncByte((m > 0.5f ? 1.0f - o : o) * 255.0f);
}

//==== Posterise ===================================================================

// The posterised value of every byte, or nothing for level counts outside
// 2..256 (one level has no scale, more than 256 no step).
bool buildPosterizeTable(int levels, std::uint8_t table[256]) noexcept
{
    if (levels < 2 || levels > 256)
        return false;
    // Four levels give step 64 and scale 85, hence the outputs 0, 85, 170 and 255. Both are
    // truncated: three levels give step 85 and scale 127, so v = 255 would land in a fourth band
    // without the min, and the top output is 254.
    const int step = static_cast<int>(256.0 / levels);
    const int scale = static_cast<int>(255.0 / (levels - 1));
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<std::uint8_t>(scale * std::min(v / step, levels - 1));
    return true;
}

// Maps 0..1 onto itself with a flat start and end, so weights built from it join 0 and 1 without a
// visible edge.
inline float smoothStep(float t) noexcept
{
    return (3.0f - 2.0f * t) * t * t;
}
} // namespace

// Calling this early is optional; it only moves the cost of filling the tables away from the first
// blend.
void buildBlendTables()
{
    blendTables();
}

void buildColorizeTables()
{
    colorizeTables();
}

//==== Hue shift ===================================================================

void SxRgbaPixel::shiftHue(float amount) noexcept
{
    toHlsBytes();
    // After toHlsBytes red holds the hue. Hue 230 with amount 0.5 gives 280, whose low byte is 24.
    const float hue = amount * 100.0f + static_cast<float>(red);
    red = static_cast<std::uint8_t>(sxTruncCoordinate(static_cast<double>(hue))); // low 8 bits: wraps
    fromHlsBytes();
}

void SxImageRgbaBytes::shiftHue(SxImageRgbaBytes* destination, float amount) noexcept
{
    // The shift happens in this image itself, with or without a destination; the destination then
    // receives a copy of the common area.
    shiftHue(amount);
    if (destination == nullptr || destination == this || destination->data == nullptr)
        return;
    const int w = std::min(width, destination->width);
    const int h = std::min(height, destination->height);
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<std::ptrdiff_t>(y) * width, w,
                    destination->data + static_cast<std::ptrdiff_t>(y) * destination->width);
}

//==== Toning by luminance =========================================================

void SxRgbaPixel::colorizeByLuminance(SxRgbaPixel colour, float amount) noexcept
{
    SxRgbaPixel tone = toningColour(*this, colour);
    // The tone is opaque, so it takes over the pixel's alpha first; otherwise the mix would pull
    // alpha toward 255.
    tone.alpha = alpha;
    mixWith(tone, amount);
}

// A null rect tones the whole image. Right and bottom belong to the area, so the loops include
// them.
void SxImageRgbaBytes::colorizeByLuminance(SxRgbaPixel colour, float amount, const SxFloatRect* rect) noexcept
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    const SxFloatRect box = SxFloatRect::ofImage(width, height);
    SxFloatRect area = box;
    if (rect != nullptr)
    {
        area = *rect;
        // Clipping would pull a rectangle that misses the image onto its
        // nearest edge; such a rectangle tones nothing.
        if (!area.isEmpty() &&
            (area.right < 0.0f || area.bottom < 0.0f || area.left > box.right || area.top > box.bottom))
            return;
        area.clipTo(box);
    }
    // A pixel touched in part counts as inside: an area from 2.7 to 5.2 covers columns 2 to 5. The
    // max and min keep the indexes within the image.
    const int top = std::max(0, sxTruncCoordinate(static_cast<double>(area.top)));
    const int left = std::max(0, sxTruncCoordinate(static_cast<double>(area.left)));
    const int bottom = std::min(height - 1, sxTruncCoordinate(std::floor(static_cast<double>(area.bottom))));
    const int right = std::min(width - 1, sxTruncCoordinate(std::floor(static_cast<double>(area.right))));
    for (int y = top; y <= bottom; ++y)
    {
        SxRgbaPixel* row = data + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = left; x <= right; ++x)
        {
            // Putting alpha back keeps it exact whatever rounding the mix does.
            const std::uint8_t alpha = row[x].alpha;
            row[x].colorizeByLuminance(colour, amount);
            row[x].alpha = alpha;
        }
    }
}

// The colour's alpha is the strength of the toning, and the pixel ends opaque even when that
// strength is 0.
void SxRgbaPixel::colorizeWithTables(SxRgbaPixel colour)
{
    toneWithTables(*this, colour, colour.alpha);
    alpha = 255;
}

void colorizePixelWithTables(SxRgbaPixel& pixel, SxRgbaPixel colour, float amount)
{
    if (colour.alpha == 0)
        return;
    // The strength is the colour's alpha scaled by amount, so alpha 200 at 0.5 weighs 100. Unlike
    // colorizeWithTables, this leaves the pixel's alpha alone.
    toneWithTables(pixel, colour, sxTruncByte(static_cast<float>(colour.alpha) * amount));
}

void SxImageRgbaBytes::tintByDarkness(SxRgbaPixel colour, float amount) noexcept
{
    // Widened before the multiplication so that the pixel count of a large image does not overflow
    // int.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = data[i];
        const int grey = (p.red + p.green + p.blue) / 3;
        SxRgbaPixel base = opaqueWhite;
        // White moves toward the colour by the pixel's darkness: a grey of 51 takes 0.8 of the
        // colour, black takes all of it.
        base.mixWith(colour, 1.0f - static_cast<float>(grey) * 0.003921569f);
        base.alpha = p.alpha;
        p.mixWith(base, amount);
    }
}

void SxImageRgbaBytes::applyDuotone(SxRgbaPixel dark, SxRgbaPixel light) noexcept
{
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = data[i];
        // Grey 0 gives dark and grey 255 gives light; a grey of 51 between reds 20 and 220 gives
        // about 60. The pixel's alpha stays, and the alphas of dark and light play no part.
        const float x = static_cast<float>((p.red + p.green + p.blue) / 3) * 0.003921569f;
        const auto mix = [x](std::uint8_t d, std::uint8_t l) {
            return sxTruncByte(static_cast<float>(d) * (1.0f - x) + static_cast<float>(l) * x);
        };
        p.red = mix(dark.red, light.red);
        p.green = mix(dark.green, light.green);
        p.blue = mix(dark.blue, light.blue);
    }
}

//==== Table blends ================================================================

void blendPixelWithTables(SxRgbaPixel& destination, const SxRgbaPixel& source)
{
    const BlendTables& t = blendTables();
    // Source alpha 0 leaves the destination as it is and 255 replaces its colour; the
    // destination's alpha is not touched.
    const int w = source.alpha;
    destination.red = static_cast<std::uint8_t>(t.mix(w, destination.red, source.red));
    destination.green = static_cast<std::uint8_t>(t.mix(w, destination.green, source.green));
    destination.blue = static_cast<std::uint8_t>(t.mix(w, destination.blue, source.blue));
}

void blendPixelWithTablesScaled(SxRgbaPixel& destination, const SxRgbaPixel& source, int opacity)
{
    const BlendTables& t = blendTables();
    // Full opacity is 256, not 255, because of the shift by 8: alpha 255 stays 255 at 256 but
    // becomes 254 at 255. The clamp keeps w a valid table row.
    const int w = (std::clamp(opacity, 0, 256) * source.alpha) >> 8;
    destination.red = static_cast<std::uint8_t>(t.mix(w, destination.red, source.red));
    destination.green = static_cast<std::uint8_t>(t.mix(w, destination.green, source.green));
    destination.blue = static_cast<std::uint8_t>(t.mix(w, destination.blue, source.blue));
}

//==== Midtone shift ===============================================================

void buildMidtoneShiftCurves(int seed, float redStrength, float greenStrength, float blueStrength,
                             std::vector<std::uint8_t>& redCurve, std::vector<std::uint8_t>& greenCurve,
                             std::vector<std::uint8_t>& blueCurve)
{
    float offsets[3];
    midtoneOffsets(offsets, seed, redStrength, greenStrength, blueStrength);
    std::vector<std::uint8_t>* curves[3] = {&redCurve, &greenCurve, &blueCurve};
    for (int k = 0; k < 3; ++k)
    {
        // Old content is dropped first, so each curve ends with exactly 256 entries and any byte
        // can index it.
        curves[k]->clear();
        for (int v = 0; v < 256; ++v)
            curves[k]->push_back(midtoneCurve(v, offsets[k]));
    }
}

// Works out the offsets again on each call; for a whole image, shiftImageMidtones builds the
// curves once instead.
void shiftPixelMidtones(SxRgbaPixel& pixel, int seed, float redStrength, float greenStrength, float blueStrength)
{
    float offsets[3];
    midtoneOffsets(offsets, seed, redStrength, greenStrength, blueStrength);
    pixel.red = midtoneCurve(pixel.red, offsets[0]);
    pixel.green = midtoneCurve(pixel.green, offsets[1]);
    pixel.blue = midtoneCurve(pixel.blue, offsets[2]);
}

void shiftImageMidtones(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int seed, float redStrength,
                        float greenStrength, float blueStrength)
{
    std::vector<std::uint8_t> curves[3];
    buildMidtoneShiftCurves(seed, redStrength, greenStrength, blueStrength, curves[0], curves[1], curves[2]);
    // Reads pixel by pixel at the same position, so working in place is safe.
    const int w = destination.getWidth();
    // The destination's size sets the loop, and source is read at the same coordinates.
    const int h = destination.getHeight();
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<SxRgbaPixel*>(destination.getRowPointer(y));
        for (int x = 0; x < w; ++x)
        {
            const SxRgbaPixel in = source.getPixel(x, y);
            row[x] = {in.alpha, curves[0][in.red], curves[1][in.green], curves[2][in.blue]};
        }
    }
}

//==== Brightness and contrast curves ==============================================

void adjustBrightnessContrastPerPixel(SxImageRgbaBytes& image, float brightness, float contrast) noexcept
{
    // Kept off the ends because contrastOf divides by 1 - k, and k = -1 would give an exponent of
    // 0, which flattens every level.
    if (contrast >= 1.0f)
        contrast = 0.99f;
    else if (contrast <= -1.0f)
        contrast = -0.99f;
    const int w = image.getWidth();
    const int h = image.getHeight();
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
        for (int x = 0; x < w; ++x)
        {
            SxRgbaPixel& p = row[x];
            // The order counts: with both settings at 0.5, level 100 goes to 177 and then 207,
            // while contrast first would give 78 and then 166.
            p.red = static_cast<std::uint8_t>(contrastOf(brightnessOf(p.red, brightness), contrast));
            p.green = static_cast<std::uint8_t>(contrastOf(brightnessOf(p.green, brightness), contrast));
            p.blue = static_cast<std::uint8_t>(contrastOf(brightnessOf(p.blue, brightness), contrast));
        }
    }
}

//==== Posterise ===================================================================

void SxImageRgbaBytes::posterize(int levels) noexcept
{
    std::uint8_t table[256];
    if (!buildPosterizeTable(levels, table))
        return;
    // Alpha is left out of the lookup, so only the colours are reduced.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        data[i].red = table[data[i].red];
        data[i].green = table[data[i].green];
        data[i].blue = table[data[i].blue];
    }
}

void SxImageAlphaByte::posterize(int levels) noexcept
{
    std::uint8_t table[256];
    if (!buildPosterizeTable(levels, table))
        return;
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(width) * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
        data[i] = table[data[i]];
}

//==== Brightness weights ==========================================================

float pixelBrightness(SxRgbaPixel pixel) noexcept
{
    // The average is an integer division, so brightness moves in steps of 1/255: a sum of 200
    // counts as 66.
    return static_cast<float>((pixel.red + pixel.green + pixel.blue) / 3) / 255.0f;
}

float brightnessBandWeight(SxRgbaPixel pixel, float low, float high) noexcept
{
    const float d = pixelBrightness(pixel);
    // This also returns 0 whenever high is not above low, so half is greater than 0 in the
    // divisions below.
    if (d >= high || d <= low)
        return 0.0f;
    const float half = (high - low) / 2.0f;
    // The weight peaks at the middle of the band: for 0.2 to 0.6, brightness 0.4 gives 1, and 0.3
    // and 0.5 give about 0.5.
    if (d - low > half)
        return 1.0f - smoothStep((d - low - half) / half);
    return smoothStep((d - low) / half);
}

float brightnessHighWeight(SxRgbaPixel pixel, float threshold, float width) noexcept
{
    const float d = pixelBrightness(pixel);
    if (d >= threshold)
        return 1.0f;
    // With a width of 0 or less, everything below the threshold returns here, so the division is
    // reached only with a positive width. For threshold 0.8 and width 0.2, brightness 0.7 gives
    // about 0.5.
    if (d <= threshold - width)
        return 0.0f;
    return 1.0f - smoothStep((threshold - d) / width);
}
