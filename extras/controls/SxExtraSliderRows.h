#pragma once

#include "widgets/SxColorPicker.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxSlider.h"

// Further members of the bound-slider family. Every slider is set up as the
// toolkit's own (0 to 1, reports at release, value bubble over the popup
// parent or, without one, over the main component) and writes the variable
// bound to it when it reports. Bound variables belong to the owner and must
// outlive the row.

// Three sliders side by side, each a third of the row, a caption above each
// (44 high). addListener reaches the first slider only; addListenerToAll
// reaches all three.
class SxLabelThreeSliders : public SxSlider
{
  public:
    SxLabelThreeSliders(const juce::String& name, juce::Component* popupParent, const juce::String& firstText,
                        const juce::String& secondText, const juce::String& thirdText);

    void setSecondValuePointer(float* variable) { secondSlider->bindFloatValue(variable); }
    void setThirdValuePointer(float* variable) { thirdSlider->bindFloatValue(variable); }
    // A null listener adds nothing.
    void addListenerToAll(juce::Slider::Listener* owner);
    void setSliderEnabled(bool enabled) override;
    void update() override;

    SxSliderBase* secondSlider = nullptr;
    SxSliderBase* thirdSlider = nullptr;
    juce::Label* firstLabel = nullptr;
    juce::Label* secondLabel = nullptr;
    juce::Label* thirdLabel = nullptr;
};

// A captioned slider with a white and a black square button at its right
// end (44 high). A button click goes to controlCallback with the button
// (named row name + "white" or + "black"). Without a caption the row is the
// bare slider: no caption, no buttons (both stay null).
class SxBlackAndWhiteButtonSlider : public SxSlider, public juce::Button::Listener
{
  public:
    SxBlackAndWhiteButtonSlider(const juce::String& name, juce::Component* popupParent,
                                const juce::String& labelText);

    void buttonClicked(juce::Button* button) override;

    SxColorButton* whiteButton = nullptr;
    SxColorButton* blackButton = nullptr;
    SxControlChangedCallback* controlCallback = nullptr;
};

// A right-aligned caption, a slider and a rounded text button at the right
// end (23 high). A click goes to controlCallback with the button (named row
// name + "Button").
class SxLabelSliderButton : public SxSlider, public juce::Button::Listener
{
  public:
    SxLabelSliderButton(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                        const juce::String& buttonText);

    void buttonClicked(juce::Button* button) override;

    SxLabel* label = nullptr;
    SxRoundRectangleButton* button = nullptr;
    SxControlChangedCallback* controlCallback = nullptr;
};

// Red, green and blue filter strengths: three sliders with the captions
// "Red", "Green", "Blue" above them (44 high), or, compact, "R", "G", "B"
// beside them (34 high). The owner places the row. The caption text is not
// shown, and every value bubble goes over the main component. addListener
// reaches the red slider only; setSliderEnabled all three.
class SxRGBSlider : public SxSlider
{
  public:
    SxRGBSlider(const juce::String& name, juce::Component* popupParent, const juce::String& labelText,
                bool compact);

    void setRedValuePointer(float* variable) { slider->bindFloatValue(variable); }
    void setGreenValuePointer(float* variable) { greenSlider->bindFloatValue(variable); }
    void setBlueValuePointer(float* variable) { blueSlider->bindFloatValue(variable); }
    // Red, blue, green; a null listener adds nothing.
    void addListenerToAll(juce::Slider::Listener* owner);
    void setSliderEnabled(bool enabled) override;
    void update() override;

    SxSliderBase* blueSlider = nullptr;
    SxSliderBase* greenSlider = nullptr;
};

// Two captioned sliders side by side and a colour chip at the right end (44
// high). A picked colour is written into the bound colour, passed to
// colorCallback with the row as the source, and the row reloads. Without a
// bound colour the chip keeps what it shows and a pick writes nothing.
class SxColorChipDualSelectionSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxColorChipDualSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                   const juce::String& firstText, const juce::String& secondText,
                                   SxRgbaPixel* colour, bool dialogMode);

    void setColorPointer(SxRgbaPixel* colour) { colorPointer = colour; }
    void setSecondValuePointer(float* variable) { secondSlider->bindFloatValue(variable); }
    // First and second slider; a null listener adds nothing.
    void addListenerToAll(juce::Slider::Listener* owner);
    void setSliderEnabled(bool enabled) override;
    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;

    SxSliderBase* secondSlider = nullptr;
    SxColorPicker* colorPicker = nullptr;
    SxColorPickerCallback* colorCallback = nullptr;
    SxRgbaPixel* colorPointer = nullptr;
    juce::Label* secondLabel = nullptr;
};

// A captioned slider and two colour chips at the right end (44 high, 5
// narrower than its parent). A chip's pick is written into that chip's
// colour, passed to colorCallback with the row as the source, and the row
// reloads; unbound colours are neither written nor shown.
class SxTwoColorChipSelectionSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxTwoColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent,
                                  const juce::String& labelText, SxRgbaPixel* colour, SxRgbaPixel* secondColour,
                                  bool dialogMode);

    void setColorPointer(SxRgbaPixel* colour) { colorPointer = colour; }
    void setSecondColorPointer(SxRgbaPixel* colour) { secondColorPointer = colour; }
    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;

    SxColorPicker* colorPicker = nullptr;
    SxColorPicker* secondColorPicker = nullptr;
    SxColorPickerCallback* colorCallback = nullptr;
    SxRgbaPixel* colorPointer = nullptr;
    SxRgbaPixel* secondColorPointer = nullptr;
};

// Adds a further slider of a row: named like the row, set up as the
// toolkit's own, filling the row until it is placed.
SxSliderBase* sxAddRowSlider(SxSlider& row, juce::Component* popupParent);
