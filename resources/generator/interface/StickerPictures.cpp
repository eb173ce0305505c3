// The sticker tool's pictures. The alignment icons "align_left",
// "align_center" and "align_right" (32 x 32, shown stretched at 16 x 16 over
// the segments of the alignment bar): four lines of text, ragged on the side
// they are not aligned to. The text editor's buttons, bars and panels, the
// close and rotate handles and the text tool icons at their fixed sizes. Like
// the interface pictures they are drawn at twice the size they are shown at
// with every straight edge on even pixels, so they stay crisp at half size and
// on a display of twice the density.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

constexpr int stickerWidth = 32, stickerHeight = 32;
constexpr float unitX = stickerWidth / 16.0f, unitY = stickerHeight / 16.0f;

enum class Alignment
{
    left,
    centre,
    right
};

InterfacePicture alignmentPicture(const juce::String& name, Alignment alignment)
{
    return drawInterfacePicture(name, stickerWidth, stickerHeight, [alignment](juce::Graphics& g) {
        g.setColour(C::text);
        // Lines two display pixels high with one between them; lengths in display pixels.
        const int lengths[] = { 14, 10, 14, 8 };
        for (int line = 0; line < 4; ++line)
        {
            const int length = lengths[line];
            const int left = alignment == Alignment::left ? 1 : (alignment == Alignment::right ? 15 - length : (16 - length) / 2);
            const float top = static_cast<float>(2 + 3 * line);
            g.fillRect(juce::Rectangle<float>(static_cast<float>(left) * unitX, top * unitY,
                                              static_cast<float>(length) * unitX, 2.0f * unitY));
        }
    });
}

juce::Rectangle<float> box(float x, float y, float w, float h)
{
    return { x, y, w, h };
}

// The "A" over a turquoise bar of the text colour button.
InterfacePicture textColourButton()
{
    return drawInterfacePicture("butn-text-color", 46, 52, [](juce::Graphics& g) {
        juce::Path letter;
        letter.startNewSubPath(10.0f, 34.0f);
        letter.lineTo(23.0f, 6.0f);
        letter.lineTo(36.0f, 34.0f);
        g.setColour(C::text);
        g.strokePath(letter, juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
        g.fillRect(box(16.0f, 24.0f, 14.0f, 4.0f));
        g.setColour(C::turquoise);
        g.fillRect(box(8.0f, 40.0f, 30.0f, 6.0f));
    });
}

// A rounded button with a fine diagonal grain; pressed it is darker with a
// turquoise rim.
InterfacePicture texturedButton(const juce::String& name, bool pressed)
{
    return drawInterfacePicture(name, 118, 60, [pressed](juce::Graphics& g) {
        const auto body = box(2.0f, 2.0f, 114.0f, 56.0f);
        g.setGradientFill(juce::ColourGradient::vertical(pressed ? C::grey40 : C::grey66, body.getY(),
                                                         pressed ? C::grey32 : C::grey53, body.getBottom()));
        g.fillRoundedRectangle(body, 10.0f);
        {
            juce::Graphics::ScopedSaveState clip(g);
            juce::Path shape;
            shape.addRoundedRectangle(body, 10.0f);
            g.reduceClipRegion(shape);
            g.setColour(C::text.withAlpha(0.05f));
            for (int x = -60; x < 118; x += 6)
                g.drawLine(static_cast<float>(x), 60.0f, static_cast<float>(x) + 60.0f, 0.0f, 2.0f);
        }
        g.setColour(pressed ? C::turquoise : C::grey77);
        g.drawRoundedRectangle(body.reduced(1.0f), 9.0f, 2.0f);
    });
}

// The top segment of a button column: rounded above, square below; pressed
// it is darker with a turquoise line along its foot.
InterfacePicture topButton(const juce::String& name, bool pressed)
{
    return drawInterfacePicture(name, 118, 54, [pressed](juce::Graphics& g) {
        juce::Path shape;
        shape.addRoundedRectangle(2.0f, 2.0f, 114.0f, 52.0f, 10.0f, 10.0f, true, true, false, false);
        g.setColour(pressed ? C::grey40 : C::grey66);
        g.fillPath(shape);
        if (!pressed)
        {
            g.setColour(C::grey77);
            g.fillRect(box(12.0f, 4.0f, 94.0f, 2.0f));
        }
        g.setColour(pressed ? C::turquoise : C::grey45);
        g.fillRect(box(2.0f, pressed ? 48.0f : 52.0f, 114.0f, pressed ? 6.0f : 2.0f));
    });
}

InterfacePicture calendarButton()
{
    return drawInterfacePicture("butn_calender", 58, 50, [](juce::Graphics& g) {
        g.setColour(C::text);
        g.drawRect(box(12.0f, 10.0f, 34.0f, 32.0f), 2.0f);
        g.fillRect(box(12.0f, 10.0f, 34.0f, 8.0f));
        g.fillRect(box(18.0f, 6.0f, 4.0f, 8.0f));
        g.fillRect(box(36.0f, 6.0f, 4.0f, 8.0f));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 3; ++column)
            {
                g.setColour(row == 1 && column == 1 ? C::turquoise : C::text);
                g.fillRect(box(16.0f + 10.0f * static_cast<float>(column), 22.0f + 10.0f * static_cast<float>(row), 6.0f, 6.0f));
            }
    });
}

