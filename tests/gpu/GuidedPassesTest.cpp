#include <gtest/gtest.h>

#include <memory>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/passes/GuidedPasses.h"
#include "gpu/passes/NoisePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/OpenCvImages.h"

namespace
{
class GuidedPassesTest : public GpuTest
{
};

// An edge map of the image's size: 255 in the columns from..to - 1, 0 elsewhere.
std::unique_ptr<SxImageAlphaByte> edgeColumns(int width, int height, int from, int to)
{
    auto edges = std::make_unique<SxImageAlphaByte>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = from; x < to; ++x)
            edges->setValue(x, y, 255);
    return edges;
}
} // namespace

// Where every pixel is an edge the jitter is the diffusion of seed + 1, and
// so is the edge-aware diffusion where none is; pixels at or below the edge
// difference never move, and the edge-aware diffusion never moves a pixel on
// an edge nor takes one from it.
TEST_F(GuidedPassesTest, EdgesDecideWhatMoves)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeOpaqueRandomImage(96, 64, 11);
    const auto everywhere = edgeColumns(96, 64, 0, 96), nowhere = edgeColumns(96, 64, 0, 0);
    SxImageRgbaBytes diffused(source), jittered(source), spread(source);
    ASSERT_TRUE(diffuseGpu(&diffused, 3.0f, 2, 6.0f));
    ASSERT_TRUE(edgeJitterGpu(&jittered, everywhere.get(), 3.0f, 0.0f, 5.0f, 2));
    ASSERT_TRUE(edgeDiffuseGpu(&spread, nowhere.get(), 3.0f, 5.0f, 2));
    EXPECT_TRUE(sameBytes(jittered, diffused));
    EXPECT_TRUE(sameBytes(spread, diffused));

    const auto bandMap = edgeColumns(96, 64, 40, 56);
    SxImageAlphaByte& band = *bandMap;
    band.fillRect(SxFloatRect(0, 0, 9, 63), 100); // below the difference of 120
    SxImageRgbaBytes ragged(source), blocked(source);
    ASSERT_TRUE(edgeJitterGpu(&ragged, &band, 3.0f, 120.0f, 5.0f, 1));
    ASSERT_TRUE(edgeDiffuseGpu(&blocked, &band, 3.0f, 5.0f, 1));
    int movedOutside = 0, movedInside = 0, blockedMoved = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const bool onEdge = x >= 40 && x < 56;
            const bool moved = !(ragged.getPixel(x, y) == source.getPixel(x, y));
            (onEdge ? movedInside : movedOutside) += moved;
            if (onEdge || x < 10)
                blockedMoved += !(blocked.getPixel(x, y) == source.getPixel(x, y));
        }
    EXPECT_EQ(movedOutside, 0);
    EXPECT_GT(movedInside, 16 * 64 / 2);
    EXPECT_EQ(blockedMoved, 0);

    SxImageRgbaBytes none(source);
    EXPECT_FALSE(edgeJitterGpu(&none, nullptr, 3.0f, 0.0f, 5.0f, 1));
    EXPECT_TRUE(sameBytes(none, source));
}

// Several passes in tiles of at most 512 pixels give the bytes of one draw,
// the mask forms included.
TEST_F(GuidedPassesTest, TiledEqualsUntiled)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(700, 560);
    const auto edgeMap = edgeColumns(700, 560, 200, 520);
    const SxImageAlphaByte& edges = *edgeMap;
    SxImageAlphaByte mask(source);
    for (const bool jitter : {true, false})
    {
        SCOPED_TRACE(jitter);
        SxImageRgbaBytes whole(source), tiled(source);
        SxImageAlphaByte wholeMask(&mask), tiledMask(&mask);
        const auto run = [&](SxImageRgbaBytes* image, SxImageAlphaByte* m) {
            return jitter ? edgeJitterGpu(image, &edges, 4.0f, 10.0f, 3.0f, 4) &&
                                edgeJitterGpu(m, &edges, 4.0f, 10.0f, 3.0f, 4)
                          : edgeDiffuseGpu(image, &edges, 4.0f, 3.0f, 4) && edgeDiffuseGpu(m, &edges, 4.0f, 3.0f, 4);
        };
        ASSERT_TRUE(run(&whole, &wholeMask));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(512);
        ASSERT_TRUE(run(&tiled, &tiledMask));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_EQ(maxByteDifference(whole, tiled), 0);
        EXPECT_EQ(maxByteDifference(wholeMask, tiledMask), 0);
        EXPECT_GT(maxByteDifference(whole, source), 0);
    }
}
