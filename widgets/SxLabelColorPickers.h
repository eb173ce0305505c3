#pragma once

#include <array>

#include "widgets/SxColorPicker.h"
#include "widgets/SxOffsetControl.h"
#include "widgets/SxSlider.h"

// Composites that bind colour chips to pixels of their owner's model. A
// chip's change is written into its pixel, the owner is told through
// ownerCallback with the composite as the changed control, and the chips
// reload; update() reloads them without telling anyone. The pixels belong to
// the owner and must outlive the composite.

// The colour a composite's chip shows until the composite is first updated.
extern const SxRgbaPixel sxRowChipPlaceholder;

// A chip of these composites: name + "Color", white with a white outline,
// reporting to callback.
SxColorPicker* sxMakeColorChip(const juce::String& name, SxColorPickerCallback* callback, bool dialogMode);

// A caption and one chip at the right edge (23 x 23, or 50 x 50 when tall).
class SxLabelColorPicker : public SxComponent, public juce::Button::Listener, public SxColorPickerCallback
{
  public:
    SxLabelColorPicker(const juce::String& name, const juce::String& labelText, SxRgbaPixel* boundColour,
                       bool tall, bool dialogMode);

    void update() override;
    // A colour the pixel already holds is neither written nor passed on.
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void buttonClicked(juce::Button*) override {}
    void setBoundColour(SxRgbaPixel* colour) { boundColour = colour; }

    juce::Label* label = nullptr;
    SxColorPicker* chip = nullptr;
    SxControlChangedCallback* ownerCallback = nullptr;
    SxRgbaPixel* boundColour = nullptr;
};

// A caption over a row of N chips, each bound to its own pixel; a change
// the pixel already holds is neither written nor passed on. The rows below
// place the chips.
template <size_t N>
class SxLabelColorChipRow : public SxComponent, public SxColorPickerCallback
{
  public:
    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void setBoundColour(int index, SxRgbaPixel* colour) { boundColours[(size_t)index] = colour; }

    std::array<SxColorPicker*, N> chips{};
    SxControlChangedCallback* ownerCallback = nullptr;
    std::array<SxRgbaPixel*, N> boundColours{};

  protected:
    // widthInset: how much narrower than its parent the row is.
    SxLabelColorChipRow(const juce::String& name, const juce::String& labelText,
                        const std::array<SxRgbaPixel*, N>& colours, bool dialogMode, int widthInset);
};

// A caption and five chips in a row, spread over the width.
class SxLabelFiveColorPickers : public SxLabelColorChipRow<5>, public juce::Button::Listener
{
  public:
    SxLabelFiveColorPickers(const juce::String& name, const juce::String& labelText, SxRgbaPixel* colour1,
                            SxRgbaPixel* colour2, SxRgbaPixel* colour3, SxRgbaPixel* colour4,
                            SxRgbaPixel* colour5, bool dialogMode);

    void resized() override;
    void buttonClicked(juce::Button*) override {}
};

// A captioned bound slider with a chip at its right end.
class SxColorChipSelectionSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxColorChipSelectionSlider(const juce::String& name, juce::Component* popupParent,
                               const juce::String& labelText, SxRgbaPixel* boundColour, bool dialogMode,
                               bool labelInline);

    void update() override;
    // Writes and passes on every colour, also one the pixel holds already.
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void setBoundColour(SxRgbaPixel* colour) { boundColour = colour; }

    SxColorPicker* chip = nullptr;
    juce::Label* label = nullptr;
    SxControlChangedCallback* ownerCallback = nullptr;
    SxRgbaPixel* boundColour = nullptr;
};

// One chip filling the component, bound like SxLabelColorPicker (text is not shown).
class SxColorPickerStandAlone : public SxComponent, public SxColorPickerCallback
{
  public:
    SxColorPickerStandAlone(const juce::String& name, const juce::String& text, SxRgbaPixel* boundColour,
                            bool dialogMode);

    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void setBoundColour(SxRgbaPixel* colour) { boundColour = colour; }

    SxColorPicker* chip = nullptr;
    SxControlChangedCallback* ownerCallback = nullptr;
    SxRgbaPixel* boundColour = nullptr;
};

// A caption and six chips in a row, reporting like SxLabelFiveColorPickers.
class SxLabelSixColorPickers : public SxLabelColorChipRow<6>
{
  public:
    SxLabelSixColorPickers(const juce::String& name, const juce::String& labelText,
                           std::array<SxRgbaPixel*, 6> colours, bool dialogMode);

    void resized() override;
    // The same tooltip on all six chips.
    void setTooltip(const juce::String& text);
};

// A caption and seven colour buttons without a selector: a click is passed
// to the owner with the button ("<name>0" to "<name>6") as the control.
class SxLabelSevenColorButton : public SxComponent, public juce::Button::Listener
{
  public:
    SxLabelSevenColorButton(const juce::String& name, const juce::String& labelText,
                            const std::array<SxRgbaPixel, 7>& colours);

    void resized() override;
    void buttonClicked(juce::Button* button) override;
    // The tooltip of the first button.
    void setTooltip(const juce::String& text);

    std::array<SxColorButton*, 7> buttons{};
    SxControlChangedCallback* ownerCallback = nullptr;
};

// A captioned bound slider with an offset pad and a chip at its right end;
// the chip reports like SxColorChipSelectionSlider's.
class SxLabelSliderColorPickerRoundSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxLabelSliderColorPickerRoundSlider(const juce::String& name, juce::Component* popupParent,
                                        const juce::String& labelText, SxRgbaPixel* boundColour,
                                        bool dialogMode);

    // Reloads the slider, the chip and the pad.
    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;
    void setBoundColour(SxRgbaPixel* colour) { boundColour = colour; }

    juce::Label* label = nullptr;
    SxOffsetControl* offsetControl = nullptr;
    SxColorPicker* chip = nullptr;
    SxControlChangedCallback* ownerCallback = nullptr;
    SxRgbaPixel* boundColour = nullptr;
};

// A captioned bound slider followed by an offset pad and two chips, each
// chip bound to its own pixel. A chip's change is written into its pixel
// and passed to the owner with the chip as the changed control.
class SxLabelSliderDualColorPickerRoundSlider : public SxSlider, public SxColorPickerCallback
{
  public:
    SxLabelSliderDualColorPickerRoundSlider(const juce::String& name, juce::Component* popupParent,
                                            const juce::String& labelText, SxRgbaPixel* boundColour1,
                                            SxRgbaPixel* boundColour2, bool dialogMode);

    // Reloads the slider, both chips and the pad.
    void update() override;
    void colorChanged(juce::Component* source, SxRgbaPixel colour) override;

    juce::Label* label = nullptr;
    SxOffsetControl* offsetControl = nullptr;
    std::array<SxColorPicker*, 2> chips{};
    SxControlChangedCallback* ownerCallback = nullptr;
    std::array<SxRgbaPixel*, 2> boundColours{};
};
