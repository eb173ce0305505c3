#pragma once

#include "foundation/SxPointList.h"

class SxImageAlphaByte;

// Scan-line fill of a closed polygon (vertices truncated to whole pixels):
// sets the pixels strictly between each pair of edge crossings of every row to
// value; pixels on the edges themselves and outside the image are not set.
// When the last vertex differs from the first, a copy of the first is
// appended to the caller's polygon.
void fillPolygon(SxStrokePointList& polygon, SxImageAlphaByte& target, int value);
// Separating-axis test of two convex polygons: true when no edge normal of
// either polygon separates them (touching polygons overlap).
bool convexPolygonsOverlap(const SxStrokePointList& a, const SxStrokePointList& b);
