// The placement tool through the document view: the press order of the
// handles, drags of single placements and groups, the marquee, the arrow
// nudges and their commit, and what the overlay draws.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/CanvasPointerFixture.h"
#include "tools/SxPlacementTool.h"

namespace
{
// At the default zoom the tests use the same numbers for image and view points; those that set
// view.zoom convert between the two. The callback is connected before the tool becomes active.
struct PlacementTool : CanvasPointerFixture
{
    PlacementTool()
    {
        view.imageWidth = 1000;
        view.imageHeight = 800;
        tool.callback = &client;
        host.setActiveTool(&tool);
    }
    // One selected placement centred at (300, 200), 200 x 100.
    SxPlacement& oneSelected(double orientation = 0.0)
    {
        const int i = client.add(300, 200, 200, 100, orientation);
        tool.selectPlacement(&client.at(i), false);
        // Selecting through the tool leaves records in the client. They are cleared so that a test
        // sees just what its own gestures cause.
        client.selections.clear();
        client.calls.clear();
        return client.at(i);
    }
    // Press and release at one point with no drag between them, so what follows is due to the
    // click alone.
    void click(float x, float y, juce::ModifierKeys mods = {})
    {
        press(x, y, mods);
        release(x, y, mods);
    }
    // Calls the tool directly, without the view. The result tells whether the tool consumed the
    // key.
    bool key(int code, juce::ModifierKeys mods = {}) { return tool.canvasKeyPressed(juce::KeyPress(code, mods, 0)); }

    SxPlacementTool tool{"placementTool", {}, {}, {}};
    FakePlacementClient client;
    // In JUCE commandModifier means Ctrl on Windows and Linux and Command on macOS, so the tests
    // hold on each platform.
    const juce::ModifierKeys ctrl{juce::ModifierKeys::commandModifier};
    const juce::ModifierKeys shift{juce::ModifierKeys::shiftModifier};
};
} // namespace

//==== Press order ======================================================================

TEST_F(PlacementTool, APressPicksTheFirstHandleInTheFixedOrder)
{
    // Placement 200 x 100 at (300, 200): corners 0 (200, 150), 1 (200, 250),
    // 2 (400, 150), 3 (400, 250). With all three buttons: close at (324, 150),
    // edit at (276, 150), clone at (300, 174).
    struct Case
    {
        const char* what;
        float x, y;
        int mode;
    };
    // Most points lie a little off their target, to show that a handle has a reach: corner 3 is
    // hit from 13 pixels below, the close button from 10 to its right. (240, 230) is near no
    // handle but inside the frame, so it moves the placement.
    const Case cases[] = {
        {"centre", 305, 205, SxPlacementTool::dragMove},
        {"corner 0", 205, 155, SxPlacementTool::dragCorner0},
        {"corner 1", 195, 245, SxPlacementTool::dragCorner1},
        {"corner 2", 410, 150, SxPlacementTool::dragCorner2},
        {"corner 3", 400, 263, SxPlacementTool::dragCorner3},
        {"top side before the buttons", 300, 140, SxPlacementTool::dragTop},
        {"bottom side", 300, 255, SxPlacementTool::dragBottom},
        {"left side", 190, 200, SxPlacementTool::dragLeft},
        {"right side", 410, 200, SxPlacementTool::dragRight},
        {"close within 15", 334, 150, SxPlacementTool::dragCloseButton},
        {"edit", 266, 151, SxPlacementTool::dragEditButton},
        {"clone below the top middle", 306, 176, SxPlacementTool::dragCloneButton},
        {"inside", 240, 230, SxPlacementTool::dragMove},
        {"outside", 600, 600, SxPlacementTool::dragIdle},
    };
    oneSelected();
    tool.showCloseButton = tool.showEditButton = tool.showCloneButton = true;
    for (const auto& c : cases)
    {
        press(c.x, c.y);
        EXPECT_EQ(tool.dragMode, c.mode) << c.what;
        release(c.x, c.y);
        // Selects the placement again whatever the release did to it, since the handles and
        // buttons belong to the selected placement.
        client.at(0).isSelected = true;
    }
}

