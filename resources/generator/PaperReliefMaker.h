#pragma once
// Grey paper reliefs that tile without a seam (heights, light = high): the
// ridged streaks a loaded gouache brush leaves in the ground of the paper,
// and the rounded tooth of cold-pressed watercolour paper. Every feature wraps
// around the tile's edges.
#include "resources/generator/GenRaster.h"

#include <cstdint>

namespace velumbra::resgen
{

struct GouacheRidges
{
    int size = 1024;
    int streaksAcross = 6;   // noise periods across the streaks
    int streaksAlong = 1;    // noise periods along them (low: long streaks)
    bool vertical = false;   // streaks run down instead of across
    float ridge = 0.55f;     // weight of the sharp ridges against the soft body
    float tooth = 0.2f;      // fine paper grain under the paint
    float contrast = 0.42f;  // height range of the result (of 0..1)
};

struct ColdPressTooth
{
    int size = 1024;
    int cells = 200;         // tooth cells across the tile
    float roundness = 0.8f;  // 0 pointed, 1 rounded domes
    float mottle = 0.18f;    // broad unevenness of the sheet
    float fine = 0.08f;      // fine grain on the domes
    float contrast = 0.3f;   // height range of the result (of 0..1)
};

GenPlane makeGouacheRidges(const GouacheRidges& paper, std::uint64_t seed);
GenPlane makeColdPressTooth(const ColdPressTooth& paper, std::uint64_t seed);

} // namespace velumbra::resgen
