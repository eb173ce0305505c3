#pragma once

#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;

// A hue / saturation / lightness adjustment with a master setting and six
// colour ranges (red, yellow, green, cyan, blue, magenta) that overlap softly.
// It works on an HSL model with all three components on 0..255; on the hue
// scale 42.5 is one sixth of a turn. The settings are folded into lookup
// tables once (buildTables); each pixel then costs a conversion to HSL and
// back and at most two table lookups per component.
class SxHslAdjustment
{
public:
    static constexpr int rangeCount = 6;

    double masterHue = 0.0;                   // degrees, every range
    double rangeHue[rangeCount] = {};         // extra degrees per range
    double masterLightness = 0.0;             // percent
    double rangeLightness[rangeCount] = {};   // percent
    double masterSaturation = 0.0;            // percent: -100 removes all colour, 100 doubles it
    double rangeSaturation[rangeCount] = {};  // percent
    double overlap = 0.0;                     // soft zone between ranges, percent of 21 hue steps

    int hueTable[rangeCount][256] = {};
    int lightnessTable[rangeCount][256] = {};
    int saturationTable[rangeCount][256] = {};

    // Every setting back to 0 (the tables are left as they are).
    void resetSettings() noexcept;
    void buildTables() noexcept;
    // buildTables, then every source pixel through the adjustment into the
    // same position of the destination (the area common to both); alpha is
    // copied. Source and destination may be the same image.
    void apply(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination) noexcept;
    // One pixel in place with the tables as they are; alpha is kept.
    void applyToPixel(SxRgbaPixel& pixel) const noexcept;
};

// Saturation scaled by (1 + amount): -1 gives grey, 0 keeps the colours up to
// rounding (greys exactly), 1 doubles it. Source and destination may be the
// same image.
void adjustSaturation(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float amount) noexcept;

// One pixel through a process-wide adjustment rebuilt when the amount
// changes. Not guarded: for one thread only.
void adjustPixelSaturation(SxRgbaPixel& pixel, float amount) noexcept;

// Replaces red, green, blue by hue, saturation, lightness on 0..255, rounded.
void rgbToHsl255(int& r, int& g, int& b) noexcept;

// One channel from the intermediate HSL values p and q: on the 0..255 hue
// scale, and on the 0..360 degree scale.
int hueToChannel255(double p, double q, double hue) noexcept;
int hueToChannel360(double p, double q, double hue) noexcept;
