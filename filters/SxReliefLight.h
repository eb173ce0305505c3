#pragma once

// Relief illumination: an image lit as if its pixels lay on the surface of a
// height plane (optionally roughened by the material's height texture), by
// the ambient light, the directional lights (diffuse, specular, optional
// caustic) and the glow lights of a light set, with the material's refracted,
// environment and second-image looks. SxShading::prepare must have run for
// the target first. A sampling image, mask or plane of another size than the
// target draws nothing.
#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxMaterial;
class SxShading;
struct SxFloatPlane;

// Lights the target within rect (clipped in place to the image; then on the
// calling thread), or, without one, the whole image in row bands on the
// worker pool. When the sampling image is the target and the material
// refracts, refraction reads a copy taken before the render.
void illuminateRelief(const SxShading& shading, const SxImageRgbaBytes& sampling, SxImageRgbaBytes& target,
                      const SxImageAlphaByte* mask, const SxFloatPlane& plane, const SxMaterial& material,
                      float strength, SxFloatRect* rect);
// The band's pixels on the calling thread.
void illuminateReliefSlice(const SxShading& shading, const SxImageRgbaBytes& sampling, SxImageRgbaBytes& target,
                           const SxImageAlphaByte* mask, const SxFloatPlane& plane, const SxMaterial& material,
                           float strength, const SxFloatRect& band);
// One pixel colour lit for a unit normal, moved toward the lit colour by weight.
void lightPixel(const SxShading& shading, const SxImageRgbaBytes* sampling, SxRgbaPixel& colour,
                const float normal[3], const SxMaterial& material, float weight, float height, int x, int y);

// One light's diffuse (n . direction) and specular terms into planes of the
// surface plane's size, within rect (clipped in place).
void computeLightPlanes(const SxShading& shading, SxFloatPlane& diffuse, SxFloatPlane& specular,
                        const SxFloatPlane& plane, const SxMaterial& material, int lightIndex, SxFloatRect& rect);
// Lights the image from those planes within rect (clipped in place).
void applyLightPlanes(const SxShading& shading, SxImageRgbaBytes& image, const SxFloatPlane& diffuse,
                      const SxFloatPlane& specular, int lightIndex, float strength, SxFloatRect& rect);
