// The first painting on the GPU (Mesa's software renderer): the default
// stack of a canvas layer and Alla Prima over a small photo, its
// repeatability, the brush mask, the painted edge and the final pass, and
// renders that find resources missing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "PaintingLayerFixtures.h"
#include "StubLayers.h"
#include "foundation/SxBase64.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "image/SxTensorField.h"
#include "layers/CanvasEffect.h"
#include "layers/CanvasEffectV2.h"
#include "layers/DocumentOverlay.h"
#include "layers/SharedStrokeMask.h"
#include "layers/StrokeTensorField.h"
#include "layers/VelumbraEffect.h"
#include "tests/support/ImageComparison.h"
#include "tests/tools/ToolFakes.h"
#include "tools/SxBrushLineTool.h"

namespace
{
// A small photo with forms to follow: a sky gradient, a disc and a dark band.
SxImageRgbaBytes* makePhoto(int width, int height)
{
    auto* photo = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float dx = (float) x - (float) width * 0.35f;
            const float dy = (float) y - (float) height * 0.4f;
            const bool disc = dx * dx + dy * dy < (float) (height * height) * 0.06f;
            const bool band = y > height * 3 / 4;
            SxRgbaPixel p{255, (std::uint8_t) (60 + x % 64), (std::uint8_t) (120 + y), 220};
            if (disc)
                p = SxRgbaPixel{255, 230, 180, 40};
            if (band)
                p = SxRgbaPixel{255, 40, (std::uint8_t) (90 + x / 4), 50};
            photo->setPixel(p, x, y);
        }
    return photo;
}

// The GPU objects, started and stopped as the application does.
class PaintingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startBase64Alphabet();
        startGpuRendering();
    }
    void TearDown() override
    {
        setResourcePackFile({});
        setStrokeTensorField({});
        stopGpuRendering();
        stopBase64Alphabet();
    }
};

// A photo, the brush-direction field of it, and the default stack: a canvas
// layer and Alla Prima above the photo layer, made with seeded random settings.
struct PaintingStack : PhotoPaintingStack
{
    explicit PaintingStack(int width = 128, int height = 96, juce::int64 seed = 7)
        : PhotoPaintingStack(makePhoto(width, height), width, height)
    {
        SxSystemRandom::setSeed(seed);
        canvas = add<CanvasEffectV2>();
        effect = add<VelumbraEffect>();
        SxSystemRandom::setSeedRandomly();
    }

    // Chooses the painted edge's style and picture; the edge mask is built anew.
    void useEdge(int styleMode, const juce::String& edgeName)
    {
        canvas->paintedEdgeStyleMode = styleMode;
        canvas->edgeImageName = edgeName;
        canvas->dropEdgeMask();
    }

    // The finished painting, rendered with the shared stroke generator seeded.
    SxImageRgbaBytes* render(const SxFloatRect* rect = nullptr)
    {
        seedSharedRandom(3);
        return fixture.manager.render(rect, false, false);
    }

    std::unique_ptr<SxImageRgbaBytes> renderCopy() { return renderCopySeeded(3); }

    CanvasEffectV2* canvas = nullptr;
    VelumbraEffect* effect = nullptr;
};

int countAlphaAbove(const SxImageRgbaBytes& image, int level)
{
    int count = 0;
    for (int i = 0; i < image.getWidth() * image.getHeight(); ++i)
        count += image.getData()[i].alpha > level ? 1 : 0;
    return count;
}
} // namespace

TEST(PaintingColourSource, IsThePaintingFittedIntoTheWorkingSize)
{
    struct Case
    {
        int width, height, sourceWidth, sourceHeight;
    };
    const Case cases[] = {{3000, 1000, 1751, 583}, {800, 600, 1751, 1312}, {1751, 1751, 1751, 1751},
                          {1000, 3000, 583, 1751}, {1, 1, 1, 1}};
    const VelumbraEffect effect;
    for (const auto& c : cases)
    {
        int w = 0;
        int h = 0;
        effect.getColourSourceSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.sourceWidth) << c.width << " x " << c.height;
        EXPECT_EQ(h, c.sourceHeight) << c.width << " x " << c.height;
    }
}

