// The brush point-list add-on: dabs and committed strokes from its line
// tools, the replays into a mask, the mask buttons, the rescale around a
// full-size render, and its tools handed back when the panel closes.
#include <gtest/gtest.h>

#include "tests/extras/tools/AddonHostLayer.h"
#include "tests/layers/StubLayers.h"
#include "tests/tools/ToolFakes.h"

namespace
{
// Sends dabs, commits, button presses and image sizes to a point-list add-on and checks the
// strokes and masks that result. stampDab gathers the stroke in progress, strokeCommitted turns it
// into one recorded stroke and empties it, and renderStrokes replays one or both into a mask
// according to its mode. rescaleToImage and restoreScale work as a pair around a full-size render.
// Brush size and opacity are statics, and a stroke takes its diameter from the shared size when it
// is committed.
SxStrokePoint at(float x, float y)
{
    return {x, y, 1.0f, 0.0f, 0.0f, 0.0f};
}

struct PointListHost : testing::Test
{
    ToolSwitchingHost host;
    RestoredOnExit restore{BrushPointListAddon::sharedBrushSize, BrushPointListAddon::sharedOpacity};
    AddonHostLayer<BrushPointListAddon> layer{&host, false};
    BrushPointListAddon& addon = *layer.addon;

    // A committed stroke of the given tool through the points.
    void commit(SxTool* tool, std::initializer_list<SxStrokePoint> points)
    {
        // The same point serves as the new and the previous position, so each dab stands alone.
        // The tool may be null, in which case the stroke paints.
        for (const auto& p : points)
            addon.stampDab(tool, p, p, nullptr, false);
        addon.strokeCommitted(tool, SxStrokePointList(points));
    }
};
} // namespace

TEST_F(PointListHost, DabsBuildTheStrokeInProgressAndTheCommitRecordsOneStroke)
{
    layer.buildToolButtons();
    SxTool* off = addon.getBrushOffTool();
    BrushPointListAddon::sharedBrushSize = 30.0f;
    addon.stampDab(off, at(10, 10), at(10, 10), nullptr, true);
    addon.stampDab(off, at(16, 10), at(10, 10), nullptr, true);
    EXPECT_TRUE(addon.isStrokeInProgress());
    EXPECT_EQ(addon.getCurrentStroke().line.size(), 2u);
    EXPECT_EQ(addon.getCurrentStroke().strokeStyle, 1);
    // Each dab renders its square: half a diameter and a pixel around it.
    ASSERT_EQ(host.regionRenders.size(), 2u);
    // Diameter 30 gives a reach of 15 + 1 = 16: the first square starts at 10 - 16 = -6, not cut
    // off at the image edge, and the second ends at 16 + 16 = 32.
    EXPECT_EQ(host.regionRenders[0].left, -6.0f);
    EXPECT_EQ(host.regionRenders[1].right, 32.0f);

    // The committed list has a middle point that was never stamped, so three points in the record
    // show that the line comes from the commit and not from the dabs.
    const SxStrokePointList committed{at(10, 10), at(13, 10), at(16, 10)};
    addon.strokeCommitted(off, committed);
    ASSERT_EQ(addon.getStrokes().size(), 1u);
    const SxStroke& stroke = addon.getStrokes()[0];
    EXPECT_EQ(stroke.strokeStyle, 1);
    EXPECT_EQ(stroke.line.size(), 3u);
    EXPECT_EQ(stroke.line[1].x, 13.0f);
    EXPECT_EQ(stroke.diameter, 30.0f);
    EXPECT_FALSE(addon.isStrokeInProgress());
    EXPECT_TRUE(addon.getCurrentStroke().line.empty());
    EXPECT_TRUE(addon.getPendingPoints().empty());

    // A painting stroke from the other tool.
    commit(addon.getBrushOnTool(), {at(5, 5)});
    EXPECT_EQ(addon.getStrokes()[1].strokeStyle, 0);
}

