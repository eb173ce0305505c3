// Palette extraction and posterizing. The quantizing operations run a working
// copy of the image (squashed to 250 x 250 when a side is 500 or more) through
// libimagequant; posterizeImage reduces each channel to a few levels with a
// small iterative algorithm of its own. SxImageAlphaByte::quantizeGrayLevels
// is declared with the alpha image ("Palette" block).
#pragma once

#include <vector>

#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

using SxPalette = std::vector<SxRgbaPixel>;

// The dominant colours of image (not changed), at most maxColors, in the
// quantizer's order or, with sortByBrightness, darkest first. The colours are
// given in the quantizer's working form, trunc(255 x (c / 255)^(0.5499 /
// 0.45455)) of each 8-bit component, so they come out darker than the photo's
// (grey 128 gives 110). speed is the quantizer's speed setting (1..10).
// An empty palette when the quantizer gives none.
SxPalette extractPalette(const SxImageRgbaBytes& image, int maxColors, bool sortByBrightness, int speed);

// Quantizes image in place: every pixel takes the red, green and blue of its
// palette entry and keeps its alpha (Floyd-Steinberg when dither is set). With
// an index image of the image's size, each pixel's palette index is stored
// there. Returns the 8-bit palette; empty (and the image unchanged) on failure.
SxPalette remapToPalette(SxImageRgbaBytes& image, int maxColors, bool dither, SxImageAlphaByte* indexImage);

// As remapToPalette with the palette computed from paletteSource.
SxPalette remapToPaletteOf(SxImageRgbaBytes& image, int maxColors, bool dither, const SxImageRgbaBytes& paletteSource);

// Reduces red, green, blue and alpha to a few levels chosen from the image's
// histogram (0 and 255 always among them); dither alternates two tables in a
// checkerboard. A pixel whose alpha maps to 0 becomes 0 in all four bytes.
void posterizeImage(SxImageRgbaBytes& image, int levels, bool dither);
