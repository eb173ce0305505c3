/*
 * Checks applyOverlayTextureGpu against the overlay blend computed per byte by overlayByte. One
 * test covers strength 0 and a one-pixel texture, where sampling cannot matter; the other uses a
 * gradient texture to show how it is stretched, in a single draw and in tiles. Results are
 * compared with a tolerance, while alpha must stay exactly that of the image.
 */
#include "tests/gpu/GpuTestSupport.h"

#include "gpu/OverlayTexturePass.h"

namespace
{
// A smooth texture: red rising left to right, green top to bottom.
SxImageRgbaBytes makeGradient(int width, int height)
{
    // Width and height must be at least 2, since the divisors are one less. The first column has
    // red 0 and the last 255, which lets a test tell from a result which part of the texture was
    // read.
    SxImageRgbaBytes texture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(x * 7 % 256),
                                                   static_cast<std::uint8_t>(255 * x / (width - 1)),
                                                   static_cast<std::uint8_t>(255 * y / (height - 1)), 90),
                             x, y);
    return texture;
}

int overlayByte(int base, int overlay)
{
    // A base below one half is multiplied, any other is screened. Base 60 with overlay 200 gives 2
    // x 60 x 200 / 255 = 94; base 128 is just over the half and with overlay 30 gives 31.
    const float b = base / 255.0f, o = overlay / 255.0f;
    return static_cast<int>(std::lround(255.0f * (b < 0.5f ? 2.0f * b * o : 1.0f - 2.0f * (1.0f - o) * (1.0f - b))));
}
} // namespace

using OverlayTexturePassTest = GpuTest;

TEST_F(OverlayTexturePassTest, StrengthZeroKeepsTheImageAndAOnePixelTextureBlendsEverywhereAlike)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes original = makeRandomImage(33, 21, 3);
    const SxImageRgbaBytes texture = makeGradient(10, 7);
    SxImageRgbaBytes image(original);
    ASSERT_TRUE(applyOverlayTextureGpu(&image, &texture, 0.0f));
    EXPECT_LE(maxByteDifference(image, original), 1);

    SxImageRgbaBytes grey(9, 5);
    // The three base values lie on both sides of one half, so both branches of the blend are used.
    grey.fill(SxRgbaPixel::fromArgb(77, 60, 128, 200));
    SxImageRgbaBytes one(1, 1);
    // The texture's alpha is 0, yet the full blend is expected: its alpha takes no part.
    one.setPixel(SxRgbaPixel::fromArgb(0, 200, 30, 128), 0, 0);
    ASSERT_TRUE(applyOverlayTextureGpu(&grey, &one, 1.0f));
    const SxRgbaPixel expected = SxRgbaPixel::fromArgb(77, static_cast<std::uint8_t>(overlayByte(60, 200)),
                                                       static_cast<std::uint8_t>(overlayByte(128, 30)),
                                                       static_cast<std::uint8_t>(overlayByte(200, 128)));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
        {
            const SxRgbaPixel p = grey.getPixel(x, y);
            ASSERT_EQ(p.alpha, 77);
            ASSERT_NEAR(p.red, expected.red, 1);
            ASSERT_NEAR(p.green, expected.green, 1);
            ASSERT_NEAR(p.blue, expected.blue, 1);
        }
}

// A texture of another aspect is stretched over the whole picture, per axis,
// in one pass and in tiles alike, up to rounding where the tiles meet.
TEST_F(OverlayTexturePassTest, TiledWithATextureOfAnotherAspectEqualsTheStretchedSinglePass)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes original = makeRandomImage(150, 100, 8);
    const SxImageRgbaBytes texture = makeGradient(40, 13);
    SxImageRgbaBytes single(original), tiled(original);
    ASSERT_TRUE(applyOverlayTextureGpu(&single, &texture, 0.8f));
    // The limit stays at 64 for the remaining draws of this test, so the stretch checks below run
    // in tiles too.
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(64);
    ASSERT_TRUE(applyOverlayTextureGpu(&tiled, &texture, 0.8f));

    int worstInside = 0, worstAtSeams = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 150; ++x)
        {
            // True for the first four and last three positions of every 64, for example columns 61
            // to 67. Differences there have a wider tolerance, and keeping them apart stops them
            // from hiding an error inside a tile.
            const bool nearSeam = std::abs(x % 64 - 32) > 28 || std::abs(y % 64 - 32) > 28;
            const SxRgbaPixel p = single.getPixel(x, y), q = tiled.getPixel(x, y);
            ASSERT_EQ(p.alpha, original.getPixel(x, y).alpha);
            ASSERT_EQ(q.alpha, original.getPixel(x, y).alpha);
            const int d = std::max({std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
            (nearSeam ? worstAtSeams : worstInside) = std::max(nearSeam ? worstAtSeams : worstInside, d);
        }
    EXPECT_LE(worstInside, 3);
    EXPECT_LE(worstAtSeams, 12);

    // Stretched, not tiled: the picture's right edge has the texture's right edge.
    SxImageRgbaBytes black(150, 100);
    black.fill(SxRgbaPixel::fromArgb(255, 0, 0, 0));
    ASSERT_TRUE(applyOverlayTextureGpu(&black, &texture, 1.0f)); // 2 x base x overlay = 0 everywhere
    EXPECT_EQ(black.getPixel(149, 99).red, 0);
    SxImageRgbaBytes mid(150, 100);
    mid.fill(SxRgbaPixel::fromArgb(255, 64, 64, 64));
    ASSERT_TRUE(applyOverlayTextureGpu(&mid, &texture, 1.0f));
    // Full overlay on 64 gives 2 x 64 = 128. Had the 40-pixel texture been repeated, column 149
    // would have read its column 29, with red 189, and given about 95.
    EXPECT_NEAR(mid.getPixel(149, 50).red, overlayByte(64, 255), 2);
    EXPECT_NEAR(mid.getPixel(0, 50).red, 0, 2);
    EXPECT_NEAR(mid.getPixel(75, 99).green, overlayByte(64, 255), 2);
}
