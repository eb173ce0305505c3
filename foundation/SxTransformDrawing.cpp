// Drawing images, colours and coverage through an SxTransform: every
// destination pixel of the rectangle's box is mapped back into the unit square
// and the source is sampled there.
#include "foundation/SxTransform.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The range is half-open: a point at exactly 1 is outside, so two rectangles that share an edge
// don't both claim a pixel mapped onto it. A NaN coordinate fails the comparisons and counts as
// outside.
bool insideUnit(float u, float v)
{
    return u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f;
}

// Needs a size of at least 1; a size of 0 would give -1, which is why the drawing methods check
// hasPixels first.
int clampIndex(int i, int size)
{
    return std::min(std::max(i, 0), size - 1);
}

// Drops the fraction before clamping, so 254.9 gives 254; v itself has to fit in an int.
int toByte(float v)
{
    return std::min(std::max(static_cast<int>(v), 0), 255);
}

// Softens and fades one sampled value in 0..255.
int shapeValue(int value, const SxTransform& t, int x, int y, bool softEdge, float opacity)
{
    // Coverage and opacity are applied one after the other, each rounding down: 201 at coverage
    // 0.5 becomes 100, and at opacity 0.5 then 50.
    if (softEdge)
        value = toByte(static_cast<float>(value) * t.getCoverage(static_cast<float>(x), static_cast<float>(y), true));
    // An opacity above 1 brightens the value until toByte stops it at 255; a negative one gives 0.
    if (opacity != 1.0f)
        value = toByte(static_cast<float>(value) * opacity);
    return value;
}

int sampleAlpha(const SxImageAlphaByte& source, float u, float v, bool interpolate)
{
    const int w = source.getWidth();
    const int h = source.getHeight();
    if (interpolate)
        return source.samplePixel(u * static_cast<float>(w), v * static_cast<float>(h), 1);
    // Without interpolation each source pixel owns an equal share of the unit range: with w = 4, u
    // = 0.74 gives 2.96 and so column 2.
    return source.getValue(clampIndex(static_cast<int>(u * static_cast<float>(w)), w),
                           clampIndex(static_cast<int>(v * static_cast<float>(h)), h));
}

// Maps u and v as sampleAlpha does. The pixel comes back by value, so callers can change its alpha
// without touching the source.
SxRgbaPixel sampleRgba(const SxImageRgbaBytes& source, float u, float v, bool interpolate)
{
    const int w = source.getWidth();
    const int h = source.getHeight();
    if (interpolate)
        return source.samplePixel(u * static_cast<float>(w), v * static_cast<float>(h), 1);
    return source.getPixel(clampIndex(static_cast<int>(u * static_cast<float>(w)), w),
                           clampIndex(static_cast<int>(v * static_cast<float>(h)), h));
}

template <typename Image>
bool hasPixels(const Image& image)
{
    return image.getWidth() > 0 && image.getHeight() > 0;
}

// Both ends of the box are inclusive. Visits can run at the same time and in no fixed order across
// bands, so a visitor must not read neighbouring destination pixels or change shared state.
template <typename Visit>
void forEachPixel(const SxFloatRect& box, Visit&& visit)
{
    // Each visit writes its own pixel alone: row bands run on the workers.
    const int top = static_cast<int>(box.top);
    // The box (0, 0, -1, -1) that getDrawingBox returns for a miss stops here, since 0 <= -1 is
    // false; the negated test also turns away a NaN bottom.
    if (!(static_cast<float>(top) <= box.bottom))
        return;
    // One past the last row: a bottom of 9.0 or 9.5 both give 10, so row 9 is still visited.
    const int end = static_cast<int>(std::floor(box.bottom)) + 1;
    const int columns = std::max(1, static_cast<int>(box.right - box.left) + 1);
    // The lambda holds box and visit by reference, so the bands have to finish before this call
    // returns.
    sxParallelPixelRows(top, end, columns, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = static_cast<int>(box.left); static_cast<float>(x) <= box.right; ++x)
                visit(x, y);
    });
}

// As forEachPixel, for the pixels that t maps into its unit square, with
// their unit coordinates: visit(x, y, u, v).
template <typename Visit>
void forEachPixelInside(const SxTransform& t, const SxFloatRect& box, Visit&& visit)
{
    forEachPixel(box, [&](int x, int y) {
        float u = static_cast<float>(x), v = static_cast<float>(y);
        // Replaces the pixel position in u and v with unit coordinates, using the mapping cache; t
        // must have been updated before the loop starts.
        t.mapToUnit(u, v);
        if (insideUnit(u, v))
            visit(x, y, u, v);
    });
}

