// The segment tool through the view's pointer routing: creating by a drag
// over empty canvas, suspension by a click, hit radii at zoom, the delete
// button and keys, the move threshold, and the delete button hidden while
// dragging.
#include "tests/extras/tools/SegmentEditingFixture.h"

#include "extras/tools/SxSegmentTool.h"

namespace
{
struct SegmentTool : SegmentEditingFixture, SxSegmentToolCallback
{
    std::vector<SxSegment>& getSegments() override { return segments; }
    void segmentsChanged(int index) override { calls.push_back("changed " + std::to_string(index)); }
    void segmentSelected(int index) override { calls.push_back("selected " + std::to_string(index)); }

    void activate() { SegmentEditingFixture::activate(tool); }
    juce::Image paintOverlay()
    {
        juce::Image out(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        return out;
    }
    SxStrokePoint start(int i) const { return segments[(size_t)i].mPt1; }
    SxStrokePoint end(int i) const { return segments[(size_t)i].mPt2; }

    SxSegmentTool tool{"segmentTool", {}, {}, {}, this};
};

TEST_F(SegmentTool, ADragOverTenPixelsCreatesASegmentAndAShorterOneSuspendsEditing)
{
    activate();
    EXPECT_EQ(tool.selectedIndex, -1);

    // A drag of 10 image pixels or less is a click: it suspends editing.
    press(100, 100);
    drag(110, 100);
    release(110, 100);
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(tool.editingSuspended);

    // While suspended a press selects and creates nothing; its release resumes.
    press(100, 100);
    drag(300, 100);
    release(300, 100);
    EXPECT_TRUE(segments.empty());
    EXPECT_FALSE(tool.editingSuspended);

    press(100, 100);
    drag(105, 108);
    drag(200, 150);
    drag(220, 160);
    release(220, 160);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_FLOAT_EQ(start(0).x, 100.0f);
    EXPECT_FLOAT_EQ(start(0).y, 100.0f);
    EXPECT_FLOAT_EQ(end(0).x, 220.0f);
    EXPECT_FLOAT_EQ(end(0).y, 160.0f);
    EXPECT_NEAR(segments[0].length, std::hypot(120.0, 60.0), 1e-3);
    EXPECT_EQ(tool.selectedIndex, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"changed 0"}));

    // A double click on empty canvas toggles twice.
    click(600, 600);
    click(600, 600);
    EXPECT_FALSE(tool.editingSuspended);
    // Activation always resumes.
    click(600, 600);
    tool.setActive(false);
    tool.setActive(true);
    EXPECT_FALSE(tool.editingSuspended);
}

TEST_F(SegmentTool, AtZoomFourEndPointsAreCaughtWithinSixAndAQuarterImagePixelsAndTheBodyWithin25)
{
    view.zoom = 4.0f;
    addSegment(10, 100, 110, 100);
    activate();
    ASSERT_EQ(tool.selectedIndex, 0);

    struct Case
    {
        float pressX, pressY; // image pixels; the drag goes 8 right and 4 down
        SxStrokePoint start, end;
    };
    const Case cases[] = {
        {16, 100, {24, 104}, {110, 100}},       // 6 from the start: the start follows
        {10, 106, {18, 110}, {110, 100}},       // the same, off the line
        {16.25f, 100, {18, 104}, {118, 104}},   // 6.25 is outside: the body moves
        {104, 100, {10, 100}, {112, 104}},      // 6 from the end: the end follows
        {10, 106.5f, {18, 104}, {118, 104}},    // 6.5 from the start, on the body: the segment moves
        {60, 124, {18, 104}, {118, 104}},       // 24 from the body
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pressX << ", " << c.pressY);
        segments.clear();
        addSegment(10, 100, 110, 100);
        press(c.pressX * 4, c.pressY * 4);
        drag(c.pressX * 4 + 32, c.pressY * 4 + 16);
        release(c.pressX * 4 + 32, c.pressY * 4 + 16);
        EXPECT_NEAR(start(0).x, c.start.x, 1e-3);
        EXPECT_NEAR(start(0).y, c.start.y, 1e-3);
        EXPECT_NEAR(end(0).x, c.end.x, 1e-3);
        EXPECT_NEAR(end(0).y, c.end.y, 0.02); // update() keeps the ends 0.01 apart
    }

    // 26 image pixels from the body grabs nothing: the drag creates a second segment.
    segments.clear();
    addSegment(10, 100, 110, 100);
    press(60 * 4, 126 * 4);
    drag(60 * 4 + 80, 126 * 4);
    release(60 * 4 + 80, 126 * 4);
    EXPECT_EQ(segments.size(), 2u);
    EXPECT_FLOAT_EQ(start(0).x, 10.0f);
}

