// The tool framework: making tools current, the document view's routing of
// pointer events and the held list, keys and the space-bar pan.
#include <gtest/gtest.h>

#include "tests/support/ToolNames.h"
#include "tests/tools/ToolFakes.h"
#include "tools/SxPanTool.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"
#include "widgets/SxComponent.h"

namespace
{
// A tool that writes down what reaches it.
class RecordingTool : public SxTool
{
public:
    explicit RecordingTool(const juce::String& name = "recordingTool") : SxTool(name, {}, {}, {}) {}
    // Returning true marks the key as taken, so a true result from the selection can come from the
    // tool itself, and the counter tells whether the tool was really reached.
    bool canvasKeyPressed(const juce::KeyPress&) override
    {
        ++keys;
        return true;
    }
    bool canvasKeyStateChanged(bool) override
    {
        ++keyStates;
        return true;
    }
    void canvasMouseDown(const juce::MouseEvent&) override { record("down"); }
    void canvasMouseDrag(const juce::MouseEvent&) override { record("drag"); }
    void canvasMouseUp(const juce::MouseEvent&) override { record("up"); }
    void canvasMouseMove(const juce::MouseEvent&) override { record("move"); }
    void record(const juce::String& what)
    {
        // Joins the event's name to the number of pointers held at the moment the tool is called,
        // so "down1" means the press was already in the held list. The tool must have been given a
        // view first, because canvasView is used without a null check.
        events.add(what + juce::String((int)canvasView->getHeldMouseEvents().size()));
    }
    juce::StringArray events;
    int keys = 0;
    int keyStates = 0;
};

// Adds presses, drags and releases into one counter, so a press followed by one drag gives 2.
class CountingIntercept : public GenericAppDocumentMouseInterceptCallback
{
public:
    void mouseDown(const juce::MouseEvent&) override { ++events; }
    void mouseUp(const juce::MouseEvent&) override { ++events; }
    void mouseDrag(const juce::MouseEvent&) override { ++events; }
    int events = 0;
};

struct ToolFramework : testing::Test
{
    // The image needs a size above zero, or the view passes no pointer events to the tools. The
    // pan tool is handed to the selection because the space bar swaps to it.
    ToolFramework()
    {
        view.imageWidth = 400;
        view.imageHeight = 300;
        host.selection.panTool = &pan;
    }
    // Builds a key context with an image shown and the other conditions at their defaults; a test
    // then changes only the condition it is about.
    SxToolKeyContext keys(bool spaceDown = false)
    {
        SxToolKeyContext context;
        context.imageShown = true;
        context.spaceDown = spaceDown;
        return context;
    }

    // The order of these members matters. The host keeps a pointer to the view, so the view comes
    // first, and the tools come last so that they are destroyed while the host is still installed.
    FakeCanvasView view;
    FakeToolHost host{view};
    SxPanTool pan{"panTool", {}, {}, {}};
    RecordingTool brush{"brushTool"};
};
} // namespace

TEST_F(ToolFramework, ClickingTheCurrentToolLeavesNoneAndTheNormalCursor)
{
    brush.buttonClicked(&brush);
    EXPECT_TRUE(brush.isActive());
    EXPECT_EQ(nameOf(host.getActiveTool()), "brushTool");
    EXPECT_EQ(nameOf(view.getCurrentTool()), "brushTool");
    // The tool's view is the document view: what it asks of it reaches the view.
    ASSERT_NE(brush.canvasView, nullptr);
    brush.canvasView->setViewMouseCursor(juce::MouseCursor::CrosshairCursor);
    EXPECT_EQ(view.cursorStandard, juce::MouseCursor::CrosshairCursor);

    // The fake view starts out with the normal cursor, so a different one is put in first;
    // otherwise the check below would pass even if switching the tool off never set a cursor.
    view.cursorStandard = juce::MouseCursor::NoCursor;
    brush.buttonClicked(&brush);
    EXPECT_FALSE(brush.isActive());
    EXPECT_EQ(host.getActiveTool(), nullptr);
    EXPECT_EQ(view.getCurrentTool(), nullptr);
    EXPECT_EQ(view.cursorStandard, juce::MouseCursor::NormalCursor);

    // A refused change leaves everything as it was.
    host.selection.allowsToolChange = [](SxTool*) { return false; };
    // With no tool current, this click would switch the brush on, as the first click of the test
    // did; the refusal keeps it off.
    brush.buttonClicked(&brush);
    EXPECT_FALSE(brush.isActive());
}

