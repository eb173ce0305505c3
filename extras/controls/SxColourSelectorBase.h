#pragma once

#include <array>
#include <vector>

#include <juce_gui_extra/juce_gui_extra.h>

// The toolkit's colour selector: a saturation and brightness square for the
// current hue with a vertical hue strip at the right edge, optional red,
// green, blue and alpha sliders, an optional preview of the colour and
// optional swatches that subclasses supply. It keeps one colour and
// broadcasts a change message (asynchronously) when it changes: dragging in
// the square or the strip broadcasts once on release, a slider when its drag
// ends; with notifyOnEveryChange every change broadcasts.
class SxColourSelectorBase : public juce::Component, public juce::ChangeBroadcaster, public juce::Slider::Listener
{
  public:
    // Section flags, combinable.
    enum Sections
    {
        showAlphaChannel = 1, // the alpha slider shows and colours keep their alpha
        showColourPreview = 2,
        showChannelSliders = 4,
        showColourSpace = 8,
    };

    SxColourSelectorBase(int sections, int edgeGap, int colourSpaceGap);
    ~SxColourSelectorBase() override;

    // The colour, with alpha 255 without the alpha section.
    juce::Colour getCurrentColour() const;
    // Nothing when c is the colour already; else takes it (opaque without the
    // alpha section) and broadcasts when notify.
    void setCurrentColour(juce::Colour c, bool notify);
    // Both clamp to 0..1 and do nothing when unchanged.
    void setHue(float h, bool notify);
    void setSaturationAndBrightness(float s, float v, bool notify);

    float getHue() const { return hue; }
    float getSaturation() const { return saturation; }
    float getBrightness() const { return brightness; }

    // Swatches: none here; subclasses offer them.
    virtual int getNumSwatches() const { return 0; }
    virtual juce::Colour getSwatchColour(int index) const;
    virtual void setSwatchColour(int index, juce::Colour colour) {}

    void paint(juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;

    class ColourSpaceView;
    class HueSelectorComp;
    class SwatchComponent;
    class ColourComponentSlider;

    bool notifyOnEveryChange = false;
    // Red, green, blue, alpha; present with the channel sliders.
    std::array<ColourComponentSlider*, 4> channelSliders{};
    ColourSpaceView* colourSpace = nullptr;
    HueSelectorComp* hueSelector = nullptr;
    std::vector<SwatchComponent*> swatchComponents;
    juce::Rectangle<int> previewArea;

  private:
    friend class ColourSpaceView;
    friend class HueSelectorComp;
    void refreshFromColour(bool notify);
    void takeColour(juce::Colour c);

    juce::Colour colour = juce::Colours::white;
    float hue = 0.0f, saturation = 0.0f, brightness = 1.0f;
    int sections = 0;
    int edgeGap = 0;
};

// The channel sliders: 0..255 in whole steps, shown and typed in decimal.
class SxColourSelectorBase::ColourComponentSlider : public juce::Slider
{
  public:
    explicit ColourComponentSlider(const juce::String& name);
    juce::String getTextFromValue(double value) override { return juce::String((int)value); }
    double getValueFromText(const juce::String& text) override { return (double)text.trim().getIntValue(); }
};

// The saturation (across) and brightness (down) square of the current hue,
// with a ring marking the colour. A drag changes the colour silently; the
// release broadcasts.
class SxColourSelectorBase::ColourSpaceView : public juce::Component
{
  public:
    ColourSpaceView(SxColourSelectorBase& owner, int edge);
    ~ColourSpaceView() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override { mouseDrag(e); }
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent&) override { owner.refreshFromColour(true); }
    // Drops the picture when the hue changed and moves the marker.
    void refresh();

    juce::Component& getMarker() { return *marker; }

  private:
    void placeMarker();
    SxColourSelectorBase& owner;
    std::unique_ptr<juce::Component> marker;
    float lastHue = 0.0f;
    int edge = 0;
    juce::Image picture;
};

// The vertical strip of fully saturated hues, top hue 0 to bottom hue 1, with
// two arrows at the current hue.
class SxColourSelectorBase::HueSelectorComp : public juce::Component
{
  public:
    HueSelectorComp(SxColourSelectorBase& owner, int edge);
    ~HueSelectorComp() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override { mouseDrag(e); }
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent&) override { owner.refreshFromColour(true); }

    juce::Component& getMarker() { return *marker; }

  private:
    SxColourSelectorBase& owner;
    std::unique_ptr<juce::Component> marker;
    int edge = 0;
};

// One swatch; a click offers to use it or to set it to the current colour.
class SxColourSelectorBase::SwatchComponent : public juce::Component
{
  public:
    SwatchComponent(SxColourSelectorBase& owner, int index) : owner(owner), index(index) {}
    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent&) override;
    // The two menu items: 1 uses the swatch, 2 sets it to the current colour.
    void menuItemChosen(int item);

    SxColourSelectorBase& owner;
    const int index;
};
