// Aged Paint: the crack simulation (repeatable, seeded by variation, led by
// the photo's brightness and the settings), the relief and colour composite,
// the split render, the brush-mask history and the stored state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>

#include "PaintingLayerFixtures.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxCrackBrush.h"
#include "image/SxImageAlphaByte.h"
#include "layers/AgedPaint.h"
#include "layers/SplitRenderWorker.h"
#include "tests/support/ImageComparison.h"

namespace
{
// An Aged Paint layer with fixed settings and access to its images.
class TestAgedPaint : public AgedPaint
{
public:
    // The base constructor draws random settings, as RandomSettingsStayInTheirRanges shows, so the
    // values that shape the cracks and the colour are pinned here. Without that, two test layers
    // would differ before a test changed anything.
    TestAgedPaint()
    {
        crackStyle = 0;
        spacing = 1.0f;
        branching = 1.0f;
        irregularity = 0.3f;
        alignment = 0.5f;
        paintSensitivity = 0.5f;
        depth = 0.8f;
        variation = 0.0f;
        direction = 0.0f;
        // Pixels are written alpha first: this is alpha 255, red 40, green 20, blue 10. The
        // stored-state test reads red back as 40.
        shadowColor = SxRgbaPixel{255, 40, 20, 10};
        shadowColorStrength = 1.0f;
        opacity = 1.0f;
    }
    using AgedPaint::agedColour;
    using AgedPaint::brushMask;
    using AgedPaint::reliefMap;
};

// The photo and the render of one layer over it.
struct AgedRender
{
    // One flat colour gives the photo the same brightness everywhere, so differences between
    // renders come from the layer's settings and not from details in the picture.
    explicit AgedRender(int width = 240, int height = 160, SxRgbaPixel colour = SxRgbaPixel{255, 200, 190, 180})
        : photo(new SxImageRgbaBytes(width, height))
    {
        photo->fill(colour);
    }

    // Marks the layer dirty before each render, so that a run after a changed setting is not
    // answered from the cache. The image returned stays the layer's own and is written again by
    // later renders; a test that compares two renders has to copy the first.
    SxImageRgbaBytes* run(AgedPaint& layer, float scale = 1.0f, SxFloatRect dirty = {})
    {
        LayerRenderParams params;
        params.inputImage = photo.get();
        params.baseImage = photo.get();
        params.scale = scale;
        params.dirtyRect = dirty;
        layer.markDirty();
        return layer.renderWithCache(&params);
    }

    SxHeld<SxImageRgbaBytes> photo;
};

// A copy of a relief map.
std::unique_ptr<SxImageAlphaByte> agedReliefCopy(const SxImageAlphaByte& relief)
{
    // The layer draws its next relief into its own map, so a comparison across two runs needs
    // pixels that the second run can't touch.
    auto copy = std::make_unique<SxImageAlphaByte>(relief.getWidth(), relief.getHeight());
    copy->copyPixelsFrom(&relief);
    return copy;
}

int countCrackPixels(const SxImageAlphaByte& relief)
{
    // 125 is the relief's flat value, so both raised and lowered pixels count. A map without
    // cracks gives exactly 0.
    int n = 0;
    for (int i = 0; i < relief.getWidth() * relief.getHeight(); ++i)
        n += relief.getData()[i] != 125;
    return n;
}

// Sums of the relief's changes along x and along y: cracks running along x
// change it mostly from row to row.
std::pair<double, double> reliefChanges(const SxImageAlphaByte& relief)
{
    double alongX = 0, alongY = 0;
    // Both loops stop one pixel short, which keeps x + 1 and y + 1 inside the map. The two sums
    // also cover the same pixels this way and can be compared directly.
    for (int y = 0; y + 1 < relief.getHeight(); ++y)
        for (int x = 0; x + 1 < relief.getWidth(); ++x)
        {
            alongX += std::abs(relief.getValue(x + 1, y) - relief.getValue(x, y));
            alongY += std::abs(relief.getValue(x, y + 1) - relief.getValue(x, y));
        }
    return {alongX, alongY};
}
} // namespace