// Composites pixel over the destination pixel at (x, y).
void blendOver(SxImageRgbaBytes& destination, int x, int y, const SxRgbaPixel& pixel)
{
    // A read, blend and write without locking, which holds only because a pass visits each pixel
    // once.
    SxRgbaPixel target = destination.getPixel(x, y);
    blendPixelOver(target, pixel);
    destination.setPixel(target, x, y);
}
} // namespace

// Reads the corners through getBounds, so update() has to come first. The two-pixel margin leaves
// room for the soft fall-off outside the sides.
SxFloatRect SxTransform::getDrawingBox(int width, int height, const SxFloatRect* clip) const
{
    SxFloatRect box = getBounds();
    // An empty box must not grow: (0, 0, -1, -1) would become (-2, -2, 1, 1) and cover real
    // pixels.
    if (!box.isEmpty())
    {
        box.left -= 2.0f;
        box.top -= 2.0f;
        box.right += 2.0f;
        box.bottom += 2.0f;
    }

    // A box that misses the image (or the clip rectangle) would collapse onto
    // its nearest edge when clipped; nothing of the rectangle lies there.
    const auto misses = [](const SxFloatRect& a, const SxFloatRect& b) {
        // Strict comparisons, because edges are inclusive: boxes that only share column 5 still
        // meet.
        return a.right < b.left || a.left > b.right || a.bottom < b.top || a.top > b.bottom;
    };
    const SxFloatRect image = SxFloatRect::ofImage(width, height);
    if (!box.isEmpty() && misses(box, image))
        return SxFloatRect(0.0f, 0.0f, -1.0f, -1.0f);
    box.clipTo(image);
    // An empty clip rectangle counts as no clip, so it leaves the whole image open to drawing
    // rather than none of it.
    if (clip != nullptr && !clip->isEmpty())
    {
        if (misses(box, *clip))
            return SxFloatRect(0.0f, 0.0f, -1.0f, -1.0f);
        box.clipTo(*clip);
    }
    return box;
}

void SxTransform::drawAlphaImage(SxImageAlphaByte& destination, const SxImageAlphaByte& source,
                                 const SxFloatRect* clip, bool softEdge, bool interpolate, float opacity)
{
    // Runs before the row bands start, since they all read the corners and cache it writes.
    update();
    if (!hasPixels(destination) || !hasPixels(source))
        return;
    const SxFloatRect box = getDrawingBox(destination.getWidth(), destination.getHeight(), clip);
    forEachPixelInside(*this, box, [&](int x, int y, float u, float v) {
        const int s = shapeValue(sampleAlpha(source, u, v, interpolate), *this, x, y, softEdge, opacity);
        const int d = destination.getValue(x, y);
        // Screening never darkens: for d = 100 and s = 128, 155 * 128 / 255 gives 77 and the
        // result is 177. With s = 0 the pixel stays, with s = 255 it becomes 255.
        destination.setValue(x, y, static_cast<std::uint8_t>(d + (255 - d) * s / 255));
    });
}

void SxTransform::drawRgbaImage(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                                const SxFloatRect* clip, bool softEdge, bool interpolate, float opacity)
{
    update();
    if (!hasPixels(destination) || !hasPixels(source))
        return;
    const SxFloatRect box = getDrawingBox(destination.getWidth(), destination.getHeight(), clip);
    forEachPixelInside(*this, box, [&](int x, int y, float u, float v) {
        SxRgbaPixel pixel = sampleRgba(source, u, v, interpolate);
        // Only alpha carries the soft edge and opacity; the colour channels go to the blend
        // unchanged.
        pixel.alpha = static_cast<std::uint8_t>(shapeValue(pixel.alpha, *this, x, y, softEdge, opacity));
        blendOver(destination, x, y, pixel);
    });
}

