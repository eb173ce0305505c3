// The ellipse tool: adding and removing, picking handles, rotating and
// resizing by the handles, and clicks that select or hide the outlines.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/tools/CanvasPointerFixture.h"
#include "tools/SxEllipseTool.h"
#include "tools/SxToolCallbacks.h"

namespace
{
// Stands in for the tool's owner. It holds the list itself and counts the notifications, so a test
// can tell an edit that was reported from one that was not.
struct EllipseClient : SxEllipseToolCallback
{
    void ellipsesChanged() override { ++changes; }
    // Returns the list by reference, so additions, removals and handle drags made by the tool land
    // directly in the vector the tests inspect.
    std::vector<SxDetailEllipse>& getEllipses() override { return list; }
    std::vector<SxDetailEllipse> list;
    int changes = 0;
};

// The fields are filled in before updateTransform() runs, so anything it derives comes from the
// final centre and radii.
SxDetailEllipse ellipseAt(float x, float y, float rx, float ry, bool selected = true)
{
    SxDetailEllipse e;
    e.center = {x, y};
    e.radii = {rx, ry};
    e.selected = selected;
    e.updateTransform();
    return e;
}

struct EllipseTool : CanvasPointerFixture
{
    EllipseTool()
    {
        view.imageWidth = 800;
        view.imageHeight = 600;
        tool.client = &client;
        client.list.push_back(ellipseAt(200, 150, 40, 20));
        host.setActiveTool(&tool);
    }
    // Fetches the front element anew on each call. A reference kept across a push_back could
    // dangle when the vector reallocates.
    SxDetailEllipse& ellipse() { return client.list.front(); }

    SxEllipseTool tool{"ellipseTool", {}, {}, {}};
    EllipseClient client;
};
} // namespace

// The list is emptied first, because the fixture's own ellipse would otherwise count towards the
// four. addEllipse writes through its argument: an accepted ellipse comes back selected, and the
// refused fifth comes back as it was.
TEST_F(EllipseTool, AFifthEllipseIsRefusedSilently)
{
    client.list.clear();
    for (int i = 0; i < 4; ++i)
    {
        // Passed in unselected, so the flag seen afterwards must have been set by addEllipse. The
        // front ellipse ends unselected because later additions take the selection over.
        auto e = ellipseAt(100.0f + 50 * i, 300, 20, 20, false);
        tool.addEllipse(e);
        EXPECT_TRUE(e.selected);
    }
    EXPECT_EQ(client.list.size(), 4u);
    EXPECT_EQ(client.changes, 4);
    EXPECT_TRUE(client.list.back().selected);
    EXPECT_FALSE(client.list.front().selected);
    auto fifth = ellipseAt(500, 300, 20, 20, false);
    tool.addEllipse(fifth);
    EXPECT_EQ(client.list.size(), 4u);
    EXPECT_EQ(client.changes, 4);
    EXPECT_FALSE(fifth.selected);
}

// The argument decides whether the list may become empty. With false and one ellipse left nothing
// is removed or reported; with true the last one goes. Two real removals therefore give two
// notifications.
TEST_F(EllipseTool, RemovingKeepsTheLastUnlessAllowedAndSelectsTheFirstLeft)
{
    tool.removeSelectedEllipses(false);
    EXPECT_EQ(client.list.size(), 1u);
    EXPECT_EQ(client.changes, 0);
    // The newcomer is unselected, so the fixture's ellipse is the one removed. The survivor is
    // known by its x of 400 and must have been selected by the removal itself.
    client.list.push_back(ellipseAt(400, 300, 30, 30, false));
    tool.removeSelectedEllipses(false);
    ASSERT_EQ(client.list.size(), 1u);
    EXPECT_TRUE(client.list.front().selected);
    EXPECT_EQ(client.list.front().center.x, 400.0f);
    tool.removeSelectedEllipses(true);
    EXPECT_TRUE(client.list.empty());
    EXPECT_EQ(client.changes, 2);
}

TEST_F(EllipseTool, PressesPickTheNearestHandleUnder30PixelsTiesInOrder)
{
    // Handles: top (200, 130), right (240, 150), bottom (200, 170), left (160, 150).
    struct Case
    {
        float x, y;
        int mode;
    };
    // The centre competes with the four handles but loses ties. (200, 127) is 3 from the top and
    // 23 from the centre; (203, 151) is about 3.2 from the centre, so it moves; (500, 500) is
    // beyond 30 from everything.
    const Case cases[] = {
        {200, 127, SxEllipseTool::dragTop},    {243, 151, SxEllipseTool::dragRight},
        {200, 140, SxEllipseTool::dragTop},    // 10 from the top and from the centre
        {220, 150, SxEllipseTool::dragRight},  // 20 from the right and from the centre
        {200, 160, SxEllipseTool::dragBottom}, {180, 150, SxEllipseTool::dragLeft},
        {203, 151, SxEllipseTool::dragMove},   {500, 500, SxEllipseTool::dragNothing},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.x) + ", " + juce::String(c.y));
        press(c.x, c.y);
        EXPECT_EQ(tool.dragMode, c.mode);
        release(c.x, c.y);
    }
    // Zoomed out, 30 view pixels reach further into the image.
    view.zoom = 0.5f;
    // At zoom 0.5 this is image point (200, 80), 50 image pixels above the handle at y 130. It
    // still picks the top, so the limit of 30 is measured in view pixels.
    press(100, 65 - 25); // 25 view pixels above the top handle (100, 65)
    EXPECT_EQ(tool.dragMode, SxEllipseTool::dragTop);
}

