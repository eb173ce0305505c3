#pragma once

// Drop shadows: a blurred, coloured copy of a shape's silhouette behind an
// image, one per light (projected away from the light, longer where the
// surface plane is higher), and three single-shadow helpers at a fixed
// offset. Silhouettes, planes and masks of another size than the image draw
// nothing.
#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxShading;
struct SxFloatPlane;

// One shadow per light behind the image within rect (null: the whole image).
// Without a silhouette the image's own alpha is used. Small blurs are
// projected at two or three times the size when supersample is set.
void renderDropShadows(const SxShading& shading, SxImageRgbaBytes& image, const SxImageAlphaByte* silhouette,
                       const SxFloatPlane& plane, const SxFloatRect* rect, float scale, float heightFactor,
                       bool supersample);
void renderDropShadowsWholeImage(const SxShading& shading, SxImageRgbaBytes& image, const SxFloatPlane& plane,
                                 const SxFloatRect* rect, float scale, float heightFactor);
// The rectangle the shadows of rect (clipped in place to the plane) can reach.
void getDropShadowBounds(const SxShading& shading, SxFloatRect& out, SxFloatRect& rect, const SxFloatPlane& plane,
                         float scale, float heightFactor);

// The silhouette blurred by blur and moved by the offset, drawn in colour
// over the image within rect (image coordinates; null: the whole image):
// each pixel reads the blurred silhouette at itself minus the offset.
void drawMaskShadow(SxImageRgbaBytes& image, const SxImageAlphaByte& silhouette, SxRgbaPixel colour, float blur,
                    float offsetX, float offsetY, const SxFloatRect* rect);
// The image's own alpha, blurred and moved, as a shadow behind it.
void drawOwnShadow(SxImageRgbaBytes& image, SxRgbaPixel colour, float blur, float offsetX, float offsetY);
// The blurred silhouette drawn over the image with its point at position
// placed at (bx, by) of the image.
void drawPlacedMaskShadow(SxImageRgbaBytes& image, const SxImageAlphaByte& silhouette, SxRgbaPixel colour, float blur,
                          float bx, float by, const SxStrokePoint& position);
