// The document share of the main component: working sizes, opening photos,
// the stack a new photo gets, adding layers, and full-resolution renders.
#include <gtest/gtest.h>

#include <memory>

#include "app/PaintingDocument.h"
#include "app/SxPhotoSaving.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/ImageComparison.h"

namespace
{
// An effect that records what the document asks of it and paints its input
// with inverted colours.
class RecordingEffect : public Layer
{
  public:
    juce::String getClassName() const override { return "RecordingEffect"; }
    // The new layer starts with all its records at zero, so what happens to it never shows on the
    // prototype.
    Layer* createInstance() const override { return new RecordingEffect(); }
    void randomizeSettings() override { ++randomized; }
    void sourceImageChanged(SxImageRgbaBytes* image, bool flag) override
    {
        Layer::sourceImageChanged(image, flag);
        // Kept only for comparison; the effect does not own this image.
        source = image;
    }
    void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override
    {
        // The target's width, 2600 when a 2600 pixel wide photo is rendered at full size.
        rescaledToWidth = to->getWidth();
    }
    void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) override
    {
        // Takes the width from the second argument, as rescaleToImage does. The full-size test
        // expects 2600 in both, so the way back is given the full-size image again, not the
        // working image.
        restoredFromWidth = to->getWidth();
    }
    // The base class runs first, and the output image is looked at only after it has. Painting is
    // a plain inversion, so a test can work out the exact pixels it expects.
    void process(LayerRenderParams* params) override
    {
        Layer::process(params);
        // Counted before the check for missing images. An answer from the caches does not come
        // through here, which lets the tests tell a cached result from a fresh render.
        ++renders;
        lastScale = params->scale;
        if (outputImage == nullptr || params->inputImage == nullptr)
            return;
        // Inverts a copy in the output image, so the input stays as the layer below made it.
        outputImage->copyPixelsFrom(params->inputImage);
        outputImage->invertColours();
    }

    int randomized = 0;
    int renders = 0;
    int rescaledToWidth = 0;
    int restoredFromWidth = 0;
    float lastScale = 0.0f;
    SxImageRgbaBytes* source = nullptr;
};

class TestDocument : public PaintingDocument
{
  public:
    // The prototype is a member, so it is already built when the constructor's body passes on its
    // address.
    TestDocument() { registerEffect(&prototype); }
    RecordingEffect prototype;
};

using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

// Red grows with x and green with y, so a shifted, flipped or rescaled picture does not equal the
// original. With a width of 40 the last column has red 39 * 255 / 40 = 248. The caller receives a
// raw pointer and must either wrap it or hand it on.
SxImageRgbaBytes* makeGradient(int width, int height)
{
    auto* image = new SxImageRgbaBytes(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(
                SxRgbaPixel::fromArgb(255, std::uint8_t(x * 255 / width), std::uint8_t(y * 255 / height), 90),
                x, y);
    return image;
}

// Gives null when the top layer is of another type, so callers assert the result before using it.
RecordingEffect* topEffect(PaintingDocument& document)
{
    LayerManager& manager = document.getLayerManager();
    return dynamic_cast<RecordingEffect*>(manager.getLayer(manager.getNumLayers() - 1));
}
} // namespace

