#pragma once
// Paper fibre textures that tile without a seam: a mottled light ground
// crossed by thin curling fibres, most a little darker than the ground and
// some lighter. Every feature wraps around the tile's edges.
#include "resources/generator/GenRaster.h"

#include <cstdint>

namespace velumbra::resgen
{

struct PaperFibres
{
    int size = 2048;       // tile width and height
    int fibres = 9000;     // fibres per tile
    float length = 0.035f; // mean fibre length, of the tile size
    float width = 0.8f;    // mean fibre half width, pixels
    float curl = 0.02f;    // change of direction per half pixel along a fibre, radians (deviation)
    float ground = 0.8f;   // mean value of the paper between the fibres
    float mottle = 0.07f;  // unevenness of the ground
    float dark = 0.3f;     // how much a dark fibre takes away
    float light = 0.18f;   // how much a light fibre adds
    float lightShare = 0.3f; // share of light fibres
};

GenPlane makePaperFibres(const PaperFibres& paper, std::uint64_t seed);

} // namespace velumbra::resgen
