// Mask arithmetic of SxImageAlphaByte: the operations the painting effects
// share for building, combining and editing their masks.
#include "image/SxImageAlphaByte.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"

namespace
{
// Inclusive span of columns and rows; empty when last < first.
struct Span
{
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    bool isEmpty() const noexcept { return x1 < x0 || y1 < y0; }
};

// The last whole number not above v, kept in a safe range.
int lastIndexAtMost(float v) noexcept
{
    return sxTruncCoordinate(std::floor(v));
}

// Rows from trunc(top) while row <= bottom, columns likewise, then kept to
// 0..limitX-1 and 0..limitY-1 so that nothing is touched outside the masks.
Span spanOf(const SxFloatRect& r, int limitX, int limitY) noexcept
{
    Span s;
    s.x0 = std::max(sxTruncCoordinate(r.left), 0);
    s.x1 = std::min(lastIndexAtMost(r.right), limitX - 1);
    s.y0 = std::max(sxTruncCoordinate(r.top), 0);
    s.y1 = std::min(lastIndexAtMost(r.bottom), limitY - 1);
    return s;
}

// The region of a one-mask operation whose rectangle is first clipped to the
// mask: null or the empty value means the whole mask.
Span clippedSpan(const SxFloatRect* rect, int width, int height) noexcept
{
    const SxFloatRect whole = SxFloatRect::ofImage(width, height);
    SxFloatRect r = rect != nullptr ? *rect : whole;
    r.clipTo(whole);
    return spanOf(r, width, height);
}

// The region of a two-mask operation whose rectangle is used as passed (the
// caller keeps it inside both masks); it never reaches past either mask.
Span unclippedSpan(const SxFloatRect* rect, int width, int height, const SxImageAlphaByte& other) noexcept
{
    const int w = std::min(width, other.getWidth());
    const int h = std::min(height, other.getHeight());
    if (rect == nullptr)
        return Span{0, w - 1, 0, h - 1};
    return spanOf(*rect, w, h);
}

// Calls change(value) on every value of the span.
template <typename Change>
void changeValues(SxImageAlphaByte& mask, const Span& s, Change change)
{
    sxParallelPixelRows(s.y0, s.y1 + 1, s.x1 - s.x0 + 1, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* row = mask.getRowPointer(y);
            for (int x = s.x0; x <= s.x1; ++x)
                row[x] = change(row[x]);
        }
    });
}

// Calls change(value, other value at the same place) on every value of the span.
template <typename Change>
void changeValuesWith(SxImageAlphaByte& mask, const SxImageAlphaByte& other, const Span& s, Change change)
{
    sxParallelPixelRows(s.y0, s.y1 + 1, s.x1 - s.x0 + 1, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            std::uint8_t* row = mask.getRowPointer(y);
            const std::uint8_t* o = other.getRowPointer(y);
            for (int x = s.x0; x <= s.x1; ++x)
                row[x] = change(row[x], o[x]);
        }
    });
}
} // namespace

void SxImageAlphaByte::setFromRgbaAverage(const SxImageRgbaBytes& source)
{
    SxImageAlphaByte fresh(source.getWidth(), source.getHeight());
    swapPixels(fresh);
    if (data == nullptr || source.getData() == nullptr)
        return;
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const auto* in = reinterpret_cast<const SxRgbaPixel*>(source.getRowPointer(y));
            std::uint8_t* out = getRowPointer(y);
            for (int x = 0; x < width; ++x)
                out[x] = static_cast<std::uint8_t>((in[x].red + in[x].green + in[x].blue) / 3);
        }
    });
}

void SxImageAlphaByte::setFromAlphaChannel(const SxImageRgbaBytes& source)
{
    SxImageAlphaByte fresh(source.getWidth(), source.getHeight());
    swapPixels(fresh);
    if (data == nullptr || source.getData() == nullptr)
        return;
    const SxRgbaPixel* in = source.getData();
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(width) * height; ++i)
        data[i] = in[i].alpha;
}

