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
        const float y = 12.0f + 12.0f * (float) i;
        g.setColour(colour);
        g.fillRoundedRectangle(6.0f, y - 1.5f, 36.0f, 3.0f, 1.5f);
        const juce::Rectangle<float> knob(knobs[i] - 5.0f, y - 5.0f, 10.0f, 10.0f);
        if (filledKnobs)
        {
            g.fillEllipse(knob);
        }
        else
        {
            g.setColour(C::grey40);
            g.fillEllipse(knob);
            g.setColour(colour);
            g.drawEllipse(knob.reduced(1.0f), 2.5f);
        }
    }
}

// Two chain links across the 40-pixel square, from lower left to upper right.
juce::Path chain()
{
    juce::Path p;
    juce::Path link;
    link.addRoundedRectangle(-10.0f, -5.0f, 20.0f, 10.0f, 5.0f);
    p.addPath(link, juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(14.0f, 26.0f));
    p.addPath(link, juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(26.0f, 14.0f));
    return p;
}

// A round brush lying from the lower left (bristle tip) to the upper right
// (end of the handle), with a stroke of paint under the tip.
void drawBrush(juce::Graphics& g, juce::Colour colour)
{
    const auto along = juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(24.0f, 24.0f);
    juce::Path handle;
    handle.addRoundedRectangle(2.0f, -2.5f, 20.0f, 5.0f, 2.5f);
    juce::Path ferrule;
    ferrule.addRectangle(-6.0f, -4.0f, 8.0f, 8.0f);
    juce::Path tip;
    tip.startNewSubPath(-6.0f, -4.0f);
    tip.cubicTo(-12.0f, -4.0f, -16.0f, -1.0f, -19.0f, 0.0f);
    tip.cubicTo(-16.0f, 1.0f, -12.0f, 4.0f, -6.0f, 4.0f);
    tip.closeSubPath();
    g.setColour(colour);
    g.fillPath(handle, along);
    g.fillPath(ferrule, along);
    g.fillPath(tip, along);
    juce::Path stroke;
    stroke.startNewSubPath(6.0f, 42.0f);
    stroke.quadraticTo(14.0f, 36.0f, 20.0f, 41.0f);
    g.strokePath(stroke, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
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
                     juce::AffineTransform::rotation(-0.35f).translated(48.0f, 26.0f));
        const juce::Rectangle<float> badge(58.0f, 28.0f, 18.0f, 18.0f);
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
