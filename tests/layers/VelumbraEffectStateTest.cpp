// Alla Prima's settings: random values, storage, the shared settings, and the
// stored forms of point masks and detail ellipses at other image sizes.
#include <gtest/gtest.h>

#include "PaintingLayerFixtures.h"
#include "foundation/SxProcessGlobals.h"
#include "image/SxStrokePointStorage.h"
#include "layers/VelumbraEffect.h"

namespace
{
// Puts the process-wide settings of the family back after each test.
struct SharedSettingsGuard
{
    // Undoing the changes in a destructor also covers a test that leaves early through a failed
    // ASSERT. These members are static, so without it a load in one test would change what a later
    // test in the same process sees.
    ~SharedSettingsGuard()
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

// Builds an ellipse in working-image pixels. The transform is refreshed last, once centre, radii
// and orientation hold their final values.
SxDetailEllipse makeEllipse(float cx, float cy, float rx, float ry, double orientation = 0.0)
{
    SxDetailEllipse e;
    e.center = {cx, cy};
    e.radii = {rx, ry};
    e.orientation = orientation;
    e.feather = 0.4;
    e.updateTransform();
    return e;
}
} // namespace

// Runs randomizeSettings twenty times on one effect, so every round starts from the values the
// previous one left. The five fields set up front must come through all rounds unchanged.
TEST(VelumbraEffectSettings, RandomValuesStayInTheirRangesAndLeaveTheFixedOnes)
{
    SeededSystemRandom seeded;
    VelumbraEffect effect;
    effect.brushStyle = 7;
    effect.bristleStyle = 1;
    effect.strokeColorShift = 0.4f;
    effect.hueShift = 0.2f;
    effect.initialFill = false;

    const VelumbraEffect& e = effect;
    for (int round = 0; round < 20; ++round)
    {
        // The five values are compared as a whole, so a single one may repeat by chance; the check
        // fails only if none of them changed.
        const float before[] = {e.seed, e.brushSize, e.brushThickness, e.detailBrushSize, e.spill};
        effect.randomizeSettings();
        const float after[] = {e.seed, e.brushSize, e.brushThickness, e.detailBrushSize, e.spill};
        EXPECT_NE(std::vector<float>(before, before + 5), std::vector<float>(after, after + 5));

        EXPECT_GE(e.seed, 0.0f);
        EXPECT_LT(e.seed, 100.0f);
        EXPECT_GE(e.brushSize, 0.25f);
        EXPECT_LT(e.brushSize, 0.6f);
        EXPECT_GE(e.brushThickness, 0.5f);
        EXPECT_GE(e.detailBrushSize, 0.05f);
        EXPECT_LT(e.detailBrushSize, 0.4f);
        EXPECT_GE(e.spill, 0.2f);
        EXPECT_LT(e.spill, 0.6f);
        EXPECT_LT(e.saturation, 0.35f);
        // The overlay is either switched off at exactly 0 or lies in 0.2 up to but not including
        // 0.5. A value such as 0.1 belongs to neither case and fails.
        EXPECT_TRUE(e.overlayStrength == 0.0f || (e.overlayStrength >= 0.2f && e.overlayStrength < 0.5f));

        EXPECT_EQ(e.brushStyle, 7);
        EXPECT_EQ(e.bristleStyle, 1);
        EXPECT_EQ(e.strokeColorShift, 0.4f);
        EXPECT_EQ(e.hueShift, 0.2f);
        EXPECT_FALSE(e.initialFill);
    }
}

// Constructing an effect draws from the process-wide generator, so the seed is set again before
// the second one; otherwise b would continue the sequence where a stopped. The generator is
// reseeded randomly before the checks so that later tests do not inherit 99.
TEST(VelumbraEffectSettings, TheSameSystemSeedGivesTheSameNewLayer)
{
    SxSystemRandom::setSeed(99);
    VelumbraEffect a;
    SxSystemRandom::setSeed(99);
    VelumbraEffect b;
    SxSystemRandom::setSeedRandomly();
    EXPECT_EQ(saved(a).getPairs(), saved(b).getPairs());
    EXPECT_EQ(a.brushStyle, 1);
    EXPECT_EQ(a.bristleStyle, 0);
    EXPECT_TRUE(a.initialFill);
}

// Compares two saved sets instead of single fields, so any key that changes on the way through
// load shows up. Both effects use the same 400 x 300 working image because ellipses are scaled on
// storing and again on loading; with different sizes the pixel values would not come back.
TEST(VelumbraEffectSettings, SaveAndLoadGiveTheSameSet)
{
    SharedSettingsGuard guard;
    WorkingImageCallback working(400, 300);
    VelumbraEffect effect;
    effect.callback = &working;
    effect.brushStyle = 9;
    effect.bristleStyle = 1;
    effect.strokeColorShift = 0.3f;
    effect.initialFill = false;
    effect.getPointMasks().emplace_back(SxStrokePointList{{10.0f, 20.0f}, {30.0f, 40.0f}}, 25.0f, 0.75f, true);
    effect.getEllipses().push_back(makeEllipse(100.0f, 120.0f, 50.0f, 40.0f, 0.25));
    effect.getEllipses().push_back(makeEllipse(300.0f, 60.0f, 20.0f, 30.0f));
    const SxPropertySet first = saved(effect);

    VelumbraEffect copy;
    copy.callback = &working;
    load(copy, first);
    const SxPropertySet second = saved(copy);
    EXPECT_EQ(first.getPairs(), second.getPairs());

    ASSERT_EQ(copy.getPointMasks().size(), 1u);
    EXPECT_TRUE(copy.getPointMasks()[0].shouldRemove);
    EXPECT_FLOAT_EQ(copy.getPointMasks()[0].brushSize, 25.0f);
    ASSERT_EQ(copy.getEllipses().size(), 2u);
    // The selection of a loaded ellipse does not come from the saved effect: the first stored
    // ellipse is selected and the following ones are not.
    EXPECT_TRUE(copy.getEllipses()[0].selected);
    EXPECT_FALSE(copy.getEllipses()[1].selected);
    EXPECT_NEAR(copy.getEllipses()[0].orientation, 0.25, 1e-6);
}

// Loading an empty set does not give the state of a newly made layer: bristleStyle becomes 2 and
// initialFill false, where the constructor gives 0 and true. The ellipse added beforehand shows
// that load replaces the list even when no ellipse keys are present.
TEST(VelumbraEffectSettings, MissingKeysTakeTheirDefaults)
{
    SharedSettingsGuard guard;
    VelumbraEffect effect;
    effect.getEllipses().push_back(makeEllipse(10.0f, 10.0f, 5.0f, 5.0f));
    load(effect, {});

    EXPECT_EQ(effect.seed, 0.0f);
    EXPECT_EQ(effect.brushSize, 0.0f);
    EXPECT_EQ(effect.brushStyle, 0);
    EXPECT_EQ(effect.bristleStyle, 2);
    EXPECT_FLOAT_EQ(effect.spill, 0.1f);
    EXPECT_FLOAT_EQ(effect.detailBrushSize, 0.15f);
    EXPECT_EQ(effect.overlayTextureFileName, "Artistic_01");
    EXPECT_FALSE(effect.initialFill);
    EXPECT_TRUE(effect.getPointMasks().empty());
    EXPECT_TRUE(effect.getEllipses().empty());
    EXPECT_EQ(getSharedArtisticFinishName(), "Artistic_01");
}

// Only .png and .jpg are cut off, in any letter case; another extension such as .tif stays part of
// the name. The layer's own name and the shared one go through the same rule, so each case stores
// the text under both keys.
TEST(VelumbraEffectSettings, OlderFinishFileNamesLoseTheirExtension)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Artistic_04.png", "Artistic_04"}, {"Artistic_04.JPG", "Artistic_04"}, {"Artistic_04.Png", "Artistic_04"},
        {"Artistic_04.tif", "Artistic_04.tif"}, {"Artistic_04", "Artistic_04"}, {"", ""},
    };
    SharedSettingsGuard guard;
    for (const auto& [stored, expected] : cases)
    {
        VelumbraEffect effect;
        SxPropertySet set;
        set.setStringValue("overlayTextureFileName", stored);
        set.setStringValue("artisticFinishFilenameGlobal", stored);
        load(effect, set);
        EXPECT_EQ(effect.overlayTextureFileName, expected) << stored;
        EXPECT_EQ(getSharedArtisticFinishName(), expected) << stored;
    }
}

