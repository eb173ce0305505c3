#pragma once

// Tapered anti-aliased strokes and paper flecks made of them.
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// One stroke from (x0, y0) to (x1, y1) with round ends whose half-width and
// opacity run linearly from (w0, a0) to (w1, a1). Where the half-width falls
// below minimum the stroke keeps the minimum width and fades in proportion
// instead. Coinciding end points, or a half-width and minimum that are both 0,
// draw nothing.
void drawSoftSegment(SxImageRgbaBytes& target, const SxRgbaPixel& colour, float x0, float y0, float w0, float a0,
                     float x1, float y1, float w1, float a1, float minimum);

// Short strokes of half-width width sprinkled over target where mask allows,
// about one per spacing x spacing pixels (divided by scale) at full mask value
// and fewer where it is darker; jitter x scale sets their length. Positions and
// directions depend only on the pixel, so the same mask gives the same flecks.
// The colour comes from source at the same place (scaled to it) when
// useSourceColours and a source are given. The mask is read at target
// positions: outside a smaller mask counts as 0.
void scatterFlecks(SxImageRgbaBytes& target, const SxImageRgbaBytes* source, const SxImageAlphaByte& mask,
                   float spacing, float jitter, bool useSourceColours, SxRgbaPixel colour, float width, float scale);
