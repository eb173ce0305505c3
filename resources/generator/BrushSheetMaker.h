#pragma once
// Builds a brush sheet image (one mark per frame) and its atlas text, the
// frame list as an XML property list ("count", then "%d_name", "%d_x",
// "%d_y", "%d_width", "%d_height" for frames 1..count).
#include "resources/generator/BrushSheetStyles.h"
#include "resources/generator/GenRaster.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace velumbra::resgen
{

GenRaster makeBrushSheet(const BrushSheetStyle& style, std::uint64_t seed);

// The frames of a painted sheet, in frame order: each cut tightly around its
// dab with a one-pixel clear border, sides and corners on multiples of 4.
std::vector<juce::Rectangle<int>> brushFrameRects(const BrushSheetStyle& style, const GenRaster& sheet);
juce::String makeAtlasText(const BrushSheetStyle& style, const std::vector<juce::Rectangle<int>>& frames);
juce::String makeAtlasText(const std::string& sheetName, const std::vector<juce::Rectangle<int>>& frames);

// The frame cut around the dab painted in one cell of a sheet (the rule of
// brushFrameRects); the whole cell when it is empty.
juce::Rectangle<int> brushFrameRectInCell(const GenRaster& sheet, const juce::Rectangle<int>& cell);

// The grid cell (x, y, width, height) that frame i (0-based) is painted in.
juce::Rectangle<int> brushCellRect(const BrushSheetStyle& style, int frame);

} // namespace velumbra::resgen