void SxImageAlphaByte::invert(const SxFloatRect* rect) noexcept
{
    if (data == nullptr)
        return;
    changeValues(*this, clippedSpan(rect, width, height),
                 [](std::uint8_t v) { return static_cast<std::uint8_t>(255 - v); });
}

void SxImageAlphaByte::screenWith(const SxImageAlphaByte& other, const SxFloatRect* rect) noexcept
{
    if (data == nullptr || other.data == nullptr)
        return;
    const Span s = unclippedSpan(rect, width, height, other);
    changeValuesWith(*this, other, s, [](std::uint8_t v, std::uint8_t o) {
        return static_cast<std::uint8_t>(v + (255 - v) * o / 255);
    });
}

void SxImageAlphaByte::mixWith(const SxImageAlphaByte& other, float amount) noexcept
{
    if (data == nullptr || other.data == nullptr)
        return;
    // Steps of 1/256; an amount outside 0..1 is held to it.
    const int k = !(amount > 0.0f) ? 0 : amount >= 1.0f ? 256 : static_cast<int>(amount * 256.0f);
    const int keep = 256 - k;
    const Span s = unclippedSpan(nullptr, width, height, other);
    changeValuesWith(*this, other, s, [k, keep](std::uint8_t v, std::uint8_t o) {
        return static_cast<std::uint8_t>((v * keep + o * k + 127) >> 8);
    });
}

void SxImageAlphaByte::fade(float amount, const SxFloatRect* rect) noexcept
{
    if (data == nullptr)
        return;
    const float keep = 1.0f - amount;
    changeValues(*this, clippedSpan(rect, width, height),
                 [keep](std::uint8_t v) { return sxTruncByte(static_cast<float>(v) * keep); });
}

void SxImageAlphaByte::clear() noexcept
{
    fill(0);
}

void SxImageAlphaByte::fill(std::uint8_t value) noexcept
{
    if (data != nullptr)
        std::memset(data, value, static_cast<size_t>(width) * static_cast<size_t>(height));
}

void SxImageAlphaByte::multiplyBy(const SxImageAlphaByte& other, const SxFloatRect* rect) noexcept
{
    if (data == nullptr || other.data == nullptr)
        return;
    const Span s = unclippedSpan(rect, width, height, other);
    changeValuesWith(*this, other, s, [](std::uint8_t v, std::uint8_t o) {
        return sxTruncByte(static_cast<float>(o) / 255.0f * static_cast<float>(v));
    });
}

void SxImageAlphaByte::drawLine(const SxStrokePoint& from, const SxStrokePoint& to, std::uint8_t value) noexcept
{
    if (data == nullptr)
        return;
    const int x0 = sxTruncCoordinate(from.x);
    const int y0 = sxTruncCoordinate(from.y);
    const int x1 = sxTruncCoordinate(to.x);
    const int y1 = sxTruncCoordinate(to.y);
    auto inside = [this](long long x, long long y) { return x >= 0 && y >= 0 && x < width && y < height; };
    if (x0 == x1 && y0 == y1)
    {
        if (inside(x0, y0))
            setValue(x0, y0, value);
        return;
    }
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    if (std::llabs(dx) < std::llabs(dy))
    {
        // One pixel per row; rows outside the image are not walked.
        const long long first = std::max<long long>(std::min(y0, y1), 0);
        const long long last = std::min<long long>(std::max(y0, y1), height - 1);
        for (long long y = first; y <= last; ++y)
        {
            const long long x = x0 + (y - y0) * dx / dy;
            if (inside(x, y))
                setValue(static_cast<int>(x), static_cast<int>(y), value);
        }
    }
    else
    {
        const long long first = std::max<long long>(std::min(x0, x1), 0);
        const long long last = std::min<long long>(std::max(x0, x1), width - 1);
        for (long long x = first; x <= last; ++x)
        {
            const long long y = y0 + (x - x0) * dy / dx;
            if (inside(x, y))
                setValue(static_cast<int>(x), static_cast<int>(y), value);
        }
    }
}
