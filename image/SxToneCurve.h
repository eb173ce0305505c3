// Tone curves: control points in the unit square (x the input level, y the
// output level, both 0..1) joined by a natural cubic spline, read at single
// levels or turned into a 256-entry lookup table.
//
// Control points are SxStrokePoint values of which only x and y are used;
// the spline needs x strictly rising along the list (equal x divides by
// zero). buildToneCurveTable makes any list fit that; the other functions
// take the list as given.
#pragma once

#include <vector>

#include "foundation/SxGeometry.h"

// The spline's second derivative at each point (natural ends: 0 at the first
// and the last); empty for fewer than two points.
std::vector<float> buildSplineTable(const std::vector<SxStrokePoint>& points);

// The curve at x. Adds (0, first y) at the front of the list when the first x
// is not 0 and (1, last y) at the end when the last x is not 1; the list keeps
// them. Within the interval x_i <= x <= x_(i+1) (the first such in the list)
// the spline is read at the first step of 1/255 from x_i that is not below x,
// clamped to 0..1; an x in no interval gives the last point's y as it is. An
// empty list gives x.
float evaluateToneCurve(float x, std::vector<SxStrokePoint>& points);

// The same through the four points (with ends added to a local list as
// above), the interval test x_i <= x < x_(i+1); an x in no interval gives p3's y.
float evaluateFourPointToneCurve(float x, const SxStrokePoint& p0, const SxStrokePoint& p1, const SxStrokePoint& p2,
                                 const SxStrokePoint& p3);

// Entry j (0..255) = trunc(255 x the curve at j / 255). The list is made fit
// first, in place: x clamped to 0..1, each point whose x is not right of the
// point kept before it dropped, and the ends added as evaluateToneCurve adds
// them. An empty list gives the identity table.
std::vector<int> buildToneCurveTable(std::vector<SxStrokePoint>& points);
