#pragma once

#include "widgets/SxComponent.h"
#include "widgets/SxLabel.h"

// The one look of every slider of the toolkit and of the colour selector: a
// 2-pixel track, turquoise left of the thumb and grey right of it, under the
// built-in thumb picture; value boxes in an 11-point font; the value bubble
// wherever it fits. One instance serves the process: it is made by the first
// slider that asks and released at shutdown, after the last slider.
class SxSliderLookAndFeel : public juce::LookAndFeel_V2
{
  public:
    SxSliderLookAndFeel();

    static SxSliderLookAndFeel* getSharedInstance();
    // Deletes the shared instance (shutdown; every slider must be gone).
    static void releaseSharedInstance();

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawLinearSliderThumb(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                               juce::Slider&) override;
    juce::Label* createSliderTextBox(juce::Slider&) override;
    int getSliderPopupPlacement(juce::Slider&) override;

    // The track's colours, enabled and disabled.
    static const juce::Colour filledTrack, unfilledTrack, filledTrackDisabled, unfilledTrackDisabled;
};

// A slider's value box: a label that ignores the mouse wheel, so a wheel
// turned over it neither edits it nor reaches the slider.
class SxSliderLabelComp : public juce::Label
{
  public:
    SxSliderLabelComp() : juce::Label({}, {}) {}
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

    // The colour selector's sliders write their value in hexadecimal; with
    // this set the box shows and takes it in decimal ("C8" reads "200").
    bool decimalForHex = false;
    // The text as the box shows it.
    juce::String getShownText() const;

    void paint(juce::Graphics& g) override;
    void editorShown(juce::TextEditor* editor) override;
    void textWasChanged() override;
};

// A framework slider bound to one float or byte of its owner's model: it
// writes the variable when it reports a change and reloads from it on
// readBoundValue(). Its value reads as a whole number, times 100 for ranges
// narrower than 3 ("50" for 0.5 of 0 to 1), followed by the text suffix.
class SxSliderBase : public juce::Slider
{
  public:
    explicit SxSliderBase(const juce::String& name);

    // Binds a float; a byte bound before stays bound.
    void bindFloatValue(float* variable) { boundFloat = variable; }
    // Binds a byte in place of any float. The slider's range must lie within
    // 0 to 255: the value is stored truncated, not scaled.
    void bindByteValue(unsigned char* variable)
    {
        boundFloat = nullptr;
        boundByte = variable;
    }
    // Shows the bound variables' value without telling anyone.
    void readBoundValue();
    virtual void setSliderEnabled(bool enabled);

    void valueChanged() override;
    double getValueFromText(const juce::String& text) override;
    juce::String getTextFromValue(double value) override;

    SxSliderLookAndFeel* look = nullptr;
    float* boundFloat = nullptr;
    unsigned char* boundByte = nullptr;
};

// The toolkit's slider control: an SxSliderBase over 0 to 1 in steps of
// 0.01 that shows its value in a bubble while it is dragged (on popupParent,
// or on the main component when that is null) and reports once per gesture,
// at release, when the value changed. The bound variable is written at
// release; the owner's listeners run on the next pass of the message loop.
class SxSlider : public SxComponent, public juce::Slider::Listener
{
  public:
    SxSlider(const juce::String& name, juce::Component* popupParent);

    void bindFloatValue(float* variable) { slider->bindFloatValue(variable); }
    // The owner's listener receives the inner slider, named like this control.
    virtual void addListener(juce::Slider::Listener* listener);
    virtual void setSliderEnabled(bool enabled);
    void update() override;

    void sliderValueChanged(juce::Slider*) override {}

    SxSliderBase* slider = nullptr;
};

// A slider row with a caption: the caption above the track (44 high), or,
// inline, the track right after the caption's text (34 high).
class SxLabelSlider : public SxSlider
{
  public:
    SxLabelSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                  bool labelInline);

    void setLabelInline(bool inline_);

    SxLabel* label = nullptr;
    bool labelInline = false;

  private:
    void placeSlider();
};

// A slider row over -1 to 1 with a tick at the centre of its track, a
// caption on the left and, when given, a second one on the right.
class SxNegativeToOneLabelSlider : public SxSlider
{
  public:
    SxNegativeToOneLabelSlider(const juce::String& name, juce::Component* popupParent,
                               const juce::String& leftText, const juce::String& rightText);
};

// A captioned rotary slider drawn the framework's way.
class SxLabelRoundSlider : public SxSlider
{
  public:
    SxLabelRoundSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText);
};

// Two sliders side by side under two captions.
class SxLabelTwoSliders : public SxSlider
{
  public:
    SxLabelTwoSliders(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                      const juce::String& secondaryLabelText);

    void addListenerToBoth(juce::Slider::Listener* listener);
    void bindSecondFloatValue(float* variable) { secondSlider->bindFloatValue(variable); }
    void setSliderEnabled(bool enabled) override;
    void update() override;

    SxSliderBase* secondSlider = nullptr;
};

// A framework caption of the toolkit's control rows: font height 12, text
// (250, 250, 250), left-justified, taking no clicks.
juce::Label* sxMakeRowCaption(const juce::String& name, const juce::String& text);

// The settings every toolkit slider starts with: 0 to 1 in steps of 0.01,
// no wheel, no text box, a value bubble on popupParent (the main component
// when that is null), reports at release.
void configureToolkitSlider(juce::Slider& slider, juce::Component* popupParent, double value);
