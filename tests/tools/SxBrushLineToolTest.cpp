// The brush-line tool: evenly spaced points with the pen's data handed to the
// client, the first point, the committed stroke and the renders.
#include <gtest/gtest.h>

#include "tests/tools/BrushToolFixture.h"
#include "tools/SxBrushLineTool.h"
#include "tools/SxToolCallbacks.h"

namespace
{
// Tests a tool that does not paint but hands evenly spaced points to its client, each with the
// point before it. Presses, drags and releases go through the fake view to the active tool, and
// the client records what arrives: points while dragging, the whole stroke at the release. A press
// hands over nothing; the first drag that goes far enough gives just the anchor, and the following
// drag fills in the path. That is why several tests drag twice to the same place.
struct LineClient : SxBrushLineToolCallback
{
    void stampDab(SxTool*, SxStrokePoint point, SxStrokePoint previous, SxBrush*, bool) override
    {
        points.push_back(point);
        previousPoints.push_back(previous);
    }
    void strokeCommitted(SxTool*, const SxStrokePointList& stroke) override { commits.push_back(stroke); }
    bool shouldRerenderDirtyArea() override { return rerender; }
    float getDabSpacing(float width) override
    {
        // The base class supplies the spacing unless a test switches to its own; for this brush
        // the default comes to 8 pixels.
        return useDefault ? SxBrushLineToolCallback::getDabSpacing(width) : spacing;
    }

    // Filled together, so the same index gives a point and its predecessor.
    std::vector<SxStrokePoint> points, previousPoints;
    std::vector<SxStrokePointList> commits;
    bool rerender = false;
    bool useDefault = true;
    float spacing = 0.0f;
};

struct BrushLineTool : BrushToolFixture<SxBrushLineTool, LineClient>
{
    BrushLineTool() : BrushToolFixture("brushOnTool") {}
};
} // namespace

TEST_F(BrushLineTool, TheFirstFarDragHandsOverTheAnchorAndTheSecondTheSpacedPoints)
{
    press(100, 100);
    EXPECT_TRUE(client.points.empty());
    drag(200, 100);
    ASSERT_EQ(client.points.size(), 1u);
    EXPECT_EQ(client.points[0].x, 100.0f);
    // The anchor has no predecessor and is given itself.
    EXPECT_EQ(client.previousPoints[0].x, 100.0f);
    drag(200, 100);
    // The anchor plus 100 / 8 = 12 whole steps, from 108 to 196.
    ASSERT_EQ(client.points.size(), 13u);
    for (int i = 1; i <= 12; ++i)
    {
        EXPECT_FLOAT_EQ(client.points[(size_t)i].x, 100.0f + 8.0f * i);
        EXPECT_FLOAT_EQ(client.previousPoints[(size_t)i].x, 100.0f + 8.0f * (i - 1));
    }
    EXPECT_FLOAT_EQ(tool.lastDab.x, 196.0f); // 4 pixels short of the pointer, carried over
    release(200, 100);
    ASSERT_EQ(client.commits.size(), 1u);
    EXPECT_EQ(client.commits[0].size(), 13u); // the release adds no point
}

TEST_F(BrushLineTool, AClickCommitsOnePointWithThePressPressure)
{
    press(50, 60, 0.6f);
    release(50, 60);
    ASSERT_EQ(client.commits.size(), 1u);
    ASSERT_EQ(client.commits[0].size(), 1u);
    EXPECT_EQ(client.commits[0][0].x, 50.0f);
    EXPECT_EQ(client.commits[0][0].y, 60.0f);
    EXPECT_FLOAT_EQ(client.commits[0][0].pressure, 0.6f);
}

TEST_F(BrushLineTool, TheFirstPointKeepsTheFirmestPressureOfTheStart)
{
    press(100, 100, 0.3f);
    drag(102, 100, 0.9f);
    drag(104, 100, 0.5f); // lighter: does not lower it
    drag(150, 100, 0.4f);
    // The drags to 102 and 104 were too short to hand anything over; they could still raise the
    // pressure kept for the anchor.
    ASSERT_EQ(client.points.size(), 1u);
    EXPECT_FLOAT_EQ(client.points[0].pressure, 0.9f);
    drag(150, 100, 0.4f);
    EXPECT_FLOAT_EQ(client.points.back().pressure, 0.4f); // later points carry their event's
}

TEST_F(BrushLineTool, RendersOnlyWhenTheClientAsksOncePerDragEvent)
{
    press(100, 100);
    drag(103, 100);
    drag(200, 100);
    release(200, 100);
    EXPECT_TRUE(host.renders.empty());

    client.rerender = true;
    press(100, 100);
    drag(103, 100);
    drag(200, 100);
    drag(200, 100);
    // One for the press and three for the drags, including the short one that handed over no
    // point.
    EXPECT_EQ(host.renders.size(), 1u + 3u);
    // Around the new position and the points handed over: half = 40 / 2 + 3.
    EXPECT_EQ(host.renders.back(), SxFloatRect(108 - 23, 77, 200 + 23, 123));
    release(200, 100);
    EXPECT_EQ(host.renders.size(), 5u);
}

TEST_F(BrushLineTool, ASpacingOfZeroOrWorseHandsOverEachPosition)
{
    // NaN is in the list because comparisons with it are false, so a plain test for zero or less
    // would let it through.
    for (float spacing : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SCOPED_TRACE(spacing);
        client.useDefault = false;
        client.spacing = spacing;
        client.points.clear();
        press(100, 100);
        drag(130, 100); // the anchor
        drag(131, 100);
        drag(140, 100);
        // The anchor at 100, then 131 and 140; the 130 that released the anchor is not handed over
        // itself.
        ASSERT_EQ(client.points.size(), 3u);
        EXPECT_EQ(client.points[1].x, 131.0f);
        EXPECT_EQ(client.points[2].x, 140.0f);
        release(140, 100);
    }
}

TEST_F(BrushLineTool, StrokesDrivenByCodeHandOverTheStartAndCommitAtTheEnd)
{
    tool.beginStrokeAt(10, 10);
    // Unlike a first pointer drag, one call gives the start and the spaced points together. The 4
    // pixels from 26 to 30 are less than a step and stay out.
    tool.continueStrokeTo(30, 10);
    tool.endStrokeAt(30, 10);
    ASSERT_EQ(client.commits.size(), 1u);
    ASSERT_EQ(client.commits[0].size(), 3u); // 10, 18, 26
    EXPECT_FLOAT_EQ(client.commits[0][2].x, 26.0f);
}
