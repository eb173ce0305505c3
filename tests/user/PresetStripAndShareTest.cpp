// The preset strip's delete mode and the share panel's web entries, used
// with the pointer and the keyboard on the product's window.
#include <gtest/gtest.h>

#include <memory>

#include "app/GenericAppDocument.h"
#include "app/ShareFeature.h"
#include "app/SxUndo.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/PresetImageList.h"
#include "panels/PresetManager.h"
#include "panels/SxProShareController.h"
#include "platform/SxOpener.h"
#include "tests/support/ComponentSearch.h"
#include "tests/user/ProductWindow.h"

namespace
{
class PresetStripAndShareTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user.isReady());
    }

    // The stack and the history as they stand: a preset applied changes both.
    static juce::String stackState(ProductWindow& product)
    {
        GenericAppComponent& c = product.component();
        juce::String state = juce::String(c.getUndoStore().getCurrent()) + "/" + juce::String(c.getUndoStore().getTop());
        LayerManager& layers = c.getDocument()->getLayerManager();
        for (int i = 0; i < layers.getNumLayers(); ++i)
            state << " " << layers.getLayer(i)->getClassName();
        return state;
    }

    // The window with the photo painted and the tips tour closed.
    bool open()
    {
        shown = ProductWindow::openOnSamplePhoto(user, scratch.file("meadow.png"), 600, 400);
        return shown != nullptr;
    }

    ScratchFolder scratch;
    UserInput user;
    std::unique_ptr<ProductWindow> shown;
};
} // namespace

// The trash puts the strip in its delete mode; Escape, the trash again and
// a click on the painting each leave it without applying a preset.
TEST_F(PresetStripAndShareTest, EscapeTheTrashOrTheCanvasLeaveTheDeleteModeWithoutApplying)
{
    ASSERT_TRUE(open());
    ProductWindow& product = *shown;
    GenericAppComponent& c = product.component();
    PresetImageList* strip = c.getPresetBrowser()->presetList;
    ASSERT_NE(strip, nullptr);
    auto* trash = findDescendantNamed(c, "removePresetButton");
    ASSERT_NE(trash, nullptr);
    const juce::String before = stackState(product);

    struct Case
    {
        const char* how;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"Escape", [&] { user.key(juce::KeyPress(juce::KeyPress::escapeKey)); }},
        {"the trash again", [&] { user.click(*trash); }},
        {"a click on the painting", [&] { user.click(*c.getDocumentViewComponent()); }},
    };
    for (const Case& leaving : cases)
    {
        SCOPED_TRACE(leaving.how);
        user.click(*trash);
        ASSERT_TRUE(UserInput::waitFor([&] { return strip->isEditModeShown(); }, 5000));
        leaving.leave();
        EXPECT_TRUE(UserInput::waitFor([&] { return !strip->isEditModeShown(); }, 5000));
        EXPECT_TRUE(UserInput::waitFor([] { return UserInput::topModal() == nullptr; }, 5000));
        ASSERT_TRUE(product.waitUntilIdle());
        EXPECT_EQ(before, stackState(product));
    }
}

// A preset deleted from the middle of the scrolled strip leaves the strip
// where the user scrolled it.
TEST_F(PresetStripAndShareTest, DeletingAPresetKeepsTheStripsPlace)
{
    ASSERT_TRUE(open());
    ProductWindow& product = *shown;
    GenericAppComponent& c = product.component();
    PresetImageList* strip = c.getPresetBrowser()->presetList;
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(strip->scroller, nullptr);

    // Dragged slowly to the left: the strip shows presets further on.
    const auto area = strip->getScreenBounds();
    user.drag({area.getRight() - 40, area.getCentreY()}, {area.getX() + 200, area.getCentreY()}, 40);
    ASSERT_TRUE(UserInput::waitFor([&] { return !strip->scroller->isGliding() && !strip->scroller->isAnimatingScroll(); }));
    const int scrolled = strip->scroller->getViewPosition().x;
    ASSERT_GT(scrolled, 100);
    const int presets = strip->presetFiles.size();

    user.click(*findDescendantNamed(c, "removePresetButton"));
    ASSERT_TRUE(UserInput::waitFor([&] { return strip->isEditModeShown(); }, 5000));
    UserInput::settle(400);
    // The delete icon of a thumbnail in the middle of the shown part.
    juce::Component* icon = nullptr;
    for (auto* candidate : strip->deleteIcons)
        if (candidate->getScreenBounds().getCentreX() > area.getCentreX())
        {
            icon = candidate;
            break;
        }
    ASSERT_NE(icon, nullptr);
    user.click(*icon);
    ASSERT_TRUE(UserInput::waitFor([&] { return strip->presetFiles.size() == presets - 1; }, 5000));
    UserInput::settle(200);
    EXPECT_EQ(scrolled, strip->scroller->getViewPosition().x);
    EXPECT_TRUE(strip->isEditModeShown());
    user.key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(UserInput::waitFor([&] { return !strip->isEditModeShown(); }, 5000));
}

// "Follow Us" and "Email Support" without their settings tell the user so in
// the window; the answer closes the message and the window goes on.
TEST_F(PresetStripAndShareTest, TheShareEntriesSayWhyTheyCannotOpen)
{
    ASSERT_TRUE(open());
    ProductWindow& product = *shown;
    GenericAppComponent& c = product.component();
    const juce::File opened = scratch.file("opened");

    for (const char* entry : {"8", "10"})
    {
        SCOPED_TRACE(entry);
        auto* save = findDescendantNamed(c, "savePhotoButton");
        ASSERT_NE(save, nullptr);
        user.click(*save);
        ASSERT_TRUE(UserInput::waitFor([&] { return c.getShareFeature().getShareBox() != nullptr && c.getShareFeature().getShareBox()->isShowing(); }, 5000));
        auto* button = findDescendantNamed(*c.getShareFeature().getShareBox(), entry);
        ASSERT_NE(button, nullptr);
        user.click(*button);
        juce::AlertWindow* message = nullptr;
        ASSERT_TRUE(UserInput::waitFor([&] {
            message = dynamic_cast<juce::AlertWindow*>(UserInput::topModal());
            return message != nullptr && message->isShowing();
        }, 5000));
        EXPECT_EQ(message->getName(), juce::String(entry) == "8" ? "Follow Us" : "Email Support");
        juce::Button* ok = nullptr;
        for (auto* child : message->getChildren())
            if (auto* b = dynamic_cast<juce::Button*>(child))
                ok = b;
        ASSERT_NE(ok, nullptr);
        user.click(*ok);
        EXPECT_TRUE(UserInput::waitFor([] { return UserInput::topModal() == nullptr; }, 5000));
    }
}
