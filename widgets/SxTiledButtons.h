#pragma once

#include "widgets/SxImageButton.h"

// A row of captioned image buttons of equal size side by side, optionally
// centred in the component's width. Buttons and pictures are added first,
// then build() lays the row out; a later build() lays it out again.
//
// The component owns every button and picture added, whether built or not.
class SxTiledButtons : public SxComponent, public juce::Button::Listener
{
public:
    explicit SxTiledButtons(bool centred);
    ~SxTiledButtons() override;

    // Adds a picture component "newComp" (ignoring clicks); build() does not
    // show it.
    void addImage(const juce::Image& image);
    // Adds a button "newButton" with the three images and its caption.
    void addButton(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                   const juce::String& caption);
    // Lays the buttons out in a holder, each half its normal image's size,
    // with its caption centred on it. Without buttons it builds nothing.
    void build();

    void buttonClicked(juce::Button*) override {}

    const bool centred;
    juce::OwnedArray<SxImageButton> buttons;
    juce::OwnedArray<SxImageComponent> images;
    juce::StringArray captions;
    // The row's holder after build(), else null.
    SxComponent* holder = nullptr;

private:
    // Takes the buttons out of the holder and deletes it with their labels.
    void dropHolder();
};