TEST(SxCrackBrush, DabFallsOffQuadraticallyAndVanishesBelowOnePixel)
{
    // Column and row pick the dab pixel to check. For size 4 and softness 1, pixel (1, 2) lies 1
    // from the centre: (1 - 1/2) squared x 255 = 63.75, cut to 63. Pixel (0, 0) lies about 2.8
    // away, outside the radius, and is 0. With softness 0.5, pixel (1, 2) is on the core's edge
    // and keeps 255.
    struct Case
    {
        int size;
        float softness;
        int column, row;
        int expected;
    };
    // Size 4: R 2 around (2, 2); softness 1 has no core, 0.5 a core of radius 1.
    const Case cases[] = {{4, 1.0f, 2, 2, 255}, {4, 1.0f, 1, 2, 63}, {4, 1.0f, 0, 0, 0},
                          {4, 0.5f, 2, 2, 255}, {4, 0.5f, 1, 2, 255}, {4, 0.5f, 0, 2, 0},
                          {0, 1.0f, 0, 0, 0}};
    for (const Case& c : cases)
    {
        SxCrackBrush brush(c.size, c.softness, 1.0f);
        brush.buildDab();
        const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
        // A brush of size 0 still yields a dab of one pixel, whose value is 0, so the caller gets
        // an image that paints nothing.
        EXPECT_EQ(dab->getWidth(), std::max(c.size, 1));
        EXPECT_EQ(dab->getValue(c.column, c.row), c.expected) << c.size << " " << c.softness;
    }
}

TEST(AgedPaint, SameCracksEveryRenderVariationMovesThemColourKeepsThem)
{
    AgedRender scene;
    TestAgedPaint layer;
    scene.run(layer);
    ASSERT_NE(layer.reliefMap, nullptr);
    // Relief and colour are both copied before the next run, because the layer keeps only its
    // latest pair.
    const auto firstReliefCopy = agedReliefCopy(*layer.reliefMap);
    const SxImageAlphaByte& firstRelief = *firstReliefCopy;
    const SxImageRgbaBytes firstColour(*layer.agedColour);
    // The lower bound makes the comparisons below mean something: two flat maps would also be
    // equal.
    EXPECT_GT(countCrackPixels(firstRelief), 200);

    scene.run(layer);
    EXPECT_TRUE(sameBytes(*layer.reliefMap, firstRelief));
    EXPECT_TRUE(sameBytes(*layer.agedColour, firstColour));

    // Only the colour setting changes here, so the relief must come out byte for byte as before
    // while the coloured image must not.
    layer.shadowColor = SxRgbaPixel{255, 0, 90, 200};
    scene.run(layer);
    EXPECT_TRUE(sameBytes(*layer.reliefMap, firstRelief)) << "the colour changes no crack";
    EXPECT_FALSE(sameBytes(*layer.agedColour, firstColour));

    layer.variation = 0.5f;
    scene.run(layer);
    EXPECT_FALSE(sameBytes(*layer.reliefMap, firstRelief));
}

TEST(AgedPaint, PaintSensitivityFollowsThePhotosBrightness)
{
    struct Case
    {
        SxRgbaPixel photo;
        float sensitivity;
        bool cracks;
    };
    // Black with full sensitivity suppresses the cracks, black with sensitivity 0 ignores the
    // brightness and cracks anyway, and white cracks even at full sensitivity.
    const Case cases[] = {{{255, 0, 0, 0}, 1.0f, false},
                          {{255, 0, 0, 0}, 0.0f, true},
                          {{255, 255, 255, 255}, 1.0f, true}};
    for (const Case& c : cases)
    {
        AgedRender scene(240, 160, c.photo);
        TestAgedPaint layer;
        layer.paintSensitivity = c.sensitivity;
        scene.run(layer);
        EXPECT_EQ(countCrackPixels(*layer.reliefMap) > 0, c.cracks) << c.sensitivity;
    }
    // On white the sensitivity changes nothing.
    AgedRender white(240, 160, {255, 255, 255, 255});
    // The layer called full keeps the constructor's sensitivity of 0.5, and none gets 0. Equal
    // maps show that the setting drops out where the photo is brightest.
    TestAgedPaint full, none;
    none.paintSensitivity = 0.0f;
    white.run(full);
    const auto fullRelief = agedReliefCopy(*full.reliefMap);
    white.run(none);
    EXPECT_TRUE(sameBytes(*none.reliefMap, *fullRelief));
}

