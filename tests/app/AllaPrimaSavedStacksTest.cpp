// Alla Prima's saved stacks keep reading as they always did: the stored
// layers in fixtures/alla_prima_stacks were written by the earlier storage
// code (a new layer and randomised ones from fixed seeds, the layer
// makeEverySettingLayer builds, a state with most keys missing and what
// loading it saved), and today's code must make, load and save them to the
// same keys and values, in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/AppStartup.h"
#include "foundation/SxProcessGlobals.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "layers/LayerStateOptions.h"
#include "layers/VelumbraEffect.h"
#include "tests/layers/PaintingLayerFixtures.h"

namespace
{
// Checks a layer's saved form against stored property lists, from two sides. One test loads each
// stored layer and saves it again, another builds the same layers from seeds or fixed values and
// saves them, and a third loads a sparse state. All of them end in expectSameStoredPairs, which
// compares keys, order and texts. Part of the state is static in VelumbraEffect and shared by all
// its layers, so it has to be reset between layers, and the random seed has to be set before a
// layer is constructed.
juce::File allaPrimaStackFolder()
{
    return juce::File(VELUMBRA_SOURCE_DIR).getChildFile("tests/app/fixtures/alla_prima_stacks");
}

SxPropertySet readAllaPrimaStack(const juce::String& name)
{
    SxPropertySet set;
    const auto xml = juce::parseXML(allaPrimaStackFolder().getChildFile(name + ".plist"));
    // An ASSERT can't be used in a function that returns a value, so a failed read is recorded
    // here and an empty set goes back to the caller.
    EXPECT_NE(xml, nullptr) << name;
    if (xml != nullptr)
        set.restoreFromXml(*xml);
    return set;
}

SxPropertySet savedAllaPrima(VelumbraEffect& effect)
{
    // Saving into a fresh set means that the keys and their order come from this save alone.
    SxPropertySet set;
    LayerStateOptions options;
    effect.saveState(set, &options);
    return set;
}

// The set is taken by value, so loading works on a copy and the caller can still compare against
// what was read.
void loadAllaPrima(VelumbraEffect& effect, SxPropertySet set)
{
    LayerStateOptions options;
    effect.loadState(set, &options);
}

// Same keys, in the same order, with the same texts.
void expectSameStoredPairs(const SxPropertySet& actual, const SxPropertySet& expected)
{
    const juce::StringArray& actualKeys = actual.getPairs().getAllKeys();
    const juce::StringArray& expectedKeys = expected.getPairs().getAllKeys();
    // Joining the keys checks their order and also catches extra keys, which the loop below would
    // miss because it walks only the expected ones.
    EXPECT_EQ(actualKeys.joinIntoString(" "), expectedKeys.joinIntoString(" "));
    for (const auto& key : expectedKeys)
        EXPECT_EQ(actual.getValue(key, "(missing)"), expected.getValue(key)) << key;
}

// The process-wide settings of the family, as at start-up, around each test.
struct AllaPrimaSharedSettingsReset
{
    // Resetting on both ends keeps a test from starting with values left by an earlier one and
    // from leaving its own behind.
    AllaPrimaSharedSettingsReset() { reset(); }
    ~AllaPrimaSharedSettingsReset() { reset(); }
    // Static so that the loops over several layers can call it between layers without a second
    // guard object.
    static void reset()
    {
        VelumbraEffect::canvasStrengthLinked = false;
        VelumbraEffect::colorEnhanceLinked = false;
        VelumbraEffect::artisticFinishLinked = false;
        VelumbraEffect::canvasStrengthGlobal = 0.3f;
        VelumbraEffect::colorEnhanceStrengthGlobal = 0.3f;
        VelumbraEffect::artisticFinishStrengthGlobal = 0.3f;
        setSharedArtisticFinishName("Artistic_01");
    }
};

// Where each stored setting lives in the layer.
struct AllaPrimaStoredSetting
{
    const char* key;
    // Returns a var so that numbers and texts fit one table; the type it yields decides how
    // expectSettingsAsStored compares it.
    std::function<juce::var(const VelumbraEffect&)> read;
};

// Some keys differ from the field they belong to, such as mBrushSize for brushSize and
// layerOpacity for opacity. The last four rows read shared state and ignore the layer passed in.
// The linked flags, brush strokes and detail regions have no row, so a check through this table
// does not cover them.
const std::vector<AllaPrimaStoredSetting>& allaPrimaStoredSettings()
{
    static const std::vector<AllaPrimaStoredSetting> settings{
        {"seed", [](const VelumbraEffect& e) { return juce::var(e.seed); }},
        {"mBrushSize", [](const VelumbraEffect& e) { return juce::var(e.brushSize); }},
        {"brushThickness", [](const VelumbraEffect& e) { return juce::var(e.brushThickness); }},
        {"brushStyle", [](const VelumbraEffect& e) { return juce::var(e.brushStyle); }},
        {"overlayStrength", [](const VelumbraEffect& e) { return juce::var(e.overlayStrength); }},
        {"overlayTextureFileName", [](const VelumbraEffect& e) { return juce::var(e.overlayTextureFileName); }},
        {"mVariation", [](const VelumbraEffect& e) { return juce::var(e.variation); }},
        {"canvasDepth", [](const VelumbraEffect& e) { return juce::var(e.canvasDepth); }},
        {"saturation", [](const VelumbraEffect& e) { return juce::var(e.saturation); }},
        {"hueShift", [](const VelumbraEffect& e) { return juce::var(e.hueShift); }},
        {"strokeColorShift", [](const VelumbraEffect& e) { return juce::var(e.strokeColorShift); }},
        {"bristleDepth", [](const VelumbraEffect& e) { return juce::var(e.bristleDepth); }},
        {"bristleStrength", [](const VelumbraEffect& e) { return juce::var(e.bristleStrength); }},
        {"bristleStyle", [](const VelumbraEffect& e) { return juce::var(e.bristleStyle); }},
        {"spill", [](const VelumbraEffect& e) { return juce::var(e.spill); }},
        {"initialFill", [](const VelumbraEffect& e) { return juce::var(e.initialFill ? 1 : 0); }},
        {"detailBrushSize", [](const VelumbraEffect& e) { return juce::var(e.detailBrushSize); }},
        {"layerOpacity", [](const VelumbraEffect& e) { return juce::var(e.opacity); }},
        {"canvasStrengthGlobal", [](const VelumbraEffect&) { return juce::var(VelumbraEffect::canvasStrengthGlobal); }},
        {"colorEnhanceStrengthGlobal",
         [](const VelumbraEffect&) { return juce::var(VelumbraEffect::colorEnhanceStrengthGlobal); }},
        {"artisticFinishStrengthGlobal",
         [](const VelumbraEffect&) { return juce::var(VelumbraEffect::artisticFinishStrengthGlobal); }},
        {"artisticFinishFilenameGlobal", [](const VelumbraEffect&) { return juce::var(getSharedArtisticFinishName()); }},
    };
    return settings;
}

// The layer's settings are the values stored under their keys.
void expectSettingsAsStored(const VelumbraEffect& effect, const SxPropertySet& stored)
{
    for (const auto& setting : allaPrimaStoredSettings())
    {
        const juce::var value = setting.read(effect);
        // Texts must match exactly. Numbers are compared as floats, since the stored text is
        // parsed as a double, and the fallback of -1 makes a missing key fail for any setting that
        // isn't -1 itself.
        if (value.isString())
            EXPECT_EQ(value.toString(), stored.getValue(setting.key)) << setting.key;
        else
            EXPECT_FLOAT_EQ((float) (double) value, (float) stored.getDoubleValue(setting.key, -1.0)) << setting.key;
    }
}

// The stored layers: a new layer, layers randomised from three seeds, and
// one with every setting, shared setting, brush stroke and detail region set.
const char* const allaPrimaStackNames[] = {"new_layer", "randomized_seed_7", "randomized_seed_42",
                                           "randomized_seed_1234", "every_setting"};

// These values are the ones behind the stored every_setting layer, so changing one here breaks the
// comparison with that file. The function also writes the shared static settings, which outlive
// the layer; callers need AllaPrimaSharedSettingsReset around it.
void makeEverySettingLayer(VelumbraEffect& effect)
{
    effect.seed = 63.5f;
    effect.brushSize = 0.91f;
    effect.brushThickness = 0.12f;
    effect.brushStyle = 7;
    effect.overlayStrength = 0.44f;
    effect.overlayTextureFileName = "Artistic_03";
    effect.variation = 0.77f;
    effect.canvasDepth = 0.08f;
    effect.saturation = 0.66f;
    effect.hueShift = 0.2f;
    effect.strokeColorShift = 0.31f;
    effect.bristleDepth = 0.99f;
    effect.bristleStrength = 0.01f;
    effect.bristleStyle = 1;
    effect.spill = 0.58f;
    effect.initialFill = false;
    effect.detailBrushSize = 0.37f;
    effect.opacity = 0.6f;
    VelumbraEffect::canvasStrengthLinked = true;
    VelumbraEffect::colorEnhanceLinked = true;
    VelumbraEffect::artisticFinishLinked = true;
    VelumbraEffect::canvasStrengthGlobal = 0.12f;
    VelumbraEffect::colorEnhanceStrengthGlobal = 0.87f;
    VelumbraEffect::artisticFinishStrengthGlobal = 0.55f;
    setSharedArtisticFinishName("Artistic_02");
    // The two strokes differ in their points and in each of the three arguments after them, so
    // saving one in place of the other would show.
    effect.getPointMasks().emplace_back(SxStrokePointList{{10.0f, 20.0f}, {30.5f, 40.25f}, {200.0f, 150.0f}},
                                        24.0f, 0.75f, false);
    effect.getPointMasks().emplace_back(SxStrokePointList{{300.0f, 100.0f}, {310.0f, 120.0f}}, 60.0f, 1.0f, true);
    // Gives centres (120, 90) and (220, 90), radii (40, 25) and (40, 35), and orientations 0.3 and
    // 0.6.
    for (int k = 0; k < 2; ++k)
    {
        SxDetailEllipse e;
        e.center = {120.0f + 100.0f * (float) k, 90.0f};
        e.radii = {40.0f, 25.0f + 10.0f * (float) k};
        e.orientation = 0.3 * (k + 1);
        // Called after centre, radii and orientation are set, so that it works from their final
        // values.
        e.updateTransform();
        effect.getEllipses().push_back(e);
    }
}

// Hands back a new layer through the pointer reference, and the caller must delete it. A name that
// fits neither of the first two forms gets the layer with every setting, without a seed being set.
void makeAllaPrimaStack(const juce::String& name, VelumbraEffect*& effect)
{
    if (name == "new_layer")
    {
        // Seeded before the constructor runs, so that random numbers drawn during construction are
        // repeatable too.
        SxSystemRandom::setSeed(1);
        effect = new VelumbraEffect();
    }
    else if (name.startsWith("randomized_seed_"))
    {
        // The seed is the text after the last underscore: randomized_seed_42 gives 42.
        SxSystemRandom::setSeed(name.fromLastOccurrenceOf("_", false, false).getLargeIntValue());
        effect = new VelumbraEffect();
        effect->randomizeSettings();
        // The second call carries on from where the first left the random sequence, so dropping
        // either one would compare a different layer with the stored one.
        effect->randomizeSettings();
    }
    else
    {
        effect = new VelumbraEffect();
        makeEverySettingLayer(*effect);
    }
}
} // namespace

