#pragma once
// Builds a brush sheet image (one mark per frame) and its atlas text, the
// frame list as an XML property list ("count", then "%d_name", "%d_x",
// "%d_y", "%d_width", "%d_height" for frames 1..count).
#include "resources/generator/BrushSheetStyles.h"
#include "resources/generator/GenRaster.h"

#include <juce_core/juce_core.h>

namespace velumbra::resgen
{

GenRaster makeBrushSheet(const BrushSheetStyle& style, std::uint64_t seed);
juce::String makeAtlasText(const BrushSheetStyle& style);

// The frame rectangle (x, y, width, height) of frame i (0-based) in the sheet.
juce::Rectangle<int> brushFrameRect(const BrushSheetStyle& style, int frame);

} // namespace velumbra::resgen
