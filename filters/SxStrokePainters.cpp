/*
 * Paints lists of strokes by stamping a brush dab at the points of each line. Pencil and brush
 * strokes share one loop that shuffles the strokes, optionally resamples them and fades their
 * second half; they are drawn on a clone that is composited over the destination at the end.
 * Pickup strokes instead work directly on the image in list order, with a tile of paint that is
 * refilled for each stroke and exchanges colour with the canvas at every dab. The stamping
 * routines clip to the canvas through one common helper.
 */
#include "filters/SxStrokePainters.h"

#include <algorithm>
#include <cmath>

#include "filters/SxRasterHelpers.h"
#include "foundation/SxPointList.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
constexpr double twoPi = 6.283185307179586;

// Calls body(dabX, dabY, pixel) for every dab pixel of a w x h dab at point
// that lies inside the canvas.
template <typename Body>
void forEachDabPixel(SxImageRgbaBytes& canvas, const SxStrokePoint& point, int w, int h, Body&& body)
{
    const int left = sxTruncCoordinate(point.x - static_cast<float>(w) * 0.5f);
    const int top = sxTruncCoordinate(point.y - static_cast<float>(h) * 0.5f);
    // Clips in dab coordinates: a 10 wide dab at x = 2 has left = -3, so its first three columns
    // are skipped.
    const int firstX = std::max(0, -left);
    const int endX = std::min(w, canvas.getWidth() - left);
    const int firstY = std::max(0, -top);
    const int endY = std::min(h, canvas.getHeight() - top);
    if (firstX >= endX || firstY >= endY)
        return;
    SxRgbaPixel* pixels = canvas.getData();
    for (int j = firstY; j < endY; ++j)
    {
        // left may be negative; row[i] is still inside the canvas row, since i starts at firstX.
        SxRgbaPixel* row = pixels + static_cast<std::ptrdiff_t>(top + j) * canvas.getWidth() + left;
        for (int i = firstX; i < endX; ++i)
            body(i, j, row[i]);
    }
}

void blendDab(SxImageRgbaBytes& canvas, const SxStrokePoint& point, SxRgbaPixel colour, const SxImageAlphaByte& dab,
              float opacity)
{
    forEachDabPixel(canvas, point, dab.getWidth(), dab.getHeight(), [&](int i, int j, SxRgbaPixel& pixel) {
        const std::uint8_t d = dab.getValue(i, j);
        if (d > 0)
            pixel.blendColor(colour, opacity * static_cast<float>(d) / 255.0f);
    });
}

// Reorders the strokes from the system random source: stroke i changes place
// with max(trunc(r * n - 1), 0).
void shuffleFromSystemSource(SxStrokeList& strokes)
{
    const int n = static_cast<int>(strokes.size());
    if (n < 2)
        return;
    for (int i = 0; i + 1 < n; ++i)
    {
        // A random value of 0 gives -1, which max raises to index 0. With four strokes, 0.9 gives
        // 2.6 and so index 2.
        const int j = std::max(static_cast<int>(systemRandomFloat() * static_cast<float>(n) - 1.0f), 0);
        std::swap(strokes[static_cast<std::size_t>(i)], strokes[static_cast<std::size_t>(j)]);
    }
}

void resampleLines(SxStrokeList& strokes, float spacing)
{
    for (SxStroke& stroke : strokes)
        if (!stroke.line.empty())
            stroke.line = resamplePointList(stroke.line, spacing);
}

// The loop the pencil and brush painters share, with stamp(canvas, point,
// colour, opacity) for each dab. A point gets a dab only when it moves from the
// one before (in x or in y), so the first point of a longer stroke and any
// repeated point get none, and runs along an axis are drawn.
template <typename Stamp>
void paintStrokeLoop(SxImageRgbaBytes& canvas, SxStrokeList& strokes, float brushSize, bool resample, Stamp&& stamp)
{
    // Changes the list it is given; the painters take theirs by value, so their callers keep their
    // own order and points.
    shuffleFromSystemSource(strokes);
    // Spacing follows the brush: size 20 gives 0.81. This must come before the fade, which counts
    // the resampled points.
    if (resample)
        resampleLines(strokes, brushSize * 0.135f * 0.3f);
    for (const SxStroke& stroke : strokes)
    {
        const SxStrokePointList& line = stroke.line;
        const int n = static_cast<int>(line.size());
        if (n == 0)
            continue;
        if (n == 1)
        {
            stamp(canvas, line[0], stroke.colour, stroke.opacity);
            continue;
        }
        // Points after this index fade by the square of what remains: with 10 points half is 5, so
        // point 6 has weight 0.64 and point 9 has 0.04. The last point never reaches 0.
        const int half = static_cast<int>(static_cast<float>(n) * 0.5f);
        const SxStrokePoint* prev = &line[0];
        for (int j = 0; j < n; ++j)
        {
            const SxStrokePoint& p = line[static_cast<std::size_t>(j)];
            if (p.x != prev->x || p.y != prev->y)
            {
                float weight = 1.0f;
                if (j > half)
                {
                    const float fade = 1.0f - static_cast<float>(j - half) / static_cast<float>(n - half);
                    weight = fade * fade;
                }
                stamp(canvas, p, stroke.colour, weight * stroke.opacity);
            }
            // Moves on even when no dab was drawn, so the test compares direct neighbours.
            prev = &p;
        }
    }
}
} // namespace

