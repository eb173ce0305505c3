// The tool strip's pictures: the pan tool's hand (idle, under the pointer,
// on) and the move tool's four-way cross (48 x 48, shown at 24 x 24), the
// strip's thin divider, and the backgrounds of the older tool panel for one
// for two tools and for three.
#include <vector>

#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// An open hand seen from the palm side, on the 48-pixel square: four fingers
// of rounded bars over a palm, the thumb reaching out to the left.
juce::Path hand()
{
    juce::Path p;
    p.addRoundedRectangle(13.0f, 22.0f, 24.0f, 18.0f, 7.0f);
    p.addRoundedRectangle(14.0f, 10.0f, 5.0f, 18.0f, 2.5f);
    p.addRoundedRectangle(20.0f, 6.0f, 5.0f, 20.0f, 2.5f);
    p.addRoundedRectangle(26.0f, 8.0f, 5.0f, 18.0f, 2.5f);
    p.addRoundedRectangle(32.0f, 12.0f, 5.0f, 16.0f, 2.5f);
    juce::Path thumb;
    thumb.addRoundedRectangle(4.0f, 20.0f, 16.0f, 5.0f, 2.5f);
    thumb.applyTransform(juce::AffineTransform::rotation(0.7f, 14.0f, 28.0f));
    p.addPath(thumb);
    return p;
}

// Four arrows from the centre of the 48-pixel square.
juce::Path cross()
{
    juce::Path p;
    p.startNewSubPath(24.0f, 8.0f);
    p.lineTo(24.0f, 40.0f);
    p.startNewSubPath(8.0f, 24.0f);
    p.lineTo(40.0f, 24.0f);
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        juce::Path head;
        head.startNewSubPath(18.0f, 12.0f);
        head.lineTo(24.0f, 6.0f);
        head.lineTo(30.0f, 12.0f);
        head.applyTransform(juce::AffineTransform::rotation(quarter * juce::MathConstants<float>::halfPi, 24.0f, 24.0f));
        p.addPath(head);
    }
    return p;
}

InterfacePicture handPicture(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 48, 48, [=](juce::Graphics& g) {
        g.setColour(colour);
        g.fillPath(hand());
    });
}

InterfacePicture crossPicture(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 48, 48, [=](juce::Graphics& g) {
        g.setColour(colour);
        g.strokePath(cross(), juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
    });
}

// The older tool panel's background: a dark box with the panel rim, parted
// at the given x positions between the tools it holds.
InterfacePicture toolPanel(const juce::String& name, std::initializer_list<int> partings)
{
    const std::vector<int> parts(partings);
    return drawInterfacePicture(name, 508, 94, [parts](juce::Graphics& g) {
        g.setColour(C::grey40);
        g.fillRoundedRectangle(2.0f, 2.0f, 504.0f, 90.0f, 10.0f);
        g.setColour(C::grey66);
        g.drawRoundedRectangle(1.0f, 1.0f, 506.0f, 92.0f, 11.0f, 2.0f);
        g.setColour(C::grey77);
        for (const int x : parts)
            g.fillRect(x, 16, 4, 62);
    });
}

// The tool bar's divider, 4 x 38 (shown 2 x 19): four opaque grey columns,
// dark at the left and light at the right, that read as an engraved line; the
// columns lighten by up to three levels towards the middle of the line.
InterfacePicture engravedLinePicture()
{
    return drawInterfacePicture("tool_divider-line", 4, 38, [](juce::Graphics& g) {
        const int columns[4][3] = {{53, 52, 52}, {49, 46, 46}, {63, 63, 63}, {70, 70, 70}};
        for (int y = 0; y < 38; ++y)
        {
            const int lighter = std::min(y, 37 - y) / 6;
            for (int x = 0; x < 4; ++x)
            {
                g.setColour(juce::Colour(static_cast<juce::uint8>(columns[x][0] + lighter),
                                         static_cast<juce::uint8>(columns[x][1] + lighter),
                                         static_cast<juce::uint8>(columns[x][2] + lighter)));
                g.fillRect(x, y, 1, 1);
            }
        }
    });
}
// The eyedropper's cursor, 32 x 32 (shown at 16 x 16): a pipette lying
// level with its tip at the left edge's middle (the hot spot, 1, 15), white
// glass with a dark rim so it reads on light and dark photos.
InterfacePicture eyedropperCursorPicture()
{
    return drawInterfacePicture("eyedropper_cursor", 32, 32, [](juce::Graphics& g) {
        juce::Path glass;
        glass.startNewSubPath(1.0f, 15.5f);
        glass.lineTo(6.0f, 12.5f);
        glass.lineTo(19.0f, 12.5f);
        glass.lineTo(19.0f, 18.5f);
        glass.lineTo(6.0f, 18.5f);
        glass.closeSubPath();
        juce::Path bulb;
        bulb.addRoundedRectangle(19.0f, 10.0f, 5.0f, 11.0f, 1.5f);
        bulb.addRoundedRectangle(23.0f, 11.5f, 8.0f, 8.0f, 4.0f);
        const juce::PathStrokeType rim(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        g.setColour(juce::Colours::black.withAlpha(0.85f));
        g.strokePath(glass, rim);
        g.strokePath(bulb, rim);
        g.setColour(juce::Colours::white);
        g.fillPath(glass);
        g.setColour(C::grey66);
        g.fillPath(bulb);
    });
}
} // namespace

void addToolPictures(InterfacePictureList& out)
{
    out.push_back(handPicture("tool_pan-clear", C::text.withAlpha(0.75f)));
    out.push_back(handPicture("tool_pan-hover", C::text));
    out.push_back(handPicture("tool_pan-down", C::turquoise));
    out.push_back(crossPicture("tool_move", C::text.withAlpha(0.75f)));
    out.push_back(crossPicture("tool_move_active", C::turquoise));
    out.push_back(drawInterfacePicture("icon_vert_divider", 4, 46, [](juce::Graphics& g) {
        g.setColour(juce::Colour(96, 96, 96));
        g.fillRect(0, 0, 4, 46);
    }));
    out.push_back(toolPanel("tool_divider_1", {}));
    out.push_back(toolPanel("tool_divider_2or4", {252}));
    // Three tools shown at half size from x 62, 114 and 167 (+3 of the row's overhang).
    out.push_back(toolPanel("tool_divider_3", {206, 310}));
    out.push_back(engravedLinePicture());
    out.push_back(eyedropperCursorPicture());
}

} // namespace velumbra::resgen
