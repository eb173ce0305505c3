/*
 * Checks how rows of the layers panel answer button presses, clicks and typed names, and how tall
 * they become with sub-layers. The tests build a stack through LayersPanelFixture, call handlers
 * of the panel or row directly, and compare the layers with the counters of the fake editor and
 * render callback. Layer 0 is the photo and has no row, so row 0 stands for getLayer(1). After
 * sub-layers are added straight to a layer, panel.update() has to run before their rows are used.
 */
#include <gtest/gtest.h>

#include "tests/panels/LayersPanelFixture.h"

TEST(LayerItemTest, TheVisibilityButtonRendersOnceRecordsOneStepAndSkipsTheOverlayWhenNothingRepaints)
{
    struct Case
    {
        const char* what;
        bool cachedBelow;     // the hidden layer's output is cached
        bool compositorAbove; // a layer above re-renders when lower layers change
        bool overlaySuppressed;
    };
    for (const Case& c : {Case{"cached, nothing above", true, false, true},
                          Case{"cached, a compositor above", true, true, false}})
    {
        SCOPED_TRACE(c.what);
        LayersPanelFixture f;
        f.addLayers({"A"});
        if (c.compositorAbove)
        {
            // Added after A, so it lies above; row 0 is still A after the update.
            f.stack.add<StubCompositor>();
            f.panel.update();
        }
        // Both cases pass cachedBelow as true, so every layer, the photo included, starts clean.
        for (int i = 0; i < f.stack.manager.getNumLayers(); ++i)
            f.stack.manager.getLayer(i)->setDirty(!c.cachedBelow);
        // Read after the set-up, so requests made while the stack was built do not count.
        const int renders = f.stack.managerCallback.renderRequests;

        LayerItem* row = f.row(0);
        row->controlChanged(row->getVisibilityButton());
        EXPECT_FALSE(row->getLayer()->isVisible());
        EXPECT_EQ(f.delegate.editor.overlaySuppressed, c.overlaySuppressed);
        EXPECT_EQ(f.stack.managerCallback.renderRequests, renders + 1);
        EXPECT_EQ(f.delegate.editor.undoSteps, 1);
        // The selection is left alone.
        EXPECT_FALSE(row->getLayer()->isSelected());
    }
}

// The height is 41 pixels plus 26 for each sub-row: 41 + 2 * 26 = 93. The container starts at 40
// and is 52 high; in it the later sub-layer sits at 1 and the earlier one at 1 + 26 = 27.
TEST(LayerItemTest, TwoSubLayersMakeA93PixelRowWithTheLastSubRowOnTop)
{
    LayersPanelFixture f;
    f.addLayers({"A"});
    Layer* a = f.stack.manager.getLayer(1);
    for (const char* name : {"first", "second"})
    {
        auto* sub = new StubDetailSubLayer();
        sub->name = name;
        a->addSubLayer(sub);
    }
    f.panel.update();
    f.settle();

    LayerItem* row = f.row(0);
    EXPECT_EQ(row->getRowHeight(), 93);
    EXPECT_EQ(row->getHeight(), 93);
    EXPECT_EQ(row->getSubRowContainer()->getBounds(), juce::Rectangle<int>(0, 40, row->getWidth(), 52));
    // Fatal on a mismatch, since the next lines index both entries.
    ASSERT_EQ(row->getSubRows().size(), 2u);
    EXPECT_EQ(row->getSubRows()[1]->getY(), 1);
    EXPECT_EQ(row->getSubRows()[0]->getY(), 27);
    EXPECT_EQ(row->getSubRows()[0]->getLayer()->name, "first");
}

TEST(LayerItemTest, ARemovedSubLayerIsDeletedAndItsNeighbourSelected)
{
    LayersPanelFixture f;
    f.addLayers({"A"});
    int deletions = 0;
    Layer* a = f.stack.manager.getLayer(1);
    // The stub's destructor counts into deletions, which shows that a removal frees the object and
    // not just its row.
    a->addSubLayer(new StubDetailSubLayer(&deletions));
    a->addSubLayer(new StubDetailSubLayer(&deletions));
    f.panel.update();

    f.panel.selectRow(f.row(0)->getSubRows()[1], false, false);
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(deletions, 1);
    ASSERT_EQ(a->getSubLayers().size(), 1u);
    ASSERT_EQ(f.row(0)->getSubRows().size(), 1u);
    EXPECT_TRUE(a->getSubLayers()[0]->isSelected());
    EXPECT_EQ(f.row(0)->getRowHeight(), 41 + 26);

    // No new selection is needed, as the first removal left the neighbour selected. With no
    // sub-layer left, the selection goes to A itself, whose row stays.
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(deletions, 2);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A"}));
}

