#include "image/SxBrushDabStamping.h"

#include <algorithm>

#include "image/SxBrush.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The visited part of a dab's footprint: the w x h box whose top-left pixel is
// (left, top), cut to the destination's columns [minX, maxX] and rows
// [minY, maxY].
struct Footprint
{
    int left = 0, top = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;   // inclusive visited range

    Footprint(const SxStrokePoint& p, int w, int h, int destWidth, int destHeight)
    {
        // Truncation toward zero, not floor: the centre -1.7 with w = 4 gives -3.
        // Points far outside (or not numbers) land far outside, never overflow.
        left = sxTruncCoordinate(p.x - (float) w / 2.0f);
        top = sxTruncCoordinate(p.y - (float) h / 2.0f);
        x0 = std::max(left, 0);
        y0 = std::max(top, 0);
        x1 = std::min(left + w - 1, destWidth - 1);
        y1 = std::min(top + h - 1, destHeight - 1);
    }
};

// Exactly rounded s * g / 255.
inline int coverage(int s, int g) noexcept
{
    return divideBy255(s * g);
}

// A gate read directly at the destination's coordinates; outside a gate that
// is smaller than the destination nothing may paint.
inline int directGate(const SxImageAlphaByte* gate, int x, int y) noexcept
{
    if (gate == nullptr)
        return 255;
    if (x >= gate->getWidth() || y >= gate->getHeight())
        return 0;
    return gate->getValue(x, y);
}

// Gate reading of the colour and image stamps: a gate of another width is
// sampled bilinearly at the destination position times width ratio.
struct ScaledGate
{
    const SxImageAlphaByte* gate;
    float ratio = 1.0f;

    ScaledGate(const SxImageAlphaByte* g, int destWidth) : gate(g)
    {
        if (gate != nullptr)
            ratio = (float) gate->getWidth() / (float) destWidth;
    }

    int at(int x, int y) const noexcept
    {
        if (gate == nullptr)
            return 255;
        if (ratio == 1.0f)
            return directGate(gate, x, y);
        const float gx = std::min((float) x * ratio, (float) (gate->getWidth() - 1));
        return gate->samplePixel(gx, (float) y * ratio, 1);
    }
};

template <typename SourceAt>
void stampThroughDab(SxImageRgbaBytes& destination, const SxImageAlphaByte* gate, const SxStrokePoint& point,
                     SxBrush& brush, float scale, const SxFloatRect* clip, SourceAt sourceAt)
{
    const SxImageAlphaByte* stamp = brush.getScaledDab(scale, scale);
    Footprint f(point, stamp->getWidth(), stamp->getHeight(), destination.getWidth(), destination.getHeight());
    if (clip != nullptr)
    {
        // A clip that misses the destination leaves nothing to visit.
        if (clip->right < 0.0f || clip->bottom < 0.0f || clip->left > (float) (destination.getWidth() - 1)
            || clip->top > (float) (destination.getHeight() - 1))
            return;
        SxFloatRect box = *clip;
        box.clipTo(SxFloatRect::ofImage(destination.getWidth(), destination.getHeight()));
        f.x0 = std::max(f.x0, (int) box.left);
        f.y0 = std::max(f.y0, (int) box.top);
        f.x1 = std::min(f.x1, (int) box.right);
        f.y1 = std::min(f.y1, (int) box.bottom);
    }
    if (destination.getWidth() <= 0)
        return;
    const ScaledGate gates(gate, destination.getWidth());

    for (int py = f.y0; py <= f.y1; ++py)
    {
        const std::uint8_t* stampRow = stamp->getRowPointer(py - f.top);
        SxRgbaPixel* row = destination.getData() + (std::ptrdiff_t) py * destination.getWidth();
        for (int px = f.x0; px <= f.x1; ++px)
        {
            const int s = stampRow[px - f.left];
            if (s == 0)
                continue;
            const int g = gates.at(px, py);
            if (g == 0)
                continue;
            const int t = coverage(s, g);
            const int weight = (int) ((float) t * point.pressure);
            row[px].blendFrom(sourceAt(px, py), (std::uint8_t) weight);
        }
    }
}

// Calls apply(px, py, t) at every pixel of a destination of the given size
// under the brush's unscaled dab where both the dab and the gate cover; t is
// their combined coverage.
template <typename Apply>
void forEachGatedDabPixel(const SxImageAlphaByte* gate, const SxStrokePoint& point, SxBrush& brush, int destWidth,
                          int destHeight, Apply apply)
{
    const SxImageAlphaByte* stamp = brush.getScaledDab(1.0f, 1.0f);
    const Footprint f(point, stamp->getWidth(), stamp->getHeight(), destWidth, destHeight);
    for (int py = f.y0; py <= f.y1; ++py)
    {
        const std::uint8_t* stampRow = stamp->getRowPointer(py - f.top);
        for (int px = f.x0; px <= f.x1; ++px)
        {
            const int s = stampRow[px - f.left];
            const int g = directGate(gate, px, py);
            if (s == 0 || g == 0)
                continue;
            apply(px, py, coverage(s, g));
        }
    }
}
} // namespace

//==== Brush-dab stamping (members) ============================================

void SxImageAlphaByte::paintBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, std::uint8_t opacity,
                                     SxBrush& brush)
{
    forEachGatedDabPixel(gate, point, brush, width, height, [&](int px, int py, int t) {
        const int u = (int) ((float) t / 255.0f * (float) opacity);
        const int v = (int) ((float) u * point.pressure);
        std::uint8_t& value = getRowPointer(py)[px];
        const int d = value;
        value = (std::uint8_t) (d + v * (255 - d) / 255);
    });
}

void SxImageAlphaByte::eraseBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, SxBrush& brush,
                                     float strength)
{
    forEachGatedDabPixel(gate, point, brush, width, height, [&](int px, int py, int t) {
        std::uint8_t& value = getRowPointer(py)[px];
        const float rest = (float) value - ((float) t * strength) * point.pressure;
        value = (std::uint8_t) std::clamp((int) rest, 0, 255);
    });
}

void SxImageRgbaBytes::stampBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, SxBrush& brush)
{
    forEachGatedDabPixel(gate, point, brush, width, height, [&](int px, int py, int t) {
        SxRgbaPixel pixel = getPixel(px, py);
        pixel.alpha = (std::uint8_t) std::max((int) pixel.alpha - t, 0);
        setPixel(pixel, px, py);
    });
}

//==== Brush-dab stamping (free functions) =====================================

void stampColorBrushDab(SxImageRgbaBytes& destination, const SxImageAlphaByte* gate, const SxStrokePoint& point,
                        SxRgbaPixel colour, SxBrush& brush, float scale)
{
    stampThroughDab(destination, gate, point, brush, scale, nullptr, [colour](int, int) { return colour; });
}

void stampImageBrushDab(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxImageAlphaByte* gate,
                        const SxStrokePoint& point, SxBrush& brush, const SxFloatRect* clip, float scale)
{
    stampThroughDab(destination, gate, point, brush, scale, clip,
                    [&source](int x, int y) { return source.getPixel(x, y); });
}

void stampCrackBrushDab(SxFloatPlane& plane, const SxImageAlphaByte* gate, const SxStrokePoint& point, float strength,
                        SxBrush& brush)
{
    forEachGatedDabPixel(gate, point, brush, plane.width, plane.height, [&](int px, int py, int t) {
        float& value = plane.data[(std::ptrdiff_t) py * plane.width + px];
        value = value + ((float) t / 255.0f * strength) * (1.0f - value);
    });
}
