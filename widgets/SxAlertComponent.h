#pragma once

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxComponent.h"

class SxImageButton;

// A message that fades in over whatever it covers, stays 1500 ms, fades out
// and deletes itself; a click removes it at once.
class SxAlertFadeMessage : public SxComponent, public juce::MultiTimer, public SxControlChangedCallback
{
public:
    // Covers parent, or the main component when parent is null. fadeMs is the
    // length of the fade in and of the fade out.
    SxAlertFadeMessage(juce::String name, juce::String message, int fadeMs, juce::Component* parent);
    ~SxAlertFadeMessage() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void timerCallback(int timerID) override;
    void resized() override;

    EaseComponentAnimator animator;
    int fadeMs = 0;
    juce::ImageComponent* backdrop = nullptr;
    juce::Label* label = nullptr;

    static constexpr int fadeInTimer = 1;
    static constexpr int fadeOutTimer = 2;
    static constexpr int deleteTimer = 3;
    static constexpr int shownMs = 1500;
};

// Paints its text in white at height 17, laid out in up to eight lines that
// shrink to fit but are never squeezed sideways.
class SxAlertPaintComponent : public SxComponent
{
public:
    SxAlertPaintComponent() = default;
    ~SxAlertPaintComponent() override = default;
    void paint(juce::Graphics& g) override;

    juce::String text;
};

// What the two modal alerts share: 600 x 200, placed above the top edge of
// the main component over the dialog panel, slid in and shown modally once
// built, kept centred once in place (timer 1), slid up by the first click on
// one of its buttons (clicks are ignored while it slides and once it is on its
// way out), and deleted by timer 3.
class SxSlidingAlert : public SxComponent,
                       public juce::Button::Listener,
                       public juce::MultiTimer,
                       public SxControlChangedCallback
{
public:
    ~SxSlidingAlert() override;

    void timerCallback(int timerID) override;

    bool isClosing() const { return closing; }

    EaseComponentAnimator animator;
    // May be null; not owned.
    SxControlChangedCallback* listener = nullptr;

    static constexpr int anchorTimer = 1;
    static constexpr int reportTimer = 2;
    static constexpr int deleteTimer = 3;

protected:
    SxSlidingAlert(const juce::String& name, SxControlChangedCallback* listener);

    // Slides the built alert in and shows it modally.
    void slideInModally();
    // Slides the alert up on the first click that counts; false for a click
    // that is ignored.
    bool startClosing(juce::Button* button);

private:
    bool closing = false;
};

// A modal 600 x 200 alert with the application icon, a title, a message and
// an "OK" button, sliding down from the top edge of the main component. OK
// slides it up; 300 ms later the modal state ends and the listener hears of
// the alert itself; 300 ms after that the alert deletes itself.
class SxAlertComponent : public SxSlidingAlert
{
public:
    // listener may be null; it is not owned.
    SxAlertComponent(juce::String name, juce::String title, juce::String message,
                     SxControlChangedCallback* listener);
    ~SxAlertComponent() override = default;

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    SxAlertPaintComponent* messageComponent = nullptr;
    SxImageButton* okButton = nullptr;
};

// The same alert with "Apply", "Quit" and "Cancel". Each slides it up and ends
// its modal state; then Apply reaches the listener at once, Quit 300 ms later
// (both leave the alert in place, off-screen), and Cancel reports the alert
// itself 300 ms later and deletes it 300 ms after that.
class SxPluginAlertComponent : public SxSlidingAlert
{
public:
    SxPluginAlertComponent(juce::String name, juce::String title, juce::String message,
                           SxControlChangedCallback* listener);
    ~SxPluginAlertComponent() override;

    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerID) override;

    SxImageButton* applyButton = nullptr;
    SxImageButton* quitButton = nullptr;
    SxImageButton* cancelButton = nullptr;

    static constexpr int applyTimer = 10;
    static constexpr int quitTimer = 20;
};
