/*
 * Does the arithmetic behind points, inclusive-ended rectangles and a few free helpers for
 * interpolation and pixel blending. Bounding boxes start from the exact empty value, are grown by
 * extendToInclude or unionWith, and can then be clipped or expanded. Points move between image
 * sizes through rescale. Nothing here keeps state of its own; the one shared resource is the
 * process-wide random source behind the getRandomBorderPoint overload without arguments.
 */
#include "foundation/SxGeometry.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

#include "foundation/SxSystemRandom.h"

//==== Points ==================================================================

float SxStrokePoint::getDistanceFrom(const SxStrokePoint& other) const noexcept
{
    return std::sqrt(getDistanceSquaredFrom(other));
}

// Avoids the square root, which is enough for comparing distances or testing against a squared
// radius.
float SxStrokePoint::getDistanceSquaredFrom(const SxStrokePoint& other) const noexcept
{
    const float dx = other.x - x;
    const float dy = other.y - y;
    return dx * dx + dy * dy;
}

float SxStrokePoint::getLength() const noexcept
{
    return std::sqrt(x * x + y * y);
}

SxStrokePoint SxStrokePoint::getMidPoint(const SxStrokePoint& other) const noexcept
{
    // Builds a new point from x and y, so the pen fields take their defaults instead of an
    // average.
    return {(x + other.x) * 0.5f, (y + other.y) * 0.5f};
}

SxStrokePoint SxStrokePoint::getPerpendicular(bool clockwise) const noexcept
{
    // For (3, 4) this gives (4, -3) when clockwise is set and (-4, 3) otherwise; the length is
    // kept.
    return clockwise ? SxStrokePoint(y, -x) : SxStrokePoint(-y, x);
}

void SxStrokePoint::rotate(float angle) noexcept
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Both coordinates are computed before x is overwritten, because ny needs the old x. A quarter
    // turn takes (1, 0) to (0, 1), which is clockwise on screen with y pointing down.
    const float nx = x * c - y * s;
    const float ny = x * s + y * c;
    x = nx;
    y = ny;
}

void SxStrokePoint::rotateAround(float angle, const SxStrokePoint& pivot) noexcept
{
    x -= pivot.x;
    y -= pivot.y;
    rotate(angle);
    x += pivot.x;
    y += pivot.y;
}

float SxStrokePoint::getDistanceToLine(const SxStrokePoint& a, const SxStrokePoint& b) const noexcept
{
    const float bx = b.x - a.x;
    const float by = b.y - a.y;
    // The cross product divided by the length of a-b gives the distance to the endless line, not
    // to the segment. For a = (0, 0), b = (10, 0) and the point (3, 4) it is 40 / 10 = 4. The
    // points a and b must differ, or the division is 0 / 0.
    return std::fabs((x - a.x) * by - (y - a.y) * bx) / std::sqrt(bx * bx + by * by);
}

void SxStrokePoint::clampTo(const SxFloatRect& rect) noexcept
{
    // The upper bound is applied last, so right and bottom win when a rectangle's ends are
    // inverted.
    x = std::min(std::max(rect.left, x), rect.right);
    y = std::min(std::max(rect.top, y), rect.bottom);
}

void SxStrokePoint::rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode) noexcept
{
    // Both sides of oldSize must be non-zero. Going from 100 x 50 to 200 x 200, the ratios are 2
    // and 4, and the point (10, 10) becomes (20, 40) stretched, (40, 40) filled and (20, 20)
    // fitted.
    const float rx = newSize.x / oldSize.x;
    const float ry = newSize.y / oldSize.y;
    switch (mode)
    {
    case rescaleStretch:
        x = rx * x;
        y = ry * y;
        break;
    case rescaleFill:
    case rescaleFit:
    {
        const double s = mode == rescaleFill ? std::max(rx, ry) : std::min(rx, ry);
        x = static_cast<float>(x * s);
        y = static_cast<float>(y * s);
        break;
    }
    case rescaleFitCentred:
    {
        const double s = std::min(rx, ry);
        x = static_cast<float>(x * s);
        y = static_cast<float>(y * s);
        // Adds half of the space left over after scaling. In the 100 x 50 to 200 x 200 case the
        // scaled height is 100, so y moves down by 50 and (10, 10) ends at (20, 70).
        x = static_cast<float>((newSize.x - oldSize.x * s) * 0.5 + x);
        y = static_cast<float>((newSize.y - oldSize.y * s) * 0.5 + y);
        break;
    }
    default:
        break;
    }
}

