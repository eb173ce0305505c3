/*
 * Samples, edits, splits and stores a curve made of anchors with two handles each. getSegment()
 * joins two neighbouring points into a cubic whose coefficients are worked out once, and pointAt()
 * evaluates it. samplePoints() and splitIntoPolylines() walk these cubics through one shared
 * helper, while sampleThroughAnchors() looks at the anchors alone. The editing methods change the
 * points in place, and splitByAnchorLength() leaves the curve alone and returns new ones. Writing
 * and reading share one key table, so the two must change together.
 */
#include "filters/SxBezierCurve.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxPropertySet.h"

namespace
{
SxStrokePoint positionOnly(float x, float y) noexcept
{
    return {x, y};
}

float distanceBetween(const SxStrokePoint& a, const SxStrokePoint& b) noexcept
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The usable sample count per segment, or 0 when s samples nothing.
double usableSamplesPerSegment(float s) noexcept
{
    // The finite test also catches a value that is not a number. The upper limit in the return
    // bounds the work per segment.
    if (!std::isfinite(s) || s <= 0.0f)
        return 0.0;
    return std::min(s, SxBezierCurve::maxSamplesPerSegment);
}

// Calls visit(point) for t = 0, 1/s, ... while t <= 1 + 0.1/s on every segment.
template <typename Visit>
void forEachBezierSample(const SxBezierCurve& curve, int segmentCount, double s, Visit&& visit)
{
    const double step = 1.0 / s;
    // Adding up steps can land slightly above 1, and the tenth of a step keeps that last sample.
    // With s = 4 the samples are 0, 0.25, 0.5, 0.75 and 1. With s = 2.5 they stop at 0.8, as 1.2
    // is beyond 1.04. When t = 1 is reached, the next segment starts on the same anchor, which is
    // then visited twice.
    const double bound = 1.0 + 0.1 / s;
    for (int k = 0; k < segmentCount; ++k)
    {
        const SxBezierSegment segment = curve.getSegment(k);
        for (double t = 0.0; t <= bound; t += step)
            visit(segment.pointAt(t));
    }
}

// These names are part of the stored format, and their order must match the value arrays in both
// the write and the read method.
const char* const pointKeyNames[6] = {"mAnchor.x", "mAnchor.y", "mHandle1.x", "mHandle1.y", "mHandle2.x", "mHandle2.y"};
} // namespace

SxBezierSegment::SxBezierSegment(const SxStrokePoint& p0, const SxStrokePoint& p1, const SxStrokePoint& p2,
                                 const SxStrokePoint& p3) noexcept
    : P0(p0), P1(p1), P2(p2), P3(p3)
{
    // Coefficients of a t^3 + b t^2 + c t + P0, where b needs c and a needs both. Evenly spaced x
    // values 0, 1, 2, 3 give c = 3, b = 0 and a = 0, a steady run to 3 at t = 1. The casts make
    // the differences double precision.
    cx = 3.0 * (static_cast<double>(P1.x) - P0.x);
    bx = 3.0 * (static_cast<double>(P2.x) - P1.x) - cx;
    ax = static_cast<double>(P3.x) - P0.x - cx - bx;
    cy = 3.0 * (static_cast<double>(P1.y) - P0.y);
    by = 3.0 * (static_cast<double>(P2.y) - P1.y) - cy;
    ay = static_cast<double>(P3.y) - P0.y - cy - by;
}

SxStrokePoint SxBezierSegment::pointAt(double t) const noexcept
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return positionOnly(static_cast<float>(ax * t3 + bx * t2 + cx * t + P0.x),
                        static_cast<float>(ay * t3 + by * t2 + cy * t + P0.y));
}

std::unique_ptr<SxBezierCurve> SxBezierCurve::clone() const
{
    return std::make_unique<SxBezierCurve>(*this);
}

SxBezierSegment SxBezierCurve::getSegment(int k) const
{
    // Callers must rule out an empty curve and keep k within 0 .. n - 1. For k = n - 1 the index
    // wraps, which gives the segment that closes the curve.
    jassert(!points.empty());
    const int n = static_cast<int>(points.size());
    // A lone point gives a loop that leaves along handle2 and returns to the anchor. With the
    // anchor at 0 and the handle at 4 it reaches 1.5 at t = 0.5.
    if (n == 1)
        return {points[0].anchor, points[0].handle2, points[0].anchor, points[0].anchor};
    const SxBezierPoint& from = points[static_cast<size_t>(k)];
    const SxBezierPoint& to = points[static_cast<size_t>((k + 1) % n)];
    return {from.anchor, from.handle2, to.handle1, to.anchor};
}

