// The share panel's pictures (the row highlight, 480 x 64 shown stretched
// over a 240 x 32 row; the separator, 480 x 4 shown 2 high; the entry icons
// and the placeholder, 56 x 56 shown at 28 x 28) and the tips wizard's
// (the page arrows, 82 x 60 shown at 41 x 30, plain and hovered; the page
// dots, 18 x 18 shown at 9 x 9, which the new-project page shows too) and
// the new-project page's numbered steps (82 x 82 shown at 41 x 41).
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// Strokes in whatever colour is current. The rounded ends reach half the width past the path's end
// points, so the default 4 adds 2 pixels there.
void strokeShareIcon(juce::Graphics& g, const juce::Path& path, float width = 4.0f)
{
    g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// Lays the common plate and sets the colour before calling draw, so the draw functions need not
// choose one. They work in the full 56 x 56 coordinates, centred on (28, 28), and must keep within
// the plate (2 to 54).
InterfacePicture shareIcon(const juce::String& name, const std::function<void(juce::Graphics&)>& draw)
{
    return drawInterfacePicture(name, 56, 56, [draw](juce::Graphics& g) {
        g.setColour(C::grey66);
        g.fillRoundedRectangle(2.0f, 2.0f, 52.0f, 52.0f, 10.0f);
        g.setColour(C::text.withAlpha(0.9f));
        draw(g);
    });
}

void drawShareSave(juce::Graphics& g)
{
    // An arrow pointing down into an open tray. All parts are sub-paths of one path, stroked once:
    // the colour is 90 percent opaque, so separate strokes would show denser where shaft and
    // arrowhead overlap.
    juce::Path p;
    p.startNewSubPath(28.0f, 12.0f);
    p.lineTo(28.0f, 32.0f);
    p.startNewSubPath(20.0f, 25.0f);
    p.lineTo(28.0f, 33.0f);
    p.lineTo(36.0f, 25.0f);
    p.startNewSubPath(13.0f, 32.0f);
    p.lineTo(13.0f, 42.0f);
    p.lineTo(43.0f, 42.0f);
    p.lineTo(43.0f, 32.0f);
    strokeShareIcon(g, p);
}

void drawShareProject(juce::Graphics& g)
{
    // A folder whose raised tab ends in a slope from (23, 16) to (27, 20). Closing the path draws
    // the left side and gives its corner a proper join.
    juce::Path p;
    p.startNewSubPath(12.0f, 16.0f);
    p.lineTo(23.0f, 16.0f);
    p.lineTo(27.0f, 20.0f);
    p.lineTo(44.0f, 20.0f);
    p.lineTo(44.0f, 40.0f);
    p.lineTo(12.0f, 40.0f);
    p.closeSubPath();
    strokeShareIcon(g, p);
}

void drawSharePreset(juce::Graphics& g)
{
    // A brush over a swatch.
    g.drawRect(juce::Rectangle<float>(12.0f, 30.0f, 16.0f, 12.0f), 3.0f);
    juce::Path handle;
    handle.startNewSubPath(44.0f, 12.0f);
    handle.lineTo(30.0f, 28.0f);
    strokeShareIcon(g, handle, 5.0f);
    // The brush tip comes last so that it hides the lower end of the handle and the swatch's
    // corner. It leaves turquoise as the current colour, so anything added after it has to set its
    // own.
    g.setColour(C::turquoise);
    g.fillEllipse(25.0f, 26.0f, 9.0f, 9.0f);
}

void drawShareFollow(juce::Graphics& g)
{
    // A star.
    juce::Path star;
    // Five points between radius 7 and 16. Angle 0 is straight up, so the first point is at (28,
    // 12).
    star.addStar({28.0f, 28.0f}, 5, 7.0f, 16.0f, 0.0f);
    g.fillPath(star);
}

void drawShareNewsletter(juce::Graphics& g)
{
    juce::Path p;
    p.addRoundedRectangle(12.0f, 14.0f, 32.0f, 28.0f, 3.0f);
    strokeShareIcon(g, p);
    // Lines of text at rows 21, 27 and 33; the last is 12 wide instead of 20, like the end of a
    // paragraph.
    for (int line = 0; line < 3; ++line)
        g.fillRect(juce::Rectangle<float>(18.0f, 21.0f + 6.0f * (float)line, line == 2 ? 12.0f : 20.0f, 3.0f));
}

void drawShareEmail(juce::Graphics& g)
{
    juce::Path p;
    p.addRectangle(11.0f, 16.0f, 34.0f, 24.0f);
    // The flap is a second sub-path from corner to corner through (28, 30), stroked together with
    // the envelope so that the shared corners are not painted twice.
    p.startNewSubPath(11.0f, 16.0f);
    p.lineTo(28.0f, 30.0f);
    p.lineTo(45.0f, 16.0f);
    strokeShareIcon(g, p);
}

void drawSharePlaceholder(juce::Graphics& g)
{
    // A program window.
    juce::Path p;
    p.addRoundedRectangle(11.0f, 13.0f, 34.0f, 30.0f, 4.0f);
    strokeShareIcon(g, p);
    // The title bar, a solid band 7 pixels high over the top of the frame.
    g.fillRect(juce::Rectangle<float>(11.0f, 13.0f, 34.0f, 7.0f));
}

InterfacePicture wizardArrow(const juce::String& name, bool right, bool hovered)
{
    return drawInterfacePicture(name, 82, 60, [right, hovered](juce::Graphics& g) {
        g.setColour(hovered ? C::grey77 : C::grey53);
        g.fillRoundedRectangle(2.0f, 2.0f, 78.0f, 56.0f, 12.0f);
        g.setColour(C::grey32);
        g.drawRoundedRectangle(2.0f, 2.0f, 78.0f, 56.0f, 12.0f, 2.0f);
        juce::Path chevron;
        // The left values are the right ones mirrored in the 82-pixel width: 82 - 50 = 32 and 82 -
        // 34 = 48. Keep that relation when moving either arrow.
        const float tip = right ? 50.0f : 32.0f, back = right ? 34.0f : 48.0f;
        chevron.startNewSubPath(back, 16.0f);
        chevron.lineTo(tip, 30.0f);
        chevron.lineTo(back, 44.0f);
        g.setColour(hovered ? C::turquoise : C::text);
        strokeShareIcon(g, chevron, 6.0f);
    });
}

InterfacePicture wizardDot(const juce::String& name, bool selected)
{
    return drawInterfacePicture(name, 18, 18, [selected](juce::Graphics& g) {
        g.setColour(selected ? C::turquoise : C::grey77);
        g.fillEllipse(1.0f, 1.0f, 16.0f, 16.0f);
        if (!selected)
        {
            // Only the unselected dot has a ring; inset by 1 pixel, it ends exactly at the disc's
            // edge (1 to 17).
            g.setColour(C::text.withAlpha(0.5f));
            g.drawEllipse(2.0f, 2.0f, 14.0f, 14.0f, 2.0f);
        }
    });
}
// A numbered step: a turquoise ring around its white digit.
InterfacePicture stepCircle(const juce::String& name, int number)
{
    // Ring and digit are laid out around the centre (41, 41). The 5-pixel ring lies half outside
    // the disc and spans 3.5 to 78.5, inside the 82 pixels.
    return drawInterfacePicture(name, 82, 82, [number](juce::Graphics& g) {
        g.setColour(C::grey45);
        g.fillEllipse(6.0f, 6.0f, 70.0f, 70.0f);
        g.setColour(C::turquoise);
        g.drawEllipse(6.0f, 6.0f, 70.0f, 70.0f, 5.0f);
        // The digit as strokes, so that no font decides its shape.
        juce::Path digit;
        if (number == 1)
        {
            // The flag and stem are one line; the foot is a separate sub-path, centred under the
            // stem at x 42.
            digit.startNewSubPath(34.0f, 28.0f);
            digit.lineTo(42.0f, 22.0f);
            digit.lineTo(42.0f, 60.0f);
            digit.startNewSubPath(34.0f, 60.0f);
            digit.lineTo(50.0f, 60.0f);
        }
        else if (number == 2)
        {
            digit.startNewSubPath(31.0f, 31.0f);
            // The curve does not reach its control points at y 18: its top is at (31 + 3 * 18 + 3
            // * 18 + 31) / 8 = 21.25.
            digit.cubicTo(31.0f, 18.0f, 51.0f, 18.0f, 51.0f, 31.0f);
            digit.cubicTo(51.0f, 40.0f, 38.0f, 47.0f, 31.0f, 59.0f);
            digit.lineTo(52.0f, 59.0f);
        }
        else
        {
            // Every number other than 1 and 2 ends up here and is drawn as a 3. The second curve
            // reaches (38, 40) going left and the third leaves it going right, which makes the
            // digit's waist.
            digit.startNewSubPath(31.0f, 27.0f);
            digit.cubicTo(34.0f, 18.0f, 51.0f, 19.0f, 50.0f, 30.0f);
            digit.cubicTo(50.0f, 37.0f, 44.0f, 40.0f, 38.0f, 40.0f);
            digit.cubicTo(47.0f, 40.0f, 52.0f, 44.0f, 52.0f, 50.0f);
            digit.cubicTo(52.0f, 62.0f, 33.0f, 63.0f, 30.0f, 54.0f);
        }
        g.setColour(C::text);
        strokeShareIcon(g, digit, 6.0f);
    });
}
} // namespace