TEST_F(PlacementTool, TheCentreBeatsACornerAndANearCloseButtonBeatsACorner)
{
    // 20 x 20: every corner lies 14.1 view pixels from the centre.
    const int small = client.add(100, 100, 20, 20);
    // Setting the flag is enough: the tool goes by isSelected on the placements when the press
    // comes.
    client.at(small).isSelected = true;
    press(100, 100);
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragMove);
    release(100, 100);

    // 40 wide with all buttons: close 24 along the top edge from the middle,
    // corner 2 only 20 along it, 4 pixels apart.
    client.at(small).isSelected = false;
    // At 40 wide, corner 2 is at (520, 450) and the close button at (524, 450), so their areas
    // overlap and the order of the checks decides.
    const int narrow = client.add(500, 500, 40, 100);
    tool.selectPlacement(&client.at(narrow), false);
    tool.showCloseButton = tool.showEditButton = tool.showCloneButton = true;
    const auto close = tool.getHandleButtonPosition(&client.at(narrow), 0);
    EXPECT_FLOAT_EQ(close.x, 524.0f);
    // The corner is nearer here, but the close button still wins: a small area around it is
    // checked ahead of the corners.
    press(518, 450); // 6 from the close button, 2 from corner 2
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragCloseButton);
    release(518, 450);
    EXPECT_EQ(client.calls.back(), "close");
    // The corner wins although it is 12 away and the button 8. Outside its small area the button
    // has to wait until the corners have been checked, even though it can be hit from 10 pixels
    // when no corner is near.
    press(532, 450); // 8 from the close button: the corner comes first
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragCorner2);
    release(532, 450);
}

TEST_F(PlacementTool, HandleButtonsSitAboveOrAlongTheTopEdgeAndCallTheCrossedOperations)
{
    // Turned: the top edge now runs upwards on screen.
    auto& p = oneSelected(juce::MathConstants<double>::pi / 2);
    view.zoom = 2.0f;
    tool.showCloseButton = true;
    // Handles 0 and 2 are the ends of the top edge. They are converted to view points first, since
    // the distance of 24 is in view pixels.
    const auto c0 = view.imageToViewPoint(p.getHandlePoint(0));
    const auto c2 = view.imageToViewPoint(p.getHandlePoint(2));
    const SxStrokePoint m((c0.x + c2.x) / 2, (c0.y + c2.y) / 2);
    auto alone = tool.getHandleButtonPosition(&p, 0);
    // 24 view pixels outside the top edge, whatever the zoom.
    EXPECT_NEAR(alone.getDistanceFrom(m), 24.0f, 1e-3f);
    // A distance of 24 alone would also fit a button inside the frame. Being farther from the
    // centre than the edge's middle proves that it is outside.
    EXPECT_GT(alone.getDistanceFrom(view.imageToViewPoint(p.center)), m.getDistanceFrom(view.imageToViewPoint(p.center)));
    // A second button changes the layout: the close button leaves its place above the edge and
    // moves onto it, 24 from the middle towards corner 2. The expected offset is 24 times the unit
    // vector from corner 0 to corner 2.
    tool.showEditButton = true;
    auto along = tool.getHandleButtonPosition(&p, 0);
    EXPECT_NEAR(along.x - m.x, 24.0f * (c2.x - c0.x) / c0.getDistanceFrom(c2), 1e-3f);
    EXPECT_NEAR(along.y - m.y, 24.0f * (c2.y - c0.y) / c0.getDistanceFrom(c2), 1e-3f);

    // The edit button (1) calls handleButton0Clicked, close (0) handleButton1Clicked.
    tool.showCloneButton = true;
    for (int b : {1, 0, 2})
    {
        const auto at = tool.getHandleButtonPosition(&p, b);
        press(at.x, at.y);
        release(at.x, at.y);
    }
    EXPECT_EQ(client.calls, (std::vector<std::string>{"edit", "close", "clone"}));
    EXPECT_TRUE(client.changes.empty());
}

//==== Single drags ====================================================================

