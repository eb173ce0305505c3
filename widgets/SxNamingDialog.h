#pragma once

#include <memory>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxPanelComponent.h"

class SxNamingDialog;
class SxRoundRectangleButton;
class SxScrollerLookAndFeel;
class SxTextEditSimpleDialog;

// The owner of a naming dialog.
class SxNamingDialogCallback
{
public:
    // The user confirmed text in dialog. The dialog has lost its children and
    // is deleted right after this returns: read its name, keep no pointer.
    virtual void nameEntered(juce::String text, SxNamingDialog* dialog) {}

protected:
    ~SxNamingDialogCallback() = default;
};

// The owner of a text-edit dialog.
class SxTextEditSimpleDialogCallback
{
public:
    // The user pressed Ok with text; the dialog then slides out.
    virtual void textEdited(juce::String text, SxTextEditSimpleDialog* dialog) {}

protected:
    ~SxTextEditSimpleDialogCallback() = default;
};

// A 400 x 150 dialog that slides down from the top edge of its parent and
// asks for a short name: at most 20 letters, digits, spaces, hyphens and
// underscores (other characters are dropped as they are typed or pasted).
// Return is Ok, Escape is Cancel. Ok slides the dialog out and then hands
// the name to the callback on a later pass of the message loop; Cancel
// slides it out and tells no one. The dialog deletes itself either way.
class SxNamingDialog : public SxDialogPanelComponent, public juce::Button::Listener, public juce::ChangeListener
{
public:
    // parent: the component the dialog joins; null for the main component.
    SxNamingDialog(juce::String name, SxNamingDialogCallback* callback, juce::String caption,
                   juce::Component* parent = nullptr);
    ~SxNamingDialog() override;

    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override;
    // The end of the slide-out.
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    static const juce::String allowedCharacters;
    static constexpr int maxLength = 20;

    EaseComponentAnimator animator;
    SxNamingDialogCallback* callback = nullptr;
    juce::TextEditor* textEditor = nullptr;
    SxRoundRectangleButton* okButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;
    juce::Button* clickedButton = nullptr;

private:
    bool closing = false;
    bool confirmed = false;
};

// Carries a confirmed name from a naming dialog that has slid out to its
// callback, then deletes the dialog. A dialog deleted before the message
// arrives gets nothing delivered.
class SxNameDialogPassMessage : public juce::CallbackMessage
{
public:
    SxNameDialogPassMessage(SxNamingDialog* dialog, juce::String text);
    void messageCallback() override;

    juce::Component::SafePointer<SxNamingDialog> dialog;
    juce::String text;
};

// A 400 x 200 dialog that slides down from the top edge of the main component
// and edits a longer text in a given font. Ok hands the text to the callback
// at once; the dialog then slides out and deletes itself.
class SxTextEditSimpleDialog : public SxDialogPanelComponent,
                               public juce::Button::Listener,
                               public juce::ChangeListener
{
public:
    // callback may be null: Ok then only closes the dialog.
    SxTextEditSimpleDialog(juce::String name, SxTextEditSimpleDialogCallback* callback, juce::String text,
                           juce::Font font, bool multiLine);
    ~SxTextEditSimpleDialog() override;

    bool keyPressed(const juce::KeyPress& key) override;
    void buttonClicked(juce::Button* button) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;

    EaseComponentAnimator animator;
    SxTextEditSimpleDialogCallback* callback = nullptr;
    juce::TextEditor* textEditor = nullptr;
    SxRoundRectangleButton* okButton = nullptr;
    SxRoundRectangleButton* cancelButton = nullptr;
    // The look of the editor's scroll bars; goes after the children.
    std::unique_ptr<SxScrollerLookAndFeel> editorLook;

private:
    bool closing = false;
};
