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

//==== Line integral along a tensor image =======================================

namespace
{
// A tensor image whose edges all run along x (red 255: cos 1, green 128: sin 0).
SxImageRgbaBytes horizontalFlow(int width, int height)
{
    return *filledImage(width, height, SxRgbaPixel::fromArgb(255, 255, 128, 128));
}

// Stripes one pixel wide, across x (vertical) or along it.
SxImageRgbaBytes stripes(int width, int height, bool vertical)
{
    SxImageRgbaBytes image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t v = ((vertical ? x : y) % 2) != 0 ? 220 : 30;
            image.setPixel(SxRgbaPixel::fromArgb(255, v, v, v), x, y);
        }
    return image;
}
} // namespace

// The step count is written into the text; lines along the stripes keep
// them, lines across blend them to their mean.
TEST_F(GuidedPassesTest, LineIntegralFollowsTheField)
{
    EXPECT_TRUE(tensorLineIntegralText(0.4f).contains("int(1)"));
    EXPECT_TRUE(tensorLineIntegralText(7.9f).contains("int(7)"));
    EXPECT_FALSE(tensorLineIntegralText(7.9f).contains("HARD_CODED_LENGTH"));
    EXPECT_EQ(tensorLineIntegralMargin(5.0f, 2.0f, 3), 3 * (5 * 2 + 1));

    const ScopedGpuRender render;
    const SxImageRgbaBytes flow = horizontalFlow(30, 20);
    SxImageRgbaBytes along = stripes(60, 40, false), across = stripes(60, 40, true);
    const SxImageRgbaBytes alongBefore(along);
    ASSERT_TRUE(tensorLineIntegralGpu(&along, &flow, 6.0f, 0.0f, 1.0f, 2.0f, 1));
    ASSERT_TRUE(tensorLineIntegralGpu(&across, &flow, 6.0f, 0.0f, 1.0f, 2.0f, 1));
    // (Green 128 is a slope of 1 / 255: six steps drift 0.024 pixels across.)
    EXPECT_LE(maxByteDifference(along, alongBefore), 5);
    for (const int x : {10, 11, 30, 31})
        EXPECT_NEAR(across.getPixel(x, 20).red, 125, 25) << x;
    SxImageRgbaBytes none(along);
    EXPECT_FALSE(tensorLineIntegralGpu(&none, nullptr, 6.0f, 0.0f, 1.0f, 2.0f, 1));
}

// Tensor images of half the size (R = 0.5) and of another aspect are read
// block by block, per axis: tiles of at most 512 pixels agree with one draw
// (within one level: the walk samples between texels, and a tile's texture
// coordinates round differently in the last bit).
TEST_F(GuidedPassesTest, LineIntegralTilesWithAnyTensorSize)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(700, 560);
    for (const auto& [tw, th] : {std::pair{350, 280}, std::pair{700, 140}})
    {
        SCOPED_TRACE(tw);
        SxImageRgbaBytes tensor = photoLikeImage(tw, th);
        SxImageRgbaBytes whole(source), tiled(source);
        ASSERT_TRUE(tensorLineIntegralGpu(&whole, &tensor, 5.0f, 3.0f, 1.5f, 4.0f, 3));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(512);
        ASSERT_TRUE(tensorLineIntegralGpu(&tiled, &tensor, 5.0f, 3.0f, 1.5f, 4.0f, 3));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_LE(maxByteDifference(whole, tiled), 1);
        EXPECT_GT(maxByteDifference(whole, source), 20);
    }
}

//==== Noise maps ================================================================

namespace
{
// A noise map of 0 left of column split and 255 from it on.
std::unique_ptr<SxImageAlphaByte> halves(int width, int height, int split)
{
    return edgeColumns(width, height, split, width);
}

// The value of the mask at (x, y) after a pass over a mask of value.
template <typename Pass>
int after(int width, int height, std::uint8_t value, Pass pass, int x, int y)
{
    SxImageAlphaByte mask(width, height);
    mask.fill(value);
    EXPECT_TRUE(pass(&mask));
    return mask.getValue(x, y);
}
} // namespace

