#pragma once

// The newsletter sign-up dialog: a 300 x 200 panel that slides down from the
// top edge of the main component and asks for an e-mail address (any text).
// Return is Ok, Escape is Cancel. Ok slides the dialog out and then, on a
// later pass of the message loop, gives the document view the focus and
// hands the address to onSubmit; Cancel slides it out and sends nothing. The
// dialog deletes itself either way.
#include <functional>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxPanelComponent.h"

class SxRoundRectangleButton;
class SxToolkitHost;

class SxEmailSignupDialog : public SxDialogPanelComponent, public juce::Button::Listener, public juce::ChangeListener
{
public:
    // Joins toolkit's main component and shows itself modally; toolkit
    // outlives the dialog.
    SxEmailSignupDialog(SxToolkitHost& toolkit, std::function<void(const juce::String& address)> onSubmit);
    ~SxEmailSignupDialog() override;

    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override;
    // The end of the slide-out.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    SxToolkitHost& toolkit;
    EaseComponentAnimator animator;
    std::function<void(const juce::String&)> onSubmit;
    juce::TextEditor* addressBox = nullptr;
    SxRoundRectangleButton* okButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;
    // The button whose click started the slide-out; null until then.
    juce::Button* clickedButton = nullptr;

private:
    bool closing = false;
};

// Carries the typed address from a dialog that has slid out to its
// onSubmit, then deletes the dialog. A dialog deleted before the message
// arrives sends nothing.
class SxEmailDialogPassMessage : public juce::CallbackMessage
{
public:
    SxEmailDialogPassMessage(SxEmailSignupDialog* dialog, juce::String address);
    void messageCallback() override;

    juce::Component::SafePointer<SxEmailSignupDialog> dialog;
    juce::String address;
};
