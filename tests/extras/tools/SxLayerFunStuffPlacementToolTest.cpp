#include <cmath>

#include <gtest/gtest.h>

#include "tests/extras/tools/LayerStickerStack.h"
#include "tests/tools/CanvasPointerFixture.h"

namespace
{
const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier);

// The tool current on an 800 x 600 image at zoom 1, over a stack of sticker
// layers: a 100 x 100 sticker at (200, 200) on layer a, (500, 200) on b and
// (350, 450) on c.
struct LayerStickerTool : CanvasPointerFixture
{
    LayerStickerTool()
    {
        view.imageWidth = 800;
        view.imageHeight = 600;
        a = stack.addLayer({plainSticker(200, 200, 100, 100)});
        b = stack.addLayer({plainSticker(500, 200, 100, 100)});
        c = stack.addLayer({plainSticker(350, 450, 100, 100)});
        host.setActiveTool(&tool());
    }
    ~LayerStickerTool() override { host.setActiveTool(nullptr); }

    SxLayerFunStuffPlacementTool& tool() { return stack.tool; }
    SxFunItem& sticker(StickerHostLayer* layer) { return *layer->items.front(); }
    void click(float x, float y, juce::ModifierKeys mods = {})
    {
        press(x, y, mods);
        release(x, y, mods);
    }
    // Which of a, b, c are selected, as "ab", "c", "".
    std::string selection()
    {
        std::string s;
        for (auto [layer, name] : {std::pair{a, 'a'}, {b, 'b'}, {c, 'c'}})
            if (layer->isSelected())
                s += name;
        return s;
    }
    // The centres of every sticker left in the stack, as "x,y" in stack order.
    std::vector<std::string> stickerCentres()
    {
        std::vector<std::string> centres;
        for (auto* item : tool().collectAllItems())
            centres.push_back(std::to_string((int)item->center.x) + "," + std::to_string((int)item->center.y));
        return centres;
    }
    void key(int code)
    {
        tool().canvasKeyPressed(juce::KeyPress(code));
        tool().canvasKeyStateChanged(true);
    }

    LayerStickerStack stack;
    StickerHostLayer* a;
    StickerHostLayer* b;
    StickerHostLayer* c;
};
} // namespace

TEST_F(LayerStickerTool, ClicksSelectAStickersLayerAndCtrlClicksAddOrRemoveIt)
{
    click(200, 200);
    EXPECT_EQ(selection(), "a");
    click(500, 200);
    EXPECT_EQ(selection(), "b");
    click(350, 450, ctrl);
    EXPECT_EQ(selection(), "bc");
    click(500, 200, ctrl);
    EXPECT_EQ(selection(), "c");
    // A press on a selected sticker moves nothing until it is dragged.
    EXPECT_FLOAT_EQ(sticker(c).center.x, 350.0f);
    EXPECT_EQ(host.undoSteps, 0);
}

TEST_F(LayerStickerTool, HiddenLayersAreNeitherPickedNorHovered)
{
    b->setVisible(false);
    click(500, 200);
    EXPECT_EQ(selection(), "");
    tool().canvasMouseMove(canvasEvent(view, {500, 200}));
    EXPECT_EQ(tool().hoveredItem, nullptr);
}

TEST_F(LayerStickerTool, ARubberBandSelectsTheStickersItOverlapsReplacingOrAddingWithCtrl)
{
    click(350, 450);
    // From empty canvas over a's and b's top halves.
    press(100, 100);
    drag(560, 170);
    EXPECT_EQ(tool().dragMode, SxPlacementTool::dragMarquee);
    release(560, 170);
    EXPECT_EQ(selection(), "ab");

    click(350, 450);
    press(100, 100, ctrl);
    drag(260, 170, ctrl);
    release(260, 170, ctrl);
    EXPECT_EQ(selection(), "ac");
}

// A layer holding two stickers that both lie in the band stays selected: its
// second sticker must not toggle it off again.
TEST_F(LayerStickerTool, ABandOverTwoStickersOfOneLayerSelectsIt)
{
    auto* pair = stack.addLayer({plainSticker(650, 450, 40, 40), plainSticker(720, 450, 40, 40)});
    press(600, 380);
    drag(790, 520);
    release(790, 520);
    EXPECT_TRUE(pair->isSelected());
    EXPECT_EQ(selection(), "");
}

