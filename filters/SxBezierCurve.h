#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxPointList.h"

// One anchor of a cubic Bezier outline with its two control handles: handle1
// steers the segment that ends at the anchor, handle2 the one that starts there.
struct SxBezierPoint
{
    SxStrokePoint anchor;
    SxStrokePoint handle1;
    SxStrokePoint handle2;
};

// One cubic segment P0..P3 with its power-basis coefficients, built on demand.
struct SxBezierSegment
{
    SxBezierSegment() = default;
    SxBezierSegment(const SxStrokePoint& p0, const SxStrokePoint& p1, const SxStrokePoint& p2,
                    const SxStrokePoint& p3) noexcept;

    // The point at parameter t (evaluated in double precision); pressure 1,
    // other pen fields 0.
    SxStrokePoint pointAt(double t) const noexcept;

    SxStrokePoint P0, P1, P2, P3;
    double ax = 0.0, bx = 0.0, cx = 0.0;
    double ay = 0.0, by = 0.0, cy = 0.0;
};

// A cubic Bezier outline: anchors with handles, a closed flag and the sign of a
// traced outline (positivePath). Segment k joins point k to point k + 1 (and
// the last point to the first when closed); a one-point curve has the single
// segment anchor, handle2, anchor, anchor.
//
// Every sampler takes a number of samples per segment s and steps the curve
// parameter by 1 / s; an s that is not positive and finite samples nothing,
// and s is taken as at most maxSamplesPerSegment.
class SxBezierCurve final
{
public:
    static constexpr float maxSamplesPerSegment = 100000.0f;

    SxBezierCurve() = default;
    SxBezierCurve(const SxBezierCurve&) = default;
    SxBezierCurve& operator=(const SxBezierCurve&) = default;
    SxBezierCurve(SxBezierCurve&&) noexcept = default;
    SxBezierCurve& operator=(SxBezierCurve&&) noexcept = default;
    ~SxBezierCurve() = default;

    std::unique_ptr<SxBezierCurve> clone() const;

    // Segment k (requires at least one point).
    SxBezierSegment getSegment(int k) const;
    // Centre of the bounding box of the control polygon, leaving out the first
    // point's handle1 and the last point's handle2; (0, 0) with no points.
    SxStrokePoint getCentre() const;
    // True when the anchor polyline (handles ignored) is at most limit long.
    bool isWithinLength(float limit) const;

    // The samplers append to out and never clear it.
    // s + 1 samples per segment (t = 0, 1/s, ... 1); a closed curve gets a
    // copy of out's first point appended when its last point differs from it.
    void samplePoints(SxStrokePointList& out, float samplesPerSegment) const;
    // Samples as samplePoints and cuts the samples into polylines wherever the
    // accumulated length exceeds maxLength; the samples after the last cut are
    // dropped.
    void splitIntoPolylines(std::vector<SxStrokePointList>& out, float maxLength, float samplesPerSegment) const;
    // A smooth curve through the anchors (handles ignored), for open curves.
    void sampleThroughAnchors(SxStrokePointList& out, float samplesPerSegment) const;

    void translate(const SxStrokePoint& offset);
    // Rotates every anchor and handle by angle (radians) about centre and scales
    // its distance from centre.
    void rotateAndScale(double angle, const SxStrokePoint& centre, float scale);
    // Moves the handles of every inner point towards the tangent through its
    // neighbours by amount; a point whose neighbours coincide keeps its handles.
    void smoothHandles(float amount);
    // Moves every inner anchor towards the middle of its neighbours by amount
    // (in order, in place), then smoothHandles(amount).
    void smoothAnchors(float amount);
    // Drops the anchors closer than minDistance to the last kept one; the first
    // and last points always stay.
    void thinAnchors(float minDistance);

    // Cuts the curve at its anchors into open pieces whose anchor polyline is
    // just longer than maxLength; the source is unchanged.
    std::vector<std::unique_ptr<SxBezierCurve>> splitByAnchorLength(float maxLength) const;

    // Stores the curve under key as the one-line XML text of a nested set:
    // "Closed", "PositivePath", "PointCount" and six values per point.
    virtual void writeToPropertySet(juce::PropertySet& parent, const juce::String& key);
    // Reads a stored curve back; a missing key or text that is not XML leaves
    // the curve as it is. At most as many points are read as the stored set has
    // values, whatever "PointCount" claims.
    virtual void readFromPropertySet(juce::PropertySet& parent, const juce::String& key);

    std::vector<SxBezierPoint> points;
    bool closed = false;
    bool positivePath = true;

private:
    int getSampledSegmentCount() const noexcept;
};
