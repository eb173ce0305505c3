// Undo and redo of the main component: five snapshots of the stack's
// settings, the fresh-project keys, and the keys that reach them.
#include "tests/app/AppComponentFixtures.h"

#include "app/SxUndo.h"

namespace
{
// The last index holds the top layer. The cast gives null for a layer of another class, and the
// tests use the result unchecked. They ask again after each step because an undo reloads the
// stack.
HoldingEffect* topEffect(TestAppComponent& component)
{
    LayerManager& manager = component.getDocument()->getLayerManager();
    return dynamic_cast<HoldingEffect*>(manager.getLayer(manager.getNumLayers() - 1));
}
} // namespace

TEST(SxUndo, KeepsFiveSnapshotsAndForgetsRedoOnPush)
{
    SxUndo store;
    EXPECT_EQ(store.undo().getPairs().size(), 0);
    EXPECT_EQ(store.getCurrent(), 0);
    store.reset();
    auto snapshot = [](int n) {
        SxPropertySet set;
        set.setIntValue("n", n);
        return set;
    };
    for (int n = 0; n <= 6; ++n)
        store.push(snapshot(n));
    // 2 ... 6 are kept.
    for (int expected : {5, 4, 3, 2})
        EXPECT_EQ(store.undo().getIntValue("n", -1), expected);
    // Nothing lies below 2, so this undo returns an empty set. It must not move the position
    // either: the redo that follows gives 3, the neighbour of 2.
    EXPECT_EQ(store.undo().getPairs().size(), 0);
    EXPECT_EQ(store.redo().getIntValue("n", -1), 3);
    // The position is on 3 here, with 4, 5 and 6 ahead of it. The push drops those and puts 9
    // right after 3, so an undo from 9 gives 3.
    store.push(snapshot(9));
    EXPECT_EQ(store.redo().getPairs().size(), 0);
    EXPECT_EQ(store.undo().getIntValue("n", -1), 3);
}

// canUndo and canRedo tell, at every step of a history, whether undo and
// redo would load another snapshot than the current one (tried on a copy of
// the store; a full store's redo loads the current one again).
TEST(SxUndo, CanUndoAndCanRedoTellWhetherAStepIsThere)
{
    SxUndo store;
    // Undo and redo move the position, so they run on copies and the store under test stays put. A
    // step counts when it returns pairs and also changes getCurrent; without the second half, redo
    // at the top of a full store would pass for a step.
    auto check = [&store](const char* step) {
        SCOPED_TRACE(step);
        SxUndo tryUndo = store, tryRedo = store;
        const bool undoLoads = tryUndo.undo().getPairs().size() > 0;
        const bool redoLoads = tryRedo.redo().getPairs().size() > 0;
        EXPECT_EQ(store.canUndo(), undoLoads && tryUndo.getCurrent() != store.getCurrent());
        EXPECT_EQ(store.canRedo(), redoLoads && tryRedo.getCurrent() != store.getCurrent());
    };
    // The same set is pushed throughout, so getCurrent has to tell the snapshots apart. It holds
    // one pair because an empty set would look like no step.
    SxPropertySet set;
    set.setIntValue("n", 1);
    check("empty");
    store.undo();
    check("empty after an undo");
    store.reset();
    store.push(set);
    check("the first snapshot");
    for (int i = 0; i < 6; ++i)
        store.push(set);
    check("full");
    // Seven pushes leave five snapshots, so four undos reach the oldest and the fifth has nowhere
    // to go. The check runs after that one too.
    for (int i = 0; i < 5; ++i)
    {
        store.undo();
        check("undone");
    }
    EXPECT_FALSE(store.canUndo());
    store.redo();
    check("redone");
    store.push(set);
    check("pushed after an undo");
    EXPECT_FALSE(store.canRedo());
}

TEST_F(AppComponentTest, SixChangesUndoFourTimesBackToTheSecond)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 200, 120)));
    // Opening took snapshot 0 (level 0); six changes take levels 1 ... 6.
    for (int level = 1; level <= 6; ++level)
    {
        // The level is set first, so that the snapshot layerChanged takes contains it.
        topEffect(*component)->level = level;
        component->getDocument()->layerChanged();
    }
    const juce::StringArray levels = [&] {
        juce::StringArray seen;
        for (int step = 0; step < 5; ++step)
        {
            HoldingEffect::shared().reset();
            component->undo();
            // EXPECT rather than ASSERT, since a fatal assertion returns without a value and this
            // lambda returns one. The wait keeps the next undo from starting during a render.
            EXPECT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
            seen.add(juce::String(topEffect(*component)->level));
        }
        return seen;
    }();
    // The fifth undo does nothing: the state after the second change.
    EXPECT_EQ(levels.joinIntoString(","), "5,4,3,2,2");

    // Undo, a new change, then redo: redo has nothing left.
    component->redo();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(topEffect(*component)->level, 3);
    component->undo();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(topEffect(*component)->level, 2);
    // With the position on 2, this change drops 3 and what came after it, so the redo below has no
    // snapshot to load and 42 stays.
    topEffect(*component)->level = 42;
    component->getDocument()->layerChanged();
    component->redo();
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(topEffect(*component)->level, 42);
}