// Sizes are scaled by their spans, one less than the pixel count, and cut down, not rounded. For
// 800 x 600 the height is 599 * 1750 / 799 = 1311.95, cut to 1311, plus one = 1312. The same row
// shows that small photos are enlarged.
TEST(PaintingDocument, WorkingSizeFitsThePhotoIntoTheInclusiveBound)
{
    // The edges are inclusive: a bound from 0 to 1750 holds 1751 pixels, and one to 1300 holds
    // 1301.
    const SxFloatRect product(0.0f, 0.0f, 1750.0f, 1750.0f), generic(0.0f, 0.0f, 1300.0f, 1300.0f);
    const struct
    {
        int width, height;
        SxFloatRect bound;
        // A side of one pixel has a span of 0 and stays 1, so 1 x 500 becomes 1 x 1751. For 60000
        // x 2 the short span comes to 1750 / 59999, which is cut to 0, and the side still ends at
        // 1.
        int expectedWidth, expectedHeight;
    } cases[] = {
        {4000, 3000, product, 1751, 1313},
        {800, 600, product, 1751, 1312},
        {3000, 4000, product, 1313, 1751},
        {1751, 1751, product, 1751, 1751},
        {3000, 1000, product, 1751, 583},
        {4000, 3000, generic, 1301, 975},
        {1, 1, product, 1, 1},
        {1, 500, product, 1, 1751},
        {500, 1, product, 1751, 1},
        {60000, 2, product, 1751, 1},
    };
    for (const auto& c : cases)
    {
        int width = 0, height = 0;
        PaintingDocument::fitWorkingSize(c.width, c.height, c.bound, width, height);
        EXPECT_EQ(width, c.expectedWidth) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.expectedHeight) << c.width << " x " << c.height;
    }
}

TEST(PaintingDocument, OpeningAPhotoBuildsTheWorkingImageAndTheDefaultStack)
{
    const ScratchFolder scratch;
    const juce::File tiff = scratch.file("photo.tif");
    const ImagePtr photo(makeGradient(40, 30));
    // The two resolutions differ, so swapped axes would be noticed.
    ASSERT_EQ(savePhotoFile(*photo, tiff, {300.0, 200.0}), SxPhotoSaveResult::saved);

    TestDocument document;
    ASSERT_TRUE(document.openImage(tiff));
    EXPECT_DOUBLE_EQ(document.getResolution().x, 300.0);
    EXPECT_DOUBLE_EQ(document.getResolution().y, 200.0);
    ASSERT_NE(document.getSourceImage(), nullptr);
    // The source keeps the photo's own 40 x 30 pixels; only the working image is scaled.
    EXPECT_TRUE(document.getSourceImage()->equals(*photo));
    SxImageRgbaBytes* working = document.getWorkingImage();
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->getWidth(), 1301); // 39 x 29 spans fitted into 1300
    // 29 * 1300 / 39 = 966.67, cut to 966, plus one.
    EXPECT_EQ(working->getHeight(), 967);

    // The photo layer shows the working image; the group's first effect lies
    // on top, selected, randomised and set up for the working image.
    LayerManager& manager = document.getLayerManager();
    ASSERT_EQ(manager.getNumLayers(), 2);
    ASSERT_NE(manager.getPhotoLayer(), nullptr);
    EXPECT_TRUE(sharePixels(manager.getPhotoLayer()->getPhoto(), working));
    RecordingEffect* effect = topEffect(document);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->randomized, 1);
    EXPECT_EQ(document.prototype.randomized, 0); // a new layer, not the registered one
    EXPECT_EQ(document.prototype.manager, nullptr);
    EXPECT_TRUE(sharePixels(effect->source, working));
    EXPECT_TRUE(effect->isSelected());
    // It works in the document's stack and asks the document for its images.
    ASSERT_NE(effect->manager, nullptr);
    EXPECT_EQ(effect->manager->getNumLayers(), 2);
    EXPECT_TRUE(sharePixels(effect->manager->getPhotoLayer()->getPhoto(), working));
    ASSERT_NE(effect->callback, nullptr);
    EXPECT_TRUE(sharePixels(effect->callback->getWorkingImage(), working));
    EXPECT_TRUE(document.isRenderPending());
    // The scale is the working width over 1024, here about 1.27.
    EXPECT_FLOAT_EQ(document.getPreviewScale(), 1301.0f / 1024.0f);

    // Every further effect goes on top as a layer of its own.
    document.showEffect(0, false);
    // Only one effect is registered, so index 5 matches nothing and is ignored: the two calls
    // together add a single layer.
    document.showEffect(5, false);
    ASSERT_EQ(manager.getNumLayers(), 3);
    EXPECT_TRUE(topEffect(document)->isSelected());
    EXPECT_FALSE(effect->isSelected());
    Layer* added = document.addLayer(&document.prototype, false);
    ASSERT_NE(added, nullptr);
    // Named through the returned pointer and read back through the stack, which shows that
    // addLayer returns the layer it put on top.
    added->name = "added";
    EXPECT_EQ(manager.getNumLayers(), 4);
    EXPECT_EQ(topEffect(document)->getName(), "added");
}

