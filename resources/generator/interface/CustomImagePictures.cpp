// The custom picture row's "drag here" box (shown at 50 x 50), the smaller
// "drag here" placeholder of an image list's opener (shown at 46 x 46) and
// the round close button (46 x 46, shown at 23 x 23).
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// A landscape picture sign (frame, hills, sun) in the square of side s at (x, y).
void pictureSign(juce::Graphics& g, float x, float y, float s, float stroke)
{
    g.setColour(C::text);
    g.drawRoundedRectangle(x + stroke / 2, y + s * 0.12f + stroke / 2, s - stroke, s * 0.76f - stroke, s * 0.08f,
                           stroke);
    juce::Path hills;
    hills.startNewSubPath(x + stroke, y + s * 0.80f);
    hills.lineTo(x + s * 0.36f, y + s * 0.46f);
    hills.lineTo(x + s * 0.58f, y + s * 0.66f);
    hills.lineTo(x + s * 0.72f, y + s * 0.54f);
    hills.lineTo(x + s - stroke, y + s * 0.80f);
    hills.closeSubPath();
    g.fillPath(hills);
    g.setColour(C::turquoise);
    g.fillEllipse(x + s * 0.64f, y + s * 0.24f, s * 0.16f, s * 0.16f);
}

// A dark rounded box with a dashed turquoise rim and the picture sign, an
// arrow pointing down into it.
InterfacePicture dragBox(const juce::String& name, int size, float rim, float corner)
{
    return drawInterfacePicture(name, size, size, [=](juce::Graphics& g) {
        const float s = (float)size;
        g.setColour(C::grey40);
        g.fillRoundedRectangle(rim, rim, s - 2 * rim, s - 2 * rim, corner);
        juce::Path outline;
        outline.addRoundedRectangle(rim / 2, rim / 2, s - rim, s - rim, corner);
        juce::Path dashed;
        const float dashes[] = {rim * 2.5f, rim * 1.5f};
        juce::PathStrokeType(rim).createDashedStroke(dashed, outline, dashes, 2);
        g.setColour(C::turquoise);
        g.fillPath(dashed);

        const float sign = s * 0.46f;
        pictureSign(g, (s - sign) / 2, s * 0.40f, sign, rim);
        juce::Path arrow;
        const float cx = s / 2;
        arrow.startNewSubPath(cx, s * 0.16f);
        arrow.lineTo(cx, s * 0.40f);
        arrow.startNewSubPath(cx - s * 0.08f, s * 0.32f);
        arrow.lineTo(cx, s * 0.40f);
        arrow.lineTo(cx + s * 0.08f, s * 0.32f);
        g.setColour(C::turquoise);
        g.strokePath(arrow, juce::PathStrokeType(rim, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}
} // namespace

void addCustomImagePictures(InterfacePictureList& out)
{
    out.push_back(dragBox("box_big_drag_here", 116, 4.0f, 12.0f));
    out.push_back(dragBox("drag-image-here_smaller", 92, 4.0f, 10.0f));
    // A dark disc with a light rim and a white cross.
    out.push_back(drawInterfacePicture("butn_close", 46, 46, [](juce::Graphics& g) {
        g.setColour(C::grey32.withAlpha(0.92f));
        g.fillEllipse(2.0f, 2.0f, 42.0f, 42.0f);
        g.setColour(C::text);
        g.drawEllipse(3.0f, 3.0f, 40.0f, 40.0f, 2.0f);
        g.strokePath(crossPath(16.0f, 16.0f, 14.0f), juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }));
}

} // namespace velumbra::resgen
