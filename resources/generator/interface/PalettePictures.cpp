// The random button of En Plein Air's palette chips: a round arrow turning
// clockwise, 48 x 48 (shown at 24 x 24), grey when idle and turquoise while
// pressed.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// Three quarters of a circle from the top round to the left, its arrow head
// at the top pointing on clockwise.
void drawRoundArrow(juce::Graphics& g, juce::Colour colour)
{
    const float pi = juce::MathConstants<float>::pi;
    juce::Path arc;
    arc.addCentredArc(24.0f, 25.0f, 14.0f, 14.0f, 0.0f, 0.15f * pi, 1.75f * pi, true);
    g.setColour(colour);
    g.strokePath(arc, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    juce::Path head;
    head.addTriangle(17.0f, 4.0f, 29.0f, 11.0f, 17.0f, 18.0f);
    g.fillPath(head);
}
} // namespace

void addPalettePictures(InterfacePictureList& out)
{
    out.push_back(drawInterfacePicture("tool_reset-grey-2", 48, 48,
                                       [](juce::Graphics& g) { drawRoundArrow(g, C::text.withAlpha(0.6f)); }));
    out.push_back(drawInterfacePicture("tool_reset-blue-2", 48, 48,
                                       [](juce::Graphics& g) { drawRoundArrow(g, C::turquoise); }));
}

} // namespace velumbra::resgen
