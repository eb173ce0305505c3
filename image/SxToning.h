#pragma once

// Colour adjustments and toning: hue shifts, toning by luminance (black, a
// colour and white), duotone, a seeded random midtone shift, brightness and
// contrast curves, posterising, brightness weights and table-driven blends.
//
// The members that belong here are declared with their classes in the
// "Toning" blocks (SxRgbaPixel: shiftHue, colorizeByLuminance,
// colorizeWithTables; SxImageRgbaBytes: shiftHue into a destination,
// colorizeByLuminance, tintByDarkness, applyDuotone, posterize;
// SxImageAlphaByte: posterize); their bodies are in SxToning.cpp.
//
// The blend and toning tables are built once, the first time any thread needs
// them (thread-safe), and kept until the process ends; they are read-only after.

#include <cstdint>
#include <vector>

#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;

//==== Shared tables ===============================================================

// Builds the blend tables (keep[w][v] = trunc((1 - w / 255) v),
// mul[w][v] = trunc(v w / 255), 256 x 256 each) unless they exist.
void buildBlendTables();
// Builds the toning tables (dark and light weights by the sum of a pixel's
// three channels, 0..765) unless they exist; the blend tables first.
void buildColorizeTables();

//==== Table-driven toning and blends ==============================================

// The pixel toned toward the colour (dark pixels toward black, light ones
// toward white, the middle toward the colour) by the colour's alpha x amount;
// a colour with alpha 0 changes nothing. The pixel's alpha is kept.
void colorizePixelWithTables(SxRgbaPixel& pixel, SxRgbaPixel colour, float amount);
// destination moved toward source by source's alpha; destination's alpha kept.
void blendPixelWithTables(SxRgbaPixel& destination, const SxRgbaPixel& source);
// The same with source's alpha scaled by opacity / 256 (opacity 0..256).
void blendPixelWithTablesScaled(SxRgbaPixel& destination, const SxRgbaPixel& source, int opacity);

//==== Midtone shift ===============================================================

// Three curves of 256 bytes (red, green, blue) that move the midtones of each
// channel by a random offset of up to +-0.35 x strength x 128, the offsets
// depending only on the seed; 0 and 255 stay put. Each vector is replaced.
// Drawing the offsets reseeds the shared stroke generator.
void buildMidtoneShiftCurves(int seed, float redStrength, float greenStrength, float blueStrength,
                             std::vector<std::uint8_t>& redCurve, std::vector<std::uint8_t>& greenCurve,
                             std::vector<std::uint8_t>& blueCurve);
// One pixel through the curves of the seed; alpha kept.
void shiftPixelMidtones(SxRgbaPixel& pixel, int seed, float redStrength, float greenStrength, float blueStrength);
// Every position of destination from source (transparent black outside the
// source) through the curves of the seed; alpha copied. Source and
// destination may be the same image.
void shiftImageMidtones(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int seed, float redStrength,
                        float greenStrength, float blueStrength);

//==== Brightness and contrast curves ==============================================

// In place, red, green and blue of every pixel: brightness b (-1..1) scales
// toward 0 (b < 0: c (b + 1)) or toward 255 (b > 0: c + (255 - c) b); contrast
// k (held to -0.99..0.99) bends each half of the range with a power curve,
// toward the middle for k < 0 and away from it for k > 0. Both are skipped at
// 0; results are clamped to 0..255 and alpha is kept. Computed per pixel in
// single precision (the table-driven forms are in SxBrightnessContrast.h).
void adjustBrightnessContrastPerPixel(SxImageRgbaBytes& image, float brightness, float contrast) noexcept;

//==== Brightness weights ==========================================================

// (red + green + blue) div 3 / 255.
float pixelBrightness(SxRgbaPixel pixel) noexcept;
// A smooth bump over the brightness band (low, high): 0 at and beyond the
// limits, 1 in the middle.
float brightnessBandWeight(SxRgbaPixel pixel, float low, float high) noexcept;
// 1 from threshold up, 0 at and below threshold - width, a smooth step between.
float brightnessHighWeight(SxRgbaPixel pixel, float threshold, float width) noexcept;
