// Saving and loading stacks, undo snapshots, layer presets and layer copies,
// and the registry that creates layers by class name.
#include <gtest/gtest.h>

#include "StubLayers.h"
#include "foundation/SxPropertySet.h"

namespace
{
// The registry is a member because loading creates layers by class name, so the stub classes must
// be registered while the stack is in use. layerCallback is handed to loads, and tests check that
// loaded layers reach it.
struct PersistenceStack : StackFixture
{
    ScopedStubRegistry registry;
    RecordingLayerCallback layerCallback;
};

juce::StringArray sortedKeys(const SxPropertySet& set)
{
    // auto takes a copy, so sorting leaves the set alone. Sorted keys compare equal whatever order
    // they were written in; false makes the sort case-sensitive.
    auto keys = set.getPairs().getAllKeys();
    keys.sort(false);
    return keys;
}

std::vector<juce::String> classNames(const LayerManager& manager)
{
    std::vector<juce::String> names;
    for (auto* layer : manager.getLayers())
        names.push_back(layer->getClassName());
    return names;
}

// Only the string pairs are compared, so nested sets need a call of their own, as the round-trip
// test makes for each EffectDictionary.
bool samePairs(const SxPropertySet& a, const SxPropertySet& b)
{
    return a.getPairs() == b.getPairs();
}
} // namespace