TEST(AgedPaint, LinearCracksRunAlongTheirDirection)
{
    AgedRender scene;
    TestAgedPaint alongX, alongY;
    // 1.5707964 is a quarter turn in radians, so the second layer's cracks should run down the
    // image instead of across it.
    alongY.direction = 1.5707964f;
    scene.run(alongX);
    const auto [xChangesOfX, yChangesOfX] = reliefChanges(*alongX.reliefMap);
    EXPECT_GT(yChangesOfX, xChangesOfX);
    scene.run(alongY);
    const auto [xChangesOfY, yChangesOfY] = reliefChanges(*alongY.reliefMap);
    // The two checks so far compare the sums within one map. The last one divides the two
    // balances, so a general lean towards one axis, present in both maps, cancels out.
    EXPECT_GT(xChangesOfY, yChangesOfY);
    // Wobble and the branches (which run across) blur it; turning the
    // direction by a quarter still turns the balance clearly.
    EXPECT_GT((yChangesOfX / xChangesOfX) / (yChangesOfY / xChangesOfY), 1.2);
}

TEST(AgedPaint, FullAlignmentPutsTheSeedsOnTheGrid)
{
    const SxImageRgbaBytes photo(240, 160);
    for (float alignment : {1.0f, 0.5f})
    {
        TestAgedPaint layer;
        layer.crackStyle = 1;
        layer.alignment = alignment;
        // Setup and seeding are called directly, without a render, so the positions are seen
        // before any crack grows away from its seed.
        const AgedPaint::CrackSetup setup = layer.makeCrackSetup(240, 160);
        int next = 0;
        const auto cracks = layer.seedCracks(setup, photo, next);
        ASSERT_GT(cracks.size(), 4u);
        // The counter passed in starts at 0 and has to end at the number of cracks seeded.
        EXPECT_EQ(next, (int) cracks.size());
        bool onGrid = true;
        for (const auto& c : cracks)
        {
            // Adding the offset and dividing by the step turns a position into grid units, where a
            // seed on the grid has whole numbers. The tolerance of 0.001 absorbs float rounding.
            const float column = (c.position.x + setup.offX) / setup.stepX;
            const float row = (c.position.y + setup.offY) / setup.stepY;
            onGrid = onGrid && std::abs(column - std::round(column)) < 1e-3f
                     && std::abs(row - std::round(row)) < 1e-3f;
        }
        // At alignment 1 every seed must sit on the grid. At 0.5 one seed off it is enough, which
        // shows that the setting really moves seeds.
        EXPECT_EQ(onGrid, alignment == 1.0f) << alignment;
    }
}

TEST(AgedPaint, CompositeOfReliefAndColour)
{
    // 127 leaves the colour; the flat 125 lowers it by 2 at full weight; no
    // cracks below a third of the render scale.
    AgedRender scene(64, 48);
    TestAgedPaint layer;
    SxImageRgbaBytes* out = scene.run(layer, 0.3f);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(countCrackPixels(*layer.reliefMap), 0);
    // Worked through for red: 200 + (125 - 127) = 198. Green and blue fall by the same 2, and
    // alpha stays 255.
    EXPECT_EQ(out->getPixel(10, 10), (SxRgbaPixel{255, 198, 188, 178}));

    // The map is filled by hand and only renderRegion is called, so no new simulation overwrites
    // it. The result lands in the same image that out points to.
    layer.reliefMap->fill(127);
    LayerRenderParams params;
    params.inputImage = scene.photo.get();
    params.baseImage = scene.photo.get();
    layer.renderRegion(params, SxFloatRect::ofImage(64, 48));
    EXPECT_EQ(out->getPixel(10, 10), scene.photo->getPixel(10, 10));

    // Half opacity halves the relief step.
    layer.reliefMap->fill(125);
    // The step is now 0.5 x (125 - 127) = -1, so red goes from 200 to 199.
    layer.opacity = 0.5f;
    layer.renderRegion(params, SxFloatRect::ofImage(64, 48));
    EXPECT_EQ(out->getPixel(10, 10), (SxRgbaPixel{255, 199, 189, 179}));
}

TEST(AgedPaint, TransparentInputTakesNoColourAndDropsTheChannels)
{
    AgedRender scene(240, 160, {0, 200, 190, 180});
    TestAgedPaint layer;
    SxImageRgbaBytes* out = scene.run(layer);
    // Checks each pixel, because where the cracks lie is not known in advance and a single
    // coloured one would break the rule.
    for (int i = 0; i < 240 * 160; ++i)
        ASSERT_EQ(layer.agedColour->getData()[i].alpha, 0);
    // At alpha 0 the relief adds nothing, but the neutral 127 is still taken off: 200 - 127 = 73,
    // 190 - 127 = 63 and 180 - 127 = 53.
    EXPECT_EQ(out->getPixel(100, 70), (SxRgbaPixel{0, 73, 63, 53}));
}

