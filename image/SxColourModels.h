// Hue, lightness and saturation of one pixel on byte scales. An HSL pixel
// reuses the four bytes: alpha stays, red holds the hue (0..255 for a whole
// turn, 42.5 is one sixth), green the lightness, blue the saturation.
// SxRgbaPixel::toHsl and SxRgbaPixel::fromHsl (declared with the pixel, in the
// "Colour models" block) convert in place; their bodies are in SxColourModels.cpp.
#pragma once

#include <algorithm>

#include "image/SxRgbaPixel.h"

//==== The HSL arithmetic the conversions share ================================
// Worked in doubles, for the conversions here and in SxHslAdjustment.h and
// SxColourSpaces.h, which differ only in their hue scale (sixth is the hue
// of one sixth of a turn: 42.5 on the byte scale, 60 in degrees) and in how
// they round the results.

struct SxHslValues
{
    double hue;        // 0 up to one turn (6 x sixth)
    double saturation; // 0..255
    double lightness;  // 0..255
};

// Hue, saturation and lightness of red, green and blue in 0..255.
inline SxHslValues sxHslOfRgb(int r, int g, int b, double sixth) noexcept
{
    const int mx = std::max({r, g, b});
    const int mn = std::min({r, g, b});
    const double l = (mx + mn) * 0.5;
    double h = 0.0, s = 0.0;
    if (mx != mn)
    {
        const double d = mx - mn;
        s = l < 128.0 ? d * 255.0 / (mx + mn) : d * 255.0 / (511 - mx - mn);
        if (r == mx)
            h = (g - b) / d;
        else if (g == mx)
            h = (b - r) / d + 2.0;
        else
            h = (r - g) / d + 4.0;
        h *= sixth;
        const double turn = 6.0 * sixth;
        if (h < 0.0)
            h += turn;
        else if (h > turn)
            h -= turn;
    }
    return {h, s, l};
}

// The two levels, as fractions of 1, that the channels of an HSL colour lie
// between, from its lightness and saturation in 0..255.
struct SxHslLevels
{
    double low;
    double high;
};

inline SxHslLevels sxHslLevels(double lightness, double saturation) noexcept
{
    const double high = lightness < 128.0 ? (saturation + 255.0) * lightness / 65025.0
                                          : (lightness + saturation - lightness * saturation / 255.0) / 255.0;
    return {lightness / 127.5 - high, high};
}

// The level of one channel at a hue (wrapped once into one turn): rising from
// low to high over the first sixth, high up to half a turn, falling back over
// the next sixth, low beyond.
inline double sxHueLevel(double low, double high, double hue, double sixth) noexcept
{
    const double turn = 6.0 * sixth;
    if (hue > turn)
        hue -= turn;
    else if (hue < 0.0)
        hue += turn;
    if (hue < sixth)
        return low + (high - low) * hue / sixth;
    if (hue < 3.0 * sixth)
        return high;
    if (hue < 4.0 * sixth)
        return low + (high - low) * (4.0 * sixth - hue) / sixth;
    return low;
}

//==== Byte-scale HSL ==========================================================
// Inline so that per-pixel loops elsewhere get them without a call; the
// SxRgbaPixel members and hueToChannel below are these.

// trunc(255 * level) of one channel at hue (byte scale, wrapped once).
inline int sxHueToChannelByte(double t1, double t2, double hue) noexcept
{
    return (int) (255.0 * sxHueLevel(t1, t2, hue, 42.5));
}

// red, green, blue to hue, lightness, saturation bytes in place; alpha kept.
inline void sxPixelToHslBytes(SxRgbaPixel& p) noexcept
{
    const SxHslValues hsl = sxHslOfRgb(p.red, p.green, p.blue, 42.5);
    p.red = (std::uint8_t) (int) hsl.hue;
    p.green = (std::uint8_t) (int) hsl.lightness;
    p.blue = (std::uint8_t) (int) hsl.saturation;
}

// Back from hue, lightness, saturation bytes; alpha kept.
inline void sxPixelFromHslBytes(SxRgbaPixel& p) noexcept
{
    const double h = p.red, l = p.green, s = p.blue;
    if (s == 0.0)
    {
        p.red = p.green = p.blue = (std::uint8_t) (int) l;
        return;
    }
    const SxHslLevels levels = sxHslLevels(l, s);
    p.red = (std::uint8_t) sxHueToChannelByte(levels.low, levels.high, h + 85.0);
    p.green = (std::uint8_t) sxHueToChannelByte(levels.low, levels.high, h);
    p.blue = (std::uint8_t) sxHueToChannelByte(levels.low, levels.high, h - 85.0);
}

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