TEST_F(PointListHost, TheLiveReplayDrawsEachDabOnceAndTheOthersWhatTheirModeSays)
{
    BrushPointListAddon::sharedBrushSize = 8.0f;
    // At half opacity a dab laid twice can show up as a higher value, which full opacity would
    // hide.
    BrushPointListAddon::sharedOpacity = 0.5f;
    commit(nullptr, {at(5, 5)});
    addon.stampDab(nullptr, at(20, 5), at(20, 5), nullptr, false);

    SxImageAlphaByte live(30, 10);
    addon.renderStrokes(live, 1);
    const int once = live.getValue(20, 5);
    EXPECT_GT(once, 0);
    EXPECT_EQ(live.getValue(5, 5), 0); // committed strokes are not part of it
    // Mode 1 draws only the dabs added since its last call, so a caller has to keep the same mask
    // from call to call to see the whole stroke.
    addon.renderStrokes(live, 1);      // no new dab: nothing drawn again
    EXPECT_EQ(live.getValue(20, 5), once);
    addon.stampDab(nullptr, at(24, 5), at(20, 5), nullptr, false);
    addon.renderStrokes(live, 1);
    // With diameter 8, x 24 is a full radius away from the dab at 20, so its value is that of the
    // new dab alone.
    EXPECT_EQ(live.getValue(24, 5), once); // the new dab, once

    SxImageAlphaByte whole(30, 10), all(30, 10), none(30, 10);
    // Mode 2 replays the whole stroke in progress, including dabs mode 1 has already drawn, but no
    // committed ones. Mode 3 draws both kinds, and a mode it does not know, such as 7, draws
    // nothing.
    addon.renderStrokes(whole, 2);
    EXPECT_EQ(whole.getValue(5, 5), 0);
    EXPECT_GT(whole.getValue(24, 5), 0);
    addon.renderStrokes(all, 3);
    EXPECT_GT(all.getValue(5, 5), 0);
    EXPECT_GT(all.getValue(20, 5), 0);
    addon.renderStrokes(none, 7);
    EXPECT_EQ(none.getValue(20, 5), 0);
}

TEST_F(PointListHost, TheMaskButtonsFillClearAndInvertTheList)
{
    commit(nullptr, {at(1, 1)});
    // No tools are built, so getBrushOffTool returns null and this stroke gets style 0 like the
    // first.
    commit(addon.getBrushOffTool(), {at(2, 2)});
    juce::TextButton invert("invertButton2"), fill("fillButton1"), clear("clearButton2");

    // Inverting flips the fill flag and the style of the strokes, 0 to 1 and back, so two presses
    // restore the start. The buttons belong to the test, so they are recognised without being the
    // panel's own.
    layer.controlChanged(&invert);
    EXPECT_TRUE(addon.isFilled());
    EXPECT_EQ(addon.getStrokes()[0].strokeStyle, 1);
    layer.controlChanged(&invert);
    EXPECT_FALSE(addon.isFilled());
    EXPECT_EQ(addon.getStrokes()[0].strokeStyle, 0);
    EXPECT_EQ(addon.getStrokes()[1].strokeStyle, 0); // no tools built: every stroke paints

    // Filling drops the two earlier strokes as well as setting the flag, so the stroke committed
    // next is the only one in the list.
    layer.controlChanged(&fill);
    commit(nullptr, {at(3, 3)});
    ASSERT_EQ(addon.getStrokes().size(), 1u);
    EXPECT_EQ(addon.getStrokes()[0].line[0].x, 3.0f);
    EXPECT_TRUE(addon.isFilled());

    layer.controlChanged(&clear);
    EXPECT_TRUE(addon.getStrokes().empty());
    EXPECT_FALSE(addon.isFilled());
}

TEST_F(PointListHost, AFullSizeRenderSeesScaledStrokesAndTheExactOnesComeBack)
{
    BrushPointListAddon::sharedBrushSize = 12.7f;
    commit(nullptr, {at(100, 200), at(333.3f, 10.1f)});
    // Changing the shared size between commits gives the strokes different diameters, 12.7 and 40,
    // which must be scaled one by one.
    BrushPointListAddon::sharedBrushSize = 40.0f;
    commit(nullptr, {at(999, 799)});
    const SxStrokeList before = addon.getStrokes();

    SxImageRgbaBytes working(1000, 800), full(2000, 1600);
    // Both sides double, so the factor is 2: x 333.3 becomes 666.6, y 200 becomes 400 and the
    // diameter 12.7 becomes 25.4.
    addon.rescaleToImage(&working, &full);
    EXPECT_FLOAT_EQ(addon.getStrokes()[0].line[1].x, 666.6f);
    EXPECT_FLOAT_EQ(addon.getStrokes()[0].line[0].y, 400.0f);
    EXPECT_FLOAT_EQ(addon.getStrokes()[0].diameter, 25.4f);
    EXPECT_FLOAT_EQ(addon.getStrokes()[1].diameter, 80.0f);

    addon.restoreScale(&working, &full);
    ASSERT_EQ(addon.getStrokes().size(), 2u);
    for (size_t i = 0; i < before.size(); ++i)
    {
        // Compared exactly, where the scaled values above allow rounding: any small change here
        // would add up over repeated renders.
        EXPECT_EQ(addon.getStrokes()[i].diameter, before[i].diameter);
        for (size_t j = 0; j < before[i].line.size(); ++j)
        {
            EXPECT_EQ(addon.getStrokes()[i].line[j].x, before[i].line[j].x);
            EXPECT_EQ(addon.getStrokes()[i].line[j].y, before[i].line[j].y);
        }
    }
}

