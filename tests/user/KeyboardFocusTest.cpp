// The keyboard stays with the main window: after a top-bar button starts a
// render, after a dialog, the about box or a question closes, the shortcuts
// work without a click into the window; and while a layer's name is edited,
// a shortcut with Ctrl reaches its command instead of the name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/GenericAppDocument.h"
#include "layers/Layer.h"
#include "panels/LayerItem.h"
#include "tests/support/ComponentSearch.h"
#include "tests/user/ProductWindow.h"

namespace
{
const juce::KeyPress zoomInKey('=', juce::ModifierKeys::commandModifier, 0);
const juce::KeyPress fitKey('0', juce::ModifierKeys::commandModifier, 0);

class KeyboardFocusTest : public testing::Test
{
protected:
    void openWindow()
    {
        ASSERT_TRUE(user.isReady());
        product = ProductWindow::openOnSamplePhoto(user, scratch.file("meadow.png"), 600, 400);
        ASSERT_NE(product, nullptr);
        ASSERT_TRUE(waitUntilQuiet());
    }

    void TearDown() override { product.reset(); }

    GenericAppComponent& component() { return product->component(); }
    float zoom() { return component().getZoom(); }

    juce::Component& named(const juce::String& name)
    {
        juce::Component* found = findDescendantNamed(component(), name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : component();
    }

    // Nothing modal, no render, the controls back on and the animations over.
    bool waitUntilQuiet()
    {
        UserInput::settle(200);
        const bool quiet = UserInput::waitFor([this] {
            return UserInput::topModal() == nullptr && !component().isRenderInProgress() &&
                   component().areControlsEnabled();
        }, 60000);
        UserInput::settle(600);
        return quiet;
    }

    // A click on a button that starts a render, and the render to its end.
    void clickAndRender(const juce::String& buttonName)
    {
        user.click(named(buttonName));
        UserInput::waitFor([this] { return component().isRenderInProgress() || UserInput::topModal() != nullptr; },
                           3000);
        ASSERT_TRUE(waitUntilQuiet());
    }

    // The preset panel's "+" opens "Save Preset"; once it has slid in.
    juce::Component* openSavePreset()
    {
        user.click(named("addPresetButton"));
        if (!UserInput::waitFor([this] { return findDescendantNamed(component(), "PresetSaveDialog") != nullptr; },
                                5000))
            return nullptr;
        UserInput::settle(800);
        return findDescendantNamed(component(), "PresetSaveDialog");
    }

    bool waitUntilGone(const juce::String& name)
    {
        return UserInput::waitFor([this, name] { return findDescendantNamed(component(), name) == nullptr; }, 5000);
    }

    // Entry entry (separators count) of menu menu of the window's menu bar
    // ("File", "Edit", "Window", "Help"), clicked.
    void chooseFromTheMenu(int menu, int entry)
    {
        juce::Component* bar = product->getWindow().getMenuBarComponent();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->getNumChildComponents(), 4);
        juce::Component* const before = topDesktopComponent();
        user.click(*bar->getChildComponent(menu));
        ASSERT_TRUE(UserInput::waitFor([&] { return topDesktopComponent() != before; }, 3000));
        UserInput::settle(300);
        juce::Component* popup = topDesktopComponent();
        ASSERT_GT(popup->getNumChildComponents(), entry);
        user.click(*popup->getChildComponent(entry));
        ASSERT_TRUE(UserInput::waitFor([&] { return topDesktopComponent() == before; }, 3000));
    }

    // "About ..." from the Help menu.
    void openAboutBoxFromTheMenu()
    {
        chooseFromTheMenu(3, 0);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(UserInput::waitFor([this] { return findDescendantNamed(component(), "aboutBox") != nullptr; },
                                       3000));
        UserInput::settle(300);
    }

    static juce::Component* topDesktopComponent()
    {
        auto& desktop = juce::Desktop::getInstance();
        return desktop.getNumComponents() > 0 ? desktop.getComponent(desktop.getNumComponents() - 1) : nullptr;
    }

    // "Save Preset" with a name typed and Return.
    void typePresetName(const juce::String& name)
    {
        ASSERT_NE(openSavePreset(), nullptr);
        user.type(name);
        user.key(juce::KeyPress(juce::KeyPress::returnKey));
    }

    // Ctrl+= zooms in and Ctrl+0 fits the photo again (out of the zoom),
    // pressed on the keyboard with no click into the window first.
    ::testing::AssertionResult zoomShortcutsWork()
    {
        const float before = zoom();
        user.key(zoomInKey);
        if (!UserInput::waitFor([&] { return zoom() > before * 1.01f; }, 3000))
            return ::testing::AssertionFailure() << "Ctrl+= did not zoom in; focused: "
                                                 << describePlace(juce::Component::getCurrentlyFocusedComponent());
        const float zoomedIn = zoom();
        user.key(fitKey);
        if (!UserInput::waitFor([&] { return zoom() < zoomedIn / 1.01f; }, 3000))
            return ::testing::AssertionFailure() << "Ctrl+0 did not fit the photo; focused: "
                                                 << describePlace(juce::Component::getCurrentlyFocusedComponent());
        return ::testing::AssertionSuccess();
    }

