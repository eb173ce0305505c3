#include "tests/gpu/GpuTestSupport.h"

#include <cmath>

#include "gpu/ReliefLightPass.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Smooth seeded hills, so that the relief has slopes of every direction.
void fillHills(SxImageAlphaByte& hills, float period, juce::int64 seed)
{
    juce::Random random(seed);
    const float px = random.nextFloat() * 6.0f, py = random.nextFloat() * 6.0f;
    const int width = hills.getWidth(), height = hills.getHeight();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float v = std::sin(x / period * 6.2831853f + px) * std::cos(y / (period * 0.7f) * 6.2831853f + py);
            hills.setValue(x, y, static_cast<std::uint8_t>(127.5f + 127.0f * v));
        }
}

// Seeded random colours; alpha 255 in every third column, 100 and up elsewhere.
SxImageRgbaBytes makeMixedAlphaImage(int width, int height, juce::int64 seed)
{
    SxImageRgbaBytes image = makeRandomImage(width, height, seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            SxRgbaPixel p = image.getPixel(x, y);
            p.alpha = static_cast<std::uint8_t>(x % 3 == 0 ? 255 : 100 + y % 100);
            image.setPixel(p, x, y);
        }
    return image;
}
} // namespace

TEST(ReliefLightPass, NormalizedHeightOfTheWorkedExamples)
{
    EXPECT_NEAR(reliefLightNormalizedHeight(1000, 800, 1.0f), 25.2964f, 1e-3);
    EXPECT_NEAR(reliefLightNormalizedHeight(4000, 3000, 1.0f), 10.1911f, 1e-3);
    EXPECT_NEAR(reliefLightNormalizedHeight(1000, 800, 0.0f), 10000.0f, 1e-2);
}

using ReliefLightPassTest = GpuTest;

// A flat height map leaves every colour as it was; alpha always is.
TEST_F(ReliefLightPassTest, FlatReliefChangesNothingAndAlphaIsKept)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes original = makeMixedAlphaImage(40, 30, 5);
    SxImageAlphaByte flat(40, 30);
    flat.fill(90);
    SxImageRgbaBytes lit(original);
    ASSERT_TRUE(applyReliefLight(&lit, &flat, 1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_LE(maxByteDifference(lit, original), 1);

    SxImageRgbaBytes hilly(original);
    SxImageAlphaByte hills(40, 30);
    fillHills(hills, 13.0f, 2);
    ASSERT_TRUE(applyReliefLight(&hilly, &hills, 1.0f, 2.0f, 1.0f, 1.0f));
    EXPECT_GT(maxByteDifference(hilly, original), 10);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(hilly.getPixel(x, y).alpha, original.getPixel(x, y).alpha);
}

// On a grey picture, a slope that faces the upper-left light is brighter than
// the flat grey and one that faces away is darker, for the image's own relief
// and for a repeated texture.
TEST_F(ReliefLightPassTest, HighlightTowardTheLightShadeAway)
{
    const ScopedGpuRender render;
    SxImageAlphaByte ridge(60, 60); // a pyramid: rising toward the centre
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            ridge.setValue(x, y, static_cast<std::uint8_t>(255 - 8 * std::max(std::abs(x - 30), std::abs(y - 30))));
    SxImageAlphaByte tile(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            tile.setValue(x, y, ridge.getValue(x * 2, y * 2));

    for (const SxImageAlphaByte* heights : {&ridge, &tile})
    {
        SxImageRgbaBytes grey(60, 60);
        grey.fill(SxRgbaPixel::fromArgb(255, 128, 128, 128));
        ASSERT_TRUE(applyReliefLight(&grey, heights, 2.0f, 2.0f, 1.0f, 1.0f));
        const int facing = grey.getPixel(15, 15).red, away = grey.getPixel(45, 45).red;
        // (The image's own relief is lit as a lower relief than a texture.)
        const int margin = heights == &ridge ? 4 : 15;
        EXPECT_GT(facing, 128 + margin) << heights->getWidth();
        EXPECT_LT(away, 128 - margin) << heights->getWidth();
        // The slopes at right angles to the light are lit alike.
        EXPECT_NEAR(grey.getPixel(45, 15).red, grey.getPixel(15, 45).red, 1);
    }
}

// Tiles of 64 with margins of 20 give the single-tile picture: the shader
// never reads past the margin, and the repeated texture wraps continuously
// across seams.
TEST_F(ReliefLightPassTest, TiledEqualsUntiled)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes original = makeMixedAlphaImage(150, 110, 9);
    SxImageAlphaByte own(150, 110), repeated(16, 12);
    fillHills(own, 17.0f, 4);
    fillHills(repeated, 16.0f, 6);
    for (const SxImageAlphaByte* heights : {&own, &repeated})
    {
        SxImageRgbaBytes single(original), tiled(original);
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        ASSERT_TRUE(applyReliefLightGpu(&single, heights, 1.7f, -45.0f, 55.0f, 3.0f, 1.0f, 0.8f));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(64);
        ASSERT_TRUE(applyReliefLightGpu(&tiled, heights, 1.7f, -45.0f, 55.0f, 3.0f, 1.0f, 0.8f));
        EXPECT_LE(maxByteDifference(single, tiled), 1) << heights->getWidth();
        EXPECT_GT(maxByteDifference(single, original), 10);
    }
}
