#pragma once
// Paints one brush mark (a dab of a brush sheet) as a bundle of bristles.
//
// The mark runs along +x inside its frame. Each bristle leaves a track whose
// paint load runs out at its own place near the end, so the end of the mark
// breaks into dry, ragged streaks; the width follows the pressure of the
// stroke (touch-down, swell, lift-off); the relief (alpha) carries the hair
// ridges, a paint deposit where the brush lands and ridges along the edges.
// Alpha is height and coverage; the red plane is the fine bristle texture.
#include "resources/generator/GenRandom.h"
#include "resources/generator/GenRaster.h"

namespace velumbra::resgen
{

struct BrushStrokeShape
{
    float length = 0.86f;         // of the frame width
    float width = 0.66f;          // of the frame height
    int bristles = 48;
    float bristleSpread = 1.4f;   // bristle half-width in bristle spacings
    float clumping = 0.35f;       // 0: even hairs, 1: hairs gather in clumps
    float bend = 0.0f;            // centre-line bow, in half-widths
    float sCurve = 0.0f;          // centre-line S bend, in half-widths
    float touchDown = 0.12f;      // length of the pressing-in at the start
    float liftOff = 0.25f;        // length of the lift at the end
    float endWidth = 0.7f;        // width at the very end, of the full width
    float roundness = 0.6f;       // 0: flat square start, 1: round filbert start
    float dryStart = 0.7f;        // where the first hairs run dry
    float dryness = 0.6f;         // how broken the end gets
    float bodySkips = 0.1f;       // dry skips inside the body
    float startDeposit = 0.35f;   // paint heaped where the brush lands
    float edgeRidge = 0.25f;      // paint pushed to the sides
    float endRidge = 0.0f;        // paint heaped at the end (knife marks)
    float hairRelief = 0.45f;     // height difference between hairs
    float grain = 0.15f;          // fine grain of the paint along the stroke
    float wander = 0.6f;          // lateral wander of the hairs, in spacings
    float splay = 0.12f;          // hairs fanning out at the end
    float edgeRoughness = 1.0f;   // how much the outline wavers
};

// Paints the mark centred in the frame rectangle of the raster (which must be
// transparent there). The frame is fx, fy, fw, fh in raster pixels.
void paintBrushStroke(GenRaster& raster, int fx, int fy, int fw, int fh, const BrushStrokeShape& shape,
                      std::uint64_t seed);

} // namespace velumbra::resgen