// A tag pointing left with a cross: delete the text.
InterfacePicture clearTextButton()
{
    return drawInterfacePicture("butn_clear-text", 70, 48, [](juce::Graphics& g) {
        juce::Path tag;
        tag.startNewSubPath(24.0f, 10.0f);
        tag.lineTo(60.0f, 10.0f);
        tag.lineTo(60.0f, 38.0f);
        tag.lineTo(24.0f, 38.0f);
        tag.lineTo(10.0f, 24.0f);
        tag.closeSubPath();
        g.setColour(C::text);
        g.strokePath(tag, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered));
        g.strokePath(crossPath(34.0f, 18.0f, 12.0f), juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    });
}

InterfacePicture keyboardButton()
{
    return drawInterfacePicture("butn_keyboard", 66, 54, [](juce::Graphics& g) {
        g.setColour(C::text);
        g.drawRoundedRectangle(box(9.0f, 11.0f, 48.0f, 32.0f), 4.0f, 2.0f);
        for (int row = 0; row < 2; ++row)
            for (int key = 0; key < 5; ++key)
                g.fillRect(box(14.0f + 8.0f * static_cast<float>(key), 16.0f + 8.0f * static_cast<float>(row), 6.0f, 4.0f));
        g.setColour(C::turquoise);
        g.fillRect(box(20.0f, 34.0f, 26.0f, 4.0f));
    });
}

