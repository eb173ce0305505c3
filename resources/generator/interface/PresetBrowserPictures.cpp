// The preset browser's pictures: the thumbnail icons (delete, hearts, the
// layered badge), the tab row (header strip and tabs in three variants), the
// tab scroll arrows, the hide and show tabs, the corner buttons and the app
// bar segments.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// Grey stops for the tab row's vertical gradients, light above and darker below. The selected app
// segments also use tabLight as a flat fill, so changing it recolours them too.
const juce::Colour tabLight(186, 186, 186);
const juce::Colour tabLightLow(160, 160, 160);
const juce::Colour tabEdge(118, 118, 118);

// Builds a closed outline from four cubic curves, starting at the bottom point and going up the
// left lobe, into the notch and down the right. The right half repeats the left with the x offsets
// negated, so a change to one side needs the same change on the other.
juce::Path heartPath(float cx, float cy, float size)
{
    // Two lobes and a point, drawn inside size x size around the centre.
    juce::Path p;
    const float s = size;
    // Reference height of the lobes. With cy 24 and size 38 it is 13.36; the notch then lies at
    // 15.64 and the bottom point at 39.96.
    const float top = cy - s * 0.28f;
    p.startNewSubPath(cx, cy + s * 0.42f);
    // The control points 0.55 of the size to the side lie outside the square, but the curve only
    // bends towards them and does not reach them.
    p.cubicTo(cx - s * 0.55f, cy + s * 0.02f, cx - s * 0.52f, top - s * 0.30f, cx - s * 0.25f, top - s * 0.18f);
    p.cubicTo(cx - s * 0.10f, top - s * 0.13f, cx - s * 0.02f, top - s * 0.02f, cx, top + s * 0.06f);
    p.cubicTo(cx + s * 0.02f, top - s * 0.02f, cx + s * 0.10f, top - s * 0.13f, cx + s * 0.25f, top - s * 0.18f);
    p.cubicTo(cx + s * 0.52f, top - s * 0.30f, cx + s * 0.55f, cy + s * 0.02f, cx, cy + s * 0.42f);
    p.closeSubPath();
    return p;
}

// Draws both hearts from one path, so the outline and the filled form cover the same place when
// one replaces the other.
InterfacePicture heart(const juce::String& name, bool filled)
{
    return drawInterfacePicture(name, 46, 46, [filled](juce::Graphics& g) {
        const auto path = heartPath(23.0f, 24.0f, 38.0f);
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        // The shadow is the same path moved 1.5 pixels down; it has to come first so that the
        // heart covers all but its lower edge.
        g.fillPath(path, juce::AffineTransform::translation(0.0f, 1.5f));
        if (filled)
        {
            g.setColour(C::badgeRed);
            g.fillPath(path);
        }
        else
        {
            // The empty heart is only tinted, so whatever lies beneath still shows through.
            g.setColour(C::grey32.withAlpha(0.45f));
            g.fillPath(path);
        }
        g.setColour(C::text);
        // A stroke lies half on each side of the path. The empty heart gets the wider one because
        // its outline has to carry the shape.
        g.strokePath(path, juce::PathStrokeType(filled ? 2.0f : 3.0f));
    });
}