int SxBezierCurve::getSampledSegmentCount() const noexcept
{
    const int n = static_cast<int>(points.size());
    // Four anchors give 4 segments when closed and 3 when open. The minimum of 1 lets a lone open
    // point be sampled, but it also holds for an empty curve, so callers test for that first.
    return std::max(1, closed ? n : n - 1);
}

SxStrokePoint SxBezierCurve::getCentre() const
{
    if (points.empty())
        return {};
    // The result is the middle of a bounding box around anchors and handles, not the average of
    // the points, so crowded anchors do not pull it to their side.
    float minX = points[0].anchor.x, maxX = minX, minY = points[0].anchor.y, maxY = minY;
    const auto include = [&](const SxStrokePoint& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (size_t i = 0; i < points.size(); ++i)
    {
        include(points[i].anchor);
        // The first point's handle1 and the last point's handle2 are left out; on an open curve
        // with several anchors no segment uses them.
        if (i > 0)
            include(points[i].handle1);
        if (i + 1 < points.size())
            include(points[i].handle2);
    }
    return positionOnly((minX + maxX) * 0.5f, (minY + maxY) * 0.5f);
}

bool SxBezierCurve::isWithinLength(float limit) const
{
    // Adds up straight distances between anchors, so handles and the closing segment do not count.
    // A curve with fewer than two points has length 0.
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += distanceBetween(points[i - 1].anchor, points[i].anchor);
    return length <= limit;
}

void SxBezierCurve::samplePoints(SxStrokePointList& out, float samplesPerSegment) const
{
    const double s = usableSamplesPerSegment(samplesPerSegment);
    if (s == 0.0 || points.empty())
        return;
    // Samples are appended to the list. For a closed curve it should arrive empty, because its
    // first entry is the point used to close the ring.
    forEachBezierSample(*this, getSampledSegmentCount(), s, [&out](const SxStrokePoint& p) { out.push_back(p); });
    if (closed && !out.empty())
    {
        const SxStrokePoint first = out.front();
        // The comparison is exact. If the last segment stops short, as with 2.5 samples per
        // segment, a copy of the first point closes the ring with a straight step.
        if (out.back().x != first.x || out.back().y != first.y)
            out.push_back(first);
    }
}

void SxBezierCurve::splitIntoPolylines(std::vector<SxStrokePointList>& out, float maxLength,
                                       float samplesPerSegment) const
{
    const double s = usableSamplesPerSegment(samplesPerSegment);
    // A single open point has no length to divide, while a single closed one is walked along its
    // loop.
    if (s == 0.0 || points.empty() || (points.size() == 1 && !closed))
        return;
    // Starting at the first sample makes the first measured distance 0.
    SxStrokePoint previous = getSegment(0).pointAt(0.0);
    SxStrokePointList current;
    float accumulated = 0.0f;
    forEachBezierSample(*this, getSampledSegmentCount(), s,
                        [&](const SxStrokePoint& sample)
                        {
                            current.push_back(sample);
                            accumulated += distanceBetween(previous, sample);
                            if (accumulated > maxLength)
                            {
                                out.push_back(current);
                                // The sample that exceeds the limit ends one piece and starts the
                                // next, so no gap opens between them. With samples 4 apart and a
                                // limit of 10, the first piece is 0, 4, 8, 12 and the next begins
                                // at 12.
                                current.assign(1, sample);
                                accumulated = 0.0f;
                            }
                            previous = sample;
                        });
}

void SxBezierCurve::sampleThroughAnchors(SxStrokePointList& out, float samplesPerSegment) const
{
    const double s = usableSamplesPerSegment(samplesPerSegment);
    if (s == 0.0 || points.empty())
        return;
    const int n = static_cast<int>(points.size());
    // Clamping repeats the end anchors, so the first span has a neighbour before it and a single
    // point serves as all four inputs.
    const auto anchorAt = [&](int i) -> const SxStrokePoint& { return points[static_cast<size_t>(std::clamp(i, 0, n - 1))].anchor; };
    const float step = 1.0f / static_cast<float>(s);
    // The bound is exclusive and one step past 1. With s = 4 the last sample is t = 1, but with s
    // = 2.5 it is 1.2, so the final sample of a span can lie past its end.
    const float bound = 1.0f + step;
    const int spans = std::max(1, n - 1);
    for (int j = 0; j < spans; ++j)
    {
        const SxStrokePoint& p0 = anchorAt(j - 1);
        const SxStrokePoint& p1 = anchorAt(j);
        const SxStrokePoint& p2 = anchorAt(j + 1);
        const SxStrokePoint& p3 = anchorAt(j < n - 2 ? j + 2 : j + 1);
        for (float t = 0.0f; t < bound; t += step)
            out.push_back(positionOnly(interpolateCubic(t, p0.x, p1.x, p2.x, p3.x),
                                       interpolateCubic(t, p0.y, p1.y, p2.y, p3.y)));
    }
}

void SxBezierCurve::translate(const SxStrokePoint& offset)
{
    // The handles hold absolute positions, so they have to move with the anchor for the curve to
    // keep its form.
    for (auto& point : points)
        for (SxStrokePoint* p : {&point.anchor, &point.handle1, &point.handle2})
        {
            p->x += offset.x;
            p->y += offset.y;
        }
}

void SxBezierCurve::rotateAndScale(double angle, const SxStrokePoint& centre, float scale)
{
    const float c = static_cast<float>(std::cos(angle));
    const float s = static_cast<float>(std::sin(angle));
    for (auto& point : points)
        for (SxStrokePoint* p : {&point.anchor, &point.handle1, &point.handle2})
        {
            // Both offsets are taken before the point is overwritten, since each new coordinate
            // needs both old ones. Around the origin, a quarter turn (in radians) at scale 2 takes
            // (1, 0) to about (0, 2).
            const float dx = p->x - centre.x;
            const float dy = p->y - centre.y;
            *p = positionOnly(centre.x + (c * dx - s * dy) * scale, centre.y + (s * dx + c * dy) * scale);
        }
}

void SxBezierCurve::smoothHandles(float amount)
{
    // Turns the handles of the inner points parallel to the line between their neighbours, each
    // half as long as the distance to the neighbour on its side. Anchors at x = 0, 4 and 10 on a
    // level line give the middle one handles at 2 and 7 for amount 1. Amount 0 changes nothing,
    // and the first and last points are skipped because they lack a neighbour.
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        const SxStrokePoint& before = points[i - 1].anchor;
        const SxStrokePoint& after = points[i + 1].anchor;
        SxBezierPoint& point = points[i];
        const float dx = after.x - before.x;
        const float dy = after.y - before.y;
        const float length = std::hypot(dx, dy);
        // Neighbours on the same spot give no direction, and the division would fail. Written this
        // way, the test also skips a length that is not a number.
        if (!(length > 0.0f))
            continue;
        const float ux = dx / length;
        const float uy = dy / length;
        const float back = distanceBetween(point.anchor, before) * 0.5f;
        const float ahead = distanceBetween(after, point.anchor) * 0.5f;
        const float keep = 1.0f - amount;
        point.handle1.x = amount * (point.anchor.x - ux * back) + keep * point.handle1.x;
        point.handle1.y = amount * (point.anchor.y - uy * back) + keep * point.handle1.y;
        point.handle2.x = amount * (point.anchor.x + ux * ahead) + keep * point.handle2.x;
        point.handle2.y = amount * (point.anchor.y + uy * ahead) + keep * point.handle2.y;
    }
}

