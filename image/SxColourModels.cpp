#include "image/SxColourModels.h"
#include "image/SxPixelMath.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"

//==== Colour models (SxRgbaPixel members) ======================================

void SxRgbaPixel::toHsl() noexcept
{
    const int r = red, g = green, b = blue;
    const int mx = std::max(std::max(r, g), b);
    const int mn = std::min(std::min(r, g), b);
    const double l = (double) ((float) (mx + mn) * 0.5f);
    double h = 0.0, s = 0.0;
    if (mx != mn)
    {
        const double d = (double) (mx - mn);
        s = l < 128.0 ? d * 255.0 / (double) (mx + mn) : d * 255.0 / (double) (511 - mx - mn);
        if (r == mx)
            h = (double) (g - b) / d;
        else if (g == mx)
            h = (double) (b - r) / d + 2.0;
        else
            h = (double) (r - g) / d + 4.0;
        h *= 42.5;
        if (h < 0.0)
            h += 255.0;
        else if (h > 255.0)
            h -= 255.0;
    }
    red = (std::uint8_t) (int) h;
    green = (std::uint8_t) (int) l;
    blue = (std::uint8_t) (int) s;
}

void SxRgbaPixel::fromHsl() noexcept
{
    const double h = red, l = green, s = blue;
    if (s == 0.0)
    {
        red = green = blue = (std::uint8_t) (int) l;
        return;
    }
    const double t2 = l < 128.0 ? (s + 255.0) * l / 65025.0 : (l + s - l * s / 255.0) / 255.0;
    const double t1 = l / 127.5 - t2;
    red = (std::uint8_t) hueToChannel(t1, t2, h + 85.0);
    green = (std::uint8_t) hueToChannel(t1, t2, h);
    blue = (std::uint8_t) hueToChannel(t1, t2, h - 85.0);
}

//==== Colour models (free functions) ===========================================

int hueToChannel(double t1, double t2, double hue) noexcept
{
    if (hue > 255.0)
        hue -= 255.0;
    else if (hue < 0.0)
        hue += 255.0;
    double v;
    if (hue < 42.5)
        v = t1 + (t2 - t1) * hue / 42.5;
    else if (hue < 127.5)
        v = t2;
    else if (hue < 170.0)
        v = t1 + (t2 - t1) * (170.0 - hue) / 42.5;
    else
        v = t1;
    return (int) (255.0 * v);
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