TEST(LayerItemTest, ASubRowTogglesItsVisibilityWithoutARenderOrAnUndoStep)
{
    LayersPanelFixture f;
    f.addLayers({"A"});
    auto* detail = new StubDetailSubLayer();
    f.stack.manager.getLayer(1)->addSubLayer(detail);
    f.panel.update();
    const int renders = f.stack.managerCallback.renderRequests;
    LayerItem* subRow = f.row(0)->getSubRows()[0];
    subRow->controlChanged(subRow->getVisibilityButton());
    EXPECT_FALSE(detail->isVisible());
    EXPECT_EQ(detail->changes, 1);
    EXPECT_EQ(f.stack.managerCallback.renderRequests, renders);
    EXPECT_EQ(f.delegate.editor.undoSteps, 0);
}

TEST(LayerItemTest, TheFirstClickOnANameSelectsAndTheSecondEdits)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B"});
    LayerCenterItem* name = f.row(0)->getNameItem();
    juce::Label* label = name->label;
    const juce::Point<int> at(40, 10);
    // While its row is unselected the label refuses a single click, so that click can select.
    EXPECT_FALSE(label->isEditableOnSingleClick());

    name->mouseUp(layersPanelEvent(*label, at, at));
    EXPECT_TRUE(f.row(0)->getLayer()->isSelected());
    EXPECT_TRUE(label->isEditableOnSingleClick());
    EXPECT_FALSE(label->isEditableOnDoubleClick());

    // The second click is the label's; the row's selection stays.
    const size_t shown = f.delegate.shownLayers.size();
    name->mouseUp(layersPanelEvent(*label, at, at));
    EXPECT_EQ(f.delegate.shownLayers.size(), shown);

    // A typed name is stored as it is, with no undo step and no render.
    const int renders = f.stack.managerCallback.renderRequests;
    // Synchronous notification runs the label's listeners before setText returns, so the name can
    // be read on the next line.
    label->setText("Sky", juce::sendNotificationSync);
    EXPECT_EQ(f.row(0)->getLayer()->getName(), "Sky");
    EXPECT_EQ(f.delegate.editor.undoSteps, 0);
    EXPECT_EQ(f.stack.managerCallback.renderRequests, renders);
    // An empty text leaves no blank name: getName then gives Stub.
    label->setText("", juce::sendNotificationSync);
    EXPECT_EQ(f.row(0)->getLayer()->getName(), "Stub");

    // A name released after its row was dragged selects nothing.
    LayerCenterItem* other = f.row(1)->getNameItem();
    // Set by hand in place of a real drag, which sets the same flag.
    f.row(1)->moved = true;
    other->mouseUp(layersPanelEvent(*other->label, at, at));
    EXPECT_FALSE(f.row(1)->getLayer()->isSelected());
}

TEST(LayerItemTest, TheCanvasRowShowsTheLockAndAHiddenVisibilityButtonStaysHidden)
{
    LayersPanelFixture f;
    f.stack.add<StubCanvas>();
    f.panel.update();
    LayerItem* canvasRow = f.row(0);
    EXPECT_TRUE(canvasRow->isCanvasRow());
    // The lock is recognised by its place alone, a 20 by 20 child at (190, 10), so moving it in
    // the row means changing this rectangle.
    bool lockFound = false;
    for (auto* child : canvasRow->getChildren())
        lockFound = lockFound || child->getBounds() == juce::Rectangle<int>(190, 10, 20, 20);
    EXPECT_TRUE(lockFound);

    canvasRow->hideVisibilityButton();
    EXPECT_FALSE(canvasRow->getVisibilityButton()->isVisible());
}
