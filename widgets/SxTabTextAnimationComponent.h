#pragma once

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"

class SxImageComponent;
class SxLabel;

// The message bubble that floats above a clicked tab: it fades in, stays,
// fades out and then deletes itself. The bubble is a child of the main
// component; this component is never added to a parent and lives from the
// click until the bubble is gone.
class SxTabTextAnimationComponent : public SxComponent, public juce::MultiTimer
{
public:
    SxTabTextAnimationComponent();
    ~SxTabTextAnimationComponent() override;

    virtual void setMessage(const juce::String& text);
    // Fades the bubble in from the alpha it has, then keeps it holdTime ms.
    virtual void showMessage(int milliseconds);
    virtual void hideMessage(int milliseconds);
    // Places the bubble centred above target, offsetY further down, inside
    // the main component.
    virtual void placeAbove(juce::Component* target, int offsetY);

    void timerCallback(int timerID) override;

    juce::Component::SafePointer<SxImageComponent> bubble;
    SxLabel* label = nullptr;
    bool fadingOut = false;
    int holdTime = 1000;
    EaseComponentAnimator animator;

    enum
    {
        holdTimer = 101,
        goneTimer = 103
    };
};
