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

// A round brush along the x axis, tip to the left of the origin, handle of
// the given length to the right, placed by along.
void fillBrushShape(juce::Graphics& g, const juce::AffineTransform& along, float handleLength)
{
    juce::Path handle;
    handle.addRoundedRectangle(1.0f, -3.0f, handleLength, 6.0f, 3.0f);
    juce::Path ferrule;
    ferrule.addRoundedRectangle(-6.0f, -4.5f, 8.0f, 9.0f, 1.0f);
    juce::Path tip;
    tip.startNewSubPath(-6.0f, -4.5f);
    tip.cubicTo(-12.0f, -4.5f, -17.0f, -1.5f, -20.0f, 0.0f);
    tip.cubicTo(-17.0f, 1.5f, -12.0f, 4.5f, -6.0f, 4.5f);
    tip.closeSubPath();
    g.fillPath(handle, along);
    g.fillPath(ferrule, along);
    g.fillPath(tip, along);
}

// A round brush lying from the lower left (bristle tip) to the upper right
// (end of the handle), its tip on the line it paints.
void drawBrush(juce::Graphics& g, juce::Colour colour)
{
    g.setColour(colour);
    fillBrushShape(g, juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(25.0f, 22.0f),
                   21.0f);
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

// The brush with what its stroke does in a badge at the lower right: a small
// framed picture (original colours), a drop (paint) or a turning arrow
// (restore); no painted line under it.
void drawBrushWithBadge(juce::Graphics& g, juce::Colour colour, int badge)
{
    g.setColour(colour);
    fillBrushShape(g, juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(21.0f, 20.0f),
                   19.0f);
    const juce::Rectangle<float> area(30.0f, 30.0f, 15.0f, 15.0f);
    if (badge == 0)
    {
        g.drawRect(area, 2.0f);
        juce::Path hill;
        hill.startNewSubPath(area.getX() + 2.0f, area.getBottom() - 2.0f);
        hill.lineTo(area.getCentreX(), area.getY() + 5.0f);
        hill.lineTo(area.getRight() - 2.0f, area.getBottom() - 2.0f);
        hill.closeSubPath();
        g.fillPath(hill);
    }
    else if (badge == 1)
    {
        juce::Path drop;
        drop.startNewSubPath(area.getCentreX(), area.getY());
        drop.quadraticTo(area.getRight(), area.getCentreY() + 2.0f, area.getCentreX(), area.getBottom());
        drop.quadraticTo(area.getX(), area.getCentreY() + 2.0f, area.getCentreX(), area.getY());
        drop.closeSubPath();
        g.fillPath(drop);
    }
    else
    {
        juce::Path arc;
        arc.addCentredArc(area.getCentreX(), area.getCentreY(), 6.0f, 6.0f, 0.0f, 0.6f,
                          juce::MathConstants<float>::twoPi - 0.2f, true);
        g.strokePath(arc, juce::PathStrokeType(2.5f));
        juce::Path head;
        head.addTriangle(area.getCentreX() + 1.0f, area.getY() - 2.0f, area.getCentreX() + 1.0f, area.getY() + 6.0f,
                         area.getCentreX() - 4.0f, area.getY() + 2.0f);
        g.fillPath(head);
    }
}

// An eyedropper tilted up to the right: bulb, collar and glass tube, with a
// drop under its tip.
void drawEyeDropper(juce::Graphics& g, juce::Colour colour)
{
    const auto along = juce::AffineTransform::rotation(-juce::MathConstants<float>::pi / 4.0f).translated(24.0f, 24.0f);
    juce::Path bulb;
    bulb.addRoundedRectangle(8.0f, -5.0f, 12.0f, 10.0f, 5.0f);
    bulb.addRectangle(4.0f, -6.0f, 4.0f, 12.0f);
    juce::Path tube;
    tube.startNewSubPath(4.0f, -3.0f);
    tube.lineTo(-14.0f, -1.5f);
    tube.lineTo(-18.0f, 0.0f);
    tube.lineTo(-14.0f, 1.5f);
    tube.lineTo(4.0f, 3.0f);
    tube.closeSubPath();
    g.setColour(colour);
    g.fillPath(bulb, along);
    g.fillPath(tube, along);
    g.fillEllipse(7.0f, 38.0f, 5.0f, 6.0f);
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
    const char* badged[] = {"icon_Mtab_brush_orig", "icon_Mtab_brush_paint", "icon_Mtab_brush_restore"};
    for (int badge = 0; badge < 3; ++badge)
        for (const bool active : {false, true})
            out.push_back(square(juce::String(badged[badge]) + (active ? "_active" : ""),
                                 [badge](juce::Graphics& g, juce::Colour c) { drawBrushWithBadge(g, c, badge); },
                                 active ? C::turquoise : idle));
    out.push_back(square("icon_Mtab_eye-dropper", drawEyeDropper, idle));
    out.push_back(square("icon_Mtab_eye-dropper_active", drawEyeDropper, C::turquoise));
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
