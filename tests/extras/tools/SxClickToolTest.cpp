// The click tool: one report per click at the release, with Shift; the
// finger lifts that end a pinch are not clicks.
#include "tests/tools/CanvasPointerFixture.h"

#include "extras/tools/SxClickTool.h"

namespace
{
struct ClickRecorder : SxClickToolCallback
{
    void toolClicked(SxClickTool*, const SxStrokePoint& p, bool shift) override
    {
        // Position and Shift go into one string, so comparing the list checks count, order, point
        // and modifier at once.
        clicks.push_back(juce::Point<float>(p.x, p.y).toString() + (shift ? " shift" : ""));
    }
    std::vector<juce::String> clicks;
};

// The fixture activates the tool on construction. The client is declared before the tool that
// holds its address, so it is also destroyed after it.
struct ClickTool : CanvasPointerFixture
{
    ClickTool()
    {
        view.imageWidth = 400;
        view.imageHeight = 300;
        view.zoom = 2.0f;
        // With zoom 2 and this offset, a view point maps to ((x - 10) / 2, (y - 20) / 2). View
        // (30, 40) is image (10, 10), and (2, 4) is (-4, -8), left of and above the image.
        view.offset = {10.0f, 20.0f};
        host.setActiveTool(&tool);
    }
    ClickRecorder client;
    SxClickTool tool{"clickTool", {}, {}, {}, &client};
};
} // namespace

TEST_F(ClickTool, EachReleaseReportsTheImagePointUnderItWithShiftAndDragsAreNotTracked)
{
    press(30, 40);
    EXPECT_TRUE(client.clicks.empty());
    release(30, 40);
    press(30, 40);
    drag(200, 200);
    release(110, 120, juce::ModifierKeys::shiftModifier);
    press(2, 4);
    release(2, 4); // off the image
    EXPECT_EQ(client.clicks, (std::vector<juce::String>{"10, 10", "50, 50 shift", "-4, -8"}));
}

TEST_F(ClickTool, ThePinchZoomsAndItsFingerLiftsAreNotClicksUntilTheNextPress)
{
    host.basePinchAllowed = true;
    // The held pointers start 200 pixels apart and are 300 apart at the drag, which is what
    // changes the zoom.
    view.givenHeld.push_back(canvasEvent(view, {100, 100}));
    view.givenHeld.push_back(canvasEvent(view, {300, 100}));
    press(100, 100);
    view.givenHeld.pop_back();
    view.givenHeld.push_back(canvasEvent(view, {400, 100}));
    drag(100, 100);
    EXPECT_NE(view.zoom, 2.0f);
    view.givenHeld.clear();
    view.givenHeld.push_back(canvasEvent(view, {400, 100}));
    release(100, 100); // the first finger ends the pinch
    view.givenHeld.clear();
    release(400, 100); // the second is not a click
    EXPECT_TRUE(client.clicks.empty());

    // An unscaled, unshifted view makes the reported point equal the pressed one.
    view.zoom = 1.0f;
    view.offset = {};
    press(60, 70);
    release(60, 70);
    EXPECT_EQ(client.clicks, (std::vector<juce::String>{"60, 70"}));
}

TEST_F(ClickTool, AToolWithoutClientReportsNothing)
{
    SxClickTool lonely{"clickTool", {}, {}, {}, nullptr};
    host.setActiveTool(&lonely);
    press(30, 40);
    release(30, 40);
    EXPECT_TRUE(client.clicks.empty());
    // The host must let go of the local tool before it leaves scope.
    host.setActiveTool(nullptr);
}
