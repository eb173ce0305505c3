// Saving and opening through the file dialogs as a user does: the keyboard
// in the name box, a save over an existing file through its question, and
// the window going on afterwards.
#include <gtest/gtest.h>

#include "tests/user/ModalFlowTest.h"

namespace
{
using SaveDialogTest = ModalFlowTest;
} // namespace

// The keyboard in the save dialog: the name box has the focus with the
// proposed name's stem selected, so a typed name replaces it and Return saves.
TEST_F(SaveDialogTest, ATypedNameAndReturnSaveUnderThatName)
{
    ASSERT_NO_FATAL_FAILURE(openProduct());
    ASSERT_TRUE(openSaveDialog());
    juce::TextEditor* name = dialog()->getNameBox();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(UserInput::waitFor([name] { return name->hasKeyboardFocus(false); }, 3000))
        << "focused: " << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                               ? juce::Component::getCurrentlyFocusedComponent()->getName()
                               : juce::String("nothing"));
    EXPECT_EQ(name->getText(), "cat.png");
    EXPECT_EQ(name->getHighlightedText(), "cat");

    user.type("fresh");
    user.key(juce::KeyPress(juce::KeyPress::returnKey));
    const juce::File fresh = scratch.file("fresh.png");
    EXPECT_TRUE(UserInput::waitFor([&] { return imageSize(fresh) == juce::Point<int>(600, 400); }, 120000));
    expectUsable("after saving under a new name");
}

// A save over a file asks "File already exists": Cancel keeps the file and
// the dialog, Overwrite writes the painting over it; the window goes on both
// times.
TEST_F(SaveDialogTest, SavingOverAFileAsksAndWritesOnlyOnOverwrite)
{
    ASSERT_NO_FATAL_FAILURE(openProduct());
    const juce::File other = scratch.file("other.png");
    const juce::MemoryBlock before = [&] { juce::MemoryBlock b; other.loadFileAsData(b); return b; }();

    struct Case
    {
        const char* answer;
        bool answerWithKey;
        bool written;
    };
    for (const Case& c : {Case{"Cancel", false, false}, Case{"Overwrite", false, true}, Case{"Overwrite", true, true}})
    {
        SCOPED_TRACE(juce::String(c.answer) + (c.answerWithKey ? " by key" : " by click"));
        if (c.written)
        {
            ASSERT_TRUE(ProductWindow::writeSamplePhoto(other, 50, 30, 5));
        }
        ASSERT_TRUE(openSaveDialog());
        // The other file's name: once as the users did, a click into the
        // name box, all of it selected and typed over; else over the
        // selected stem.
        ASSERT_NE(dialog()->getNameBox(), nullptr);
        if (!c.written)
        {
            user.click(*dialog()->getNameBox());
            user.key(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
            user.type("other.png");
        }
        else
        {
            user.type("other");
        }
        user.key(juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(UserInput::waitFor([] { return question("File already exists") != nullptr; }, 5000));
        // Return again while it asks: one question only.
        if (c.answerWithKey)
        {
            user.key(juce::KeyPress(juce::KeyPress::returnKey));
        }
        else
        {
            juce::Button* button = buttonCalled(*question("File already exists"), c.answer);
            ASSERT_NE(button, nullptr);
            user.click(*button);
        }
        ASSERT_TRUE(UserInput::waitFor([] { return question("File already exists") == nullptr; }, 5000));

        if (c.written)
        {
            EXPECT_TRUE(UserInput::waitFor([&] { return imageSize(other) == juce::Point<int>(600, 400); }, 120000));
            EXPECT_TRUE(UserInput::waitFor([this] { return dialog() == nullptr; }, 5000));
        }
        else
        {
            UserInput::settle(500);
            juce::MemoryBlock after;
            other.loadFileAsData(after);
            EXPECT_EQ(after, before);
            // The dialog stays for another name, its name box ready; Escape leaves it.
            ASSERT_NE(dialog(), nullptr);
            EXPECT_TRUE(UserInput::waitFor([this] { return dialog()->getNameBox()->hasKeyboardFocus(false); }, 3000));
            user.key(juce::KeyPress(juce::KeyPress::escapeKey));
            EXPECT_TRUE(UserInput::waitFor([this] { return dialog() == nullptr; }, 5000));
        }
        expectUsable("after the answer");
    }
}

// Get Photo: a full path typed into the name box and Return opens that photo
// at once; Escape cancels.
TEST_F(SaveDialogTest, GetPhotoOpensATypedFullPathAtOnceAndEscapeCancels)
{
    ASSERT_NO_FATAL_FAILURE(openProduct());
    const juce::KeyPress ctrlO('o', juce::ModifierKeys::commandModifier, 0);

    ASSERT_TRUE(openDialogWith(ctrlO));
    ASSERT_NE(dialog()->getNameBox(), nullptr);
    EXPECT_TRUE(UserInput::waitFor([this] { return dialog()->getNameBox()->hasKeyboardFocus(false); }, 3000));
    user.key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(UserInput::waitFor([this] { return dialog() == nullptr; }, 5000));
    EXPECT_EQ(product->getWindow().getName(), "cat.png");

    ASSERT_TRUE(openDialogWith(ctrlO));
    user.type(scratch.file("other.png").getFullPathName());
    user.key(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_TRUE(UserInput::waitFor([this] { return product->getWindow().getName() == "other.png"; }, 10000));
    EXPECT_TRUE(UserInput::waitFor([this] { return dialog() == nullptr; }, 5000));
    ASSERT_TRUE(product->waitUntilIdle());
    expectUsable("after opening a typed path");
}