TEST(PaintingDocument, AnUnreadablePhotoLeavesAnEmptyDocument)
{
    const ScratchFolder scratch;
    const juce::File notAPhoto = scratch.file("not-a-photo.png");
    ASSERT_TRUE(notAPhoto.replaceWithText("not a picture"));
    const juce::File png = scratch.file("photo.png");
    const ImagePtr photo(makeGradient(20, 10));
    ASSERT_EQ(savePhotoFile(*photo, png, {}), SxPhotoSaveResult::saved);

    TestDocument document;
    // A good photo is opened first, so the failed open afterwards has images and layers to clear
    // away.
    ASSERT_TRUE(document.openImage(png));
    // The PNG was saved without a resolution, and 72 is what the document then reports.
    EXPECT_DOUBLE_EQ(document.getResolution().x, 72.0);
    EXPECT_FALSE(document.openImage(notAPhoto));
    EXPECT_EQ(document.getSourceImage(), nullptr);
    EXPECT_EQ(document.getWorkingImage(), nullptr);
    EXPECT_EQ(document.getLayerManager().getNumLayers(), 0);
    // With no photo both renders return null, and showEffect adds no layer.
    EXPECT_EQ(document.renderFullResolution(), nullptr);
    EXPECT_EQ(document.renderPreview(), nullptr);
    document.showEffect(0, true);
    EXPECT_EQ(document.getLayerManager().getNumLayers(), 0);
    EXPECT_FLOAT_EQ(document.getPreviewScale(), 1.0f);
}

TEST(PaintingDocument, FullResolutionRenderHandsOverAFullSizeImageAndRestoresThePreview)
{
    TestDocument document;
    // Wider than the 1301 pixel working image, so the full-size render and the preview cannot be
    // confused.
    SxImageRgbaBytes* source = makeGradient(2600, 400);
    document.setPhoto(source);
    RecordingEffect* effect = topEffect(document);
    ASSERT_NE(effect, nullptr);
    SxImageRgbaBytes* working = document.getWorkingImage();
    ASSERT_EQ(working->getWidth(), 1301);

    // The caller owns the returned image, hence the unique_ptr. False means that no preview render
    // follows.
    ImagePtr full(document.renderFullResolution(false));
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(full->getWidth(), 2600);
    ASSERT_EQ(full->getHeight(), 400);
    // invertColours works in place, so it is applied to a clone and the document's source stays
    // unchanged.
    ImagePtr expected(source->clone());
    expected->invertColours();
    // Exact equality shows the effect ran on the full-size source; an enlarged preview would not
    // match the gradient pixel for pixel.
    EXPECT_TRUE(full->equals(*expected));
    EXPECT_FLOAT_EQ(effect->lastScale, 2600.0f / 1024.0f);
    EXPECT_EQ(effect->rescaledToWidth, 2600);
    EXPECT_EQ(effect->restoredFromWidth, 2600);
    EXPECT_EQ(effect->renders, 1) << "no preview render was asked for";
    EXPECT_TRUE(sharePixels(document.getLayerManager().getPhotoLayer()->getPhoto(), working));
    EXPECT_FALSE(document.getLayerManager().isMemorySaving());

    // The handed-over image is the caller's: the next renders leave it alone.
    SxImageRgbaBytes* preview = document.renderPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getWidth(), 1301);
    EXPECT_FLOAT_EQ(effect->lastScale, 1301.0f / 1024.0f);
    ImagePtr again(document.renderFullResolution(true));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->equals(*full));
    // The count runs: full size 1, preview 2, full size 3, and a second preview 4 because true was
    // passed.
    EXPECT_EQ(effect->renders, 4) << "full size, then the preview once more";
    ASSERT_NE(document.getRenderResult(), nullptr);
    EXPECT_EQ(document.getRenderResult()->getWidth(), 1301);
}

