#pragma once
// Lays brush-sheet frames as coloured dabs on a picture and lights the result,
// roughly as the GPU renderers do, for thumbnails and the contact sheet.
#include "resources/generator/GenRaster.h"

#include <juce_graphics/juce_graphics.h>

namespace velumbra::resgen
{

struct DabPlacement
{
    juce::Rectangle<int> frame; // in the sheet
    float centreX = 0, centreY = 0;
    float width = 0, height = 0; // of the placed dab
    float angle = 0;             // radians
    float red = 0, green = 0, blue = 0;
    float textureStrength = 0.5f; // how much the bristle texture (red) shades the colour
};

// Composites one dab over target; height (same size as target) receives the
// dab's alpha as relief where the dab covers it.
void stampDab(GenRaster& target, GenPlane& height, const GenRaster& sheet, const DabPlacement& dab);

// Lights target from the upper left with height as a bump map.
void lightWithHeight(GenRaster& target, const GenPlane& height, float strength);

} // namespace velumbra::resgen