TEST(AllaPrimaSavedStacks, StoredLayersLoadToTheirSettingsAndSaveTheSameKeys)
{
    // Declared first and so destroyed last: the settings reset and the layers go while start-up
    // state still exists.
    const ScopedAppStartup startup;
    const AllaPrimaSharedSettingsReset reset;
    // Lives outside the loop because each layer keeps a pointer to it through its callback.
    WorkingImageCallback working(400, 300);
    for (const char* name : allaPrimaStackNames)
    {
        SCOPED_TRACE(name);
        // Loading writes the shared settings as well, so without this a layer could pass on values
        // left by the one before.
        AllaPrimaSharedSettingsReset::reset();
        const SxPropertySet stored = readAllaPrimaStack(name);
        // Ends the test when the file was unreadable or nearly empty, since comparing against an
        // empty set would say little.
        ASSERT_GT(stored.getPairs().size(), 20);

        // Loaded over a layer with other random settings.
        SxSystemRandom::setSeed(555);
        // Constructed from seed 555, so a setting that loading fails to touch is likely to differ
        // from the stored value and be noticed.
        VelumbraEffect effect;
        effect.callback = &working;
        loadAllaPrima(effect, stored);
        // Checking the fields directly matters because a save alone could hide a mistake: if
        // loading and saving both swapped the same two keys, the saved pairs would still match.
        expectSettingsAsStored(effect, stored);
        expectSameStoredPairs(savedAllaPrima(effect), stored);
    }
}

