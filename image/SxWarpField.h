// A brush-driven warp (liquify): a field holds, for every pixel, the
// displacement from that pixel to the source position it shows; brush strokes
// edit it and SxImageRgbaBytes::warpFrom renders an image through it. Beside
// it: random scattering of pixels and a jittered grid of points.
#pragma once

#include <vector>

#include "foundation/SxPointList.h"
#include "foundation/SxVectorMath.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// What a stroke does to the displacements under its dabs.
enum SxWarpMode : int
{
    warpRestore = 0,    // shrinks them toward zero (undoes the warp)
    warpPush = 1,       // moves the content along the stroke
    warpExpand = 2,     // content grows away from the dab centre
    warpContract = 3,   // content shrinks toward the dab centre
    warpTwirl = 4,      // content turns about the dab centre
    warpTwirlBack = 5   // the same, the other way
};

// One stroke to apply to a field, in the image's pixel coordinates.
struct SxWarpStroke
{
    SxStrokePointList points;
    float size = 0.0f;    // brush diameter in pixels
    int mode = warpPush;  // an SxWarpMode; other values change nothing
    float opacity = 1.0f; // the brush's opacity, held to 0..1
};

// A displacement (x, y) per pixel, row-major; made zeroed at the size of the
// image it is to warp, and owned by whoever made it. Strokes accumulate in
// the order they are applied.
class SxWarpField
{
public:
    // A negative side counts as 0.
    SxWarpField(int width, int height);

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }
    // No checks: the caller keeps (x, y) inside.
    Float2& cell(int x, int y) noexcept { return cells[(std::size_t) y * (std::size_t) width + (std::size_t) x]; }
    const Float2& cell(int x, int y) const noexcept
    {
        return cells[(std::size_t) y * (std::size_t) width + (std::size_t) x];
    }

    // Each stroke in list order; extra is passed on and plays no part.
    void applyStrokes(const std::vector<SxWarpStroke>& strokes, int extra);
    // A brush of the stroke's size (whole pixels), softness 1 and opacity;
    // dabs every fifth of its width along the stroke (one dab for a single
    // point, none without points).
    void applyStroke(const SxWarpStroke& stroke, int extra);
    // Moves the cells under one dab centred at point toward the mode's target
    // by the dab's value; previous is the dab before (for the push).
    void applyDab(const SxStrokePoint& point, const SxStrokePoint& previous, float strength, SxBrush& brush,
                  int mode);

private:
    int width;
    int height;
    std::vector<Float2> cells;
};

// Points on a grid of spacing, each moved at random by up to half a cell
// (seeded from the shared generator): trunc(width / spacing + 2) columns by
// trunc(height / spacing + 2) rows, row by row, pen fields at rest. A spacing
// below 1 gives no points.
SxStrokePointList makeJitteredGrid(int width, int height, int spacing, int seed);

// The destination takes the source, then each source pixel (x, y), row by
// row, is written to a random place within a radius-wide square around it
// (seeded from the shared generator; places outside the destination are
// dropped). Source and destination may be the same image: pixels read later
// may then hold values already moved there.
void scatterPixelsRgba(const SxImageRgbaBytes& source, SxImageRgbaBytes& destination, float radius, int seed);
void scatterPixelsAlpha(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius, int seed);