TEST_F(PaintingTest, TheSameSeedsPaintTheSameBytes)
{
    std::unique_ptr<SxImageRgbaBytes> first;
    std::unique_ptr<SxImageRgbaBytes> second;
    {
        PaintingStack stack;
        first = stack.renderCopy();
    }
    {
        PaintingStack stack;
        second = stack.renderCopy();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(sameBytes(*first, *second));

        // The painting covers the canvas with strokes, and another stroke
        // seed moves them.
        ASSERT_NE(stack.effect->getPaintImage(), nullptr);
        EXPECT_GT(countAlphaAbove(*stack.effect->getPaintImage(), 0), 128 * 96 / 4);
        stack.effect->seed = std::round(stack.effect->seed) + 1.0f;
        stack.effect->markDirty();
        const auto moved = stack.renderCopy();
        EXPECT_FALSE(sameBytes(*first, *moved));
    }
}

TEST_F(PaintingTest, TheCanvasEdgeIsTheSameWhateverDrewFromTheSharedGeneratorBefore)
{
    // Two fresh stacks, so that neither keeps the other's edge; the stroke
    // layer seeds itself, so only the canvas layer could tell them apart.
    std::unique_ptr<SxImageRgbaBytes> first;
    {
        PaintingStack stack;
        first = stack.renderCopySeeded(3);
    }
    PaintingStack stack;
    seedSharedRandom(91);
    for (int i = 0; i < 17; ++i)
        nextSharedRandomFloat();
    SxImageRgbaBytes* second = stack.fixture.manager.render(nullptr, false, false);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    EXPECT_TRUE(sameBytes(*first, *second));
}

TEST_F(PaintingTest, WithTheBrushMaskClearedTheCanvasShows)
{
    PaintingStack stack;
    stack.render();
    stack.effect->clearBrushMask();
    stack.effect->markDirty();
    SxImageRgbaBytes* top = stack.render();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(stack.canvas->getCanvasImage(), nullptr);
    // The effect paints over the canvas, not over the photo.
    EXPECT_TRUE(sameBytes(*top, *stack.canvas->getCanvasImage()));
    EXPECT_EQ(countAlphaAbove(*stack.effect->getOutputImage(), 0), 0);
}

TEST_F(PaintingTest, BrushStylesOutsideTheTableUseTheNearestOne)
{
    std::unique_ptr<SxImageRgbaBytes> expected[2];
    const int styles[2][2] = {{10, 42}, {0, -3}};
    for (int k = 0; k < 2; ++k)
    {
        for (int style : styles[k])
        {
            PaintingStack stack;
            stack.effect->brushStyle = style;
            auto painted = stack.renderCopy();
            ASSERT_NE(painted, nullptr);
            if (expected[k] == nullptr)
                expected[k] = std::move(painted);
            else
                EXPECT_TRUE(sameBytes(*expected[k], *painted)) << style;
        }
    }
}

TEST_F(PaintingTest, EveryBristleStyleAndDetailEllipsesPaint)
{
    for (int bristle : {0, 1, 2})
    {
        PaintingStack stack;
        stack.effect->bristleStyle = bristle;
        stack.effect->getEllipses().push_back(stack.effect->makeDefaultEllipse());
        SxImageRgbaBytes* top = stack.render();
        ASSERT_NE(top, nullptr) << bristle;
        EXPECT_GT(countAlphaAbove(*stack.effect->getPaintImage(), 0), 128 * 96 / 4) << bristle;
    }
}

TEST_F(PaintingTest, AMissingPackStillGivesAValidPicture)
{
    PaintingStack stack;
    stack.canvas->canvasColor = SxRgbaPixel{255, 250, 240, 230};
    stack.canvas->canvasColorStrength = 1.0f;
    setResourcePackFile(juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("no-such-pack.bin"));
    SxImageRgbaBytes* top = stack.render();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getWidth(), 128);
    // No brushes, no edge, no canvas texture: the plain canvas colour.
    for (int i = 0; i < 128 * 96; ++i)
        ASSERT_EQ(top->getData()[i], (SxRgbaPixel{255, 250, 240, 230})) << i;
}

TEST_F(PaintingTest, RegionRendersRecomposeOnlyTheirRectangle)
{
    PaintingStack stack;
    const auto full = stack.renderCopy();
    ASSERT_NE(full, nullptr);

    // A brush mask change shows only inside the rendered rectangle.
    stack.effect->getBrushMask()->fill(0);
    const SxFloatRect rect{10.0f, 20.0f, 49.0f, 39.0f};
    SxImageRgbaBytes* top = stack.render(&rect);
    ASSERT_NE(top, nullptr);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const bool inside = x >= 10 && x <= 49 && y >= 20 && y <= 39;
            const SxRgbaPixel expected = inside ? stack.canvas->getCanvasImage()->getPixel(x, y)
                                                : full->getPixel(x, y);
            ASSERT_EQ(top->getPixel(x, y), expected) << x << ", " << y;
        }
}

