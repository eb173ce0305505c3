// The keyboard on the product's window: its shortcuts reach their commands,
// and what a dialog opens the keyboard closes again.
#include <gtest/gtest.h>

#include "app/SxFileDialog.h"
#include "tests/user/ProductWindow.h"

namespace
{
class KeyboardAndDialogsTest : public testing::Test
{
protected:
    ScratchFolder scratch;
    UserInput user;
};
} // namespace

TEST_F(KeyboardAndDialogsTest, CtrlSOpensTheSaveDialogAndEscapeClosesIt)
{
    ASSERT_TRUE(user.isReady());
    const auto opened = ProductWindow::openOnSamplePhoto(user, scratch.file("cat.png"), 600, 400);
    ASSERT_NE(opened, nullptr);
    ProductWindow& product = *opened;

    user.moveTo(product.component());
    user.key(juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0));
    ASSERT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) != nullptr; }, 5000));

    user.key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) == nullptr; }, 5000));
}
