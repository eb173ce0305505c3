// The crease tool: segments and crease records kept in step through the
// duplicate and delete buttons and drag creation, the buttons' layout, the
// hit radius at zoom with and without buttons, activation, and the call-out
// editor (full and compact) reporting edits and deleting its controls when
// dismissed.
#include "tests/extras/tools/SegmentEditingFixture.h"

#include "extras/controls/SxExtraSliderRows.h"
#include "extras/tools/SxCreaseTool.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxSlider.h"

namespace
{
// The fixture is the tool's own callback and owns both lists. Entry i of the segments and entry i
// of the creases describe the same crease, so each change has to touch both lists at the same
// index.
struct CreaseTool : SegmentEditingFixture, SxCreaseToolCallback
{
    std::vector<SxSegment>& getSegments() override { return segments; }
    std::vector<SxCreaseData>& getCreases() override { return creases; }
    SxCreaseData newCrease() override
    {
        SxCreaseData record;
        // Each new record gets its own depth, 0.1 then 0.2 and so on, so a test can tell a record
        // the tool asked for here from one put in by add().
        record.mDepth = 0.1f * (float)++made;
        return record;
    }
    void creaseChanged(int index) override { calls.push_back("changed " + std::to_string(index)); }
    void segmentSelected(int index) override { calls.push_back("selected " + std::to_string(index)); }

    // Adds to both lists together to keep their indices matched. It bypasses the tool, so it
    // reports nothing.
    void add(float x1, float y1, float x2, float y2, float depth)
    {
        addSegment(x1, y1, x2, y2);
        creases.emplace_back();
        creases.back().mDepth = depth;
    }
    void activate() { SegmentEditingFixture::activate(tool); }

    std::vector<SxCreaseData> creases;
    int made = 0;
    SxCreaseTool tool{"creaseTool", {}, {}, {}, this};
};

TEST_F(CreaseTool, ActivationSelectsTheFirstCreaseOrNone)
{
    activate();
    EXPECT_EQ(tool.selectedIndex, -1);
    // The creases are added while the tool is inactive, so the selection reported below can only
    // come from the new activation.
    tool.setActive(false);
    add(100, 100, 300, 100, 0.5f);
    add(100, 300, 300, 300, 0.7f);
    calls.clear();
    tool.setActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"selected 0"}));
}

TEST_F(CreaseTool, DuplicateCopiesSegmentAndRecord50RightAndDownAndDeleteRemovesBoth)
{
    add(100, 300, 300, 300, 0.8f);
    activate();

    // Midpoint (200, 300): duplicate centred at (225, 288).
    press(225, 288);
    drag(300, 350); // ignored
    release(300, 350);
    ASSERT_EQ(segments.size(), 2u);
    ASSERT_EQ(creases.size(), 2u);
    EXPECT_FLOAT_EQ(segment(1).mPt1.x, 150.0f);
    EXPECT_FLOAT_EQ(segment(1).mPt1.y, 350.0f);
    EXPECT_FLOAT_EQ(segment(1).mPt2.x, 350.0f);
    EXPECT_FLOAT_EQ(segment(0).mPt1.x, 100.0f);
    // The depth is the source's 0.8. A record made by newCrease() would have 0.1.
    EXPECT_FLOAT_EQ(creases[1].mDepth, 0.8f);
    // The selection is reported before the change, and both already name the copy's index.
    EXPECT_EQ(calls, (std::vector<std::string>{"selected 1", "changed 1"}));

    // Delete (centred 28 above the copy's midpoint (250, 350)) takes segment and record.
    calls.clear();
    click(250, 322);
    ASSERT_EQ(segments.size(), 1u);
    ASSERT_EQ(creases.size(), 1u);
    EXPECT_FLOAT_EQ(creases[0].mDepth, 0.8f);
    // With the copy at index 1 gone, the selection falls back to the remaining crease.
    EXPECT_EQ(calls, (std::vector<std::string>{"selected 0", "changed 0"}));

    calls.clear();
    // The first crease's midpoint is (200, 300), so its delete button is centred at (200, 272).
    // Removing the last crease reports -1 both times, the index for no selection.
    click(200, 272);
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(creases.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"selected -1", "changed -1"}));
}

TEST_F(CreaseTool, WithoutTheEditButtonDeleteTakesItsPlaceAtTheUpperLeft)
{
    add(100, 300, 300, 300, 0.5f);
    tool.showEditButton = false;
    activate();
    // (200, 272) was the delete button; now it is empty canvas, and the
    // edit button's place deletes.
    click(200, 272);
    EXPECT_EQ(segments.size(), 1u);
    // A click on empty canvas suspends editing instead of deleting. The next such click resumes
    // it, which has to happen before a button can be hit again.
    EXPECT_TRUE(tool.editingSuspended);
    click(200, 272);
    // The place is 25 left of and 12 above the midpoint (200, 300), mirroring the duplicate button
    // at (225, 288).
    click(175, 288);
    EXPECT_TRUE(segments.empty());
}

