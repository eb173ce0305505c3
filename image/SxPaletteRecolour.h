#pragma once

// Pulling the pixels of an image toward a small set of colours: the nearest
// hue of a hue list, the nearest colour of a palette, the nearest point of the
// path through the palette colours, and a gradient map through five colours.
// The image members of the family (tintThroughMask, blendFourImagesByMask,
// drawSwatchGrid) are declared with the image in the "Palette recolouring"
// block; all bodies are in SxPaletteRecolour.cpp.
//
// Palettes are ordered lists of SxRgbaPixel; hue lists hold whole degrees as
// made by rgbToHsvInPlace or rgbToHslInPlace. An empty palette or hue list
// leaves images and pixels unchanged.

#include <cstdint>
#include <vector>

#include "image/SxPalette.h"
#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;

using SxHueList = std::vector<std::int32_t>;

// The entry nearest to hue around the 360-degree circle (the first of equally
// near ones); hue itself when the list is empty.
int findNearestHue(const SxHueList& hues, int hue) noexcept;
// Every pixel's HSV hue replaced by the nearest entry; alpha kept.
void snapImageHuesToList(const SxHueList& hues, SxImageRgbaBytes& image) noexcept;
// snapImageHuesToList with the HSV hues of the palette's colours.
void snapImageHuesToPalette(const SxPalette& palette, SxImageRgbaBytes& image);

// Luminance used to order palettes: 0.3 red + 0.59 green + 0.11 blue.
double paletteLuminance(SxRgbaPixel colour) noexcept;
// Sorts the caller's palette in place, darkest first (an exchange sort: the
// order of equally bright entries is that sort's).
void sortPalette(SxPalette& palette) noexcept;

// Index of the colour at the smallest weighted distance
// (0.3 dR)^2 + (0.59 dG)^2 + (0.11 dB)^2, the first of equal ones; alpha takes
// no part. 0 for an empty palette (which has no entry 0: test for emptiness).
int findNearestPaletteIndex(const SxPalette& palette, SxRgbaPixel pixel) noexcept;
// Optionally sorts the palette (the caller sees the new order), then every
// pixel becomes its nearest palette entry, alpha included.
void replaceWithNearestPaletteColors(SxImageRgbaBytes& image, SxPalette& palette, bool sort);
// The same, the top and bottom halves of the image on two worker threads.
// Gives exactly the single-threaded result.
void replaceWithNearestPaletteColorsThreaded(SxImageRgbaBytes& image, SxPalette& palette, bool sort);

// Moves the pixel to the nearest point of the polyline through the palette
// colours (an opaque colour) and returns the segment number (1 for the first
// segment). With fewer than two colours the pixel stays and 0 is returned.
int projectOntoPalettePath(const SxPalette& palette, SxRgbaPixel& pixel) noexcept;
// projectOntoPalettePath for every pixel; only red, green and blue change.
void mapToPalettePath(SxImageRgbaBytes& image, const SxPalette& palette) noexcept;

// Index of the first entry equal in all four bytes, or -1.
int findPaletteColorIndex(const SxPalette& palette, SxRgbaPixel colour) noexcept;

// Every pixel replaced by a colour of the gradient through the first five
// palette colours, chosen by its sharpened grey value. A palette of fewer
// than five colours leaves the image unchanged.
void applyFiveColorGradientMap(SxImageRgbaBytes& image, const SxPalette& palette);
