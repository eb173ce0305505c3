#include <gtest/gtest.h>

#include "tests/panels/LayersPanelFixture.h"

namespace
{
// A press on a row at a point of it, a drag by steps of dy pixels until the
// pointer has moved by distance, and optionally the release. Positions are
// given relative to the row where it is at each event, as the framework
// gives them while the row moves under a pointer.
struct RowGesture
{
    RowGesture(LayersPanelFixture& fixture, LayerItem* pressed, juce::Point<int> at)
        : f(fixture), row(pressed), pointer(pressed->getPosition() + at)
    {
    }

    juce::MouseEvent eventAt(int dy) const
    {
        const juce::Point<int> origin = row->getPosition();
        return layersPanelEvent(*row, pointer + juce::Point<int>(0, dy) - origin, pointer - origin);
    }
    void press() { f.panel.mouseDown(eventAt(0)); }
    void dragBy(int distance, int step = 3)
    {
        const int sign = distance < 0 ? -1 : 1;
        for (int moved = step; moved <= std::abs(distance); moved += step)
            f.panel.mouseDrag(eventAt(sign * moved));
    }
    void release(int distance)
    {
        const juce::MouseEvent e = eventAt(distance);
        row->mouseUp(e);
        f.panel.mouseUp(e);
    }

    LayersPanelFixture& f;
    LayerItem* row;
    juce::Point<int> pointer; // in the row container
};

// Rows bottom first, read from their places on screen (top first) after the
// animations have ended.
juce::StringArray namesByPlace(LayersPanelFixture& f)
{
    f.settle();
    std::vector<LayerItem*> rows(f.panel.getRows());
    std::sort(rows.begin(), rows.end(), [](LayerItem* a, LayerItem* b) { return a->getY() > b->getY(); });
    juce::StringArray names;
    for (auto* row : rows)
        names.add(row->getLayer()->getName());
    return names;
}

const juce::Point<int> onGrip(120, 6);
const juce::Point<int> offGrip(230, 30);
} // namespace

TEST(LayerDragTest, TheGripDragsAtOnceElsewhereTheListScrollsAndARestArms)
{
    LayersPanelFixture f(200);
    f.addLayers({"A", "B", "C", "D", "E", "F", "G", "H"});
    f.panel.getScroller()->setViewPosition(0, 100);

    // Off the grip: the list scrolls, no row moves.
    RowGesture scroll{f, f.row(4), offGrip};
    scroll.press();
    scroll.dragBy(30);
    EXPECT_FALSE(f.panel.isArmed());
    EXPECT_TRUE(f.row(4)->moved);
    EXPECT_LT(f.panel.getScroller()->getViewPosition().y, 100);
    scroll.release(30);
    EXPECT_EQ(f.rowNames(), f.stackNames());
    EXPECT_EQ(f.rowNames()[4], "E");
    // The dragged row was not selected by its release.
    EXPECT_FALSE(f.row(4)->getLayer()->isSelected());

    // A short drag off the grip does nothing at all.
    RowGesture shortDrag{f, f.row(4), offGrip};
    shortDrag.press();
    shortDrag.dragBy(6);
    EXPECT_FALSE(f.row(4)->moved);
    EXPECT_FALSE(f.panel.isArmed());
    EXPECT_FALSE(f.panel.isDragging());
    shortDrag.release(6);

    // On the grip: rows move at the first step.
    RowGesture grip{f, f.row(4), onGrip};
    grip.press();
    grip.dragBy(6);
    EXPECT_TRUE(f.panel.isArmed());
    EXPECT_TRUE(f.panel.isDragging());
    EXPECT_NE(f.panel.getDragShadow(), nullptr);
    grip.release(6);
    EXPECT_EQ(f.panel.getDragShadow(), nullptr);

    // A rest of 400 ms arms a press off the grip.
    RowGesture rest{f, f.row(4), offGrip};
    rest.press();
    EXPECT_TRUE(f.panel.isTimerRunning(LayerController::armTimer));
    EXPECT_EQ(f.panel.getTimerInterval(LayerController::armTimer), 400);
    f.panel.timerCallback(LayerController::armTimer);
    rest.dragBy(12);
    EXPECT_TRUE(f.panel.isDragging());
    rest.release(12);
}

