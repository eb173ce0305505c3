// Background Paint on the GPU (Mesa's software renderer): the layers below
// show through until Fill, the smear pass's dab grid, and the seed moving
// both passes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/SpriteSheet.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "image/SxTensorField.h"
#include "layers/EffectSprites.h"
#include "layers/SmudgeEffect.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraBrushStyle.h"
#include "layers/VelumbraEffect.h"
#include "tests/support/ImageComparison.h"

namespace
{
SxImageRgbaBytes* makeSmudgePhoto(int width, int height)
{
    auto* photo = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool disc = (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2)
                              < height * height / 9;
            photo->setPixel(disc ? SxRgbaPixel{255, 220, 60, 40}
                                 : SxRgbaPixel{255, (std::uint8_t) (40 + x), (std::uint8_t) (90 + y / 2), 180},
                            x, y);
        }
    return photo;
}

// Background Paint that keeps a copy of the colour source the main pass
// paints from (the smear, after the colour enhance).
class SmearWatchingEffect : public SmudgeEffect
{
public:
    void recolorImage(SxImageRgbaBytes* colorSource, LayerRenderParams*) override
    {
        smear.reset(colorSource->clone());
    }
    Layer* createInstance() const override { return new SmearWatchingEffect(); }
    std::unique_ptr<SxImageRgbaBytes> smear;
};

class BackgroundPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startBase64Alphabet();
        startGpuRendering();
    }
    void TearDown() override
    {
        setStrokeTensorField({});
        stopGpuRendering();
        stopBase64Alphabet();
    }
};

// The photo, Alla Prima over it and Background Paint on top.
struct SmudgeStack : PhotoPaintingStack
{
    SmudgeStack() : PhotoPaintingStack(makeSmudgePhoto(160, 120), 160, 120)
    {
        SxSystemRandom::setSeed(11);
        below = add<VelumbraEffect>();
        smudge = add<SmearWatchingEffect>();
        SxSystemRandom::setSeedRandomly();
    }

    std::unique_ptr<SxImageRgbaBytes> render() { return renderCopySeeded(5); }

    VelumbraEffect* below = nullptr;
    SmearWatchingEffect* smudge = nullptr;
};
} // namespace

TEST_F(BackgroundPaint, ShowsTheLayerBelowUntilFillThenPaintsEverywhere)
{
    SmudgeStack stack;
    EXPECT_EQ(stack.smudge->getTypeName(), "Background Paint");
    EXPECT_FALSE(stack.smudge->initialFill);
    const auto before = stack.render();
    ASSERT_NE(before, nullptr);
    ASSERT_NE(stack.below->getOutputImage(), nullptr);
    EXPECT_TRUE(sameBytes(*before, *stack.below->getOutputImage()));

    stack.smudge->fillBrushMask();
    const auto filled = stack.render();
    ASSERT_NE(filled, nullptr);
    EXPECT_FALSE(sameBytes(*filled, *stack.below->getOutputImage()));
    // The smear is a painting of the photo, not the photo: its colours are
    // spread across the disc's edge.
    ASSERT_NE(stack.smudge->smear, nullptr);
    EXPECT_FALSE(sameBytes(*stack.smudge->smear, *stack.photo));
    ASSERT_NE(stack.smudge->getPaintImage(), nullptr);
    int painted = 0;
    const SxImageRgbaBytes& paint = *stack.smudge->getPaintImage();
    for (int i = 0; i < paint.getWidth() * paint.getHeight(); ++i)
        painted += paint.getData()[i].alpha > 0 ? 1 : 0;
    EXPECT_GT(painted, paint.getWidth() * paint.getHeight() / 2);
}

TEST_F(BackgroundPaint, SmearDabsAreTwiceTheStyleFactorOfTheLargerSize)
{
    // The grid of the pass follows from the dab size: (size x 30 + 25) x
    // scale x twice the style's size factor, not Alla Prima's (size x 25 + 15).
    for (float brushSize : {0.0f, 0.5f, 1.0f})
    {
        SmudgeStack stack;
        stack.smudge->brushSize = brushSize;
        stack.smudge->brushStyle = 1;
        stack.smudge->fillBrushMask();
        stack.render();

        const VelumbraBrushStyle& style = velumbraBrushStyles[stack.smudge->brushStyle];
        SpriteSheet sheet;
        ASSERT_TRUE(loadBrushSheet(sheet, "Brushes_02", style.sheet, style.atlas, 1.0f));
        const float o = (brushSize * 30.0f + 25.0f) * style.sizeFactor * 2.0f;
        EXPECT_FLOAT_EQ(stack.smudge->getSmearStrokeSize(1.0f, style.sizeFactor), o);
        const float a = sheet.getSmallestFittedExtent({o, o});
        const float d = style.density * (stack.smudge->brushThickness * 0.9f + 0.4f);
        const float v = (stack.smudge->bristleStrength * 0.75f + 0.25f) * style.textureFactor * 0.25f + 1.2f;
        const int cells = (gridCellCount(160, a, v * d) + 2) * (gridCellCount(120, a, v * d) + 2);
        EXPECT_EQ(stack.smudge->getLastSmearDabCount(), cells) << "size " << brushSize;
    }
}

TEST_F(BackgroundPaint, AnotherSeedMovesTheSmearAndTheStrokes)
{
    SmudgeStack stack;
    stack.smudge->fillBrushMask();
    const auto first = stack.render();
    ASSERT_NE(stack.smudge->smear, nullptr);
    const std::unique_ptr<SxImageRgbaBytes> firstSmear(stack.smudge->smear->clone());

    // The same seed repeats both passes.
    stack.smudge->markDirty();
    const auto again = stack.render();
    EXPECT_TRUE(sameBytes(*first, *again));
    EXPECT_TRUE(sameBytes(*firstSmear, *stack.smudge->smear));

    stack.smudge->seed = std::round(stack.smudge->seed) + 1.0f;
    stack.smudge->markDirty();
    const auto moved = stack.render();
    EXPECT_FALSE(sameBytes(*firstSmear, *stack.smudge->smear));
    EXPECT_FALSE(sameBytes(*first, *moved));
}
