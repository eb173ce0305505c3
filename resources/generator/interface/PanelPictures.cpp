// The slices of the framed panel: title bar, body and bottom bar (left,
// middle and right each), and the two inset pictures whose edges show as the
// bevel around the panel's dark well. Every slice is 54 pixels high (27
// shown); the side slices are 52 wide (26 shown), the middles 118, the insets 446.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

constexpr float corner = 12.0f;

// A bar with an outer corner on the left (a left slice; the right one is its
// mirror) or none (a middle slice). top: the title bar, whose outer corners
// are rounded; else the bottom bar, which panels show opaque, so its corners
// are square and every pixel is solid.
InterfacePicture bar(const juce::String& name, int width, bool top, bool leftEnd)
{
    return drawInterfacePicture(name, width, 54, [=](juce::Graphics& g) {
        const float w = (float)width;
        // The plate reaches past the right edge (and past the edge that
        // meets the body) so that only the outer corner is rounded.
        const float y0 = top ? 0.0f : -20.0f;
        const juce::Rectangle<float> plate(leftEnd ? 0.0f : -40.0f, y0, w + 80.0f, 74.0f);
        const float radius = top ? corner : 0.0f;
        juce::Path outline;
        outline.addRoundedRectangle(plate.getX(), plate.getY(), plate.getWidth(), plate.getHeight(), radius);
        g.setGradientFill(juce::ColourGradient(top ? C::grey77 : C::grey61, 0.0f, 0.0f, top ? C::grey61 : C::grey53, 0.0f,
                                               54.0f, false));
        g.fillPath(outline);
        // The line between the bar and the body.
        g.setColour(C::grey40);
        g.fillRect(0, top ? 52 : 0, width, 2);
        // The outer rim.
        juce::Path rim;
        rim.addRoundedRectangle(plate.getX() + 1.0f, plate.getY() + 1.0f, plate.getWidth() - 2.0f, plate.getHeight() - 2.0f,
                                juce::jmax(0.0f, radius - 1.0f));
        g.setColour(C::grey32);
        g.strokePath(rim, juce::PathStrokeType(2.0f));
    });
}

InterfacePicture body(const juce::String& name, int width, bool leftEnd)
{
    return drawInterfacePicture(name, width, 54, [=](juce::Graphics& g) {
        g.fillAll(C::grey53);
        if (leftEnd)
        {
            g.setColour(C::grey32);
            g.fillRect(0, 0, 2, 54);
        }
    });
}

// The inset behind the well: dark on the left, light on the right, so that
// the two pixels left of the well read as a sunken bevel.
InterfacePicture inset(const juce::String& name, bool topEdge)
{
    return drawInterfacePicture(name, 446, 54, [=](juce::Graphics& g) {
        g.fillAll(C::grey32);
        g.setColour(C::grey40);
        g.fillRect(2, 0, 2, 54);
        g.setColour(C::grey61);
        g.fillRect(442, 0, 2, 54);
        g.setColour(C::grey77);
        g.fillRect(444, 0, 2, 54);
        if (topEdge)
        {
            g.setColour(C::grey40);
            g.fillRect(4, 0, 438, 2);
        }
    });
}
} // namespace

void addPanelPictures(InterfacePictureList& out)
{
    for (bool top : {true, false})
    {
        const juce::String prefix = top ? "ui_rpanel-top-" : "ui_rpanel-bottom-";
        const auto left = bar(prefix + "left", 52, top, true);
        out.push_back(left);
        out.push_back(bar(prefix + "center", 118, top, false));
        out.push_back(mirroredPicture(prefix + "right", left));
    }
    const auto bodyLeft = body("ui_bpanel-left", 52, true);
    out.push_back(bodyLeft);
    out.push_back(body("ui_bpanel-center", 118, false));
    out.push_back(mirroredPicture("ui_bpanel-right", bodyLeft));
    out.push_back(inset("ui_inset-rpanel-top", true));
    out.push_back(inset("ui_inset-rpanel-center", false));
}

} // namespace velumbra::resgen
