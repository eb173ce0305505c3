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
    const juce::File photo = scratch.file("cat.png");
    ASSERT_TRUE(ProductWindow::writeSamplePhoto(photo, 600, 400));
    ProductWindow product(photo);
    ASSERT_TRUE(product.waitUntilIdle());
    ASSERT_TRUE(product.component().hasWorkingImage());
    ASSERT_TRUE(product.closeStartupTips(user));

    user.moveTo(product.component());
    user.key(juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0));
    ASSERT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) != nullptr; }, 5000));

    user.key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(UserInput::waitFor([&] { return SxFileDialog::findShownOver(product.component()) == nullptr; }, 5000));
}