TEST_F(LayerStickerTool, AGroupCornerDragScalesAndTurnsTheStickersAboutTheGroupCentre)
{
    click(200, 200);
    click(500, 200, ctrl);
    // Group box: (150, 150) .. (550, 250); its corner 3 is bottom-right.
    const auto box = tool().groupBox;
    EXPECT_NEAR(box.center.x, 350.0f, 1.0f);
    const auto corner = box.getHandlePoint(3);
    const auto centre = box.center;
    const float gap = sticker(b).center.getDistanceFrom(sticker(a).center);
    press(corner.x, corner.y);
    // Out along the diagonal to twice the distance: twice the size, no turn.
    const float x = centre.x + 2.0f * (corner.x - centre.x), y = centre.y + 2.0f * (corner.y - centre.y);
    drag((corner.x + x) / 2, (corner.y + y) / 2);
    drag(x, y);
    release(x, y);
    EXPECT_NEAR(sticker(a).scale.x, 200.0f, 1.0f);
    EXPECT_NEAR(sticker(b).scale.y, 200.0f, 1.0f);
    EXPECT_NEAR(sticker(b).center.getDistanceFrom(sticker(a).center), 2.0f * gap, 2.0f);
    EXPECT_NEAR((sticker(a).center.x + sticker(b).center.x) / 2.0f, centre.x, 1.0f);
    EXPECT_NEAR(sticker(a).orientation, 0.0, 1e-3);
    EXPECT_EQ(host.undoSteps, 1);
    ASSERT_FALSE(a->changes.empty());
    EXPECT_TRUE(a->changes.back().committed);
    EXPECT_FLOAT_EQ(a->changes.back().previous.scale.x, 100.0f);
}

TEST_F(LayerStickerTool, AShiftDragOfAGroupCornerScalesWithoutTurning)
{
    click(200, 200);
    click(500, 200, ctrl);
    const auto box = tool().groupBox;
    const auto corner = box.getHandlePoint(3);
    const auto centre = box.center;
    // A quarter turn about the centre at the same distance, then twice as far:
    // without shift the group would turn by 90 degrees.
    const float dx = corner.x - centre.x, dy = corner.y - centre.y;
    press(corner.x, corner.y, shift);
    drag(centre.x - dy, centre.y + dx, shift);
    drag(centre.x - 2.0f * dy, centre.y + 2.0f * dx, shift);
    release(centre.x - 2.0f * dy, centre.y + 2.0f * dx, shift);
    EXPECT_NEAR(sticker(a).orientation, 0.0, 1e-3);
    EXPECT_NEAR(sticker(b).orientation, 0.0, 1e-3);
    EXPECT_NEAR(tool().groupBox.orientation, 0.0, 1e-3);
    EXPECT_NEAR(sticker(a).scale.x, 200.0f, 1.0f);
    EXPECT_NEAR(sticker(b).scale.y, 200.0f, 1.0f);
}

TEST_F(LayerStickerTool, AShiftDragFollowsTheAxisItFirstMovedTenPixelsIn)
{
    struct Case
    {
        float firstX, firstY;
        float expectedX, expectedY;
    };
    // Then every drag ends at (+40, +30) from the press.
    for (const Case& t : {Case{12, 3, 240, 200}, Case{2, -11, 200, 230}})
    {
        SCOPED_TRACE(t.firstX);
        sticker(a).center = {200, 200};
        sticker(a).update();
        click(200, 200);
        press(200, 200, shift);
        drag(200 + t.firstX, 200 + t.firstY, shift);
        drag(240, 230, shift);
        release(240, 230, shift);
        EXPECT_FLOAT_EQ(sticker(a).center.x, t.expectedX);
        EXPECT_FLOAT_EQ(sticker(a).center.y, t.expectedY);
    }
}

TEST_F(LayerStickerTool, AStickerCannotBeDraggedOffTheImage)
{
    click(200, 200);
    press(200, 200);
    drag(100, 100);
    drag(-100, 100);
    release(-100, 100);
    EXPECT_FLOAT_EQ(sticker(a).center.x, 100.0f);
    EXPECT_EQ(host.undoSteps, 1);
}

