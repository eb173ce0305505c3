// The first painting stays the same painting however it is computed: on one
// worker thread or eight, with the canvas layer's images kept between
// renders, and as it came out before the render was sped up.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppStartup.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/CanvasEffectV2.h"
#include "layers/LayerManager.h"
#include "layers/VelumbraEffect.h"
#include "tests/support/ImageComparison.h"

namespace
{
using ImagePtr = std::unique_ptr<SxImageRgbaBytes>;

struct ThreadCountRestorer
{
    ~ThreadCountRestorer() { sxSetWorkerThreadCount(0); }
};

// A document with the stack a new photo gets for a sample photo, seeded as
// the paint command seeds it.
std::unique_ptr<VelumbraPaintingDocument> makeDocument(int width, int height, int seed)
{
    SxSystemRandom::setSeed(seed);
    seedSharedRandom(seed);
    auto document = std::make_unique<VelumbraPaintingDocument>();
    document->registerEffects();
    document->setPhoto(makeSamplePhoto(width, height, 3));
    return document;
}

// FNV-1a over the pixels' red, green, blue and alpha bytes, row by row.
juce::uint64 pixelHash(const SxImageRgbaBytes& image)
{
    juce::uint64 hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            add(p.red);
            add(p.green);
            add(p.blue);
            add(p.alpha);
        }
    return hash;
}
} // namespace

TEST(PaintingRepeatability, OneAndEightWorkerThreadsPaintTheSameBytes)
{
    const ScopedAppStartup startup;
    const ThreadCountRestorer restore;
    ImagePtr full[2];
    ImagePtr preview[2];
    int i = 0;
    for (const int threads : {1, 8})
    {
        sxSetWorkerThreadCount(threads);
        auto document = makeDocument(300, 200, 11);
        full[i].reset(document->renderFullResolution(false));
        ASSERT_NE(full[i], nullptr);
        SxImageRgbaBytes* shown = document->renderPreview(); // the 1750-pixel working image
        ASSERT_NE(shown, nullptr);
        preview[i].reset(shown->clone());
        ++i;
    }
    EXPECT_TRUE(sameBytes(*full[0], *full[1]));
    EXPECT_TRUE(sameBytes(*preview[0], *preview[1]));
}

TEST(PaintingRepeatability, ASmallPaintingKeepsTheBytesItHadBefore)
{
    // A photo no larger than the working size takes every path of the render
    // whose result must not change; the hash is that of the painting the
    // render gave before it was sped up, with the brush sheets as the
    // generator draws them now (a change of sheets rightly changes it).
    const ScopedAppStartup startup;
    auto document = makeDocument(120, 80, 5);
    const ImagePtr painting(document->renderFullResolution(false));
    ASSERT_NE(painting, nullptr);
    EXPECT_EQ(pixelHash(*painting), 0x041a5f5574055107ull) << std::hex << pixelHash(*painting);
}

TEST(PaintingRepeatability, TheCanvasIsKeptUntilItsOwnSettingsChange)
{
    const ScopedAppStartup startup;
    auto document = makeDocument(300, 200, 7);
    LayerManager& manager = document->getLayerManager();
    auto* canvas = dynamic_cast<CanvasEffectV2*>(manager.getLayer(1));
    auto* allaPrima = dynamic_cast<VelumbraEffect*>(manager.getLayer(2));
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(allaPrima, nullptr);
    ASSERT_NE(document->renderPreview(), nullptr);
    ASSERT_NE(canvas->getPaintedEdgeMask(), nullptr);
    ASSERT_NE(canvas->getCanvasImage(), nullptr);
    const SxImageAlphaByte edge(canvas->getPaintedEdgeMask());
    const ImagePtr canvasImage(canvas->getCanvasImage()->clone());

    // An Alla Prima setting: the painted edge and the canvas are the same
    // images as before, although the strokes' random numbers moved on.
    allaPrima->brushSize += 0.05f;
    allaPrima->requestRender(nullptr);
    ASSERT_NE(document->renderPreview(), nullptr);
    EXPECT_TRUE(sameBytes(*canvas->getPaintedEdgeMask(), edge));
    EXPECT_TRUE(sameBytes(*canvas->getCanvasImage(), *canvasImage));

    // A full-size render in between keeps its own images apart.
    ASSERT_NE(ImagePtr(document->renderFullResolution(false)), nullptr);
    canvas->setDirty(true);
    ASSERT_NE(document->renderPreview(), nullptr);
    EXPECT_TRUE(sameBytes(*canvas->getPaintedEdgeMask(), edge));

    // The canvas's own settings make new ones.
    canvas->canvasDepth = canvas->canvasDepth > 0.5f ? 0.1f : 0.9f;
    canvas->paintedEdgeStrength = canvas->paintedEdgeStrength > 0.5f ? 0.1f : 0.9f;
    canvas->requestRender(nullptr);
    ASSERT_NE(document->renderPreview(), nullptr);
    EXPECT_FALSE(sameBytes(*canvas->getPaintedEdgeMask(), edge));
    EXPECT_FALSE(sameBytes(*canvas->getCanvasImage(), *canvasImage));
}

TEST(PaintingRepeatability, LeavingOutTheEdgeDabsThatChangeNothingKeepsTheEdge)
{
    // Large enough for dabs in the solid inside of the edge mask, which the
    // canvas layer leaves out; the brushed edge must be the very same.
    const ScopedAppStartup startup;
    std::unique_ptr<SxImageAlphaByte> edges[2];
    int i = 0;
    for (const bool drops : {true, false})
    {
        auto document = makeDocument(900, 600, 13);
        auto* canvas = dynamic_cast<CanvasEffectV2*>(document->getLayerManager().getLayer(1));
        ASSERT_NE(canvas, nullptr);
        canvas->dropsHiddenEdgeDabs = drops;
        ASSERT_NE(document->renderPreview(), nullptr);
        ASSERT_NE(canvas->getPaintedEdgeMask(), nullptr);
        edges[i++] = std::make_unique<SxImageAlphaByte>(canvas->getPaintedEdgeMask());
    }
    EXPECT_TRUE(sameBytes(*edges[0], *edges[1]));
}