// Appends to the list without clearing it. Each name is paired by hand with its draw function or
// flags, so a swapped flag gives a valid picture under the wrong name.
void addSharePictures(InterfacePictureList& out)
{
    out.push_back(drawInterfacePicture("share_row_highlight", 480, 64, [](juce::Graphics& g) {
        g.setColour(C::turquoise.withAlpha(0.35f));
        g.fillRoundedRectangle(0.0f, 0.0f, 480.0f, 64.0f, 10.0f);
        g.setColour(C::turquoise);
        // The solid rim is inset by 1 pixel, so its 2-pixel stroke is not cut off at the picture's
        // edges.
        g.drawRoundedRectangle(1.0f, 1.0f, 478.0f, 62.0f, 10.0f, 2.0f);
    }));
    out.push_back(drawInterfacePicture("share_separator", 480, 4, [](juce::Graphics& g) {
        juce::ColourGradient fade(C::text.withAlpha(0.0f), 0.0f, 0.0f, C::text.withAlpha(0.0f), 480.0f, 0.0f, false);
        // The line fades in from the left edge to x 72 (0.15 * 480), holds 35 percent up to x 408
        // and fades out again at the right edge.
        fade.addColour(0.15, C::text.withAlpha(0.35f));
        fade.addColour(0.85, C::text.withAlpha(0.35f));
        g.setGradientFill(fade);
        g.fillRect(0, 0, 480, 2);
        g.setColour(C::grey32);
        // The dark line below does not fade. Each line is 2 rows high, so each keeps one row at
        // half size.
        g.fillRect(0, 2, 480, 2);
    }));
    out.push_back(shareIcon("share_placeholder", drawSharePlaceholder));
    out.push_back(shareIcon("share_save", drawShareSave));
    out.push_back(shareIcon("share_project", drawShareProject));
    out.push_back(shareIcon("share_preset", drawSharePreset));
    out.push_back(shareIcon("share_follow", drawShareFollow));
    out.push_back(shareIcon("share_newsletter", drawShareNewsletter));
    out.push_back(shareIcon("share_email", drawShareEmail));
    out.push_back(wizardArrow("wizard_arrow_right", true, false));
    out.push_back(wizardArrow("wizard_arrow_right-hover", true, true));
    out.push_back(wizardArrow("wizard_arrow_left", false, false));
    out.push_back(wizardArrow("wizard_arrow_left-hover", false, true));
    out.push_back(wizardDot("wizard_dot", false));
    out.push_back(wizardDot("wizard_dot_selected", true));
    // The same drawings as the two wizard dots, listed again under other names; a change in
    // wizardDot alters both pairs.
    out.push_back(wizardDot("BlueButton", true));
    out.push_back(wizardDot("BlueButtonDisabled", false));
    // The step gives both the name's suffix and the digit. Going past 3 needs a new digit in
    // stepCircle first, since a 4 would be drawn as a 3.
    for (int step = 1; step <= 3; ++step)
        out.push_back(stepCircle("open_circle_" + juce::String(step), step));
}

} // namespace velumbra::resgen
