#pragma once
// Paints a small picture with the dabs of one brush sheet, the way the stroke
// grid of the painterly effect lays them: a jittered grid, dabs turned along
// a gentle flow, colours from a landscape-like gradient, lit as relief.
// Used for the brush-style thumbnails and the contact sheet.
#include "resources/generator/BrushSheetStyles.h"
#include "resources/generator/GenRaster.h"

namespace velumbra::resgen
{

// dabLength is the length of one dab in pixels of the swatch.
GenRaster paintBrushSwatch(const BrushSheetStyle& style, const GenRaster& sheet, int width, int height, float dabLength,
                           std::uint64_t seed);

} // namespace velumbra::resgen
