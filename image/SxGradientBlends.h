// Whole-image colour operations that combine colours or images: a gradient
// map through colour stops, a contrast blend followed by luminance toning, a
// triple soft-light blend (of two images, or of an image with a colour through
// a mask), drawing an image or a masked colour at a position, colour swatches
// and the list of an image's distinct colours.
//
// The members that belong here are declared with their class in the
// "Gradient maps and soft light" block (SxImageRgbaBytes::blendOverlayAndTint,
// SxImageRgbaBytes::drawSwatchColumns); their bodies are in SxGradientBlends.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Soft light of base b with blend s on bytes, in integers: mul(screen(b, s), b)
// + mul(mul(b, s), 255 - b), mul being the rounded x y / 255.
int softLightBytes(int b, int s) noexcept;

// Every pixel (alpha included) replaced from a table of colours graded
// through the stops by the pixel's weighted grey (0.32 red + 0.39 green +
// 0.29 blue): black takes the first stop, white the last. Up to five stops
// are used, each pair 255 div n table steps apart (n the list's length, so
// lists longer than five shorten the table); one stop fills the image with
// it; none leaves the image as it is. Rows run on the worker pool.
void applyGradientMapFromStops(const std::vector<SxRgbaPixel>& stops, SxImageRgbaBytes& image);

// Each channel of the destination = S(S(S(b, s), s), s) for base pixel b and
// blend pixel s (S = softLightBytes; the blend read as transparent black
// outside itself), alpha s's. Over the area common to destination and base;
// any of the three may be the same image. Rows run on the worker pool.
void softLightBlendTriple(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& blend);

// As softLightBlendTriple with the blend layer opaque mid grey under the
// colour, whose alpha is scaled by the mask ((mask x alpha) >> 8; 0 outside
// the mask), and alpha the image's. Over the area common to destination and image.
void softLightColourThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& image,
                                const SxImageAlphaByte& mask, SxRgbaPixel colour);

// Composites source, at width x height (resized with area averaging when its
// size differs), over destination with its top-left corner at (x, y); what
// falls outside the destination is skipped. Nothing for a size below 1 x 1.
void drawImageAt(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int width, int height, float x,
                 float y);

// Composites the colour over destination through the mask, placed and sized
// as drawImageAt places a source; the colour's alpha becomes
// trunc(alpha / 255 x mask value).
void drawColourThroughMaskAt(SxImageRgbaBytes& destination, const SxImageAlphaByte& mask, SxRgbaPixel colour,
                             int width, int height, float x, float y);

// The image's distinct pixels (all four bytes compared) in order of first
// appearance, row by row. Quadratic in the number of distinct colours: meant
// for small images or few colours.
std::vector<std::uint32_t> collectDistinctColours(const SxImageRgbaBytes& image);
