#pragma once

#include <cstdint>
#include <vector>

#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"
#include "image/SxStroke.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// Painters that turn stroke lists into dabs on a colour image, and the dab
// stamps they use. A dab of w x h pixels stamped at point p covers the pixels
// from (trunc(p.x - w / 2), trunc(p.y - h / 2)) on, one dab pixel per image
// pixel; only the part inside the image is touched. The painters take the
// strokes by value and work on their own copy. They run on the caller's
// thread: the pencil and brush painters shuffle with the system random
// source, the pickup painter draws keyed values from the shared generator.
//
// The brush keeps every dab it hands out (SxBrush::getScaledDab); the stamps
// read the dab that call returned at scale 1.

// 360 copies of a brush's dab, one per whole degree of turn, each
// size x size (size = ceil(brush size)).
struct SxDabRotationCache
{
    int size = 0;
    std::vector<std::uint8_t> bytes; // 360 * size * size

    const std::uint8_t* entry(int degrees) const noexcept
    {
        return bytes.data() + static_cast<std::size_t>(degrees) * static_cast<std::size_t>(size) * size;
    }
};

// Builds the cache from the brush's dab at scale 1 and each angle (the
// library's brushes do not turn their dabs, so the entries are alike); a dab
// smaller than size leaves the rest of an entry 0.
SxDabRotationCache buildDabRotationCache(SxBrush& brush);

// The cache index of an angle in radians: whole degrees, wrapped into 0..359.
int dabRotationIndex(double angle) noexcept;

// One pencil dab: each dab pixel d > 0 blends colour over the canvas with
// amount opacity * d / 255 (SxRgbaPixel::blendColor).
void stampBrushDab(SxImageRgbaBytes& canvas, const SxStrokePoint& point, SxRgbaPixel colour, SxBrush& brush,
                   float opacity);

// One dab from the cache entry of the angle, or without a cache from the
// brush's dab at scale 1 and that angle, blended as stampBrushDab.
void stampSampledDab(SxImageRgbaBytes& canvas, const SxStrokePoint& point, SxRgbaPixel colour, SxBrush& brush,
                     double angle, float opacity, const SxDabRotationCache* cache);

// One pickup dab with the cache entry of the angle: under each dab pixel v > 0
// the tile first takes up the canvas colour (coverage pickup * 255 in 1/256
// steps), then lays itself onto the canvas (coverage v * opacity * 255 in
// 1/65536 steps). The tile is at least cache.size square.
void stampPickupDab(SxImageRgbaBytes& canvas, SxImageRgbaBytes& tile, const SxStrokePoint& point, float opacity,
                    double angle, float pickup, const SxDabRotationCache& cache);

// Pencil strokes: shuffled, optionally resampled at brush size * 0.0405, each
// stroke's points dabbed in the stroke's colour (a one-point stroke once at
// full stroke opacity; longer strokes at every point that moves from the one
// before, fading out over the second half), on a copy of destination that
// takes the paper grain of texture (tiled at textureScale, strength
// grain * 0.75) when one is given and is then composited over destination.
void paintPencilStrokes(SxImageRgbaBytes& destination, SxStrokeList strokes, SxBrush& brush, float grain,
                        const SxImageAlphaByte* texture, float textureScale, bool resample);

// As paintPencilStrokes with stampSampledDab (angle 0, no cache) and no grain.
void paintBrushStrokes(SxImageRgbaBytes& destination, SxStrokeList strokes, SxBrush& brush, bool resample);

// Smearing strokes on the image itself: strokes of more than five points, in
// list order, carry a colour tile that picks up the canvas under it; every
// dab turns along the stroke plus a drift per stroke (keyed by the stroke's
// index and seed) that accumulates, so long strokes curl.
void paintPickupStrokes(SxImageRgbaBytes& image, SxStrokeList strokes, SxBrush& brush, float opacityScale, int seed,
                        bool resample, float pickup);
