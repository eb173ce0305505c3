// The main window's top bar: the round buttons' icons (48 x 48, shown at
// 24 x 24 on the "butn_tool" plate), the effect panel's random-style button
// in its three states, the arrows that slide the right-hand panel, the
// render-mode lock, and the splitter bar of the right-hand panel.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

const juce::Colour iconColour = C::text.withAlpha(0.85f);

// Lines of the icons: 4 pixels wide (2 on the screen), rounded ends.
void strokeIcon(juce::Graphics& g, const juce::Path& path, float width = 4.0f)
{
    g.strokePath(path, juce::PathStrokeType(width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

InterfacePicture icon(const juce::String& name, const std::function<void(juce::Graphics&)>& draw)
{
    return drawInterfacePicture(name, 48, 48, [draw](juce::Graphics& g) {
        g.setColour(iconColour);
        draw(g);
    });
}

// A photo: a frame with a mountain and the sun.
void photo(juce::Graphics& g)
{
    juce::Path frame;
    frame.addRoundedRectangle(8.0f, 11.0f, 32.0f, 26.0f, 4.0f);
    strokeIcon(g, frame);
    juce::Path mountain;
    mountain.startNewSubPath(10.0f, 35.0f);
    mountain.lineTo(20.0f, 23.0f);
    mountain.lineTo(27.0f, 30.0f);
    mountain.lineTo(31.0f, 26.0f);
    mountain.lineTo(38.0f, 35.0f);
    mountain.closeSubPath();
    g.fillPath(mountain);
    g.fillEllipse(29.0f, 15.0f, 6.0f, 6.0f);
}

// An arrow down into a tray.
void save(juce::Graphics& g)
{
    juce::Path p;
    p.startNewSubPath(24.0f, 8.0f);
    p.lineTo(24.0f, 28.0f);
    p.startNewSubPath(16.0f, 21.0f);
    p.lineTo(24.0f, 29.0f);
    p.lineTo(32.0f, 21.0f);
    p.startNewSubPath(9.0f, 28.0f);
    p.lineTo(9.0f, 38.0f);
    p.lineTo(39.0f, 38.0f);
    p.lineTo(39.0f, 28.0f);
    strokeIcon(g, p);
}

// Two crop marks crossing at the corners.
void crop(juce::Graphics& g)
{
    juce::Path p;
    p.startNewSubPath(15.0f, 7.0f);
    p.lineTo(15.0f, 33.0f);
    p.lineTo(41.0f, 33.0f);
    p.startNewSubPath(7.0f, 15.0f);
    p.lineTo(33.0f, 15.0f);
    p.lineTo(33.0f, 41.0f);
    strokeIcon(g, p);
}

// A magnifier with a plus or a minus.
void magnifier(juce::Graphics& g, bool plus)
{
    juce::Path p;
    p.addEllipse(8.0f, 8.0f, 24.0f, 24.0f);
    p.startNewSubPath(29.0f, 29.0f);
    p.lineTo(39.0f, 39.0f);
    p.startNewSubPath(14.0f, 20.0f);
    p.lineTo(26.0f, 20.0f);
    if (plus)
    {
        p.startNewSubPath(20.0f, 14.0f);
        p.lineTo(20.0f, 26.0f);
    }
    strokeIcon(g, p);
    g.drawLine(31.0f, 31.0f, 39.0f, 39.0f, 6.0f);
}

// A curved arrow turning back to the left (undo), mirrored for redo.
void turnArrow(juce::Graphics& g, bool mirrored)
{
    juce::Path p;
    p.startNewSubPath(14.0f, 18.0f);
    p.lineTo(28.0f, 18.0f);
    p.cubicTo(42.0f, 18.0f, 42.0f, 38.0f, 28.0f, 38.0f);
    p.lineTo(18.0f, 38.0f);
    p.startNewSubPath(20.0f, 11.0f);
    p.lineTo(13.0f, 18.0f);
    p.lineTo(20.0f, 25.0f);
    if (mirrored)
        p.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, 24.0f, 24.0f));
    strokeIcon(g, p);
}

// A circle with an i.
void info(juce::Graphics& g)
{
    juce::Path p;
    p.addEllipse(7.0f, 7.0f, 34.0f, 34.0f);
    p.startNewSubPath(24.0f, 22.0f);
    p.lineTo(24.0f, 33.0f);
    strokeIcon(g, p);
    g.fillEllipse(21.5f, 13.0f, 5.0f, 5.0f);
}

// Four tiles: the maker's products.
void products(juce::Graphics& g)
{
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            g.fillRoundedRectangle(9.0f + 16.0f * column, 9.0f + 16.0f * row, 13.0f, 13.0f, 3.0f);
}

// A square half painted: the photo beside the painting.
void original(juce::Graphics& g)
{
    juce::Path frame;
    frame.addRoundedRectangle(9.0f, 9.0f, 30.0f, 30.0f, 4.0f);
    strokeIcon(g, frame);
    juce::Path half;
    half.addRoundedRectangle(9.0f, 9.0f, 15.0f, 30.0f, 4.0f, 4.0f, true, false, true, false);
    g.fillPath(half);
}

// A die showing five.
void die(juce::Graphics& g, juce::Rectangle<float> area, float lineWidth)
{
    juce::Path p;
    p.addRoundedRectangle(area, area.getWidth() * 0.2f);
    strokeIcon(g, p, lineWidth);
    const float pip = area.getWidth() * 0.16f;
    for (auto [fx, fy] : {std::pair<float, float>{0.28f, 0.28f}, {0.72f, 0.28f}, {0.5f, 0.5f}, {0.28f, 0.72f},
                          {0.72f, 0.72f}})
        g.fillEllipse(area.getX() + area.getWidth() * fx - pip / 2, area.getY() + area.getHeight() * fy - pip / 2,
                      pip, pip);
}

// A bell.
void news(juce::Graphics& g)
{
    juce::Path p;
    p.startNewSubPath(11.0f, 34.0f);
    p.lineTo(37.0f, 34.0f);
    p.cubicTo(33.0f, 30.0f, 34.0f, 26.0f, 34.0f, 21.0f);
    p.cubicTo(34.0f, 14.0f, 29.0f, 10.0f, 24.0f, 10.0f);
    p.cubicTo(19.0f, 10.0f, 14.0f, 14.0f, 14.0f, 21.0f);
    p.cubicTo(14.0f, 26.0f, 15.0f, 30.0f, 11.0f, 34.0f);
    p.closeSubPath();
    strokeIcon(g, p);
    g.fillEllipse(20.0f, 35.0f, 8.0f, 6.0f);
}

// The effect panel's random-style button (88 x 88, shown at 44 x 44 with
// its top 7 pixels above the title bar): a die in the middle.
InterfacePicture randomStyle(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 88, 88, [colour](juce::Graphics& g) {
        g.setColour(colour);
        die(g, {28.0f, 28.0f, 32.0f, 32.0f}, 4.0f);
    });
}