void SxTransform::drawRgbaImageClipped(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source,
                                       SxTransform sourcePlacement, const SxFloatRect* clip, bool softEdge)
{
    update();
    if (!hasPixels(destination) || !hasPixels(source))
        return;
    const SxFloatRect box = getDrawingBox(destination.getWidth(), destination.getHeight(), clip);
    forEachPixelInside(*this, box, [&](int x, int y, float, float) {
        float su = static_cast<float>(x), sv = static_cast<float>(y);
        // A pixel has to lie in both rectangles: this one cuts, the placement decides where the
        // source is sampled. Only this transform is updated here, so the caller must pass a
        // placement that is already up to date.
        sourcePlacement.mapToUnit(su, sv);
        if (!insideUnit(su, sv))
            return;
        SxRgbaPixel pixel = sampleRgba(source, su, sv, false);
        // The soft edge follows this rectangle's sides, not those of the source placement.
        pixel.alpha = static_cast<std::uint8_t>(shapeValue(pixel.alpha, *this, x, y, softEdge, 1.0f));
        blendOver(destination, x, y, pixel);
    });
}

void SxTransform::fillCoverage(SxImageAlphaByte& destination, const SxFloatRect* clip, bool soft)
{
    update();
    if (!hasPixels(destination))
        return;
    // Uses forEachPixel rather than forEachPixelInside, because soft coverage reaches pixels
    // outside the unit square.
    forEachPixel(getDrawingBox(destination.getWidth(), destination.getHeight(), clip), [&](int x, int y) {
        const float c = getCoverage(static_cast<float>(x), static_cast<float>(y), soft);
        if (c == 0.0f)
            return;
        const int d = destination.getValue(x, y);
        destination.setValue(x, y, static_cast<std::uint8_t>(d + toByte(c * 255.0f) * (255 - d) / 255));
    });
}

void SxTransform::drawColourThroughMask(SxImageRgbaBytes& destination, const SxImageAlphaByte& mask,
                                        std::uint32_t colour, const SxFloatRect* clip, bool softEdge,
                                        bool interpolate, float opacity)
{
    update();
    if (!hasPixels(destination) || !hasPixels(mask))
        return;
    const SxRgbaPixel paint = SxRgbaPixel::fromWord(colour);
    const SxFloatRect box = getDrawingBox(destination.getWidth(), destination.getHeight(), clip);
    forEachPixelInside(*this, box, [&](int x, int y, float u, float v) {
        const int s = shapeValue(sampleAlpha(mask, u, v, interpolate), *this, x, y, softEdge, opacity);
        SxRgbaPixel pixel = paint;
        // Multiplies the colour's own alpha by the shaped mask value: 128 and 128 give 64.
        pixel.alpha = static_cast<std::uint8_t>(divideBy255(paint.alpha * s));
        blendOver(destination, x, y, pixel);
    });
}

void SxTransform::drawFrameMask(SxImageAlphaByte& destination, float amount, const SxFloatRect* clip)
{
    update();
    if (!hasPixels(destination))
        return;
    const float width = scale.x;
    const float height = scale.y;
    // The thickness comes from the longer side and is the same on all four: for 200 by 100 and
    // amount 0.5 it is 200 * 0.08 * 0.5 = 8.
    const float band = std::max(width, height) * 20.0f * 0.004f * amount;
    // At 0.05 or less no band is drawn, yet the loop still runs and writes zeros over the box.
    const bool drawn = amount > 0.05f;
    forEachPixel(getDrawingBox(destination.getWidth(), destination.getHeight(), clip), [&](int x, int y) {
        const float c = getCoverage(static_cast<float>(x), static_cast<float>(y), true);
        float u = static_cast<float>(x), v = static_cast<float>(y);
        mapToUnit(u, v);
        // Distance to the nearer of two opposite sides; it turns negative outside the rectangle.
        const float du = std::min(u, 1.0f - u) * width;
        const float dv = std::min(v, 1.0f - v) * height;
        float value = 0.0f;
        // Outside pixels count as band too, and the coverage factor fades them. Just past the
        // band's inner edge the value falls to 0 over one unit: with band 8, du 8.25 and dv 40 it
        // is 0.75 * 255, cut to 191.
        if (drawn && (band > du || band > dv))
            value = 255.0f;
        else if (drawn && ((du - band >= 0.0f && du - band < 1.0f) || (dv - band >= 0.0f && dv - band < 1.0f)))
            value = static_cast<float>(static_cast<int>((1.0f - std::min(du - band, dv - band)) * 255.0f));
        // Replaces the old value instead of screening, so the interior is cleared to 0, while
        // pixels outside the drawing box keep what they had.
        destination.setValue(x, y, static_cast<std::uint8_t>(toByte(value * c)));
    });
}