TEST(AgedPaint, MaskLimitsTheCracksAndClearShowsTheInput)
{
    // Below a third of the render scale the relief is flat (125): where the
    // mask is full the composite lowers the channels by 2.
    AgedRender scene(64, 48);
    TestAgedPaint layer;
    // With no initial fill and no strokes the mask is empty, so the output must equal the photo
    // byte for byte.
    layer.initialFill = false;
    SxImageRgbaBytes* out = scene.run(layer, 0.3f);
    EXPECT_TRUE(sameBytes(*out, *scene.photo));

    // A stroke brings the effect back where it was painted only.
    layer.getPointMasks().emplace_back(SxStrokePointList{{10.0f, 10.0f}, {14.0f, 10.0f}}, 8.0f, 1.0f, false);
    out = scene.run(layer, 0.3f);
    // (10, 10) is on the stroke's line, and (50, 40) is far beyond the reach of a brush of size 8.
    EXPECT_EQ(out->getPixel(10, 10).red, 198);
    EXPECT_EQ(out->getPixel(50, 40), scene.photo->getPixel(50, 40));

    // Inverting the history swaps painted and unpainted parts.
    layer.invertBrushMask();
    out = scene.run(layer, 0.3f);
    EXPECT_EQ(out->getPixel(10, 10), scene.photo->getPixel(10, 10));
    EXPECT_EQ(out->getPixel(50, 40).red, 198);
}

TEST(AgedPaint, NewLayerCoversTheImageUntilClear)
{
    AgedRender scene(64, 48);
    // The plain class is used so that the constructor's own initial fill is what gets tested.
    // Opacity has to be set to 1, since a lower value would shrink the step of 2 behind the
    // expected 198.
    AgedPaint layer;
    layer.opacity = 1.0f;
    EXPECT_TRUE(layer.initialFill);
    EXPECT_EQ(scene.run(layer, 0.3f)->getPixel(30, 30).red, 198);

    layer.getPointMasks().emplace_back(SxStrokePointList{{10.0f, 10.0f}}, 8.0f, 1.0f, false);
    // Clearing has to drop the strokes and the initial fill together; if either stayed, part of
    // the effect would still show in the last render.
    layer.clearBrushMask();
    EXPECT_FALSE(layer.initialFill);
    EXPECT_TRUE(layer.getPointMasks().empty());
    EXPECT_TRUE(sameBytes(*scene.run(layer, 0.3f), *scene.photo));
}

TEST(AgedPaint, SplitRenderEqualsOneThread)
{
    AgedRender scene;
    TestAgedPaint layer;
    setSplitRenderProcessorCount(1);
    SxHeld<SxImageRgbaBytes> single(new SxImageRgbaBytes(*scene.run(layer, 1.0f, {3, 17, 200, 140})));
    for (SxFloatRect rect : {SxFloatRect{3, 17, 200, 140}, SxFloatRect{0, 0, 239, 159}, SxFloatRect{5, 30, 9, 30}})
    {
        setSplitRenderProcessorCount(1);
        // The one-thread result is copied because the render with eight processors writes into the
        // layer's same image.
        SxHeld<SxImageRgbaBytes> one(new SxImageRgbaBytes(*scene.run(layer, 1.0f, rect)));
        setSplitRenderProcessorCount(8);
        EXPECT_TRUE(sameBytes(*scene.run(layer, 1.0f, rect), *one));
    }
    // The processor count is shared by the whole process; left at 8 it would carry over into the
    // tests that follow.
    setSplitRenderProcessorCount(0);
}

TEST(AgedPaint, RandomSettingsStayInTheirRanges)
{
    // Seeding makes the fifty draws repeatable, so a value out of range turns up in every run or
    // in none.
    SeededSystemRandom seeded;
    for (int i = 0; i < 50; ++i)
    {
        AgedPaint layer;
        EXPECT_TRUE(layer.crackStyle == 0 || layer.crackStyle == 1);
        for (float v : {layer.spacing, layer.branching, layer.irregularity, layer.alignment, layer.paintSensitivity,
                        layer.depth, layer.shadowColorStrength})
        {
            EXPECT_GE(v, 0.2f);
            EXPECT_LE(v, 0.7f);
        }
        EXPECT_FLOAT_EQ(layer.direction, 1.5707964f);
    }
}

