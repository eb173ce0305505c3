/*
 * Places a rotated rectangle and answers geometric questions about it. Centre, orientation and
 * scale are the inputs; update() derives from them the four corners and the coefficients that
 * mapToUnit() uses, and nearly everything else reads those derived values. So update() must follow
 * a change of the inputs before coverage, bounds or overlap is asked for. Corners 0, 1, 2 and 3
 * are top left, bottom left, top right and bottom right when unrotated. Dragging edits the inputs,
 * while remap() moves the corners and fits new inputs to them.
 */
#include "foundation/SxTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "foundation/SxSegment.h"

namespace
{
// Position of p along the top side (corner 0 to corner 2, in widths) and
// across it (in widths, positive toward corner 1).
void mapToEdgeFrame(const SxStrokePoint& p, const SxStrokePoint& c0, const SxStrokePoint& c2, double& along,
                    double& across)
{
    // Dividing by length twice, once for the unit axis and once for the result, puts both outputs
    // in widths. For an unrotated 200 x 100 rectangle, corner 1 gives along 0 and across 0.5.
    const double ex0 = static_cast<double>(c2.x) - c0.x;
    const double ey0 = static_cast<double>(c2.y) - c0.y;
    const double length = std::sqrt(ex0 * ex0 + ey0 * ey0);
    const double ex = ex0 / length;
    const double ey = ey0 / length;
    const double px = static_cast<double>(p.x) - c0.x;
    const double py = static_cast<double>(p.y) - c0.y;
    along = (px * ex + py * ey) / length;
    across = (ex * py - ey * px) / length;
}

int truncateToInt(float v)
{
    // NaN becomes 0 and large values are clamped, since converting either to int would be
    // undefined.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-2.0e9f, std::min(2.0e9f, v)));
}

constexpr double halfPi = 1.5707963267948966;

// Clipper works on integers: outlines go in at 1/1024 pixel.
constexpr double clipperScale = 1024.0;

ClipperLib::Path outlineOf(const SxTransform& t)
{
    // The order 0, 1, 3, 2 goes round the outline; 0, 1, 2, 3 would cross itself. Coordinates are
    // rounded after scaling, so 10.5 goes in as 10752.
    ClipperLib::Path path;
    for (int index : {0, 1, 3, 2})
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(t.corners[index].x * clipperScale)),
                          static_cast<ClipperLib::cInt>(std::llround(t.corners[index].y * clipperScale)));
    return path;
}
} // namespace

// The constructors set the placement alone; update() works out the corners.
SxTransform::SxTransform() : center(0.0f, 0.0f), scale(100.0f, 100.0f) {}

SxTransform::SxTransform(const SxStrokePoint& c, double o, const SxStrokePoint& s)
    : center(c), orientation(o), scale(s)
{
}

// Derives the corners, then the map to the unit square. Width and height must not be 0: the map
// divides by the length of the top side and by the distance of corner 1 from it.
void SxTransform::update()
{
    const double s = std::sin(orientation);
    const double c = std::cos(orientation);
    const double w = scale.x;
    const double h = scale.y;
    // Half the height and half the width, split into x and y parts. The width axis is (cos, -sin)
    // and the height axis (sin, cos), so with y pointing down a positive orientation turns the
    // rectangle counter-clockwise.
    const float a = static_cast<float>(h * s * -0.5);
    const float b = static_cast<float>(w * c * 0.5);
    const float d = static_cast<float>(h * c * -0.5);
    const float e = static_cast<float>(w * s * -0.5);

    for (auto& corner : corners)
        corner = center;
    corners[0].x = center.x + a - b;
    corners[0].y = center.y + d - e;
    corners[1].x = center.x - a - b;
    corners[1].y = center.y - d - e;
    corners[2].x = center.x + a + b;
    corners[2].y = center.y + d + e;
    corners[3].x = center.x - a + b;
    corners[3].y = center.y - d + e;

    mapOrigin = corners[0];
    const double dx = static_cast<double>(corners[2].x) - corners[0].x;
    const double dy = static_cast<double>(corners[2].y) - corners[0].y;
    const double length = std::sqrt(dx * dx + dy * dy);
    mapInvWidth = static_cast<float>(1.0 / length);
    mapAxis[0] = static_cast<float>(mapInvWidth * dx);
    mapAxis[1] = static_cast<float>(mapInvWidth * dy);

    double g1, h1, g3, h3;
    mapToEdgeFrame(corners[1], corners[0], corners[2], g1, h1);
    mapToEdgeFrame(corners[3], corners[0], corners[2], g3, h3);
    // q scales the across value so that corner 1 lands at 1, and n is then the across value of
    // corner 3. mapK0 removes the slant of the left side; mapK1 and mapK2 correct for sides that
    // are not parallel, and are 0 for a true rectangle, apart from rounding.
    const float q = static_cast<float>(1.0 / h1);
    const float n = static_cast<float>(h3 * q);
    mapK0 = static_cast<float>(-g1);
    mapK1 = static_cast<float>((g3 - g1 * n - 1.0) / n);
    mapK2 = static_cast<float>(static_cast<double>(n) - 1.0);
    mapVScale = mapInvWidth * q;
}

