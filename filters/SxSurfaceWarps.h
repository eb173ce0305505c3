#pragma once

// Warps that move an image's content by a height plane: the perspective warp
// pulls samples toward a centre by the height there (high parts swell toward
// the viewer), the material displacement does the same toward the plane's
// centre with the material's strength.
#include "foundation/SxGeometry.h"

class SxImageRgbaBytes;
class SxMaterial;
struct SxFloatPlane;

// Moves (x, y) toward centre by plane height x 2.75 x strength times its
// distance from the centre over half the plane's size; kept on the plane.
// A plane without values leaves the position.
void displaceTowardCentre(float& x, float& y, const SxStrokePoint& centre, const SxFloatPlane& plane, float strength);

// The band's pixels sampled from source (a copy of image taken before the warp).
void renderPerspectiveSlice(const SxImageRgbaBytes& source, SxImageRgbaBytes& image, const SxFloatPlane& plane,
                            const SxMaterial& material, const SxStrokePoint& centre, const SxFloatRect& band);
// The whole image in row bands on the worker pool.
void renderPerspective(SxImageRgbaBytes& image, const SxFloatPlane& plane, const SxMaterial& material,
                       const SxStrokePoint& centre);
// Displacement toward the plane's centre with strength material scale x
// displacement strength.
void applyMaterialDisplacement(SxImageRgbaBytes& image, const SxFloatPlane& plane, const SxMaterial& material);
