/*
 * Drives the layers panel by calling its handlers directly and then compares the rows, the layer
 * stack and what a recording delegate received. Row 0 is the bottom row, and the base layer is in
 * the stack but has no row, so the stack counts one layer more than the panel. Selection is kept
 * on the layers and decides what removing, duplicating and adding act on. A pop-over command takes
 * two steps: controlChanged with the header button opens the list, then itemChosen is given the
 * position in it. The delegate's undo counter shows that a command on several rows is still one
 * step.
 */
#include <gtest/gtest.h>

#include "tests/panels/LayersPanelFixture.h"

namespace
{
// Needs an open pop-over. A missing text is recorded as a failure as well as returning false;
// otherwise an EXPECT_FALSE on an item that does not exist would pass.
bool popoverItemEnabled(LayerController& panel, const juce::String& text)
{
    for (auto& item : panel.getPopover()->items)
        if (item.text == text)
            return item.button->isEnabled();
    ADD_FAILURE() << "no item " << text;
    return false;
}

// Keeps the order of the pop-over, so comparing the result checks positions too, and those are
// what itemChosen is given.
juce::StringArray popoverTexts(LayerController& panel)
{
    juce::StringArray texts;
    for (auto& item : panel.getPopover()->items)
        texts.add(item.text);
    return texts;
}
} // namespace

TEST(LayerControllerTest, ABaseOnlyStackShowsNoRowsAndOffersOnlyWhatNeedsNoLayer)
{
    LayersPanelFixture f;
    EXPECT_TRUE(f.panel.getRows().empty());
    EXPECT_EQ(f.panel.getScroller()->getViewPosition(), juce::Point<int>(0, 0));
    EXPECT_TRUE(f.panel.getRemoveButton()->isEnabled());
    EXPECT_EQ(f.panel.getAddSubLayerButton()->getParentComponent(), nullptr);

    // This button does not duplicate at once; it opens the pop-over whose first item does.
    f.panel.controlChanged(f.panel.getDuplicateButton());
    ASSERT_NE(f.panel.getPopover(), nullptr);
    EXPECT_EQ(popoverTexts(f.panel),
              juce::StringArray({"Duplicate Layer", "Reset Layers", "Save Layer Preset", "Save Layers as Defaults"}));
    EXPECT_FALSE(popoverItemEnabled(f.panel, "Duplicate Layer"));
    EXPECT_FALSE(popoverItemEnabled(f.panel, "Save Layer Preset"));
    EXPECT_TRUE(popoverItemEnabled(f.panel, "Reset Layers"));

    // Without startup defaults the fourth item is not offered.
    f.delegate.startupDefaults = false;
    // The items are chosen when the pop-over is built, so the button has to be pressed again after
    // the delegate's answer has changed.
    f.panel.controlChanged(f.panel.getDuplicateButton());
    EXPECT_EQ(popoverTexts(f.panel).size(), 3);
}

TEST(LayerControllerTest, WithoutAnImageTheHeaderButtonsDoNothing)
{
    LayersPanelFixture f;
    f.addLayers({"A"});
    f.delegate.workingImage = false;
    for (auto* button : {f.panel.getAddLayerButton(), f.panel.getDuplicateButton()})
        f.panel.controlChanged(button);
    EXPECT_EQ(f.panel.getPopover(), nullptr);
    // A row is selected first, so that the remove button would have something to remove if it
    // ignored the missing image.
    f.panel.selectRow(f.row(0), false, false);
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A"}));
}

