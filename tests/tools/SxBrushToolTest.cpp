// The brush tool: dabs at the press, spaced along drags and at a release
// without a drag; the erase strength; the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "tests/tools/BrushToolFixture.h"
#include "tools/SxBrushTool.h"
#include "tools/SxToolCallbacks.h"

namespace
{
// A client with its own mask; every dab asks it for the mask once.
struct MaskClient : SxBrushToolCallback
{
    SxImageAlphaByte* getMaskImage() override
    {
        ++dabs;
        return &mask;
    }
    float getDabSpacing(float width) override
    {
        return useDefault ? SxBrushToolCallback::getDabSpacing(width) : spacing;
    }
    void strokeFinished(SxTool*) override { ++finished; }

    // The size of the fixture's image, so a position in the image is the same position in the
    // mask.
    SxImageAlphaByte mask{400, 300};
    int dabs = 0;
    int finished = 0;
    bool useDefault = true;
    float spacing = 0.0f;
};

struct BrushTool : BrushToolFixture<SxBrushTool, MaskClient>
{
    BrushTool() : BrushToolFixture("brushTool") {}
};
} // namespace

TEST_F(BrushTool, AClickStampsTwoDabsAndFinishesOnce)
{
    press(100, 100);
    release(100, 100);
    // One dab at the press and one at the release, which stamps because no drag did.
    EXPECT_EQ(client.dabs, 2);
    EXPECT_EQ(client.finished, 1);
    ASSERT_EQ(host.renders.size(), 2u);
    // A 40-pixel dab: 21 pixels either side of its centre.
    EXPECT_EQ(host.renders[0], SxFloatRect(79, 79, 121, 121));
    EXPECT_GT(client.mask.getValue(100, 100), 0);
}

TEST_F(BrushTool, DragsStampAtTheSpacingAndDropTheRest)
{
    press(100, 100);
    drag(120, 100); // 20 pixels, spacing 5: dabs at 105, 110, 115, 120
    EXPECT_EQ(client.dabs, 1 + 4);
    // From the first new dab, 105 - 21 = 84, to the last, 120 + 21 = 141; the dab of the press is
    // not drawn again.
    EXPECT_EQ(host.renders.back(), SxFloatRect(84, 79, 141, 121));
    drag(124, 100); // 4 pixels from the last dab: nothing
    EXPECT_EQ(client.dabs, 5);
    EXPECT_EQ(host.renders.size(), 2u);
    drag(126, 100); // 6 from the last dab: one, 5 pixels from it
    EXPECT_EQ(client.dabs, 6);
    // The dab sits at 125, so the left edge is 125 - 21 = 104; the right edge takes in the
    // pointer, 126 + 21 = 147.
    EXPECT_EQ(host.renders.back(), SxFloatRect(104, 79, 147, 121));
    release(126, 100);
    EXPECT_EQ(client.dabs, 6); // a stroke that dabbed adds none at the release
    EXPECT_EQ(client.finished, 1);
    // The union over the stroke, from the press at 100 - 21 to the last pointer position.
    EXPECT_EQ(tool.dirtyRect, SxFloatRect(79, 79, 147, 121));
}

TEST_F(BrushTool, ASpacingOfZeroOrWorseStampsAtThePointerWithoutDividing)
{
    client.useDefault = false;
    // Each value would break a step count in its own way: 20 / 1.0e-30 is far beyond an int, and
    // an infinite spacing would never be reached.
    for (float spacing : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(), 1.0e-30f})
    {
        SCOPED_TRACE(spacing);
        client.spacing = spacing;
        client.dabs = 0;
        press(100, 100);
        drag(120, 100);
        drag(121, 100);
        release(121, 100);
        // The press and one for each drag; the release adds none.
        EXPECT_EQ(client.dabs, 3);
        EXPECT_EQ(tool.lastDab.x, 121.0f);
    }
}

