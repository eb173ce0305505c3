/*
 * Maps points between image coordinates and the unit circle of a rotated ellipse, and derives its
 * distance test, fall-off, handles, corners and bounding box from that mapping. Orientation and
 * radii are the inputs; updateTransform turns them into the cached sines, cosines and inverse
 * radii that the other methods read. After a change to either, it has to run before a mapping or a
 * test, or the results mix old and new geometry.
 */
#include "foundation/SxDetailEllipse.h"

#include <algorithm>
#include <cmath>

namespace
{
// Makes the cast defined for any double: NaN becomes 0, and the limits of plus and minus 2.0e9 lie
// inside the range of a 32-bit int.
int truncateToInt(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-2.0e9, std::min(2.0e9, v)));
}
} // namespace

// Radii of (50, 20) give inverses 0.02 and 0.05. The inverses let the per-pixel distance test
// multiply instead of divide.
double SxDetailEllipse::updateTransform()
{
    cosOrientation = std::cos(orientation);
    sinOrientation = std::sin(orientation);
    cosNegOrientation = std::cos(-orientation);
    sinNegOrientation = std::sin(-orientation);
    invRadiusX = 1.0 / radii.x;
    invRadiusY = 1.0 / radii.y;
    return invRadiusX;
}

void SxDetailEllipse::rotate(double& x, double& y) const
{
    if (orientation == 0.0)
        return;
    // Both results are computed from the old x and y before either is overwritten.
    const double rx = x * cosOrientation - y * sinOrientation;
    const double ry = x * sinOrientation + y * cosOrientation;
    x = rx;
    y = ry;
}

double SxDetailEllipse::getNormalisedDistance(const SxStrokePoint& p) const
{
    const double dx = p.x - center.x;
    const double dy = p.y - center.y;
    double lx = dx, ly = dy;
    if (orientation != 0.0)
    {
        // This is the inverse rotation, written with the cached forward sine and cosine, so the
        // offset lands on the ellipse's own axes before each axis is scaled by its radius. With
        // radii (50, 20) and no rotation, an offset of (30, 0) gives 0.6.
        lx = dx * cosOrientation + dy * sinOrientation;
        ly = dy * cosOrientation - dx * sinOrientation;
    }
    lx *= invRadiusX;
    ly *= invRadiusY;
    return std::sqrt(lx * lx + ly * ly);
}

bool SxDetailEllipse::contains(const SxStrokePoint& p) const
{
    // The comparison is strict, so a point exactly on the ellipse counts as outside.
    return getNormalisedDistance(p) < 1.0;
}

SxStrokePoint SxDetailEllipse::getHandlePoint(int index) const
{
    static constexpr float sides[4][2] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    if (index < 0 || index > 3)
        return SxStrokePoint(0.0f, 0.0f);
    double x = sides[index][0] * radii.x;
    double y = sides[index][1] * radii.y;
    rotate(x, y);
    return SxStrokePoint(static_cast<float>(center.x + x), static_cast<float>(center.y + y));
}

SxFloatRect SxDetailEllipse::getBounds() const
{
    // Takes the box of the four rotated corners, which can be larger than the tightest box around
    // the curve. Center (100, 80) with radii (50, 20) and no rotation spans 50..150 and 60..100,
    // and returns (50, 60, 149, 99).
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const float sy : {-1.0f, 1.0f})
        for (const float sx : {-1.0f, 1.0f})
        {
            double x = sx * radii.x;
            double y = sy * radii.y;
            rotate(x, y);
            const double cx = center.x + x;
            const double cy = center.y + y;
            // The box starts at the first corner, so ellipses at negative
            // coordinates get a true box too.
            if (first)
            {
                minX = maxX = truncateToInt(cx);
                minY = maxY = truncateToInt(cy);
                first = false;
                continue;
            }
            if (cx < minX)
                minX = truncateToInt(cx);
            if (cx > maxX)
                maxX = truncateToInt(cx);
            if (cy < minY)
                minY = truncateToInt(cy);
            if (cy > maxY)
                maxY = truncateToInt(cy);
        }
    // One comes off the right and bottom because SxFloatRect includes both ends.
    return SxFloatRect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - 1),
                       static_cast<float>(maxY - 1));
}

void SxDetailEllipse::rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode)
{
    center.rescale(newSize, oldSize, mode);
    // Radii take the factor of the mode but never the centring offset.
    radii.rescale(newSize, oldSize, mode == rescaleFitCentred ? rescaleFit : mode);
}

void SxDetailEllipse::localToWorld(SxStrokePoint& p) const
{
    // Scaling comes before rotation because the radii belong to the ellipse's own axes; the center
    // is added last.
    double x = static_cast<double>(p.x) * radii.x;
    double y = static_cast<double>(p.y) * radii.y;
    rotate(x, y);
    p.x = static_cast<float>(center.x + x);
    p.y = static_cast<float>(center.y + y);
}

void SxDetailEllipse::worldToLocal(SxStrokePoint& p) const
{
    // Undoes localToWorld in reverse order: center off, rotation by the negated angle, then the
    // inverse radii.
    double x = static_cast<double>(p.x) - center.x;
    double y = static_cast<double>(p.y) - center.y;
    if (orientation != 0.0)
    {
        const double rx = x * cosNegOrientation - y * sinNegOrientation;
        const double ry = x * sinNegOrientation + y * cosNegOrientation;
        x = rx;
        y = ry;
    }
    p.x = static_cast<float>(x * invRadiusX);
    p.y = static_cast<float>(y * invRadiusY);
}

float SxDetailEllipse::getRadiusAtAngle(double angle) const
{
    // The angle is the unit-circle parameter used by getPointAtAngle, not the direction seen from
    // the center. The result is that point's distance from the center, which rotation does not
    // change.
    const double a = std::cos(angle) * radii.x;
    const double b = std::sin(angle) * radii.y;
    return static_cast<float>(std::sqrt(a * a + b * b));
}

SxStrokePoint SxDetailEllipse::getBoxCorner(int index) const
{
    static constexpr float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    if (index < 0 || index > 3)
        return SxStrokePoint(0.0f, 0.0f);
    SxStrokePoint p(corners[index][0], corners[index][1]);
    localToWorld(p);
    return p;
}

SxStrokePoint SxDetailEllipse::getPointAtAngle(double angle) const
{
    SxStrokePoint p(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
    localToWorld(p);
    return p;
}

float SxDetailEllipse::getFalloff(float x, float y, bool exactFeather) const
{
    const double d = getNormalisedDistance(SxStrokePoint(x, y));
    const double f = exactFeather ? feather : static_cast<double>(static_cast<float>(feather));
    // Maps the feather radius to 0 and the ellipse to 1. With feather 0.4, a distance of 0.55
    // gives t = 0.25 and a result of about 0.156.
    float t = static_cast<float>((d - f) / (1.0 - f));
    // A feather of 1 divides by zero: inside gives minus infinity and outside plus infinity, which
    // the clamp turns into 0 and 1. Exactly on the edge, 0 / 0 is NaN and counts as outside.
    if (!(t == t))
        t = 1.0f;
    t = std::min(std::max(t, 0.0f), 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