// The same set is loaded in two ways. The normal load writes the linked values into the static
// settings and leaves the layer's own canvasDepth at 0.1. With keepShared the statics stay alone,
// and the linked values land in the layer's own fields instead: canvasDepth takes the global 0.8,
// not 0.1, and overlayStrength takes 0.6, not 0.2.
TEST(VelumbraEffectSettings, ANormalLoadReplacesTheSharedSettingsAndAKeepSharedLoadDoesNot)
{
    SharedSettingsGuard guard;
    SxPropertySet set;
    set.setFloatValue("canvasDepth", 0.1f);
    set.setBoolValue("canvasStrengthLinked", true);
    set.setFloatValue("canvasStrengthGlobal", 0.8f);
    set.setBoolValue("artisticFinishLinked", true);
    set.setFloatValue("artisticFinishStrengthGlobal", 0.6f);
    set.setStringValue("artisticFinishFilenameGlobal", "Artistic_03");
    set.setFloatValue("overlayStrength", 0.2f);

    VelumbraEffect normal;
    LayerStateOptions options;
    normal.loadState(set, &options);
    EXPECT_TRUE(VelumbraEffect::canvasStrengthLinked);
    EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.8f);
    EXPECT_TRUE(VelumbraEffect::artisticFinishLinked);
    EXPECT_EQ(getSharedArtisticFinishName(), "Artistic_03");
    EXPECT_FLOAT_EQ(normal.canvasDepth, 0.1f);

    // The first load has already changed the statics. They go back to values that differ from the
    // set, otherwise a second load that wrote them would go unnoticed.
    VelumbraEffect::canvasStrengthLinked = false;
    VelumbraEffect::canvasStrengthGlobal = 0.3f;
    VelumbraEffect::artisticFinishLinked = false;
    setSharedArtisticFinishName("Artistic_01");

    VelumbraEffect preview;
    LayerStateOptions keepShared;
    keepShared.keepShared = true;
    preview.loadState(set, &keepShared);
    EXPECT_FALSE(VelumbraEffect::canvasStrengthLinked);
    EXPECT_FLOAT_EQ(VelumbraEffect::canvasStrengthGlobal, 0.3f);
    EXPECT_EQ(getSharedArtisticFinishName(), "Artistic_01");
    EXPECT_FLOAT_EQ(preview.canvasDepth, 0.8f);
    EXPECT_FLOAT_EQ(preview.overlayStrength, 0.6f);
    EXPECT_EQ(preview.overlayTextureFileName, "Artistic_03");
}

