// Tache: its settings, the angle spread of its strokes, its relief pass,
// its paintings and its Stroke Angle control.
#include <gtest/gtest.h>

#include <cmath>

#include "PaintingLayerFixtures.h"
#include "StylePaintingFixtures.h"
#include "gpu/SpriteSheet.h"
#include "layers/EffectSprites.h"
#include "layers/LayerRenderParams.h"
#include "layers/VelumbrionEffect.h"
#include "tests/support/ComponentSearch.h"
#include "tests/support/ImageComparison.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

// One layer writes the property set and a second one reads it, so a value still held by the saving
// layer cannot hide a key that was never written.
TEST(TacheSettings, ANewLayerFollowsTheFieldAndTheSpreadIsSavedAfterAllaPrimasKeys)
{
    SeededSystemRandom seeded;
    VelumbrionEffect effect;
    EXPECT_EQ(effect.strokeAngleAdjust, 0.0f);
    EXPECT_EQ(effect.getTypeName(), "Tache");
    EXPECT_EQ(effect.getCategoryName(), "Tache");
    EXPECT_FALSE(effect.usesDetailEllipses());

    effect.strokeAngleAdjust = -0.125f;
    effect.brushSize = 0.8f;
    SxPropertySet set = saved(effect);
    // The keys are spelled out because saved documents depend on them: the spread is stored under
    // its field name, but the brush size under "mBrushSize".
    EXPECT_FLOAT_EQ(floatAt(set, "strokeAngleAdjust"), -0.125f);
    EXPECT_FLOAT_EQ(floatAt(set, "mBrushSize"), 0.8f);

    VelumbrionEffect loaded;
    load(loaded, set);
    EXPECT_FLOAT_EQ(loaded.strokeAngleAdjust, -0.125f);
    EXPECT_FLOAT_EQ(loaded.brushSize, 0.8f);

    // A state saved by Alla Prima has no spread.
    set.removeValue("strokeAngleAdjust");
    // The layer still holds -0.125 from the load before, so the expected zero shows that a missing
    // key resets the spread instead of leaving the old value.
    load(loaded, set);
    EXPECT_EQ(loaded.strokeAngleAdjust, 0.0f);
}

