/*
 * Changes the tone of colour images and prepares the numbers for bump mapping. The colour
 * functions run pixels through a brightness and contrast table and then add hue, tint or a blurred
 * glow. The bump map functions are independent of them: one turns light angles and depth into
 * integer factors and a starting lookup table, the other reduces a row of pixels to one
 * table-mapped grey byte each.
 */
#include "image/SxToneAdjustment.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxWorkerPool.h"
#include "image/SxBrightnessContrast.h"
#include "image/SxImageRgbaBytes.h"

// Works on the top left area common to both images. Each pixel is copied, changed and then stored,
// so destination and source may be the same image. The order matters: the hue shift and the tint
// act on colours already mapped by the table.
void adjustColorTone(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness,
                     float contrast, SxRgbaPixel tint, float tintAmount, float hueShift)
{
    const int w = std::min(destination.getWidth(), source.getWidth());
    const int h = std::min(destination.getHeight(), source.getHeight());
    if (w <= 0 || h <= 0)
        return;
    const std::array<std::uint8_t, 256> table = brightnessContrastTable(brightness, contrast);
    // The tint's own alpha carries its strength from here on: alpha 200 with tintAmount 0.5
    // becomes 100, and 0 skips the tint.
    tint.alpha = sxTruncByte((double) ((float) tint.alpha * tintAmount));
    const SxRgbaPixel* in = source.getData();
    SxRgbaPixel* out = destination.getData();
    const int inStride = source.getWidth(), outStride = destination.getWidth();
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const SxRgbaPixel* inRow = in + (std::ptrdiff_t) y * inStride;
            SxRgbaPixel* outRow = out + (std::ptrdiff_t) y * outStride;
            for (int x = 0; x < w; ++x)
            {
                SxRgbaPixel p = inRow[x];
                p.red = table[p.red];
                p.green = table[p.green];
                p.blue = table[p.blue];
                if (hueShift != 0.0f)
                    p.shiftHue(hueShift);
                if (tint.alpha > 0)
                    p.colorizeWithTables(tint);
                outRow[x] = p;
            }
        }
    });
}

void softGlowTone(SxImageRgbaBytes& image, SxRgbaPixel tint, float tintAmount, float blurRadius, float mix,
                  float strength)
{
    adjustImageBrightnessContrast(&image, &image, strength * 0.25f, strength * 0.45f, nullptr);
    // Copied after the brightness and contrast change, so the blur and the blend both start from
    // the adjusted pixels.
    SxImageRgbaBytes sharp(image);
    sharp.boxBlur(&image, blurRadius);
    image.blendOverlayAndTint(&sharp, &sharp, 1.0f - mix, tint, tintAmount);
}

// Takes the angles in degrees and scales the light vector to 255, truncating: an elevation of 30
// gives a lightZ of 127, while compensation keeps the unscaled sine.
void initBumpMapParams(SxBumpMapParams& params, double azimuth, double elevation, double depth)
{
    const double toRadians = 3.141592653589793 / 180.0;
    const double a = azimuth * toRadians, e = elevation * toRadians;
    // Angles that are not numbers give 0 rather than an undefined conversion.
    const auto scaled = [](double v) { return sxTruncClamped(v * 255.0, -255, 255); };
    params.lightX = scaled(std::cos(a) * std::cos(e));
    params.lightY = scaled(std::sin(a) * std::cos(e));
    params.compensation = std::sin(e);
    const int lightZ = scaled(std::sin(e));
    params.backgroundShade = lightZ;
    // A depth below 1, or one that is NaN, counts as 1, which also avoids a division by zero.
    // Depth 3 gives 510, and with lightZ 127 a product of 64770.
    const int normalZ = (int) (1530.0 / (depth > 1.0 ? depth : 1.0));
    params.normalZSquared = normalZ * normalZ;
    params.normalZTimesLightZ = lightZ * normalZ;
    // The table starts as the identity, leaving grey values unchanged.
    for (int i = 0; i < 256; ++i)
        params.lookupTable[i] = (std::uint8_t) i;
}

// Packs the result into the first width bytes of the same row. This must run from left to right:
// byte i never lies beyond pixel i's own bytes, so no unread pixel is overwritten.
void convertBumpMapRow(std::uint8_t* row, int width, int bytesPerPixel, bool hasAlpha, const std::uint8_t* table)
{
    // Alpha is read only where a pixel has a byte for it: at three (or one)
    // bytes a pixel the step of four (or two) would run past the row.
    if (bytesPerPixel >= 3)
    {
        const bool alpha = hasAlpha && bytesPerPixel >= 4;
        const int step = alpha ? 4 : 3;
        for (int i = 0; i < width; ++i)
        {
            const std::uint8_t* p = row + (std::ptrdiff_t) i * step;
            // The weights add up to 1, so white gives 255.5 and truncates to 255, the table's last
            // index.
            const int l = (int) (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2] + 0.5);
            // Alpha darkens the grey before the lookup: 200 at alpha 128 becomes 100, and a fully
            // transparent pixel reads table[0].
            row[i] = alpha ? table[(int) (l * p[3] / 255.0)] : table[l];
        }
    }
    else
    {
        const bool alpha = hasAlpha && bytesPerPixel == 2;
        for (int i = 0; i < width; ++i)
            row[i] = alpha ? table[row[2 * i] * row[2 * i + 1] / 255] : table[row[i]];
    }
}