TEST_F(LayerStickerTool, TwentyOneArrowsMoveTwentyFivePixelsWithOneUndoStepASecondAfterRelease)
{
    click(200, 200);
    click(500, 200, ctrl);
    for (int i = 0; i < 21; ++i)
        key(juce::KeyPress::rightKey);
    EXPECT_FLOAT_EQ(sticker(a).center.x, 225.0f);
    EXPECT_FLOAT_EQ(sticker(b).center.x, 525.0f);
    tool().canvasKeyStateChanged(false);
    EXPECT_EQ(host.undoSteps, 0);
    EXPECT_TRUE(tool().isTimerRunning(SxPlacementTool::nudgeTimerId));
    // A press while the burst is open does nothing.
    click(350, 450);
    EXPECT_EQ(selection(), "ab");

    tool().timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(host.undoSteps, 1);
    ASSERT_EQ(b->changes.size(), 1u);
    EXPECT_TRUE(b->changes.back().committed);
    EXPECT_FLOAT_EQ(b->changes.back().previous.center.x, 500.0f);
    // The next burst starts at one pixel again.
    key(juce::KeyPress::upKey);
    EXPECT_FLOAT_EQ(sticker(a).center.y, 199.0f);
}

TEST_F(LayerStickerTool, DeleteAndBackspaceRemoveTheSelectedStickersLayers)
{
    for (int code : {(int)juce::KeyPress::deleteKey, (int)juce::KeyPress::backspaceKey})
    {
        stack.addLayer({plainSticker(650, 100, 60, 60)});
        const int before = stack.panelStack.stack.manager.getNumLayers();
        click(650, 100);
        EXPECT_FALSE(tool().canvasKeyPressed(juce::KeyPress(code)));
        EXPECT_EQ(stack.panelStack.stack.manager.getNumLayers(), before - 1);
        EXPECT_EQ(stickerCentres(), (std::vector<std::string>{"200,200", "500,200", "350,450"}));
    }
}

TEST_F(LayerStickerTool, TheResetButtonOfTheToolResetsEverySelectedSticker)
{
    click(200, 200);
    click(350, 450, ctrl);
    juce::TextButton reset("resetToolButton");
    tool().buttonClicked(&reset);
    EXPECT_EQ(a->calls, std::vector<std::string>{"reset"});
    EXPECT_EQ(c->calls, std::vector<std::string>{"reset"});
    EXPECT_TRUE(b->calls.empty());
}

TEST_F(LayerStickerTool, AnEdgeOfAFreeFormStickerMovesOneSideNotBelowFiftyPixels)
{
    sticker(a).isFreeFormAspect = true;
    click(200, 200);
    // The right edge's middle at (250, 200).
    press(250, 200);
    drag(290, 200);
    EXPECT_NEAR(sticker(a).scale.x, 140.0f, 1.0f);
    EXPECT_FLOAT_EQ(sticker(a).scale.y, 100.0f);
    EXPECT_NEAR(sticker(a).getHandlePoint(0).x, 150.0f, 1.0f);
    drag(100, 200);
    release(100, 200);
    EXPECT_NEAR(sticker(a).scale.x, 50.0f, 0.5f);
    EXPECT_FLOAT_EQ(sticker(a).scale.y, 100.0f);
    EXPECT_EQ(host.undoSteps, 1);

    // Without the free form the same press moves the sticker.
    sticker(b).isFreeFormAspect = false;
    click(500, 200);
    press(545, 200);
    drag(565, 200);
    release(565, 200);
    EXPECT_FLOAT_EQ(sticker(b).scale.x, 100.0f);
    EXPECT_FLOAT_EQ(sticker(b).center.x, 520.0f);
}

