/*
 * Crossing tests, distances, stretching to a rectangle and storage for line segments. The other
 * operations build on intersects(): getDistanceToSegment() asks it first, and
 * SxFloatRect::getIntersectionWithSegment() runs it against the four sides of a rectangle, which
 * extendToRect() uses in turn. Crossings are computed with exact integers on whole pixels, while
 * point distances use the float end points as they are.
 */
#include "foundation/SxSegment.h"

#include <cmath>
#include <limits>

#include "foundation/SxPropertySet.h"
#include "foundation/SxTransform.h"

namespace
{
using Wide = __int128;

// Truncation toward zero into a range whose products stay exact in 128 bits.
Wide truncateCoordinate(float v)
{
    // NaN is the one value unequal to itself; it becomes 0 because converting it to an integer is
    // undefined.
    if (!(v == v))
        return 0;
    // With coordinates below 2^31, the largest products in intersects() stay near 2^96, which 64
    // bits could not hold.
    constexpr float limit = 2147483520.0f; // largest float below 2^31
    if (v > limit)
        v = limit;
    if (v < -limit)
        v = -limit;
    return static_cast<Wide>(static_cast<long long>(v));
}

bool sameSignNonZero(Wide a, Wide b)
{
    return a != 0 && b != 0 && ((a > 0) == (b > 0));
}

// Integer division with the quotient rounded half away from zero.
Wide roundedQuotient(Wide num, Wide denom, Wide offset)
{
    // The offset is half the size of denom, added away from zero: 7 / 2 gives (7 + 1) / 2 = 4, and
    // -7 / 2 gives (-7 - 1) / 2 = -4.
    return (num < 0 ? num - offset : num + offset) / denom;
}
} // namespace

SxSegment::SxSegment(const SxStrokePoint& first, const SxStrokePoint& second) : mPt1(first), mPt2(second) {}

SxSegment::SxSegment(const SxTransform& transform, int side)
{
    // Each side starts at the corner where the one before it ended, so the four together walk the
    // outline once.
    static constexpr int ends[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    if (side < 0 || side > 3)
    {
        mPt1 = SxStrokePoint(0.0f, 0.0f);
        mPt2 = SxStrokePoint(0.0f, 0.0f);
        return;
    }
    mPt1 = transform.corners[ends[side][0]];
    mPt2 = transform.corners[ends[side][1]];
}

double SxSegment::update()
{
    // This changes the stored end point, not just the cached values: (0, 0) to (10, 0) becomes (0,
    // 0) to (10, 0.01).
    if (mPt2.x == mPt1.x)
        mPt2.x += 0.01f;
    if (mPt2.y == mPt1.y)
        mPt2.y += 0.01f;
    dx = static_cast<double>(mPt2.x) - mPt1.x;
    dy = static_cast<double>(mPt2.y) - mPt1.y;
    length = std::sqrt(dx * dx + dy * dy);
    ux = dx / length;
    uy = dy / length;
    invLength = 1.0 / length;
    return length;
}

bool SxSegment::intersects(const SxSegment& other, SxStrokePoint& out) const
{
    const Wide x1 = truncateCoordinate(mPt1.x), y1 = truncateCoordinate(mPt1.y);
    const Wide x2 = truncateCoordinate(mPt2.x), y2 = truncateCoordinate(mPt2.y);
    const Wide x3 = truncateCoordinate(other.mPt1.x), y3 = truncateCoordinate(other.mPt1.y);
    const Wide x4 = truncateCoordinate(other.mPt2.x), y4 = truncateCoordinate(other.mPt2.y);

    // a1*x + b1*y + c1 is 0 on this segment's line and has opposite signs on its two sides. If
    // both ends of other give the same sign, they cannot meet. An end exactly on the line gives 0,
    // which passes, so touching counts.
    const Wide a1 = y2 - y1, b1 = x1 - x2, c1 = x2 * y1 - x1 * y2;
    if (sameSignNonZero(a1 * x3 + b1 * y3 + c1, a1 * x4 + b1 * y4 + c1))
        return false;

    const Wide a2 = y4 - y3, b2 = x3 - x4, c2 = x4 * y3 - x3 * y4;
    if (sameSignNonZero(a2 * x1 + b2 * y1 + c2, a2 * x2 + b2 * y2 + c2))
        return false;

    // Zero means parallel lines, and also a segment so short that truncation made both its ends
    // the same pixel.
    const Wide denom = a1 * b2 - a2 * b1;
    if (denom == 0)
        return false;

    // The offset must be positive whatever the sign of denom, as roundedQuotient() looks at the
    // sign of num alone. For (0,0)-(10,10) against (0,10)-(10,0), denom is -200 and both
    // numerators are -1000, so (-1000 - 100) / -200 gives the crossing (5, 5).
    const Wide half = denom / 2;
    const Wide offset = half < 0 ? -half : half;
    out.x = static_cast<float>(roundedQuotient(b1 * c2 - b2 * c1, denom, offset));
    out.y = static_cast<float>(roundedQuotient(a2 * c1 - a1 * c2, denom, offset));
    return true;
}

float SxSegment::getDistanceToPoint(const SxStrokePoint& p) const
{
    const float ddx = mPt2.x - mPt1.x;
    const float ddy = mPt2.y - mPt1.y;
    // Without this, a segment of one point would divide by zero below.
    if (ddx == 0.0f && ddy == 0.0f)
        return p.getDistanceFrom(mPt1);

    // The projection of p as a fraction of the segment: 0 at mPt1, 1 at mPt2. For (0,0)-(10,0) and
    // p (4,3), t is 0.4 and the distance 3. Outside 0 to 1 the nearer end decides.
    const float t = ((p.y - mPt1.y) * ddy + (p.x - mPt1.x) * ddx) / (ddx * ddx + ddy * ddy);
    if (t < 0.0f)
        return p.getDistanceFrom(mPt1);
    if (t > 1.0f)
        return p.getDistanceFrom(mPt2);
    return p.getDistanceFrom(SxStrokePoint(mPt1.x + t * ddx, mPt1.y + t * ddy));
}

double SxSegment::getDistanceToSegment(const SxSegment& other) const
{
    SxStrokePoint crossing;
    if (intersects(other, crossing))
        return 0.0;

    // When segments do not cross, the shortest distance starts at one of the four ends. This also
    // catches overlapping collinear segments, which intersects() rejects: an end lying on the
    // other segment gives 0.
    double best = 65535.0;
    best = std::min(best, static_cast<double>(other.getDistanceToPoint(mPt1)));
    best = std::min(best, static_cast<double>(other.getDistanceToPoint(mPt2)));
    best = std::min(best, static_cast<double>(getDistanceToPoint(other.mPt1)));
    best = std::min(best, static_cast<double>(getDistanceToPoint(other.mPt2)));
    return best;
}

void SxSegment::writeToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet nested;
    nested.setFloatValue("mPt1.x", mPt1.x);
    nested.setFloatValue("mPt1.y", mPt1.y);
    nested.setFloatValue("mPt2.x", mPt2.x);
    nested.setFloatValue("mPt2.y", mPt2.y);
    set.setPropertySetValue(key, nested);
}

