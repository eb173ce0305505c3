#include "image/SxBrushDabStamping.h"

#include <algorithm>
#include <vector>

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

// What a painting dab of coverage t adds at a pressure, and how a value takes it.
inline int paintWeight(int t, std::uint8_t opacity, float pressure) noexcept
{
    const int u = (int) ((float) t / 255.0f * (float) opacity);
    return (int) ((float) u * pressure);
}

inline std::uint8_t painted(int value, int weight) noexcept
{
    return (std::uint8_t) (value + weight * (255 - value) / 255);
}

// What an erasing dab of coverage t takes away at a pressure, and what is left.
inline float eraseAmount(int t, float strength, float pressure) noexcept
{
    return ((float) t * strength) * pressure;
}

inline std::uint8_t erased(int value, float amount) noexcept
{
    return (std::uint8_t) std::clamp((int) ((float) value - amount), 0, 255);
}

// Ungated dabs of one brush at a run of points. The dab's coverage is turned
// once into a per-pixel weight table (weightOf(t, pressure), t = 0 giving a
// weight that leaves the value as it is) and rebuilt only when the pressure
// changes, so stamping is a plain row loop apply(value, weight) the compiler
// can vectorise. weightOf returns false when the pressure gives weights the
// table cannot hold; such dabs go to stampOne.
template <typename Weight, typename WeightOf, typename Apply, typename StampOne>
void stampDabRun(SxImageAlphaByte& mask, const SxStrokePointList& points, SxBrush& brush, WeightOf weightOf,
                 Apply apply, StampOne stampOne)
{
    if (points.empty())
        return;
    const SxImageAlphaByte* stamp = brush.getScaledDab(1.0f, 1.0f);
    const int w = stamp->getWidth(), h = stamp->getHeight();
    std::vector<Weight> weights((std::size_t) w * (std::size_t) h);
    bool built = false, fits = false;
    float builtPressure = 0.0f;
    for (const SxStrokePoint& point : points)
    {
        if (!built || !(point.pressure == builtPressure))
        {
            Weight byCoverage[256];
            fits = true;
            for (int t = 0; t < 256 && fits; ++t)
                fits = weightOf(t, point.pressure, byCoverage[t]);
            for (int y = 0; fits && y < h; ++y)
            {
                const std::uint8_t* stampRow = stamp->getRowPointer(y);
                Weight* weightRow = weights.data() + (std::ptrdiff_t) y * w;
                for (int x = 0; x < w; ++x)
                    weightRow[x] = byCoverage[stampRow[x]];
            }
            built = true;
            builtPressure = point.pressure;
        }
        if (!fits)
        {
            stampOne(point);
            continue;
        }
        const Footprint f(point, w, h, mask.getWidth(), mask.getHeight());
        for (int py = f.y0; py <= f.y1; ++py)
        {
            std::uint8_t* row = mask.getRowPointer(py) + f.x0;
            const Weight* weightRow = weights.data() + (std::ptrdiff_t) (py - f.top) * w + (f.x0 - f.left);
            const int n = f.x1 - f.x0 + 1;
            for (int i = 0; i < n; ++i)
                row[i] = apply(row[i], weightRow[i]);
        }
    }
}
} // namespace

//==== Brush-dab stamping (members) ============================================

void SxImageAlphaByte::paintBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, std::uint8_t opacity,
                                     SxBrush& brush)
{
    forEachGatedDabPixel(gate, point, brush, width, height, [&](int px, int py, int t) {
        std::uint8_t& value = getRowPointer(py)[px];
        value = painted(value, paintWeight(t, opacity, point.pressure));
    });
}

void SxImageAlphaByte::eraseBrushDab(const SxImageAlphaByte* gate, const SxStrokePoint& point, SxBrush& brush,
                                     float strength)
{
    forEachGatedDabPixel(gate, point, brush, width, height, [&](int px, int py, int t) {
        std::uint8_t& value = getRowPointer(py)[px];
        value = erased(value, eraseAmount(t, strength, point.pressure));
    });
}

void SxImageAlphaByte::paintBrushDabs(const SxStrokePointList& points, std::uint8_t opacity, SxBrush& brush)
{
    stampDabRun<std::uint8_t>(
        *this, points, brush,
        [opacity](int t, float pressure, std::uint8_t& weight) {
            const int v = paintWeight(t, opacity, pressure);
            weight = (std::uint8_t) v;
            return v >= 0 && v <= 255;
        },
        [](std::uint8_t value, std::uint8_t weight) { return painted(value, weight); },
        [&](const SxStrokePoint& point) { paintBrushDab(nullptr, point, opacity, brush); });
}

void SxImageAlphaByte::eraseBrushDabs(const SxStrokePointList& points, SxBrush& brush, float strength)
{
    stampDabRun<float>(
        *this, points, brush,
        [strength](int t, float pressure, float& amount) {
            // No coverage takes nothing, whatever the pressure.
            amount = t == 0 ? 0.0f : eraseAmount(t, strength, pressure);
            return true;
        },
        [](std::uint8_t value, float amount) { return erased(value, amount); }, [](const SxStrokePoint&) {});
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