// Turns radians into whole degrees by dropping the fraction, then shifts by a full turn if needed:
// -45.5 degrees becomes -45 and then 315.
int dabRotationIndex(double angle) noexcept
{
    const double degrees = angle / twoPi * 360.0;
    // Checks and limits the value before the cast, because converting a NaN or an out-of-range
    // double to int is undefined.
    int index = std::isfinite(degrees) ? static_cast<int>(std::clamp(degrees, -1.0e6, 1.0e6)) : 0;
    if (index < 0)
        index += 360;
    else if (index >= 360)
        index -= 360;
    // Keeps the result a valid cache entry whatever the angle.
    return std::clamp(index, 0, 359);
}

// Lays out 360 square entries one after another, size x size bytes each, so a brush of size 20
// takes 144000 bytes. Callers index them with dabRotationIndex.
SxDabRotationCache buildDabRotationCache(SxBrush& brush)
{
    SxDabRotationCache cache;
    cache.size = std::max(static_cast<int>(std::ceil(std::clamp(brush.getSize(), 0.0f, 65536.0f))), 1);
    const std::size_t entryBytes = static_cast<std::size_t>(cache.size) * cache.size;
    cache.bytes.assign(entryBytes * 360, 0);
    for (int d = 0; d < 360; ++d)
    {
        // The brush keeps the dab it hands out.
        const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
        std::uint8_t* entry = cache.bytes.data() + entryBytes * static_cast<std::size_t>(d);
        // A larger dab is cropped; a smaller one sits at the top left, and the rest of its entry
        // stays 0, which the stamps skip.
        const int w = std::min(dab->getWidth(), cache.size);
        const int h = std::min(dab->getHeight(), cache.size);
        for (int j = 0; j < h; ++j)
            std::copy(dab->getRowPointer(j), dab->getRowPointer(j) + w, entry + static_cast<std::size_t>(j) * cache.size);
    }
    return cache;
}

void stampBrushDab(SxImageRgbaBytes& canvas, const SxStrokePoint& point, SxRgbaPixel colour, SxBrush& brush,
                   float opacity)
{
    blendDab(canvas, point, colour, *brush.getScaledDab(1.0f, 1.0f), opacity);
}

void stampSampledDab(SxImageRgbaBytes& canvas, const SxStrokePoint& point, SxRgbaPixel colour, SxBrush& brush,
                     double angle, float opacity, const SxDabRotationCache* cache)
{
    if (cache == nullptr)
    {
        // The library's brushes do not turn their dabs: the angle picks nothing.
        blendDab(canvas, point, colour, *brush.getScaledDab(1.0f, 1.0f), opacity);
        return;
    }
    const std::uint8_t* entry = cache->entry(dabRotationIndex(angle));
    const int s = cache->size;
    // The cached dab is centred as a square of the cache size, whatever the size of the dab copied
    // into it.
    forEachDabPixel(canvas, point, s, s, [&](int i, int j, SxRgbaPixel& pixel) {
        const std::uint8_t d = entry[j * s + i];
        if (d > 0)
            pixel.blendColor(colour, static_cast<float>(d) * opacity / 255.0f);
    });
}

// The tile is indexed by dab position, not canvas position, so the paint it holds travels with the
// brush from one dab to the next.
void stampPickupDab(SxImageRgbaBytes& canvas, SxImageRgbaBytes& tile, const SxStrokePoint& point, float opacity,
                    double angle, float pickup, const SxDabRotationCache& cache)
{
    const std::uint8_t* entry = cache.entry(dabRotationIndex(angle));
    // Bounds both the entry and the tile reads; the entry is still strided by cache.size, not by
    // s.
    const int s = std::min({cache.size, tile.getWidth(), tile.getHeight()});
    const auto a1 = static_cast<unsigned>(std::clamp(static_cast<int>(opacity * 255.0f), 0, 255));
    const auto a2 = static_cast<unsigned>(std::clamp(static_cast<int>(pickup * 255.0f), 0, 255));
    const int tileWidth = tile.getWidth();
    SxRgbaPixel* tilePixels = tile.getData();
    forEachDabPixel(canvas, point, s, s, [&](int i, int j, SxRgbaPixel& pixel) {
        const unsigned v = entry[j * cache.size + i];
        if (v == 0)
            return;
        auto* c = reinterpret_cast<std::uint8_t*>(&pixel);
        auto* t = reinterpret_cast<std::uint8_t*>(tilePixels + j * tileWidth + i);
        // The order matters: the tile pixel is handled first with the pickup weight, and the
        // canvas step then uses that same tile pixel. v * a1 runs up to 65025, not 255.
        tableBlendPixel(t, c, a2);
        tableBlendPixelWide(c, t, v * a1);
    });
}