TEST(TacheSettings, RandomSettingsGiveBroadThickStrokesOfStyleEightAndASmallSpreadOfEitherSide)
{
    SeededSystemRandom seeded(99);
    VelumbrionEffect effect;
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 40; ++i)
    {
        // The same layer is used for all 40 rounds, so a setting that was not drawn again would
        // keep its last value.
        effect.randomizeSettings();
        EXPECT_EQ(effect.brushStyle, 8);
        EXPECT_GE(effect.brushSize, 0.65f);
        EXPECT_LE(effect.brushSize, 1.0f);
        EXPECT_GE(effect.brushThickness, 0.7f);
        EXPECT_GE(effect.canvasDepth, 0.5f);
        EXPECT_LE(effect.canvasDepth, 0.75f);
        EXPECT_GE(effect.bristleDepth, 0.5f);
        EXPECT_GE(effect.bristleStrength, 0.5f);
        // The size is checked without its sign, and the two flags collect the signs over the
        // rounds. A spread of exactly zero counts for neither side.
        EXPECT_LE(std::abs(effect.strokeAngleAdjust), 0.15f);
        negative = negative || effect.strokeAngleAdjust < 0.0f;
        positive = positive || effect.strokeAngleAdjust > 0.0f;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

// Reseeding with 11 makes the next number known. Comparing the number that follows a call with the
// first or second of the sequence tells how many the call used up, which keeps the later strokes'
// random numbers the same whatever the spread is.
TEST(TacheStrokes, EveryStrokeDrawsOneNumberForItsSpreadEvenWithoutSpread)
{
    seedSharedRandom(11);
    const float first = nextSharedRandomFloat();
    const float second = nextSharedRandomFloat();

    // Alla Prima draws nothing: the next number is still the first.
    VelumbraEffect allaPrima;
    seedSharedRandom(11);
    EXPECT_EQ(allaPrima.adjustStrokeAngle(0.5f), 0.5f);
    EXPECT_EQ(nextSharedRandomFloat(), first);

    struct Case
    {
        float adjust;
        float expected;
    };
    // The draw is mapped by draw * 0.8 - 0.4 and then multiplied by the spread. A draw of 0.75
    // gives 0.2, so a spread of 0.1 turns 0.5 into 0.52 and a spread of -0.1 turns it into 0.48; a
    // draw of 0.5 leaves the angle alone.
    const Case cases[] = {{0.0f, 0.5f},
                          {0.1f, 0.5f + (first * 0.8f - 0.4f) * 0.1f},
                          {-0.1f, 0.5f - (first * 0.8f - 0.4f) * 0.1f}};
    for (const auto& c : cases)
    {
        VelumbrionEffect tache;
        tache.strokeAngleAdjust = c.adjust;
        seedSharedRandom(11);
        EXPECT_FLOAT_EQ(tache.adjustStrokeAngle(0.5f), c.expected) << c.adjust;
        EXPECT_EQ(nextSharedRandomFloat(), second) << c.adjust;
    }
}

TEST(TacheRelief, DabSizesFollowTheBrushStyle)
{
    struct Case
    {
        int style;
        float expected; // brush size 0.5, scale 2
    };
    // With size 0.5 and scale 2, styles 9 and 10 give (22.5 + 20) * 2 * 0.2 = 17. The others start
    // from (12.5 + 15) * 2 = 55, which style 8 cuts to 11, styles 7 and 6 to 27.5, and style 3
    // keeps whole.
    const Case cases[] = {{9, (0.5f * 45.0f + 20.0f) * 2.0f * 0.2f},
                          {10, (0.5f * 45.0f + 20.0f) * 2.0f * 0.2f},
                          {8, (0.5f * 25.0f + 15.0f) * 2.0f * 0.2f},
                          {7, (0.5f * 25.0f + 15.0f) * 2.0f * 0.5f},
                          {6, (0.5f * 25.0f + 15.0f) * 2.0f * 0.5f},
                          {3, (0.5f * 25.0f + 15.0f) * 2.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(VelumbrionEffect::getReliefDabSize(c.style, 0.5f, 2.0f), c.expected) << c.style;
}

TEST(TacheRelief, LightsThePaintingWhateverTheBristleStyleAndOnPaintingsOfOneRow)
{
    // The session is declared first so that it is destroyed last, after the lock and the sprite
    // sheet.
    const StyleGpuSession gpu;
    const ScopedGpuRender lock;
    SpriteSheet sheet;
    ASSERT_TRUE(loadBrushSheet(sheet, "Brushes_02", "Brushes_06", "Brushes_06_Atlas", 1.0f));

    struct Case
    {
        int width, height, bristleStyle;
    };
    // Three bristle styles on the same size, then a painting of a single row, where a pixel has no
    // neighbour above or below.
    const Case cases[] = {{96, 64, 0}, {96, 64, 1}, {96, 64, 2}, {60, 1, 0}};
    for (const auto& c : cases)
    {
        SxImageRgbaBytes painting(c.width, c.height);
        painting.fill(SxRgbaPixel{255, 128, 128, 128});
        // The copy is taken before painting because paintStrokes writes into the image it is
        // given.
        const std::unique_ptr<SxImageRgbaBytes> flat(painting.clone());
        LayerRenderParams params;
        params.scale = 1.0f;

        VelumbrionEffect tache;
        tache.bristleStyle = c.bristleStyle;
        tache.brushStyle = 3;
        tache.bristleDepth = 0.8f;
        OwnedSprites strokes; // the painted strokes: none here
        // Reseeding here keeps a case independent of how many numbers the cases before it used.
        seedSharedRandom(5);
        tache.paintStrokes(&painting, strokes.list, &sheet, &params, -1);
        EXPECT_FALSE(sameBytes(painting, *flat)) << c.width << " x " << c.height << ", style " << c.bristleStyle;
    }

    // Alla Prima's own pass lights only the smooth bristles.
    SxImageRgbaBytes painting(96, 64);
    painting.fill(SxRgbaPixel{255, 128, 128, 128});
    const std::unique_ptr<SxImageRgbaBytes> flat(painting.clone());
    VelumbraEffect allaPrima;
    allaPrima.bristleStyle = 0;
    LayerRenderParams params;
    // The same flat grey with no strokes must come out byte for byte unchanged, which shows that
    // the changes found above come from Tache's relief and not from painting code the two styles
    // share.
    allaPrima.paintStrokes(&painting, {}, &sheet, &params, -1);
    EXPECT_TRUE(sameBytes(painting, *flat));
}

TEST(TachePainting, TheSameSeedsPaintTheSameBytesUnlikeAllaPrima)
{
    const StyleGpuSession gpu;
    std::unique_ptr<SxImageRgbaBytes> first;
    {
        // The first stack is gone before the second is built, so nothing but the seeds can make
        // them agree: system seed 7 fixes the settings in the constructor, and renderCopy seeds
        // the stroke numbers with 3. The result is a clone and outlives its stack.
        StylePaintingStack<VelumbrionEffect> stack;
        first = stack.renderCopy();
    }
    StylePaintingStack<VelumbrionEffect> stack;
    const auto second = stack.renderCopy();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(sameBytes(*first, *second));

    // Building a stack replaces the shared stroke tensor field, so a stack has to be rendered
    // before one with another photo is built.
    StylePaintingStack<VelumbraEffect> allaPrima;
    const auto other = allaPrima.renderCopy();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(sameBytes(*first, *other));

    // A painting two pixels high still paints.
    StylePaintingStack<VelumbrionEffect> thin(64, 2);
    // At height 2 the photo has no green band, since y > 2 * 3 / 4 = 1 is never true, and the disc
    // shrinks to the one pixel at (22, 1).
    const auto strip = thin.renderCopy();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getHeight(), 2);
}

TEST(TacheControls, TheStrokeAngleSliderShowsTheSpreadsSizeAndKeepsItsSide)
{
    juce::ScopedJuceInitialiser_GUI gui;
    StyleControlsHost host;
    StackFixture stack(40, 30);
    auto* effect = stack.add<VelumbrionEffect>();
    // From here undo steps are counted by the host, while render requests still arrive at the
    // stack's manager callback.
    effect->callback = &host;
    effect->strokeAngleAdjust = -0.12f;
    effect->buildControls();
    effect->buildToolButtons();

    SxMainTabComponent& page = *effect->getTabPages().front();
    auto* slider = dynamic_cast<SxSlider*>(findDescendantNamed(page, "strokeAngleSlider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_NEAR(slider->slider->getValue(), 0.12, 1e-6);
    EXPECT_EQ(slider->slider->getMinimum(), 0.0);
    EXPECT_EQ(slider->slider->getMaximum(), 1.0);

    // The synchronous notification runs the listeners before setValue returns, so the results can
    // be checked at once. The slider has no sign of its own: 0.3 becomes -0.3 because the spread
    // was negative.
    slider->slider->setValue(0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(effect->strokeAngleAdjust, -0.3f);
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_EQ(stack.managerCallback.renderRequests, 1);

    // Loading shows the loaded spread.
    SxPropertySet set = saved(*effect);
    set.setFloatValue("strokeAngleAdjust", 0.05f);
    // The slider found earlier is read again afterwards, so loading has to update the existing
    // control. The spread also changes side here, from -0.3 to 0.05.
    load(*effect, set);
    EXPECT_NEAR(slider->slider->getValue(), 0.05, 1e-6);

    // No detail ellipses: the tool row has the two brushes only.
    juce::StringArray tools;
    for (auto* tool : effect->getTools())
        tools.add(tool->getName());
    EXPECT_EQ(tools.joinIntoString(","), "brushOnTool,brushOffTool");

    // The stack lives until the end of the test, so its controls are destroyed by hand before the
    // look they share is released.
    effect->destroyControls();
    SxSliderLookAndFeel::releaseSharedInstance();
    releaseProcessResourcePack();
}
