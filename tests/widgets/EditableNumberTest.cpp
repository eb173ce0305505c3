/*
 * Drives a number box that is never put on the desktop through its label, its hidden editor and
 * its owner callback. A simulated mouse release opens the editor, text goes in at the caret, and a
 * key press or a loss of focus follows. A recording owner turns each callback into one line of
 * text, so comparing the list checks the order and the number of reports as well as their
 * contents.
 */
#include <gtest/gtest.h>

#include "tests/widgets/WidgetTestHelpers.h"
#include "widgets/ColorComponent.h"
#include "widgets/EditableNumber.h"
#include "widgets/SxLabel.h"

namespace
{
struct NumberOwner : EditableNumberCallback
{
    void numberEntered(juce::String text, int value) override { events.add("entered " + text + " " + juce::String(value)); }
    void numberEditingEnded(juce::String text, int value) override
    {
        events.add("ended " + text + " " + juce::String(value));
    }
    juce::StringArray events;
};

void clickOn(EditableNumber& box)
{
    box.mouseUp(mouseEventAt(box, {10.0f, 5.0f}));
}

// The editor tells its listeners of Return and Escape on the next pass of the message loop.
void pressKey(EditableNumber& box, int keyCode)
{
    box.editor->keyPressed(juce::KeyPress(keyCode));
    // Stops as soon as the editor hides. Escape leaves it visible, so that case runs all ten
    // passes before the test looks.
    for (int i = 0; i < 10 && box.editor->isVisible(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(30);
}

void type(EditableNumber& box, const juce::String& text)
{
    // Selecting everything first makes the insertion replace the shown text instead of adding to
    // it.
    box.editor->selectAll();
    box.editor->insertTextAtCaret(text);
}
} // namespace

TEST(EditableNumberTest, AClickOpensTheEditorOnTheShownText)
{
    NumberOwner owner;
    EditableNumber box("+0", &owner);
    box.setSize(36, 18);
    EXPECT_EQ(box.label->getText(), "+0");
    EXPECT_FALSE(box.editor->isVisible());
    EXPECT_FALSE(box.editBackground->isVisible());
    clickOn(box);
    EXPECT_TRUE(box.editor->isVisible());
    EXPECT_TRUE(box.editBackground->isVisible());
    EXPECT_EQ(box.editor->getText(), "+0");
    EXPECT_EQ(box.editor->getName(), "EditableNumberTextEditor");
    EXPECT_EQ(box.editor->getBounds(), box.getLocalBounds());
    EXPECT_TRUE(owner.events.isEmpty());
}

TEST(EditableNumberTest, ReturnReportsTheTextAndTheClampedValue)
{
    struct Case
    {
        const char* typed;
        int value;
    };
    // The text is reported and shown as typed; only the number is limited, so "250" gives 100, and
    // a lone sign counts as 0.
    for (const auto& c : {Case{"250", 100}, Case{"-", 0}, Case{"-250", -100}, Case{"+42", 42}, Case{"7", 7}})
    {
        NumberOwner owner;
        EditableNumber box("+0", &owner);
        clickOn(box);
        type(box, c.typed);
        pressKey(box, juce::KeyPress::returnKey);
        EXPECT_EQ(owner.events, juce::StringArray("entered " + juce::String(c.typed) + " " + juce::String(c.value)));
        EXPECT_EQ(box.label->getText(), c.typed);
        EXPECT_FALSE(box.editor->isVisible());
        EXPECT_FALSE(box.editBackground->isVisible());
    }
}

TEST(EditableNumberTest, TheEditorTakesFourCharactersOfDigitsAndSigns)
{
    EditableNumber box("0", nullptr);
    clickOn(box);
    // Letters and the point are dropped before the limit of four applies: cutting first would
    // leave "1a2." and so "12".
    type(box, "1a2.34x5");
    EXPECT_EQ(box.editor->getText(), "1234");
    // Fractional limits lose their fraction towards zero: 1234 gives 5 and -9 gives -5.
    box.setRange(-5.9, 5.9);
    EXPECT_EQ(box.getValue(), 5);
    type(box, "-9");
    EXPECT_EQ(box.getValue(), -5);
}

TEST(EditableNumberTest, EscapeKeepsEditingAndLeavingTheFieldReportsOnce)
{
    NumberOwner owner;
    EditableNumber box("+0", &owner);
    clickOn(box);
    type(box, "12");
    pressKey(box, juce::KeyPress::escapeKey);
    EXPECT_TRUE(box.editor->isVisible());
    EXPECT_TRUE(owner.events.isEmpty());

    // The second call finds the edit already over and must add no second line.
    box.textEditorFocusLost(*box.editor);
    box.textEditorFocusLost(*box.editor);
    EXPECT_EQ(owner.events, juce::StringArray("ended 12 12"));
    EXPECT_EQ(box.label->getText(), "12");
}

TEST(EditableNumberTest, ANonEditableNumberIgnoresClicks)
{
    NumberOwner owner;
    NonEditableNumber box("+3", &owner);
    clickOn(box);
    EXPECT_FALSE(box.editor->isVisible());
    EXPECT_FALSE(box.isEditing());
    EXPECT_EQ(box.label->getText(), "+3");
}