TEST_F(PlacementTool, ACornerDragRotatesBySweptAngleAndScalesByDistanceRatio)
{
    // Both passes make the same drag. With Shift the placement turns and keeps its 200 x 100;
    // without it the size doubles as well.
    for (const bool shiftHeld : {false, true})
    {
        client.placements.clear();
        client.changes.clear();
        auto& p = oneSelected();
        const auto mods = shiftHeld ? shift : juce::ModifierKeys{};
        // Corner 2 at (400, 150), 111.8 from the centre; drag it a quarter
        // turn clockwise on screen and twice as far out.
        press(400, 150, mods);
        ASSERT_EQ(tool.dragMode, SxPlacementTool::dragCorner2);
        // The angle is taken as atan2(dx, dy), so a point is (r sin, r cos) from the centre. The
        // offset (100, -50) turned and doubled becomes (100, 200), which puts the pointer at (400,
        // 400). Clockwise on screen lowers the orientation, hence -pi / 2.
        const float angle0 = std::atan2(100.0f, -50.0f);
        const float angle1 = angle0 - (float)(juce::MathConstants<double>::pi / 2);
        const float r = 2.0f * std::sqrt(100.0f * 100.0f + 50.0f * 50.0f);
        drag(300 + r * std::sin(angle1), 200 + r * std::cos(angle1), mods);
        EXPECT_NEAR(p.orientation, -juce::MathConstants<double>::pi / 2, 1e-3) << shiftHeld;
        EXPECT_NEAR(p.scale.x, shiftHeld ? 200.0f : 400.0f, 0.1f);
        EXPECT_NEAR(p.scale.y, shiftHeld ? 100.0f : 200.0f, 0.1f);
        // A drag step is reported at once but uncommitted. The release adds a committed report
        // whose previous state is the one before the press, which is what an undo of the whole
        // drag would need.
        ASSERT_EQ(client.changes.size(), 1u);
        EXPECT_FALSE(client.changes[0].committed);
        EXPECT_FLOAT_EQ(client.changes[0].previous.scale.x, 200.0f);
        release(0, 0);
        ASSERT_EQ(client.changes.size(), 2u);
        EXPECT_TRUE(client.changes[1].committed);
        EXPECT_DOUBLE_EQ(client.changes[1].previous.orientation, 0.0);
    }
}

TEST_F(PlacementTool, ShrinkingStopsAtThreeTimesFifteenViewPixelsAndACentrePassKeepsTheSize)
{
    auto& p = oneSelected();
    press(400, 150);
    // Towards the centre in steps: the longest side stops at 45 or above.
    for (int i = 1; i <= 9; ++i)
        drag(400 - 10.0f * i, 150 + 5.0f * i);
    EXPECT_GE(std::max(p.scale.x, p.scale.y), 45.0f);
    const float before = p.scale.x;
    // Scaling uses the ratio of two distances, and the step after this one would divide by zero.
    // Infinity or NaN in the scale would then spoil every later step.
    drag(300, 200); // exactly over the centre: radius 0
    drag(350, 175); // the step from radius 0 keeps the size
    EXPECT_TRUE(std::isfinite(p.scale.x) && std::isfinite(p.scale.y));
    EXPECT_LE(p.scale.x, before * 1.01f);
    release(350, 175);
    EXPECT_TRUE(std::isfinite(client.changes.back().placement->scale.x));
}

TEST_F(PlacementTool, SideHandlesKeepTheDefaultSizeAndShiftMovesBothEdges)
{
    auto& p = oneSelected();
    press(410, 200); // right side
    // The pointer ends 20 pixels from the left edge, but the width stops at 50. The opposite edge
    // holds still, so the centre moves to about 225, and the next press has to read it from there.
    drag(220, 200);
    EXPECT_NEAR(p.scale.x, 50.0f, 0.5f);
    EXPECT_NEAR(p.getHandlePoint(0).x, 200.0f, 0.5f); // the left edge stayed
    release(220, 200);
    const float middle = p.center.x; // the bottom side's middle is at y 250
    press(middle, 252, shift);
    ASSERT_EQ(tool.dragMode, SxPlacementTool::dragBottom);
    drag(middle, 272, shift);
    // Both edges move by 22, so the height is 100 + 2 x 22 = 144 and the centre stays at y 200.
    // The 2 pixels between the press and the edge are not kept as an offset.
    EXPECT_NEAR(p.scale.y, 144.0f, 0.5f); // the edge follows the pointer, 22 down, and the top goes 22 up
    EXPECT_NEAR(p.center.y, 200.0f, 0.5f);
}

