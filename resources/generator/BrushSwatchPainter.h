#pragma once
// Paints a small picture with the dabs of one brush sheet, the way the stroke
// grid of the painterly effect lays them: a jittered grid, dabs turned along
// a gentle flow, colours from a landscape-like gradient, lit as relief.
// Used for the brush-style thumbnails and the contact sheet.
#include "resources/generator/BrushSheetStyles.h"
#include "resources/generator/GenRaster.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace velumbra::resgen
{

// frames are the sheet's dab frames; dabLength is the length of one dab in pixels of the swatch.
GenRaster paintBrushSwatch(const GenRaster& sheet,
                           const std::vector<juce::Rectangle<int>>& frames, int width, int height, float dabLength,
                           std::uint64_t seed);

} // namespace velumbra::resgen
