#pragma once

#include "foundation/SxGeometry.h"

class SxImageAlphaByte;

// A single-channel float image without reference counting: width x height
// values row by row with no padding (value (x, y) at x + y * width). The
// values are freed with the record when ownsData is set.
struct SxFloatPlane
{
    float* data = nullptr;
    int width = 0;
    int height = 0;
    bool ownsData = false;

    // No values: data null, 0 x 0.
    SxFloatPlane() noexcept = default;
    // width x height values, all 0, owned. A negative size or one above the
    // library's pixel cap throws std::bad_array_new_length.
    SxFloatPlane(int width, int height);
    // An owned copy of other's values (one memory copy).
    SxFloatPlane(const SxFloatPlane& other);
    ~SxFloatPlane();

    // Planes are copied only through the copy constructor.
    SxFloatPlane& operator=(const SxFloatPlane&) = delete;

    float getValue(int x, int y) const noexcept { return data[x + static_cast<long>(y) * width]; }
    void setValue(int x, int y, float v) noexcept { data[x + static_cast<long>(y) * width] = v; }

    // Copies the part of source's rect (inclusive edges, truncated) that
    // both planes hold so that its top-left corner lands on dest.
    void copyRegionFrom(const SxFloatPlane& source, const SxFloatRect& rect, SxStrokePoint dest) noexcept;
    // Copies every value of a source of the same width and height; a source
    // of another size copies nothing.
    void copyAllFrom(const SxFloatPlane& source) noexcept;

    // The lowest (x) and highest (y) value of the whole plane; a plane without
    // values gives (65535, -65535).
    SxStrokePoint getRange() const noexcept;

    // Every value = byte / 255 of the alpha image at the same position, over
    // the area both hold (the whole plane when the sizes match).
    void setFromAlpha(const SxImageAlphaByte& alpha) noexcept;
};