TEST_F(EllipseTool, HandleDragsRotateAndSetTheRadius)
{
    struct Case
    {
        const char* name;
        juce::Point<float> grab, to;
        double orientation;
        float radiusX, radiusY;
    };
    // The new radius is the pointer's distance from the centre (200, 150): (300, 150) and (200,
    // 250) both give 100. (200, 165) is 15 away, inside the 20-pixel limit, so the ellipse turns
    // but keeps its radius of 40.
    const Case cases[] = {
        {"right handle to the right", {240, 150}, {300, 150}, 0.0, 100, 20},
        {"right handle below", {240, 150}, {200, 250}, juce::MathConstants<double>::pi / 2, 100, 20},
        {"top handle above", {200, 130}, {200, 50}, -juce::MathConstants<double>::pi, 40, 100},
        {"right handle within 20", {240, 150}, {200, 165}, juce::MathConstants<double>::pi / 2, 40, 20},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh ellipse for each case, since the drag before has turned and resized it. The
        // counter restarts too, so a whole gesture must give exactly one notification.
        ellipse() = ellipseAt(200, 150, 40, 20);
        client.changes = 0;
        press(c.grab.x, c.grab.y);
        drag(c.to.x, c.to.y);
        release(c.to.x, c.to.y);
        EXPECT_NEAR(ellipse().orientation, c.orientation, 1e-6);
        EXPECT_FLOAT_EQ(ellipse().radii.x, c.radiusX);
        EXPECT_FLOAT_EQ(ellipse().radii.y, c.radiusY);
        EXPECT_EQ(client.changes, 1);
    }
}

TEST_F(EllipseTool, ShiftKeepsTheRatioAndNeverShrinksTheOtherRadiusWithin20Pixels)
{
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    press(240, 150, shift);
    // The pointer is 80 from the centre, twice the radius of 40, so the other radius doubles as
    // well, from 20 to 40.
    drag(280, 150, shift);
    EXPECT_FLOAT_EQ(ellipse().radii.x, 80.0f);
    EXPECT_FLOAT_EQ(ellipse().radii.y, 40.0f);
    // Repeated because a ratio applied at each step would add up: a single wrong step could be
    // small, five would show clearly.
    for (int i = 0; i < 5; ++i)
        drag(210, 150, shift); // 10 pixels from the centre, again and again
    EXPECT_FLOAT_EQ(ellipse().radii.x, 80.0f);
    EXPECT_FLOAT_EQ(ellipse().radii.y, 40.0f);
    release(210, 150);
}

// The press is (5, 2) off the centre, and that offset is kept: the centre ends at (300, 250) and
// does not jump to the pointer at (305, 252).
TEST_F(EllipseTool, MovingFollowsThePointerFromWhereItWasGrabbed)
{
    press(205, 152);
    drag(305, 252);
    release(305, 252);
    EXPECT_FLOAT_EQ(ellipse().center.x, 300.0f);
    EXPECT_FLOAT_EQ(ellipse().center.y, 250.0f);
    EXPECT_EQ(client.changes, 1);
}

TEST_F(EllipseTool, ClicksOnEmptyCanvasHideAndShowAndSelectingShows)
{
    press(600, 500);
    release(600, 500);
    EXPECT_TRUE(tool.outlinesHidden);
    press(600, 500);
    release(600, 500);
    EXPECT_FALSE(tool.outlinesHidden);

    // Another ellipse clicked while the first is selected: selected, outlines shown.
    client.list.push_back(ellipseAt(500, 150, 40, 40, false));
    // Hidden by hand, so that the release has something to undo. The press gives selectionChanged
    // and not a move, and a mere change of selection is not counted as a change to the ellipses.
    tool.outlinesHidden = true;
    press(500, 150);
    EXPECT_EQ(tool.dragMode, SxEllipseTool::selectionChanged);
    release(500, 150);
    EXPECT_FALSE(tool.outlinesHidden);
    EXPECT_FALSE(client.list[0].selected);
    EXPECT_TRUE(client.list[1].selected);
    EXPECT_EQ(client.changes, 0);

    // Activation shows them again.
    tool.outlinesHidden = true;
    host.setActiveTool(nullptr);
    EXPECT_FALSE(tool.outlinesHidden);
}

// Covers a press with no drag at all on the right handle, and a drag of zero length at the centre.
// Neither alters the ellipse, so the client hears nothing.
TEST_F(EllipseTool, APressAndReleaseWithoutChangeDoesNotNotify)
{
    press(240, 150);
    release(240, 150);
    press(200, 150);
    drag(200, 150);
    release(200, 150);
    EXPECT_EQ(client.changes, 0);
}