TEST_F(CreaseTool, AtZoomTwoABodyPress20ImagePixelsAwayMovesOnlyWhileButtonsAreShown)
{
    view.zoom = 2.0f;
    // The same press and drag run in both modes on a fresh crease. Only the reach of the body
    // differs, so the press 20 image pixels below the line grabs it in one mode and misses it in
    // the other.
    for (const bool hideButtons : {false, true})
    {
        SCOPED_TRACE(hideButtons ? "buttons hidden" : "buttons shown");
        segments.clear();
        creases.clear();
        add(100, 100, 300, 100, 0.5f);
        tool.hideButtons = hideButtons;
        activate();
        press(300, 240); // image (150, 120)
        drag(340, 260);
        release(340, 260);
        // The drag of 40 view pixels is 20 image pixels at zoom 2, so a grabbed crease moves from
        // 100 to 120.
        EXPECT_FLOAT_EQ(segment(0).mPt1.x, hideButtons ? 100.0f : 120.0f);
        // Grabbing nothing, the drag created a crease with a new record.
        EXPECT_EQ(segments.size(), hideButtons ? 2u : 1u);
        EXPECT_EQ(creases.size(), segments.size());
    }
    // The new crease's record came from the 
    EXPECT_FLOAT_EQ(creases[1].mDepth, 0.1f);
}

TEST_F(CreaseTool, DeleteSegmentWithAnIndexNamingNoCreaseDoesNothing)
{
    add(100, 100, 300, 100, 0.5f);
    // The indices are the no-selection value, one past the end of a single-entry list, and one far
    // beyond it.
    for (const int index : {-1, 1, 7})
    {
        SCOPED_TRACE(index);
        tool.deleteSegment(index);
        EXPECT_EQ(segments.size(), 1u);
        EXPECT_EQ(creases.size(), 1u);
    }
    tool.deleteSegment(0);
    EXPECT_TRUE(segments.empty());
    EXPECT_TRUE(creases.empty());
}

TEST_F(CreaseTool, WhileSuspendedTheOverlayIsGone)
{
    add(100, 300, 300, 300, 0.5f);
    activate();
    // Paints the overlay on a fully clear image, so any alpha at a point means the tool drew
    // there. The inner scope ends the Graphics before the pixel is read, so that its drawing is
    // complete.
    const auto drawnAt = [this](int x, int y) {
        juce::Image out(juce::Image::ARGB, view.getWidth(), view.getHeight(), true);
        {
            juce::Graphics g(out);
            tool.paintCanvasOverlay(g, view.getImageBounds());
        }
        return out.getPixelAt(x, y).getAlpha() > 0;
    };
    EXPECT_TRUE(drawnAt(150, 300));
    EXPECT_TRUE(drawnAt(225, 288)); // duplicate button
    // This click hits neither a crease nor a button, so it suspends editing. The same click
    // further down resumes it.
    click(700, 700);
    EXPECT_FALSE(drawnAt(150, 300));
    click(700, 700);
    EXPECT_TRUE(drawnAt(150, 300));
}

// Adds the toolkit host whose modal list holds the open call-outs, which is where the tests find
// the box.
struct CreaseEditor : CreaseTool
{
    FakeToolkitHost toolkit;
};

TEST_F(CreaseEditor, TheEditButtonOpensAFullEditorWhoseControlsReportAndGoWithTheDismissal)
{
    add(100, 300, 300, 300, 0.5f);
    creases[0].mCreaseType = 1;
    activate();
    click(175, 288); // edit, upper left of the midpoint
    ASSERT_TRUE(tool.editor.isOpen());
    ASSERT_EQ(toolkit.modal.size(), 1u);
    auto* box = dynamic_cast<SxCallOutBox*>(toolkit.modal.front());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "SegmentEditCalloutBox");
    // The full layout has five rows with one control each. The compact layout packs its three
    // controls into two rows.
    EXPECT_EQ(tool.editor.content->controller->rows.size(), 5u);
    ASSERT_EQ(tool.editorControls.size(), 5u);

    auto* style = dynamic_cast<SxLabelSegmentController*>(tool.editorControls[0]);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->segmentController->getSelectedIndex(), 0); // a broad crease line shows as "Crease"
    // Calls the handler directly, as the bar would after a click on its second segment.
    style->segmentChanged(1, style->segmentController);
    EXPECT_EQ(creases[0].mCreaseType, SxCreaseTool::foldCreaseType);

    auto* depth = dynamic_cast<SxLabelSlider*>(tool.editorControls[2]);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->slider->getTooltip(), "Change the depth of the crease.");
    EXPECT_EQ(dynamic_cast<SxLabelSlider*>(tool.editorControls[4])->slider->getTooltip(),
              "Change the width of the crease.");
    tool.sliderValueChanged(depth->slider);
    // One report comes from the style bar and one from the slider. Opening the editor added none.
    EXPECT_EQ(calls, (std::vector<std::string>{"changed 0", "changed 0"}));

    // A SafePointer turns null when its component is deleted, so it shows that the dismissal
    // destroyed the control and did not merely drop it from the list.
    juce::Component::SafePointer<juce::Component> watchDepth(depth);
    box->dismiss();
    EXPECT_FALSE(tool.editor.isOpen());
    EXPECT_TRUE(tool.editorControls.empty());
    EXPECT_EQ(watchDepth.getComponent(), nullptr);
    EXPECT_EQ(calls.size(), 2u); // closing reports nothing
}

