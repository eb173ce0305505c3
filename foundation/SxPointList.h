#pragma once

#include <vector>

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// An ordered stroke, outline or polygon. Only x and y take part in the
// geometry; the pen fields are carried as each operation says.
using SxStrokePointList = std::vector<SxStrokePoint>;

// Every point rescaled from a frame of oldSize to one of newSize.
void rescalePointList(SxStrokePointList& list, const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode);
// One sequential pass: every inner point moves toward the midpoint of its
// (already smoothed) predecessor and its successor by amount, and takes its
// predecessor's pen fields. Lists of fewer than three points are unchanged.
void smoothPointList(SxStrokePointList& list, float amount);
void translatePointList(SxStrokePointList& list, const SxStrokePoint& offset);
// Keeps the first point, every point at least spacing from the last kept one,
// and the last point.
void thinPointList(SxStrokePointList& list, float spacing);
// Each segment split into n steps; the first point is not in the result.
SxStrokePointList subdividePointList(const SxStrokePointList& list, int n);
// A list at about even spacing. Thins the given list in place first.
// A spacing of 0 or less (or not a number) gives a copy of the list.
SxStrokePointList resamplePointList(SxStrokePointList& list, float spacing);
// Replaces the list by a cubic resampling of 20 points per inner segment.
void splinePointList(SxStrokePointList& list);
// Removes turns of 90 degrees or more (smoothing the points around them) and
// points closer than 4 pixels to their predecessor.
void simplifyPointList(SxStrokePointList& list);
// The list as connected one-pixel lines (from its second point on).
void drawPointListRgba(const SxStrokePointList& list, SxImageRgbaBytes& image);
void drawPointListAlpha(const SxStrokePointList& list, SxImageAlphaByte& image);
