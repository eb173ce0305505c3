#include <gtest/gtest.h>

#include "app/DocumentSession.h"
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
        EXPECT_FALSE(component->applyPresetFile(scratch.file(c.file)));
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
    EXPECT_TRUE(component->applyPresetFile(scratch.file("mixed.pre")));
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
