#pragma once

#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;
class SxLight;
class SxShading;
struct SxFloatPlane;

// Shadows cast from a height field onto an image by the lights of a light
// set (image/SxShading.h), drawn on the GPU tile by tile over the field's own
// size (the field may have another size than the image: the shadow mask is
// resized to the image before compositing). Every tile maps heights with the
// whole field's range and throws shadows of the same length, and carries a
// margin of at least the shadow's reach (march and blur), so tiles meet
// without seams.
//
// The caller holds the GPU render lock (ScopedGpuRender). Each pass returns
// false (logged), the image unchanged, when the field has no values, the
// light index names no light, or the GPU could not do the work; an image
// without pixels is left alone (true).

// The shadow a paper field casts onto itself for light lightIndex, blurred
// by shadowRadius x 0.25 x E (E = the field's longer side / 1024) and blended
// over the image in the light's shadow colour.
bool renderShadowPaperGpu(SxImageRgbaBytes* image, const SxFloatPlane& heights, const SxShading& shading,
                          int lightIndex, float depthScale);

// The same from two fields of one size (the second may be larger), without
// a blur: the higher of the two fields shades the first.
bool renderShadowPaperDualDepthGpu(SxImageRgbaBytes* image, const SxFloatPlane& heightsA,
                                   const SxFloatPlane& heightsB, const SxShading& shading, int lightIndex,
                                   float depthScale);

// A drop shadow of the image's opaque content for every light in list order:
// the field is raised by shadowHeight / 15 x 3.5 where the image is opaque
// and lowered to its lowest height where it is transparent, the shadow
// blurred by (shadowRadius x 0.85 + 3) x sizeScale, and the image laid over
// it; each later light's shadow lies under the earlier ones. No lights: the
// image is left as it is (true).
bool renderDropShadowGpu(SxImageRgbaBytes* image, const SxFloatPlane& heights, const SxShading& shading,
                         float depthScale, float sizeScale);

// Whether the GL limit on a texture's edge is at least size.
bool isMaxTextureSizeAtLeast(int size);

// A light's shadow colour with alpha shadowStrength x 255 (the strength
// clamped to 0..1, so that a stored setting out of range gives no wrapped
// alpha).
SxRgbaPixel shadowColourOf(const SxLight& light);
