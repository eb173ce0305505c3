#include "image/SxColourModels.h"
#include "image/SxPixelMath.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"

//==== Colour models (SxRgbaPixel members) ======================================

void SxRgbaPixel::toHsl() noexcept
{
    const SxHslValues hsl = sxHslOfRgb(red, green, blue, 42.5);
    red = (std::uint8_t) (int) hsl.hue;
    green = (std::uint8_t) (int) hsl.lightness;
    blue = (std::uint8_t) (int) hsl.saturation;
}

void SxRgbaPixel::fromHsl() noexcept
{
    const double h = red, l = green, s = blue;
    if (s == 0.0)
    {
        red = green = blue = (std::uint8_t) (int) l;
        return;
    }
    const SxHslLevels levels = sxHslLevels(l, s);
    red = (std::uint8_t) hueToChannel(levels.low, levels.high, h + 85.0);
    green = (std::uint8_t) hueToChannel(levels.low, levels.high, h);
    blue = (std::uint8_t) hueToChannel(levels.low, levels.high, h - 85.0);
}

//==== Colour models (free functions) ===========================================

int hueToChannel(double t1, double t2, double hue) noexcept
{
    return (int) (255.0 * sxHueLevel(t1, t2, hue, 42.5));
}

int pixelLightness(SxRgbaPixel pixel) noexcept
{
    const int r = pixel.red, g = pixel.green, b = pixel.blue;
    return (std::max(std::max(r, g), b) + std::min(std::min(r, g), b)) / 2;
}

//==== Colour models (SxImageRgbaBytes members) =================================

void SxImageRgbaBytes::shiftHue(float amount) noexcept
{
    const std::ptrdiff_t count = (std::ptrdiff_t) width * height;
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        SxRgbaPixel& p = data[i];
        p.toHsl();
        // The hue byte wraps; the conversion to int stays defined for any amount.
        p.red = (std::uint8_t) sxTruncCoordinate((float) p.red + amount * 100.0f);
        p.fromHsl();
    }
}
