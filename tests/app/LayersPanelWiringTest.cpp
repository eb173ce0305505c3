// The layers panel in the main component: built as the "layerContainer"
// place, in step with the stack after additions, undo, redo and Select All,
// and resetting the stack only after an OK.
#include "app/ProjectsFeature.h"
#include "tests/app/AppComponentFixtures.h"

#include "panels/LayerController.h"
#include "panels/LayerItem.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxScroller.h"

namespace
{
// The reply runs synchronously inside askOkCancel, so a test can check the outcome straight after
// the click without pumping messages. With answer left at false, a question counts as cancelled.
class LayersWiringComponent : public TestAppComponent
{
public:
    void askOkCancel(const juce::String& title, const juce::String&, std::function<void(bool)> reply) override
    {
        questions.add(title);
        reply(answer);
    }
    juce::StringArray questions;
    bool answer = false;
};

// The rows show the stack above the photo, bottom first.
void expectRowsFollowStack(GenericAppComponent& component)
{
    LayerController* panel = component.getLayerPanel();
    LayerManager& manager = component.getDocument()->getLayerManager();
    // The photo at index 0 has no row, so a stack of 3 layers needs 2 rows: row 0 for layer 1 and
    // row 1 for layer 2. The count is asserted first because the loop indexes the rows by layer
    // number. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ((int)panel->getRows().size(), manager.getNumLayers() - 1);
    for (int i = 1; i < manager.getNumLayers(); ++i)
        EXPECT_EQ(manager.findLayer(panel->getRows()[(size_t)i - 1]->getLayer()), i) << "row " << i - 1;
}
} // namespace

class LayersPanelWiringTest : public AppComponentTest
{
protected:
    std::unique_ptr<LayersWiringComponent> makeWithPhoto()
    {
        auto component = std::make_unique<LayersWiringComponent>();
        component->setSize(1280, 800);
        component->initialiseComponent();
        component->buildUserInterface();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used
        // in a function that returns one.
        EXPECT_TRUE(openAndRender(*component, writePhoto(scratch, "layers.png", 120, 80)));
        return component;
    }
    // As a fixture member the folder outlives the component, which is a local of the test body.
    ScratchFolder scratch;
};

TEST_F(LayersPanelWiringTest, ThePanelFollowsAdditionsUndoRedoAndSelectAll)
{
    auto component = makeWithPhoto();
    LayerController* panel = component->getLayerPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getComponentID(), "layerContainer");
    ASSERT_NE(panel->getParentComponent(), nullptr);
    EXPECT_EQ(panel->getParentComponent()->getComponentID(), "effectControlComponent");
    expectRowsFollowStack(*component);
    const int rowsBefore = (int)panel->getRows().size();
    // Both baselines are read after the photo is open, so the checks below count differences and
    // do not depend on how many layers the photo starts with.
    const int undoBefore = component->getUndoStore().getCurrent();

    // The first effect, added as the add-layer pop-over adds it.
    ASSERT_NE(component->addEffectLayer(0), nullptr);
    // Checked before the render is waited for: the row has to be there as soon as the layer is
    // added.
    EXPECT_EQ((int)panel->getRows().size(), rowsBefore + 1);
    expectRowsFollowStack(*component);
    EXPECT_EQ(component->getUndoStore().getCurrent(), undoBefore + 1);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

    component->undo();
    expectRowsFollowStack(*component);
    EXPECT_EQ((int)panel->getRows().size(), rowsBefore);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    component->redo();
    expectRowsFollowStack(*component);
    EXPECT_EQ((int)panel->getRows().size(), rowsBefore + 1);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));

    ASSERT_TRUE(component->areControlsEnabled());
    component->selectAll();
    for (auto* row : panel->getRows())
        EXPECT_TRUE(row->getLayer()->isSelected());
}

TEST_F(LayersPanelWiringTest, ResetLayersAsksFirstAndStartsTheStackAgain)
{
    auto component = makeWithPhoto();
    LayerController* panel = component->getLayerPanel();
    component->addEffectLayer(0);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    const int rowsAfterAdding = (int)panel->getRows().size();

    // The pop-over is reached through the duplicate button, so this call comes before getPopover()
    // is used. The answer is still false here: the question is asked, but the stack must stay as
    // it was.
    panel->controlChanged(panel->getDuplicateButton());
    panel->getPopover()->buttonClicked(panel->getPopover()->items[1].button);
    EXPECT_EQ(component->questions, juce::StringArray({"Reset Layers?"}));
    EXPECT_EQ((int)panel->getRows().size(), rowsAfterAdding);

    component->answer = true;
    panel->controlChanged(panel->getDuplicateButton());
    panel->getPopover()->buttonClicked(panel->getPopover()->items[1].button);
    // The stack had an added effect, so a reset must leave fewer rows. The exact number is left
    // open.
    EXPECT_LT((int)panel->getRows().size(), rowsAfterAdding);
    expectRowsFollowStack(*component);
    // The undo history starts over.
    EXPECT_EQ(component->getUndoStore().getCurrent(), 0);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
}

TEST_F(LayersPanelWiringTest, AnOpenedProjectShowsItsSelectedLayerInTheList)
{
    auto component = makeWithPhoto();
    LayerController* panel = component->getLayerPanel();
    LayerManager& manager = component->getDocument()->getLayerManager();
    // Nine layers give the eight rows counted after the project is reopened. The ASSERT on the
    // added layer also ends the loop, which would otherwise never finish if adding failed.
    while (manager.getNumLayers() < 9)
    {
        ASSERT_NE(component->addEffectLayer(0), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    }
    manager.selectLayer(manager.getLayer(1), true);
    const juce::File project = scratch.file("tall.dvz");
    ASSERT_TRUE(component->getProjectsFeature().saveProjectTo(project));

    // The list is at its top, far from the bottom layer the project selects
    // (once the rows have slid into their places).
    ASSERT_TRUE(pumpUntil([panel] { return !panel->getAnimator().isAnimating(); }));
    // The front row is looked up on each call, because opening the project may replace the row
    // objects and a stored pointer would then dangle.
    const auto bottomRowCentre = [panel] { return panel->getRows().front()->getBounds().getCentreY(); };
    panel->getScroller()->setViewPosition(0, 0);
    // The bottom row must start out of sight, or the final checks would pass without the list
    // having scrolled.
    ASSERT_GT(bottomRowCentre(), panel->getScroller()->getViewArea().getBottom());

    component->openProject(project);
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    ASSERT_EQ((int)panel->getRows().size(), 8);
    EXPECT_TRUE(panel->getRows().front()->getLayer()->isSelected());
    const auto view = panel->getScroller()->getViewArea();
    // Only the centre of the row has to be in view; its edges may be cut off.
    EXPECT_GE(bottomRowCentre(), view.getY());
    EXPECT_LE(bottomRowCentre(), view.getBottom());
}
