// The layers panel: its header buttons, row and sub-row backgrounds with the
// drag grip, the visibility dots, the canvas lock, the name bar and the
// shadow under a dragged row.
//
// The grip dots of a row lie over the area that picks the row up (shown
// pixels x 88-163, y 2-10 of a 41-pixel row; twice that here).
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

const juce::Colour rowGrey(196, 196, 198);
const juce::Colour rowCyan(170, 226, 234);
const juce::Colour pressedGrey(90, 90, 90);

// A header button, 70 x 88: the symbol centred in the upper 70 x 70 square.
InterfacePicture headerButton(const juce::String& name, bool pressed,
                              const std::function<void(juce::Graphics&)>& symbol)
{
    return drawInterfacePicture(name, 70, 88, [=](juce::Graphics& g) {
        g.setColour(pressed ? pressedGrey : C::text);
        symbol(g);
    });
}

void addHeaderButtons(InterfacePictureList& out)
{
    for (bool pressed : {false, true})
    {
        const juce::String suffix = pressed ? "_down" : "";
        out.push_back(headerButton("layers_add" + suffix, pressed, [](juce::Graphics& g) {
            g.fillRect(33, 24, 4, 36);
            g.fillRect(17, 40, 36, 4);
        }));
        out.push_back(headerButton("layers_add_sub" + suffix, pressed, [](juce::Graphics& g) {
            // The letters f and x as strokes (no font: the same pixels everywhere).
            juce::Path letters;
            letters.startNewSubPath(26.0f, 54.0f);
            letters.lineTo(26.0f, 30.0f);
            letters.quadraticTo(26.0f, 22.0f, 34.0f, 22.0f);
            letters.startNewSubPath(19.0f, 36.0f);
            letters.lineTo(33.0f, 36.0f);
            letters.startNewSubPath(38.0f, 36.0f);
            letters.lineTo(52.0f, 54.0f);
            letters.startNewSubPath(52.0f, 36.0f);
            letters.lineTo(38.0f, 54.0f);
            g.strokePath(letters, juce::PathStrokeType(4.0f));
            juce::Path arrow;
            arrow.addTriangle(27.0f, 62.0f, 43.0f, 62.0f, 35.0f, 70.0f);
            g.fillPath(arrow);
        }));
        out.push_back(headerButton("layers_remove" + suffix, pressed, [](juce::Graphics& g) {
            g.fillRect(17, 40, 36, 4);
        }));
        out.push_back(headerButton("layers_duplicate" + suffix, pressed, [](juce::Graphics& g) {
            g.drawRect(16, 22, 26, 26, 3);
            g.fillRect(26, 32, 28, 28);
        }));
    }
}

// A row background: a rounded bar, a thin white line near its left end and
// the grip's dots at the top centre.
InterfacePicture rowBackground(const juce::String& name, int width, int height, juce::Colour fill)
{
    return drawInterfacePicture(name, width, height, [=](juce::Graphics& g) {
        g.setColour(fill);
        g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, 6.0f);
        g.setColour(C::text);
        g.fillRect(66, 10, 2, height - 20);
        g.setColour(fill.darker(0.45f));
        // Dots from x 180 to 322, centred on y 12 (shown: x 90-161, y 6).
        for (int x = 180; x <= 322; x += 10)
            g.fillEllipse((float)x - 2.0f, 10.0f, 4.0f, 4.0f);
    });
}

InterfacePicture dot(const juce::String& name, const std::function<void(juce::Graphics&)>& draw)
{
    return drawInterfacePicture(name, 40, 40, draw);
}

void addRowPictures(InterfacePictureList& out)
{
    out.push_back(rowBackground("layers_row", 512, 82, rowGrey));
    out.push_back(rowBackground("layers_row_selected", 512, 82, rowCyan));
    out.push_back(rowBackground("layers_subrow", 508, 52, rowGrey.brighter(0.08f)));
    out.push_back(rowBackground("layers_subrow_selected", 508, 52, rowCyan.brighter(0.08f)));

    out.push_back(dot("layers_visible", [](juce::Graphics& g) {
        g.setColour(C::text);
        g.drawEllipse(4.0f, 4.0f, 32.0f, 32.0f, 4.0f);
        g.setColour(C::turquoise);
        g.fillEllipse(11.0f, 11.0f, 18.0f, 18.0f);
    }));
    out.push_back(dot("layers_hidden", [](juce::Graphics& g) {
        g.setColour(C::grey66);
        g.fillEllipse(11.0f, 11.0f, 18.0f, 18.0f);
    }));
    out.push_back(dot("layers_visible_parent_hidden", [](juce::Graphics& g) {
        g.setColour(juce::Colour(150, 150, 150));
        g.fillEllipse(11.0f, 11.0f, 18.0f, 18.0f);
    }));
    out.push_back(dot("layers_canvas_lock", [](juce::Graphics& g) {
        g.setColour(juce::Colour(110, 110, 112));
        g.drawRoundedRectangle(12.0f, 5.0f, 16.0f, 20.0f, 8.0f, 4.0f);
        g.fillRoundedRectangle(8.0f, 17.0f, 24.0f, 19.0f, 3.0f);
    }));

    out.push_back(drawInterfacePicture("layers_name_back", 184, 36, [](juce::Graphics& g) {
        g.setColour(C::grey58);
        g.fillRoundedRectangle(0.0f, 0.0f, 184.0f, 36.0f, 18.0f);
    }));
    out.push_back(drawInterfacePicture("layers_drag_shadow", 82, 16, [](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 0.0f, 0.0f,
                                               juce::Colours::black.withAlpha(0.0f), 0.0f, 16.0f, false));
        g.fillRect(0, 0, 82, 16);
    }));
}
} // namespace

void addLayersPanelPictures(InterfacePictureList& out)
{
    addHeaderButtons(out);
    addRowPictures(out);
}

} // namespace velumbra::resgen
