#pragma once

#include <memory>
#include <vector>

#include "widgets/SxCallOutBox.h"
#include "widgets/SxComponent.h"

// One tip of a tour: its text and the control its bubble points at, below or
// above it (aboveOrBelow) or else right or left of it. A target deleted
// before its turn is skipped.
struct SxPopupWizardTip
{
    juce::String text;
    juce::Component::SafePointer<juce::Component> target;
    bool aboveOrBelow = true;
};

// The blue speech bubble of a tip: filled blue with a turquoise and a white
// outline; it goes below, then above its target, or right, then left of it,
// by the call-out's own placing rule.
class SxWizardCallOutBox : public SxCallOutBox
{
public:
    SxWizardCallOutBox(SxComponent* content, juce::Rectangle<int> targetArea, juce::Component* parent,
                       bool aboveOrBelow);
    ~SxWizardCallOutBox() override = default;

    void paint(juce::Graphics& g) override;
    void updatePosition(const juce::Rectangle<int>& targetArea, const juce::Rectangle<int>& availableArea) override;

private:
    bool aboveOrBelow;
};

// The look of the tip texts: the label's text as wrapped lines from its
// horizontal border, the first baseline one ascent below the top.
class SxPopupWizardControllerLookAndFeel : public juce::LookAndFeel_V2
{
public:
    void drawLabel(juce::Graphics& g, juce::Label& label) override;
};

// A tour of tips shown once per tour name: each tip in its bubble beside its
// control, modal until dismissed (Escape or a dismiss request), then the next.
// Each dismissed bubble is deleted with its content.
class SxPopupWizardController : public SxComponent
{
public:
    // Runs the tour unless it was requested before and force is clear; marks
    // it requested in every case. Each bubble waits through sxWizardModalLoop.
    static void show(const juce::String& name, const std::vector<SxPopupWizardTip>& tips, bool force);

    static juce::String settingsKey(const juce::String& name);
    // The text layout a tip is sized by: bold, 15 high, at most 250 wide.
    static juce::TextLayout layoutTipText(const juce::String& text, juce::Colour colour);

    explicit SxPopupWizardController(const std::vector<SxPopupWizardTip>& tips);
    ~SxPopupWizardController() override;

    // Shows the remaining tips one after the other, each until dismissed.
    void showNextTip();

    std::unique_ptr<SxPopupWizardControllerLookAndFeel> lookAndFeel;
    std::vector<SxPopupWizardTip> tips;
    int currentTip = -1;
    SxWizardCallOutBox* currentCallOut = nullptr;
};
