// Caption-button slices, the top-bar button backgrounds, the news badge, the
// arrow of the arrow button and the check-box squares.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// The left cap of the caption button: a capsule whose rounded end lies in the
// slice and whose straight edges run out of its right side, so that the
// middle slice continues them row for row.
InterfacePicture captionCap(const juce::String& name, bool filled)
{
    return drawInterfacePicture(name, 12, 54, [filled](juce::Graphics& g) {
        g.setColour(C::turquoise);
        if (filled)
            g.fillRoundedRectangle(0.0f, 0.0f, 40.0f, 54.0f, 11.0f);
        else
            g.drawRoundedRectangle(1.0f, 1.0f, 40.0f, 52.0f, 10.0f, 2.0f);
    });
}

InterfacePicture captionMiddle(const juce::String& name, bool filled)
{
    return drawInterfacePicture(name, 12, 54, [filled](juce::Graphics& g) {
        g.setColour(C::turquoise);
        if (filled)
            g.fillAll();
        else
        {
            g.fillRect(0, 0, 12, 2);
            g.fillRect(0, 52, 12, 2);
        }
    });
}

// The top-bar button's background: a rounded plate with a 2-pixel rim.
InterfacePicture toolPlate(const juce::String& name, juce::Colour fill, juce::Colour rim)
{
    return drawInterfacePicture(name, 102, 60, [=](juce::Graphics& g) {
        g.setColour(fill);
        g.fillRoundedRectangle(2.0f, 2.0f, 98.0f, 56.0f, 9.0f);
        g.setColour(rim);
        g.drawRoundedRectangle(1.0f, 1.0f, 100.0f, 58.0f, 10.0f, 2.0f);
    });
}

InterfacePicture arrow(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 24, 28, [=](juce::Graphics& g) {
        juce::Path chevron;
        chevron.startNewSubPath(8.0f, 6.0f);
        chevron.lineTo(17.0f, 14.0f);
        chevron.lineTo(8.0f, 22.0f);
        g.setColour(colour);
        g.strokePath(chevron, juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

// The check-box square, shown at about its own size: a 20-pixel box in the
// middle of the 32-pixel picture; ticked, it is filled turquoise with a white tick.
InterfacePicture checkBox(const juce::String& name, bool ticked)
{
    return drawInterfacePicture(name, 32, 32, [ticked](juce::Graphics& g) {
        if (ticked)
        {
            g.setColour(C::turquoise);
            g.fillRoundedRectangle(6.0f, 6.0f, 20.0f, 20.0f, 3.0f);
            juce::Path tick;
            tick.startNewSubPath(10.5f, 16.0f);
            tick.lineTo(14.5f, 20.0f);
            tick.lineTo(21.5f, 11.5f);
            g.setColour(C::text);
            g.strokePath(tick, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
        }
        else
        {
            g.setColour(C::grey32);
            g.fillRoundedRectangle(6.0f, 6.0f, 20.0f, 20.0f, 3.0f);
            g.setColour(C::text.withAlpha(0.75f));
            g.drawRoundedRectangle(7.0f, 7.0f, 18.0f, 18.0f, 2.5f, 2.0f);
        }
    });
}
} // namespace

void addButtonPictures(InterfacePictureList& out)
{
    for (bool filled : {false, true})
    {
        const juce::String suffix = filled ? "_Active" : "";
        const auto left = captionCap("Button_Cyan_Left" + suffix, filled);
        out.push_back(left);
        out.push_back(captionMiddle("Button_Cyan_Center" + suffix, filled));
        out.push_back(mirroredPicture("Button_Cyan_Right" + suffix, left));
    }
    out.push_back(toolPlate("butn_tool", C::grey66, C::grey77));
    out.push_back(toolPlate("butn_tool-down", C::grey45, C::grey32));
    out.push_back(drawInterfacePicture("Notify_Number_Circle", 26, 26, [](juce::Graphics& g) {
        g.setColour(C::text);
        g.fillEllipse(0.0f, 0.0f, 26.0f, 26.0f);
        g.setColour(C::badgeRed);
        g.fillEllipse(2.0f, 2.0f, 22.0f, 22.0f);
    }));
    out.push_back(arrow("buttonArrowR", C::text.withAlpha(0.85f)));
    // Pressed, the arrow lies on the filled turquoise slices.
    out.push_back(arrow("buttonArrowR-down", C::text));
    out.push_back(checkBox("check_box_square_inactive", false));
    out.push_back(checkBox("check_box_square_active", true));
}

} // namespace velumbra::resgen
