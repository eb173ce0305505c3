// The canvas layer's tool pictures (48 x 48, shown at 24 x 24): the
// placement tool's framed picture with its corner handles, the reset
// button's turning arrow and the invert button's half-filled disc, each idle
// in the light outline of the tool strip and pressed or on in turquoise.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// A small landscape inside the selection: a frame, a hill and a sun.
void drawCanvasSelectionPicture(juce::Graphics& g, juce::Colour colour, bool on)
{
    const juce::Rectangle<float> frame(12.0f, 14.0f, 24.0f, 20.0f);
    g.setColour(colour);
    if (on)
        g.fillRoundedRectangle(frame, 2.0f);
    else
        g.drawRoundedRectangle(frame.reduced(1.0f), 2.0f, 2.0f);

    juce::Path hill;
    hill.startNewSubPath(14.0f, 32.0f);
    hill.lineTo(21.0f, 23.0f);
    hill.lineTo(26.0f, 28.0f);
    hill.lineTo(29.0f, 25.0f);
    hill.lineTo(34.0f, 32.0f);
    hill.closeSubPath();
    g.setColour(on ? C::grey32 : colour);
    g.fillPath(hill);
    g.fillEllipse(27.0f, 17.0f, 4.0f, 4.0f);

    // The selection around it: its outline and four square handles.
    const juce::Rectangle<float> selection(6.0f, 8.0f, 36.0f, 32.0f);
    g.setColour(colour);
    const float dashes[] = {4.0f, 4.0f};
    juce::Path outline;
    outline.addRectangle(selection);
    juce::Path dashed;
    juce::PathStrokeType(2.0f).createDashedStroke(dashed, outline, dashes, 2);
    g.fillPath(dashed);
    for (const auto corner : {selection.getTopLeft(), selection.getTopRight(), selection.getBottomLeft(),
                              selection.getBottomRight()})
        g.fillRect(juce::Rectangle<float>(6.0f, 6.0f).withCentre(corner));
}

// Three quarters of a circle turning back to its start, with its arrowhead.
void drawCanvasResetArrow(juce::Graphics& g, juce::Colour colour)
{
    const float pi = juce::MathConstants<float>::pi;
    juce::Path arc;
    arc.addCentredArc(24.0f, 24.0f, 14.0f, 14.0f, 0.0f, -0.1f * pi, 1.4f * pi, true);
    g.setColour(colour);
    g.strokePath(arc,
                 juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // The head at the arc's open end (the top left), pointing along the turn.
    juce::Path head;
    head.startNewSubPath(8.0f, 8.0f);
    head.lineTo(20.0f, 9.0f);
    head.lineTo(11.0f, 19.0f);
    head.closeSubPath();
    g.fillPath(head);
}

// A ring whose right half is filled: dark and light swapped.
void drawCanvasInvertDisc(juce::Graphics& g, juce::Colour colour)
{
    const juce::Rectangle<float> disc(10.0f, 10.0f, 28.0f, 28.0f);
    g.setColour(colour);
    g.drawEllipse(disc.reduced(1.5f), 3.0f);
    juce::Path half;
    half.addPieSegment(disc, 0.0f, juce::MathConstants<float>::pi, 0.0f);
    g.fillPath(half);
}

// Drawn opaque and faded as a whole, so that the parts' overlaps do not show.
InterfacePicture canvasToolPicture(const juce::String& name,
                                   std::function<void(juce::Graphics&, juce::Colour)> draw,
                                   juce::Colour colour)
{
    return drawInterfacePicture(name, 48, 48,
                                [draw, colour](juce::Graphics& g)
                                {
                                    g.beginTransparencyLayer(colour.getFloatAlpha());
                                    draw(g, colour.withAlpha(1.0f));
                                    g.endTransparencyLayer();
                                });
}
} // namespace

void addCanvasControlPictures(InterfacePictureList& out)
{
    const juce::Colour idle = C::text.withAlpha(0.75f);
    out.push_back(canvasToolPicture(
        "icon_Mtab_selection_image",
        [](juce::Graphics& g, juce::Colour c) { drawCanvasSelectionPicture(g, c, false); }, idle));
    out.push_back(canvasToolPicture(
        "icon_Mtab_selection_image_active",
        [](juce::Graphics& g, juce::Colour c) { drawCanvasSelectionPicture(g, c, true); }, C::turquoise));
    out.push_back(canvasToolPicture("icon_Mtab_reset", drawCanvasResetArrow, idle));
    out.push_back(canvasToolPicture("icon_Mtab_reset_active", drawCanvasResetArrow, C::turquoise));
    out.push_back(canvasToolPicture("icon_Mtab_invert", drawCanvasInvertDisc, idle));
    out.push_back(canvasToolPicture("icon_Mtab_invert_active", drawCanvasInvertDisc, C::turquoise));
}

} // namespace velumbra::resgen
