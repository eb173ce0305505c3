#pragma once

#include "widgets/SxComponent.h"

class SxColorComponent;
class SxLabel;

// The owner of a number box.
class EditableNumberCallback
{
public:
    virtual ~EditableNumberCallback() = default;
    // Return was pressed in the editor. value is the text clamped to the range.
    virtual void numberEntered(juce::String text, int value) {}
    // The editor lost the keyboard focus.
    virtual void numberEditingEnded(juce::String text, int value) {}
};

// A small box showing an integer as right-aligned white text on dark grey. A
// click turns it into an editor of at most four characters of "0123456789+-";
// Return or leaving the editor shows the typed text again and reports it
// with its value clamped to the range (-100 to 100 until setRange).
class EditableNumber : public SxComponent, public juce::Button::Listener, public juce::TextEditor::Listener
{
public:
    // callback may be null; it is not owned.
    EditableNumber(juce::String text, EditableNumberCallback* callback);
    ~EditableNumber() override;

    // Both ends are truncated to integers.
    virtual void setRange(double minimum, double maximum);
    // An empty hook; button clicks are passed to it.
    virtual void buttonHook() {}
    // The editor's text as an integer (0 without leading digits), clamped.
    virtual int getValue();

    bool isEditing() const { return editing; }

    void buttonClicked(juce::Button*) override { buttonHook(); }
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    // Starts editing.
    void mouseUp(const juce::MouseEvent& event) override;
    // Shows the editor over the number with its text and gives it the
    // keyboard focus (when showing); nothing while editing.
    void beginEdit();

    void textEditorTextChanged(juce::TextEditor&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override {}
    void textEditorFocusLost(juce::TextEditor&) override;

    SxLabel* label = nullptr;
    juce::TextEditor* editor = nullptr;
    EditableNumberCallback* callback = nullptr;
    SxColorComponent* background = nullptr;
    SxColorComponent* editBackground = nullptr;
    juce::String text;
    int minimum = -100;
    int maximum = 100;

protected:
    // Shows the typed text in the label, hides the editor and reports.
    void endEditing(bool returnPressed);

    bool editing = false;
};

// The same box without click-to-edit.
class NonEditableNumber : public EditableNumber
{
public:
    using EditableNumber::EditableNumber;
    void mouseUp(const juce::MouseEvent&) override {}
};
