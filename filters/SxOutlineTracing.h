#pragma once

#include <memory>
#include <vector>

#include "filters/SxBezierCurve.h"

class SxImageAlphaByte;

// The low value that selects the threshold mode (on above 75) of the tracers.
inline constexpr int sxTraceThreshold = -1;

// Outline tracing of alpha images with potrace. The image is split into on and
// off pixels, either by the threshold (low = -1: on above 75) or by the band
// low <= value <= high, and each traced path becomes one curve in image
// coordinates (x right, y down, pixel corners on whole numbers). Shapes whose
// area is not larger than turdSize are dropped. Every curve's positivePath is
// true for an outer boundary and false for a hole.
//
// Open curves for the stroke generators: the path's start point, then per
// corner segment its vertex and end point (handles on the anchors), per curve
// segment one point (second control point, steered by the first control point
// and the end point).
void traceAlphaOutlines(std::vector<std::unique_ptr<SxBezierCurve>>& out, const SxImageAlphaByte& mask,
                        int turdSize, int low, int high);
// Closed curves that reproduce potrace's own outlines.
void traceAlphaOutlinesClosed(std::vector<SxBezierCurve>& out, const SxImageAlphaByte& mask, int turdSize,
                              int low, int high);
// Traces source, smooths each closed outline (anchors and handles, by
// smoothing) and fills it into target in path order: 255 for an outer
// boundary, 0 for a hole, so holes stay open. target must have source's size
// (nothing is drawn otherwise) and is not cleared first. In band mode the
// one-pixel frame of the image counts as off, so no outline touches the border.
void traceAndFill(const SxImageAlphaByte& source, SxImageAlphaByte& target, int turdSize, int low, int high,
                  float smoothing);