TEST_F(PaintingTest, MemorySavingRendersFreeTheCachesAndAFinalPassWithoutCanvasDrawsIt)
{
    PaintingStack stack;
    const auto normal = stack.renderCopy();
    stack.fixture.manager.setMemorySaving(true);
    stack.fixture.manager.markAllDirty();
    SxImageRgbaBytes* saved = stack.render();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(stack.effect->getPaintImage(), nullptr);
    EXPECT_EQ(stack.effect->getBrushMask(), nullptr);
    EXPECT_EQ(stack.canvas->getCanvasImage(), nullptr);
    EXPECT_EQ(countAlphaAbove(*saved, 254), 128 * 96);

    // A final pass that finds no canvas image draws the canvas.
    LayerRenderParams params = stack.canvas->renderParams;
    params.memorySaving = false;
    SxImageRgbaBytes empty(128, 96);
    params.inputImage = &empty;
    SxImageRgbaBytes* result = stack.canvas->renderFinalPass(&params);
    ASSERT_NE(result, nullptr);
    ASSERT_NE(stack.canvas->getCanvasImage(), nullptr);
    EXPECT_TRUE(sameBytes(*result, *stack.canvas->getCanvasImage()));
    EXPECT_EQ(countAlphaAbove(*result, 254), 128 * 96);
}

TEST_F(PaintingTest, TheFinalPassKeepsToItsRectangle)
{
    PaintingStack stack;
    stack.render();
    const std::unique_ptr<SxImageRgbaBytes> before(stack.canvas->getFinalImage()->clone());
    LayerRenderParams params = stack.canvas->renderParams;
    SxImageRgbaBytes red(128, 96);
    red.fill(SxRgbaPixel{255, 255, 0, 0});
    params.inputImage = &red;
    params.dirtyRect = SxFloatRect(100.0f, 0.0f, 127.0f, 9.0f);
    SxImageRgbaBytes* result = stack.canvas->renderFinalPass(&params);
    ASSERT_TRUE(sharePixels(result, stack.canvas->getFinalImage()));
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
        {
            if (x < 100 || y > 9)
            {
                ASSERT_EQ(result->getPixel(x, y), before->getPixel(x, y)) << x << ", " << y;
            }
        }
    // Inside the rectangle the new painting lies over the canvas through the
    // painted edge.
    std::unique_ptr<SxImageRgbaBytes> expected(stack.canvas->getCanvasImage()->clone());
    ASSERT_NE(stack.canvas->getPaintedEdgeMask(), nullptr);
    expected->blendThroughMask(&red, stack.canvas->getPaintedEdgeMask());
    for (int y = 0; y <= 9; ++y)
        for (int x = 100; x < 128; ++x)
            ASSERT_EQ(result->getPixel(x, y), expected->getPixel(x, y)) << x << ", " << y;
}

TEST_F(PaintingTest, TheEdgeMaskOfEachStyle)
{
    // Square: the painting ends 8.75 x scale pixels inside the border.
    {
        PaintingStack stack;
        stack.fixture.managerCallback.scale = 2.0f;
        stack.useEdge(CanvasEffectV2::styleSquare, "aNone");
        stack.render();
        const SxImageAlphaByte* mask = stack.canvas->getEdgeMask();
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask->getBoundsAbove(0), SxFloatRect(17.0f, 17.0f, 110.0f, 78.0f));
        EXPECT_EQ(mask->getValue(17, 17), 255);
    }
    // An empty name builds no edge: the painting covers the whole canvas.
    {
        PaintingStack stack;
        stack.useEdge(CanvasEffectV2::styleSquare, "");
        SxImageRgbaBytes* top = stack.render();
        EXPECT_EQ(stack.canvas->getEdgeMask(), nullptr);
        EXPECT_EQ(stack.canvas->getPaintedEdgeMask(), nullptr);
        std::unique_ptr<SxImageRgbaBytes> expected(stack.canvas->getCanvasImage()->clone());
        expected->compositeOver(stack.effect->getOutputImage());
        EXPECT_TRUE(sameBytes(*top, *expected));
    }
    // "aNone" is an edge like any other in full renders, and none in previews.
    {
        PaintingStack stack;
        stack.useEdge(CanvasEffectV2::styleArtisticEdge, "aNone");
        stack.render();
        ASSERT_NE(stack.canvas->getEdgeMask(), nullptr);
        EXPECT_EQ(stack.canvas->getEdgeMask()->getBoundsAbove(254).left, 0.0f);

        LayerRenderParams params = stack.canvas->renderParams;
        params.presetPreview = true;
        stack.canvas->dropEdgeMask();
        stack.canvas->buildEdgeMask(&params);
        EXPECT_EQ(stack.canvas->getEdgeMask(), nullptr);
    }
}

