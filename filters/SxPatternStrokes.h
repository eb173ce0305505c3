#pragma once

#include "image/SxRgbaPixel.h"
#include "image/SxStroke.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// Short strokes laid over an image in a pattern:
//   0 straight hatching on a grid, turned by the tone under each stroke
//     (black to white spans toneAngleRange degrees, plus baseAngle);
//   1 count straight strokes of random direction at random places;
//   7 an S-shaped squiggle and 9 an arch, copied onto a grid with random turn
//     and size about length;
// any other pattern gives no strokes. Grid patterns have about count cells,
// visited column by column from -length / 2. Every random value is keyed by a
// running index and seed, so the same arguments give the same strokes.
//
// Each stroke takes the image colour at a point of it (or fixedColour) and is
// kept only when that colour's alpha is above 10 and, for patterns 0 and 1,
// the mask value there is above 10 (no mask counts as 255; positions outside
// the mask read its nearest edge pixel). Its opacity is the mask value / 255
// with useMaskOpacity (patterns 0 and 1), else 1; its diameter is width.
// Positions and lengths spread with randomness (0..1): lengths between
// 1 - (0.2 + 0.7 randomness) and 1 times length.
//
// out is cleared first. The brush is set to size width, softness 1 and the
// first cell's opacity while the first cell is handled. Grids of more than
// 2^24 cells (a length far beyond the image) and non-finite length,
// width or randomness give no strokes.
void generatePatternStrokes(const SxImageRgbaBytes& image, const SxImageAlphaByte* mask, int pattern, int count,
                            int seed, float length, float randomness, float width, float baseAngle, SxBrush& brush,
                            SxStrokeList& out, float toneAngleRange, bool useMaskOpacity, bool useImageColour,
                            SxRgbaPixel fixedColour);
