#pragma once

#include <cstdint>

namespace juce
{
class Random;
template <typename ValueType>
class Rectangle;
}

struct SxFloatRect;
class SxSegment;

// Fit modes of every rescale between two image sizes.
enum SxRescaleMode : int
{
    rescaleStretch = 1,    // each axis scaled by its own ratio new / old
    rescaleFill = 2,       // both axes scaled by the larger ratio
    rescaleFit = 3,        // both axes scaled by the smaller ratio
    rescaleFitCentred = 4  // as rescaleFit, and the content centred in the new size
};

// A point with pen data; also used as a width / height pair (x is the width,
// y the height). Only x and y take part in geometry; the pen fields ride along.
// The six floats are stored in this order in stroke-point lists.
struct SxStrokePoint
{
    float x = 0.0f;
    float y = 0.0f;
    float pressure = 1.0f;
    float orientation = 0.0f;
    float tiltX = 0.0f;
    float tiltY = 0.0f;

    constexpr SxStrokePoint() noexcept = default;
    constexpr SxStrokePoint(float px, float py) noexcept : x(px), y(py) {}
    constexpr SxStrokePoint(float px, float py, float pen, float orient, float tx, float ty) noexcept
        : x(px), y(py), pressure(pen), orientation(orient), tiltX(tx), tiltY(ty)
    {
    }

    float getDistanceFrom(const SxStrokePoint& other) const noexcept;
    float getDistanceSquaredFrom(const SxStrokePoint& other) const noexcept;
    float getLength() const noexcept;
    SxStrokePoint getMidPoint(const SxStrokePoint& other) const noexcept;
    // (y, -x) when clockwise is set, else (-y, x).
    SxStrokePoint getPerpendicular(bool clockwise) const noexcept;
    void rotate(float angle) noexcept;
    void rotateAround(float angle, const SxStrokePoint& pivot) noexcept;
    float getDistanceToLine(const SxStrokePoint& a, const SxStrokePoint& b) const noexcept;
    bool isZero() const noexcept { return x == 0.0f && y == 0.0f; }
    void clampTo(const SxFloatRect& rect) noexcept;
    // Carries a position from a frame of oldSize to one of newSize (sizes as
    // x = width, y = height). Modes other than SxRescaleMode values do nothing.
    void rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize, int mode) noexcept;
};

// Float rectangle with both ends inclusive: the single pixel (x, y) is
// (x, y, x, y) and a w x h image is (0, 0, w - 1, h - 1). The default value is
// the empty value (50000, 50000, -50000, -50000); the all-zero rectangle also
// counts as empty for isEmpty, contains and clipTo.
struct SxFloatRect
{
    float left = 50000.0f;
    float top = 50000.0f;
    float right = -50000.0f;
    float bottom = -50000.0f;

    constexpr SxFloatRect() noexcept = default;
    constexpr SxFloatRect(float l, float t, float r, float b) noexcept : left(l), top(t), right(r), bottom(b) {}
    // The whole of a width x height image, bounds inclusive: (0, 0, width - 1, height - 1).
    static constexpr SxFloatRect ofImage(int width, int height) noexcept
    {
        return {0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1)};
    }

    bool operator==(const SxFloatRect& o) const noexcept
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const SxFloatRect& o) const noexcept { return !(*this == o); }

    // True only for the exact empty value.
    bool isEmptyValue() const noexcept;
    // True for the empty value or the all-zero rectangle.
    bool isEmpty() const noexcept;
    bool contains(const SxStrokePoint& p) const noexcept;
    void extendToInclude(const SxStrokePoint& p) noexcept;
    // An empty rectangle takes other's values (result true); any other is cut
    // onto other, collapsing onto its nearest edge when they do not meet.
    bool clipTo(const SxFloatRect& other) noexcept;
    // Grows this rectangle to cover other too. Only the exact empty value
    // takes other's values; the all-zero rectangle counts as the pixel (0, 0).
    void unionWith(const SxFloatRect& other) noexcept;
    void fitCentredInto(const SxFloatRect& other) noexcept;
    // Unless the rectangle is empty (isEmpty), moves left and top out by
    // margin and right and bottom out by margin.
    void expand(float margin) noexcept;
    // The point of the border nearest to p (p clamped into the rectangle and
    // moved to its nearest edge; ties prefer top, bottom, left, then right).
    SxStrokePoint getNearestBorderPoint(const SxStrokePoint& p) const noexcept;

    //==== Framework rectangles (SxGeometryFramework.cpp) =======================
    // (left, top) with the whole parts of the inclusive width and height.
    juce::Rectangle<float> toRectangleFloat() const;
    // The same with left and top truncated toward zero.
    juce::Rectangle<int> toRectangleInt() const;
    // A point on the border of a rectangle of this size, relative to its
    // top-left corner, drawn from the given generator (the process-wide
    // SxSystemRandom when none is given).
    SxStrokePoint getRandomBorderPoint() const;
    SxStrokePoint getRandomBorderPoint(juce::Random& random) const;

    //==== Crossing with a segment (SxSegment.cpp) ============================
    // The first side (top, right, bottom, left) that segment crosses, with the
    // crossing point in out's x and y.
    bool getIntersectionWithSegment(const SxSegment& segment, SxStrokePoint& out) const;
};

// The shared empty rectangle: nothing accumulated yet / no restriction.
inline constexpr SxFloatRect sxEmptyFloatRect{};

float square(float v) noexcept;
// Normalises three consecutive floats in place; returns the old length.
float normalizeVector3(float* xyz) noexcept;
// Smooth cubic through p1 at t = 0 and p2 at t = 1.
float interpolateCubic(float t, float p0, float p1, float p2, float p3) noexcept;
void interpolateCubic(SxStrokePoint& out, const SxStrokePoint& p0, const SxStrokePoint& p1,
                      const SxStrokePoint& p2, const SxStrokePoint& p3, float t) noexcept;

// Rounded division by 255 of a product of two bytes: (x + ((x + 128) >> 8) + 128) >> 8.
constexpr int divideBy255(int x) noexcept
{
    return (x + ((x + 128) >> 8) + 128) >> 8;
}

// Non-premultiplied "over" of one pixel: destination is four bytes in the
// order alpha, red, green, blue; source is the same layout read as a
// little-endian word (alpha in the low byte).
void blendPixelOver(std::uint8_t* destination, std::uint32_t source) noexcept;