// The sticker's close handle: a disc with a cross, dark, or turquoise while
// the pointer is over it.
InterfacePicture closeHandle(const juce::String& name, bool over)
{
    return drawInterfacePicture(name, 69, 71, [over](juce::Graphics& g) {
        const auto disc = box(4.0f, 6.0f, 60.0f, 60.0f);
        g.setColour(over ? C::turquoise : C::grey32.withAlpha(0.92f));
        g.fillEllipse(disc);
        g.setColour(C::text);
        g.drawEllipse(disc.reduced(1.0f), 2.0f);
        g.strokePath(crossPath(24.0f, 26.0f, 20.0f), juce::PathStrokeType(4.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    });
}

// An arrowhead at the end of an arc of the circle (centre, radius), pointing
// along the arc in the direction of growing angle when forward.
juce::Path arcArrowhead(juce::Point<float> centre, float radius, float angle, bool forward, float size)
{
    const juce::Point<float> tip = centre.getPointOnCircumference(radius, angle);
    const float along = angle + (forward ? 1.0f : -1.0f) * juce::MathConstants<float>::halfPi;
    const juce::Point<float> ahead = tip.getPointOnCircumference(size, along);
    const juce::Point<float> outer = tip.getPointOnCircumference(size * 0.7f, angle);
    const juce::Point<float> inner = tip.getPointOnCircumference(size * 0.7f, angle + juce::MathConstants<float>::pi);
    juce::Path head;
    head.addTriangle(outer, ahead, inner);
    return head;
}

// The rotate handle: a broad ring arc with an arrowhead at each end around a
// small pivot disc, light with a dark outline so that it shows on any photo.
InterfacePicture rotateHandle()
{
    return drawInterfacePicture("funStuffrotate", 377, 430, [](juce::Graphics& g) {
        const juce::Point<float> centre(188.0f, 216.0f);
        const float radius = 140.0f;
        const float from = juce::degreesToRadians(-140.0f), to = juce::degreesToRadians(140.0f);
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        juce::Path shape;
        juce::PathStrokeType(20.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath(shape, arc);
        // The arc's angles count clockwise from twelve o'clock; the circle
        // points of juce::Point count the same way.
        shape.addPath(arcArrowhead(centre, radius, to, true, 44.0f));
        shape.addPath(arcArrowhead(centre, radius, from, false, 44.0f));
        shape.setUsingNonZeroWinding(true);
        g.setColour(C::grey32.withAlpha(0.85f));
        g.strokePath(shape, juce::PathStrokeType(8.0f, juce::PathStrokeType::mitered));
        g.setColour(C::turquoise);
        g.fillPath(shape);
        g.setColour(C::grey32.withAlpha(0.85f));
        g.fillEllipse(centre.x - 22.0f, centre.y - 22.0f, 44.0f, 44.0f);
        g.setColour(C::text);
        g.fillEllipse(centre.x - 14.0f, centre.y - 14.0f, 28.0f, 28.0f);
    });
}

// The text editor's bar above the keyboard: a grey band lit along its top.
InterfacePicture textBar()
{
    return drawInterfacePicture("text-bar", 640, 88, [](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient::vertical(C::grey58, 0.0f, C::grey45, 88.0f));
        g.fillRect(box(0.0f, 0.0f, 640.0f, 88.0f));
        g.setColour(C::grey77);
        g.fillRect(box(0.0f, 0.0f, 640.0f, 2.0f));
        g.setColour(C::grey32);
        g.fillRect(box(0.0f, 86.0f, 640.0f, 2.0f));
    });
}

// The text editor's page: the panel's dark grey ruled like a writing pad,
// with a faint turquoise margin.
InterfacePicture textEditorBackground()
{
    return drawInterfacePicture("text-editor_bkgnd", 640, 960, [](juce::Graphics& g) {
        g.fillAll(C::grey32);
        g.setColour(C::grey40);
        for (int y = 128; y < 960; y += 64)
            g.fillRect(box(0.0f, static_cast<float>(y), 640.0f, 2.0f));
        g.setColour(C::turquoise.withAlpha(0.45f));
        g.fillRect(box(80.0f, 0.0f, 2.0f, 960.0f));
    });
}

// The panel that holds the editor's buttons: rounded above, lit along its
// top edge, with a turquoise grip in the middle.
InterfacePicture textEditorPanel()
{
    return drawInterfacePicture("text-editor_panel", 640, 176, [](juce::Graphics& g) {
        juce::Path shape;
        shape.addRoundedRectangle(0.0f, 0.0f, 640.0f, 176.0f, 16.0f, 16.0f, true, true, false, false);
        g.setColour(C::grey45);
        g.fillPath(shape);
        g.setColour(C::grey66);
        g.fillRect(box(16.0f, 0.0f, 608.0f, 2.0f));
        g.setColour(C::turquoise);
        g.fillRoundedRectangle(box(288.0f, 12.0f, 64.0f, 6.0f), 2.0f);
    });
}

// The text tool's icons: a capital T, and a T beside a line that turns back
// (wrapped text).
InterfacePicture textToolIcon(const juce::String& name, bool wrap)
{
    return drawInterfacePicture(name, 38, 34, [wrap](juce::Graphics& g) {
        g.setColour(C::text);
        if (!wrap)
        {
            g.fillRect(box(8.0f, 6.0f, 22.0f, 4.0f));
            g.fillRect(box(17.0f, 6.0f, 4.0f, 22.0f));
            return;
        }
        g.fillRect(box(4.0f, 6.0f, 16.0f, 4.0f));
        g.fillRect(box(10.0f, 6.0f, 4.0f, 22.0f));
        g.setColour(C::turquoise);
        g.fillRect(box(24.0f, 8.0f, 10.0f, 2.0f));
        g.fillRect(box(32.0f, 8.0f, 2.0f, 14.0f));
        g.fillRect(box(26.0f, 20.0f, 8.0f, 2.0f));
        juce::Path head;
        head.addTriangle(20.0f, 21.0f, 26.0f, 16.0f, 26.0f, 26.0f);
        g.fillPath(head);
    });
}
} // namespace

InterfacePictureList makeStickerPictures()
{
    InterfacePictureList out;
    out.push_back(alignmentPicture("align_center", Alignment::centre));
    out.push_back(alignmentPicture("align_left", Alignment::left));
    out.push_back(alignmentPicture("align_right", Alignment::right));
    out.push_back(textColourButton());
    out.push_back(texturedButton("butn-textured-down", true));
    out.push_back(texturedButton("butn-textured", false));
    out.push_back(topButton("butn-top-down", true));
    out.push_back(topButton("butn-top", false));
    out.push_back(calendarButton());
    out.push_back(clearTextButton());
    out.push_back(keyboardButton());
    out.push_back(closeHandle("FunStuff-close-over", true));
    out.push_back(closeHandle("FunStuff-close", false));
    out.push_back(rotateHandle());
    out.push_back(textBar());
    out.push_back(textEditorBackground());
    out.push_back(textEditorPanel());
    out.push_back(textToolIcon("tool_text", false));
    out.push_back(textToolIcon("tool_text_wrap", true));
    return out;
}

} // namespace velumbra::resgen