// Changes centre and scale but not the corners, so update() has to follow.
void SxTransform::rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode)
{
    center.rescale(newSize, oldSize, mode);
    // A size takes the factor of the mode but never the centring offset.
    scale.rescale(newSize, oldSize, mode == rescaleFitCentred ? rescaleFit : mode);
}

SxFloatRect SxTransform::getBounds() const
{
    // The box starts at the first corner, so rectangles at negative
    // coordinates get a true box too.
    int minX = truncateToInt(corners[0].x);
    int minY = truncateToInt(corners[0].y);
    int maxX = minX;
    int maxY = minY;
    for (int i = 1; i < 4; ++i)
    {
        const float cx = corners[i].x;
        const float cy = corners[i].y;
        if (static_cast<float>(minX) > cx)
            minX = truncateToInt(cx);
        if (cx > static_cast<float>(maxX))
            maxX = truncateToInt(cx);
        if (static_cast<float>(minY) > cy)
            minY = truncateToInt(cy);
        if (cy > static_cast<float>(maxY))
            maxY = truncateToInt(cy);
    }
    // Right and bottom are one less than the truncated maximum: corners spanning x from 10.7 to
    // 50.2 give left 10 and right 49.
    return SxFloatRect(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - 1),
                       static_cast<float>(maxY - 1));
}

// Replaces a point by its position in the unit square, corner 0 at (0, 0) and corner 3 at (1, 1).
// With a 200 x 100 rectangle whose corner 0 is at the origin, (50, 25) becomes (0.25, 0.25).
void SxTransform::mapToUnit(float& x, float& y) const
{
    const float dx = x - mapOrigin.x;
    const float dy = y - mapOrigin.y;
    const float u = (mapAxis[0] * dx + mapAxis[1] * dy) * mapInvWidth;
    const float v = (mapAxis[0] * dy - mapAxis[1] * dx) * mapVScale;
    const float w = u + mapK0 * v;
    x = static_cast<float>(static_cast<double>(w) / (mapK1 * v + 1.0f));
    y = static_cast<float>(static_cast<double>(v) / (w * mapK2 + 1.0f));
}

void SxTransform::mapFromUnit(float& u, float& v) const
{
    const auto lerp = [](float a, float b, float t) { return (b - a) * t + a; };
    // Goes down the left and right sides by v, then between those two points by u. For a rectangle
    // this undoes mapToUnit(). Both results are finished before u and v are overwritten.
    const float x = lerp(lerp(corners[0].x, corners[1].x, v), lerp(corners[2].x, corners[3].x, v), u);
    const float y = lerp(lerp(corners[0].y, corners[1].y, v), lerp(corners[2].y, corners[3].y, v), u);
    u = x;
    v = y;
}

float SxTransform::getCoverage(float x, float y, bool soft) const
{
    float u = x, v = y;
    mapToUnit(u, v);
    // The upper limits are excluded, so of two rectangles sharing a side, just one claims a point
    // on it.
    const float inside = (u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) ? 1.0f : 0.0f;
    if (!soft)
        return inside;

    // The coverage lost by lying outside, one pixel wide at full size: t = -0.002 with size 200 is
    // 0.4 pixel out, leaving 0.6. Multiplying by size turns unit coordinates back into pixels.
    const auto fringe = [](float t, float size) {
        if (t < 0.0f)
            return std::min(-t * size, 1.0f);
        if (t > 1.0f)
            return std::min((t - 1.0f) * size, 1.0f);
        return 0.0f;
    };
    // Near a corner the point may be outside in both directions, and the two remainders multiply.
    const float r = (1.0f - fringe(v, scale.y)) * (1.0f - fringe(u, scale.x));
    return r < 1.0f ? r : inside;
}

bool SxTransform::contains(const SxStrokePoint& p) const
{
    // Soft coverage is used, so a point in the one-pixel fringe outside counts as contained.
    return getCoverage(p.x, p.y, true) != 0.0f;
}

