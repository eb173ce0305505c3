// Paper emboss by bump map and through a light, and the tiled texture sampler.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "filters/SxPaperEmboss.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLight.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
// A texture whose value at (x, y) is (x * 7 + y * 13) % 256: every texel
// differs from its neighbours, so shifted or rescaled copies show.
std::unique_ptr<SxImageAlphaByte> rampTexture(int w, int h)
{
    auto t = std::make_unique<SxImageAlphaByte>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setValue(x, y, static_cast<std::uint8_t>((x * 7 + y * 13) % 256));
    return t;
}

// A single round bump of height 200 on a flat 0 ground.
std::unique_ptr<SxImageAlphaByte> bumpTexture(int size)
{
    auto t = std::make_unique<SxImageAlphaByte>(size, size);
    const float c = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setValue(x, y, static_cast<std::uint8_t>(
                                 std::max(0.0f, 200.0f * (1.0f - std::hypot(x - c, y - c) / (c * 0.8f)))));
    return t;
}
} // namespace

TEST(SxTileAlphaTexture, CopiesScalesReducesAndWraps)
{
    const auto textureOwner = rampTexture(16, 16);
    const SxImageAlphaByte& texture = *textureOwner;

    SxImageAlphaByte copy(16, 16);
    tileAlphaTexture(copy, texture, 1.0f, {});
    EXPECT_TRUE(sameBytes(copy, texture));

    // Scale 2: each texel covers two pixels (bilinear half-way values between).
    SxImageAlphaByte doubled(32, 32);
    tileAlphaTexture(doubled, texture, 2.0f, {});
    for (int x = 0; x < 30; x += 2)
        EXPECT_EQ(doubled.getValue(x, 4), texture.getValue(x / 2, 2)) << x;

    // Offsets shift the tiling; a whole texture width wraps back to the start,
    // and a negative offset wraps forward instead of reading outside.
    SxImageAlphaByte shifted(16, 16), wrapped(16, 16), negative(16, 16);
    tileAlphaTexture(shifted, texture, 1.0f, {3.0f, 5.0f});
    tileAlphaTexture(wrapped, texture, 1.0f, {19.0f, 21.0f});
    tileAlphaTexture(negative, texture, 1.0f, {-13.0f, -11.0f});
    // A shift that is not a number counts as none.
    SxImageAlphaByte unshifted(16, 16);
    tileAlphaTexture(unshifted, texture, 1.0f, {std::nanf(""), std::nanf("")});
    EXPECT_TRUE(sameBytes(unshifted, texture));
    EXPECT_EQ(shifted.getValue(0, 0), texture.getValue(3, 5));
    EXPECT_EQ(shifted.getValue(14, 12), texture.getValue(1, 1));
    EXPECT_TRUE(sameBytes(shifted, wrapped));
    EXPECT_TRUE(sameBytes(shifted, negative));

    // Scale 0.25 repeats a texture reduced to a quarter: a period of 4 pixels.
    SxImageAlphaByte reduced(16, 16);
    tileAlphaTexture(reduced, texture, 0.25f, {});
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(reduced.getValue(x, 3), reduced.getValue(x + 4, 7)) << x;

    // A scale that would reduce the texture to nothing keeps one texel.
    SxImageAlphaByte single(8, 8);
    single.fill(77);
    tileAlphaTexture(single, texture, 0.01f, {});
    const auto values = valuesOf(single);
    EXPECT_TRUE(std::all_of(values.begin(), values.end(), [&](int v) { return v == values[0]; }));
    EXPECT_NE(values[0], 77);
}

TEST(SxEmbossWithTexture, FlatTextureKeepsColoursAndBordersStay)
{
    auto image = filledImage(20, 12, SxRgbaPixel::fromArgb(200, 100, 150, 250));
    SxImageAlphaByte flat(8, 8);
    flat.fill(90);
    const SxImageRgbaBytes before(*image);
    embossWithTexture(*image, flat, 1.0f, 135.0f, 40.0f, 1.0f, 60.0f);

    // Changed pixels: colour x Lz / (255 sin e), a factor just below 1.
    const double e = 40.0 * 3.141592653589793 / 180.0;
    const double factor = static_cast<int>(std::sin(e) * 255.9) / (static_cast<float>(std::sin(e)) * 255.0f);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const SxRgbaPixel p = image->getPixel(x, y);
            const bool border = y == 0 || y >= 10 || x >= 18;
            if (border)
                EXPECT_EQ(p, before.getPixel(x, y)) << x << "," << y;
            else
            {
                EXPECT_EQ(p.red, static_cast<int>(100 * factor)) << x << "," << y;
                EXPECT_EQ(p.blue, std::min(255, static_cast<int>(250 * factor)));
                EXPECT_EQ(p.alpha, 200);
            }
        }
}

TEST(SxEmbossWithTexture, OverheadLightKeepsFlatTopsAndDarkensSlopes)
{
    const auto bumpOwner = bumpTexture(40);
    const SxImageAlphaByte& bump = *bumpOwner;
    auto image = filledImage(40, 40, SxRgbaPixel::fromArgb(255, 200, 200, 200));
    embossWithTexture(*image, bump, 1.0f, 0.0f, 90.0f, 1000.0f, 0.0f);
    // The block at (19, 19) spans the bump's top; (8, 19) lies on its slope.
    EXPECT_GE(image->getPixel(19, 19).red, 195);
    EXPECT_LT(image->getPixel(8, 19).red, 190);
    EXPECT_LT(image->getPixel(19, 8).red, 190);
}