// Each axis is scaled on its own to a frame of 1000 x 1000. On 2000 x 1000 the centre (500, 400)
// is stored as 500 x 1000 / 2000 = 250 and 400 x 1000 / 1000 = 400. Loading on 1000 x 500 gives x
// 250 and y 400 x 500 / 1000 = 200, so an ellipse keeps its relative place, while its proportions
// follow the image.
TEST(VelumbraEffectStorage, EllipsesAreStoredInAThousandSquareFrame)
{
    WorkingImageCallback working(2000, 1000);
    VelumbraEffect effect;
    effect.callback = &working;
    effect.getEllipses().push_back(makeEllipse(500.0f, 400.0f, 100.0f, 50.0f));
    const SxPropertySet set = saved(effect);

    // The first ellipse uses the bare key names; the ones after it append their index, as in
    // "ellipseXValue1".
    EXPECT_FLOAT_EQ(floatAt(set, "ellipseXValue"), 250.0f);
    EXPECT_FLOAT_EQ(floatAt(set, "ellipseYValue"), 400.0f);
    EXPECT_FLOAT_EQ(floatAt(set, "ellipseRadiusXValue"), 50.0f);
    EXPECT_FLOAT_EQ(floatAt(set, "ellipseRadiusYValue"), 50.0f);
    EXPECT_EQ(set.getIntValue("numberEllipses", 0), 1);
    // The layer's own ellipse is left as it was.
    EXPECT_FLOAT_EQ(effect.getEllipses()[0].center.x, 500.0f);

    WorkingImageCallback smaller(1000, 500);
    VelumbraEffect loaded;
    loaded.callback = &smaller;
    load(loaded, set);
    ASSERT_EQ(loaded.getEllipses().size(), 1u);
    const SxDetailEllipse& e = loaded.getEllipses()[0];
    EXPECT_FLOAT_EQ(e.center.x, 250.0f);
    EXPECT_FLOAT_EQ(e.center.y, 200.0f);
    EXPECT_FLOAT_EQ(e.radii.x, 50.0f);
    EXPECT_FLOAT_EQ(e.radii.y, 25.0f);
    EXPECT_TRUE(e.selected);
    // The feather of 0.4 set by makeEllipse does not travel with the stored ellipse; a loaded one
    // has 0.
    EXPECT_EQ(e.feather, 0.0);
}

