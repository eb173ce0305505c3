// The point-list line tool: clicks and lines reported at the release, the
// line recorded one image pixel apart and resampled, live rendering, the
// pinch that drops a line, and the overlay.
#include "tests/tools/CanvasPointerFixture.h"

#include "extras/tools/SxPointListLineTool.h"

namespace
{
// Both callbacks add to the same flag list, so its length is the total number of reports, whether
// clicks or lines.
struct LineRecorder : SxPointListLineToolCallback
{
    void pointClicked(const SxStrokePoint& p, bool flag) override
    {
        clicks.push_back({p.x, p.y});
        flags.push_back(flag);
    }
    void lineDrawn(const std::vector<SxStrokePoint>& points, bool flag) override
    {
        // Stores a copy of the points, so the recorded line does not depend on what the tool does
        // with its own list later.
        lines.push_back(points);
        flags.push_back(flag);
    }
    std::vector<juce::Point<float>> clicks;
    std::vector<std::vector<SxStrokePoint>> lines;
    std::vector<bool> flags;
};

struct LineTool : CanvasPointerFixture
{
    LineTool()
    {
        view.imageWidth = 400;
        view.imageHeight = 300;
        tool.client = &client;
        host.setActiveTool(&tool);
    }
    // The image starts transparent and matches the 400 x 300 canvas, so a clear pixel means the
    // overlay drew nothing there.
    juce::Image paintOverlay()
    {
        juce::Image out(juce::Image::ARGB, 400, 300, true);
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        return out;
    }
    LineRecorder client;
    // The last argument is the value expected back as the flag in each report.
    SxPointListLineTool tool{"lineTool", {}, {}, {}, true};
};
} // namespace

TEST_F(LineTool, AClickReportsTheReleasePointWithTheFlagAndNoLine)
{
    press(50, 60);
    release(50, 60);
    EXPECT_EQ(client.clicks, (std::vector<juce::Point<float>>{{50.0f, 60.0f}}));
    EXPECT_TRUE(client.lines.empty());
    EXPECT_EQ(client.flags, (std::vector<bool>{true}));
    // The points of a finished click remain readable after the release, though drawing has ended.
    EXPECT_EQ(tool.getPoints().size(), 2u);
    EXPECT_FALSE(tool.isDrawing());
}

TEST_F(LineTool, DragStepsAddPointsOnePixelApartAndShortStepsOnlyRepaint)
{
    view.zoom = 10.0f; // a view pixel is a tenth of an image pixel
    press(100, 100);
    drag(137, 100); // 3.7 image pixels: points 1, 2 and 3 pixels on
    ASSERT_EQ(tool.getPoints().size(), 4u);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FLOAT_EQ(tool.getPoints()[(size_t)i].x, 10.0f + (float)i);
    view.repaintAreas.clear();
    drag(143, 100); // 0.6 more: no point, but the step's box is repainted
    EXPECT_EQ(tool.getPoints().size(), 4u);
    ASSERT_EQ(view.repaintAreas.size(), 1u);
    EXPECT_EQ(view.repaintAreas[0], juce::Rectangle<int>(120, 90, 30, 20));
    // The short step did not move the starting point for measuring. It is still 13.7, the end of
    // the first drag, so reaching 15.0 adds one point at 13.7 + 1 = 14.7. Measured from 14.3, the
    // step would be only 0.7 and add none.
    drag(150, 100); // 1.3 from the last step's end
    EXPECT_EQ(tool.getPoints().size(), 5u);
    EXPECT_FLOAT_EQ(tool.getPoints()[4].x, 14.7f);
}

TEST_F(LineTool, ALineIsResampledFromThePressToTheReleasePoint)
{
    press(100, 100);
    drag(125, 100);
    drag(150, 100);
    release(150, 100);
    ASSERT_EQ(client.lines.size(), 1u);
    const auto& line = client.lines[0];
    ASSERT_GE(line.size(), 5u);
    EXPECT_EQ(line.front().x, 100.0f);
    EXPECT_EQ(line.back().x, 150.0f);
    // The 50 pixels are divided into steps of about 10; the tolerance leaves room for spacing that
    // does not come out even. The end points above are compared exactly.
    for (size_t i = 1; i < line.size(); ++i)
        EXPECT_NEAR(line[i].getDistanceFrom(line[i - 1]), 10.0f, 2.5f);
    EXPECT_TRUE(client.clicks.empty());
    EXPECT_EQ(client.flags, (std::vector<bool>{true}));
    EXPECT_EQ(tool.getStrokeBounds(), SxFloatRect(100, 100, 150, 100));
}

TEST_F(LineTool, LiveRenderingRendersThePressPointAndEachStepAndDrawsNothing)
{
    tool.liveRender = true;
    view.fullRepaints = 0; // the activation's
    press(20, 30);
    drag(25, 28);
    // The press gives a box without size. The step goes up from y 30 to 28, so its box must be
    // sorted to keep top above bottom.
    EXPECT_EQ(host.renders, (std::vector<SxFloatRect>{{20, 30, 20, 30}, {20, 28, 25, 30}}));
    EXPECT_TRUE(paintOverlay().getPixelAt(22, 29).isTransparent());
    EXPECT_EQ(view.fullRepaints, 0);
    release(25, 28);
    // Live rendering replaces only the preview; the finished line is still reported.
    EXPECT_EQ(client.lines.size(), 1u);
}

TEST_F(LineTool, TheOverlayIsAWhiteLineWithAGreyRimAndRingsAtTheEnds)
{
    press(100, 100);
    drag(200, 100);
    const juce::Image first = paintOverlay();
    EXPECT_EQ(first.getPixelAt(150, 100), juce::Colours::white);
    // Two pixels below the middle of the line is already clear, which limits the width of line and
    // rim together.
    EXPECT_EQ(first.getPixelAt(150, 102).getAlpha(), 0);
    // A ring of radius 5 around each end, grey rim outside the white.
    EXPECT_GT(first.getPixelAt(100, 95).getAlpha(), 0);
    EXPECT_GT(first.getPixelAt(205, 100).getAlpha(), 0);
    // Pieces added later keep the earlier line.
    drag(200, 150);
    const juce::Image second = paintOverlay();
    EXPECT_EQ(second.getPixelAt(150, 100), juce::Colours::white);
    EXPECT_EQ(second.getPixelAt(200, 125), juce::Colours::white);
    release(200, 150);
    // The release removes the preview as a whole, including the pieces drawn by earlier drags.
    EXPECT_TRUE(paintOverlay().getPixelAt(150, 100).isTransparent());
}

TEST_F(LineTool, ALineDuringWhichAPinchBeganIsDroppedAndNoClientMeansNoCall)
{
    press(100, 100);
    drag(150, 100);
    // Both touches must be listed as held before the second press, since that press is what turns
    // the stroke into a pinch.
    view.givenHeld.push_back(canvasEvent(view, {150, 100}));
    view.givenHeld.push_back(canvasEvent(view, {300, 100}));
    press(300, 100);
    view.givenHeld.clear();
    // Only the second finger is still down when the first one lifts. The line must stay dropped
    // although a single touch remains, and the last release must not count as a click.
    view.givenHeld.push_back(canvasEvent(view, {300, 100}));
    release(150, 100);
    view.givenHeld.clear();
    release(300, 100);
    EXPECT_TRUE(client.lines.empty());
    EXPECT_TRUE(client.clicks.empty());

    // Without a client, a full stroke must run through to its release without calling anyone.
    tool.client = nullptr;
    press(10, 10);
    drag(40, 10);
    release(40, 10);
    EXPECT_TRUE(client.lines.empty());
}
