// The pictures of Alla Prima's controls and tools: the "Adjust" tab (three
// slider tracks), the link of a shared setting (two chain links), the tool
// strip's brush, eraser and detail-ellipse tools (48 x 48, shown at 24 x 24,
// like the pan tool beside them), and the add and delete buttons of the
// ellipse tool's option row (104 x 54, shown at 52 x 27). Idle pictures are
// the light text colour, lit ones turquoise.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

const juce::Colour idle = C::text.withAlpha(0.75f);

// Three tracks across the 48-pixel square, each with a round knob.
void drawAdjust(juce::Graphics& g, juce::Colour colour, bool filledKnobs)
{
    const float knobs[3] = {16.0f, 32.0f, 22.0f};
    for (int i = 0; i < 3; ++i)
    {
        const float y = 11.0f + 13.0f * (float) i;
        g.setColour(colour);
        g.fillRoundedRectangle(6.0f, y - 2.0f, 36.0f, 4.0f, 2.0f);
        const juce::Rectangle<float> knob(knobs[i] - 6.0f, y - 6.0f, 12.0f, 12.0f);
        if (filledKnobs)
        {
            g.fillEllipse(knob);
        }
        else
        {
            g.setColour(C::grey40);
            g.fillEllipse(knob);
            g.setColour(colour);
            g.drawEllipse(knob.reduced(1.5f), 3.0f);
        }
    }
}

// Two chain links across the 40-pixel square, from lower left to upper
// right, overlapping by a third of their length.
juce::Path chain()
{
    juce::Path p;
    juce::Path link;
    link.addRoundedRectangle(-12.0f, -6.0f, 24.0f, 12.0f, 6.0f);
    const auto diagonal = juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f);
    p.addPath(link, diagonal.translated(14.5f, 25.5f));
    p.addPath(link, diagonal.translated(25.5f, 14.5f));
    return p;
}

// A round brush lying from the lower left (bristle tip) to the upper right
// (end of the handle), its tip on the line it paints.
void drawBrush(juce::Graphics& g, juce::Colour colour)
{
    const auto along = juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(25.0f, 22.0f);
    juce::Path handle;
    handle.addRoundedRectangle(1.0f, -3.0f, 21.0f, 6.0f, 3.0f);
    juce::Path ferrule;
    ferrule.addRoundedRectangle(-6.0f, -4.5f, 8.0f, 9.0f, 1.0f);
    juce::Path tip;
    tip.startNewSubPath(-6.0f, -4.5f);
    tip.cubicTo(-12.0f, -4.5f, -17.0f, -1.5f, -20.0f, 0.0f);
    tip.cubicTo(-17.0f, 1.5f, -12.0f, 4.5f, -6.0f, 4.5f);
    tip.closeSubPath();
    g.setColour(colour);
    g.fillPath(handle, along);
    g.fillPath(ferrule, along);
    g.fillPath(tip, along);
    g.fillRoundedRectangle(8.0f, 39.0f, 32.0f, 3.0f, 1.5f);
}

// An eraser block tilted up to the right, its working end shaded, over the
// line of what it rubbed away.
void drawEraser(juce::Graphics& g, juce::Colour colour)
{
    const auto tilt = juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(25.0f, 22.0f);
    juce::Path body;
    body.addRoundedRectangle(-15.0f, -8.0f, 30.0f, 16.0f, 3.0f);
    juce::Path end;
    end.addRoundedRectangle(-15.0f, -8.0f, 11.0f, 16.0f, 3.0f, 3.0f, true, false, true, false);
    g.setColour(colour);
    g.strokePath(body, juce::PathStrokeType(3.0f), tilt);
    g.fillPath(end, tilt);
    g.fillRoundedRectangle(8.0f, 39.0f, 32.0f, 3.0f, 1.5f);
}