bool SxTransform::intersectsRect(const SxFloatRect& rect) const
{
    if (!rect.isEmpty() && (rect.contains(corners[0]) || rect.contains(corners[2])))
        return true;
    if (rect.contains(corners[1]) || rect.contains(corners[3]))
        return true;
    // A rectangle lying wholly within the transform has no transform corner inside it and no
    // crossing sides, so its own corners are tested.
    if (getCoverage(rect.left, rect.top, true) != 0.0f && getCoverage(rect.left, rect.bottom, true) != 0.0f
        && getCoverage(rect.right, rect.top, true) != 0.0f && getCoverage(rect.right, rect.bottom, true) != 0.0f)
        return true;

    // Any side of the rectangle crossing any side of the transform.
    const SxSegment rectSides[4] = {
        {SxStrokePoint(rect.left, rect.bottom), SxStrokePoint(rect.left, rect.top)},
        {SxStrokePoint(rect.left, rect.bottom), SxStrokePoint(rect.right, rect.bottom)},
        {SxStrokePoint(rect.right, rect.bottom), SxStrokePoint(rect.right, rect.top)},
        {SxStrokePoint(rect.right, rect.top), SxStrokePoint(rect.left, rect.top)},
    };
    SxStrokePoint crossing;
    // Catches shapes that cross like a plus sign, where neither has a corner inside the other.
    for (int side = 0; side < 4; ++side)
    {
        const SxSegment mine(*this, side);
        for (const auto& theirs : rectSides)
            if (mine.intersects(theirs, crossing))
                return true;
    }
    return false;
}

bool SxTransform::overlaps(SxTransform other) const
{
    // Corners are tested with soft coverage, so a shape reaching less than a pixel beyond the
    // other still counts as covered.
    const auto allCornersCovered = [](const SxTransform& area, const SxTransform& shape) {
        for (int index : {0, 2, 1, 3})
            if (area.getCoverage(shape.corners[index].x, shape.corners[index].y, true) == 0.0f)
                return false;
        return true;
    };
    if (allCornersCovered(*this, other) || allCornersCovered(other, *this))
        return true;
    // Partial overlaps are left to the clipper, which costs more than the corner tests.
    return !getIntersectionBounds(other).isEmpty();
}

SxFloatRect SxTransform::getIntersectionBounds(const SxTransform& other) const
{
    ClipperLib::Clipper clipper;
    clipper.AddPath(outlineOf(*this), ClipperLib::ptSubject, true);
    clipper.AddPath(outlineOf(other), ClipperLib::ptClip, true);
    ClipperLib::Paths result;
    // Non-zero filling makes the direction of an outline irrelevant, so one mirrored by a negative
    // size is filled as well.
    clipper.Execute(ClipperLib::ctIntersection, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);

    SxFloatRect bounds = sxEmptyFloatRect;
    if (result.empty())
        return bounds;
    // Two convex outlines meet in at most one polygon, so the first path is the whole
    // intersection.
    for (const auto& vertex : result.front())
        bounds.extendToInclude(SxStrokePoint(static_cast<float>(vertex.X / clipperScale),
                                             static_cast<float>(vertex.Y / clipperScale)));
    return bounds;
}

SxStrokePoint SxTransform::getHandlePoint(int handle) const
{
    // Handles 4 to 7 are the middles of the top, bottom, left and right sides; 0 to 3 are the
    // corners themselves.
    static constexpr int middles[4][2] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};
    if (handle >= 0 && handle < 4)
        return corners[handle];
    if (handle >= 4 && handle < 8)
        return corners[middles[handle - 4][0]].getMidPoint(corners[middles[handle - 4][1]]);
    return SxStrokePoint(0.0f, 0.0f);
}