TEST(LayerRegistry, ClassesAreFoundByTheirExactName)
{
    ScopedStubRegistry registry;
    std::unique_ptr<Layer> made(createLayerByClassName("OtherStubEffect"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClassName(), "OtherStubEffect");
    // A layer made from the registry belongs to the caller and is not wired up yet: its manager
    // and callback have to be set before it can ask for a render.
    EXPECT_EQ(made->manager, nullptr);
    EXPECT_EQ(made->callback, nullptr);
    // A new layer, not the registered one: changing it leaves the prototype.
    static_cast<StubEffect*>(made.get())->strength = 6;
    EXPECT_EQ(static_cast<StubEffect*>(getLayerPrototypes()[1])->strength, 0);

    // Matching minds case, and a name without a registered class, the empty one included, gives
    // null rather than some default layer. StaticImageLayer is unknown only until it is registered
    // as a sub-layer class below.
    EXPECT_EQ(createLayerByClassName("stubeffect"), nullptr);
    EXPECT_EQ(createLayerByClassName("StaticImageLayer"), nullptr);
    EXPECT_EQ(createLayerByClassName(""), nullptr);

    // Sub-layer classes are found after the layer classes, and on their own.
    EXPECT_EQ(createSubLayerByClassName("StubEffect"), nullptr);
    registerSubLayerPrototype(new StaticImageLayer());
    std::unique_ptr<Layer> sub(LayerManager::createLayerByClassName("StaticImageLayer"));
    EXPECT_NE(sub, nullptr);
    std::unique_ptr<Layer> subOnly(LayerManager::createSubLayerByClassName("StaticImageLayer"));
    EXPECT_NE(subOnly, nullptr);
}

TEST(LayerRegistry, ItIsEmptyOnceDestroyed)
{
    {
        ScopedStubRegistry registry;
        EXPECT_TRUE(layerRegistryExists());
        EXPECT_EQ(getLayerPrototypes().size(), 4u);
    }
    // The inner block has ended, so the registry is gone. Lookups must still be possible then and
    // give null or an empty list.
    EXPECT_FALSE(layerRegistryExists());
    EXPECT_EQ(createLayerByClassName("StubEffect"), nullptr);
    EXPECT_TRUE(getLayerPrototypes().empty());
}

TEST(LayerStackPersistence, APhotoAndTwoEffectsWriteExactlyTheseKeys)
{
    PersistenceStack stack;
    stack.add<StubEffect>();
    stack.add<OtherStubEffect>();
    SxPropertySet set;
    LayerStateOptions options;
    ASSERT_TRUE(stack.manager.saveToPropertySet(set, &options));

    // The photo is not written: LayerCount is 2 for a stack of three, and the numbers match the
    // stack positions, so the first effect is 1. SelectedLayer is 0 because nothing is selected.
    // In this default file form the settings are text under EffectDictionary1, which
    // getPropertySetValue turns back into a set.
    EXPECT_EQ(sortedKeys(set), juce::StringArray({"ClassName1", "ClassName2", "EffectDictionary1", "EffectDictionary2",
                                                  "LayerCount", "SelectedLayer", "SubLayerCount1", "SubLayerCount2"}));
    EXPECT_EQ(set.getValue("LayerCount", {}), "2");
    EXPECT_EQ(set.getValue("ClassName1", {}), "StubEffect");
    EXPECT_EQ(set.getValue("ClassName2", {}), "OtherStubEffect");
    EXPECT_EQ(set.getValue("SubLayerCount1", {}), "0");
    EXPECT_EQ(set.getValue("SelectedLayer", {}), "0");
    const SxPropertySet first = set.getPropertySetValue("EffectDictionary1");
    EXPECT_EQ(sortedKeys(first), juce::StringArray({"layerName", "layerOpacity", "strength", "visible"}));
}

TEST(LayerStackPersistence, SaveLoadAndSaveAgainGiveEqualSets)
{
    // Both storage forms must survive a round trip. In the file form the settings are text among
    // the pairs, so the set has no child sets; in the nested form each of the two effects has one.
    for (bool nested : {false, true})
    {
        PersistenceStack stack;
        auto* a = stack.add<StubEffect>();
        a->strength = 7;
        a->name = "Base";
        auto* b = stack.add<OtherStubEffect>();
        b->opacity = 0.5f;
        b->setVisible(false);
        auto* sub = new StubEffect();
        sub->strength = 3;
        b->addSubLayer(sub);
        stack.manager.selectLayer(b, true);

        LayerStateOptions options;
        options.nested = nested;
        SxPropertySet first;
        ASSERT_TRUE(stack.manager.saveToPropertySet(first, &options));
        EXPECT_EQ(first.getNumPropertySets(), nested ? 2 : 0);

        PersistenceStack other;
        // Nothing is reported as unread, and with true as the last argument the load asks for one
        // render; the loads of damaged stacks pass false and ask for none.
        EXPECT_TRUE(other.manager.loadFromPropertySet(first, &other.layerCallback, &options, true).empty());
        ASSERT_EQ(classNames(other.manager),
                  (std::vector<juce::String>{"StaticImageLayer", "StubEffect", "OtherStubEffect"}));
        Layer* loaded = other.manager.getLayer(2);
        EXPECT_TRUE(reachesCallback(*loaded, other.layerCallback));
        EXPECT_TRUE(loaded->isSelected());
        ASSERT_EQ(loaded->getSubLayers().size(), 1u);
        ASSERT_NE(loaded->getSubLayers()[0]->parent, nullptr);
        EXPECT_EQ(loaded->getSubLayers()[0]->parent->getClassName(), "OtherStubEffect");
        EXPECT_FLOAT_EQ(loaded->getSubLayers()[0]->parent->opacity, 0.5f);
        EXPECT_EQ(static_cast<StubEffect*>(loaded->getSubLayers()[0])->strength, 3);
        EXPECT_EQ(other.managerCallback.renderRequests, 1);
        EXPECT_TRUE(rendersThrough(*loaded, other.managerCallback));
        EXPECT_EQ(stack.managerCallback.renderRequests, 0);

        SxPropertySet second;
        ASSERT_TRUE(other.manager.saveToPropertySet(second, &options));
        EXPECT_TRUE(samePairs(first, second)) << (nested ? "nested" : "files");
        for (int i = 1; nested && i <= 2; ++i)
        {
            const juce::String key = "EffectDictionary" + juce::String(i);
            EXPECT_TRUE(samePairs(first.getPropertySet(key), second.getPropertySet(key)));
        }
    }
}

TEST(LayerStackPersistence, DamagedStacksLoadWhatTheyCan)
{
    // An unread entry holds the layer's number, a name and an outcome. For a class that cannot be
    // made the name is the stored class name, such as "Nonesuch"; for a layer that was made it is
    // the stub's "Stub". A selectedPosition of 0 goes with the cases that load no layer above the
    // photo.
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> pairs;
        std::vector<juce::String> expected; // classes above the photo
        int selectedPosition;               // position selected after loading
        UnreadLayers unread;                // what the load reports
    };
    using Outcome = UnreadLayer::Outcome;
    // LayerCount is an upper bound, not a promise. With count 3 and no ClassName2, layers 1 and 3
    // load at positions 1 and 2 and the gap is not reported; count 1 leaves ClassName2 out, and -4
    // loads nothing. "ClassName01" and "ClassName+2" do not pass for 1 and 2. A SelectedLayer that
    // is missing, 0 or beyond the loaded layers selects the top one, so 3 with two layers gives 2.
    const std::vector<Case> cases = {
        {"gap in the numbers", {{"LayerCount", "3"}, {"ClassName1", "StubEffect"}, {"ClassName3", "OtherStubEffect"}},
         {"StubEffect", "OtherStubEffect"}, 2, {}},
        {"unknown class skipped", {{"LayerCount", "2"}, {"ClassName1", "Nonesuch"}, {"ClassName2", "StubEffect"}},
         {"StubEffect"}, 1, {{1, "Nonesuch", Outcome::leftOut}}},
        {"huge count", {{"LayerCount", "2147483647"}, {"ClassName1", "StubEffect"}, {"ClassName2", "StubEffect"}},
         {"StubEffect", "StubEffect"}, 2, {}},
        {"negative count", {{"LayerCount", "-4"}, {"ClassName1", "StubEffect"}}, {}, 0, {}},
        {"entries beyond the count", {{"LayerCount", "1"}, {"ClassName1", "StubEffect"}, {"ClassName2", "StubEffect"}},
         {"StubEffect"}, 1, {}},
        {"selection beyond the stack",
         {{"LayerCount", "3"}, {"SelectedLayer", "3"}, {"ClassName1", "StubEffect"}, {"ClassName2", "StubEffect"}},
         {"StubEffect", "StubEffect"}, 2, {}},
        {"selection 0 picks the top", {{"LayerCount", "2"}, {"SelectedLayer", "0"}, {"ClassName1", "StubEffect"},
                                        {"ClassName2", "StubEffect"}}, {"StubEffect", "StubEffect"}, 2, {}},
        {"selection kept", {{"LayerCount", "2"}, {"SelectedLayer", "1"}, {"ClassName1", "StubEffect"},
                             {"ClassName2", "StubEffect"}}, {"StubEffect", "StubEffect"}, 1, {}},
        {"odd numbers ignored", {{"LayerCount", "2"}, {"ClassName01", "StubEffect"}, {"ClassName+2", "StubEffect"}},
         {}, 0, {}},
        {"settings not XML", {{"LayerCount", "1"}, {"ClassName1", "StubEffect"}, {"EffectDictionary1", "<<<"}},
         {"StubEffect"}, 1, {{1, "Stub", Outcome::settingsReset}}},
        {"sub-layer without settings",
         {{"LayerCount", "1"}, {"ClassName1", "StubEffect"}, {"SubLayerCount1", "99999999"},
          {"SubLayerClassName1Sub0", "StubEffect"}},
         {"StubEffect"}, 1, {{1, "Stub", Outcome::partLeftOut}}},
    };
    for (const auto& c : cases)
    {
        PersistenceStack stack;
        stack.add<StubEffect>(); // replaced by the load
        SxPropertySet set;
        for (const auto& [key, value] : c.pairs)
            set.setStringValue(key, value);
        LayerStateOptions options;
        const UnreadLayers unread = stack.manager.loadFromPropertySet(set, nullptr, &options, false);
        EXPECT_EQ(unread, c.unread) << c.name;

        std::vector<juce::String> expected{"StaticImageLayer"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(classNames(stack.manager), expected) << c.name;
        EXPECT_EQ(stack.manager.getSelectedIndex(), c.selectedPosition) << c.name;
        // No case yields a sub-layer. "Sub0" has a class name but no settings, so it is dropped
        // and reported as partLeftOut while its parent still loads, and the count of 99999999 is
        // not taken at its word.
        for (auto* layer : stack.manager.getLayers())
            EXPECT_TRUE(layer->getSubLayers().empty()) << c.name;
        EXPECT_EQ(stack.managerCallback.renderRequests, 0) << c.name;
    }
}

TEST(LayerStackPersistence, AnUndoSnapshotOfTheSameStackReloadsOnlyItsActiveLayer)
{
    PersistenceStack stack;
    auto* a = stack.add<StubEffect>();
    auto* b = stack.add<OtherStubEffect>();
    stack.manager.selectLayer(b, true);
    stack.manager.render(nullptr, false, false);

    LayerStateOptions nested;
    nested.nested = true;
    SxPropertySet snapshot;
    b->strength = 9;
    stack.manager.saveToPropertySet(snapshot, &nested);
    // The snapshot is taken at strength 9 and names position 2, b's place, as the active one. b is
    // then set to 1, so the 9 found after the load must have been read back.
    snapshot.setIntValue("ActiveUndoLayer", 2);
    b->strength = 1;

    const int madeBeforeUndo = StubEffect::constructions;
    stack.manager.loadFromPropertySet(snapshot, &stack.layerCallback, &nested, false);
    EXPECT_EQ(StubEffect::constructions, madeBeforeUndo); // no layer was rebuilt
    // The layers in the stack are the ones that rendered before.
    ASSERT_EQ(stack.manager.getNumLayers(), 3);
    EXPECT_EQ(static_cast<StubEffect*>(stack.manager.getLayer(1))->processCount, 1);
    EXPECT_EQ(static_cast<StubEffect*>(stack.manager.getLayer(2))->processCount, 1);
    EXPECT_EQ(b->strength, 9);
    EXPECT_EQ(a->loadCount, 0);
    EXPECT_FALSE(a->isDirty());
    EXPECT_TRUE(b->isDirty());
    // This one request comes from the load, although its last argument is false. Only b is marked
    // dirty, since a's settings are not read again and its cache still holds.
    EXPECT_EQ(stack.managerCallback.renderRequests, 1);

    // Without an active layer, in the file form, or with another class at a
    // position, the whole stack is rebuilt: both stub effects are made anew.
    LayerStateOptions files;
    for (int variant = 0; variant < 4; ++variant)
    {
        // Each variant starts from a copy of the snapshot and changes one thing. a and b must not
        // be used from here on, because the first full rebuild replaces the layers they point to.
        SxPropertySet set = snapshot;
        LayerStateOptions* options = &nested;
        if (variant == 0)
            set.setIntValue("ActiveUndoLayer", -1);
        else if (variant == 1)
            set.removeValue("ActiveUndoLayer");
        else if (variant == 2)
            options = &files;
        else
            set.setStringValue("ClassName1", "OtherStubEffect");
        const int madeBefore = StubEffect::constructions;
        stack.manager.loadFromPropertySet(set, nullptr, options, false);
        // OtherStubEffect derives from StubEffect and is counted with it, so rebuilding both
        // effects adds 2.
        EXPECT_EQ(StubEffect::constructions - madeBefore, 2) << variant;
        EXPECT_EQ(stack.manager.getNumLayers(), 3) << variant;
    }
}

TEST(LayerPresets, APresetHoldsTheSelectedLayersNumberedFromZero)
{
    PersistenceStack stack;
    stack.add<StubCanvas>()->setSelected(true);
    stack.add<StubEffect>();
    auto* second = stack.add<OtherStubEffect>();
    stack.add<StubEffect>();
    auto* fourth = stack.add<StubEffect>();
    second->setSelected(true);
    fourth->setSelected(true);
    fourth->strength = 4;

    SxPropertySet preset;
    ASSERT_TRUE(stack.manager.saveSelectedToPropertySet(preset));
    // The stack is photo, canvas and four effects at 2 to 5, of which 3 and 5 are selected; they
    // become 0 and 1 in stack order. The selected canvas is not saved, and unlike a whole stack a
    // preset has no SelectedLayer key.
    EXPECT_EQ(sortedKeys(preset), juce::StringArray({"ClassName0", "ClassName1", "EffectDictionary0",
                                                     "EffectDictionary1", "LayerCount", "SubLayerCount0",
                                                     "SubLayerCount1"}));
    EXPECT_EQ(preset.getValue("ClassName0", {}), "OtherStubEffect");
    EXPECT_EQ(preset.getValue("ClassName1", {}), "StubEffect");

    PersistenceStack other;
    UnreadLayers unread;
    ASSERT_TRUE(other.manager.appendFromPropertySet(preset, &other.layerCallback, &unread));
    EXPECT_TRUE(unread.empty());
    ASSERT_EQ(other.manager.getNumLayers(), 3);
    EXPECT_EQ(static_cast<StubEffect*>(other.manager.getLayer(2))->strength, 4);
    ASSERT_EQ(other.manager.getSelectedLayers().size(), 1u);
    EXPECT_EQ(other.manager.getSelectedLayers()[0]->getClassName(), "StubEffect");
    EXPECT_EQ(static_cast<StubEffect*>(other.manager.getSelectedLayers()[0])->strength, 4);
    EXPECT_TRUE(reachesCallback(*other.manager.getLayer(1), other.layerCallback));
    EXPECT_EQ(other.managerCallback.renderRequests, 1);
}

TEST(LayerPresets, AppendingRespectsTheLayerLimit)
{
    PersistenceStack stack;
    for (int i = 0; i < 9; ++i)
        stack.add<StubEffect>()->name = "Layer " + juce::String(i);

    const auto presetOf = [](int count) {
        SxPropertySet preset;
        preset.setIntValue("LayerCount", count);
        for (int k = 0; k < count; ++k)
            preset.setStringValue("ClassName" + juce::String(k), "OtherStubEffect");
        return preset;
    };

    // The photo and nine effects make ten layers. Two more are refused and one more is accepted,
    // so the limit in force allows eleven. A refusal is all or nothing: the stack stays as it was
    // and no render is asked for.
    SxPropertySet two = presetOf(2);
    const auto before = namesOf(stack.manager.getLayers());
    EXPECT_FALSE(stack.manager.appendFromPropertySet(two, nullptr));
    EXPECT_EQ(namesOf(stack.manager.getLayers()), before);
    EXPECT_EQ(stack.managerCallback.renderRequests, 0);

    SxPropertySet one = presetOf(1);
    EXPECT_TRUE(stack.manager.appendFromPropertySet(one, nullptr));
    EXPECT_EQ(stack.manager.getNumLayers(), 11);
    // Missing settings: the layer comes with its constructor's defaults.
    EXPECT_EQ(static_cast<StubEffect*>(stack.manager.getLayer(10))->loadCount, 0);

    // A huge count cannot pass the limit, and with no limit it costs nothing.
    SxPropertySet huge = presetOf(1);
    // Eleven layers plus this count is more than an int can hold, so the limit check has to refuse
    // it without relying on that sum.
    huge.setIntValue("LayerCount", 2147483647);
    EXPECT_FALSE(stack.manager.appendFromPropertySet(huge, nullptr));
    StubHost unlimited;
    // -1 means no limit. The host is not passed to the manager; constructing it is enough to put
    // it in force. The append then adds just the one layer the preset names, which takes the stack
    // from 11 to 12.
    unlimited.maxLayers = -1;
    EXPECT_TRUE(stack.manager.appendFromPropertySet(huge, nullptr));
    EXPECT_EQ(stack.manager.getNumLayers(), 12);
}

TEST(LayerCopies, ACopyTakesTheSettingsAndSubLayersOfItsOriginal)
{
    PersistenceStack stack;
    auto* original = stack.add<StubEffect>();
    original->strength = 5;
    original->name = "Face";
    original->setSelected(true);
    original->callback = &stack.layerCallback;
    original->includeInLayerPresets = false;
    auto* sub = new OtherStubEffect();
    sub->strength = 2;
    original->addSubLayer(sub);

    std::unique_ptr<Layer> copy(original->createInstance());
    // Set before copying, so that the false checked below shows that copySettingsFrom clears the
    // flag and does not take over the original's selection.
    copy->setSelected(true);
    copy->copySettingsFrom(*original);
    auto* typed = static_cast<StubEffect*>(copy.get());
    EXPECT_EQ(typed->strength, 5);
    EXPECT_EQ(copy->name, "Face");
    EXPECT_FALSE(copy->isSelected());
    EXPECT_TRUE(copy->isDirty());
    EXPECT_FALSE(copy->includeInLayerPresets);
    EXPECT_TRUE(reachesCallback(*copy, stack.layerCallback));
    EXPECT_TRUE(rendersThrough(*copy, stack.managerCallback));
    ASSERT_EQ(copy->getSubLayers().size(), 1u);
    Layer* copiedSub = copy->getSubLayers()[0];
    EXPECT_EQ(copiedSub->getClassName(), "OtherStubEffect");
    EXPECT_EQ(static_cast<StubEffect*>(copiedSub)->strength, 2);
    // The copy's sub-layer is its own: changing it leaves the original's.
    static_cast<StubEffect*>(copiedSub)->strength = 8;
    EXPECT_EQ(sub->strength, 2);
    // Its parent is the copy (named like the original, but not selected).
    ASSERT_NE(copiedSub->parent, nullptr);
    EXPECT_EQ(copiedSub->parent->name, "Face");
    EXPECT_FALSE(copiedSub->parent->isSelected());
}