TEST(LayerDragTest, ARowDraggedToTheTopReordersRowsAndStackAndRendersFromItsOldPlace)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B", "C", "D"});
    for (int i = 0; i < f.stack.manager.getNumLayers(); ++i)
        f.stack.manager.getLayer(i)->setDirty(false);

    RowGesture g{f, f.row(1), onGrip};
    g.press();
    g.dragBy(-2 * 42 - 6);
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A", "C", "D", "B"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    // Nothing renders while rows move.
    const int renders = f.stack.managerCallback.renderRequests;
    g.release(-2 * 42 - 6);
    EXPECT_EQ(f.stack.managerCallback.renderRequests, renders);
    EXPECT_EQ(namesByPlace(f), f.rowNames());
    EXPECT_EQ(f.panel.getLowestMovedRow(), 1);
    EXPECT_EQ(f.panel.getTimerInterval(LayerController::dropRenderTimer), 160);

    f.panel.timerCallback(LayerController::dropRenderTimer);
    EXPECT_EQ(f.stack.managerCallback.renderRequests, renders + 1);
    EXPECT_EQ(f.delegate.editor.undoSteps, 1);
    EXPECT_TRUE(f.row(1)->getLayer()->isDirty());
    EXPECT_FALSE(f.row(0)->getLayer()->isDirty());
}

// A drag that ends while the stack is held (a render reads it) leaves the
// stack alone; the drop's render and step wait, and once the stack is free
// it takes the rows' order.
TEST(LayerDragTest, ADropWhileTheStackIsHeldWaitsAndThenTakesTheRowsOrder)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B", "C", "D"});
    const juce::StringArray before = f.stackNames();
    f.delegate.editor.held = true;

    RowGesture g{f, f.row(1), onGrip};
    g.press();
    g.dragBy(-2 * 42 - 6);
    g.release(-2 * 42 - 6);
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A", "C", "D", "B"}));
    EXPECT_EQ(f.stackNames(), before);
    const int renders = f.stack.managerCallback.renderRequests;

    f.panel.timerCallback(LayerController::dropRenderTimer);
    EXPECT_EQ(f.stackNames(), before);
    EXPECT_EQ(f.delegate.editor.undoSteps, 0);
    EXPECT_EQ(f.stack.managerCallback.renderRequests, renders);
    EXPECT_TRUE(f.panel.isTimerRunning(LayerController::dropRenderTimer)) << "asks again later";

    f.delegate.editor.held = false;
    f.panel.timerCallback(LayerController::dropRenderTimer);
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_EQ(f.delegate.editor.undoSteps, 1);
    EXPECT_EQ(f.stack.managerCallback.renderRequests, renders + 1);
}

TEST(LayerDragTest, ARowDroppedBelowTheCanvasEndsDirectlyAboveIt)
{
    LayersPanelFixture f;
    f.stack.add<StubCanvas>()->name = "Canvas";
    f.addLayers({"A", "B"});

    RowGesture g{f, f.row(2), onGrip};
    g.press();
    g.dragBy(2 * 42 + 6);
    g.release(2 * 42 + 6);
    EXPECT_EQ(f.rowNames(), juce::StringArray({"Canvas", "B", "A"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_EQ(f.panel.getLowestMovedRow(), 1);
    EXPECT_TRUE(f.panel.isTimerRunning(LayerController::dropRenderTimer));

    // The canvas row itself cannot be picked up.
    RowGesture canvas{f, f.row(0), onGrip};
    canvas.press();
    canvas.dragBy(-42);
    EXPECT_FALSE(f.panel.isDragging());
    canvas.release(-42);
}

TEST(LayerDragTest, SelectedRowsMoveAsOneBlock)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B", "C", "D", "E"});
    f.panel.selectRow(f.row(1), false, false);
    f.panel.selectRow(f.row(3), true, false);

    // D (second from the top) to the top slot.
    RowGesture g{f, f.row(3), onGrip};
    g.press();
    g.dragBy(-42 - 6);
    g.release(-42 - 6);
    // Top first: D, B, E, C, A.
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A", "C", "E", "B", "D"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_EQ(namesByPlace(f), f.rowNames());
}

TEST(LayerDragTest, ThePointerAtTheListsEdgeScrollsItByAtMost30Pixels)
{
    LayersPanelFixture f(200);
    f.addLayers({"A", "B", "C", "D", "E", "F", "G", "H"});
    auto* scroller = f.panel.getScroller();
    scroller->setViewPosition(0, 0);
    // The top row, dragged on its grip to the bottom edge of the view.
    RowGesture g{f, f.row(7), onGrip};
    g.press();
    const int toEdge = scroller->getHeight() - 3 - onGrip.y;
    f.panel.mouseDrag(g.eventAt(3));
    f.panel.mouseDrag(g.eventAt(toEdge));
    const int scrolled = scroller->getViewPosition().y;
    EXPECT_GT(scrolled, 0);
    EXPECT_LE(scrolled, 30);
    g.release(toEdge);
}