TEST_F(AppComponentTest, UndoRendersTheReloadedStackOnTheWorker)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 200, 120)));
    topEffect(*component)->level = 1;
    component->getDocument()->layerChanged();
    HoldingEffect::shared().reset();
    component->undo();
    // Checked before the test pumps any messages: undo itself must start the render. Otherwise the
    // wait below would end at once and the counts would be read too early.
    EXPECT_TRUE(component->isRenderInProgress());
    ASSERT_TRUE(pumpUntil([&] { return !component->isRenderInProgress(); }));
    EXPECT_EQ(HoldingEffect::shared().workerRenders.load(), 1);
    EXPECT_EQ(HoldingEffect::shared().messageThreadRenders.load(), 0);
}

TEST_F(AppComponentTest, FreshProjectHoldsUntilTheFirstEdit)
{
    const ScratchFolder scratch;
    auto component = makeComponent();
    juce::PropertiesFile& settings = *component->getSettings();
    // Values as an earlier project could leave them: unless opening replaces both, the 1 and the
    // true below fail.
    settings.setValue("freshProjectUndoCount", 9);
    settings.setValue("freshProject", false);
    ASSERT_TRUE(openAndRender(*component, writePhoto(scratch, "photo.png", 200, 120)));
    // Opening: the count starts again and the snapshot of the new photo counts 1.
    EXPECT_EQ(settings.getIntValue("freshProjectUndoCount"), 1);
    EXPECT_TRUE(settings.getBoolValue("freshProject", false));
    EXPECT_EQ(settings.getValue("NeedsToLoadImagePath", "unset"), "");

    topEffect(*component)->level = 3;
    component->getDocument()->layerChanged();
    EXPECT_EQ(settings.getIntValue("freshProjectUndoCount"), 2);
    EXPECT_TRUE(settings.containsKey("freshProject"));
    // The fallback true is the opposite of the expected value, so a missing key cannot pass for
    // false.
    EXPECT_FALSE(settings.getBoolValue("freshProject", true));
}

TEST_F(AppComponentTest, CommandKeysAndTheirEnabledStates)
{
    auto component = makeComponent();
    juce::KeyPressMappingSet& keys = *component->getCommandManager().getKeyMappings();
    const auto command = juce::ModifierKeys::commandModifier;
    EXPECT_EQ(keys.findCommandForKeyPress(juce::KeyPress('o', command, 0)), GenericAppComponent::getPhotoCommand);
    EXPECT_EQ(keys.findCommandForKeyPress(juce::KeyPress('s', command, 0)), GenericAppComponent::savePhotoCommand);
    EXPECT_EQ(keys.findCommandForKeyPress(juce::KeyPress('z', command, 0)), GenericAppComponent::undoCommand);
    EXPECT_EQ(keys.findCommandForKeyPress(
                  juce::KeyPress('z', command | juce::ModifierKeys::shiftModifier, 0)),
              GenericAppComponent::redoCommand);

    // Before a photo: Get Photo only.
    juce::ApplicationCommandInfo info(0);
    component->getCommandInfo(GenericAppComponent::getPhotoCommand, info);
    EXPECT_EQ(info.shortName, "Get Photo...");
    EXPECT_FALSE((info.flags & juce::ApplicationCommandInfo::isDisabled) != 0);
    // No photo has been opened, so there is nothing to save and no step to take. isDisabled is one
    // bit of the flags, hence the mask instead of a comparison.
    for (int id : {GenericAppComponent::savePhotoCommand, GenericAppComponent::undoCommand,
                   GenericAppComponent::redoCommand})
    {
        juce::ApplicationCommandInfo other(id);
        component->getCommandInfo(id, other);
        EXPECT_TRUE((other.flags & juce::ApplicationCommandInfo::isDisabled) != 0) << other.shortName;
    }
}
