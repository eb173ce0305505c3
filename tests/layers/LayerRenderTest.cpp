// Rendering a stack: the output cache, invisible layers, ownership of the
// result, the dirty rectangle, pending parameters and memory saving.
#include <gtest/gtest.h>

#include "StubLayers.h"
#include "tests/support/ImageComparison.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Keeps an output image of its own but hands its input on as its result.
class PassThroughLayer : public Layer
{
public:
    juce::String getClassName() const override { return "PassThroughLayer"; }
    Layer* createInstance() const override { return new PassThroughLayer(); }
    SxImageRgbaBytes* renderWithCache(LayerRenderParams* params) override
    {
        // This gives the layer an output image that is not its result, so the manager cannot take
        // getOutputImage() for what a layer returned. The test of passed-through images relies on
        // that difference.
        allocateOutputImage(params);
        return params->inputImage;
    }
};

// Produces nothing.
class FailingLayer : public Layer
{
public:
    juce::String getClassName() const override { return "FailingLayer"; }
    Layer* createInstance() const override { return new FailingLayer(); }
    // Null makes the manager keep the image it has so far, so the result is that of the layers
    // below.
    SxImageRgbaBytes* renderWithCache(LayerRenderParams*) override { return nullptr; }
};
} // namespace

TEST(LayerRender, CleanLayerReturnsItsCacheAndASizeChangeForcesProcess)
{
    StackFixture stack(8, 6);
    auto* effect = stack.add<StubEffect>();

    // The three arguments are the dirty rectangle, fast rendering and ownership of the result.
    // Without ownership the caller gets the layer's cache itself and must not release it.
    SxImageRgbaBytes* first = stack.manager.render(nullptr, false, false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(sharePixels(first, effect->getOutputImage()));
    EXPECT_EQ(effect->processCount, 1);
    EXPECT_FALSE(effect->isDirty());
    EXPECT_EQ(first->getPixel(3, 3), effect->colour);

    // Clean and of the input's size: the very same image, no new render.
    EXPECT_TRUE(sharePixels(stack.manager.render(nullptr, false, false), first));
    EXPECT_EQ(effect->processCount, 1);

    // The input's size alone changes: the layer renders again at the new size.
    auto* larger = new SxImageRgbaBytes(10, 7);
    stack.photoLayer->setPhoto(larger);
    SxImageRgbaBytes* resized = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(effect->processCount, 2);
    EXPECT_EQ(resized->getWidth(), 10);
    EXPECT_EQ(resized->getHeight(), 7);
    // The order matters: the photo is put back and the effects are removed before larger is
    // released, so that nothing in the stack still refers to it.
    stack.photoLayer->setPhoto(stack.photo.get());
    stack.manager.removeAllLayers(false, true);
    larger->release();
}

TEST(LayerRender, AReusedOutputKeepsItsPixels)
{
    StackFixture stack(4, 4);
    auto* effect = stack.add<StubEffect>();
    stack.manager.render(nullptr, false, false);
    SxImageRgbaBytes* output = effect->getOutputImage();

    // The input has the same size as the existing output, so the buffer is neither replaced nor
    // cleared: pixel (0, 0) still has the effect's colour.
    LayerRenderParams params;
    params.inputImage = stack.photo.get();
    effect->allocateOutputImage(&params);
    EXPECT_TRUE(sharePixels(effect->getOutputImage(), output));
    EXPECT_EQ(output->getPixel(0, 0), effect->colour);
}

TEST(LayerRender, InvisibleLayersAreSkipped)
{
    StackFixture stack;
    auto* lower = stack.add<StubEffect>();
    auto* upper = stack.add<StubEffect>();
    upper->setVisible(false);

    SxImageRgbaBytes* top = stack.manager.render(nullptr, false, false);
    EXPECT_TRUE(sharePixels(top, lower->getOutputImage()));
    EXPECT_EQ(upper->processCount, 0);

    // With ownership the highest visible layer gives up its cache.
    SxImageRgbaBytes* owned = stack.manager.render(nullptr, false, true);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(lower->getOutputImage(), nullptr);
    EXPECT_EQ(owned->getPixel(1, 1), lower->colour);
    owned->release();

    // It renders again next time.
    EXPECT_NE(stack.manager.render(nullptr, false, false), nullptr);
    EXPECT_EQ(lower->processCount, 2);
    EXPECT_NE(lower->getOutputImage(), nullptr);
}

TEST(LayerRender, APhotoOnlyStackReturnsThePhotoOrACopyOfIt)
{
    StackFixture stack;
    EXPECT_TRUE(sharePixels(stack.manager.render(nullptr, false, false), stack.photo.get()));

    // The caller will release an owned result, while the photo layer has to keep its photo, so the
    // pixels are duplicated here rather than handed over.
    SxImageRgbaBytes* copy = stack.manager.render(nullptr, false, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(sharePixels(copy, stack.photo.get()));
    EXPECT_TRUE(copy->equals(*stack.photo));
    EXPECT_TRUE(sharePixels(stack.photoLayer->getPhoto(), stack.photo.get()));
    copy->release();
}

TEST(LayerRender, AnEmptyStackRendersNothing)
{
    LayerManager manager;
    EXPECT_EQ(manager.render(nullptr, false, false), nullptr);
    EXPECT_EQ(manager.render(nullptr, false, true), nullptr);
}

TEST(LayerRender, AWholeRenderGivesEveryLayerThePhotoAsDirtyRectangle)
{
    StackFixture stack(200, 100);
    auto* a = stack.add<StubEffect>();
    auto* b = stack.add<StubCompositor>();
    stack.manager.render(nullptr, false, false);

    // The edges are inclusive: 200 by 100 pixels give a right edge of 199 and a bottom edge of 99.
    const SxFloatRect whole(0.0f, 0.0f, 199.0f, 99.0f);
    for (Layer* layer : std::vector<Layer*>{stack.photoLayer, a, b})
        EXPECT_EQ(layer->renderParams.dirtyRect, whole);
    // The photo is the effects' base image; the photo layer has none.
    EXPECT_EQ(stack.photoLayer->renderParams.baseImage, nullptr);
    EXPECT_TRUE(sharePixels(a->renderParams.baseImage, stack.photo.get()));
    EXPECT_TRUE(sharePixels(b->renderParams.baseImage, stack.photo.get()));
    EXPECT_TRUE(sharePixels(b->renderParams.dirtyMask, stack.photoLayer->getDirtyMask()));
    EXPECT_TRUE(sharePixels(b->renderParams.inputImage, a->getOutputImage()));
}

TEST(LayerRender, ARegionRenderClipsItsRectangleToThePhotoAndClearsTheDirtyMaskThere)
{
    StackFixture stack(20, 10);
    auto* effect = stack.add<StubEffect>();
    stack.manager.render(nullptr, false, false);
    SxImageAlphaByte* mask = stack.photoLayer->getDirtyMask();
    ASSERT_NE(mask, nullptr);
    mask->fill(255);

    // The rectangle reaches to 40 and 30 but the photo ends at 19 and 9, so 5 by 5 pixels in the
    // lower right corner remain. Just those go to 0 in the mask; the 255 filled in beforehand
    // shows that the others are left alone.
    const SxFloatRect rect(15.0f, 5.0f, 40.0f, 30.0f);
    stack.manager.render(&rect, true, false);
    EXPECT_EQ(effect->renderParams.dirtyRect, SxFloatRect(15.0f, 5.0f, 19.0f, 9.0f));
    EXPECT_TRUE(effect->renderParams.fastRender);
    EXPECT_TRUE(sharePixels(effect->renderParams.dirtyMask, mask));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(mask->getValue(x, y), (x >= 15 && y >= 5) ? 0 : 255) << x << ", " << y;
}

TEST(LayerRender, PendingParametersApplyToExactlyOneRender)
{
    StackFixture stack;
    auto* effect = stack.add<StubEffect>();
    stack.managerCallback.scale = 2.5f;

    LayerRenderParams pending;
    pending.scale = 0.5f;
    pending.presetPreview = true;
    // The manager holds these parameters until the next render uses them up. 0.5 wins over the
    // callback's 2.5 once; the render after it takes 2.5 again, and presetPreview falls back to
    // false.
    stack.manager.setNextRenderParams(pending);
    stack.manager.render(nullptr, false, false);
    EXPECT_EQ(effect->renderParams.scale, 0.5f);
    EXPECT_TRUE(effect->renderParams.presetPreview);
    EXPECT_EQ(effect->lastScale, 0.5f);

    stack.manager.render(nullptr, false, false);
    EXPECT_EQ(effect->renderParams.scale, 2.5f);
    EXPECT_FALSE(effect->renderParams.presetPreview);
}

TEST(LayerRender, MemorySavingFreesTheCachesBelowTheCurrentLayer)
{
    StackFixture stack;
    auto* e1 = stack.add<StubEffect>();
    auto* e2 = stack.add<StubEffect>();
    auto* e3 = stack.add<StubEffect>();

    stack.manager.render(nullptr, false, false);
    EXPECT_TRUE(e1->getOutputImage() && e2->getOutputImage() && e3->getOutputImage());

    // Without this the layers would be clean and could answer with their caches from the first
    // render. Memory saving then frees the outputs that the layers above have used, and e3's
    // remains because it is the result.
    stack.manager.markAllDirty();
    stack.manager.setMemorySaving(true);
    SxImageRgbaBytes* top = stack.manager.render(nullptr, false, false);
    EXPECT_EQ(e1->getOutputImage(), nullptr);
    EXPECT_EQ(e2->getOutputImage(), nullptr);
    EXPECT_TRUE(sharePixels(e3->getOutputImage(), top));
    EXPECT_TRUE(sharePixels(stack.photoLayer->getPhoto(), stack.photo.get()));
}

TEST(LayerRender, MemorySavingKeepsTheOutputOfALayerWithAFinalPass)
{
    StackFixture stack;
    auto* canvas = stack.add<StubCanvas>();
    canvas->withFinalPass = true;
    auto* e1 = stack.add<StubEffect>();
    auto* e2 = stack.add<StubEffect>();
    stack.manager.setMemorySaving(true);

    SxImageRgbaBytes* top = stack.manager.render(nullptr, false, false);
    EXPECT_TRUE(sharePixels(top, canvas->getFinalImage()));
    EXPECT_EQ(top->getPixel(0, 0), (SxRgbaPixel{255, 1, 2, 3}));
    // The canvas lies below e1 and e2, yet its output stays, because its final pass makes the
    // image that is returned. e1's output is freed as usual, and e2's stays as that of the top
    // layer.
    EXPECT_NE(canvas->getOutputImage(), nullptr);
    EXPECT_EQ(e1->getOutputImage(), nullptr);
    EXPECT_NE(e2->getOutputImage(), nullptr);

    // With a final pass an owned result is always a copy.
    SxImageRgbaBytes* owned = stack.manager.render(nullptr, false, true);
    EXPECT_FALSE(sharePixels(owned, canvas->getFinalImage()));
    EXPECT_TRUE(owned->equals(*canvas->getFinalImage()));
    owned->release();
}

TEST(LayerRender, AnImagePassedThroughIsNeverFreedOrHandedOverTwice)
{
    StackFixture stack;
    auto* e1 = stack.add<StubEffect>();
    auto* e2 = stack.add<StubEffect>();
    stack.add<PassThroughLayer>();
    stack.add<FailingLayer>();
    stack.manager.setMemorySaving(true);

    // e2's output is the running top image: memory saving leaves it alone.
    SxImageRgbaBytes* top = stack.manager.render(nullptr, false, false);
    EXPECT_TRUE(sharePixels(top, e2->getOutputImage()));
    EXPECT_EQ(e1->getOutputImage(), nullptr);

    // The top layer does not own the result: the caller gets a copy.
    SxImageRgbaBytes* owned = stack.manager.render(nullptr, false, true);
    ASSERT_NE(owned, nullptr);
    EXPECT_FALSE(sharePixels(owned, e2->getOutputImage()));
    EXPECT_NE(e2->getOutputImage(), nullptr);
    owned->release();
}

TEST(LayerRender, AnOwnedResultOfARenderedTopLayerIsItsOutput)
{
    StackFixture stack;
    auto* effect = stack.add<StubEffect>();
    SxImageRgbaBytes* cached = stack.manager.render(nullptr, false, false);
    // The layer is clean, so the image from the first call is handed over. cached and owned are
    // then the same image, and the one release below covers both.
    SxImageRgbaBytes* owned = stack.manager.render(nullptr, false, true);
    EXPECT_TRUE(sharePixels(owned, cached));
    EXPECT_EQ(effect->getOutputImage(), nullptr);
    owned->release();
}

TEST(LayerRender, PreviewScaleFollowsThePhotoLayersPhoto)
{
    StackFixture stack(2048, 512);
    // A photo of 2048 by 512 gives 2. The scale is 1 wherever something is missing: no image
    // passed in, no photo in the photo layer, or a manager without layers.
    EXPECT_FLOAT_EQ(getPreviewScale(stack.manager, stack.photo.get()), 2.0f);
    EXPECT_FLOAT_EQ(getPreviewScale(stack.manager, nullptr), 1.0f);
    stack.photoLayer->setPhoto(nullptr);
    EXPECT_FLOAT_EQ(getPreviewScale(stack.manager, stack.photo.get()), 1.0f);
    LayerManager empty;
    EXPECT_FLOAT_EQ(getPreviewScale(empty, stack.photo.get()), 1.0f);
}
