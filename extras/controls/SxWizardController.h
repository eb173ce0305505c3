#pragma once

#include <functional>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"

// The wait of every wizard and tip tour while its card or bubble is modal. By
// default the framework's modal loop on the component, which ends when the
// component leaves its modal state or is deleted; tests and scenes replace it
// so that no nested loop runs (they click, dismiss or draw instead).
std::function<void(juce::Component& modal)>& sxWizardModalLoop();

// Once-only pictures over the main component. Each picture is drawn at twice
// its shown size. The first request for a name shows it and remembers the
// name in the settings store; later requests do nothing unless forced.

// A card of the picture's shown size, centred horizontally in the main
// component and centred vertically or anchored above its bottom edge. It is
// modal (a click outside it plays the alert sound) and closes and deletes
// itself on a click or a dismiss request.
class SxSingleWizardController : public juce::Component, public SxDismissable
{
public:
    // Shows the card unless the name was seen and force is clear; returns at
    // once with the card on screen (null when nothing is shown). The card
    // deletes itself: a caller that keeps the pointer must watch it
    // (juce::Component::SafePointer).
    static SxSingleWizardController* show(const juce::Image& image, const juce::String& name, bool force,
                                          bool fadeIn, int bottomMargin, bool centreVertically);

    // The settings key of a name: absent or true means "show".
    static juce::String settingsKey(const juce::String& name);

    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override {}
    // Closes the card: ends its modal state and deletes it.
    void dismiss() override;

    juce::Image image;
    EaseComponentAnimator animator;

private:
    explicit SxSingleWizardController(const juce::Image& image);
};

// The picture framed in the middle of the whole main component, which it
// darkens. Modal until the first click, which closes and deletes it.
class SxWizardController : public SxComponent
{
public:
    // Shows the cover unless the name was seen and force is clear, and waits
    // (sxWizardModalLoop) until it closes. Returns the cover when it is still
    // on screen after the wait (only when the wait was replaced), else null.
    static SxWizardController* show(const juce::Image& image, const juce::String& name, bool force);

    static juce::String settingsKey(const juce::String& name);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

    juce::Image image;

private:
    explicit SxWizardController(const juce::Image& image);
};
