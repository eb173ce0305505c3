#pragma once

#include <memory>

#include "widgets/SxSlider.h"

// The toolkit's slider look with a hue track: the colour wheel's hues, red
// through yellow, green, cyan, blue and magenta back to red, between two
// small translucent white triangles that point at the value from the top and
// bottom edges. The thumb radius is 10 for every slider.
//
// It also carries three further drawing routines for linear sliders that no
// look installs yet: the toolkit's thumb picture at a third of its size, the
// larger thumb picture at half its size, and a dark rounded track.
class SxHueSelectSliderLookAndFeel : public SxSliderLookAndFeel
{
  public:
    SxHueSelectSliderLookAndFeel();

    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override { return 10; }

    // "ui_slider_thumb_phone" at a third of its size, centred on the value;
    // half opaque while the slider is disabled.
    void drawSmallPictureThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               juce::Slider::SliderStyle, juce::Slider&);
    // "ui_slider-thumb" at half its size, opaque whether enabled or not.
    void drawLargePictureThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               juce::Slider::SliderStyle, juce::Slider&);
    // A dark rounded track, lit left of the value on a horizontal slider.
    void drawDarkTrack(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                       juce::Slider::SliderStyle, juce::Slider&);
};

// A captioned bound slider whose value 0 to 1 reads as a hue (67 high, 10 in
// from its parent's left). The row owns its look, which survives enabling
// and disabling. Clicks of buttons the owner makes the row listen to go to
// controlCallback.
class SxHueSelectionSlider : public SxSlider, public juce::Button::Listener, public SxControlChangedCallback
{
  public:
    SxHueSelectionSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText);
    // The slider goes before its look.
    ~SxHueSelectionSlider() override;

    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component*) override {}

    SxControlChangedCallback* controlCallback = nullptr;

  private:
    std::unique_ptr<SxHueSelectSliderLookAndFeel> hueLook;
};