// The margins: the first blur's (10 for blur 5 at k = 1), raised by the
// second blur's reach.
TEST(NoiseMapRules, MarginsCoverBothBlurs)
{
    EXPECT_EQ(noiseMapMargin(1024, 500, 5.0f, 0.0f), 10);
    EXPECT_EQ(noiseMapMargin(1024, 500, 5.0f, 3.0f), 16);
    EXPECT_EQ(noiseMapMargin(4096, 500, 5.0f, 0.0f), 40);
}

// Each noise tile lies under its own pixels: on a half-grey mask the first
// stage turns the dark half of the map black and the bright half white, the
// variant scales by 0.5 + n; the second stage follows map 2; a mask of 0
// stays 0 whatever the map; a map smaller than the mask reads 0 beyond it.
TEST_F(GuidedPassesTest, NoiseMapsPushTheBlurredMask)
{
    const ScopedGpuRender render;
    const auto map = halves(80, 40, 40), grey = edgeColumns(80, 40, 0, 0), small = halves(50, 40, 40);
    const auto one = [&](bool variant, const SxImageAlphaByte* m) {
        return [variant, m](SxImageAlphaByte* mask) { return noiseMapGpu(mask, m, 3.0f, 2.0f, variant); };
    };
    EXPECT_NEAR(after(80, 40, 128, one(false, map.get()), 10, 20), 0, 1);
    EXPECT_NEAR(after(80, 40, 128, one(false, map.get()), 70, 20), 255, 1);
    EXPECT_NEAR(after(80, 40, 128, one(true, map.get()), 10, 20), 64, 1);
    EXPECT_NEAR(after(80, 40, 128, one(true, map.get()), 70, 20), 192, 1);
    EXPECT_NEAR(after(80, 40, 0, one(false, map.get()), 70, 20), 0, 1);
    EXPECT_NEAR(after(80, 40, 128, one(false, small.get()), 45, 20), 255, 1);
    EXPECT_NEAR(after(80, 40, 128, one(false, small.get()), 70, 20), 0, 1);

    const auto two = [&](const SxImageAlphaByte* second) {
        return [&, second](SxImageAlphaByte* mask) {
            return noiseMapTwoStageGpu(mask, map.get(), second, 3.0f, 2.0f, 2.0f);
        };
    };
    EXPECT_NEAR(after(80, 40, 128, two(grey.get()), 10, 20), 0, 1);
    EXPECT_NEAR(after(80, 40, 128, two(grey.get()), 70, 20), 255, 1);
    SxImageAlphaByte mask(80, 40);
    EXPECT_FALSE(noiseMapGpu(&mask, nullptr, 3.0f, 2.0f, false));
}

// Tiles of at most 512 pixels give the bytes of one draw, for both passes,
// with roughen fields as the noise maps.
TEST_F(GuidedPassesTest, NoiseMapsTile)
{
    const ScopedGpuRender render;
    const SxImageAlphaByte source(photoLikeImage(700, 560));
    SxImageAlphaByte map1(700, 560), map2(700, 560);
    map1.generateRoughenImage(15.0f, 3.0f, 1);
    map2.generateRoughenImage(15.0f, 1.0f, 2);
    for (const bool twoStages : {false, true})
    {
        SCOPED_TRACE(twoStages);
        SxImageAlphaByte whole(&source), tiled(&source);
        const auto run = [&](SxImageAlphaByte* mask) {
            return twoStages ? noiseMapTwoStageGpu(mask, &map1, &map2, 4.0f, 6.0f, 5.0f)
                             : noiseMapGpu(mask, &map1, 4.0f, 6.0f, false);
        };
        ASSERT_TRUE(run(&whole));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(512);
        ASSERT_TRUE(run(&tiled));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_EQ(maxByteDifference(whole, tiled), 0);
        EXPECT_GT(maxByteDifference(whole, source), 20);
    }
}