// Resizes by moving one handle to p, measured along the rectangle's own axes. Corner handles read
// the stored corners, so these must match the placement beforehand; afterwards centre and scale
// are new and update() is needed.
void SxTransform::dragHandle(int handle, const SxStrokePoint& p, bool constrain, bool keepCentre,
                             const SxStrokePoint& minSize)
{
    if (handle < 0 || handle > 7)
        return;

    const float c = static_cast<float>(std::cos(orientation));
    const float s = static_cast<float>(std::sin(orientation));
    const float exX = c, exY = -s; // width axis
    const float eyX = s, eyY = c;  // height axis
    const float w = scale.x;
    const float h = scale.y;

    if (handle < 4)
    {
        static constexpr int fixedCorner[4] = {3, 2, 1, 0};
        // The signs point from the opposite corner toward the dragged one, so a size is positive
        // until p passes the fixed corner, where minSize takes over.
        const float sx = handle < 2 ? -1.0f : 1.0f;
        const float sy = (handle == 0 || handle == 2) ? -1.0f : 1.0f;
        const SxStrokePoint& fixed = corners[fixedCorner[handle]];
        const float dx = p.x - fixed.x;
        const float dy = p.y - fixed.y;
        float newW = std::max(sx * (dx * exX + dy * exY), minSize.x);
        float newH = std::max(sy * (dx * eyX + dy * eyY), minSize.y);
        if (constrain)
        {
            const float aspect = w / h;
            // The side asking for more wins and the other is raised to match, so a positive
            // minimum still holds. From 200 x 100, a request for 300 x 120 becomes 300 x 150.
            if (std::abs(newW) > std::abs(newH * aspect))
                newH = std::copysign(std::abs(newW / aspect), newH < 0.0f ? -1.0f : 1.0f);
            else
                newW = std::copysign(std::abs(newH * aspect), newW < 0.0f ? -1.0f : 1.0f);
        }
        scale.x = newW;
        scale.y = newH;
        if (!keepCentre)
        {
            // Moving the centre by half the growth keeps the opposite corner still: growing from
            // 200 x 100 to 300 x 150 by handle 3 shifts it by (50, 25) when unrotated.
            const float alongW = sx * (newW - w) * 0.5f;
            const float alongH = sy * (newH - h) * 0.5f;
            center.x += alongW * exX + alongH * eyX;
            center.y += alongW * exY + alongH * eyY;
        }
        return;
    }

    const bool vertical = handle == 4 || handle == 5;
    const float axisX = vertical ? eyX : exX;
    const float axisY = vertical ? eyY : exY;
    const float old = vertical ? h : w;
    const float minimum = vertical ? minSize.y : minSize.x;
    // +1 when the dragged side lies along the positive axis (bottom, right).
    const float side = (handle == 5 || handle == 7) ? 1.0f : -1.0f;
    // The middle of the opposite side.
    const float anchorX = center.x - side * old * 0.5f * axisX;
    const float anchorY = center.y - side * old * 0.5f * axisY;
    // The distance of p from the opposite side, which is the new size when that side stays put.
    const float reach = side * ((p.x - anchorX) * axisX + (p.y - anchorY) * axisY);
    float size = std::max(reach, minimum);

    // Here constrain holds the centre. With width 200 and a reach of 260 the size becomes 2 * 260
    // - 200 = 320, so the dragged side still ends at p. Otherwise the width is 260 and the centre
    // moves by 30.
    if (constrain)
    {
        // Both opposite sides move; the doubled change is kept above the
        // minimum too, so no size reaches 0.
        size = std::max(2.0f * size - old, minimum);
    }
    else
    {
        const float shift = side * (size - old) * 0.5f;
        center.x += shift * axisX;
        center.y += shift * axisY;
    }
    if (vertical)
        scale.y = size;
    else
        scale.x = size;
}

// Carries the rectangle from its place in oldFrame to the same relative place in newFrame. The
// corners and both frames' maps must be up to date.
void SxTransform::remap(SxTransform newFrame, SxTransform oldFrame)
{
    SxStrokePoint mapped[4];
    for (int i = 0; i < 4; ++i)
    {
        float x = corners[i].x, y = corners[i].y;
        oldFrame.mapToUnit(x, y);
        newFrame.mapFromUnit(x, y);
        mapped[i] = SxStrokePoint(x, y);
    }

    // The mapped corners may no longer form a rectangle, so each size is the shortest distance
    // between two opposite sides: bottom to top for the height, left to right for the width.
    const float height = static_cast<float>(
        SxSegment(mapped[1], mapped[3]).getDistanceToSegment(SxSegment(mapped[0], mapped[2])));
    const float width = static_cast<float>(
        SxSegment(mapped[1], mapped[0]).getDistanceToSegment(SxSegment(mapped[3], mapped[2])));
    scale = SxStrokePoint(width, height);
    center = mapped[0].getMidPoint(mapped[3]);

    // The angle is taken along the longer dimension, where a small error in a corner turns it
    // least. The width axis lies a quarter turn from the height axis, hence halfPi; unrotated,
    // atan2(100, 0) - halfPi is 0.
    if (width > height)
    {
        const SxStrokePoint leftMiddle = mapped[0].getMidPoint(mapped[1]);
        orientation = static_cast<float>(
            std::atan2(static_cast<double>(center.x - leftMiddle.x), static_cast<double>(center.y - leftMiddle.y))
            - halfPi);
    }
    else
    {
        const SxStrokePoint topMiddle = mapped[0].getMidPoint(mapped[2]);
        orientation = std::atan2(center.x - topMiddle.x, center.y - topMiddle.y);
    }
    // Rebuilds the corners from the fitted values, so they form a true rectangle again.
    update();
}