// shownLayers records each layer whose controls the delegate is asked to show. A null entry means
// that no single layer is selected, so the last entry is tested against null before its name is
// read.
TEST(LayerControllerTest, ClicksSelectOneRowAndCtrlClicksToggleRows)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B", "C"});
    RecordingRowsListener listener;
    f.panel.addRowListener(&listener);

    f.click(f.row(1));
    EXPECT_TRUE(f.row(1)->getLayer()->isSelected());
    EXPECT_FALSE(f.row(0)->getLayer()->isSelected());
    ASSERT_FALSE(f.delegate.shownLayers.empty());
    EXPECT_EQ(f.delegate.shownLayers.back()->getName(), "B");

    // The only selected row again: nobody is told.
    const size_t shown = f.delegate.shownLayers.size(), told = listener.layers.size();
    f.click(f.row(1));
    EXPECT_EQ(f.delegate.shownLayers.size(), shown);
    EXPECT_EQ(listener.layers.size(), told);

    // Ctrl-click adds C: two selected, so no layer's controls.
    f.click(f.row(2), juce::ModifierKeys::commandModifier);
    EXPECT_TRUE(f.row(1)->getLayer()->isSelected());
    EXPECT_TRUE(f.row(2)->getLayer()->isSelected());
    EXPECT_EQ(f.delegate.shownLayers.back(), nullptr);
    // Ctrl-click on B takes it out again: C alone is shown.
    f.click(f.row(1), juce::ModifierKeys::commandModifier);
    EXPECT_FALSE(f.row(1)->getLayer()->isSelected());
    ASSERT_NE(f.delegate.shownLayers.back(), nullptr);
    EXPECT_EQ(f.delegate.shownLayers.back()->getName(), "C");

    f.panel.selectAllRows();
    for (auto* row : f.panel.getRows())
        EXPECT_TRUE(row->getLayer()->isSelected());
    // After selecting all rows the last layer the row listener hears of is the bottom one.
    // Selection alone never adds an undo step, as the next check shows.
    EXPECT_EQ(listener.layers.back()->getName(), "A");
    EXPECT_EQ(f.delegate.editor.undoSteps, 0);
}