TEST_F(PlacementTool, MoveStepsRenderWithTheMarginOrOnlyRepaintAndTheReleaseCommitsOnce)
{
    for (const bool renderWhileEditing : {true, false})
    {
        client.placements.clear();
        client.changes.clear();
        host.renders.clear();
        view.repaintAreas.clear();
        client.renderWhileEditing = renderWhileEditing;
        // Set before the press: the drag of (20, 10) view pixels is then (10, 5) image pixels,
        // moving the centre from (300, 200) to (310, 205).
        view.zoom = 2.0f; // image (300, 200) is view (600, 400)
        auto& p = oneSelected();
        press(620, 400);
        drag(640, 410);
        EXPECT_FLOAT_EQ(p.center.x, 310.0f);
        EXPECT_FLOAT_EQ(p.center.y, 205.0f);
        // With renderWhileEditing off, a drag step renders nothing and just repaints; the image
        // catches up at the release.
        ASSERT_EQ(host.renders.size(), renderWhileEditing ? 1u : 0u);
        ASSERT_FALSE(view.repaintAreas.empty());
        if (renderWhileEditing)
        {
            // Old and new bounds grown by 50 / zoom image pixels.
            EXPECT_FLOAT_EQ(host.renders[0].left, 200.0f - 25.0f);
            EXPECT_FLOAT_EQ(host.renders[0].right, 409.0f + 25.0f);
        }
        release(640, 410);
        ASSERT_EQ(client.changes.size(), 2u);
        EXPECT_TRUE(client.changes[1].committed);
        EXPECT_FLOAT_EQ(client.changes[1].previous.center.x, 300.0f);
        // The final render takes the exact bounds, without the margin used during the drag.
        EXPECT_EQ(host.renders.back(), p.getBounds());
        view.zoom = 1.0f;
    }
}

TEST_F(PlacementTool, AnUnchangedReleaseReportsNothingButRenders)
{
    auto& p = oneSelected();
    // Inside the frame and clear of the handles, so this starts a move that never moves. No report
    // is sent, but the area is still rendered at the release.
    click(250, 220);
    EXPECT_TRUE(client.changes.empty());
    ASSERT_FALSE(host.renders.empty());
    EXPECT_EQ(host.renders.back(), p.getBounds());
}

TEST_F(PlacementTool, APressOnAnUnselectedPlacementOnlySelectsAndEmptyClicksToggle)
{
    client.add(300, 200, 200, 100);
    auto& second = client.at(client.add(700, 500, 100, 100));
    tool.clickEmptyToggles = true;
    // The press goes to selecting, so the drag that follows it must not move the placement: its
    // centre stays at 700. Moving takes a new press, as the end of the test shows.
    press(700, 500);
    drag(760, 520);
    release(760, 520);
    EXPECT_TRUE(second.isSelected);
    EXPECT_FLOAT_EQ(second.center.x, 700.0f);
    EXPECT_TRUE(client.changes.empty());
    ASSERT_FALSE(client.selections.empty());
    EXPECT_EQ(placeOf(client.selections.back()), placeOf(&second));

    click(50, 50); // empty canvas: deselects
    EXPECT_FALSE(second.isSelected);
    EXPECT_EQ(client.selections.back(), nullptr);
    // The tool remembers which placement the empty click deselected and selects that one again,
    // not simply the first in the list.
    click(50, 50); // again: the same placement comes back
    EXPECT_TRUE(second.isSelected);
    EXPECT_FALSE(client.at(0).isSelected);

    press(700, 500); // now a second press moves it
    drag(760, 520);
    EXPECT_FLOAT_EQ(second.center.x, 760.0f);
}

//==== Groups and the marquee ===========================================================

struct PlacementGroup : PlacementTool
{
    PlacementGroup()
    {
        client.add(200, 200, 100, 100);
        client.add(500, 200, 100, 100);
        client.add(800, 600, 50, 50);
        // The second argument decides whether the earlier selection is kept: false starts a new
        // one, true adds to it. The third placement stays outside the group.
        tool.selectPlacement(&client.at(0), false);
        tool.selectPlacement(&client.at(1), true);
        client.selections.clear();
        client.calls.clear();
    }
};

