#pragma once

#include "widgets/SxComponent.h"

class SxImageButton;
class SxLabelSegmentController;
class SxPanelComponent;

// A small framed "Settings" panel: the image quality (Low, Medium, High),
// stored in the settings store as soon as it changes, a wide "Rebuild Default
// Presets" button and "Done". Escape acts like Done. Closing tells the close
// callback; the panel neither removes nor deletes itself.
class SxPreferenceController : public SxComponent, public SxControlChangedCallback, public juce::Button::Listener
{
public:
    SxPreferenceController();
    ~SxPreferenceController() override;

    // Builds the controls once the controller has its size, then takes the
    // keyboard focus.
    virtual void buildPanel();
    // Stores the setting again and tells the close callback with the clicked
    // component.
    virtual void closePanel(juce::Component* component);

    bool keyPressed(const juce::KeyPress& key) override;
    void controlChanged(juce::Component* component) override;
    void buttonClicked(juce::Button* button) override;

    // The stored quality as the panel shows it: a value outside 0..2 reads
    // as 2 (High), the default.
    static int readImageQuality();

    // 0 Low, 1 Medium, 2 High; bound to the segment control.
    int imageQuality = 2;
    SxPanelComponent* panel = nullptr;
    SxLabelSegmentController* qualitySegments = nullptr;
    SxImageButton* rebuildButton = nullptr;
    SxImageButton* closeButton = nullptr;
    // Told when the panel closes. Not owned.
    SxControlChangedCallback* closeCallback = nullptr;

private:
    void storeImageQuality();
};