void SxSegment::readFromPropertySet(const SxPropertySet& set, const juce::String& key)
{
    auto xml = set.getXmlValue(key);
    if (xml == nullptr)
        return;
    SxPropertySet nested;
    nested.restoreFromXml(*xml);
    // A value absent from the nested set reads as 0, unlike a missing key, which changes nothing.
    mPt1.x = static_cast<float>(nested.getDoubleValue("mPt1.x", 0.0));
    mPt1.y = static_cast<float>(nested.getDoubleValue("mPt1.y", 0.0));
    mPt2.x = static_cast<float>(nested.getDoubleValue("mPt2.x", 0.0));
    mPt2.y = static_cast<float>(nested.getDoubleValue("mPt2.y", 0.0));
}

void SxSegment::extendToRect(const SxFloatRect& rect)
{
    // Taken before either end moves, so that both rays below start from the same point.
    const SxStrokePoint m((mPt1.x + mPt2.x) * 0.5f, (mPt1.y + mPt2.y) * 0.5f);
    const float ddx = mPt2.x - mPt1.x, ddy = mPt2.y - mPt1.y;
    const float length = std::sqrt(ddx * ddx + ddy * ddy);
    if (rect.isEmpty() || !rect.contains(m) || !(length > 0.0f))
        return;
    const float ux = ddx / length, uy = ddy / length;
    // The rays reach 5000 pixels each way from the midpoint; an end whose ray meets no border
    // within that reach stays where it was.
    const SxStrokePoint a(m.x - 5000.0f * ux, m.y - 5000.0f * uy), b(m.x + 5000.0f * ux, m.y + 5000.0f * uy);
    SxStrokePoint crossing;
    if (rect.getIntersectionWithSegment(SxSegment(m, a), crossing))
    {
        mPt1.x = crossing.x;
        mPt1.y = crossing.y;
    }
    if (rect.getIntersectionWithSegment(SxSegment(m, b), crossing))
    {
        mPt2.x = crossing.x;
        mPt2.y = crossing.y;
    }
}

SxStrokePoint SxSegment::findDeepestBorderPoint(const SxFloatRect& rect, float step) const
{
    SxStrokePoint result(mPt1.x, mPt1.y);
    const float ddx = mPt2.x - mPt1.x, ddy = mPt2.y - mPt1.y;
    const float length = std::sqrt(ddx * ddx + ddy * ddy);
    // A segment without length or a step that is not positive gives the first end itself, which
    // need not lie on the border.
    if (!(length > 0.0f) || !(step > 0.0f))
        return result;
    const float sx = ddx / length * step, sy = ddy / length * step;
    // Below any real distance, so the first walk point is taken even when it lies on the border.
    float best = -1.0f;
    // The far end is not visited: length 10 with step 4 gives 3 points, at 0, 4 and 8.
    const long count = static_cast<long>(std::ceil(length / step));
    for (long i = 0; i < count; ++i)
    {
        const SxStrokePoint p(mPt1.x + sx * static_cast<float>(i), mPt1.y + sy * static_cast<float>(i));
        const SxStrokePoint border = rect.getNearestBorderPoint(p);
        const float distance = p.getDistanceFrom(border);
        if (distance > best)
        {
            best = distance;
            result = border;
        }
    }
    return result;
}

bool SxFloatRect::getIntersectionWithSegment(const SxSegment& segment, SxStrokePoint& out) const
{
    const SxStrokePoint topLeft(left, top), topRight(right, top);
    const SxStrokePoint bottomRight(right, bottom), bottomLeft(left, bottom);
    const SxSegment sides[4] = {{topLeft, topRight}, {topRight, bottomRight}, {bottomRight, bottomLeft},
                                {bottomLeft, topLeft}};
    SxStrokePoint crossing;
    // Sides are tried top, right, bottom, left and the first hit wins, so a segment crossing two
    // sides reports the earlier in this order, not the nearer.
    for (const auto& side : sides)
        if (side.intersects(segment, crossing))
        {
            out = SxStrokePoint(crossing.x, crossing.y);
            return true;
        }
    return false;
}
