/*
 * Composites one non-premultiplied pixel over another. Both blend methods first reduce the source
 * to a coverage, return early when it is none or full, and otherwise weight the colours by what
 * each pixel contributes to the new alpha.
 */
#include "image/SxRgbaPixel.h"

#include "foundation/SxGeometry.h"
#include "image/SxPixelMath.h"

void SxRgbaPixel::blendFrom(SxRgbaPixel source, std::uint8_t opacity) noexcept
{
    const int c = divideBy255(source.alpha * opacity);
    if (c == 0)
        return;
    if (c == 255)
    {
        *this = source;
        return;
    }
    const int d = divideBy255((255 - c) * alpha);
    // Never zero, since c is at least 1 here. With c = 128 and d = 127, red 200 over red 100 gives
    // (25600 + 12700) / 255, truncated to 150.
    const int total = c + d;
    const auto f = static_cast<float>(1.0 / total);
    red = sxTruncByte(static_cast<float>(source.red * c + red * d) * f);
    green = sxTruncByte(static_cast<float>(source.green * c + green * d) * f);
    blue = sxTruncByte(static_cast<float>(source.blue * c + blue * d) * f);
    alpha = static_cast<std::uint8_t>(total);
}

void SxRgbaPixel::blendColor(SxRgbaPixel colour, float opacity) noexcept
{
    // Opacity is a 0 to 1 factor here, not the byte blendFrom takes.
    const float scaled = colour.alpha * opacity;
    if (!(scaled >= 1.0f)) // trunc(scaled) <= 0, NaN included
        return;
    // An opacity above 1 cannot give more than full coverage.
    const int b = scaled >= 255.0f ? 255 : static_cast<int>(scaled);
    if (b == 255)
    {
        *this = colour;
        return;
    }
    const int c = divideBy255((255 - b) * alpha);
    const int total = c + b;
    red = static_cast<std::uint8_t>((red * c + colour.red * b) / total);
    green = static_cast<std::uint8_t>((green * c + colour.green * b) / total);
    blue = static_cast<std::uint8_t>((blue * c + colour.blue * b) / total);
    alpha = static_cast<std::uint8_t>(total);
}

void blendPixelOver(SxRgbaPixel& destination, SxRgbaPixel source) noexcept
{
    blendPixelOver(reinterpret_cast<std::uint8_t*>(&destination), source.toWord());
}
