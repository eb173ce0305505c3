// The pan tool: the 8-pixel start, the anchor's zero coordinates, double
// clicks between the fit and a closer zoom, and the two-finger pinch.
#include <gtest/gtest.h>

#include "tests/tools/ToolFakes.h"
#include "tools/SxPanTool.h"

namespace
{
// A 2000 x 1600 image in a 1000 x 800 view fits at exactly 0.5, which the zoom figures below build
// on. Single-pointer events go through the view, which hands them to the active tool.
struct PanTool : testing::Test
{
    PanTool()
    {
        view.imageWidth = 2000;
        view.imageHeight = 1600;
        host.setActiveTool(&pan);
    }
    void press(float x, float y)
    {
        // Kept because later drag and release events must carry the point where the press
        // happened, as real JUCE mouse events do.
        down = {x, y};
        view.mouseDown(canvasEvent(view, {x, y}));
    }
    void drag(float x, float y) { view.mouseDrag(canvasEvent(view, {x, y}, 0.0f, down)); }
    void release(float x, float y, int clicks = 1)
    {
        view.mouseUp(canvasEvent(view, {x, y}, 0.0f, down, clicks));
    }
    // Just the release carries the click count of 2, so the zoom change has to come from the
    // mouse-up handling.
    void doubleClick(float x, float y)
    {
        press(x, y);
        release(x, y, 2);
    }

    // The view is declared before the host, which takes it in its initialiser. Members are built
    // in this order and destroyed in reverse.
    FakeCanvasView view{1000, 800};
    FakeToolHost host{view};
    SxPanTool pan{"panTool", {}, {}, {}};
    juce::Point<float> down;
};

// Two fingers on the view: JUCE has no second input source on Linux, so the
// held list is given and the events come from the first finger (index 0).
struct Pinch : PanTool
{
    // Replaces both held events at once. Each one pairs a current position with its own starting
    // point, so a test can move the fingers while their starts stay fixed.
    void fingers(juce::Point<float> a, juce::Point<float> b, juce::Point<float> downA, juce::Point<float> downB)
    {
        view.givenHeld.clear();
        view.givenHeld.push_back(canvasEvent(view, a, 0.0f, downA));
        view.givenHeld.push_back(canvasEvent(view, b, 0.0f, downB));
    }
};
} // namespace

TEST_F(PanTool, EightPixelsDoNothingMorePansTheWholeDistance)
{
    press(100, 100);
    // Exactly 8 pixels from the press is still too little. At (110, 101) the distance is about
    // 10.05, and the first pan covers the full (10, 1) and not just the part beyond the threshold.
    drag(108, 100);
    EXPECT_TRUE(view.pans.empty());
    drag(110, 101);
    ASSERT_EQ(view.pans.size(), 1u);
    EXPECT_EQ(view.pans[0], juce::Point<float>(10, 1));
    // A step of one pixel is far below 8 yet pans, because the threshold applies to the start of
    // the gesture alone.
    drag(111, 101); // once panning, every step follows
    EXPECT_EQ(view.pans.back(), juce::Point<float>(1, 0));
    release(111, 101);
    EXPECT_FALSE(pan.panning);
}

TEST_F(PanTool, APressOnColumnOrRowZeroNeverPans)
{
    // One zero coordinate is enough to stop the pan, not just the point (0, 0). The drag of (50,
    // 50) is well over the threshold, so distance cannot be the reason.
    for (auto start : {juce::Point<float>(0, 100), juce::Point<float>(100, 0)})
    {
        press(start.x, start.y);
        drag(start.x + 50, start.y + 50);
        release(start.x + 50, start.y + 50);
    }
    EXPECT_TRUE(view.pans.empty());
}

TEST_F(PanTool, DoubleClicksToggleFitAndTwiceTheFitOnALargeImage)
{
    // 0.85 fit = min(850 / 2000, 680 / 1600) = 0.425.
    view.zoom = 1.0f;
    // The first double click fits the image, the second goes to twice 0.425, that is 0.85, about
    // the clicked point, and the third fits again.
    doubleClick(300, 200);
    EXPECT_EQ(view.fits, 1);
    EXPECT_FLOAT_EQ(view.zoom, 0.475f); // the view fits at 0.95
    doubleClick(300, 200);
    EXPECT_FLOAT_EQ(view.zoom, 0.85f);
    ASSERT_EQ(view.zoomPoints.size(), 1u);
    EXPECT_EQ(view.zoomPoints[0].x, 300.0f);
    doubleClick(300, 200);
    EXPECT_EQ(view.fits, 2);
}

TEST_F(PanTool, DoubleClicksKeepFittingASmallImage)
{
    // For 100 x 100 the 0.95 fit is min(950 / 100, 760 / 100) = 7.6. No zoom about a point is
    // recorded in three double clicks, so the toggle never leaves the fit here.
    view.imageWidth = view.imageHeight = 100;
    for (int i = 0; i < 3; ++i)
        doubleClick(300, 200);
    EXPECT_EQ(view.fits, 3);
    EXPECT_TRUE(view.zoomPoints.empty());
    EXPECT_FLOAT_EQ(view.zoom, 7.6f);
}