TEST_F(PlacementGroup, CtrlTogglesMembersAndAMoveCarriesTheGroupWithOneCommit)
{
    // The group box spans (150, 150) to (549, 249).
    EXPECT_FLOAT_EQ(tool.groupBox.scale.x, 400.0f);
    // On a member, a Ctrl click takes it out of the group. The client is told which placement was
    // clicked, here one that has just been deselected.
    click(200, 200, ctrl);
    EXPECT_FALSE(client.at(0).isSelected);
    EXPECT_EQ(placeOf(client.selections.back()), placeOf(&client.at(0)));
    click(800, 600, ctrl);
    EXPECT_TRUE(client.at(2).isSelected);
    click(200, 200, ctrl);
    EXPECT_EQ(tool.getSelectedPlacements().size(), 3u);

    // The flag is written behind the tool's back, so the two calls that follow bring the tool up
    // to date. They leave placement 1 selected and the group box around the first two, which the
    // press between them relies on.
    client.at(2).isSelected = false;
    tool.selectPlacement(&client.at(1), true);
    tool.selectPlacement(&client.at(1), true);
    press(350, 200); // between the two: inside the group box
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragMove);
    // The two steps add up: (10, 30) and then (10, 20) move the members by (20, 50) in total.
    drag(360, 230);
    drag(370, 250);
    EXPECT_FLOAT_EQ(client.at(0).center.x, 220.0f);
    EXPECT_FLOAT_EQ(client.at(1).center.y, 250.0f);
    EXPECT_TRUE(client.changes.empty()); // no steps reported for a group
    release(370, 250);
    ASSERT_EQ(client.changes.size(), 1u);
    // A group is reported through its box and not member by member, so one gesture stays one
    // change for the client.
    EXPECT_EQ(placeOf(client.changes[0].placement), placeOf(&tool.groupBox));
    EXPECT_TRUE(client.changes[0].committed);
    // Renders during the drag are grown by 95 / zoom.
    EXPECT_NEAR(host.renders.front().left, 150.0f - 95.0f, 1.0f);
}

TEST_F(PlacementGroup, ACornerDragTurnsAndScalesTheMembersWithTheBox)
{
    const auto centre = tool.groupBox.center;
    const auto corner = tool.groupBox.getHandlePoint(3);
    const float width = tool.groupBox.scale.x;
    const float member1 = client.at(1).center.x;
    press(corner.x, corner.y);
    ASSERT_EQ(tool.dragMode, SxPlacementTool::dragCorner3);
    // Twice as far out along the same line: the group doubles, unturned.
    drag(centre.x + 2 * (corner.x - centre.x), centre.y + 2 * (corner.y - centre.y));
    EXPECT_NEAR(tool.groupBox.scale.x, 2 * width, 0.02f * width);
    EXPECT_NEAR(client.at(0).scale.x, 200.0f, 2.0f);
    EXPECT_NEAR(tool.groupBox.orientation, 0.0, 0.01);
    // Members keep their unit position in the box.
    EXPECT_NEAR(client.at(1).center.x, centre.x + 2 * (member1 - centre.x), 3.0f);
    release(0, 0);
    ASSERT_EQ(client.changes.size(), 1u);
    // The previous state is that of the box before the press, so its width is the one read at the
    // start.
    EXPECT_FLOAT_EQ(client.changes[0].previous.scale.x, width);
}

TEST_F(PlacementGroup, CloseAtSevenAndASmallBoxTakesTheNearerOfCentreAndCorner)
{
    tool.showCloseButton = true;
    const auto close = tool.getHandleButtonPosition(&tool.groupBox, 0);
    // 6 pixels off the button, within the 7 that apply to a group. The client gets a call of its
    // own for closing a group, distinct from the one for a single placement.
    click(close.x + 6, close.y);
    EXPECT_EQ(client.calls.back(), "close-group");

    // Two touching 10 x 10 placements: a 20 x 10 box, diagonal 22 view pixels.
    client.placements.clear();
    client.add(100, 100, 10, 10);
    client.add(110, 100, 10, 10);
    tool.selectPlacement(&client.at(0), false);
    tool.selectPlacement(&client.at(1), true);
    const auto centre = tool.groupBox.center;
    // In so small a box the corners are only about 11 from the centre, so both are within reach of
    // a press. 2 from the centre moves the group, and 1 from the corner takes the corner.
    press(centre.x + 2, centre.y);
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragMove);
    release(centre.x + 2, centre.y);
    const auto corner = tool.groupBox.getHandlePoint(2);
    press(corner.x - 1, corner.y);
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragCorner2);
}

