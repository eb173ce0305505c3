// Hue, lightness and saturation of one pixel on byte scales. An HSL pixel
// reuses the four bytes: alpha stays, red holds the hue (0..255 for a whole
// turn, 42.5 is one sixth), green the lightness, blue the saturation.
// SxRgbaPixel::toHsl and SxRgbaPixel::fromHsl (declared with the pixel, in the
// "Colour models" block) convert in place; their bodies are in SxColourModels.cpp.
#pragma once

#include "image/SxRgbaPixel.h"

// One channel of the HSL-to-RGB conversion: h (wrapped once into 0..255)
// picks the segment of the hue circle; the result is trunc(255 * v).
int hueToChannel(double t1, double t2, double hue) noexcept;

// (max + min) / 2 of red, green and blue, in integer division.
int pixelLightness(SxRgbaPixel pixel) noexcept;

// The same two operations under the names some callers use.
inline int hlsChannelValue(double m1, double m2, double hue) noexcept
{
    return hueToChannel(m1, m2, hue);
}
inline int pixelHlsLightness(SxRgbaPixel pixel) noexcept
{
    return pixelLightness(pixel);
}
