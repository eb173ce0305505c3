#pragma once

#include <vector>

#include "foundation/SxSegment.h"
#include "image/SxStroke.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Short straight segments inside the bright areas (values above 100) of a
// mask. Seeds lie on a grid of gridStep; from each seed not on a segment found
// before, a 4-connected search through the bright area (steps of
// neighbourStep) looks for the farthest point (by dx + dy) that lies more than
// minimumReach * 0.7 away on some axis, less than window * 0.7 on both, and can
// be seen from the seed along a line through the mask; the search stops at the
// first point beyond window * 0.7. Segments run from the seed to that point and
// are appended to out.
void findStrokeSegments(const SxImageAlphaByte& mask, std::vector<SxSegment>& out, float minimumReach,
                        float window, float gridStep, float neighbourStep);

// True when every pixel of the Bresenham line between the truncated end
// points, both ends included, lies in the mask with a value of at least
// threshold.
bool isLineInsideMask(const SxStrokePoint& from, const SxStrokePoint& to, int threshold,
                      const SxImageAlphaByte& mask);

// Pencil lines chained from the segments of the image's edges (two
// local-contrast masks with large radius edgeRadius, the second of the blurred
// negative overlaid on the image). density picks the chain starts (100 takes
// about every sixth segment; 0 or less takes every one); chains continue
// through segments that start within 5 pixels of the chain's end in a
// direction within 0.875 radians, their anchors jittered by keyed random draws
// of seed (which reseed the shared generator: one thread at a time). Each
// chain gives five strokes, a lone segment longer than 10 one two-point
// stroke; strokes take the image colour under their middle, diameter
// pencilSize, softness 1, opacity 1.
void chainEdgeSegmentStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, int density, int seed,
                             float edgeRadius, float pencilSize);
// As chainEdgeSegmentStrokes on the stylised tone of the image (the mask
// stylisation at strength 0.75 and contrast detail).
void chainToneSegmentStrokes(const SxImageRgbaBytes& image, SxStrokeList& out, int density, int seed,
                             float pencilSize, float detail);

// The chaining of both generators on a segment list of the caller's, for tests
// and other masks.
void chainSegmentStrokes(const std::vector<SxSegment>& segments, const SxImageRgbaBytes& image, SxStrokeList& out,
                         int density, int seed, float pencilSize);
// The step between chain starts for n segments at density.
int segmentChainStride(int segmentCount, int density) noexcept;
