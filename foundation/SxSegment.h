#pragma once

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"

class SxPropertySet;
class SxTransform;

// A straight line segment between two points, with cached direction values
// that update() derives from the end points. The intersection and distance
// operations read only the end points.
class SxSegment
{
public:
    SxSegment() = default;
    SxSegment(const SxStrokePoint& first, const SxStrokePoint& second);
    // A side of a placed rectangle, from the corners of its last update:
    // 0 left (corner 0 to 1), 1 bottom (1 to 3), 2 right (3 to 2), 3 top (2 to 0).
    // Any other side gives a segment of two points at (0, 0).
    SxSegment(const SxTransform& transform, int side);
    SxSegment(const SxSegment&) = default;
    SxSegment& operator=(const SxSegment&) = default;
    virtual ~SxSegment() = default;

    // Stores the end points under key as a nested set ("mPt1.x", "mPt1.y",
    // "mPt2.x", "mPt2.y").
    virtual void writeToPropertySet(SxPropertySet& set, const juce::String& key) const;
    // Reads the end points back; a missing key leaves the segment as it is.
    // The cached values are not recomputed.
    virtual void readFromPropertySet(const SxPropertySet& set, const juce::String& key);

    // Recomputes the cached values. An end coordinate equal to the first end's
    // is first moved by 0.01, so the length is never 0. Returns the length.
    double update();

    // True when the segments cross or touch (coordinates truncated to whole
    // pixels first; parallel and collinear segments never count). The crossing,
    // rounded to whole pixels, is written to out's x and y.
    bool intersects(const SxSegment& other, SxStrokePoint& out) const;
    // Moves both ends along the segment's line to where it leaves rect
    // (seen from the midpoint); nothing changes when rect is empty or the
    // midpoint lies outside it. The cached values are not updated.
    void extendToRect(const SxFloatRect& rect);
    // Walking from the first end toward the second in steps of step, the
    // border point of rect farthest from its walk point (the first on ties):
    // the border nearest to where the line runs deepest inside.
    SxStrokePoint findDeepestBorderPoint(const SxFloatRect& rect, float step) const;

    // Distance from p to the nearest point of the segment.
    float getDistanceToPoint(const SxStrokePoint& p) const;
    // 0 when the segments intersect, else the smallest end-point distance
    // (at most 65535).
    double getDistanceToSegment(const SxSegment& other) const;

    SxStrokePoint mPt1;
    SxStrokePoint mPt2;

    // Written by update().
    double dx = 0.0;
    double dy = 0.0;
    double length = 0.0;
    double ux = 0.0;
    double uy = 0.0;
    double invLength = 0.0;
};
