#pragma once
// Height maps of woven grounds that tile without a seam: every feature is
// periodic with the tile (thread counts, thread jitter, slubs, priming).
// Heights are centred on 0.5: raised threads above, the gaps below.
#include "resources/generator/GenRaster.h"

namespace velumbra::resgen
{

struct CanvasWeave
{
    int size = 1024;         // tile width and height
    int threads = 32;        // threads per tile in each direction (even)
    float threadWidth = 1.0f; // of the thread spacing
    float jitter = 0.08f;    // thread position jitter, of the spacing
    float thickness = 0.15f; // thread thickness variation
    float slubs = 0.15f;     // thickening along a thread (linen slubs)
    float fibre = 0.12f;     // fine fibre texture
    float priming = 0.08f;   // unevenness of the priming layer
};

GenPlane makeCanvasWeave(const CanvasWeave& weave, std::uint64_t seed);

} // namespace velumbra::resgen
