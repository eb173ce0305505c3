#include <gtest/gtest.h>

#include <vector>

#include "image/SxBrightnessContrast.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxToneAdjustment.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

TEST(SxToneAdjustment, ColorToneWithoutChangesKeepsThePicture)
{
    const SxImageRgbaBytes source = makeRandomImage(40, 30, 5);
    SxImageRgbaBytes out(40, 30);
    adjustColorTone(out, source, 0.0f, 0.0f, SxRgbaPixel{255, 200, 0, 0}, 0.0f, 0.0f);
    EXPECT_TRUE(sameBytes(out, source));

    // A smaller destination takes the area both share.
    SxImageRgbaBytes small(7, 50);
    adjustColorTone(small, source, 0.0f, 0.0f, SxRgbaPixel{}, 0.0f, 0.0f);
    EXPECT_EQ(small.getPixel(6, 29), source.getPixel(6, 29));
    EXPECT_EQ(small.getPixel(6, 30), SxRgbaPixel{});
}

// Brightness and contrast go through the tables of the image adjustment;
// contrast 1 and above act as 0.99.
TEST(SxToneAdjustment, ColorToneSharesTheBrightnessContrastTables)
{
    const SxImageRgbaBytes source = makeRandomImage(33, 17, 8);
    struct Case
    {
        float brightness, contrast;
    };
    for (const Case c : {Case{0.3f, 0.0f}, Case{-0.4f, 0.5f}, Case{0.0f, -0.6f}, Case{0.2f, 0.99f}})
    {
        SxImageRgbaBytes tone(33, 17), reference(33, 17);
        adjustColorTone(tone, source, c.brightness, c.contrast, SxRgbaPixel{}, 0.0f, 0.0f);
        adjustImageBrightnessContrast(&reference, &source, c.brightness, c.contrast, nullptr);
        for (int i = 0; i < 33 * 17; ++i)
            reference.getData()[i].alpha = source.getData()[i].alpha;
        EXPECT_TRUE(sameBytes(tone, reference)) << c.brightness << " " << c.contrast;
    }
    SxImageRgbaBytes one(33, 17), almost(33, 17);
    adjustColorTone(one, source, 0.0f, 1.0f, SxRgbaPixel{}, 0.0f, 0.0f);
    adjustColorTone(almost, source, 0.0f, 0.99f, SxRgbaPixel{}, 0.0f, 0.0f);
    EXPECT_TRUE(sameBytes(one, almost));
}

// The hue moves by 100 steps of 255 per unit (85 steps: red to green); a tint
// tones the colours and makes the pixel opaque, scaled by its amount.
TEST(SxToneAdjustment, ColorToneHueAndTint)
{
    SxImageRgbaBytes red(1, 1), out(1, 1);
    red.fill(SxRgbaPixel{200, 255, 0, 0});
    adjustColorTone(out, red, 0.0f, 0.0f, SxRgbaPixel{}, 0.0f, 0.85f);
    EXPECT_LE(out.getPixel(0, 0).red, 5);
    EXPECT_GE(out.getPixel(0, 0).green, 250);
    EXPECT_EQ(out.getPixel(0, 0).alpha, 200);

    SxImageRgbaBytes grey(1, 1);
    grey.fill(SxRgbaPixel{100, 128, 128, 128});
    adjustColorTone(out, grey, 0.0f, 0.0f, SxRgbaPixel{255, 0, 0, 255}, 1.0f, 0.0f);
    EXPECT_GT(out.getPixel(0, 0).blue, out.getPixel(0, 0).red + 20);
    EXPECT_EQ(out.getPixel(0, 0).alpha, 255);
    // Alpha 255 x 0.003 truncates to 0: no tint at all.
    adjustColorTone(out, grey, 0.0f, 0.0f, SxRgbaPixel{255, 0, 0, 255}, 0.003f, 0.0f);
    EXPECT_EQ(out.getPixel(0, 0), grey.getPixel(0, 0));
}

