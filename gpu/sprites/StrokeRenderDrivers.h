#pragma once

#include <cstdint>
#include <vector>

#include "foundation/SxGeometry.h"
#include "image/SxStroke.h"

class Sprite;
class SpriteSheet;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// One GPU job each over an image, the result left in it. The dab images,
// sheets and renderers they use are made on first use and kept until
// stopGpuRendering. The caller holds the GPU render lock (ScopedGpuRender).
// Each returns false (logged) when the GPU could not do the work; the image
// is then as it was.
//
// The stroke painters make one round soft dab (diameter the stroke's, centred
// on the point) of every point of every stroke whose opacity is above 0.01,
// in list order; points that are not finite numbers, and strokes of no size,
// give none. A region (inclusive, image pixels) limits the painting to the
// part of it inside the image, extended to whole pixels; a region that misses
// the image paints nothing.

// Dabs in each stroke's colour and opacity. Without a region the dabs go over
// the image (paintOverImage) or onto a transparent image.
bool paintStrokeListGpu(SxImageRgbaBytes* image, std::vector<SxStroke> strokes, bool paintOverImage,
                        const SxFloatRect* region);

// Dabs of the source's colour under them (the source has the image's size),
// at the stroke's opacity, always over the image; paintOverImage is not read.
bool paintStrokeListFromSourceGpu(SxImageRgbaBytes* image, SxImageRgbaBytes* source, std::vector<SxStroke> strokes,
                                  bool paintOverImage, const SxFloatRect* region);

// Draws the sprites (image coordinates; cut from sheet) over the image, within
// the region clipped to the image. Takes the sprites over and deletes them.
bool renderSpritesIntoRegionGpu(SxImageRgbaBytes* image, std::vector<Sprite*> sprites, SpriteSheet* sheet,
                                const SxFloatRect* region);

// The hand tint (applyHandTintGpu) for selector 0; any other selector has no
// tint and fails, the image unchanged.
bool compositeHandTintGpu(SxImageRgbaBytes* image, SxImageRgbaBytes* source, int selector, float strength);

// The tone curves of makeLabToneMaskGpu: 256 entries, one per L* byte, for
// the amount (held to 0..1; not a number counts as 0). Curve 0 picks the
// dark end, 1 the middle (peak at 128), 2 the light end. False for another curve.
bool makeLabToneCurve(float amount, int curveType, std::uint8_t table[256]);

// Each mask pixel the tone curve's entry for the L* of the image's pixel
// under it (the image converted to L*a*b* on the GPU), over the area the mask
// and image share; the rest of the mask and the image stay as they were. An
// unknown curve writes nothing (false).
bool makeLabToneMaskGpu(SxImageRgbaBytes* image, SxImageAlphaByte* mask, float amount, int curveType);
