// The layers panel's "+" and the top bar's undo and redo follow the
// document through real clicks: the layer limit, undo and redo, the end of
// the history and a crop that starts it over.
#include <gtest/gtest.h>

#include "app/DocumentSession.h"
#include "app/EffectGroup.h"
#include "app/PaintingDocument.h"
#include "layers/Layer.h"
#include "panels/LayerController.h"
#include "tests/user/ProductWindow.h"
#include "tools/CropController.h"
#include "widgets/SxComboBox.h"

namespace
{
juce::Component* findTopBarButton(juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findTopBarButton(*child, name))
            return found;
    }
    return nullptr;
}

float meanButtonBrightness(const juce::Image& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt(x, y).getPerceivedBrightness();
    return (float) (sum / juce::jmax(1, image.getWidth() * image.getHeight()));
}

// The menu of "+" is up: its rows show.
bool plusMenuIsOpen(const LayerController& panel)
{
    const SxPopoverComboBox* menu = panel.getPopover();
    return menu != nullptr && !menu->items.empty() && menu->items.front().button->isShowing();
}

// Clicks the named button of the first alert box that comes up modal, from
// inside the alert's own modal loop, as a user answers it.
class AlertAnswerer : private juce::Timer
{
public:
    AlertAnswerer(UserInput& hands, juce::String buttonText) : user(hands), answer(std::move(buttonText))
    {
        startTimer(100);
    }
    ~AlertAnswerer() override { stopTimer(); }

    juce::String answeredTitle;

private:
    void timerCallback() override
    {
        auto* alert = dynamic_cast<juce::AlertWindow*>(UserInput::topModal());
        if (alert == nullptr || !alert->isShowing())
            return;
        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child); button != nullptr && button->getButtonText() == answer)
            {
                stopTimer();
                answeredTitle = alert->getName();
                user.click(*button);
                return;
            }
    }

    UserInput& user;
    const juce::String answer;
};

class LayerAndHistoryButtonsTest : public testing::Test
{
protected:
    ScratchFolder scratch;
    UserInput user;
};
} // namespace

TEST_F(LayerAndHistoryButtonsTest, PlusUndoAndRedoFollowTheStackTheHistoryAndACrop)
{
    ASSERT_TRUE(user.isReady());
    const auto opened = ProductWindow::openOnSamplePhoto(user, scratch.file("field.png"), 300, 200);
    ASSERT_NE(opened, nullptr);
    ProductWindow& product = *opened;
    GenericAppComponent& app = product.component();
    LayerController* panel = app.getLayerPanel();
    ASSERT_NE(panel, nullptr);
    juce::Button* plus = panel->getAddLayerButton();
    auto* undo = dynamic_cast<juce::Button*>(findTopBarButton(app, "undoButton"));
    auto* redo = dynamic_cast<juce::Button*>(findTopBarButton(app, "redoButton"));
    auto* crop = dynamic_cast<juce::Button*>(findTopBarButton(app, "cropButton"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    ASSERT_NE(crop, nullptr);
    const int limit = panel->getMaxLayerCount();
    ASSERT_EQ(limit, 10);
    auto rowCount = [&] { return (int) panel->getRows().size(); };
    // A whole stack of ten layers renders again after each undo and redo.
    const int renderTimeout = 240000;

    // A fresh photo: nothing to undo or redo.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    const juce::Image undoDimmed = user.grabScreen(*undo);

    // "+" and its "Signature" entry.
    auto addLayerWithPlus = [&] {
        user.click(*plus);
        if (!UserInput::waitFor([&] { return plusMenuIsOpen(*panel); }, 5000))
            return false;
        const int before = rowCount();
        for (auto& item : panel->getPopover()->items)
            if (item.text == "Signature")
            {
                user.click(*item.button);
                break;
            }
        return UserInput::waitFor([&] { return rowCount() == before + 1; }, 5000) && product.waitUntilIdle(renderTimeout);
    };
    // Set-up, to spare a render per layer: the stack one short of the limit
    // in one step; "+" adds the last one.
    const int signature = app.listEffectNames().indexOf("Signature");
    ASSERT_GE(signature, 0);
    ASSERT_LT(rowCount(), limit - 1);
    std::vector<Layer*> filling;
    while (rowCount() + (int) filling.size() < limit - 1)
        filling.push_back(app.createLayerFromPrototype(app.getEffectGroups().front().prototypes[(size_t) signature]));
    app.getSession()->addLayers(filling, DocumentSession::Place::onTop);
    ASSERT_TRUE(UserInput::waitFor([&] { return rowCount() == limit - 1; }, 5000));
    ASSERT_TRUE(product.waitUntilIdle(renderTimeout));
    ASSERT_TRUE(plus->isEnabled());
    while (rowCount() < limit)
        ASSERT_TRUE(addLayerWithPlus()) << rowCount() << " rows";
    UserInput::settle(300);
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_GT(meanButtonBrightness(user.grabScreen(*undo)), meanButtonBrightness(undoDimmed) + 0.02f)
        << "the enabled undo arrow is drawn as dim as the disabled one";
    user.click(*plus);
    UserInput::settle(400);
    EXPECT_FALSE(plusMenuIsOpen(*panel)) << "a full stack's + opened its menu";

    // One undo with the arrow: below the limit again, "+" opens its menu.
    user.click(*undo);
    ASSERT_TRUE(UserInput::waitFor([&] { return rowCount() == limit - 1; }, 5000));
    ASSERT_TRUE(product.waitUntilIdle(renderTimeout));
    UserInput::settle(200);
    EXPECT_TRUE(plus->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    ASSERT_TRUE(addLayerWithPlus());
    UserInput::settle(200);
    EXPECT_FALSE(plus->isEnabled());
    EXPECT_FALSE(redo->isEnabled()) << "a new step leaves nothing to redo";

    // Ctrl+Z until the history runs out: the arrow goes off and dim.
    for (int i = 0; i < 8 && undo->isEnabled(); ++i)
    {
        user.moveTo(app.getDocumentViewComponent() != nullptr ? (juce::Component&) *app.getDocumentViewComponent()
                                                              : (juce::Component&) app);
        user.key(juce::KeyPress('z', juce::ModifierKeys::commandModifier, 0));
        ASSERT_TRUE(product.waitUntilIdle(renderTimeout));
        UserInput::settle(200);
    }
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_LT(undo->getAlpha(), 1.0f);
    EXPECT_LT(rowCount(), limit);
    EXPECT_TRUE(plus->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    // A redo makes undo possible again; a crop starts the history over.
    user.click(*redo);
    ASSERT_TRUE(product.waitUntilIdle(renderTimeout));
    UserInput::settle(200);
    ASSERT_TRUE(undo->isEnabled());

    user.click(*crop);
    ASSERT_TRUE(UserInput::waitFor([&] { return app.getCropPanel() != nullptr && app.getCropPanel()->isShowing(); },
                                   5000));
    {
        AlertAnswerer answerer(user, "OK");
        user.click(*app.getCropPanel()->applyButton);
        ASSERT_TRUE(UserInput::waitFor([&] { return app.getCropPanel() == nullptr; }, 10000));
        EXPECT_EQ(answerer.answeredTitle, "Crop Image?");
    }
    ASSERT_TRUE(product.waitUntilIdle(renderTimeout));
    UserInput::settle(300);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_LT(undo->getAlpha(), 1.0f);
}
