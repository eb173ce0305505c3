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
};
