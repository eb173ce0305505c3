#include <gtest/gtest.h>

#include <functional>

#include "app/PresetsFeature.h"
#include "app/DocumentSession.h"
#include "panels/LayerController.h"
#include "tests/app/ProjectAndPresetFixtures.h"

// A preset none of whose stored layers this program knows would leave the
// stack without its own layers: it is refused with a message and changes
// nothing, neither the stack nor the undo history.
TEST_F(ProjectAndPresetTest, APresetWithNoReadableLayerIsRefusedAndTheStackStays)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    setLevels(*component, {2, 5});
    const juce::String before = stackOf(*component);
    const int undoTop = component->getUndoStore().getTop();

    struct Case
    {
        const char* file;
        int first; // the number of the first stored layer
        juce::StringArray classes;
    };
    for (const Case& c : {Case{"unknown.pre", 1, {"NoSuchEffect", "NorThisOne"}},
                          Case{"unknown.prel", 0, {"NoSuchEffect"}}, Case{"nothing.pre", 1, {}}})
    {
        SCOPED_TRACE(c.file);
        SxPropertySet set;
        set.setIntValue("LayerCount", c.classes.size());
        set.setIntValue("SelectedLayer", c.classes.size());
        for (int i = 0; i < c.classes.size(); ++i)
            set.setStringValue("ClassName" + juce::String(c.first + i), c.classes[i]);
        juce::String problem;
        ASSERT_TRUE(writeStackFile(scratch.file(c.file), set, {}, false, problem)) << problem;

        component->messageBoxes.clear();
        EXPECT_FALSE(component->getPresetsFeature().applyPresetFile(scratch.file(c.file)));
        EXPECT_EQ(before, stackOf(*component));
        EXPECT_EQ(undoTop, component->getUndoStore().getTop());
        ASSERT_EQ(1, component->messageBoxes.size());
        EXPECT_EQ("Load Preset: \"" + juce::String(c.file) + "\" holds no layer this version can read.",
                  component->messageBoxes[0]);
    }

    // One known layer among unknown ones is enough: it is applied and the
    // others are reported.
    SxPropertySet mixed;
    mixed.setIntValue("LayerCount", 2);
    mixed.setIntValue("SelectedLayer", 1);
    mixed.setStringValue("ClassName1", "NoSuchEffect");
    mixed.setStringValue("ClassName2", layersOf(*component).getLayer(1)->getClassName());
    juce::String problem;
    ASSERT_TRUE(writeStackFile(scratch.file("mixed.pre"), mixed, {}, false, problem)) << problem;
    component->messageBoxes.clear();
    EXPECT_TRUE(component->getPresetsFeature().applyPresetFile(scratch.file("mixed.pre")));
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ(2, layersOf(*component).getNumLayers());
    EXPECT_EQ(undoTop + 1, component->getUndoStore().getTop());
    ASSERT_EQ(1, component->messageBoxes.size());
    EXPECT_TRUE(component->messageBoxes[0].contains("(\"NoSuchEffect\") is of an unknown kind and was left out."))
        << component->messageBoxes[0];
}

// A new effect layer goes into the stack the same way whether or not the
// layers panel exists: above the selection, selected alone, one undo step.
TEST_F(ProjectAndPresetTest, AnEffectLayerAddedWithoutThePanelIsSelectedAndUndoable)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    ASSERT_EQ(nullptr, component->getLayerPanel());
    setLevels(*component, {2, 5});
    LayerManager& layers = layersOf(*component);
    layers.selectLayer(layers.getLayer(1), true);
    component->documentLayerChanged();
    const int undoCurrent = component->getUndoStore().getCurrent();

    Layer* added = component->addEffectLayer(0);
    ASSERT_NE(nullptr, added);
    ASSERT_TRUE(settle(*component));
    ASSERT_EQ(4, layers.getNumLayers());
    EXPECT_EQ(2, layers.findLayer(added));
    EXPECT_TRUE(added->isSelected());
    EXPECT_EQ(1u, layers.getSelectedLayers().size());
    EXPECT_EQ(undoCurrent + 1, component->getUndoStore().getCurrent());

    // Undo takes it out again.
    component->undo();
    ASSERT_TRUE(settle(*component));
    EXPECT_EQ(3, layers.getNumLayers());
}