void paintPencilStrokes(SxImageRgbaBytes& destination, SxStrokeList strokes, SxBrush& brush, float grain,
                        const SxImageAlphaByte* texture, float textureScale, bool resample)
{
    if (destination.getWidth() <= 0 || destination.getHeight() <= 0)
        return;
    // Drawing on a clone leaves the destination untouched until the final composite.
    SxHeld<SxImageRgbaBytes> canvas(destination.clone());
    paintStrokeLoop(*canvas, strokes, brush.getSize(), resample,
                    [&brush](SxImageRgbaBytes& c, const SxStrokePoint& p, SxRgbaPixel colour, float opacity) {
                        stampBrushDab(c, p, colour, brush, opacity);
                    });
    // Must follow the strokes and precede the composite, or the texture would not reach the
    // painted result. A grain of 1 is passed on as 0.75.
    if (texture != nullptr)
        canvas->maskAlphaWithTiledTexture(canvas.get(), texture, textureScale, grain * 0.75f, true);
    destination.compositeOver(canvas.get());
}

void paintBrushStrokes(SxImageRgbaBytes& destination, SxStrokeList strokes, SxBrush& brush, bool resample)
{
    if (destination.getWidth() <= 0 || destination.getHeight() <= 0)
        return;
    SxHeld<SxImageRgbaBytes> canvas(destination.clone());
    paintStrokeLoop(*canvas, strokes, brush.getSize(), resample,
                    [&brush](SxImageRgbaBytes& c, const SxStrokePoint& p, SxRgbaPixel colour, float opacity) {
                        stampSampledDab(c, p, colour, brush, 0.0, opacity, nullptr);
                    });
    destination.compositeOver(canvas.get());
}

// Unlike the other two painters, it stamps into the image itself, so a later stroke meets the
// paint of earlier ones. Repeated points are stamped too, and there is no fade along the stroke.
void paintPickupStrokes(SxImageRgbaBytes& image, SxStrokeList strokes, SxBrush& brush, float opacityScale, int seed,
                        bool resample, float pickup)
{
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return;
    const SxDabRotationCache cache = buildDabRotationCache(brush);
    const float size = brush.getSize();
    // Spacing grows with the brush: size 11 gives 0.675 and size 19 gives 1.35. The floor of 0.25
    // keeps small brushes, such as size 3, at 0.075 rather than 0.
    if (resample)
        resampleLines(strokes, std::max((1.0f - (16.0f - (size - 3.0f)) * 0.0625f) * 4.5f, 0.25f) * 0.3f);
    // At least as large as a cache entry, so the tile never cuts the dab down.
    const int tileSide = std::max(static_cast<int>(std::clamp(size + 1.0f, 1.0f, 65537.0f)), cache.size);
    SxHeld<SxImageRgbaBytes> tile(new SxImageRgbaBytes(tileSide, tileSide));
    for (std::size_t k = 0; k < strokes.size(); ++k)
    {
        const SxStroke& stroke = strokes[k];
        // A fixed turn per point for the whole stroke, chosen by its index and the seed: a random
        // value of 0.75 gives 0.03875 radians, which adds up to 0.3875 after ten points.
        const double drift = (static_cast<double>(randomFloatForPoint(static_cast<int>(k), seed)) * 2.0 - 1.0) * 0.0775;
        float opacity = opacityScale * stroke.opacity;
        const SxStrokePointList& line = stroke.line;
        if (!line.empty())
            std::fill(tile->getData(), tile->getData() + static_cast<std::ptrdiff_t>(tileSide) * tileSide, stroke.colour);
        // Counted after resampling: a stroke of five points or fewer paints nothing.
        if (line.size() <= 5)
            continue;
        opacity *= 0.6f;
        SxStrokePoint prev = line[0];
        // Mirrors the second point through the first, so the first dab already has the direction
        // of the first segment: points at x 10 and 12 put prev at 8.
        prev.x = 2.0f * line[0].x - line[1].x;
        prev.y = 2.0f * line[0].y - line[1].y;
        double turn = 0.0;
        for (const SxStrokePoint& p : line)
        {
            turn += drift;
            // x comes first here, so the angle is measured from the y axis: a move along positive
            // x gives a quarter turn before drift is added.
            const double angle = std::atan2(static_cast<double>(p.x - prev.x), static_cast<double>(p.y - prev.y)) + turn;
            stampPickupDab(image, *tile, p, opacity, angle, pickup, cache);
            prev = p;
        }
    }
}