    ScratchFolder scratch;
    UserInput user;
    std::unique_ptr<ProductWindow> product;
};
} // namespace

TEST_F(KeyboardFocusTest, ShortcutsWorkWithoutAClickAfterButtonsDialogsAndQuestions)
{
    openWindow();
    if (HasFatalFailure())
        return;

    struct Step
    {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"clicking Randomize", [&] { clickAndRender("randomizeButton"); }},
        {"clicking Undo", [&] { clickAndRender("undoButton"); }},
        {"closing Save Preset with Escape",
         [&] {
             ASSERT_NE(openSavePreset(), nullptr);
             user.key(juce::KeyPress(juce::KeyPress::escapeKey));
             ASSERT_TRUE(waitUntilGone("PresetSaveDialog"));
             ASSERT_TRUE(waitUntilQuiet());
         }},
        {"closing Save Preset with Cancel",
         [&] {
             ASSERT_NE(openSavePreset(), nullptr);
             user.click(named("cancelPresetDoneButton"));
             ASSERT_TRUE(waitUntilGone("PresetSaveDialog"));
             ASSERT_TRUE(waitUntilQuiet());
         }},
        {"choosing Actual Size from the Window menu",
         [&] {
             chooseFromTheMenu(2, 3);
             if (::testing::Test::HasFatalFailure())
                 return;
             ASSERT_TRUE(UserInput::waitFor([&] { return std::abs(zoom() - 1.0f) < 1.0e-4f; }, 3000));
             ASSERT_TRUE(waitUntilQuiet());
         }},
        {"closing About with Escape",
         [&] {
             openAboutBoxFromTheMenu();
             if (::testing::Test::HasFatalFailure())
                 return;
             user.key(juce::KeyPress(juce::KeyPress::escapeKey));
             ASSERT_TRUE(waitUntilGone("aboutBox"));
             ASSERT_TRUE(waitUntilQuiet());
         }},
        {"saving a preset under a new name",
         [&] {
             typePresetName("Keys");
             ASSERT_TRUE(UserInput::waitFor(
                 [&] { return component().getUserPresetFolder().getChildFile("Keys.pre").existsAsFile(); }, 10000));
             ASSERT_TRUE(waitUntilQuiet());
         }},
        {"answering \"Replace Preset?\" with OK",
         [&] {
             const juce::File preset = component().getUserPresetFolder().getChildFile("Keys.pre");
             const juce::Time written = preset.getLastModificationTime();
             typePresetName("Keys");
             ASSERT_TRUE(UserInput::waitFor([] { return dynamic_cast<juce::AlertWindow*>(UserInput::topModal()); },
                                            5000));
             juce::Component* ok = findDescendantNamed(*UserInput::topModal(), "OK");
             ASSERT_NE(ok, nullptr);
             UserInput::settle(300);
             user.click(*ok);
             ASSERT_TRUE(UserInput::waitFor(
                 [&] { return preset.getLastModificationTime() != written && UserInput::topModal() == nullptr; },
                 10000));
             ASSERT_TRUE(waitUntilQuiet());
         }},
    };

    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(zoomShortcutsWork()) << "after " << step.what;
        ASSERT_TRUE(waitUntilQuiet());
    }
}

TEST_F(KeyboardFocusTest, CtrlShortcutsWhileEditingALayerNameZoomAndLeaveTheNameAlone)
{
    openWindow();
    if (HasFatalFailure())
        return;

    // The first row of an effect layer, as the layers panel shows it.
    LayerItem* row = nullptr;
    std::function<void(juce::Component&)> findRow = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            auto* item = dynamic_cast<LayerItem*>(child);
            if (row == nullptr && item != nullptr && item->isShowing() && item->getNameItem() != nullptr &&
                item->getNameItem()->label != nullptr && item->getLayer() != nullptr &&
                !item->getLayer()->isCanvasLayer())
                row = item;
            findRow(*child);
        }
    };
    findRow(component());
    ASSERT_NE(row, nullptr);
    SxLabel& name = *row->getNameItem()->label;
    const juce::String before = name.getText();
    ASSERT_TRUE(before.isNotEmpty());

    // A click on the name of an unselected row selects it; on the selected
    // row's name it starts editing.
    for (int clicks = 0; clicks < 2 && name.getCurrentTextEditor() == nullptr; ++clicks)
    {
        user.click(name);
        UserInput::settle(400);
    }
    ASSERT_TRUE(name.isBeingEdited());
    ASSERT_TRUE(name.getCurrentTextEditor()->hasKeyboardFocus(false));

    EXPECT_TRUE(zoomShortcutsWork());
    ASSERT_TRUE(name.isBeingEdited());
    EXPECT_EQ(name.getCurrentTextEditor()->getText(), before);

    // Typing still goes into the name, and Return keeps it; the editor gives
    // the keyboard back to the window.
    user.key(juce::KeyPress(juce::KeyPress::endKey));
    user.type("2");
    user.key(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(UserInput::waitFor([&] { return !name.isBeingEdited(); }, 3000));
    EXPECT_EQ(name.getText(), before + "2");
    EXPECT_EQ(row->getLayer()->getName(), before + "2");
    UserInput::settle(300);
    EXPECT_TRUE(zoomShortcutsWork()) << "after the name was entered";
}