// Choices the program carries out some time after the user made them (a
// tab chosen while its row scrolls, a preset chosen in the browser, layers
// dropped in a new order) ask the session again when their time comes: while
// a render holds the stack they wait, changing nothing, and they are carried
// out once it ends.
TEST_F(ProjectAndPresetTest, LateChoicesWaitWhileARenderHoldsTheStack)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    component->buildUserInterface();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    setLevels(*component, {1, 2});
    const juce::File preset = writeLevelsPreset(*component, "Three", {4, 5, 6}, 0);
    ASSERT_TRUE(settle(*component));
    PresetManager* browser = presetBrowserOf(*component);
    LayerController* panel = component->getLayerPanel();
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(panel, nullptr);

    int layersBefore = 0, undoBefore = 0;
    struct Case
    {
        const char* name;
        std::function<void()> choose;
        std::function<bool()> carriedOut;
    };
    const Case cases[] = {
        {"a tab chosen while its row scrolls",
         [&] {
             PresetManager::pendingTabIndex = 0;
             browser->startTimer(PresetManager::tabTimer, PresetManager::pendingChoiceMilliseconds);
         },
         [&] { return layersOf(*component).getNumLayers() == layersBefore + 1; }},
        {"a preset chosen in the browser", [&] { component->presetChosen(preset); },
         [&] { return levelsOf(*component) == std::vector<int>{4, 5, 6}; }},
        {"layers dropped in a new order", [&] { panel->startTimer(LayerController::dropRenderTimer, 160); },
         [&] { return component->getUndoStore().getTop() == undoBefore + 1; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        layersBefore = layersOf(*component).getNumLayers();
        undoBefore = component->getUndoStore().getTop();
        const juce::String before = stackOf(*component);
        c.choose();
        ASSERT_TRUE(startHeldRender(*component));
        pumpFor(900);
        EXPECT_EQ(before, stackOf(*component));
        EXPECT_EQ(undoBefore, component->getUndoStore().getTop());
        EXPECT_FALSE(c.carriedOut());

        HoldingEffect::shared().hold = false;
        HoldingEffect::shared().released.signal();
        EXPECT_TRUE(pumpUntil(c.carriedOut, 5000));
        ASSERT_TRUE(settle(*component));
        EXPECT_TRUE(component->messageBoxes.isEmpty()) << component->messageBoxes.joinIntoString("\n");
    }
}

// While a job holds the stack the session's commands change nothing: undo,
// a preset, an effect from the browser and the panel's edits are refused.
TEST_F(ProjectAndPresetTest, TheSessionRefusesCommandsWhileARenderHoldsTheStack)
{
    const ScratchFolder scratch;
    auto component = makeFilesComponent(scratch);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 64, 48)));
    setLevels(*component, {1, 2});
    const juce::File preset = writeLevelsPreset(*component, "Three", {4, 5, 6}, 0);
    component->getSession()->recordUndoStep();
    ASSERT_TRUE(settle(*component));
    const juce::String before = stackOf(*component);
    const int undoTop = component->getUndoStore().getTop();

    ASSERT_TRUE(startHeldRender(*component));
    DocumentSession& session = *component->getSession();
    LayerManager& manager = layersOf(*component);
    EXPECT_FALSE(session.mayChangeStack());
    EXPECT_FALSE(session.undo());
    UnreadLayers unread;
    SxPropertySet set = readStackFile(preset).set;
    EXPECT_EQ(session.applyPreset(set, false, unread), DocumentSession::PresetOutcome::refused);
    EXPECT_FALSE(session.showEffect(0, true, true));
    session.removeLayers({manager.getLayer(2)}, nullptr);
    session.addLayers({new HoldingEffect()}, DocumentSession::Place::onTop);
    session.arrangeLayers({manager.getLayer(2), manager.getLayer(1)});
    session.setLayerVisible(manager.getLayer(1), false);
    session.layersMoved(nullptr);
    EXPECT_EQ(before, stackOf(*component));
    EXPECT_EQ(undoTop, component->getUndoStore().getTop());

    HoldingEffect::shared().hold = false;
    HoldingEffect::shared().released.signal();
    ASSERT_TRUE(settle(*component));
    EXPECT_TRUE(session.mayChangeStack());
    EXPECT_TRUE(session.undo());
    ASSERT_TRUE(settle(*component));
}
