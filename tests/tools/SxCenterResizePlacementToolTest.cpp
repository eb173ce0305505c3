// The signature's placement tool: activation selects the first placement, a
// move keeps the centre inside the image, corners scale about the centre (Shift
// without turning), every release commits and arrow bursts commit after 1.5 s.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/CanvasPointerFixture.h"
#include "tools/SxCenterResizePlacementTool.h"

namespace
{
struct CenterResizeTool : CanvasPointerFixture
{
    CenterResizeTool()
    {
        view.imageWidth = 1000;
        view.imageHeight = 800;
        tool.callback = &client;
        client.add(300, 200, 200, 100);
        client.add(700, 500, 100, 100);
        host.setActiveTool(&tool);
    }

    SxCenterResizePlacementTool tool{"signaturePlacementTool", {}, {}, {}};
    FakePlacementClient client;
};
} // namespace

TEST_F(CenterResizeTool, ActivationEditsTheFirstPlacement)
{
    EXPECT_TRUE(client.at(0).isSelected);
    EXPECT_EQ(placeOf(tool.editedPlacement), placeOf(&client.at(0)));
    ASSERT_FALSE(client.selections.empty());
    EXPECT_EQ(placeOf(client.selections.back()), placeOf(&client.at(0)));
}

TEST_F(CenterResizeTool, AMoveStopsAtTheImageBorderAndEveryReleaseCommits)
{
    tool.notifyDuringEdit = true;
    auto& p = client.at(0);
    press(300, 200);
    EXPECT_EQ(tool.editMode, 1);
    drag(990, 200);
    EXPECT_FLOAT_EQ(p.center.x, 990.0f);
    drag(1010, 200); // the centre would leave the image: the step is dropped
    EXPECT_FLOAT_EQ(p.center.x, 990.0f);
    drag(900, 250); // back inside: the move resumes
    EXPECT_FLOAT_EQ(p.center.x, 900.0f);
    EXPECT_EQ(client.changes.size(), 3u);
    // Renders during the drag take a margin of 25 / zoom.
    ASSERT_FALSE(host.renders.empty());
    EXPECT_FLOAT_EQ(host.renders.front().left, 200.0f - 25.0f);
    release(900, 250);
    ASSERT_EQ(client.changes.size(), 4u);
    EXPECT_TRUE(client.changes.back().committed);
    EXPECT_FLOAT_EQ(client.changes.back().previous.center.x, 300.0f);
    EXPECT_EQ(host.renders.back(), SxFloatRect::ofImage(1000, 800));

    // A release after a move that went nowhere commits as well.
    press(900, 250);
    release(900, 250);
    EXPECT_EQ(client.changes.size(), 5u);
}

TEST_F(CenterResizeTool, ACornerScalesAboutTheCentreAndShiftKeepsTheTurn)
{
    auto& p = client.at(0);
    for (const bool shiftHeld : {false, true})
    {
        p.center = {300, 200};
        p.scale = {200, 100};
        p.orientation = 0.0;
        p.update();
        const auto mods = shiftHeld ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        press(400, 250, mods); // corner 3
        ASSERT_EQ(tool.editMode, 2);
        drag(300 + 100 * 1.5f, 200 - 50 * 1.5f, mods); // 1.5 times as far, turned
        EXPECT_NEAR(p.scale.x, 300.0f, 0.1f);
        EXPECT_FLOAT_EQ(p.center.x, 300.0f);
        if (shiftHeld)
            EXPECT_DOUBLE_EQ(p.orientation, 0.0);
        else
            EXPECT_GT(std::abs(p.orientation), 0.5);
        drag(300, 200, mods); // over the centre, then out again: sizes stay finite
        drag(320, 210, mods);
        EXPECT_TRUE(std::isfinite(p.scale.x));
        release(320, 210);
    }
}

TEST_F(CenterResizeTool, ArrowBurstsCommitTheStateBeforeTheBurstAfterTheLongerPause)
{
    auto& p = client.at(0);
    for (int i = 0; i < 21; ++i)
        EXPECT_TRUE(tool.canvasKeyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_FLOAT_EQ(p.center.y, 200.0f + 20 + 5);
    EXPECT_TRUE(client.changes.empty()); // steps are reported only with notifyDuringEdit
    EXPECT_TRUE(tool.canvasKeyStateChanged(false));
    EXPECT_EQ(tool.getTimerInterval(SxPlacementTool::nudgeTimerId), 1500);
    tool.timerCallback(SxPlacementTool::nudgeTimerId);
    ASSERT_EQ(client.changes.size(), 1u);
    EXPECT_TRUE(client.changes[0].committed);
    EXPECT_FLOAT_EQ(client.changes[0].previous.center.y, 200.0f);
    EXPECT_FALSE(tool.canvasKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_FALSE(tool.canvasKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(client.calls.back(), "delete");
}