TEST_F(Pinch, StepsZoomByTheFingerDistanceWithinTheLimitsAndPanByTheMidpoint)
{
    view.zoom = 1.0f;
    fingers({100, 100}, {200, 100}, {100, 100}, {200, 100});
    // Called on the tool directly with the first finger's event; the second finger is known from
    // the held list. The anchor becomes the midpoint of (100, 100) and (200, 100).
    pan.canvasMouseDown(canvasEvent(view, {100, 100}));
    EXPECT_EQ(pan.anchor, juce::Point<int>(150, 100));
    // The distance grows from 100 to 200, a factor of 2, while the midpoint stays at (150, 100),
    // so the pan is zero.
    fingers({50, 100}, {250, 100}, {100, 100}, {200, 100}); // twice as far apart
    pan.canvasMouseDrag(canvasEvent(view, {50, 100}));
    ASSERT_EQ(view.zoomSteps.size(), 1u);
    EXPECT_FLOAT_EQ(view.zoomSteps[0], 2.0f);
    EXPECT_TRUE(view.pans.back().isOrigin());
    // The distance of 400 would take the zoom to 4 without the limit. The midpoint goes from (150,
    // 100) to (200, 110), hence a pan of (50, 10), which the zoom limit does not affect.
    fingers({0, 110}, {400, 110}, {100, 100}, {200, 100}); // twice again: held to 3
    pan.canvasMouseDrag(canvasEvent(view, {0, 110}));
    EXPECT_FLOAT_EQ(view.zoom, 3.0f);
    EXPECT_EQ(view.pans.back(), juce::Point<float>(50, 10));
    fingers({199, 110}, {201, 110}, {100, 100}, {200, 100}); // pinched together: held to 0.125
    pan.canvasMouseDrag(canvasEvent(view, {199, 110}));
    EXPECT_FLOAT_EQ(view.zoom, 0.125f);
}

TEST_F(Pinch, FingersThatStartedOnOneSpotPanAndKeepTheZoom)
{
    view.zoom = 1.0f;
    fingers({100, 100}, {100, 100}, {100, 100}, {100, 100});
    pan.canvasMouseDown(canvasEvent(view, {100, 100}));
    // The starting distance is 0, so there is no ratio to zoom by. The pan needs none: the
    // midpoint moves from (100, 100) to (110, 110).
    fingers({80, 100}, {140, 120}, {100, 100}, {100, 100});
    pan.canvasMouseDrag(canvasEvent(view, {80, 100}));
    EXPECT_TRUE(view.zoomSteps.empty());
    EXPECT_FLOAT_EQ(view.zoom, 1.0f);
    EXPECT_EQ(view.pans.back(), juce::Point<float>(10, 10));
    // The next step has a distance to compare with.
    fingers({50, 100}, {170, 120}, {100, 100}, {100, 100});
    pan.canvasMouseDrag(canvasEvent(view, {50, 100}));
    ASSERT_EQ(view.zoomSteps.size(), 1u);
    // Dividing by the zero starting distance would give infinity. The previous step's distance,
    // about 63, gives a finite factor.
    EXPECT_TRUE(std::isfinite(view.zoomSteps[0]));
}

TEST_F(Pinch, LiftingAFingerAtOrBelowTheFitRefitsAt095)
{
    // 0.425 is the 0.85 fit of this image and tests the boundary itself, 0.3 lies below it, and
    // 0.6 lies above and must be left alone.
    for (float zoom : {0.425f, 0.3f, 0.6f})
    {
        SCOPED_TRACE(zoom);
        view.fits = 0;
        view.zoom = zoom;
        fingers({100, 100}, {200, 100}, {100, 100}, {200, 100});
        pan.canvasMouseDown(canvasEvent(view, {100, 100}));
        // The list is shortened before the mouse-up, so the tool sees one finger left and ends the
        // pinch. It then puts the anchor back to (0, 0).
        view.givenHeld.pop_back(); // one finger left
        pan.canvasMouseUp(canvasEvent(view, {200, 100}));
        EXPECT_EQ(view.fits, zoom <= 0.425f ? 1 : 0);
        EXPECT_EQ(pan.anchor, juce::Point<int>());
    }
}

TEST_F(Pinch, TheBasePinchRunsOnlyWhereTheHostAllowsIt)
{
    // Overrides nothing, so the calls below run the handlers of SxTool itself. The tool is not
    // made active on the host, which is why its canvasView is set by hand.
    struct PlainTool : SxTool
    {
        PlainTool() : SxTool("plainTool", {}, {}, {}) {}
    } tool;
    tool.canvasView = &view;
    view.zoom = 1.0f;
    for (bool allowed : {false, true})
    {
        SCOPED_TRACE(allowed);
        host.basePinchAllowed = allowed;
        view.zoomSteps.clear();
        view.pans.clear();
        fingers({100, 100}, {200, 100}, {100, 100}, {200, 100});
        tool.canvasMouseDown(canvasEvent(view, {100, 100}));
        fingers({40, 100}, {260, 100}, {100, 100}, {200, 100});
        tool.canvasMouseDrag(canvasEvent(view, {40, 100}));
        EXPECT_EQ(view.zoomSteps.size(), allowed ? 1u : 0u);
        if (allowed)
        {
            // The distance grows from 100 to 220. Closing to 2 afterwards would bring the zoom
            // down to about 0.02, far below the floor of 0.25.
            EXPECT_FLOAT_EQ(view.zoomSteps[0], 2.2f);
            // Half the fit is the floor: pinched together it stops there.
            fingers({149, 100}, {151, 100}, {100, 100}, {200, 100});
            tool.canvasMouseDrag(canvasEvent(view, {149, 100}));
            EXPECT_FLOAT_EQ(view.zoom, 0.5f * 0.5f); // fit = min(1000 / 2000, 800 / 1600)
        }
        // Ends the gesture before the next pass, which also needs the zoom back at 1 for its
        // factors to be comparable.
        tool.canvasMouseUp(canvasEvent(view, {40, 100}));
        view.zoom = 1.0f;
    }
}