TEST_F(PlacementTool, AMarqueeTouchingOneCornerSelectsAndCtrlKeepsTheEarlierSelection)
{
    tool.marqueeEnabled = true;
    // A diamond: its corners point up, down, left and right.
    const int diamond = client.add(300, 300, 100, 100, juce::MathConstants<double>::pi / 4);
    const int other = client.add(700, 300, 50, 50);
    client.at(other).isSelected = true;
    // Half the diagonal of the 100 x 100 square, about 70.7, puts the tip at about (370.7, 300).
    const float tip = 300 + 50 * std::sqrt(2.0f); // the right-hand corner
    // One pixel left of the tip but 10 above it, which is outside the slanted edge. A press inside
    // the diamond would not start a marquee. The rectangle then holds the tip and no other corner.
    press(tip - 1, 290, ctrl);
    ASSERT_EQ(tool.dragMode, SxPlacementTool::dragMarquee);
    drag(tip + 40, 310, ctrl);
    EXPECT_FALSE(view.repaintAreas.empty());
    release(tip + 40, 310, ctrl);
    EXPECT_TRUE(client.at(diamond).isSelected);
    EXPECT_TRUE(client.at(other).isSelected);
    EXPECT_EQ(client.selections.back(), nullptr); // two selected

    // This rectangle starts 5 pixels to the right of the tip and so touches nothing. Its start at
    // y 200 is also above both selected placements, so the press does not grab them.
    press(tip + 5, 200); // without Ctrl the others are dropped
    drag(tip + 40, 310);
    release(tip + 40, 310);
    EXPECT_FALSE(client.at(diamond).isSelected);
    EXPECT_FALSE(client.at(other).isSelected);
}

//==== Keys =========================================================================

TEST_F(PlacementTool, ArrowsNudgeOneThenFivePixelsAndCommitOnceAfterTheBurst)
{
    auto& p = oneSelected();
    // The first 20 presses move 1 pixel and the last 2 move 5, which gives 20 + 10. Each press is
    // reported at once as an uncommitted step, with the position before the burst as its previous
    // state.
    for (int i = 0; i < 22; ++i)
        EXPECT_TRUE(key(juce::KeyPress::rightKey));
    EXPECT_FLOAT_EQ(p.center.x, 300.0f + 20 + 10);
    ASSERT_EQ(client.changes.size(), 22u);
    EXPECT_FALSE(client.changes.back().committed);
    EXPECT_FLOAT_EQ(client.changes.back().previous.center.x, 300.0f);
    // While the key is held no commit is scheduled; the release starts the one-second wait.
    // Another press stops the timer again, so nudges in quick succession join into one commit.
    EXPECT_FALSE(tool.isTimerRunning(SxPlacementTool::nudgeTimerId));
    EXPECT_TRUE(tool.canvasKeyStateChanged(false));
    EXPECT_EQ(tool.getTimerInterval(SxPlacementTool::nudgeTimerId), 1000);
    EXPECT_TRUE(key(juce::KeyPress::upKey)); // the count restarted at the release
    EXPECT_FLOAT_EQ(p.center.y, 199.0f);
    EXPECT_FALSE(tool.isTimerRunning(SxPlacementTool::nudgeTimerId));
    tool.canvasKeyStateChanged(false);

    // Called by hand, so the test need not wait a second. The reports are 22 steps right, 1 step
    // up and the commit, and the commit's previous state covers both directions.
    tool.timerCallback(SxPlacementTool::nudgeTimerId);
    ASSERT_EQ(client.changes.size(), 24u);
    EXPECT_TRUE(client.changes.back().committed);
    EXPECT_FLOAT_EQ(client.changes.back().previous.center.x, 300.0f);
    EXPECT_FLOAT_EQ(client.changes.back().previous.center.y, 200.0f);
    // With the commit done nothing is pending, so a further key release is not consumed.
    EXPECT_FALSE(tool.canvasKeyStateChanged(false));
}

