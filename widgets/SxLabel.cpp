/*
 * Adds a text measure and a custom inline editor to the framework's label. When editing starts,
 * the label asks createEditorComponent() for an editor, which takes over the label's font and
 * colours and filters command keys before they become text.
 */
#include "widgets/SxLabel.h"

namespace
{
class CommandKeysPassingEditor : public juce::TextEditor
{
  public:
    using juce::TextEditor::TextEditor;

    bool keyPressed(const juce::KeyPress& key) override
    {
        // Plain typing, and command keys without a printable character such as Ctrl+Left, take the
        // normal path.
        if (!key.getModifiers().isCommandDown() || key.getTextCharacter() < ' ')
            return juce::TextEditor::keyPressed(key);
        // The editor's own functions (copy, paste, ...) first; any other
        // such key goes on to the parents, where the window's shortcuts are.
        return juce::TextEditorKeyMapper<juce::TextEditor>::invokeKeyFunction(*this, key);
    }
};

// If neither the label nor its look and feel sets the colour, the editor keeps its own.
void copyColourIfSpecified(const juce::Label& label, juce::TextEditor& editor, int labelColourId, int editorColourId)
{
    if (label.isColourSpecified(labelColourId) || label.getLookAndFeel().isColourSpecified(labelColourId))
        editor.setColour(editorColourId, label.findColour(labelColourId));
}
} // namespace

SxLabel::SxLabel(const juce::String& name, const juce::String& text)
{
    setName(name);
    setText(text, juce::dontSendNotification);
}

int SxLabel::getTextWidth()
{
    // A text 47.8 pixels wide with a left border of 5 gives 52; the right border is not counted.
    return (int)getFont().getStringWidthFloat(getText()) + getBorderSize().getLeft();
}

juce::TextEditor* SxLabel::createEditorComponent()
{
    // As juce::Label::createEditorComponent, with the editor above.
    auto* editor = new CommandKeysPassingEditor(getName());
    editor->applyFontToAllText(getLookAndFeel().getLabelFont(*this));
    copyAllExplicitColoursTo(*editor);
    copyColourIfSpecified(*this, *editor, textWhenEditingColourId, juce::TextEditor::textColourId);
    copyColourIfSpecified(*this, *editor, backgroundWhenEditingColourId, juce::TextEditor::backgroundColourId);
    copyColourIfSpecified(*this, *editor, outlineWhenEditingColourId, juce::TextEditor::focusedOutlineColourId);
    return editor;
}