TEST(SxEmbossWithTexture, ElevationWithoutPositiveSineOrTooFewRowsChangesNothing)
{
    const auto bumpOwner = bumpTexture(16);
    const SxImageAlphaByte& bump = *bumpOwner;
    for (const float elevation : {0.0f, -30.0f, 200.0f, 270.0f})
    {
        const SxImageRgbaBytes photo = makeOpaqueRandomImage(16, 16, 3);
        SxImageRgbaBytes image(photo);
        embossWithTexture(image, bump, 1.0f, 45.0f, elevation, 1.0f, 60.0f);
        EXPECT_TRUE(sameBytes(image, photo)) << elevation;
    }
    // Depth or ambient that are not numbers leave it too.
    for (const auto& [depth, ambient] : {std::pair{std::nanf(""), 60.0f}, std::pair{1.0f, std::nanf("")}})
    {
        const SxImageRgbaBytes photo = makeOpaqueRandomImage(16, 16, 3);
        SxImageRgbaBytes image(photo);
        embossWithTexture(image, bump, 1.0f, 45.0f, 45.0f, depth, ambient);
        EXPECT_TRUE(sameBytes(image, photo));
    }
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(16, 16, 3);
    SxImageRgbaBytes lit(photo);
    embossWithLight(lit, bump, nullptr, 1.0f, 45.0f, 45.0f, std::nanf(""), 0.0f, 0.0f, nullptr);
    EXPECT_TRUE(sameBytes(lit, photo));

    const SxImageRgbaBytes flatStrip = makeOpaqueRandomImage(16, 3, 4);
    SxImageRgbaBytes strip(flatStrip);
    embossWithTexture(strip, bump, 1.0f, 45.0f, 45.0f, 1.0f, 60.0f);
    EXPECT_TRUE(sameBytes(strip, flatStrip));
}

TEST(SxEmbossWithLight, FlatTextureFullMaskAndRectangleLeavePixels)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(24, 18, 9);
    const auto bumpOwner = bumpTexture(24);
    const SxImageAlphaByte& bump = *bumpOwner;

    // Brightness 0 on a flat texture: every pixel responds as a flat surface.
    SxImageAlphaByte flat(24, 18);
    flat.fill(140);
    SxImageRgbaBytes image(photo);
    embossWithLight(image, flat, nullptr, 1.0f, -45.0f, 55.0f, 40.0f, 0.0f, 0.35f, nullptr);
    EXPECT_TRUE(sameBytes(image, photo));

    // A full mask protects every pixel from a bumpy texture.
    SxImageAlphaByte full(24, 18);
    full.fill(255);
    SxImageRgbaBytes masked(photo);
    embossWithLight(masked, bump, &full, 1.0f, -45.0f, 55.0f, 40.0f, 0.0f, 0.35f, nullptr);
    EXPECT_TRUE(sameBytes(masked, photo));

    // Without the mask the bump shows, but only inside the rectangle.
    SxImageRgbaBytes lit(photo);
    const SxFloatRect rect(4.0f, 2.0f, 14.0f, 12.0f);
    embossWithLight(lit, bump, nullptr, 1.0f, -45.0f, 55.0f, 40.0f, 0.0f, 0.35f, &rect);
    EXPECT_FALSE(sameBytes(lit, photo));
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 24; ++x)
        {
            if (!rect.contains({static_cast<float>(x), static_cast<float>(y)}))
            {
                ASSERT_EQ(lit.getPixel(x, y), photo.getPixel(x, y)) << x << "," << y;
            }
        }
}

TEST(SxEmbossWithLight, LightStepFollowsTheAngleToTheLight)
{
    const SxLight light = SxLight::fromDegrees(-45.0f, 55.0f, SxRgbaPixel::fromArgb(255, 255, 255, 255));
    const float* l = light.direction;
    struct Case
    {
        const char* what;
        float normal[3];
        float weight, brightness, specular;
        int expectedRed; // from 100
    };
    const float f0 = l[2];
    const float toward = 1.0f - f0; // normal along the light
    const Case cases[] = {
        {"flat, no brightness", {0.0f, 0.0f, 1.0f}, 1.0f, 0.0f, 0.0f, 100},
        {"flat, brightness lifts", {0.0f, 0.0f, 1.0f}, 1.0f, 0.1f, 0.0f, static_cast<int>(100 + 25.5f)},
        {"facing the light", {l[0], l[1], l[2]}, 1.0f, 0.0f, 0.0f, std::min(255, static_cast<int>(100 + 255 * toward))},
        {"facing, half weight", {l[0], l[1], l[2]}, 0.5f, 0.0f, 0.0f,
         std::min(255, static_cast<int>(100 + 255 * toward * 0.5f))},
        {"facing, specular", {l[0], l[1], l[2]}, 1.0f, 0.0f, 1.0f,
         std::min(255, static_cast<int>(100 + 255 * toward + 255 * toward * toward * 16))},
        {"turned away darkens", {-l[0], -l[1], l[2]}, 1.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        std::uint8_t pixel[4] = {7, 100, 100, 100};
        applyEmbossLight(pixel, c.normal, c.weight, light, c.brightness, c.specular);
        if (c.expectedRed == 0)
            EXPECT_LT(pixel[1], 100) << c.what;
        else
            EXPECT_NEAR(pixel[1], c.expectedRed, 1) << c.what;
        EXPECT_EQ(pixel[0], 7) << c.what;
    }
}
