#include "image/SxColourModels.h"
#include "image/SxPixelMath.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"

//==== Colour models (SxRgbaPixel members) ======================================

void SxRgbaPixel::toHsl() noexcept
{
    sxPixelToHslBytes(*this);
}

void SxRgbaPixel::fromHsl() noexcept
{
    sxPixelFromHslBytes(*this);
}

//==== Colour models (free functions) ===========================================

int hueToChannel(double t1, double t2, double hue) noexcept
{
    return sxHueToChannelByte(t1, t2, hue);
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
