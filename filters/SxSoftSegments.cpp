/*
 * Draws tapered strokes by testing each pixel of a clipped bounding box against the stroke's axis,
 * and builds a fleck texture out of many such strokes. The fleck pass walks the mask, lets a
 * per-pixel random number decide whether a fleck belongs there, and hands each one to the stroke
 * routine, which blends straight into the target. Nothing is kept between calls, so overlapping
 * strokes build up in drawing order.
 */
#include "filters/SxSoftSegments.h"

#include <algorithm>
#include <cmath>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

// Splits a pixel's offset from the start point into a distance along the axis and one across it,
// scales them to a radius, and lets coverage fall linearly from the axis to 0 at radius 1. Input
// that is not finite returns before anything is drawn.
void drawSoftSegment(SxImageRgbaBytes& target, const SxRgbaPixel& colour, float x0, float y0, float w0, float a0,
                     float x1, float y1, float w1, float a1, float m)
{
    const int width = target.getWidth(), height = target.getHeight();
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (width <= 0 || height <= 0 || target.getData() == nullptr || !(length > 0.0f) || !std::isfinite(length))
        return;
    for (const float v : {w0, w1, a0, a1, m})
        if (!std::isfinite(v))
            return;
    const float ux = dx / length, uy = dy / length;
    const float reach = std::max({m, w0, w1});
    if (!(reach > 0.0f))
        return;

    const float left = std::max(std::min(x1 - reach, x0 - reach), 0.0f);
    const float right = std::min(std::max(x1 + reach, x0 + reach), static_cast<float>(width - 1));
    const float top = std::max(std::min(y1 - reach, y0 - reach), 0.0f);
    const float bottom = std::min(std::max(y1 + reach, y0 + reach), static_cast<float>(height - 1));
    // A stroke wholly off the canvas gives an inverted range: with both x at -50 and a reach of 5,
    // left is 0 and right is -45.
    if (!(left <= right) || !(top <= bottom))
        return;
    // Past an end, distance counts in units of that end's own half-width, not of m. With w0 = 4, a
    // pixel 2 before the start gets e = -0.5. The limit of 100 avoids dividing by a width of 0.
    const float startCap = w0 < 0.01f ? 100.0f : 1.0f / w0;
    const float endCap = w1 < 0.01f ? 100.0f : 1.0f / w1;

    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y)
        for (int x = static_cast<int>(left); x <= static_cast<int>(right); ++x)
        {
            const float px = static_cast<float>(x) - x0, py = static_cast<float>(y) - y0;
            const float along = px * ux + py * uy;
            const float t = along / length;
            // t is not held to 0..1, so width and opacity go on changing past the ends and
            // halfWidth may turn negative there.
            const float halfWidth = (w1 - w0) * t + w0;
            const float reachHere = std::max(m, halfWidth);
            if (!(reachHere > 0.0f))
                continue;
            const float across = std::fabs((py * ux - px * uy) / reachHere);
            if (across >= 1.0f)
                continue;
            float opacity = (a1 - a0) * t + a0;
            // m is above 0 whenever this branch runs, because a pixel with both values at or below
            // 0 was skipped above.
            if (halfWidth < m)
                opacity *= halfWidth / m;
            if (!(opacity > 0.0f))
                continue;
            float e = 0.0f;
            if (along < 0.0f)
                e = along * startCap;
            else if (along > length)
                e = (along - length) * endCap;
            if (e >= 1.0f)
                continue;
            const float r = e * e + across * across;
            if (r >= 1.0f)
                continue;
            // On the axis between the ends, full opacity gives 255; halfway to the edge, r is 0.25
            // and coverage is 127.
            const int coverage = static_cast<int>((1.0f - std::sqrt(r)) * 255.0f * opacity);
            if (coverage != 0)
            {
                SxRgbaPixel p = target.getPixel(x, y);
                p.blendColor(colour, static_cast<float>(coverage) / 255.0f);
                target.setPixel(p, x, y);
            }
        }
}

void scatterFlecks(SxImageRgbaBytes& target, const SxImageRgbaBytes* source, const SxImageAlphaByte& mask,
                   float spacing, float jitter, bool useSourceColours, SxRgbaPixel colour, float width, float scale)
{
    const int tw = target.getWidth(), th = target.getHeight();
    if (tw <= 0 || th <= 0 || target.getData() == nullptr || mask.getData() == nullptr)
        return;
    // The chance of a fleck at full mask value: spacing 4 and scale 1 give 0.0625, and a mask
    // value of 51 lowers that to 0.0125.
    const float density = (1.0f / spacing) * (1.0f / spacing) / scale;
    const float spread = jitter * scale;
    const bool pickColour = useSourceColours && source != nullptr && source->getData() != nullptr &&
                            source->getWidth() > 0 && source->getHeight() > 0;
    const bool sameSize = pickColour && source->getWidth() == tw && source->getHeight() == th;
    const float sx = pickColour ? static_cast<float>(source->getWidth()) / static_cast<float>(tw) : 0.0f;
    const float sy = pickColour ? static_cast<float>(source->getHeight()) / static_cast<float>(th) : 0.0f;
    // Limits the walk to the overlap of mask and target, so no mask row or column is read out of
    // range.
    const int rows = std::min(th, mask.getHeight()), columns = std::min(tw, mask.getWidth());

    for (int i = 0; i < rows; ++i)
    {
        const std::uint8_t* maskRow = mask.getRowPointer(i);
        for (int j = 0; j < columns; ++j)
        {
            const int v = maskRow[j];
            if (v == 0)
                continue;
            // The per-pixel counter strides rows by the target's height, as
            // stored fleck patterns expect; unsigned so large images wrap.
            const int o = static_cast<int>(static_cast<unsigned>(i) * static_cast<unsigned>(th) +
                                           static_cast<unsigned>(j));
            if (!(randomFloatForPoint(o, 0) < static_cast<float>(v) * density / 255.0f))
                continue;
            // Each end is moved on its own around the pixel: a random value of 0.75 with spread 8
            // shifts it by 2. The offsets added to o fix the pattern, so changing one moves the
            // flecks.
            const float fy0 = (randomFloatForPoint(o + 3, 0) - 0.5f) * spread + static_cast<float>(i);
            const float fx0 = (randomFloatForPoint(o + 1, 0) - 0.5f) * spread + static_cast<float>(j);
            const float fy1 = (randomFloatForPoint(o + 4, 0) - 0.5f) * spread + static_cast<float>(i);
            const float fx1 = (randomFloatForPoint(o + 2, 0) - 0.5f) * spread + static_cast<float>(j);
            SxRgbaPixel c = colour;
            if (pickColour)
                c = sameSize ? source->getPixel(j, i)
                             : source->getPixel(
                                   std::clamp(static_cast<int>(static_cast<float>(j) * sx), 0, source->getWidth() - 1),
                                   std::clamp(static_cast<int>(static_cast<float>(i) * sy), 0, source->getHeight() - 1));
            // scale doubles as the minimum half-width, so a width of 0.5 at scale 1 draws at half
            // opacity rather than thinner.
            drawSoftSegment(target, c, fx0, fy0, width, 1.0f, fx1, fy1, width, 1.0f, scale);
        }
    }
}