TEST_F(ToolFramework, ActivationTellsBothListenersAndSwapsTheOptionPanel)
{
    struct Listener : SxToolCallback
    {
        void toolActivated(SxTool* tool, bool active) override { log.add(tool->getName() + (active ? " on" : " off")); }
        juce::StringArray log;
    } first, second;
    brush.toolCallback = &first;
    brush.secondToolCallback = &second;
    host.setActiveTool(&brush);
    host.setActiveTool(&pan);
    // Both listeners hang on the brush alone, so the pan tool becoming current adds no entry, and
    // the brush going off is the last one.
    EXPECT_EQ(first.log.joinIntoString(","), "brushTool on,brushTool off");
    EXPECT_EQ(second.log, first.log);
    EXPECT_EQ(brush.toolUIComponent->getName(), "toolUIComponent");
    EXPECT_EQ(sxStoredBoundsExpression(*brush.toolUIComponent), "0, 0, left + parent.width, top + parent.height");
}

TEST_F(ToolFramework, SpaceSwapsToPanAndBackAndFromNoToolPanStays)
{
    // With the brush current, releasing space must bring it back. With no tool there is nothing to
    // go back to, so the pan tool stays.
    for (bool startWithBrush : {true, false})
    {
        SCOPED_TRACE(startWithBrush ? "brush current" : "no tool");
        host.setActiveTool(startWithBrush ? &brush : nullptr);
        EXPECT_TRUE(host.selection.keyStateChanged(true, keys(true)));
        EXPECT_EQ(nameOf(host.getActiveTool()), "panTool");
        EXPECT_TRUE(pan.isActive());
        // Held on: nothing changes.
        host.selection.keyStateChanged(true, keys(true));
        EXPECT_EQ(nameOf(host.getActiveTool()), "panTool");
        // The release goes back to the tool that was current at the first press. If the repeated
        // call above had stored the pan tool in its place, the brush would not return here.
        host.selection.keyStateChanged(false, keys(false));
        EXPECT_EQ(nameOf(host.getActiveTool()), startWithBrush ? "brushTool" : "panTool");
    }
    // A focused text editor takes the space bar for itself.
    host.setActiveTool(&brush);
    auto typing = keys(true);
    typing.textEditorFocused = true;
    host.selection.keyStateChanged(true, typing);
    EXPECT_EQ(nameOf(host.getActiveTool()), "brushTool");
}

TEST_F(ToolFramework, AToolDeletedWhileSpaceIsHeldLeavesThePanToolCurrent)
{
    // Made on the heap so that it can be deleted in the middle of the hold.
    auto* layerTool = new RecordingTool("layerTool");
    host.setActiveTool(layerTool);
    host.selection.keyStateChanged(true, keys(true));
    EXPECT_EQ(nameOf(host.getActiveTool()), "panTool");
    delete layerTool; // the layer deleted its tools while space was held
    host.selection.keyStateChanged(false, keys(false));
    // The release must not go back to the deleted tool, so the selection stays on the pan tool.
    EXPECT_EQ(nameOf(host.getActiveTool()), "panTool");
    EXPECT_TRUE(pan.isActive());
}

