/*
 * Folds hue, saturation and lightness settings into per-range lookup tables and runs pixels
 * through them. buildTables has to follow a change of settings and precede applyToPixel, which
 * only reads the tables; apply keeps that order itself. A pixel is converted to HSL, its hue picks
 * one range or two neighbouring ones, the table values are looked up or blended, and the result
 * returns to RGB.
 */
#include "image/SxHslAdjustment.h"

#include <algorithm>
#include <cstring>

#include "foundation/SxWorkerPool.h"
#include "image/SxColourModels.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"

namespace
{
// Upper hue boundaries of the ranges; hues from 234 on are red again.
constexpr int rangeBoundaries[7] = {21, 64, 106, 149, 192, 234, 255};

int clampSetting(double v) noexcept
{
    return std::clamp(sxTruncClamped(v, -1000, 1000), -255, 255);
}

// A channel level (a fraction of 1) as a byte value, rounded through float.
int levelToChannel(double level) noexcept
{
    return sxTruncClamped(static_cast<float>(level) * 255.0 + 0.5, -1000000, 1000000);
}
} // namespace

void SxHslAdjustment::resetSettings() noexcept
{
    masterHue = masterLightness = masterSaturation = overlap = 0.0;
    for (int n = 0; n < rangeCount; ++n)
        rangeHue[n] = rangeLightness[n] = rangeSaturation[n] = 0.0;
}

void SxHslAdjustment::buildTables() noexcept
{
    for (int n = 0; n < rangeCount; ++n)
    {
        // Degrees become steps of 255 to a turn, cut toward zero: 60 degrees give 42.5, so 42. The
        // single wrap below keeps entries in 0..255 for sums of up to one turn either way.
        const int hueShift = sxTruncClamped((masterHue + rangeHue[n]) * 255.0 / 360.0, -1000000, 1000000);
        const int a = clampSetting((masterLightness + rangeLightness[n]) * 127.0 / 100.0);
        const int s = clampSetting((masterSaturation + rangeSaturation[n]) * 255.0 / 100.0);
        for (int i = 0; i < 256; ++i)
        {
            int h = hueShift + i;
            if (h < 0)
                h += 255;
            else if (h > 255)
                h -= 255;
            hueTable[n][i] = h;
            // Negative a scales toward 0, positive a moves toward 255: at i = 100, -127 gives 128
            // * 100 / 255 = 50 and 127 gives 155 * 127 / 255 + 100 = 177.
            lightnessTable[n][i] = a < 0 ? (a + 255) * i / 255 : (255 - i) * a / 255 + i;
            saturationTable[n][i] = std::min(255, (s + 255) * i / 255);
        }
    }
}

void rgbToHsl255(int& r, int& g, int& b) noexcept
{
    const SxHslValues hsl = sxHslOfRgb(r, g, b, 42.5);
    r = static_cast<int>(hsl.hue + 0.5);
    g = static_cast<int>(hsl.saturation + 0.5);
    b = static_cast<int>(hsl.lightness + 0.5);
}

int hueToChannel255(double p, double q, double h) noexcept
{
    return levelToChannel(sxHueLevel(p, q, h, 42.5));
}

int hueToChannel360(double p, double q, double h) noexcept
{
    return levelToChannel(sxHueLevel(p, q, h, 60.0));
}

void SxHslAdjustment::applyToPixel(SxRgbaPixel& pixel) const noexcept
{
    int h = pixel.red, s = pixel.green, l = pixel.blue;
    rgbToHsl255(h, s, l);

    // The range of the hue, and the neighbouring range to blend with inside
    // the soft zone around a boundary.
    const float f = static_cast<float>(overlap / 100.0 * 21.0);
    int g = 0;
    int b = -1;
    float weightB = 0.0f;
    for (int k = 0; k < 7; ++k)
    {
        const float boundary = float(rangeBoundaries[k]);
        // The first boundary whose zone ends above h wins. Index 6 folds back to range 0, and a
        // hue that passes every test keeps the initial g = 0.
        if (float(h) < boundary + f)
        {
            g = k % rangeCount;
            if (f > 1.0f && float(h) > boundary - f)
            {
                b = k + 1 >= rangeCount ? 0 : k + 1;
                // Rises from 0 to 1 across the zone: with f = 21, hue 30 at boundary 21 gives 30 /
                // 42, about 0.71 for the next range.
                weightB = (float(h) - boundary + f) / (2.0f * f);
            }
            break;
        }
    }

    int outH, outS, outL;
    if (b < 0)
    {
        outH = hueTable[g][h];
        outS = saturationTable[g][s];
        outL = lightnessTable[g][l];
    }
    else
    {
        const float c = weightB;
        const float d = 1.0f - c;
        outS = static_cast<int>(saturationTable[b][s] * c + saturationTable[g][s] * d);
        outL = static_cast<int>(lightnessTable[b][l] * c + lightnessTable[g][l] * d);
        const int o = hueTable[g][h];
        const int e = hueTable[b][h];
        // Distant hues are blended across the seam: o = 250 and e = 5 at equal weights give 130 +
        // 125 = 255, which wraps to 0; a plain mean would give 127.
        if (o - e >= -127 && o - e <= 127)
            outH = static_cast<int>(e * c + o * d);
        else
            outH = static_cast<int>((e + 255) * c + o * d) % 255; // the shorter way round the hue circle
    }

    if (outS == 0)
    {
        pixel.red = pixel.green = pixel.blue = sxClampByte(outL);
        return;
    }
    const SxHslLevels levels = sxHslLevels(outL, outS);
    pixel.red = sxClampByte(hueToChannel255(levels.low, levels.high, outH + 85.0));
    pixel.green = sxClampByte(hueToChannel255(levels.low, levels.high, outH));
    pixel.blue = sxClampByte(hueToChannel255(levels.low, levels.high, outH - 85.0));
}

void SxHslAdjustment::apply(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination) noexcept
{
    if (source == nullptr || destination == nullptr)
        return;
    // Must finish before the rows are shared out, because the row workers read the tables.
    buildTables();
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            // Rows are read before they are written, so source and destination
            // may be the same image.
            const auto* in = reinterpret_cast<const SxRgbaPixel*>(source->getRowPointer(y));
            auto* out = reinterpret_cast<SxRgbaPixel*>(destination->getRowPointer(y));
            for (int x = 0; x < w; ++x)
            {
                SxRgbaPixel p = in[x];
                applyToPixel(p);
                out[x] = p;
            }
        }
    });
}

void adjustSaturation(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float amount) noexcept
{
    SxHslAdjustment adjustment;
    // The other settings stay 0, so the hue and lightness tables map each value to itself.
    adjustment.masterSaturation = amount * 100.0;
    adjustment.apply(source, destination);
}

void adjustPixelSaturation(SxRgbaPixel& pixel, float amount) noexcept
{
    static SxHslAdjustment shared;
    static bool built = false;
    static float builtFor = 0.0f;
    // The flag covers a first call with amount 0: it equals the initial builtFor, and the tables,
    // still all zero, would turn the pixel black.
    if (!built || builtFor != amount)
    {
        shared.resetSettings();
        shared.masterSaturation = amount * 100.0;
        shared.buildTables();
        built = true;
        builtFor = amount;
    }
    shared.applyToPixel(pixel);
}