//==== Rectangles ==============================================================

bool SxFloatRect::isEmptyValue() const noexcept
{
    return *this == sxEmptyFloatRect;
}

bool SxFloatRect::isEmpty() const noexcept
{
    return isEmptyValue() || (left == 0.0f && top == 0.0f && right == 0.0f && bottom == 0.0f);
}

bool SxFloatRect::contains(const SxStrokePoint& p) const noexcept
{
    // Without this test the all-zero rectangle would contain the point (0, 0).
    if (isEmpty())
        return false;
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

void SxFloatRect::extendToInclude(const SxStrokePoint& p) noexcept
{
    // Tests for the exact empty value, because a box begun at the point (0, 0) is all zeros and
    // must still grow from there. Copying the point also gives a correct start for coordinates
    // beyond 50000.
    if (isEmptyValue())
    {
        *this = SxFloatRect(p.x, p.y, p.x, p.y);
        return;
    }
    left = std::min(p.x, left);
    right = std::max(p.x, right);
    top = std::min(p.y, top);
    bottom = std::max(p.y, bottom);
}

bool SxFloatRect::clipTo(const SxFloatRect& other) noexcept
{
    if (isEmpty())
    {
        *this = other;
        return true;
    }
    // Each end is limited on both sides, so rectangles that do not meet collapse onto an edge
    // instead of inverting: (10, 10, 20, 20) cut to (0, 0, 5, 5) becomes (5, 5, 5, 5).
    left = std::min(std::max(left, other.left), other.right);
    right = std::max(std::min(right, other.right), other.left);
    top = std::min(std::max(top, other.top), other.bottom);
    bottom = std::max(std::min(bottom, other.bottom), other.top);
    return false;
}

SxStrokePoint SxFloatRect::getNearestBorderPoint(const SxStrokePoint& p) const noexcept
{
    // std::clamp requires its low bound not to exceed the high one, so the ends are ordered first
    // in case the rectangle is inverted.
    const float cx = std::clamp(p.x, std::min(left, right), std::max(left, right));
    const float cy = std::clamp(p.y, std::min(top, bottom), std::max(top, bottom));
    const float toLeft = std::abs(cx - left), toRight = std::abs(cx - right);
    const float toTop = std::abs(cy - top), toBottom = std::abs(cy - bottom);
    // The minimum is an exact copy of one of the four distances, so the equality tests below are
    // reliable. In (0, 0, 10, 10) the point (3, 4) is 3 from the left edge and gives (0, 4).
    const float m = std::min(std::min(toLeft, toRight), std::min(toTop, toBottom));
    if (m == toTop)
        return {cx, top};
    if (m == toBottom)
        return {cx, bottom};
    if (m == toLeft)
        return {left, cy};
    return {right, cy};
}

void SxFloatRect::unionWith(const SxFloatRect& other) noexcept
{
    if (isEmptyValue())
    {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void SxFloatRect::fitCentredInto(const SxFloatRect& other) noexcept
{
    const int dw = static_cast<int>(right - left);
    const int dh = static_cast<int>(bottom - top);
    const int ow = static_cast<int>(other.right - other.left);
    const int oh = static_cast<int>(other.bottom - other.top);
    // A whole width or height of 0 leaves the rectangle unchanged and keeps the divisions below
    // from dividing by zero.
    if (dw == 0 || dh == 0)
        return;
    // 64-bit products: a large rectangle must not overflow.
    auto h = static_cast<int>(static_cast<long long>(dh) * ow / dw);
    int w = ow;
    // The full width is tried first, and the full height is used when that comes out too tall. A
    // 200 x 100 rectangle in 100 x 100 gives (0, 25, 100, 75); a 100 x 200 one gives (25, 0, 75,
    // 100).
    if (h > oh)
    {
        h = oh;
        w = static_cast<int>(static_cast<long long>(oh) * dw / dh);
    }
    // The offsets count from other's top-left corner; its own left and top are not added.
    const int l = (ow - w) / 2;
    const int t = (oh - h) / 2;
    *this = SxFloatRect(static_cast<float>(l), static_cast<float>(t), static_cast<float>(l + w),
                        static_cast<float>(t + h));
}

SxStrokePoint SxFloatRect::getRandomBorderPoint() const
{
    // The process-wide random source: seedable and safe from any thread.
    SxStrokePoint point;
    // Both random draws happen inside this single withGenerator call.
    SxSystemRandom::withGenerator([&](juce::Random& random) { point = getRandomBorderPoint(random); });
    return point;
}

SxStrokePoint SxFloatRect::getRandomBorderPoint(juce::Random& random) const
{
    // nextFloat stays below 1, so the side is 0 to 3, each equally likely whatever its length. The
    // side is drawn before the position; swapping the draws would change the points a seeded
    // generator gives.
    const int side = static_cast<int>(random.nextFloat() * 4.0f);
    // The + 1 turns inclusive ends into a size: (0, 0, 99, 49) gives 100 by 50. Side 1 with r =
    // 0.25 then returns (100, 12.5).
    const auto w = static_cast<float>(static_cast<int>(right - left + 1.0f));
    const auto h = static_cast<float>(static_cast<int>(bottom - top + 1.0f));
    const float r = random.nextFloat();
    switch (side)
    {
    case 0:
        return {r * w, 0.0f};
    case 1:
        return {w, r * h};
    case 2:
        return {r * w, h};
    default:
        return {0.0f, r * h};
    }
}

//==== Free helpers ============================================================

float square(float v) noexcept
{
    return v * v;
}

float normalizeVector3(float* v) noexcept
{
    // The vector must have a non-zero length, since its inverse is taken next. For (0, 3, 4) the
    // result is 5 and the vector becomes (0, 0.6, 0.8).
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const float inverse = 1.0f / length;
    v[0] *= inverse;
    v[1] *= inverse;
    v[2] *= inverse;
    return length;
}

float interpolateCubic(float t, float p0, float p1, float p2, float p3) noexcept
{
    // A smoothstep weight that moves the result from curve a, shaped by p0, p1 and p2, to curve b,
    // shaped by p1, p2 and p3. Both curves run from p1 at t = 0 to p2 at t = 1, so the blend meets
    // those points exactly in theory. Evenly spaced values 0, 1, 2, 3 give 1.5 at t = 0.5.
    const float f = t * t * (3.0f - 2.0f * t);
    const float u = 1.0f - t;
    const float a = (p1 - (p0 + p2) * 0.5f) * (1.0f - t * t * t) + (p2 - p0) * ((t + 1.0f) * 0.5f) + p0;
    const float b = (1.0f - u * u * u) * (p2 - (p1 + p3) * 0.5f) + (p3 - p1) * (t * 0.5f) + p1;
    return a * (1.0f - f) + b * f;
}

void interpolateCubic(SxStrokePoint& out, const SxStrokePoint& p0, const SxStrokePoint& p1,
                      const SxStrokePoint& p2, const SxStrokePoint& p3, float t) noexcept
{
    // Writes x and y and leaves out's pen fields as they were.
    out.x = interpolateCubic(t, p0.x, p1.x, p2.x, p3.x);
    out.y = interpolateCubic(t, p0.y, p1.y, p2.y, p3.y);
}

void blendPixelOver(std::uint8_t* dst, std::uint32_t source) noexcept
{
    // A source alpha of 0 leaves the destination untouched, and 255 replaces it outright; the
    // weighted mix below handles the values between.
    const int sa = static_cast<int>(source & 0xff);
    if (sa == 0)
        return;
    if (sa == 255)
    {
        dst[0] = 255;
        dst[1] = static_cast<std::uint8_t>(source >> 8);
        dst[2] = static_cast<std::uint8_t>(source >> 16);
        dst[3] = static_cast<std::uint8_t>(source >> 24);
        return;
    }
    // The share of the destination that shows through. With source alpha 128 over an opaque pixel
    // w is 127, and channels 200 over 100 mix to (25600 + 12700) / 255, stored as 150.
    const int w = divideBy255((255 - sa) * dst[0]);
    const int outAlpha = sa + w; // at most 255
    // The divisor is at least 1, because a source alpha of 0 has already returned.
    const auto inverse = static_cast<float>(1.0 / outAlpha);
    for (int channel = 1; channel < 4; ++channel)
    {
        const int s = static_cast<int>((source >> (8 * channel)) & 0xff);
        const float mixed = static_cast<float>(s * sa + dst[channel] * w) * inverse;
        dst[channel] = static_cast<std::uint8_t>(std::min(255, static_cast<int>(mixed)));
    }
    dst[0] = static_cast<std::uint8_t>(outAlpha);
}

void SxFloatRect::expand(float margin) noexcept
{
    // Moving the ends of the empty value would stop isEmptyValue from recognising it, and later
    // unions would treat it as a real rectangle.
    if (isEmpty())
        return;
    left -= margin;
    top -= margin;
    right += margin;
    bottom += margin;
}
