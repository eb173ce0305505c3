// The buttons of the colour-history controls, grey when idle and turquoise
// while pressed ("_down"): add a colour (a plus in a ring), delete one (a
// minus in a ring) and the palette menu (two overlapping swatch cards). The
// "_lessSpace" pair of the picker row is drawn tighter (44 x 56 and 44 x 44,
// shown at half size); the selector panel's buttons are 70 x 88.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

const juce::Colour idleGrey(168, 168, 168);

// A ring of the given radius round the centre with a plus (or a minus).
void drawRingSign(juce::Graphics& g, juce::Point<float> centre, float radius, bool plus, juce::Colour colour)
{
    g.setColour(colour);
    const float stroke = radius * 0.2f;
    g.drawEllipse(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, stroke);
    const float arm = radius * 0.5f;
    g.fillRoundedRectangle(centre.x - arm, centre.y - stroke * 0.5f, 2.0f * arm, stroke, stroke * 0.5f);
    if (plus)
        g.fillRoundedRectangle(centre.x - stroke * 0.5f, centre.y - arm, stroke, 2.0f * arm, stroke * 0.5f);
}

// centreX: where the ring sits across the picture, as a share of its width.
InterfacePicture ringPicture(const juce::String& name, int width, int height, float radius, float centreX,
                             bool plus, juce::Colour colour)
{
    return drawInterfacePicture(name, width, height, [=](juce::Graphics& g) {
        drawRingSign(g, {width * centreX, height * 0.5f}, radius, plus, colour);
    });
}

// Two swatch cards, the back one offset up and right, each with three bands.
InterfacePicture cardsPicture(const juce::String& name, juce::Colour colour)
{
    return drawInterfacePicture(name, 70, 88, [colour](juce::Graphics& g) {
        const float w = 30.0f, h = 36.0f;
        for (int card = 0; card < 2; ++card)
        {
            const float x = card == 0 ? 26.0f : 16.0f, y = card == 0 ? 18.0f : 30.0f;
            juce::Path outline;
            outline.addRoundedRectangle(x, y, w, h, 4.0f);
            if (card == 1)
            {
                g.setColour(C::grey53);
                g.fillPath(outline);
            }
            g.setColour(colour);
            g.strokePath(outline, juce::PathStrokeType(3.0f));
            for (int band = 0; band < 3; ++band)
                g.fillRect(x + 6.0f, y + 7.0f + band * 9.0f, w - 12.0f, 4.0f);
        }
    });
}
} // namespace

void addColourHistoryPictures(InterfacePictureList& out)
{
    for (bool down : {false, true})
    {
        const auto colour = down ? C::turquoise : idleGrey;
        const juce::String suffix = down ? "_down" : "";
        out.push_back(ringPicture("tool_M_add_lessSpace" + suffix, 44, 56, 16.0f, 0.5f, true, colour));
        out.push_back(ringPicture("tool_M_delete_lessSpace" + suffix, 44, 44, 13.0f, 0.5f, false, colour));
        // The panels place these buttons to overhang their right edge by a
        // few pixels: the rings sit left of the middle to stay inside.
        out.push_back(ringPicture("tool_M_add" + suffix, 70, 88, 20.0f, 0.39f, true, colour));
        out.push_back(ringPicture("tool_M_delete" + suffix, 70, 88, 20.0f, 0.39f, false, colour));
        out.push_back(cardsPicture("tool_M_layer_duplicate" + suffix, colour));
    }
}

} // namespace velumbra::resgen
