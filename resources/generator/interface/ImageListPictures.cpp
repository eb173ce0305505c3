// The pictures of the image lists: the opener's shadow, the tiles' shadow,
// number badge and selection frame, the shade under the sliding panel's top
// bar, the bottom inset of the framed list and the panel's "Close" button.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// A soft shadow: rounded plates of falling alpha, widest first, so the shade
// fades out over `spread` pixels around the rectangle.
void softShadow(juce::Graphics& g, juce::Rectangle<float> area, float spread, float corner, float darkest)
{
    const int steps = (int)spread;
    for (int i = steps; i >= 0; --i)
    {
        const float t = 1.0f - (float)i / (float)(steps + 1);
        g.setColour(juce::Colours::black.withAlpha(darkest * t * t / (float)(steps + 1) * 3.0f));
        g.fillRoundedRectangle(area.expanded((float)i), corner + (float)i);
    }
}

// The tile's shadow, stretched over the tile and 8 more pixels each way: the
// tile covers the top-left part, the shade shows right and below it.
InterfacePicture tileShadow()
{
    return drawInterfacePicture("shadow-preset", 220, 220, [](juce::Graphics& g) {
        softShadow(g, {10.0f, 10.0f, 196.0f, 196.0f}, 12.0f, 6.0f, 0.55f);
    });
}

// The opener's shadow, stretched over the opener's inner area.
InterfacePicture openerShadow()
{
    return drawInterfacePicture("shadow-image-list", 100, 100, [](juce::Graphics& g) {
        softShadow(g, {8.0f, 8.0f, 84.0f, 84.0f}, 8.0f, 4.0f, 0.6f);
    });
}

// The frame round the chosen tile: white outside, turquoise inside; shown
// over the tile plus 3 pixels each way (73 pixels for the usual 67-pixel tile).
InterfacePicture selectionFrame()
{
    return drawInterfacePicture("ImageListBorder", 146, 146, [](juce::Graphics& g) {
        g.setColour(C::text);
        g.drawRoundedRectangle(1.0f, 1.0f, 144.0f, 144.0f, 6.0f, 2.0f);
        g.setColour(C::turquoise);
        g.drawRoundedRectangle(4.0f, 4.0f, 138.0f, 138.0f, 4.0f, 4.0f);
    });
}

// The number badge in the middle of a tile: a dark disc with a turquoise rim.
InterfacePicture numberCircle()
{
    return drawInterfacePicture("Thumbnail_Number-Circle", 40, 40, [](juce::Graphics& g) {
        g.setColour(C::grey32.withAlpha(0.85f));
        g.fillEllipse(2.0f, 2.0f, 36.0f, 36.0f);
        g.setColour(C::turquoise);
        g.drawEllipse(3.0f, 3.0f, 34.0f, 34.0f, 2.0f);
    });
}

// The shade under the top edge of the sliding panel, stretched to its width.
InterfacePicture topShadow()
{
    return drawInterfacePicture("bar_top-shadow", 16, 16, [](juce::Graphics& g) {
        g.setGradientFill(juce::ColourGradient(juce::Colours::black.withAlpha(0.55f), 0.0f, 0.0f,
                                               juce::Colours::black.withAlpha(0.0f), 0.0f, 16.0f, false));
        g.fillRect(0, 0, 16, 16);
    });
}

// The bottom of the framed list's inset: the well's bevel (dark left, light
// right, as the other insets) closed by a light edge at the bottom.
InterfacePicture bottomInset()
{
    return drawInterfacePicture("ui_inset-rpanel-bottom", 446, 54, [](juce::Graphics& g) {
        g.setColour(C::grey32);
        g.fillRect(0, 0, 446, 52);
        g.setColour(C::grey40);
        g.fillRect(2, 0, 2, 52);
        g.setColour(C::grey61);
        g.fillRect(442, 0, 2, 52);
        g.fillRect(2, 50, 442, 2);
        g.setColour(C::grey77);
        g.fillRect(444, 0, 2, 54);
        g.fillRect(0, 52, 446, 2);
    });
}

// The panel's "Close" button (its caption is a label over it): a dark
// rounded plate with a grey rim; pressed, filled turquoise.
InterfacePicture closeButton(const juce::String& name, bool down)
{
    return drawInterfacePicture(name, 184, 62, [down](juce::Graphics& g) {
        if (down)
            g.setColour(C::turquoise);
        else
            g.setGradientFill(juce::ColourGradient(C::grey66, 0.0f, 0.0f, C::grey45, 0.0f, 62.0f, false));
        g.fillRoundedRectangle(2.0f, 2.0f, 180.0f, 58.0f, 12.0f);
        g.setColour(down ? C::turquoise.brighter(0.3f) : C::grey32);
        g.drawRoundedRectangle(1.0f, 1.0f, 182.0f, 60.0f, 13.0f, 2.0f);
    });
}
} // namespace

void addImageListPictures(InterfacePictureList& out)
{
    out.push_back(tileShadow());
    out.push_back(openerShadow());
    out.push_back(selectionFrame());
    out.push_back(numberCircle());
    out.push_back(topShadow());
    out.push_back(bottomInset());
    out.push_back(closeButton("butn_iphone-dialog", false));
    out.push_back(closeButton("butn_iphone-dialog-down", true));
}

} // namespace velumbra::resgen
