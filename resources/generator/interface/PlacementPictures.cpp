// The placement tools' handle buttons beside butn_close (46 x 46, shown at
// 23 x 23): edit (a pencil) and clone (two overlapping sheets); the sticker
// tools' lock and unlock (a padlock, shut or open, 46 x 46) and reset (a
// circling arrow, 45 x 45); the bubble editor's control bar (198 x 68,
// stretched behind its row of controls); the crop
// panel's corner handles (40 x 40, shown at 20 x 20: a grey knob with a white
// rim and a white corner bracket) and its Apply button (194 x 62, shown at
// 92 x 31: a turquoise outline, filled while pressed).
#include <cmath>

#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// The dark disc with a light rim of the round handle buttons.
void roundButtonBase(juce::Graphics& g)
{
    g.setColour(C::grey32.withAlpha(0.92f));
    g.fillEllipse(2.0f, 2.0f, 42.0f, 42.0f);
    g.setColour(C::text);
    g.drawEllipse(3.0f, 3.0f, 40.0f, 40.0f, 2.0f);
}

// A padlock: body and shackle, the shackle swung open to the right when open.
void padlock(juce::Graphics& g, bool open)
{
    roundButtonBase(g);
    g.setColour(C::text);
    g.fillRoundedRectangle(14.0f, 21.0f, 18.0f, 13.0f, 2.0f);
    juce::Path shackle;
    const float right = open ? 34.0f : 28.0f;
    const float left = open ? 24.0f : 18.0f;
    shackle.startNewSubPath(left, open ? 17.0f : 21.0f);
    shackle.lineTo(left, 16.0f);
    shackle.addCentredArc((left + right) * 0.5f, 16.0f, (right - left) * 0.5f, 5.0f, 0.0f,
                          -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
    shackle.lineTo(right, open ? 19.0f : 21.0f);
    g.strokePath(shackle, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    // The keyhole.
    g.setColour(C::grey32);
    g.fillEllipse(21.5f, 25.0f, 3.0f, 3.0f);
    g.fillRect(22.25f, 27.0f, 1.5f, 3.5f);
}

// A corner bracket inside the knob: its two arms point away from the crop
// rectangle's inside (dx, dy are -1 or 1: the corner's direction).
InterfacePicture cropHandle(const juce::String& name, float dx, float dy)
{
    return drawInterfacePicture(name, 40, 40, [=](juce::Graphics& g) {
        g.setColour(juce::Colour(128, 128, 128).withAlpha(0.9f));
        g.fillEllipse(2.0f, 2.0f, 36.0f, 36.0f);
        g.setColour(C::text);
        g.drawEllipse(3.0f, 3.0f, 34.0f, 34.0f, 2.0f);
        // The bracket's corner sits towards (dx, dy) of the centre.
        const float cx = 20.0f + dx * 5.0f;
        const float cy = 20.0f + dy * 5.0f;
        juce::Path bracket;
        bracket.startNewSubPath(cx - dx * 12.0f, cy);
        bracket.lineTo(cx, cy);
        bracket.lineTo(cx, cy - dy * 12.0f);
        g.strokePath(bracket, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
    });
}

InterfacePicture applyButton(const juce::String& name, bool filled)
{
    return drawInterfacePicture(name, 194, 62, [=](juce::Graphics& g) {
        const juce::Rectangle<float> body(4.0f, 4.0f, 186.0f, 54.0f);
        if (filled)
        {
            g.setColour(C::turquoise);
            g.fillRoundedRectangle(body, 12.0f);
        }
        else
        {
            g.setColour(C::turquoise);
            g.drawRoundedRectangle(body, 12.0f, 4.0f);
        }
    });
}
} // namespace

void addPlacementPictures(InterfacePictureList& out)
{
    out.push_back(drawInterfacePicture("butn_edit", 46, 46, [](juce::Graphics& g) {
        roundButtonBase(g);
        // A pencil from lower left to upper right.
        juce::Path pencil;
        pencil.startNewSubPath(14.0f, 32.0f);
        pencil.lineTo(15.5f, 25.5f);
        pencil.lineTo(27.0f, 14.0f);
        pencil.lineTo(32.0f, 19.0f);
        pencil.lineTo(20.5f, 30.5f);
        pencil.closeSubPath();
        g.setColour(C::text);
        g.fillPath(pencil);
        g.setColour(C::grey32);
        g.drawLine(24.5f, 16.5f, 29.5f, 21.5f, 2.0f);
    }));
    out.push_back(drawInterfacePicture("butn_clone", 46, 46, [](juce::Graphics& g) {
        roundButtonBase(g);
        // Two sheets, the front one filled.
        g.setColour(C::text);
        g.drawRoundedRectangle(13.0f, 13.0f, 14.0f, 14.0f, 2.0f, 2.5f);
        g.fillRoundedRectangle(19.0f, 19.0f, 14.0f, 14.0f, 2.0f);
    }));
    out.push_back(drawInterfacePicture("butn_lock", 46, 46, [](juce::Graphics& g) { padlock(g, false); }));
    out.push_back(drawInterfacePicture("butn_unlock", 46, 46, [](juce::Graphics& g) { padlock(g, true); }));
    out.push_back(drawInterfacePicture("butn_reset", 45, 45, [](juce::Graphics& g) {
        g.addTransform(juce::AffineTransform::scale(45.0f / 46.0f));
        roundButtonBase(g);
        // Three quarters of a circle, its arrowhead at the upper end.
        juce::Path arc;
        arc.addCentredArc(23.0f, 23.0f, 9.0f, 9.0f, 0.0f, 0.35f, juce::MathConstants<float>::twoPi - 0.35f, true);
        g.setColour(C::text);
        g.strokePath(arc, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        const float tipX = 23.0f + 9.0f * std::sin(-0.35f), tipY = 23.0f - 9.0f * std::cos(-0.35f);
        juce::Path head;
        head.addTriangle(tipX - 5.0f, tipY - 5.0f, tipX + 4.0f, tipY, tipX - 5.0f, tipY + 5.0f);
        g.fillPath(head);
    }));
    out.push_back(drawInterfacePicture("ui_butn-bar", 198, 68, [](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(juce::Colour(70, 70, 70), 0.0f, 0.0f, juce::Colour(40, 40, 40), 0.0f,
                                               68.0f, false));
        g.fillRect(0, 0, 198, 68);
        g.setColour(juce::Colours::white.withAlpha(0.18f));
        g.fillRect(0, 0, 198, 2);
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillRect(0, 66, 198, 2);
    }));
    out.push_back(cropHandle("crop-circle-u.l", -1.0f, -1.0f));
    out.push_back(cropHandle("crop-circle-u.r", 1.0f, -1.0f));
    out.push_back(cropHandle("crop-circle-l.l", -1.0f, 1.0f));
    out.push_back(cropHandle("crop-circle-l.r", 1.0f, 1.0f));
    out.push_back(applyButton("butn_crop-apply", false));
    out.push_back(applyButton("butn_crop-apply-down", true));
}

} // namespace velumbra::resgen