void SxBezierCurve::smoothAnchors(float amount)
{
    // Anchors change in place, so each one sees its predecessor already smoothed. Heights 0, 4, 0,
    // 4 with amount 1 become 0, 0, 2, 4; the third would be 4 if the old values were used.
    for (size_t i = 1; i + 1 < points.size(); ++i)
    {
        SxStrokePoint& anchor = points[i].anchor;
        const SxStrokePoint& before = points[i - 1].anchor;
        const SxStrokePoint& after = points[i + 1].anchor;
        anchor.x = amount * (before.x + after.x) * 0.5f + (1.0f - amount) * anchor.x;
        anchor.y = amount * (before.y + after.y) * 0.5f + (1.0f - amount) * anchor.y;
    }
    // The handles follow once all anchors are settled, because their direction and length depend
    // on both neighbours.
    smoothHandles(amount);
}

void SxBezierCurve::thinAnchors(float minDistance)
{
    if (points.size() < 2)
        return;
    std::vector<SxBezierPoint> kept;
    kept.push_back(points[0]);
    // The distance is measured from the last point kept, not the last one seen, and the end point
    // stays however close it is. Anchors at 0, 3, 6 and 7 with a minimum of 5 leave 0, 6 and 7.
    // Kept points retain their handles, so the curve between them can change.
    for (size_t i = 1; i < points.size(); ++i)
        if (i + 1 == points.size() || distanceBetween(points[i].anchor, kept.back().anchor) >= minDistance)
            kept.push_back(points[i]);
    points = std::move(kept);
}

