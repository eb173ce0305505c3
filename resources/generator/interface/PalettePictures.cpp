// The artist palette's shuffle button (48 x 48, shown at 24 x 24): two arrows
// chasing each other round a circle, grey when idle and turquoise while
// pressed.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

void drawShuffleArrows(juce::Graphics& g, juce::Colour colour)
{
    const float pi = juce::MathConstants<float>::pi;
    g.setColour(colour);
    for (int half = 0; half < 2; ++half)
    {
        // Each arc runs a little under half the circle, clockwise from the
        // top (first) or the bottom (second), and ends in its head.
        const float start = static_cast<float>(half) * pi + 0.12f * pi;
        const float end = start + 0.72f * pi;
        juce::Path arc;
        arc.addCentredArc(24.0f, 24.0f, 14.0f, 14.0f, 0.0f, start, end, true);
        g.strokePath(arc, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

        // The head: a triangle at the arc's end pointing along the turn.
        const juce::Point<float> centre(24.0f, 24.0f);
        const auto tip = centre.getPointOnCircumference(14.0f, end + 0.16f * pi);
        const auto outer = centre.getPointOnCircumference(20.0f, end - 0.02f * pi);
        const auto inner = centre.getPointOnCircumference(8.0f, end - 0.02f * pi);
        juce::Path head;
        head.addTriangle(tip, outer, inner);
        g.fillPath(head);
    }
}

InterfacePicture shufflePicture(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 48, 48, [colour](juce::Graphics& g) {
        g.beginTransparencyLayer(colour.getFloatAlpha());
        drawShuffleArrows(g, colour.withAlpha(1.0f));
        g.endTransparencyLayer();
    });
}
} // namespace

void addPalettePictures(InterfacePictureList& out)
{
    out.push_back(shufflePicture("tool_reset-grey-2", juce::Colour(168, 168, 168)));
    out.push_back(shufflePicture("tool_reset-blue-2", C::turquoise));
}

} // namespace velumbra::resgen
