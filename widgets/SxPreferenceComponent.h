#pragma once

#include "image/SxRgbaPixel.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxComponent.h"

class SxCheckbox;
class SxLabelColorPicker;
class SxImageButton;

// The content of the preferences dialog (450 x 235): where images are saved
// by default, whether tooltips show, and the canvas background colour, each
// written to the per-user settings store and saved at once; a button that
// rebuilds the factory presets and "Done", which the main component handles.
// The main component slides the dialog in and out.
class SxPreferenceComponent : public SxComponent,
                              public juce::Button::Listener,
                              public SxControlChangedCallback,
                              public SxColorPickerCallback
{
public:
    SxPreferenceComponent();
    ~SxPreferenceComponent() override;

    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* control) override;

    // The colour bound to the chip.
    SxRgbaPixel backgroundColour;
    SxCheckbox* useImageLocationBox = nullptr;
    SxCheckbox* useSaveLocationBox = nullptr;
    SxCheckbox* showTooltipsBox = nullptr;
    SxLabelColorPicker* backgroundColorChip = nullptr;
    SxImageButton* rebuildButton = nullptr;
    juce::Button* doneButton = nullptr;
};