TEST_F(BrushTool, PressureOutsideTheRangeOfAPenReadsAsFull)
{
    // At half opacity full pressure gives 255 x 0.5 = 127.5, cut to 127, and pressure 0.5 gives
    // 63.75, cut to 63. Zero counts as full, which is also what the fixture sends by default.
    for (auto [pressure, strength] : {std::pair{0.0f, 127}, {1.0f, 127}, {0.5f, 63}, {-2.0f, 127}, {7.0f, 127}})
    {
        SCOPED_TRACE(pressure);
        // The mask outlives the round, and old ink would add to the new dab.
        client.mask.fill(0);
        press(100, 100, pressure);
        SxImageAlphaByte expected(400, 300);
        expected.paintBrushDab(nullptr, {100, 100}, static_cast<std::uint8_t>(strength), *tool.getBrush());
        // Compared before the release, which would stamp a second dab over the first.
        EXPECT_EQ(client.mask.getValue(100, 100), expected.getValue(100, 100));
        release(100, 100);
    }
}

TEST_F(BrushTool, EraseModeTakesAwayAtOpacityTimes035)
{
    SxBrushTool eraser("eraseTool", {}, {}, {}, true);
    eraser.client = &client;
    // The fixture's press goes to whichever tool is active, so from here it reaches the eraser and
    // not the fixture's own tool.
    host.setActiveTool(&eraser);
    // Opacity 0.5 x 0.35 at full pressure.
    EXPECT_FLOAT_EQ(eraser.getEraseStrength(1.0f), 0.175f);
    client.mask.fill(255);
    press(100, 100);
    SxImageAlphaByte expected(400, 300);
    expected.fill(255);
    expected.eraseBrushDab(nullptr, {100, 100}, *eraser.getBrush(), 0.175f);
    // From the rim of the 40-pixel dab through its centre and out again, so the falloff is
    // compared and not just the middle.
    for (int x : {80, 90, 100, 110})
        EXPECT_EQ(client.mask.getValue(x, 100), expected.getValue(x, 100)) << x;
    EXPECT_LT(client.mask.getValue(100, 100), 255);
}

TEST_F(BrushTool, TheCursorShrinksWithSoftnessAndGrowsWithTheZoom)
{
    // Shown at half its pixel size.
    EXPECT_EQ(tool.getCursorImage().getWidth() / 2, 34); // softness 1
    tool.setSoftness(0.0f);
    EXPECT_EQ(tool.getCursorImage().getWidth() / 2, 40);
    view.zoom = 4.0f;
    // The tool learns of a new zoom through the router; the brush's 40 pixels then cover 40 x 4 =
    // 160 on screen.
    view.router.zoomChanged();
    EXPECT_EQ(tool.getCursorImage().getWidth() / 2, 160);
    EXPECT_EQ(view.cursorStandard, juce::MouseCursor::NoCursor);
}

TEST_F(BrushTool, LeavingTheCanvasHidesTheCursorAndShowsTheSystemOne)
{
    view.mouseMove(canvasEvent(view, {50, 60}));
    EXPECT_EQ(tool.cursorPos.x, 50.0f);
    ASSERT_FALSE(view.repaintAreas.empty());
    // The softened cursor is 34 across, so 17 either side of the pointer has to be repainted.
    EXPECT_TRUE(view.repaintAreas.back().contains(juce::Rectangle<int>(50 - 17, 60 - 17, 34, 34)));
    view.mouseExit(canvasEvent(view, {50, 60}));
    // Parks the drawn cursor far off the canvas, so nothing of it shows.
    EXPECT_EQ(tool.cursorPos.x, -1000.0f);
    EXPECT_EQ(tool.cursorPos.y, -1000.0f);
    EXPECT_EQ(view.cursorStandard, juce::MouseCursor::NormalCursor);
}

TEST_F(BrushTool, WithoutAClientTheToolStampsAndRendersNothing)
{
    tool.client = nullptr;
    press(100, 100);
    drag(150, 100);
    release(150, 100);
    EXPECT_TRUE(host.renders.empty());
    // The mask still exists, but the tool can reach it through its client alone.
    EXPECT_EQ(client.mask.getValue(100, 100), 0);
}