// A tilted ellipse with its four side handles.
void drawDetailEllipse(juce::Graphics& g, juce::Colour colour)
{
    const auto tilt = juce::AffineTransform::rotation(-0.35f).translated(24.0f, 24.0f);
    juce::Path ellipse;
    ellipse.addEllipse(-17.0f, -11.0f, 34.0f, 22.0f);
    g.setColour(colour);
    g.strokePath(ellipse, juce::PathStrokeType(3.0f), tilt);
    const juce::Point<float> handles[4] = {{17.0f, 0.0f}, {-17.0f, 0.0f}, {0.0f, 11.0f}, {0.0f, -11.0f}};
    for (auto handle : handles)
    {
        const auto centre = handle.transformedBy(tilt);
        g.fillRect(juce::Rectangle<float>(6.0f, 6.0f).withCentre(centre));
    }
}

// The option row's button: a small ellipse with a plus (add) or a minus
// (delete) in a badge at its lower right, centred in the 104 x 54 picture.
InterfacePicture ellipseButton(const juce::String& name, juce::Colour colour, bool adding)
{
    return drawInterfacePicture(name, 104, 54, [=](juce::Graphics& g) {
        juce::Path ellipse;
        ellipse.addEllipse(-16.0f, -10.0f, 32.0f, 20.0f);
        g.setColour(colour);
        g.strokePath(ellipse, juce::PathStrokeType(3.0f),
                     juce::AffineTransform::rotation(-0.35f).translated(56.0f, 26.0f));
        const juce::Rectangle<float> badge(66.0f, 28.0f, 18.0f, 18.0f);
        g.setColour(C::grey40);
        g.fillEllipse(badge.expanded(2.0f));
        g.setColour(colour);
        g.fillEllipse(badge);
        g.setColour(C::grey40);
        g.fillRect(juce::Rectangle<float>(10.0f, 3.0f).withCentre(badge.getCentre()));
        if (adding)
            g.fillRect(juce::Rectangle<float>(3.0f, 10.0f).withCentre(badge.getCentre()));
    });
}

InterfacePicture square(const juce::String& name, const std::function<void(juce::Graphics&, juce::Colour)>& draw,
                        juce::Colour colour)
{
    return drawInterfacePicture(name, 48, 48, [=](juce::Graphics& g) { draw(g, colour); });
}
} // namespace

void addAllaPrimaPictures(InterfacePictureList& out)
{
    out.push_back(drawInterfacePicture("icon_Mtab_adjust", 48, 48, [](juce::Graphics& g) { drawAdjust(g, idle, false); }));
    out.push_back(
        drawInterfacePicture("icon_Mtab_adjust_active", 48, 48, [](juce::Graphics& g) { drawAdjust(g, C::turquoise, true); }));
    out.push_back(drawInterfacePicture("layer_link", 40, 40, [](juce::Graphics& g) {
        g.setColour(C::text.withAlpha(0.55f));
        g.strokePath(chain(), juce::PathStrokeType(3.0f));
    }));
    out.push_back(drawInterfacePicture("layer_link-active", 40, 40, [](juce::Graphics& g) {
        g.setColour(C::turquoise);
        g.strokePath(chain(), juce::PathStrokeType(3.0f));
    }));
    out.push_back(square("icon_Mtab_brush-on", drawBrush, idle));
    out.push_back(square("icon_Mtab_brush-on_active", drawBrush, C::turquoise));
    out.push_back(square("icon_Mtab_eraser", drawEraser, idle));
    out.push_back(square("icon_Mtab_eraser_active", drawEraser, C::turquoise));
    out.push_back(square("Ellipse_New_Toolbar", drawDetailEllipse, idle));
    out.push_back(square("Ellipse_New_Toolbar_Active", drawDetailEllipse, C::turquoise));
    out.push_back(ellipseButton("tool_ellipseadd", idle, true));
    out.push_back(ellipseButton("tool_ellipseadd_hover", C::text, true));
    out.push_back(ellipseButton("tool_ellipseadd_active", C::turquoise, true));
    out.push_back(ellipseButton("tool_ellipsedelete", idle, false));
    out.push_back(ellipseButton("tool_ellipsedelete_hover", C::text, false));
    out.push_back(ellipseButton("tool_ellipsedelete_active", C::turquoise, false));
}

} // namespace velumbra::resgen