TEST(AllaPrimaSavedStacks, NewAndRandomizedLayersAreWhatTheyWere)
{
    const ScopedAppStartup startup;
    const AllaPrimaSharedSettingsReset reset;
    WorkingImageCallback working(400, 300);
    for (const char* name : allaPrimaStackNames)
    {
        SCOPED_TRACE(name);
        AllaPrimaSharedSettingsReset::reset();
        VelumbraEffect* made = nullptr;
        makeAllaPrimaStack(name, made);
        // Takes ownership at once, so the layer is freed at the end of each round, before the next
        // reset.
        std::unique_ptr<VelumbraEffect> effect(made);
        effect->callback = &working;
        expectSameStoredPairs(savedAllaPrima(*effect), readAllaPrimaStack(name));
    }
}

TEST(AllaPrimaSavedStacks, MissingKeysTakeTheirLoadingValues)
{
    const ScopedAppStartup startup;
    const AllaPrimaSharedSettingsReset reset;
    // Fixes the random numbers for the layer built next, so whatever loading leaves alone is the
    // same in each run.
    SxSystemRandom::setSeed(99);
    VelumbraEffect effect;
    loadAllaPrima(effect, readAllaPrimaStack("missing_keys"));

    EXPECT_FLOAT_EQ(effect.seed, 12.5f);
    EXPECT_FLOAT_EQ(effect.brushSize, 0.4f);
    EXPECT_EQ(effect.brushStyle, 4);
    EXPECT_EQ(effect.bristleStyle, 2);
    EXPECT_FLOAT_EQ(effect.spill, 0.1f);
    EXPECT_FLOAT_EQ(effect.detailBrushSize, 0.15f);
    EXPECT_EQ(effect.overlayTextureFileName, "Artistic_01");
    EXPECT_FALSE(effect.initialFill);
    // Compared exactly, as these must be plain zeros. The shared canvas strength was reset to 0.3
    // beforehand, so its zero shows that loading wrote it.
    for (const float value : {effect.brushThickness, effect.overlayStrength, effect.variation, effect.canvasDepth,
                              effect.saturation, effect.hueShift, effect.strokeColorShift, effect.bristleDepth,
                              effect.bristleStrength, VelumbraEffect::canvasStrengthGlobal})
        EXPECT_EQ(value, 0.0f);
    // A separate file is needed because saving writes out the filled-in values too, so the result
    // is not the sparse state that was loaded.
    expectSameStoredPairs(savedAllaPrima(effect), readAllaPrimaStack("missing_keys_saved"));
}