// Worked through: grey 100 brightened by 0.25 (138), contrast 0.45 (145),
// blurred flat, contrast-blended twice (170) and moved halfway (157); mix 1
// keeps the blend, tint 0 tones nothing.
TEST(SxToneAdjustment, SoftGlowChainsItsSteps)
{
    auto image = filledImage(20, 20, SxRgbaPixel{255, 100, 100, 100});
    softGlowTone(*image, SxRgbaPixel{255, 255, 0, 0}, 0.0f, 5.0f, 1.0f, 1.0f);
    EXPECT_TRUE(sameBytes(*image, *filledImage(20, 20, SxRgbaPixel{255, 157, 157, 157})));

    // Mix 0 with nothing to brighten or blur gives the picture back.
    const SxImageRgbaBytes random = makeOpaqueRandomImage(9, 7, 3);
    SxImageRgbaBytes same(random);
    softGlowTone(same, SxRgbaPixel{255, 255, 0, 0}, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(sameBytes(same, random));
}

TEST(SxToneAdjustment, BumpMapParams)
{
    SxBumpMapParams params;
    initBumpMapParams(params, 0.0, 90.0, 0.5); // depth raised to 1: normal z 1530
    EXPECT_EQ(params.normalZSquared, 1530 * 1530);
    EXPECT_EQ(params.lightX, 0);
    EXPECT_EQ(params.lightY, 0);
    EXPECT_EQ(params.backgroundShade, 255);
    EXPECT_EQ(params.normalZTimesLightZ, 255 * 1530);
    EXPECT_DOUBLE_EQ(params.compensation, 1.0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(params.lookupTable[i], i);

    initBumpMapParams(params, 90.0, 0.0, 3.0);
    EXPECT_EQ(params.normalZSquared, 510 * 510);
    EXPECT_EQ(params.lightX, 0);
    EXPECT_EQ(params.lightY, 255);
    EXPECT_EQ(params.backgroundShade, 0);

    initBumpMapParams(params, 180.0, 60.0, 2.0);
    EXPECT_EQ(params.lightX, -127); // cos 180 x cos 60 x 255, truncated toward zero
    EXPECT_EQ(params.backgroundShade, 220);
}

// Heights from rows of each layout, through an inverting table. Alpha is
// read only where a pixel has a byte for it; each row is exactly as long as
// its pixels, so a read past it shows under the address sanitizer.
TEST(SxToneAdjustment, BumpMapRowsOfEachLayout)
{
    std::uint8_t inverted[256];
    for (int i = 0; i < 256; ++i)
        inverted[i] = std::uint8_t(255 - i);
    struct Case
    {
        int bytesPerPixel;
        bool hasAlpha;
        std::vector<std::uint8_t> row;
        std::vector<int> heights; // before the table
    };
    const Case cases[] = {
        {4, true, {255, 255, 255, 128, 100, 50, 200, 255}, {128, 71}}, // luminance 255 x 128 / 255; 71.96 truncated
        {4, false, {255, 255, 255, 128, 100, 50, 200, 255}, {255, 102}}, // step 3: the second pixel is (128, 100, 50)
        {3, true, {100, 50, 200, 0, 0, 0}, {71, 0}},                    // no alpha byte: read as without alpha
        {3, false, {100, 50, 200, 255, 255, 255}, {71, 255}},
        {2, true, {200, 128, 90, 255}, {100, 90}}, // 200 x 128 / 255
        {2, false, {200, 128, 90, 255}, {200, 128}},
        {1, true, {7, 250}, {7, 250}}, // no alpha byte
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> row = c.row;
        convertBumpMapRow(row.data(), (int) c.heights.size(), c.bytesPerPixel, c.hasAlpha, inverted);
        for (std::size_t i = 0; i < c.heights.size(); ++i)
            EXPECT_EQ(row[i], 255 - c.heights[i]) << c.bytesPerPixel << (c.hasAlpha ? " alpha " : " ") << i;
    }
}