// The style bar has two choices while records have five types: a fold is
// "Fold", every crease-line type is "Crease", and leaving a fold gives back
// the record's earlier line type (a broad crease for a record loaded as a fold).
TEST_F(CreaseEditor, TheStyleBarMapsFoldsAndCreaseLinesOntoTheRecordTypes)
{
    struct Case
    {
        int storedType;
        int shownIndex;
        int typeAfterFoldThenCrease;
    };
    // Each row gives the stored type, the segment shown, and the type after choosing Fold and then
    // Crease. The 9 shows that an unusual value counts as a crease line and comes back unchanged.
    // The 3 is loaded as a fold with no earlier line type to return to, so it becomes 1.
    const Case cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {9, 0, 9}, {3, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.storedType);
        segments.clear();
        creases.clear();
        add(100, 300, 300, 300, 0.5f);
        creases[0].mCreaseType = c.storedType;
        auto* panel = new SxLayoutComponent(false, false);
        std::unique_ptr<SxLayoutComponent> own(panel);
        // A height of 220 is above the 150 limit, so the full layout is built.
        panel->setBounds(0, 0, 250, 220);
        tool.setEditorComponent(panel);
        tool.buildCreaseEditor(0);
        auto* style = dynamic_cast<SxLabelSegmentController*>(tool.editorControls[0]);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->segmentController->getSelectedIndex(), c.shownIndex);
        EXPECT_EQ(creases[0].mCreaseType, c.storedType); // opening changes nothing
        style->segmentChanged(1, style->segmentController);
        EXPECT_EQ(creases[0].mCreaseType, SxCreaseTool::foldCreaseType);
        style->segmentChanged(0, style->segmentController);
        EXPECT_EQ(creases[0].mCreaseType, c.typeAfterFoldThenCrease);
        // The panel is deleted at the end of each pass, so the tool has to drop its pointer to it
        // first.
        tool.setEditorComponent(nullptr);
    }
}

TEST_F(CreaseEditor, AToolDeletedWithItsEditorOpenClosesTheEditor)
{
    add(100, 300, 300, 300, 0.5f);
    // This tool is not the active one. Its editor is opened directly, so the box's life depends on
    // the tool's destructor alone.
    auto other = std::make_unique<SxCreaseTool>("other", juce::Image(), juce::Image(), juce::Image(), this);
    other->openCreaseEditor(0);
    ASSERT_EQ(toolkit.modal.size(), 1u);
    juce::Component::SafePointer<juce::Component> box(toolkit.modal.front());
    // The editor's controls report to the tool, so its destructor has to take the open box away
    // with it.
    other.reset();
    EXPECT_EQ(box.getComponent(), nullptr);
    EXPECT_TRUE(toolkit.modal.empty());
    EXPECT_EQ(toolkit.getMainComponent()->getNumChildComponents(), 1); // the document view only
}

TEST_F(CreaseEditor, AComponentUnder150PixelsGetsTheCompactLayout)
{
    add(100, 300, 300, 300, 0.5f);
    auto* panel = new SxLayoutComponent(false, false);
    std::unique_ptr<SxLayoutComponent> own(panel);
    panel->setBounds(0, 0, 300, 120);
    tool.setEditorComponent(panel);
    tool.buildCreaseEditor(0);
    EXPECT_EQ(panel->controller->rows.size(), 2u);
    ASSERT_EQ(tool.editorControls.size(), 3u);
    auto* sliders = dynamic_cast<SxLabelThreeSliders*>(tool.editorControls[2]);
    ASSERT_NE(sliders, nullptr);
    EXPECT_EQ(sliders->getName(), "outlineSmoothingStrengthAndWidthSlider");
    EXPECT_EQ(sliders->secondSlider->getTooltip(), "Change the crinkle of the crease.");
    // The synchronous notification reaches the tool before setValue returns, so the record can be
    // checked on the next line.
    sliders->thirdSlider->setValue(0.9, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(creases[0].mWidth, 0.9f);

    // An index naming no record adds nothing.
    tool.buildCreaseEditor(3);
    EXPECT_TRUE(panel->controller->rows.empty());
    EXPECT_TRUE(tool.editorControls.empty());
}
} // namespace