InterfacePicture deleteIcon()
{
    return drawInterfacePicture("preset_delete_icon", 46, 46, [](juce::Graphics& g) {
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        // The shadow sits 2 pixels below the plate and ends at row 44, which still fits in the 46
        // rows. The plate's centre is therefore (23, 22), slightly above the picture's own.
        g.fillEllipse(3.0f, 4.0f, 40.0f, 40.0f);
        g.setColour(C::grey77);
        g.fillEllipse(3.0f, 2.0f, 40.0f, 40.0f);
        g.setColour(C::text);
        // Inset by 1 pixel, so the 2-pixel rim ends exactly at the plate's edge (3 to 43 across).
        g.drawEllipse(4.0f, 3.0f, 38.0f, 38.0f, 2.0f);
        g.strokePath(crossPath(15.0f, 14.0f, 16.0f), juce::PathStrokeType(4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

InterfacePicture layeredBadge()
{
    return drawInterfacePicture("preset_layered_badge", 46, 46, [](juce::Graphics& g) {
        // Draws one sheet with shadow, fill and rim, in that order. The rim is inset by 1 pixel,
        // so its 2-pixel stroke stays inside the 26-pixel square.
        auto square = [&g](float x, float y, juce::Colour fill) {
            g.setColour(juce::Colours::black.withAlpha(0.35f));
            g.fillRoundedRectangle(x, y + 1.5f, 26.0f, 26.0f, 4.0f);
            g.setColour(fill);
            g.fillRoundedRectangle(x, y, 26.0f, 26.0f, 4.0f);
            g.setColour(C::text);
            g.drawRoundedRectangle(x + 1.0f, y + 1.0f, 24.0f, 24.0f, 3.0f, 2.0f);
        };
        square(4.0f, 4.0f, C::grey58);
        // Drawn second so that it and its shadow cover the back sheet. The sheets span 4 to 30 and
        // 16 to 42, an overlap of 14 pixels both ways.
        square(16.0f, 16.0f, C::turquoise);
    });
}

// The header strip behind the tabs and the tabs themselves are shown at
// half size, 28 pixels high. Variant: 0 plain, 1 app bar, 2 touch.
juce::Colour variantShade(int variant, juce::Colour c)
{
    // Any variant other than 1 or 2 leaves the colour unchanged. For tabLight, 186 becomes about
    // 166 in the app bar and about 190 for touch.
    return variant == 1 ? c.darker(0.12f) : variant == 2 ? c.brighter(0.06f) : c;
}

juce::String variantName(const juce::String& name, int variant)
{
    // The suffix goes on last, after the _end and _selected parts that tab() adds:
    // "preset_tab_end_selected_appbar".
    return variant == 1 ? name + "_appbar" : variant == 2 ? name + "_touch" : name;
}

InterfacePicture tabHeader(int variant)
{
    return drawInterfacePicture(variantName("preset_tab_header", variant), 214, 56, [variant](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(variantShade(variant, tabLight), 0.0f, 0.0f,
                                               variantShade(variant, tabLightLow), 0.0f, 56.0f, false));
        // Without an argument, fillAll paints with the current fill, here the gradient set just
        // before.
        g.fillAll();
        g.setColour(juce::Colours::white.withAlpha(0.35f));
        g.fillRect(0, 0, 214, 2);
        g.setColour(tabEdge.darker(0.3f));
        // The tabs draw the same line in the same colour and rows (52 to 55), so it runs on
        // unbroken where tabs and bare strip meet.
        g.fillRect(0, 52, 214, 4);
    });
}

InterfacePicture tab(int variant, bool selected, bool end)
{
    juce::String name = end ? "preset_tab_end" : "preset_tab";
    if (selected)
        name << "_selected";
    return drawInterfacePicture(variantName(name, variant), 214, 56, [=](juce::Graphics& g) {
        // A selected tab ignores the variant: its three pictures look the same and differ only in
        // name.
        const juce::Colour top = selected ? C::turquoise : variantShade(variant, tabLight);
        const juce::Colour bottom = selected ? C::turquoise.darker(0.25f) : variantShade(variant, tabLightLow);
        juce::Path shape;
        // The flags are top left, top right, bottom left and bottom right, so only an end tab is
        // rounded, and only on its right. The shape stops at row 52 to leave room for the line
        // below.
        shape.addRoundedRectangle(0.0f, 0.0f, 214.0f, 52.0f, 8.0f, 8.0f, false, end, false, end);
        g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, bottom, 0.0f, 52.0f, false));
        g.fillPath(shape);
        g.setColour(juce::Colours::white.withAlpha(selected ? 0.25f : 0.4f));
        // On an end tab the highlight stops 8 pixels early, where the rounded corner starts;
        // otherwise it would stick out past the curve.
        g.fillRect(0, 0, end ? 206 : 214, 2);
        // The separator on the right (a rounded end closes the row).
        g.setColour(tabEdge);
        if (end)
            g.strokePath(shape, juce::PathStrokeType(2.0f));
        else
            g.fillRect(212, 6, 2, 40);
        g.setColour(tabEdge.darker(0.3f));
        // Painted last, so it covers the lower half of the end tab's rim.
        g.fillRect(0, 52, 214, 4);
    });
}

// vertical decides which of pointsLeft and pointsUp is read. A fully transparent plate colour
// leaves the plate out, so only the chevron is drawn.
InterfacePicture chevronPicture(const juce::String& name, int w, int h, bool pointsLeft, bool pointsUp,
                                bool vertical, juce::Colour plate, juce::Colour stroke)
{
    return drawInterfacePicture(name, w, h, [=](juce::Graphics& g) {
        if (!plate.isTransparent())
        {
            g.setColour(plate);
            g.fillRoundedRectangle(4.0f, 4.0f, (float)w - 8.0f, (float)h - 8.0f, 10.0f);
        }
        // a is half the chevron's depth along its direction, b half its spread across it.
        const float cx = w * 0.5f, cy = h * 0.5f, a = 9.0f, b = 16.0f;
        juce::Path chevron;
        if (vertical)
        {
            const float dir = pointsUp ? -1.0f : 1.0f;
            chevron.startNewSubPath(cx - b, cy - dir * a);
            chevron.lineTo(cx, cy + dir * a);
            chevron.lineTo(cx + b, cy - dir * a);
        }
        else
        {
            // In a 60 x 60 picture pointing left, dir is -1 and the line runs (39, 14), (21, 30),
            // (39, 46).
            const float dir = pointsLeft ? -1.0f : 1.0f;
            chevron.startNewSubPath(cx - dir * a, cy - b);
            chevron.lineTo(cx + dir * a, cy);
            chevron.lineTo(cx - dir * a, cy + b);
        }
        g.setColour(stroke);
        g.strokePath(chevron, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

// The hide and show tabs: a rounded tab on the panel's top left corner with a
// chevron; hide points down, show points up.
InterfacePicture hideShowTab(const juce::String& name, bool up, juce::Colour fill)
{
    return drawInterfacePicture(name, 82, 60, [=](juce::Graphics& g) {
        juce::Path shape;
        // The show tab is rounded at its top corners, the hide tab at its bottom ones. The shape
        // is 80 wide in an 82-wide picture, which leaves room for the right rim's outer half.
        shape.addRoundedRectangle(0.0f, 0.0f, 80.0f, 60.0f, 12.0f, 12.0f, up, up, !up, !up);
        g.setColour(fill);
        g.fillPath(shape);
        g.setColour(C::grey32);
        g.strokePath(shape, juce::PathStrokeType(2.0f));
        // y grows downwards, so dir 1 points down: the hide chevron runs (26, 23), (40, 37), (54,
        // 23).
        const float cx = 40.0f, cy = 30.0f, a = 7.0f, b = 14.0f, dir = up ? -1.0f : 1.0f;
        juce::Path chevron;
        chevron.startNewSubPath(cx - b, cy - dir * a);
        chevron.lineTo(cx, cy + dir * a);
        chevron.lineTo(cx + b, cy - dir * a);
        g.setColour(C::text);
        g.strokePath(chevron, juce::PathStrokeType(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    });
}

// The corner buttons: a round plate with a symbol; pressed, the plate is turquoise.
InterfacePicture cornerButton(const juce::String& name, bool down, const std::function<void(juce::Graphics&)>& symbol)
{
    // The lambda captures by value and so holds its own copy of the symbol function. Plate and
    // symbols share the centre (44, 44), to which the symbols' fixed coordinates are tied.
    return drawInterfacePicture(name, 88, 88, [=](juce::Graphics& g) {
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillEllipse(12.0f, 14.0f, 64.0f, 64.0f);
        g.setColour(down ? C::turquoise : C::grey58);
        g.fillEllipse(12.0f, 12.0f, 64.0f, 64.0f);
        g.setColour(down ? C::text : C::grey32);
        g.drawEllipse(13.0f, 13.0f, 62.0f, 62.0f, 2.0f);
        // The symbols count on this colour being set and start drawing without choosing one. They
        // run last, so a symbol may change the colour freely.
        g.setColour(C::text);
        symbol(g);
    });
}

void saveSymbol(juce::Graphics& g)
{
    // Two bars 34 long and 6 wide cross at (44, 44) to form a plus.
    g.fillRoundedRectangle(41.0f, 27.0f, 6.0f, 34.0f, 3.0f);
    g.fillRoundedRectangle(27.0f, 41.0f, 34.0f, 6.0f, 3.0f);
}

void removeSymbol(juce::Graphics& g)
{
    // A bin: lid, handle and a body with three grooves.
    g.fillRoundedRectangle(28.0f, 29.0f, 32.0f, 5.0f, 2.0f);
    // The handle overlaps the lid by one row so that they join, while the body starts 2 pixels
    // below the lid to keep a visible gap.
    g.fillRoundedRectangle(39.0f, 25.0f, 10.0f, 5.0f, 2.0f);
    juce::Path body;
    body.addRoundedRectangle(31.0f, 36.0f, 26.0f, 28.0f, 3.0f);
    g.fillPath(body);
    // The unpressed plate has this same grey, so on it the grooves look cut through the bin.
    g.setColour(C::grey58);
    // The grooves are 2 wide and 4 apart, with 6 pixels left on each side of the body (31 to 57).
    for (float x : {37.0f, 43.0f, 49.0f})
        g.fillRect(x, 40.0f, 2.0f, 20.0f);
}

void randomizeSymbol(juce::Graphics& g)
{
    // A die showing five: one dot in the centre and four at 9 pixels from it in x and y, each 6
    // across.
    g.drawRoundedRectangle(27.0f, 27.0f, 34.0f, 34.0f, 6.0f, 3.0f);
    for (auto p : {juce::Point<float>(35.0f, 35.0f), juce::Point<float>(44.0f, 44.0f),
                   juce::Point<float>(53.0f, 53.0f), juce::Point<float>(53.0f, 35.0f),
                   juce::Point<float>(35.0f, 53.0f)})
        g.fillEllipse(p.x - 3.0f, p.y - 3.0f, 6.0f, 6.0f);
}

InterfacePicture appSegment(bool selected, bool end)
{
    juce::String name = end ? "preset_app_segment_end" : "preset_app_segment";
    if (selected)
        name << "_selected";
    return drawInterfacePicture(name, 202, 60, [=](juce::Graphics& g) {
        juce::Path shape;
        // The segment leaves 4 empty rows above and below. As with the tabs, only an end segment
        // is rounded, on its right, and it gets a full rim in place of the separator.
        shape.addRoundedRectangle(0.0f, 4.0f, 202.0f, 52.0f, 8.0f, 8.0f, false, end, false, end);
        g.setColour(selected ? tabLight : C::grey58);
        g.fillPath(shape);
        g.setColour(C::grey32);
        if (end)
            g.strokePath(shape, juce::PathStrokeType(2.0f));
        else
            g.fillRect(200, 10, 2, 40);
    });
}
} // namespace

// Appends to the list without clearing it. The name strings are built here and in the helpers, so
// a changed suffix changes the name under which a picture is listed.
void addPresetBrowserPictures(InterfacePictureList& out)
{
    out.push_back(deleteIcon());
    out.push_back(heart("preset_heart", false));
    out.push_back(heart("preset_heart_filled", true));
    out.push_back(layeredBadge());
    // Five pictures for each variant, 15 in all: the header, then the tab plain and selected, then
    // the end tab plain and selected.
    for (int variant = 0; variant < 3; ++variant)
    {
        out.push_back(tabHeader(variant));
        out.push_back(tab(variant, false, false));
        out.push_back(tab(variant, true, false));
        out.push_back(tab(variant, false, true));
        out.push_back(tab(variant, true, true));
    }
    // Makes chevronPicture skip the plate, so the normal and hovered arrows differ only in stroke
    // colour; the pressed one gets a half-transparent plate.
    const auto none = juce::Colours::transparentBlack;
    for (bool left : {true, false})
    {
        const juce::String side = left ? "preset_arrow_left" : "preset_arrow_right";
        out.push_back(chevronPicture(side, 60, 60, left, false, false, none, C::grey53));
        out.push_back(chevronPicture(side + "_over", 60, 60, left, false, false, none, C::grey32));
        out.push_back(chevronPicture(side + "_down", 60, 60, left, false, false, C::turquoise.withAlpha(0.5f),
                                     C::grey32));
    }
    out.push_back(hideShowTab("preset_hide", false, C::grey66));
    out.push_back(hideShowTab("preset_hide_appbar", false, C::grey53));
    out.push_back(hideShowTab("preset_show", true, C::grey66));
    for (bool down : {false, true})
    {
        const juce::String suffix = down ? "_down" : "";
        out.push_back(cornerButton("preset_save" + suffix, down, saveSymbol));
        out.push_back(cornerButton("preset_remove" + suffix, down, removeSymbol));
        out.push_back(cornerButton("preset_randomize" + suffix, down, randomizeSymbol));
    }
    out.push_back(appSegment(false, false));
    out.push_back(appSegment(true, false));
    out.push_back(appSegment(false, true));
    out.push_back(appSegment(true, true));
}

} // namespace velumbra::resgen