TEST(AgedPaint, StateRoundTripsAndAMissingDirectionReadsZero)
{
    WorkingImageCallback working(200, 100);
    TestAgedPaint layer;
    layer.callback = &working;
    // These values differ from those the test constructor sets, so finding them in the copy proves
    // they were loaded.
    layer.crackStyle = 1;
    layer.spacing = 0.31f;
    layer.direction = 0.7f;
    layer.initialFill = false;
    layer.getPointMasks().emplace_back(SxStrokePointList{{10.0f, 20.0f}, {30.0f, 40.0f}}, 24.0f, 0.5f, true);
    SxPropertySet set = saved(layer);
    // The fallback of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(set.getIntValue("shadowColor.red", -1), 40);
    EXPECT_EQ(set.getIntValue("pointMaskListCount", -1), 1);

    TestAgedPaint copy;
    copy.callback = &working;
    load(copy, set);
    EXPECT_EQ(copy.crackStyle, 1);
    EXPECT_FLOAT_EQ(copy.spacing, 0.31f);
    EXPECT_FLOAT_EQ(copy.direction, 0.7f);
    EXPECT_FALSE(copy.initialFill);
    EXPECT_EQ(copy.shadowColor, layer.shadowColor);
    ASSERT_EQ(copy.getPointMasks().size(), 1u);
    EXPECT_TRUE(copy.getPointMasks()[0].shouldRemove);
    EXPECT_FLOAT_EQ(copy.getPointMasks()[0].brushSize, 24.0f);

    // The copy still holds 0.7 from the first load, so reading 0 shows that a missing key
    // overwrites the old value instead of leaving it.
    set.removeValue("direction");
    load(copy, set);
    EXPECT_EQ(copy.direction, 0.0f);
}

TEST(AgedPaint, HostileStateLoadsBoundedAndRenders)
{
    WorkingImageCallback working(120, 80);
    SxPropertySet set;
    // Each key gets a value beyond its range or not finite; crackStyle 7, for instance, has to
    // come out as 1, the highest style.
    set.setValue("crackStyle", 7);
    set.setValue("spacing", -4.0);
    set.setValue("branching", 1e30);
    set.setValue("irregularity", "nan");
    set.setValue("alignment", 9.0);
    set.setValue("paintSensitivity", 2.0);
    set.setValue("depth", -1.0);
    set.setValue("variation", 3e9);
    set.setValue("shadowColorStrength", 40.0);
    set.setValue("direction", "inf");
    set.setValue("shadowColor.red", 9999);
    set.setValue("pointMaskListCount", 2000000000);
    set.setValue("docSize.x", 120.0);
    set.setValue("docSize.y", 80.0);
    set.setValue("brushSize1", 1e30);
    set.setValue("brushOpacity1", -3.0);
    set.setStringValue("pointList1", "x");

    TestAgedPaint layer;
    layer.callback = &working;
    load(layer, set);
    EXPECT_EQ(layer.crackStyle, 1);
    // A NaN fails both comparisons, so this loop also catches the irregularity that was given as
    // text.
    for (float v : {layer.spacing, layer.branching, layer.irregularity, layer.alignment, layer.paintSensitivity,
                    layer.depth, layer.variation, layer.shadowColorStrength})
    {
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    EXPECT_TRUE(std::isfinite(layer.direction));
    EXPECT_EQ(layer.shadowColor.red, 255);
    // The count is held to the keys the set holds; missing lists load empty
    // in their places.
    EXPECT_LE(layer.getPointMasks().size(), (size_t) set.getAllProperties().size());
    // Keys count from 0: brushSize1 belongs to the second entry, and the first, which has no keys,
    // still takes its place.
    ASSERT_GE(layer.getPointMasks().size(), 2u);
    // The bound is twice the image's diagonal: for 120 x 80 that is about 2 x 144.2 = 288.4,
    // against the 1e30 in the set.
    EXPECT_LE(layer.getPointMasks()[1].brushSize, 2.0f * std::hypot(120.0f, 80.0f));
    EXPECT_EQ(layer.getPointMasks()[1].brushOpacity, 0.0f);

    AgedRender scene(120, 80);
    EXPECT_NE(scene.run(layer), nullptr);
}