TEST(VelumbraEffectStorage, NoEllipsesWriteNoEllipseKeys)
{
    VelumbraEffect effect;
    const SxPropertySet set = saved(effect);
    for (const auto& key : set.getPairs().getAllKeys())
        EXPECT_FALSE(key.startsWith("ellipse") || key == "numberEllipses" || key == "mOrientation") << key;
}

// The working image is 1000 x 1000, so stored and loaded coordinates are equal and the numbers can
// be compared directly.
TEST(VelumbraEffectStorage, EllipseListsBeyondTheFirst)
{
    WorkingImageCallback working(1000, 1000);
    SxPropertySet set;
    // A first ellipse with a zero radius is dropped; the others are kept.
    set.setFloatValue("ellipseXValue", 10.0f);
    set.setFloatValue("ellipseRadiusXValue", 0.0f);
    set.setFloatValue("ellipseRadiusYValue", 5.0f);
    // The count includes the first ellipse, which has no suffix, so 3 covers the bare keys and the
    // suffixes 1 and 2.
    set.setIntValue("numberEllipses", 3);
    for (int k = 1; k < 3; ++k)
    {
        const juce::String n(k);
        set.setFloatValue("ellipseXValue" + n, 100.0f * (float) k);
        set.setFloatValue("ellipseRadiusXValue" + n, 20.0f);
        set.setFloatValue("ellipseRadiusYValue" + n, 10.0f);
    }
    VelumbraEffect effect;
    effect.callback = &working;
    load(effect, set);
    ASSERT_EQ(effect.getEllipses().size(), 2u);
    EXPECT_FLOAT_EQ(effect.getEllipses()[0].center.x, 100.0f);
    EXPECT_FLOAT_EQ(effect.getEllipses()[1].center.x, 200.0f);
    // The selection belongs to the ellipse under the bare keys. When that one is dropped, the next
    // one does not take it over.
    EXPECT_FALSE(effect.getEllipses()[0].selected);

    // A count larger than what is stored stops at the last stored ellipse.
    set.setIntValue("numberEllipses", 1000000);
    // This loads into the same effect again, so a size of 2 also shows that the earlier ellipses
    // were replaced and not added to.
    load(effect, set);
    EXPECT_EQ(effect.getEllipses().size(), 2u);
}

