/*
 * Paints components in one flat colour, turning a stored pixel into a juce::Colour where needed.
 */
#include "widgets/ColorComponent.h"

juce::Colour sxColour(SxRgbaPixel pixel)
{
    return juce::Colour(pixel.red, pixel.green, pixel.blue, pixel.alpha);
}

void ColorComponent::paint(juce::Graphics& g)
{
    g.fillAll(colour);
}

void SxColorComponent::paint(juce::Graphics& g)
{
    g.fillAll(sxColour(pixel));
}
