#pragma once

// Shadows that raised parts of a paper height plane cast on the paper for
// every light of a light set: a soft renderer (the shadow mask blurred), a
// crisp one and a dual-depth one that tests two height planes. The image
// may differ in size from the plane: the masks are resampled to it. A light
// whose shadow offset is 0 (a flat plane, strength 0, a light overhead)
// casts no shadow. A mask of another size than the image, or a second plane
// of another size than the first, draws nothing.
#include "foundation/SxGeometry.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxShading;
struct SxFloatPlane;

// Subtracts the shadow offset of light lightIndex for length from point.
void subtractShadowOffset(const SxShading& shading, SxStrokePoint& point, float length, int lightIndex);

// Blurs the shadow on the GPU when GPU rendering is up, else on the CPU.
void renderSoftShadowPaper(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                           const SxFloatPlane& plane, float strength);
// As renderSoftShadowPaper with the blur forced onto the CPU.
void renderSoftShadowPaperCpu(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                              const SxFloatPlane& plane, float strength);
void renderShadowPaper(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                       const SxFloatPlane& plane, float strength);
// Mask rows on the worker pool, then one resample and blend.
void renderShadowPaperDualDepth(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* mask,
                                const SxFloatPlane& first, const SxFloatPlane& second, float strength);
// The rows and columns of band (plane coordinates; null: the whole plane) and
// the image area they map to.
void renderShadowPaperDualDepthSlice(const SxShading& shading, SxImageRgbaBytes& image,
                                     const SxImageAlphaByte* mask, const SxFloatPlane& first,
                                     const SxFloatPlane& second, float strength, const SxFloatRect* band);
