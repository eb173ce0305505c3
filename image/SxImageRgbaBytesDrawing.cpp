// Simple vector drawing into an RGBA image: one-pixel lines and circles.
#include "image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
int truncated(float v)
{
    if (!(v == v))
        return 0;
    return static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, v)));
}

// The stepping of the midpoint circle: calls visit(i, n) for every step,
// where i + 1 is the step along one axis and n the distance along the other.
template <typename Visit>
void stepCircle(float radius, Visit&& visit)
{
    int d = truncated(1.0f - radius);
    int e = truncated(-2.0f * radius);
    int n = truncated(radius);
    for (int i = 0; i < n; ++i)
    {
        const bool stepInward = d >= 0;
        if (stepInward)
            --n;
        visit(i, n);
        d = (d < 0 ? d : d + e + 2) + 2 * i + 3;
        if (stepInward)
            e += 2;
    }
}
} // namespace

void SxImageRgbaBytes::drawLine(const SxStrokePoint& a, const SxStrokePoint& b, SxRgbaPixel value) noexcept
{
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    const long long x0 = truncated(a.x), y0 = truncated(a.y);
    const long long x1 = truncated(b.x), y1 = truncated(b.y);
    if (x0 == x1 && y0 == y1)
    {
        if (x0 >= 0 && x0 < width && y0 >= 0 && y0 < height)
            setPixel(value, static_cast<int>(x0), static_cast<int>(y0));
        return;
    }

    const long long left = std::max(std::min(x0, x1), 0LL);
    const long long right = std::min(std::max(x0, x1), static_cast<long long>(width) - 1);
    const long long top = std::max(std::min(y0, y1), 0LL);
    const long long bottom = std::min(std::max(y0, y1), static_cast<long long>(height) - 1);
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    if (std::llabs(dx) < std::llabs(dy))
    {
        for (long long y = top; y <= bottom; ++y)
        {
            const long long x = x0 + (y - y0) * dx / dy;
            if (x >= left && x <= right)
                setPixel(value, static_cast<int>(x), static_cast<int>(y));
        }
    }
    else
    {
        for (long long x = left; x <= right; ++x)
        {
            const long long y = y0 + (x - x0) * dy / dx;
            if (y >= top && y <= bottom)
                setPixel(value, static_cast<int>(x), static_cast<int>(y));
        }
    }
}

void SxImageRgbaBytes::drawCircle(const SxStrokePoint& centre, float radius, SxRgbaPixel value) noexcept
{
    if (data == nullptr)
        return;
    const float cx = centre.x;
    const float cy = centre.y;
    const auto plot = [&](float x, float y) {
        const int px = truncated(x);
        const int py = truncated(y);
        if (px >= 0 && px < width && py >= 0 && py < height)
            setPixel(value, px, py);
    };
    plot(cx, cy + radius);
    plot(cx, cy - radius);
    plot(cx + radius, cy);
    plot(cx - radius, cy);
    stepCircle(radius, [&](int i, int n) {
        const float a = static_cast<float>(i + 1);
        const float b = static_cast<float>(n);
        plot(cx + a, cy + b);
        plot(cx - a, cy + b);
        plot(cx + a, cy - b);
        plot(cx - a, cy - b);
        plot(cx + b, cy + a);
        plot(cx - b, cy + a);
        plot(cx + b, cy - a);
        plot(cx - b, cy - a);
    });
}

void SxImageRgbaBytes::fillCircle(const SxStrokePoint& centre, float radius, SxRgbaPixel value) noexcept
{
    const float cx = centre.x;
    const float cy = centre.y;
    const auto span = [&](float x0, float y0, float x1, float y1) {
        drawLine(SxStrokePoint(x0, y0), SxStrokePoint(x1, y1), value);
    };
    span(cx, cy - radius, cx, cy + radius);
    span(cx + radius, cy, cx - radius, cy);
    stepCircle(radius, [&](int i, int n) {
        const float a = static_cast<float>(i + 1);
        const float b = static_cast<float>(n);
        span(cx - a, cy + b, cx + a, cy + b);
        span(cx - a, cy - b, cx + a, cy - b);
        span(cx - b, cy + a, cx + b, cy + a);
        span(cx - b, cy - a, cx + b, cy - a);
    });
}
