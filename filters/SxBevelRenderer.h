#pragma once

// Cuts a shape out of a source image and paints it on a target with an edge:
// a border of one colour between an outer and an inner outline, the source
// showing through the inner one.
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxShading;
struct SxFloatPlane;

// style: 0 torn with a height field along the edge, 1 straight, 2 torn,
// 3 plain cut-out (the target replaced by the source through the shape);
// other styles draw no edge. size sets the edge width, roughness the scale of
// the tears, scale multiplies every radius. On return shape holds the
// coverage of the result; rimMask (when given) the border alone (outer minus
// inner); heights (style 0, when given and of the shape's size) the edge's
// heights times heightFactor. With a light set, style 0 then lights the target
// through the rim mask as a relief of those heights roughened by the pack's
// newsprint texture (materialFlag the material's height-boost flag, depth its
// depth x 10); the caller's light set is left as it was. target, source,
// shape and rimMask must share one size; otherwise nothing is drawn.
void renderBevel(SxImageRgbaBytes& target, const SxImageRgbaBytes& source, SxImageAlphaByte& shape,
                 SxFloatPlane* heights, SxImageAlphaByte* rimMask, float size, float roughness,
                 SxRgbaPixel edgeColour, int seed, int style, float heightFactor, float scale,
                 bool materialFlag = false, const SxShading* shading = nullptr, float depth = 1.0f);