TEST_F(ToolFramework, KeysReachTheToolOnlyWhenNoRenderRunsAndTheLayerDeclined)
{
    host.setActiveTool(&brush);
    const juce::KeyPress b('b');
    struct Case
    {
        // In each row, taken is the expected result of keyPressed, and toolKeys is how many calls
        // the tool should get. The two differ when the layer takes the key: the press counts as
        // taken, yet the tool sees 0.
        const char* name;
        bool imageShown, modal, render, layerTakes;
        bool taken;
        int toolKeys;
    };
    const Case cases[] = {
        {"plain", true, false, false, false, true, 1},
        {"render in progress", true, false, true, false, false, 0},
        {"layer took it", true, false, false, true, true, 0},
        {"no image", false, false, false, false, false, 0},
        {"modal up", true, true, false, false, false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        brush.keys = brush.keyStates = 0;
        auto context = keys();
        context.imageShown = c.imageShown;
        context.modalUp = c.modal;
        context.renderInProgress = c.render;
        context.layerTakesKey = [&c] { return c.layerTakes; };
        EXPECT_EQ(host.selection.keyPressed(b, context), c.taken);
        EXPECT_EQ(brush.keys, c.toolKeys);
        host.selection.keyStateChanged(true, context);
        // Key state changes pass the same conditions as key presses, so one expected count serves
        // both.
        EXPECT_EQ(brush.keyStates, c.toolKeys);
    }
    // The space bar is taken without reaching anyone.
    brush.keys = 0;
    EXPECT_TRUE(host.selection.keyPressed(juce::KeyPress(juce::KeyPress::spaceKey), keys()));
    EXPECT_EQ(brush.keys, 0);
}

TEST_F(ToolFramework, EventsReachOnlyAnActiveToolOverAnImageWithTheHeldListUpdatedFirst)
{
    host.setActiveTool(&brush);
    view.mouseDown(canvasEvent(view, {10, 10}));
    view.mouseDrag(canvasEvent(view, {20, 10}, 0.0f, {10, 10}));
    view.mouseUp(canvasEvent(view, {20, 10}, 0.0f, {10, 10}));
    // The release shows 0 because the pointer leaves the held list before the tool is told.
    EXPECT_EQ(brush.events.joinIntoString(","), "down1,drag1,up0");

    // An inactive tool hears nothing.
    brush.events.clear();
    host.setActiveTool(nullptr);
    // Sets the tool on the view directly, past the selection, so it is the view's current tool
    // without being active.
    view.setCurrentTool(&brush);
    view.mouseDown(canvasEvent(view, {10, 10}));
    view.mouseUp(canvasEvent(view, {10, 10}));
    EXPECT_TRUE(brush.events.isEmpty());
}

TEST_F(ToolFramework, TheInterceptBlocksToolsAndTheHeldList)
{
    host.setActiveTool(&brush);
    CountingIntercept intercept;
    view.router.mouseInterceptCallback = &intercept;
    view.mouseDown(canvasEvent(view, {10, 10}));
    view.mouseDrag(canvasEvent(view, {12, 10}));
    EXPECT_EQ(intercept.events, 2);
    EXPECT_TRUE(view.getHeldMouseEvents().empty());
    EXPECT_TRUE(brush.events.isEmpty());
    view.router.mouseInterceptCallback = nullptr;
    view.mouseUp(canvasEvent(view, {12, 10}));
    // The tool hears this release without its press. The count is 0 because the intercepted press
    // never entered the held list.
    EXPECT_EQ(brush.events.joinIntoString(","), "up0");
}

TEST_F(ToolFramework, AClickBeforeAnImageLeavesNoHeldPointer)
{
    view.imageWidth = view.imageHeight = 0;
    host.setActiveTool(&brush);
    view.mouseDown(canvasEvent(view, {10, 10}));
    // The held list follows the pointer even with no image; only the call to the tool is left out.
    EXPECT_EQ(view.getHeldMouseEvents().size(), 1u);
    view.mouseUp(canvasEvent(view, {10, 10}));
    EXPECT_TRUE(view.getHeldMouseEvents().empty());
    EXPECT_TRUE(brush.events.isEmpty());

    view.imageWidth = 400;
    view.imageHeight = 300;
    view.mouseDown(canvasEvent(view, {10, 10}));
    // A pointer left over from the earlier click would make this "down2".
    EXPECT_EQ(brush.events.joinIntoString(","), "down1");
}

TEST_F(ToolFramework, PaintAndZoomReachTheActiveTool)
{
    struct PaintingTool : RecordingTool
    {
        void paintCanvasUnderlay(juce::Graphics&) override { ++under; }
        void paintCanvasOverlay(juce::Graphics&, const SxFloatRect&) override { ++over; }
        void updateCursorImage() override { ++cursors; }
        int under = 0, over = 0, cursors = 0;
    } tool;
    host.setActiveTool(&tool);
    // Only gives the paint calls something to draw on; its pixels are not looked at.
    juce::Image canvas(juce::Image::ARGB, 10, 10, true);
    juce::Graphics g(canvas);
    view.router.paintUnderlay(g, false);
    view.router.paintOverlay(g, {}, false);
    view.router.paintOverlay(g, {}, true); // a full-size render hides tool drawings
    view.router.zoomChanged();
    EXPECT_EQ(tool.under, 1);
    // Two overlay paints were asked for, but the one flagged as a full-size render must not reach
    // the tool.
    EXPECT_EQ(tool.over, 1);
    EXPECT_EQ(tool.cursors, 1);
}

// Before a view is set (a tool strip on its own) the selection still keeps
// one current tool: choosing another switches the first off.
TEST(ToolSelectionWithoutView, KeepsOneCurrentTool)
{
    SxToolSelection selection;
    RecordingTool first{"firstTool"};
    RecordingTool second{"secondTool"};
    selection.setActiveTool(&first);
    selection.setActiveTool(&second);
    EXPECT_FALSE(first.isActive());
    EXPECT_TRUE(second.isActive());
    // Stops the test on null, since the next line reads the name through the pointer.
    ASSERT_NE(selection.getActiveTool(), nullptr);
    EXPECT_EQ(selection.getActiveTool()->getName(), "secondTool");
    selection.forgetActiveTool();
    EXPECT_EQ(selection.getActiveTool(), nullptr);
}