TEST_F(PaintingTest, WithoutPaintedEdgeStrengthTheEdgeIsThePlacedPicture)
{
    PaintingStack stack;
    SxImageRgbaBytes picture(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x > 3 && x < 12 && y > 2 && y < 9 ? SxRgbaPixel{255, 255, 255, 255} : SxRgbaPixel{},
                             x, y);
    stack.canvas->imageChosen(&picture, juce::File("/pictures/frame.png"));
    stack.canvas->paintedEdgeStrength = 0.0f;
    stack.canvas->edgePlacement = SxPlacement({70.0f, 50.0f}, {100.0f, 80.0f}, 0.2);
    stack.render();

    ASSERT_NE(stack.canvas->getEdgeMask(), nullptr);
    ASSERT_NE(stack.canvas->getPaintedEdgeMask(), nullptr);
    SxImageAlphaByte positioned(128, 96);
    stack.canvas->edgePlacement.drawAlphaImage(positioned, *stack.canvas->getEdgeMask(), nullptr, false, false,
                                               1.0f);
    EXPECT_TRUE(sameBytes(positioned, *stack.canvas->getPaintedEdgeMask()));

    // With strength the outline is brushed.
    stack.canvas->paintedEdgeStrength = 1.0f;
    stack.canvas->markDirty();
    stack.render();
    EXPECT_FALSE(sameBytes(positioned, *stack.canvas->getPaintedEdgeMask()));
}

TEST_F(PaintingTest, TheBrushedEdgeKeepsTheInsideOfThePaintingWhole)
{
    // The dabs change the outline only: gaps between them, or thin parts of
    // them, must not open the canvas inside the picture.
    PaintingStack stack(320, 240);
    stack.useEdge(CanvasEffectV2::styleSquare, "aNone");
    stack.render();
    const SxImageAlphaByte* mask = stack.canvas->getPaintedEdgeMask();
    ASSERT_NE(mask, nullptr);

    const int margin = 8 + 40; // the square's border and more than a dab
    int holes = 0;
    for (int y = margin; y < 240 - margin; ++y)
        for (int x = margin; x < 320 - margin; ++x)
            holes += mask->getValue(x, y) < 255 ? 1 : 0;
    EXPECT_EQ(holes, 0);

    // And the outline is still brushed: outside the square some dabs show.
    int brushedOutside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 8; ++x)
            brushedOutside += mask->getValue(x, y) > 0 ? 1 : 0;
    EXPECT_GT(brushedOutside, 0);
}

TEST_F(PaintingTest, ALiveStrokeShowsCombinedWithTheCommittedMask)
{
    PaintingStack stack;
    stack.render();
    stack.effect->clearBrushMask();
    VelumbraEffect::sharedBrushSize = 20.0f;
    StubTool on;
    stack.effect->brushOnTool = &on;
    stack.effect->stampDab(&on, {64.0f, 48.0f}, {64.0f, 48.0f}, nullptr, false);
    SxImageRgbaBytes* top = stack.render(nullptr);
    VelumbraEffect::sharedBrushSize = 120.0f;
    ASSERT_NE(top, nullptr);

    // The centre of the dab shows the painting's colour at the brush-on
    // opacity: its alpha times the stroke's cover times 0.75, up to rounding.
    const int k = peekSharedStrokeMask()->getValue(64, 48);
    ASSERT_GT(k, 200);
    const SxRgbaPixel paint = stack.effect->getPaintImage()->getPixel(64, 48);
    ASSERT_GT(paint.alpha, 128);
    const SxRgbaPixel shown = stack.effect->getOutputImage()->getPixel(64, 48);
    EXPECT_NEAR(shown.alpha, paint.alpha * (k / 255.0f) * VelumbraEffect::paintOnOpacity, 2.0f);
    EXPECT_LT(shown.alpha, paint.alpha);
    EXPECT_NEAR(shown.red, paint.red, 1);
    EXPECT_NEAR(shown.green, paint.green, 1);
    EXPECT_NEAR(shown.blue, paint.blue, 1);
    // Far from the dab nothing is painted.
    EXPECT_EQ(stack.effect->getOutputImage()->getPixel(2, 2).alpha, 0);
    EXPECT_EQ(top->getPixel(2, 2), stack.canvas->getCanvasImage()->getPixel(2, 2));

    stack.effect->strokeCommitted(&on, {{64.0f, 48.0f}});
    EXPECT_FALSE(stack.effect->isStrokeInProgress());
    releaseSharedStrokeMask();
}

