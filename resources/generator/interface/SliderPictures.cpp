// The slider thumb, the tick at the centre of the -1 to 1 slider's track and
// the bars of the colour dialog's Done button.
#include "resources/generator/interface/InterfacePictureMaker.h"

namespace velumbra::resgen
{
namespace
{
namespace C = InterfaceColours;

// A flat grey disc with a light rim at its upper left and a soft shadow at
// its lower right, transparent outside; shown at half its size (the toolkit's
// 38-pixel thumb shows 19 x 19, the larger 46-pixel one 23 x 23).
InterfacePicture sliderThumb(const juce::String& name, int size)
{
    return drawInterfacePicture(
        name, size, size,
        [size](juce::Graphics& g)
        {
            // Drawn on the 38-pixel grid, scaled to the picture's size.
            g.addTransform(juce::AffineTransform::scale((float)size / 38.0f));
            // The shadow: rings that fade outwards, offset down and right.
            for (int ring = 0; ring < 4; ++ring)
            {
                const float grow = (float)ring;
                g.setColour(juce::Colours::black.withAlpha(0.16f - 0.035f * (float)ring));
                g.fillEllipse(5.0f - grow, 6.0f - grow, 30.0f + 2.0f * grow, 30.0f + 2.0f * grow);
            }
            const juce::Rectangle<float> disc(4.0f, 4.0f, 30.0f, 30.0f);
            g.setColour(juce::Colour(142, 144, 143));
            g.fillEllipse(disc);
            // The rim: light towards the upper left, fading to nothing at the lower right.
            g.setGradientFill(juce::ColourGradient(juce::Colour(226, 228, 227), 8.0f, 8.0f,
                                                   juce::Colour(142, 144, 143).withAlpha(0.0f), 28.0f, 28.0f,
                                                   false));
            g.drawEllipse(disc.reduced(1.0f), 2.0f);
            g.setColour(C::grey77.withAlpha(0.8f));
            g.drawEllipse(disc.expanded(0.5f), 1.0f);
        });
}

// Two opaque columns: the darker left, the lighter right.
InterfacePicture centreTick()
{
    return drawInterfacePicture("ui_slider_centre_tick", 2, 35,
                                [](juce::Graphics& g)
                                {
                                    g.setColour(juce::Colour(144, 144, 144));
                                    g.fillRect(0, 0, 1, 35);
                                    g.setColour(juce::Colour(228, 228, 228));
                                    g.fillRect(1, 0, 1, 35);
                                });
}
// A rounded bar with a 2-pixel rim, 97 x 31 when shown.
InterfacePicture dialogBar(const juce::String& name, juce::Colour fill, juce::Colour rim)
{
    return drawInterfacePicture(name, 194, 62,
                                [=](juce::Graphics& g)
                                {
                                    g.setColour(fill);
                                    g.fillRoundedRectangle(2.0f, 2.0f, 190.0f, 58.0f, 12.0f);
                                    g.setColour(rim);
                                    g.drawRoundedRectangle(1.0f, 1.0f, 192.0f, 60.0f, 13.0f, 2.0f);
                                });
}
} // namespace

void addSliderPictures(InterfacePictureList& out)
{
    out.push_back(sliderThumb("ui_slider_thumb_phone", 38));
    out.push_back(sliderThumb("ui_slider-thumb", 46));
    out.push_back(centreTick());
    out.push_back(dialogBar("butn_blu-dialog-r", juce::Colour(30, 92, 128), juce::Colour(44, 122, 160)));
    out.push_back(dialogBar("butn_blu-dialog-r-down", juce::Colour(81, 160, 212), C::turquoise));
}

} // namespace velumbra::resgen