TEST_F(LayerStickerTool, ACornerDragScalesByTheDistanceRatioAndTurnsUnlessShiftIsHeld)
{
    struct Case
    {
        juce::ModifierKeys mods;
        double expectedTurn;
    };
    // Corner 3 (bottom-right, 50 px right and down of the centre) dragged a
    // quarter turn round and twice as far out.
    for (const Case& t : {Case{{}, -juce::MathConstants<double>::halfPi}, Case{shift, 0.0}})
    {
        sticker(a).scale = {100, 100};
        sticker(a).orientation = 0.0;
        sticker(a).update();
        click(200, 200);
        press(250, 250);
        drag(150, 300, t.mods);
        drag(100, 300, t.mods);
        release(100, 300, t.mods);
        EXPECT_NEAR(sticker(a).scale.x, 200.0f, 0.5f);
        EXPECT_NEAR(sticker(a).orientation, t.expectedTurn, 1e-3);
        EXPECT_FLOAT_EQ(sticker(a).center.x, 200.0f);
    }
    EXPECT_EQ(host.undoSteps, 2);
}

TEST_F(LayerStickerTool, TheLockButtonOfARoomyStickerLocksItAndALockedStickerStaysPut)
{
    sticker(a).scale = {200, 200};
    sticker(a).lockButton = true;
    sticker(a).update();
    click(200, 200);
    const auto lock = tool().getItemButtonPosition(&sticker(a), 34.0f, 1);
    click(lock.x, lock.y);
    ASSERT_TRUE(sticker(a).isCurrentlyLocked);
    press(230, 230);
    drag(300, 300);
    release(300, 300);
    EXPECT_FLOAT_EQ(sticker(a).center.x, 200.0f);
    EXPECT_EQ(host.undoSteps, 0);
}

// A corner drag over the exact centre leaves no distance to divide by: the
// next step keeps the size finite.
TEST_F(LayerStickerTool, ACornerDragThroughTheCentreKeepsAFiniteSize)
{
    click(200, 200);
    press(250, 250);
    drag(200, 200);
    drag(260, 260);
    release(260, 260);
    EXPECT_TRUE(std::isfinite(sticker(a).scale.x));
    EXPECT_NEAR(sticker(a).scale.x, 100.0f, 0.5f);
}

TEST_F(LayerStickerTool, TheOptionsShowAndTheToolRowFollowsOnlyForExactlyOneSticker)
{
    struct ToolBarHost : FakeToolHost
    {
        using FakeToolHost::FakeToolHost;
        bool usesToolBarLayout() override { return true; }
    } toolBarHost(view);
    auto& options = *tool().toolUIComponent;
    click(200, 200);
    EXPECT_EQ(options.getAlpha(), 1.0f);
    EXPECT_EQ(toolBarHost.toolRowRebuilds.back(), std::make_pair(1, true));
    click(500, 200, ctrl);
    EXPECT_EQ(options.getAlpha(), 0.0f);
    EXPECT_EQ(toolBarHost.toolRowRebuilds.back(), std::make_pair(0, false));
}

// Items die with their layer. Under the address sanitizer any later read of
// a removed sticker (the hovered one, the nudged ones) fails the test.
TEST_F(LayerStickerTool, AStickerWhoseLayerWasRemovedIsNeverReadAgain)
{
    tool().canvasMouseMove(canvasEvent(view, {500, 200}));
    ASSERT_NE(tool().hoveredItem, nullptr);
    click(200, 200);
    click(500, 200, ctrl);
    key(juce::KeyPress::leftKey);
    tool().canvasKeyStateChanged(false);
    // b goes within the second: through the panel, as its remove button does.
    stack.adapter.removeLayerRow(b);
    EXPECT_EQ(tool().hoveredItem, nullptr);
    tool().canvasMouseMove(canvasEvent(view, {200, 200}));
    tool().timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(host.undoSteps, 1);
    ASSERT_EQ(a->changes.size(), 1u);
    EXPECT_FLOAT_EQ(sticker(a).center.x, 199.0f);

    // The close button removes the pressed sticker's layer in the release.
    click(350, 450);
    const auto close = tool().getItemButtonPosition(&sticker(c), 34.0f, 0);
    click(close.x, close.y);
    EXPECT_EQ(stickerCentres(), std::vector<std::string>{"199,200"});
    EXPECT_EQ(tool().pressedItem, nullptr);
    juce::Image canvas(juce::Image::ARGB, 800, 600, true);
    juce::Graphics g(canvas);
    tool().paintCanvasOverlay(g, SxFloatRect::ofImage(800, 600));
}