TEST_F(SegmentTool, APressOnAnotherSegmentOnlySelectsItAndAShortMoveReportsNothing)
{
    addSegment(100, 100, 300, 100);
    addSegment(100, 400, 300, 400);
    activate();

    press(200, 410);
    drag(260, 470);
    release(260, 470);
    EXPECT_EQ(tool.selectedIndex, 1);
    EXPECT_FLOAT_EQ(start(1).y, 400.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"selected 1"}));

    // Away and back to under 5 pixels from the press: moved, not reported.
    calls.clear();
    press(200, 405);
    drag(260, 480);
    drag(203, 408);
    release(203, 408);
    EXPECT_FLOAT_EQ(start(1).x, 103.0f);
    EXPECT_TRUE(calls.empty());

    press(200, 408);
    drag(200, 420);
    release(200, 420);
    EXPECT_FLOAT_EQ(start(1).y, 415.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"changed 1"}));
}

TEST_F(SegmentTool, TheDeleteButtonAndKeysRemoveTheSelectedSegment)
{
    addSegment(100, 100, 300, 100);
    addSegment(100, 400, 300, 400);
    activate();
    EXPECT_EQ(tool.selectedIndex, 0); // a valid selection survives activation
    tool.setSelectedIndex(1);
    calls.clear();

    // The button sits 28 above the midpoint (200, 400); a drag after the
    // press moves nothing and the release deletes.
    press(200, 372);
    drag(400, 600);
    EXPECT_FLOAT_EQ(start(1).x, 100.0f);
    release(400, 600);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_FLOAT_EQ(start(0).y, 100.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"selected 0", "changed 0"}));

    calls.clear();
    EXPECT_FALSE(tool.canvasKeyPressed(juce::KeyPress(juce::KeyPress::backspaceKey)));
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(tool.selectedIndex, -1);
    EXPECT_EQ(calls, (std::vector<std::string>{"selected -1", "changed -1"}));

    calls.clear();
    EXPECT_FALSE(tool.canvasKeyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_TRUE(calls.empty());

    // The owner's delete with a stale index still reports the new selection.
    addSegment(1, 1, 50, 50);
    tool.selectedIndex = 5;
    tool.deleteSelectedSegment();
    EXPECT_EQ(segments.size(), 1u);
    EXPECT_EQ(calls, (std::vector<std::string>{"changed 0"}));
}

TEST_F(SegmentTool, TheDeleteButtonIsHiddenWhileDraggingAndTheOverlayWhenAskedWhileSuspended)
{
    addSegment(100, 300, 300, 300);
    activate();
    const auto buttonDrawn = [this] {
        const auto out = paintOverlay();
        int opaque = 0;
        for (int y = 261; y <= 282; ++y)
            for (int x = 189; x <= 210; ++x)
                opaque += out.getPixelAt(x, y).getAlpha() > 200 ? 1 : 0;
        return opaque > 100;
    };
    EXPECT_TRUE(buttonDrawn());
    press(120, 300);
    drag(125, 300);
    EXPECT_FALSE(buttonDrawn());
    release(125, 300);
    EXPECT_TRUE(buttonDrawn());

    tool.hideOverlayWhenSuspended = true;
    click(700, 700);
    ASSERT_TRUE(tool.editingSuspended);
    EXPECT_EQ(paintOverlay().getPixelAt(200, 300).getAlpha(), 0);
}
} // namespace
