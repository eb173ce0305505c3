// The tab bar's pictures: the home tab of a page (48 x 48, shown at 24 x 24)
// in its idle outline and its selected, filled form; the message bubble that
// floats above a clicked tab (stretched to its text); and the page-indicator
// dots (14 x 14, shown at 7 x 7).
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// A house standing on the 48-pixel square: a roof of two slopes over a body
// with a door, its edges on even pixels.
juce::Path house()
{
    juce::Path p;
    p.startNewSubPath(24.0f, 8.0f);
    p.lineTo(40.0f, 22.0f);
    p.lineTo(36.0f, 22.0f);
    p.lineTo(36.0f, 40.0f);
    p.lineTo(12.0f, 40.0f);
    p.lineTo(12.0f, 22.0f);
    p.lineTo(8.0f, 22.0f);
    p.closeSubPath();
    return p;
}

juce::Path door()
{
    juce::Path p;
    p.addRoundedRectangle(20.0f, 28.0f, 8.0f, 12.0f, 2.0f, 2.0f, true, true, false, false);
    return p;
}

InterfacePicture dot(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 14, 14, [colour](juce::Graphics& g) {
        g.setColour(colour);
        g.fillEllipse(2.0f, 2.0f, 10.0f, 10.0f);
    });
}
} // namespace

void addTabPictures(InterfacePictureList& out)
{
    out.push_back(drawInterfacePicture("icon_tab_home", 48, 48, [](juce::Graphics& g) {
        g.setColour(C::text.withAlpha(0.75f));
        g.strokePath(house(), juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
        g.strokePath(door(), juce::PathStrokeType(2.0f));
    }));
    out.push_back(drawInterfacePicture("icon_tab_home_down", 48, 48, [](juce::Graphics& g) {
        g.setColour(C::turquoise);
        g.strokePath(house(), juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
        g.fillPath(house());
        g.setColour(C::grey32);
        g.fillPath(door());
    }));
    // Stretched to the message's width at 20 pixels high: a dark rounded box
    // that keeps the light caption readable over any panel.
    out.push_back(drawInterfacePicture("activity-window_small", 190, 104, [](juce::Graphics& g) {
        g.setColour(C::grey32.withAlpha(0.92f));
        g.fillRoundedRectangle(2.0f, 2.0f, 186.0f, 100.0f, 30.0f);
        g.setColour(C::grey77);
        g.drawRoundedRectangle(2.0f, 2.0f, 186.0f, 100.0f, 30.0f, 4.0f);
    }));
    out.push_back(dot("swipe_dot_normal", C::text.withAlpha(0.35f)));
    out.push_back(dot("swipe_dot_active", C::turquoise));
}

} // namespace velumbra::resgen
