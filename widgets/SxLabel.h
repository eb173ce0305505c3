#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The caption of most composite controls: a framework label that can tell
// how wide its text is. Owners set its font, colour and justification.
class SxLabel : public juce::Label
{
public:
    SxLabel(const juce::String& name, const juce::String& text);

    // An empty hook for subclasses.
    virtual void textUpdated() {}
    // The width of the text on one line in the current font, truncated, plus
    // the label's left border (5 unless the owner changed it).
    virtual int getTextWidth();

  protected:
    // The editor of an editable label: as the framework's, except that a key
    // with Ctrl (command) that would type a character (Ctrl+=, Ctrl+0, ...)
    // is not typed but left to the window's shortcuts; the editor's own
    // Ctrl keys (select all, copy, paste, undo, ...) stay with it.
    juce::TextEditor* createEditorComponent() override;
};