// The handle that slides the right-hand panel (82 x 60, shown at 41 x 30):
// a dark tab with a chevron pointing the way the panel goes; pressed, a
// lighter tab with a turquoise chevron (also the new-project page's tip arrows).
InterfacePicture panelArrow(const juce::String& name, bool pointsRight, bool pressed = false)
{
    return drawInterfacePicture(name, 82, 60, [pointsRight, pressed](juce::Graphics& g) {
        g.setColour(pressed ? C::grey77 : C::grey58);
        g.fillRoundedRectangle(6.0f, 8.0f, 70.0f, 44.0f, 10.0f);
        g.setColour(C::grey45);
        g.drawRoundedRectangle(5.0f, 7.0f, 72.0f, 46.0f, 11.0f, 2.0f);
        juce::Path chevron;
        chevron.startNewSubPath(36.0f, 20.0f);
        chevron.lineTo(46.0f, 30.0f);
        chevron.lineTo(36.0f, 40.0f);
        if (!pointsRight)
            chevron.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, 41.0f, 30.0f));
        g.setColour(pressed ? C::turquoise : iconColour);
        strokeIcon(g, chevron, 5.0f);
    });
}

// The render-mode lock, open or closed.
InterfacePicture padlock(const juce::String& name, bool locked)
{
    return drawInterfacePicture(name, 48, 48, [locked](juce::Graphics& g) {
        g.setColour(locked ? C::turquoise : iconColour);
        g.fillRoundedRectangle(11.0f, 22.0f, 26.0f, 18.0f, 4.0f);
        juce::Path shackle;
        shackle.startNewSubPath(17.0f, 22.0f);
        shackle.lineTo(17.0f, 15.0f);
        shackle.cubicTo(17.0f, 6.0f, 31.0f, 6.0f, 31.0f, 15.0f);
        shackle.lineTo(31.0f, locked ? 22.0f : 17.0f);
        if (!locked)
            shackle.applyTransform(juce::AffineTransform::translation(8.0f, -3.0f));
        strokeIcon(g, shackle);
    });
}
} // namespace

void addTopBarPictures(InterfacePictureList& out)
{
    out.push_back(icon("tool_get-photo", photo));
    out.push_back(icon("tool_save", save));
    out.push_back(icon("tool_crop", crop));
    out.push_back(icon("tool_zoom-in", [](juce::Graphics& g) { magnifier(g, true); }));
    out.push_back(icon("tool_zoom-out", [](juce::Graphics& g) { magnifier(g, false); }));
    out.push_back(icon("tool_undo", [](juce::Graphics& g) { turnArrow(g, false); }));
    out.push_back(icon("tool_redo", [](juce::Graphics& g) { turnArrow(g, true); }));
    out.push_back(icon("tool_info", info));
    out.push_back(icon("tool_products", products));
    out.push_back(icon("tool_original", original));
    out.push_back(icon("tool_randomize", [](juce::Graphics& g) { die(g, {9.0f, 9.0f, 30.0f, 30.0f}, 4.0f); }));
    out.push_back(icon("tool_news", news));
    out.push_back(randomStyle("tool_random-style_light", C::text.withAlpha(0.7f)));
    out.push_back(randomStyle("tool_random-style-hover_light", C::text));
    out.push_back(randomStyle("tool_random-style-hover", C::turquoise));
    out.push_back(panelArrow("ui_arrow-right", true));
    out.push_back(panelArrow("ui_arrow-left", false));
    out.push_back(panelArrow("ui_arrow-right_down", true, true));
    out.push_back(panelArrow("ui_arrow-left_down", false, true));
    out.push_back(padlock("icon_Mtab_unlock", false));
    out.push_back(padlock("icon_Mtab_lock", true));
    // The splitter bar: lit at the top, darker below, stretched to the bar.
    out.push_back(drawInterfacePicture("tab_breaker_bar_gradient", 16, 16, [](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(C::grey77, 0.0f, 0.0f, C::grey45, 0.0f, 16.0f, false));
        g.fillRect(0, 0, 16, 16);
        g.setColour(juce::Colour(96, 96, 96));
        g.fillRect(0, 0, 16, 2);
        g.setColour(C::grey32);
        g.fillRect(0, 14, 16, 2);
    }));
    out.push_back(drawInterfacePicture("tab_breaker_bar_dot", 12, 12, [](juce::Graphics& g) {
        g.setColour(C::text.withAlpha(0.6f));
        g.fillEllipse(1.0f, 1.0f, 10.0f, 10.0f);
    }));
}

} // namespace velumbra::resgen