std::vector<std::unique_ptr<SxBezierCurve>> SxBezierCurve::splitByAnchorLength(float maxLength) const
{
    std::vector<std::unique_ptr<SxBezierCurve>> result;
    if (points.size() < 2)
        return result;
    auto current = std::make_unique<SxBezierCurve>();
    current->points.push_back(points[0]);
    float accumulated = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
    {
        accumulated += distanceBetween(points[i - 1].anchor, points[i].anchor);
        current->points.push_back(points[i]);
        // The anchor that passes the limit belongs to both pieces. With anchors 6 apart and a
        // limit of 10, the first piece holds three anchors and the next starts from the third.
        if (accumulated > maxLength)
        {
            result.push_back(std::move(current));
            current = std::make_unique<SxBezierCurve>();
            current->points.push_back(points[i]);
            accumulated = 0.0f;
        }
    }
    // A cut at the last anchor resets the sum to 0, and then there is no further piece to add.
    if (accumulated != 0.0f)
    {
        current->points.push_back(points.back());
        result.push_back(std::move(current));
    }
    return result;
}

void SxBezierCurve::writeToPropertySet(juce::PropertySet& parent, const juce::String& key)
{
    SxPropertySet nested;
    nested.setValue("Closed", closed ? 1 : 0);
    nested.setValue("PositivePath", positivePath ? 1 : 0);
    nested.setValue("PointCount", static_cast<int>(points.size()));
    for (size_t j = 0; j < points.size(); ++j)
    {
        // The point's index goes in front of each key, as in 0mAnchor.x, so all points fit in one
        // flat set.
        const juce::String prefix(static_cast<juce::int64>(j));
        const SxBezierPoint& point = points[j];
        const float values[6] = {point.anchor.x,  point.anchor.y,  point.handle1.x,
                                 point.handle1.y, point.handle2.x, point.handle2.y};
        for (int v = 0; v < 6; ++v)
            nested.setValue(prefix + pointKeyNames[v], static_cast<double>(values[v]));
    }
    // The whole curve is stored as XML under a single key of the parent, apart from the parent's
    // other values.
    if (auto xml = nested.createXml())
        parent.setValue(key, xml.get());
}

void SxBezierCurve::readFromPropertySet(juce::PropertySet& parent, const juce::String& key)
{
    const auto xml = parent.getXmlValue(key);
    // Without stored XML the curve keeps its present points and flags.
    if (xml == nullptr)
        return;
    SxPropertySet nested;
    nested.restoreFromXml(*xml);
    closed = nested.getIntValue("Closed", 0) != 0;
    positivePath = nested.getIntValue("PositivePath", 0) != 0;
    // A count larger than the stored values is not believed: every real point
    // has its own values in the set.
    const int count = std::clamp(nested.getIntValue("PointCount", 0), 0, nested.getPairs().size());
    points.clear();
    for (int j = 0; j < count; ++j)
    {
        const juce::String prefix(j);
        float values[6];
        // A missing value reads as 0. Values are stored as doubles, which hold each float exactly.
        for (int v = 0; v < 6; ++v)
            values[v] = static_cast<float>(nested.getDoubleValue(prefix + pointKeyNames[v], 0.0));
        points.push_back({positionOnly(values[0], values[1]), positionOnly(values[2], values[3]),
                          positionOnly(values[4], values[5])});
    }
}
