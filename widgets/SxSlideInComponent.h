#pragma once

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"

class SxPanelComponent;
class SxSlideInComponent;

// The owner of a slide-in panel: told when it closes.
class SxSlideInComponentCallback
{
public:
    virtual ~SxSlideInComponentCallback() = default;
    // The close button was used.
    virtual void panelClosed(SxSlideInComponent* panel) {}
    // The panel was dismissed (Escape, or its owner).
    virtual void panelDismissed(SxSlideInComponent* panel) {}
};

// A modal panel that slides in from the right edge of the main component's
// panel area: a titled frame with the caller's content and a close button.
// Closed or dismissed, it slides out again and deletes itself one second
// later. No screen builds one yet.
class SxSlideInComponent : public SxComponent, public juce::Button::Listener, public juce::MultiTimer
{
public:
    // callback may be null; it is not owned.
    SxSlideInComponent(const juce::String& name, SxSlideInComponentCallback* callback);
    ~SxSlideInComponent() override;

    // Puts the panel just outside the right edge of the panel area, builds the
    // frame around content (taken over: deleted with the panel; null shows an
    // empty frame) and a close button captioned closeButtonText, makes itself
    // modal and starts sliding in 100 ms later (300 ms to x 0).
    virtual void showPanel(const juce::String& title, juce::Component* content,
                           const juce::String& closeButtonText);
    // Tells the callback and slides out. Only the first close or dismissal counts.
    virtual void closePanel();

    void dismiss() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    bool isClosing() const { return closing; }

    SxSlideInComponentCallback* callback = nullptr;
    EaseComponentAnimator animator;
    SxPanelComponent* panel = nullptr;
    SxComponent* inside = nullptr;

    static constexpr int slideInTimer = 50;
    static constexpr int anchorTimer = 51;
    static constexpr int deleteTimer = 200;

protected:
    void slideOut();

    bool closing = false;
};

// A slide-in panel that lets the pointer reach the document view while it is open.
class SxSlideInComponentDocumentActive : public SxSlideInComponent
{
public:
    using SxSlideInComponent::SxSlideInComponent;
    bool canModalEventBeSentToComponent(const juce::Component* target) override;
};
