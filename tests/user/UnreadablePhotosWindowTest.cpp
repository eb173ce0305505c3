// Photos that cannot be read, as the user meets them in the window: Get Photo
// through its dialog, and a photo named at start-up, show the "Get Photo"
// message (its text, the reason, is the app tests'); OK closes it and the
// window goes on as before. (A drop cannot be made through the test
// extension: the app tests call the drop target.)
#include <gtest/gtest.h>

#include "app/GenericAppDocument.h"
#include "app/SxFileDialog.h"
#include "tests/user/ProductWindow.h"

namespace
{
class UnreadablePhotosWindowTest : public testing::Test
{
protected:
    // The first descendant of parent of type T that passes the test, or null.
    template <typename T>
    static T* find(juce::Component& parent, const std::function<bool(T&)>& test = nullptr)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* match = dynamic_cast<T*>(child); match != nullptr && (test == nullptr || test(*match)))
                return match;
            if (auto* deeper = find<T>(*child, test))
                return deeper;
        }
        return nullptr;
    }

    // The message box on top, when it is the one titled "Get Photo".
    static juce::AlertWindow* shownMessage()
    {
        auto* alert = dynamic_cast<juce::AlertWindow*>(UserInput::topModal());
        return alert != nullptr && alert->isShowing() && alert->getName() == "Get Photo" ? alert : nullptr;
    }

    // Waits for the message and closes it with its OK button, as a user does.
    ::testing::AssertionResult closeMessageWithOk()
    {
        if (!UserInput::waitFor([] { return shownMessage() != nullptr; }, 10000))
        {
            auto* top = UserInput::topModal();
            return ::testing::AssertionFailure()
                   << "no \"Get Photo\" message; on top: "
                   << (top != nullptr ? typeid(*top).name() + std::string(" ") + top->getName().toStdString()
                                      : std::string("nothing"))
                   << " of " << juce::ModalComponentManager::getInstance()->getNumModalComponents();
        }
        auto* ok = find<juce::TextButton>(*shownMessage(),
                                          [](juce::TextButton& button) { return button.getButtonText() == "OK"; });
        if (ok == nullptr)
            return ::testing::AssertionFailure() << "the message has no OK button";
        user.click(*ok);
        if (!UserInput::waitFor([] { return shownMessage() == nullptr; }, 5000))
            return ::testing::AssertionFailure() << "the message stays after OK";
        return ::testing::AssertionSuccess();
    }

    // Get Photo with the keyboard: Ctrl+O, the file's full path typed into
    // the Name box, Return; the dialog's Open button when the dialog is
    // still up (Return in the Name box may only select the file).
    ::testing::AssertionResult getPhotoByTyping(ProductWindow& product, const juce::File& file)
    {
        GenericAppComponent& component = product.component();
        user.moveTo(component);
        user.key(juce::KeyPress('o', juce::ModifierKeys::commandModifier, 0));
        if (!UserInput::waitFor([&] { return SxFileDialog::findShownOver(component) != nullptr; }, 5000))
        {
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            auto* top = UserInput::topModal();
            return ::testing::AssertionFailure()
                   << "Ctrl+O showed no dialog; focus: "
                   << (focused != nullptr ? typeid(*focused).name() + std::string(" ") + focused->getName().toStdString()
                                          : std::string("none"))
                   << "; on top: " << (top != nullptr ? typeid(*top).name() : "nothing");
        }
        SxFileDialog* dialog = SxFileDialog::findShownOver(component);
        auto* name = find<juce::TextEditor>(*dialog);
        if (name == nullptr)
            return ::testing::AssertionFailure() << "the dialog has no Name box";
        user.click(*name);
        user.key(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
        user.type(file.getFullPathName());
        user.key(juce::KeyPress(juce::KeyPress::returnKey));
        UserInput::settle(300);
        if (SxFileDialog::findShownOver(component) == dialog && shownMessage() == nullptr)
            if (auto* open = find<juce::TextButton>(
                    *dialog, [](juce::TextButton& button) { return button.getButtonText() == "Open"; }))
                user.click(*open);
        if (!UserInput::waitFor([&] { return SxFileDialog::findShownOver(component) == nullptr; }, 5000))
            return ::testing::AssertionFailure() << "the dialog stays";
        return ::testing::AssertionSuccess();
    }

    ScratchFolder scratch;
    UserInput user;
};
} // namespace

TEST_F(UnreadablePhotosWindowTest, GetPhotoWithAFileThatCannotBeReadSaysSoAndKeepsThePhoto)
{
    ASSERT_TRUE(user.isReady());
    const juce::File photo = scratch.file("cat.png");
    const juce::File whole = scratch.file("whole.jpg");
    ASSERT_TRUE(ProductWindow::writeSamplePhoto(whole, 600, 400));
    juce::MemoryBlock jpeg;
    ASSERT_TRUE(whole.loadFileAsData(jpeg));
    const juce::File cut = scratch.file("cut.jpg");
    ASSERT_TRUE(cut.replaceWithData(jpeg.getData(), jpeg.getSize() / 3));
    const juce::File text = scratch.file("notes.jpg");
    ASSERT_TRUE(text.replaceWithText("shopping list"));
    const juce::File empty = scratch.file("empty.png");
    ASSERT_TRUE(empty.create());

    const auto opened = ProductWindow::openOnSamplePhoto(user, photo, 600, 400);
    ASSERT_NE(opened, nullptr);
    ProductWindow& product = *opened;

    for (const juce::File& file : {text, cut, empty})
    {
        SCOPED_TRACE(file.getFileName());
        ASSERT_TRUE(getPhotoByTyping(product, file));
        EXPECT_TRUE(closeMessageWithOk());
        EXPECT_EQ(product.component().getDocument()->getCurrentPhotoFile(), photo) << "the photo stays open";
        EXPECT_TRUE(product.component().hasWorkingImage());
    }

    // The window goes on: Get Photo opens a readable photo.
    ASSERT_TRUE(getPhotoByTyping(product, whole));
    EXPECT_TRUE(UserInput::waitFor(
        [&] { return product.component().getDocument()->getCurrentPhotoFile() == whole; }, 10000));
    EXPECT_EQ(shownMessage(), nullptr);
    EXPECT_TRUE(product.waitUntilIdle());
}

TEST_F(UnreadablePhotosWindowTest, APhotoNamedAtStartUpThatCannotBeReadSaysSo)
{
    ASSERT_TRUE(user.isReady());
    const juce::File text = scratch.file("notes.jpg");
    ASSERT_TRUE(text.replaceWithText("shopping list"));

    ProductWindow product(text);
    // A first start shows its tips tour over the message.
    ASSERT_TRUE(product.closeStartupTips(user));
    EXPECT_TRUE(closeMessageWithOk());
    EXPECT_FALSE(product.component().hasWorkingImage());

    // The empty window is usable: Get Photo's dialog opens and Escape closes it.
    user.moveTo(product.component());
    user.key(juce::KeyPress('o', juce::ModifierKeys::commandModifier, 0));
    ASSERT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) != nullptr; }, 5000));
    user.key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) == nullptr; }, 5000));
}