// The last result is made by the top layer; removing that layer (the panel's
// delete, an undo) leaves the document's result readable as it was, for the
// view and the savers that pick it up before the next render.
TEST(PaintingDocument, TheRenderResultOutlivesTheLayerThatMadeIt)
{
    TestDocument document;
    document.setPhoto(makeGradient(60, 40));
    // setPhoto has already added one effect, so this is a second one on top and the stack still
    // has an effect after it is deleted.
    Layer* top = document.addLayer(&document.prototype, false);
    ASSERT_NE(top, nullptr);
    for (const bool region : {false, true})
    {
        SCOPED_TRACE(region ? "region render" : "preview render");
        if (region)
            ASSERT_NE(document.renderRegionNow(SxFloatRect(0.0f, 0.0f, 10.0f, 10.0f), false), nullptr);
        else
            ASSERT_NE(document.renderPreview(), nullptr);
        SxImageRgbaBytes* result = document.getRenderResult();
        ASSERT_NE(result, nullptr);
        // A copy of its own, since the comparison must not depend on pixels that might go with the
        // layer.
        const ImagePtr before(result->clone());

        LayerManager& manager = document.getLayerManager();
        manager.deleteLayer(manager.getLayer(manager.getNumLayers() - 1));
        ASSERT_NE(document.getRenderResult(), nullptr);
        EXPECT_TRUE(document.getRenderResult()->equals(*before));
        // Puts a top layer back, so the region pass starts from the same stack as the preview
        // pass.
        document.addLayer(&document.prototype, false);
    }
}

TEST(PaintingDocument, RegionRenderBringsTheRectUpToDateFromTheCaches)
{
    TestDocument document;
    document.setPhoto(makeGradient(600, 400));
    RecordingEffect* effect = topEffect(document);
    ASSERT_NE(effect, nullptr);
    SxImageRgbaBytes* preview = document.renderPreview();
    ASSERT_NE(preview, nullptr);
    // The starting point for the counts below: one render, after which the caches are filled.
    ASSERT_EQ(effect->renders, 1);

    // A clean stack answers from its caches; the rect is clipped to the
    // working image (1301 x 867) before the layers see it.
    const SxFloatRect beyond(-50.0f, 20.0f, 5000.0f, 119.0f);
    EXPECT_TRUE(sharePixels(document.renderRegionNow(beyond, true), preview));
    EXPECT_TRUE(sharePixels(document.getRenderResult(), preview));
    EXPECT_EQ(effect->renders, 1);
    // The layer's parameters are updated even when its cache answers, so the rect can be read
    // although process did not run again.
    const SxFloatRect& seen = effect->getRenderParams()->dirtyRect;
    EXPECT_FLOAT_EQ(seen.left, 0.0f);
    EXPECT_FLOAT_EQ(seen.top, 20.0f);
    // The last column of a 1301 pixel wide image, since the right edge is inclusive.
    EXPECT_FLOAT_EQ(seen.right, 1300.0f);
    EXPECT_FLOAT_EQ(seen.bottom, 119.0f);
    EXPECT_TRUE(effect->getRenderParams()->fastRender);

    // A layer marked dirty by a change renders afresh in the next region render.
    effect->requestRender(nullptr);
    EXPECT_TRUE(
        sharePixels(document.renderRegionNow(SxFloatRect(10.0f, 10.0f, 20.0f, 20.0f), false), preview));
    EXPECT_EQ(effect->renders, 2);

    // After a full-resolution render (which took the effect's output) the
    // region render is back at the working size, without memory saving.
    ImagePtr full(document.renderFullResolution(false));
    ASSERT_NE(full, nullptr);
    SxImageRgbaBytes* region = document.renderRegionNow(SxFloatRect(10.0f, 10.0f, 20.0f, 20.0f), false);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->getWidth(), 1301);
    EXPECT_FALSE(document.getLayerManager().isMemorySaving());
    EXPECT_FALSE(effect->getRenderParams()->memorySaving);
    // Two renders before, the full-size one makes 3, and the region render makes 4 because no
    // cached output was left to answer it.
    EXPECT_EQ(effect->renders, 4);
}