TEST_F(PaintingTest, ABrushOffStrokeThroughTheViewChangesOnlyItsRegionAndCommitsOnePointList)
{
    // The tool gets its events from a document view (pointer events need the
    // framework's mouse sources).
    juce::ScopedJuceInitialiser_GUI gui;
    PaintingStack stack;
    const auto before = stack.renderCopy();
    ASSERT_NE(before, nullptr);
    const size_t listsBefore = stack.effect->getPointMasks().size();
    VelumbraEffect::sharedBrushSize = 20.0f;

    FakeCanvasView view(256, 192);
    view.imageWidth = 128;
    view.imageHeight = 96;
    view.zoom = 2.0f;
    FakeToolHost tools(view);
    SxBrushLineTool off("brushOffTool", {}, {}, {}, true);
    off.client = stack.effect;
    stack.effect->brushOffTool = &off;
    tools.setActiveTool(&off);

    // Image pixels (30, 40) to (70, 40).
    const juce::Point<float> down(60, 80);
    view.mouseDown(canvasEvent(view, down));
    for (float x = 70; x <= 140; x += 10)
        view.mouseDrag(canvasEvent(view, {x, 80}, 0.0f, down));
    view.mouseUp(canvasEvent(view, {140, 80}, 0.0f, down));
    EXPECT_FALSE(stack.effect->isStrokeInProgress());
    EXPECT_EQ(stack.effect->getPointMasks().size(), listsBefore + 1);

    const auto after = stack.renderCopy();
    ASSERT_NE(after, nullptr);
    int inside = 0, outside = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            if (!(after->getPixel(x, y) == before->getPixel(x, y)))
                ++((x >= 18 && x <= 82 && y >= 28 && y <= 52) ? inside : outside);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);

    stack.effect->brushOffTool = nullptr;
    VelumbraEffect::sharedBrushSize = 120.0f;
    releaseSharedStrokeMask();
}

TEST_F(PaintingTest, APlacementDragShowsTheEdgeAtHalfSize)
{
    PaintingStack stack;
    stack.useEdge(CanvasEffectV2::styleSquare, "aNone");
    stack.render();
    StubTool tool;
    stack.canvas->placementTool = &tool;
    RecordingOverlay overlay;

    stack.canvas->placementChanged(&tool, &stack.canvas->edgePlacement, stack.canvas->edgePlacement, false);
    SxImageRgbaBytes* preview = stack.canvas->getDragPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getWidth(), 64);
    EXPECT_EQ(preview->getHeight(), 48);
    ASSERT_EQ(overlay.shown.size(), 1u);
    ASSERT_NE(overlay.shown[0], nullptr);
    EXPECT_TRUE(overlay.shown[0]->equals(*preview)) << "the view shows the preview";
    // Inside the square edge the view darkens by 100 / 255; outside not at all.
    EXPECT_EQ(preview->getPixel(32, 24), (SxRgbaPixel{100, 0, 0, 0}));
    EXPECT_EQ(preview->getPixel(0, 0).alpha, 0);

    const int changesBefore = stack.working.changes;
    stack.canvas->placementChanged(&tool, &stack.canvas->edgePlacement, stack.canvas->edgePlacement, true);
    EXPECT_EQ(stack.canvas->getDragPreview(), nullptr);
    ASSERT_EQ(overlay.shown.size(), 2u);
    EXPECT_EQ(overlay.shown[1], nullptr);
    EXPECT_EQ(stack.working.changes, changesBefore + 1);
    stack.canvas->placementTool = nullptr;
}

TEST_F(PaintingTest, TheOlderCanvasLayerRendersItsCanvasAsItsOutput)
{
    StackFixture fixture(40, 30);
    auto* canvas = new CanvasEffect();
    canvas->canvasColorStrength = 0.5f;
    fixture.manager.addLayer(canvas);
    SxImageRgbaBytes* top = fixture.manager.render(nullptr, false, false);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(canvas->getOutputImage(), nullptr);
    ASSERT_TRUE(top->equals(*canvas->getOutputImage()));
    for (int i = 0; i < 40 * 30; ++i)
        ASSERT_EQ(top->getData()[i].alpha, 127);
}
