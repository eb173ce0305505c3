#pragma once

#include "widgets/ColorComponent.h"
#include "widgets/EaseComponentAnimator.h"

// The place of the preset browser along the bottom of the main window
// ("presetControlComponent"): an empty panel of the browser's height that
// opens and closes as the browser does, by the buttons its handler is handed
// ("upArrowButton" slides it up into view, "presetArrowDownButton" below the
// bottom edge), and remembers "PresetManagerOpened". Clicks during a slide
// are ignored.
class PresetPanelPlace : public SxColorComponent, public juce::Button::Listener, public juce::MultiTimer
{
  public:
    PresetPanelPlace();
    ~PresetPanelPlace() override;

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    // Open: its top edge above the parent's bottom edge.
    bool isOpen() const;
    bool isSliding() const { return animator.isAnimating(const_cast<PresetPanelPlace*>(this)); }

    enum TimerIds
    {
        closedTimer = 200,
        openedTimer = 201
    };

  private:
    void storeOpened(bool opened);

    EaseComponentAnimator animator;
};
