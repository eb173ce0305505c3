#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/ColorComponent.h"
#include "widgets/SxImageButton.h"

class PresetSegmentController;

// The owner of a tab row: told which tile the user chose.
class PresetSegmentControllerCallback
{
public:
    virtual void presetSegmentChosen(int index, PresetSegmentController* controller, juce::Button* tile) {}

protected:
    ~PresetSegmentControllerCallback() = default;
};

// A row of picture tiles with a caption centred on each; exactly one tile is
// selected and shows its pressed picture with its caption in the selected
// colour. Clicking the selected tile does nothing.
class PresetSegmentController : public juce::Component, public juce::Button::Listener
{
public:
    explicit PresetSegmentController(bool centred);
    ~PresetSegmentController() override;

    // Call once the controller has its final height, before buildSegments.
    void addSegment(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                    const juce::String& caption);
    void buildSegments();
    // An index that names no tile changes nothing.
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return selectedTile != nullptr ? selectedTile->getName().getIntValue() : -1; }

    void setEnabled(bool shouldBeEnabled);
    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;

    bool centred;
    int tileWidth = 0;
    int tileHeight = 0;
    juce::Colour selectedTextColour{0xffffffff};
    juce::Colour unselectedTextColour{0xff000000};
    juce::Array<SxImageButton*> tiles;
    juce::StringArray captions;
    PresetSegmentControllerCallback* segmentCallback = nullptr;
    SxImageButton* selectedTile = nullptr;
    juce::Image savedImages[3];
    ColorComponent* tileStrip = nullptr;
    bool enabled = true;

private:
    juce::Array<juce::Image> tileImages; // normal, over, down of each tile
};