// Point masks stored with the size of the document they were drawn on scale
// to the working image; without that size they keep their coordinates. A
// missing opacity reads as 0.5, and a damaged count never makes records that
// are not stored.
TEST(VelumbraEffectStorage, PointMasksFollowTheWorkingImageSize)
{
    // The expected opacity doubles as the stored one when withOpacity is set. Without it the key
    // is never written, and 0.5 is the value load has to supply.
    struct Case
    {
        const char* name;
        bool withDocumentSize, withOpacity;
        SxStrokePointList stored, loaded;
        float brushSize, opacity;
    };
    // From 1000 x 500 to the 2000 x 1000 working image both axes double: (200, 250) becomes (400,
    // 500) and the brush size 40 becomes 80. In the second case nothing is scaled and 40 stays 40.
    const Case cases[] = {
        {"document of 1000 x 500", true, false, {{100.0f, 50.0f}, {200.0f, 250.0f}},
         {{200.0f, 100.0f}, {400.0f, 500.0f}}, 80.0f, 0.5f},
        {"no document size", false, true, {{100.0f, 50.0f}}, {{100.0f, 50.0f}}, 40.0f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxPropertySet set;
        if (c.withDocumentSize)
        {
            set.setFloatValue("docSize.x", 1000.0f);
            set.setFloatValue("docSize.y", 500.0f);
        }
        set.setIntValue("pointMaskListCount", 1);
        saveStrokePoints(c.stored, set, "pointList0");
        set.setFloatValue("brushSize0", 40.0f);
        if (c.withOpacity)
            set.setFloatValue("brushOpacity0", c.opacity);

        WorkingImageCallback working(2000, 1000);
        VelumbraEffect effect;
        effect.callback = &working;
        load(effect, set);
        ASSERT_EQ(effect.getPointMasks().size(), 1u);
        const SxPointMask& mask = effect.getPointMasks()[0];
        EXPECT_FLOAT_EQ(mask.brushSize, c.brushSize);
        EXPECT_FLOAT_EQ(mask.brushOpacity, c.opacity);
        EXPECT_FALSE(mask.shouldRemove);
        // The sizes must match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(mask.points.size(), c.loaded.size());
        for (size_t i = 0; i < c.loaded.size(); ++i)
        {
            EXPECT_FLOAT_EQ(mask.points[i].x, c.loaded[i].x) << i;
            EXPECT_FLOAT_EQ(mask.points[i].y, c.loaded[i].y) << i;
        }

        // A count of 1 << 30 still fits an int. Only record 0 is stored, so the reload must end
        // with one record, replacing the earlier one.
        set.setIntValue("pointMaskListCount", 1 << 30);
        load(effect, set);
        EXPECT_EQ(effect.getPointMasks().size(), 1u);
    }
}

// The factors differ per axis: 400 to 1600 is 4 for x, and 200 to 400 is 2 for y. A brush has a
// single size and follows the width, so 30 becomes 120. No callback is set, because the scale
// comes from the two images passed in.
TEST(VelumbraEffectStorage, RescalingCarriesMasksAndEllipsesBothWays)
{
    VelumbraEffect effect;
    effect.getPointMasks().emplace_back(SxStrokePointList{{100.0f, 100.0f}}, 30.0f, 1.0f, false);
    effect.getEllipses().push_back(makeEllipse(200.0f, 100.0f, 40.0f, 20.0f));
    SxImageRgbaBytes small(400, 200);
    SxImageRgbaBytes large(1600, 400);

    effect.rescaleToImage(&small, &large);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].brushSize, 120.0f);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].points[0].x, 400.0f);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].points[0].y, 200.0f);
    EXPECT_FLOAT_EQ(effect.getEllipses()[0].radii.x, 160.0f);
    EXPECT_FLOAT_EQ(effect.getEllipses()[0].radii.y, 40.0f);

    // restoreScale takes the images in the same order as rescaleToImage and divides the factors
    // out again; swapping the arguments here would enlarge the values a second time.
    effect.restoreScale(&small, &large);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].brushSize, 30.0f);
    EXPECT_FLOAT_EQ(effect.getPointMasks()[0].points[0].x, 100.0f);
    EXPECT_FLOAT_EQ(effect.getEllipses()[0].center.x, 200.0f);
    EXPECT_FLOAT_EQ(effect.getEllipses()[0].radii.y, 20.0f);
}

// Point masks and ellipses hold pixel coordinates of the image they were made on, so both lists
// are emptied when the source image is replaced.
TEST(VelumbraEffectStorage, ANewPhotoDropsTheBrushEditsAndEllipses)
{
    VelumbraEffect effect;
    effect.getPointMasks().emplace_back(SxStrokePointList{{1.0f, 1.0f}}, 3.0f, 1.0f, false);
    effect.getEllipses().push_back(makeEllipse(2.0f, 2.0f, 1.0f, 1.0f));
    SxImageRgbaBytes photo(10, 10);
    effect.sourceImageChanged(&photo, false);
    EXPECT_TRUE(effect.getPointMasks().empty());
    EXPECT_TRUE(effect.getEllipses().empty());
}
