#pragma once

// The product's window with a photo open, a user's hands on it, and the
// checks of modal flows: the question box on top, its buttons, and the window
// answering its shortcuts once nothing modal is left.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/SxFileDialog.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "tests/user/ProductWindow.h"

class ModalFlowTest : public testing::Test
{
protected:
    // The product with cat.png (600 x 400) open and its tips closed; other.png
    // (50 x 30) beside it. prepare: as ProductWindow's.
    void openProduct(const std::function<void(GenericAppComponent&)>& prepare = {})
    {
        ASSERT_TRUE(user.isReady());
        ASSERT_TRUE(ProductWindow::writeSamplePhoto(scratch.file("other.png"), 50, 30, 5));
        // The first render is slow on a busy machine.
        product = ProductWindow::openOnSamplePhoto(user, scratch.file("cat.png"), 600, 400, prepare, 240000);
        ASSERT_NE(product, nullptr);
        user.moveTo(product->component());
    }

    SxFileDialog* dialog() { return SxFileDialog::findShownOver(product->component()); }

    // The shortcut opens the dialog; false when none shows.
    bool openDialogWith(const juce::KeyPress& shortcut)
    {
        user.key(shortcut);
        return UserInput::waitFor([this] { return dialog() != nullptr; }, 5000);
    }
    bool openSaveDialog() { return openDialogWith(juce::KeyPress('s', juce::ModifierKeys::commandModifier, 0)); }

    // The question box on top, when its title is title.
    static juce::AlertWindow* question(const juce::String& title)
    {
        auto* alert = dynamic_cast<juce::AlertWindow*>(UserInput::topModal());
        return alert != nullptr && alert->getName() == title ? alert : nullptr;
    }
    // The first button under parent whose text is text.
    static juce::Button* buttonCalled(juce::Component& parent, const juce::String& text)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == text)
                return button;
            if (auto* inner = buttonCalled(*child, text))
                return inner;
        }
        return nullptr;
    }

    // The first visible component under parent named name.
    static juce::Component* findNamed(juce::Component& parent, const juce::String& name)
    {
        for (auto* child : parent.getChildren())
        {
            if (!child->isVisible())
                continue;
            if (child->getName() == name)
                return child;
            if (auto* inner = findNamed(*child, name))
                return inner;
        }
        return nullptr;
    }

    // The painting's size when file holds a readable image, else 0 x 0.
    static juce::Point<int> imageSize(const juce::File& file)
    {
        const std::unique_ptr<SxImageRgbaBytes> image(loadImageFile(file));
        return image != nullptr ? juce::Point<int>(image->getWidth(), image->getHeight()) : juce::Point<int>();
    }

    // Nothing modal is left, no render runs, and the window answers Ctrl+S
    // with its dialog again (closed again with Escape). pointerFirst: the
    // user first clicks the top bar's empty middle (where a closed panel
    // leaves the keyboard with no one).
    void expectUsable(const char* when, bool pointerFirst = false)
    {
        SCOPED_TRACE(when);
        ASSERT_TRUE(product->waitUntilIdle());
        EXPECT_TRUE(UserInput::waitFor([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 10000));
        UserInput::settle(300);
        if (pointerFirst)
        {
            auto* bar = product->component().findChildWithID("topBar");
            ASSERT_NE(bar, nullptr);
            user.click(*bar, {bar->getWidth() * 7 / 20, bar->getHeight() / 2});
            UserInput::settle(200);
        }
        ASSERT_TRUE(openSaveDialog());
        user.key(juce::KeyPress(juce::KeyPress::escapeKey));
        EXPECT_TRUE(UserInput::waitFor([this] { return dialog() == nullptr; }, 5000));
        EXPECT_TRUE(UserInput::waitFor([] { return juce::Component::getNumCurrentlyModalComponents() == 0; }, 5000));
    }

    ScratchFolder scratch;
    UserInput user;
    std::unique_ptr<ProductWindow> product;
};
