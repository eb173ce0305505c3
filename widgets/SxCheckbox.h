#pragma once

#include "widgets/SxImageButton.h"

// The image button of a check box: it fits its image to its height and pins
// it to its left edge.
class SxCheckboxImageButton : public SxImageButton
{
public:
    explicit SxCheckboxImageButton(const juce::String& name) : SxImageButton(name) {}

protected:
    juce::Rectangle<int> proportionalPlacement(int imageW, int imageH, int w, int h) const override;
};

// The toolkit's check box, 190 x 31: a square that toggles between an empty
// and a ticked box when clicked, with a caption to its right. A click flips
// the state and then tells the callback, which reads isChecked(). Owners set
// the state with setChecked, which tells no one.
class SxCheckbox : public SxComponent, public juce::Button::Listener
{
public:
    SxCheckbox(const juce::String& name, const juce::String& caption, SxControlChangedCallback* callback);
    ~SxCheckbox() override;

    bool isChecked() const;
    void setChecked(bool checked);
    // Resizes the width, keeping the height, to the caption plus the box.
    void fitWidthToCaption();

    void buttonClicked(juce::Button*) override;
    void buttonStateChanged(juce::Button*) override {}

    // The two states; an owner may replace them before the state is first
    // set, and they show from the next setChecked or click on.
    juce::Image uncheckedImage, checkedImage;
    SxCheckboxImageButton* button = nullptr;
    SxControlChangedCallback* callback = nullptr;
    juce::Label* label = nullptr;
};
