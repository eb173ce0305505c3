/*
 * Builds a number box from two stacked backgrounds, a label and a text editor, all filling the
 * box, and switches between showing and editing. A click on the label reaches mouseUp and
 * beginEdit, which reveals the editor over the label. Return or loss of focus leads to endEditing,
 * which copies the typed text back and tells the callback. The editing flag ties the two ends
 * together, so that one edit is reported once.
 */
#include "widgets/EditableNumber.h"

#include "widgets/ColorComponent.h"
#include "widgets/SxLabel.h"

namespace
{
const juce::String filling = "0, 0, left + parent.width, top + parent.height";
}

EditableNumber::EditableNumber(juce::String text, EditableNumberCallback* callback)
    : SxComponent(juce::String()), callback(callback), text(text)
{
    background = new SxColorComponent();
    background->setColor(SxRgbaPixel::fromArgb(255, 65, 65, 65));
    background->setOpaque(true);
    addAndMakeVisible(background);
    sxSetBounds(*background, filling);

    editBackground = new SxColorComponent();
    editBackground->setOpaque(true);
    addChildComponent(editBackground);
    sxSetBounds(*editBackground, filling);

    label = new SxLabel({}, text);
    label->setFont(juce::Font(12.0f));
    label->setJustificationType(juce::Justification::centredRight);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    addAndMakeVisible(label);
    sxSetBounds(*label, filling);
    // The label covers the box and would take the clicks itself; listening to it brings them to
    // mouseUp.
    label->addMouseListener(this, true);

    editor = new juce::TextEditor("EditableNumberTextEditor");
    editor->setMultiLine(false, true);
    editor->setBorder(juce::BorderSize<int>(0));
    editor->setIndents(2, 2);
    editor->setJustification(juce::Justification::centredRight);
    editor->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentWhite);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentWhite);
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentWhite);
    editor->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    editor->setText(text, false);
    editor->setFont(juce::Font(12.0f));
    editor->applyFontToAllText(juce::Font(12.0f));
    editor->setSelectAllWhenFocused(true);
    editor->setInputFilter(new juce::TextEditor::LengthAndCharacterRestriction(4, "0123456789+-"), true);
    addChildComponent(editor);
    sxSetBounds(*editor, filling);
    editor->addListener(this);
}

EditableNumber::~EditableNumber()
{
    // Uses both child pointers, so it has to run while the children still exist.
    editor->removeListener(this);
    label->removeMouseListener(this);
}

void EditableNumber::setRange(double newMinimum, double newMaximum)
{
    minimum = (int)newMinimum;
    maximum = (int)newMaximum;
}

int EditableNumber::getValue()
{
    // Read from the editor, which keeps its text while hidden. With the range -100 to 100, "250"
    // gives 100, and an empty text counts as 0 before clamping.
    const int value = editor->getText().getIntValue();
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

void EditableNumber::mouseUp(const juce::MouseEvent&)
{
    beginEdit();
}

void EditableNumber::beginEdit()
{
    if (editing)
        return;
    editing = true;
    editBackground->setVisible(true);
    editor->setText(label->getText(), true);
    editor->setVisible(true);
    if (editor->isShowing())
        editor->grabKeyboardFocus();
}

void EditableNumber::textEditorReturnKeyPressed(juce::TextEditor&)
{
    endEditing(true);
}

void EditableNumber::textEditorFocusLost(juce::TextEditor&)
{
    endEditing(false);
}

void EditableNumber::endEditing(bool returnPressed)
{
    // Hiding the focused editor takes its focus away: that second end
    // reports nothing.
    if (!editing)
        return;
    // Cleared before the editor is hidden, because hiding it can call textEditorFocusLost from
    // inside this method.
    editing = false;
    const auto typed = editor->getText();
    // The label takes the text as typed, without clamping: "250" stays on view while the callback
    // gets 100.
    label->setText(typed, juce::dontSendNotification);
    editor->setVisible(false);
    if (callback != nullptr)
    {
        if (returnPressed)
            callback->numberEntered(typed, getValue());
        else
            callback->numberEditingEnded(typed, getValue());
    }
    editBackground->setVisible(false);
}