TEST_F(PointListHost, BracketKeysWaitForTheStrokeAndTheClosedPanelIsForgotten)
{
    layer.buildToolButtons();
    // This dab leaves a stroke in progress, and while it lasts the key is refused, so the size
    // cannot change halfway through a stroke.
    addon.stampDab(addon.getBrushOnTool(), at(5, 5), at(5, 5), nullptr, false);
    EXPECT_FALSE(addon.keyPressed(']'));
    EXPECT_EQ(BrushPointListAddon::sharedBrushSize, 120.0f);
    addon.strokeCommitted(addon.getBrushOnTool(), {at(5, 5)});
    // With the stroke committed the same key works: 120 + 25 = 145 reaches the tools and the
    // sliders.
    EXPECT_TRUE(addon.keyPressed(']'));
    EXPECT_EQ(addon.getBrushOffTool()->getBrushSize(), 145.0f);
    EXPECT_EQ(addon.getBrushOnSizeSlider()->slider->getValue(), 145.0);

    SxSlider* on = addon.getBrushOnSizeSlider();
    on->slider->setValue(60.0, juce::dontSendNotification);
    layer.controlChanged(on->slider);
    EXPECT_EQ(BrushPointListAddon::sharedBrushSize, 60.0f);
    EXPECT_EQ(addon.getBrushOffSizeSlider()->slider->getValue(), 60.0);

    host.setActiveTool(addon.getBrushOnTool());
    layer.destroyControls();
    EXPECT_TRUE(layer.getTools().empty());
    EXPECT_EQ(host.active, nullptr);
    EXPECT_EQ(addon.getBrushOnTool(), nullptr);
    EXPECT_EQ(addon.getBrushOnSizeSlider(), nullptr);
    // Later changes touch nothing of the closed panel (ASan would tell).
    juce::TextButton invert("invertButton1");
    // The fill flag belongs to the stroke data and not to the panel, so inverting still works
    // after closing.
    layer.controlChanged(&invert);
    EXPECT_TRUE(addon.isFilled());
    EXPECT_FALSE(addon.keyPressed('['));
}

TEST_F(PointListHost, SuppressedControlsAddNoTools)
{
    // Must be set before the tools are built, since that is when it is read.
    addon.suppressControls = true;
    layer.buildToolButtons();
    EXPECT_TRUE(layer.getTools().empty());
    EXPECT_EQ(addon.getBrushOnTool(), nullptr);
    EXPECT_FALSE(addon.keyPressed(']'));
}

TEST_F(PointListHost, AStrokeDrawnThroughTheViewWithTheBuiltToolIsRecorded)
{
    FakeCanvasView view;
    FakeToolHost toolHost{view};
    view.imageWidth = 400;
    view.imageHeight = 300;
    layer.buildToolButtons();
    // The tool goes to a local host over the fake view, so mouse events run through the real tool
    // into the add-on and no dab is stamped by hand.
    toolHost.setActiveTool(addon.getBrushOnTool());

    const juce::Point<float> down{100, 100};
    view.mouseDown(canvasEvent(view, down));
    view.mouseDrag(canvasEvent(view, {200, 100}, 0.0f, down));
    view.mouseDrag(canvasEvent(view, {200, 100}, 0.0f, down));
    EXPECT_TRUE(addon.isStrokeInProgress());
    view.mouseUp(canvasEvent(view, {200, 100}, 0.0f, down));

    ASSERT_EQ(addon.getStrokes().size(), 1u);
    // More than two points means that the path between press and release was filled in, not just
    // its ends.
    EXPECT_GT(addon.getStrokes()[0].line.size(), 2u);
    EXPECT_EQ(addon.getStrokes()[0].strokeStyle, 0);
    EXPECT_EQ(addon.getStrokes()[0].diameter, 120.0f);
    // Lets go of the tool while the host, the view and the tool all still exist.
    toolHost.setActiveTool(nullptr);
}