TEST(LayerControllerTest, RemovingSelectsTheRowBelowAndGroupRemovalIsOneUndoStep)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B", "C", "D"});
    const int rendersBefore = f.stack.managerCallback.renderRequests;

    // The bottom row removed: the new bottom row is selected.
    f.panel.selectRow(f.row(0), false, false);
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(f.rowNames(), juce::StringArray({"B", "C", "D"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_TRUE(f.row(0)->getLayer()->isSelected());
    EXPECT_EQ(f.delegate.editor.undoSteps, 1);
    // Only an increase is required, since the number of render requests per removal is not part of
    // the rule.
    EXPECT_GT(f.stack.managerCallback.renderRequests, rendersBefore);

    // B and C at once: the top row is left selected, one undo step.
    f.panel.selectRow(f.row(1), true, false);
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(f.rowNames(), juce::StringArray({"D"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_TRUE(f.row(0)->getLayer()->isSelected());
    EXPECT_EQ(f.delegate.editor.undoSteps, 2);

    // The only row: the selection is cleared.
    f.panel.removeRowAt(0);
    EXPECT_TRUE(f.panel.getRows().empty());
    EXPECT_EQ(f.delegate.shownLayers.back(), nullptr);
}

TEST(LayerControllerTest, TheCanvasRowIsNeverRemoved)
{
    LayersPanelFixture f;
    f.stack.add<StubCanvas>();
    f.addLayers({"A"});
    // Index 0 of the stack is the base layer, so the canvas added right after it is layer 1 and
    // panel row 0.
    Layer* canvas = f.stack.manager.getLayer(1);
    f.panel.selectRow(f.row(0), false, false);
    EXPECT_FALSE(f.panel.getRemoveButton()->isEnabled());

    // Each way to remove is tried on the canvas: the button, the row, the index and the layer
    // pointer. The last call passes an index beyond the two rows, which must be ignored too. All
    // three layers, base included, have to remain and no undo step may be recorded.
    f.panel.controlChanged(f.panel.getRemoveButton());
    f.panel.removeRow(f.row(0));
    f.panel.removeRowAt(0);
    f.panel.removeLayer(canvas);
    f.panel.removeRowAt(5);
    EXPECT_EQ(f.panel.getRows().size(), 2u);
    EXPECT_EQ(f.stack.manager.getNumLayers(), 3);
    EXPECT_EQ(f.delegate.editor.undoSteps, 0);

    // Canvas and A selected: only A goes.
    f.panel.selectRow(f.row(1), true, false);
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(f.panel.getRows().size(), 1u);
    EXPECT_TRUE(f.row(0)->isCanvasRow());
}

// The limit of 10 counts rows without the base layer: at nine rows adding is still possible, and
// the tenth row disables it.
TEST(LayerControllerTest, TheLimitDisablesAddingAndARemovalEnablesItAgain)
{
    LayersPanelFixture f(540, 10);
    f.addLayers({"1", "2", "3", "4", "5", "6", "7", "8", "9"});
    EXPECT_TRUE(f.panel.getAddLayerButton()->isEnabled());

    // The add-layer pop-over lists the effect names and its choice adds a row.
    f.panel.controlChanged(f.panel.getAddLayerButton());
    ASSERT_NE(f.panel.getPopover(), nullptr);
    EXPECT_EQ(popoverTexts(f.panel), juce::StringArray({"Stub", "Other"}));
    f.panel.itemChosen(f.panel.getPopover(), 1);
    EXPECT_EQ(f.delegate.chosenEffects, std::vector<int>{1});
    EXPECT_EQ(f.panel.getRows().size(), 10u);
    EXPECT_FALSE(f.panel.getAddLayerButton()->isEnabled());
    EXPECT_EQ(f.delegate.editor.undoSteps, 1);

    f.panel.controlChanged(f.panel.getDuplicateButton());
    EXPECT_FALSE(popoverItemEnabled(f.panel, "Duplicate Layer"));

    // Nothing is selected by hand here: the row just added is the selected one, so the button
    // removes it and the count drops back to nine.
    f.panel.controlChanged(f.panel.getRemoveButton());
    EXPECT_EQ(f.panel.getRows().size(), 9u);
    EXPECT_TRUE(f.panel.getAddLayerButton()->isEnabled());
}

// Index -1 lets the panel choose the place from the selection: A at index 0 is selected, so the
// new row gets index 1. The effect is passed as a raw pointer and not deleted here.
TEST(LayerControllerTest, ANewRowGoesAboveTheLowestSelectedRowAndFadesInAfterTheLayout)
{
    LayersPanelFixture f;
    f.addLayers({"A", "B", "C"});
    f.panel.selectRow(f.row(0), false, false);
    auto* added = new StubEffect();
    added->name = "N";
    LayerItem* row = f.panel.addLayerRow(added, -1);
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A", "N", "B", "C"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_TRUE(added->isSelected());
    // The row appears in two stages. It starts transparent while the rows below it slide down,
    // here only A, from 2 x 42 to 3 x 42. The fade starts when the timer fires after 175 ms.
    EXPECT_EQ(row->getAlpha(), 0.0f);
    EXPECT_TRUE(f.panel.getAnimator().isAnimating(f.row(0)));
    EXPECT_TRUE(f.panel.isTimerRunning(LayerController::fadeInTimer));
    EXPECT_EQ(f.panel.getTimerInterval(LayerController::fadeInTimer), 175);

    // The layout animation is finished first and the timer callback is then called by hand, so the
    // test does not depend on real time passing.
    f.settle();
    f.panel.timerCallback(LayerController::fadeInTimer);
    EXPECT_TRUE(f.panel.getAnimator().isAnimating(row));
    f.settle();
    EXPECT_EQ(row->getAlpha(), 1.0f);
    // Rows are laid out from the top, 42 pixels apart: with four rows, index 1 has two rows above
    // it and lies at y 84.
    EXPECT_EQ(row->getY(), 2 * 42);
}

// Duplicating a single row inserts the copy directly above it: the source stays at index 1, the
// copy takes index 2 and C moves up to 3. The selection moves from the source to the copy.
TEST(LayerControllerTest, DuplicatingPutsTheCopyAboveItsSourceAndSelectsIt)
{
    struct Case
    {
        const char* name;
        const char* copyName;
    };
    for (const Case& c : {Case{"B", "B copy"}, Case{"", "Stub copy"}})
    {
        SCOPED_TRACE(c.copyName);
        LayersPanelFixture f;
        f.addLayers({"A", c.name, "C"});
        f.panel.selectRow(f.row(1), false, false);
        f.panel.controlChanged(f.panel.getDuplicateButton());
        EXPECT_TRUE(popoverItemEnabled(f.panel, "Duplicate Layer"));
        f.panel.itemChosen(f.panel.getPopover(), 0);
        EXPECT_EQ(f.rowNames(), juce::StringArray({"A", c.name[0] ? c.name : "Stub", c.copyName, "C"}));
        EXPECT_EQ(f.stackNames(), f.rowNames());
        EXPECT_TRUE(f.row(2)->getLayer()->isSelected());
        EXPECT_FALSE(f.row(1)->getLayer()->isSelected());
        EXPECT_EQ(f.delegate.editor.undoSteps, 1);
        EXPECT_EQ(f.toolkit.documentFocusRequests, 1);
    }
}

// Four rows and two copies make exactly six, which the limit allows. Unlike a single copy, the
// copies of a group go to the top of the stack in the order of their sources, and the topmost copy
// ends up selected.
TEST(LayerControllerTest, AGroupDuplicationCopiesAllOrNothingInOneUndoStep)
{
    LayersPanelFixture f(540, 6);
    f.addLayers({"A", "B", "C", "D"});
    f.panel.selectRow(f.row(0), false, false);
    f.panel.selectRow(f.row(2), true, false);

    f.panel.controlChanged(f.panel.getDuplicateButton());
    EXPECT_TRUE(popoverItemEnabled(f.panel, "Duplicate Layer"));
    f.panel.itemChosen(f.panel.getPopover(), 0);
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A", "B", "C", "D", "A copy", "C copy"}));
    EXPECT_EQ(f.stackNames(), f.rowNames());
    EXPECT_TRUE(f.row(5)->getLayer()->isSelected());
    EXPECT_FALSE(f.row(0)->getLayer()->isSelected());
    EXPECT_EQ(f.delegate.editor.undoSteps, 1);
    EXPECT_FALSE(f.panel.getAddLayerButton()->isEnabled());

    // Back to five rows with two selected: five and two pass the limit of six.
    f.panel.removeRowAt(5);
    f.panel.selectRow(f.row(0), false, false);
    f.panel.selectRow(f.row(1), true, false);
    f.panel.controlChanged(f.panel.getDuplicateButton());
    EXPECT_FALSE(popoverItemEnabled(f.panel, "Duplicate Layer"));
    // The item is disabled, yet its index is passed on anyway: the handler has to check the limit
    // itself. One copy would fit, but 5 + 2 = 7 exceeds six, so none is made. The six layers
    // counted below are five rows and the base.
    f.panel.itemChosen(f.panel.getPopover(), 0);
    EXPECT_EQ(f.panel.getRows().size(), 5u);
    EXPECT_EQ(f.stack.manager.getNumLayers(), 6);
}

TEST(LayerControllerTest, ThePopoverItemsReachTheDelegate)
{
    LayersPanelFixture f;
    f.addLayers({"A"});
    f.panel.selectRow(f.row(0), false, false);
    // The expected numbers are running totals over the loop, not counts per case. From one case to
    // the next just one of them rises by one, which shows that an item reaches no other delegate
    // call.
    struct Case
    {
        int index;
        int questions, presetDialogs, defaults;
    };
    for (const Case& c : {Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{3, 1, 1, 1}})
    {
        f.panel.controlChanged(f.panel.getDuplicateButton());
        f.panel.itemChosen(f.panel.getPopover(), c.index);
        EXPECT_EQ(f.delegate.resetQuestions, c.questions);
        EXPECT_EQ(f.delegate.presetDialogs, c.presetDialogs);
        EXPECT_EQ(f.delegate.defaultsStored, c.defaults);
        // The pop-over lives until its callback has returned.
        EXPECT_EQ(f.panel.getPopover(), nullptr);
    }
    // Choosing the reset item only asks the delegate; the panel itself leaves the row in place and
    // records no undo step.
    EXPECT_EQ(f.rowNames(), juce::StringArray({"A"}));
    EXPECT_EQ(f.delegate.editor.undoSteps, 0);
}

TEST(LayerControllerTest, ASelectedRowOutsideTheViewLandsWithItsBottomAtHalfThePanel)
{
    LayersPanelFixture f(200);
    f.addLayers({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
    auto* scroller = f.panel.getScroller();
    scroller->setViewPosition(0, 0);

    // Row 3 lies at y 6 x 42 = 252, below the view.
    f.row(3)->getLayer()->setSelected(true);
    f.panel.scrollToSelection();
    // With integer division 41 / 2 is 20, so the centre is 252 + 20 = 272 and the expected view
    // position is 272 + 20 - 100 = 192. Writing 41 once instead of two halves would give a result
    // one pixel off.
    const int centre = f.row(3)->getY() + 41 / 2;
    EXPECT_EQ(scroller->getViewPosition().y, centre + 41 / 2 - 200 / 2);

    // A visible selection leaves the list where it is.
    const int before = scroller->getViewPosition().y;
    f.row(3)->getLayer()->setSelected(false);
    // Row 4 lies at 5 x 42 = 210, just below the view's top edge at 192, so it is already visible.
    f.row(4)->getLayer()->setSelected(true);
    f.panel.scrollToSelection();
    EXPECT_EQ(scroller->getViewPosition().y, before);
}