TEST_F(PlacementTool, ANudgedPlacementDroppedBeforeTheCommitIsNotReported)
{
    oneSelected();
    key(juce::KeyPress::leftKey);
    tool.canvasKeyStateChanged(false);
    // The nudged placement goes away while the timer is pending. A pointer kept from the key press
    // would dangle here, so the commit must not report through it.
    client.placements.clear();
    const auto before = client.changes.size();
    tool.timerCallback(SxPlacementTool::nudgeTimerId);
    EXPECT_EQ(client.changes.size(), before);
}

TEST_F(PlacementTool, DeleteIsPassedOnUnconsumedAndCtrlASelectsAll)
{
    // The client is called although the result is false, so the key can still reach other
    // handlers. It is called even with nothing selected, which leaves that decision to the client.
    EXPECT_FALSE(key(juce::KeyPress::deleteKey));
    EXPECT_FALSE(key(juce::KeyPress::backspaceKey));
    EXPECT_EQ(client.calls, (std::vector<std::string>{"delete", "delete"}));
    EXPECT_TRUE(key(juce::KeyPress::rightKey)); // nothing selected: consumed, nothing moves
    EXPECT_TRUE(client.changes.empty());

    client.add(100, 100, 11, 11);
    client.add(300, 100, 11, 11);
    EXPECT_FALSE(key('a', ctrl));
    EXPECT_EQ(tool.getSelectedPlacements().size(), 2u);
    // A null selection is what the client gets when more than one placement is selected.
    EXPECT_EQ(client.selections.back(), nullptr);
    // The whole-pixel bounds of both, with the centre half a pixel up and left.
    const float left = client.at(0).getBounds().left;
    const float right = client.at(1).getBounds().right;
    EXPECT_FLOAT_EQ(tool.groupBox.center.x, (left + right - 1.0f) / 2.0f);
    // The width counts whole pixels with both ends included, hence the + 1, and the cast drops any
    // fraction.
    EXPECT_FLOAT_EQ(tool.groupBox.scale.x, (float)(int)(right - left + 1.0f));
}

//==== Overlay =======================================================================

namespace
{
juce::Colour pixel(const juce::Image& image, float x, float y)
{
    return image.getPixelAt((int)x, (int)y);
}
} // namespace

