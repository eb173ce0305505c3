// Brush-dab stamping into colour images and float planes. The dab of an
// SxBrush is placed with its centre on the point; a gate (optional alpha
// image) limits where it may paint. The two mask operations and the alpha
// stamp of the colour image are members of their images (declared there in
// the "Brush-dab stamping" blocks); their bodies are in SxBrushDabStamping.cpp.
#pragma once

#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class SxBrush;
class SxImageAlphaByte;
class SxImageRgbaBytes;
struct SxFloatPlane;

// Composites the colour through the dab (taken at the given scale): per
// pixel weight trunc(coverage * pressure), SxRgbaPixel::blendFrom. A gate of
// another width than the destination is sampled bilinearly at
// (x, y) * gate width / destination width.
void stampColorBrushDab(SxImageRgbaBytes& destination, const SxImageAlphaByte* gate, const SxStrokePoint& point,
                        SxRgbaPixel colour, SxBrush& brush, float scale);

// As stampColorBrushDab with the source image's pixel at the same position in
// place of the colour; only pixels inside clip (clipped to the destination,
// edges truncated) are visited when one is given.
void stampImageBrushDab(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, const SxImageAlphaByte* gate,
                        const SxStrokePoint& point, SxBrush& brush, const SxFloatRect* clip, float scale);

// Adds coverage over the remaining headroom of a float plane:
// f += (coverage / 255 * strength) * (1 - f). Reads only the point's x and y.
void stampCrackBrushDab(SxFloatPlane& plane, const SxImageAlphaByte* gate, const SxStrokePoint& point, float strength,
                        SxBrush& brush);