TEST_F(PlacementTool, TheOverlayDrawsFramesDiscsAndHoverOutlinesOnlyWithPlacements)
{
    juce::Image canvas(juce::Image::ARGB, 1000, 800, true);
    {
        juce::Graphics g(canvas);
        tool.paintCanvasOverlay(g, {});
    }
    EXPECT_EQ(client.overlays, 0); // no placements: not even the client's overlay

    auto& p = oneSelected();
    const int hovered = client.add(700, 500, 100, 100);
    tool.hoverOutline = true;
    // Hovering is tracked by mouse moves through the view. The placement under the pointer is not
    // selected, so its outline is drawn without handles.
    view.mouseMove(canvasEvent(view, {700, 500}));
    EXPECT_EQ(placeOf(tool.hoveredPlacement), placeOf(&client.at(hovered)));
    {
        juce::Graphics g(canvas);
        tool.paintCanvasOverlay(g, {});
    }
    EXPECT_EQ(client.overlays, 1);
    // Equal channels strictly between 100 and 200 tell the grey rim from the white disc and from
    // an empty pixel, whose channels are 0.
    const auto grey = [&](float x, float y) {
        const auto c = pixel(canvas, x, y);
        return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue() && c.getRed() > 100 && c.getRed() < 200;
    };
    EXPECT_EQ(pixel(canvas, 300, 200), juce::Colours::white); // centre disc
    EXPECT_TRUE(grey(200 + 5.5f, 150));                         // grey rim of corner 0
    EXPECT_TRUE(grey(400 + 5.5f, 200));                         // rim of the right side disc
    EXPECT_EQ(pixel(canvas, 400, 200), juce::Colours::white);
    EXPECT_GT(pixel(canvas, 250, 150).getAlpha(), 200); // the frame
    // The right edge lies at x 650, on the border of two pixels, so the line may fall on either;
    // the stronger one counts.
    EXPECT_GT(std::max(pixel(canvas, 649, 500).getAlpha(), pixel(canvas, 650, 500).getAlpha()), 60); // hover
    // A point inside the hovered placement stays empty: it gets an outline and no fill.
    EXPECT_EQ(pixel(canvas, 680, 520).getAlpha(), 0);

    tool.sideHandlesEnabled = false;
    canvas.clear(canvas.getBounds());
    {
        juce::Graphics g(canvas);
        tool.paintCanvasOverlay(g, {});
    }
    // With the side handles off, the rim at the middle of the right side is gone, while the corner
    // discs remain.
    EXPECT_FALSE(grey(400 + 5.5f, 200));
    EXPECT_TRUE(grey(200 + 5.5f, 150));

    // The close button alone: its picture at 23 x 23 from (x - 11, y - 11), 24 above the top middle.
    tool.showCloseButton = true;
    canvas.clear(canvas.getBounds());
    {
        juce::Graphics g(canvas);
        tool.paintCanvasOverlay(g, {});
    }
    // The button's centre is at y 150 - 24 = 126. The picture covers x 289 to 311, so 288 and 312
    // are the first pixels outside it on either side.
    EXPECT_EQ(pixel(canvas, 300, 126).getAlpha(), 255);
    EXPECT_EQ(pixel(canvas, 288, 126).getAlpha(), 0);
    EXPECT_EQ(pixel(canvas, 312, 126).getAlpha(), 0);
    EXPECT_GT(pixel(canvas, 290, 126).getAlpha(), 0);
    (void)p;
}

TEST_F(PlacementGroup, MemberFramesAreDrawnAtTwoThirdsOfTheSelectedFramesAlphas)
{
    client.placements.clear();
    client.add(200, 200, 100, 100); // right edge on x = 250, inside the group box
    client.add(400, 400, 100, 100);
    tool.selectPlacement(&client.at(0), false);
    tool.selectPlacement(&client.at(1), true);
    const auto edgeAlpha = [this] {
        juce::Image canvas(juce::Image::ARGB, 600, 600, true);
        juce::Graphics g(canvas);
        tool.paintCanvasOverlay(g, {});
        // Samples the right edge of the first member at half its height. The group box reaches
        // well beyond this point, so its own frame does not add to the alpha.
        return (int)canvas.getPixelAt(249, 200).getAlpha();
    };
    // White 165 over black 65: 165 + 65 x 90 / 255.
    EXPECT_NEAR(edgeAlpha(), 188, 2);
    tool.showGroupMembers = false;
    // Dropping to 0 shows that the value before came from the member's frame alone.
    EXPECT_EQ(edgeAlpha(), 0);
    tool.selectPlacement(&client.at(0), false);
    // Selected alone, the placement has its own handles again, and the disc at the middle of its
    // right side covers this pixel.
    EXPECT_EQ(edgeAlpha(), 255);
}

TEST_F(PlacementTool, AReleaseAfterTheClientDroppedTheSelectionOnlyRepaints)
{
    auto& p = oneSelected();
    press(250, 220);
    drag(270, 230);
    // Counted after the drag, whose step has already been reported, so the comparisons below cover
    // the release alone.
    const auto steps = client.changes.size();
    const auto renders = host.renders.size();
    // The tool has to look at the flag again at the release. Without a selected placement there is
    // nothing to commit or render, but the full repaint clears the old handles from the view and
    // the drag still ends in dragIdle.
    p.isSelected = false; // the client deselected it during the drag
    const int repaints = view.fullRepaints;
    release(270, 230);
    EXPECT_EQ(client.changes.size(), steps);
    EXPECT_EQ(host.renders.size(), renders);
    EXPECT_GT(view.fullRepaints, repaints);
    EXPECT_EQ(tool.dragMode, SxPlacementTool::dragIdle);
}
