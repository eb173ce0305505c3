#include <gtest/gtest.h>

#include <functional>

#include "image/SxImageRgbaBytes.h"
#include "image/SxToneOverlays.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
const SxRgbaPixel samplePixels[] = {{255, 200, 40, 30}, {255, 10, 10, 10}, {128, 128, 128, 128},
                                    {255, 250, 250, 240}, {40, 60, 160, 220}, {255, 0, 0, 0}};

int maxChannelDifference(SxRgbaPixel a, SxRgbaPixel b)
{
    return std::max({std::abs(a.alpha - b.alpha), std::abs(a.red - b.red), std::abs(a.green - b.green),
                     std::abs(a.blue - b.blue)});
}
} // namespace

TEST(SxToneOverlays, PixelOperationsThatKeepThePixel)
{
    for (const SxRgbaPixel s : samplePixels)
    {
        // Strength 0 returns the source from every operation, whatever the masks.
        EXPECT_EQ(SxRgbaPixel::overlayShadowLightness(s, 30, 10, 0.0f, 1.3f), s);
        EXPECT_EQ(SxRgbaPixel::overlayHighlightLightness(s, 200, 250, 0.0f, 1.3f), s);
        EXPECT_EQ(SxRgbaPixel::overlayGreyInShadows(s, 90, 10, 0.0f), s);
        EXPECT_EQ(SxRgbaPixel::contrastAwayFromMidGrey(s, 128, 0.0f), s);
        // A light shade (0.6 of the scale or more) is no shadow.
        EXPECT_EQ(SxRgbaPixel::overlayShadowLightness(s, 30, 153, 1.0f, 1.3f), s);
        EXPECT_EQ(SxRgbaPixel::overlayShadowLightness(s, 30, 255, 1.0f, 1.3f), s);
        // A blurred lightness at mid grey or below is no highlight.
        EXPECT_EQ(SxRgbaPixel::overlayHighlightLightness(s, 10, 127, 1.0f, 1.3f), s);
        // Mid grey gives almost all of the contrast step back to the pixel...
        EXPECT_LE(maxChannelDifference(SxRgbaPixel::contrastAwayFromMidGrey(s, 128, 1.0f), s), 1);
        // ...black and white none of it.
        SxRgbaPixel adjusted = s;
        adjusted.adjustBrightnessContrast(-0.05f, 0.55f);
        EXPECT_EQ(SxRgbaPixel::contrastAwayFromMidGrey(s, 0, 1.0f), adjusted);
        EXPECT_EQ(SxRgbaPixel::contrastAwayFromMidGrey(s, 255, 1.0f), adjusted);
    }
}

TEST(SxToneOverlays, PixelOperationsThatChangeThePixel)
{
    // Deep shadow, dark overlay mask: the pixel gets darker, alpha stays.
    const SxRgbaPixel mid{255, 120, 100, 90};
    const SxRgbaPixel shadowed = SxRgbaPixel::overlayShadowLightness(mid, 40, 0, 1.0f, 1.0f);
    EXPECT_LT(shadowed.red + shadowed.green + shadowed.blue, mid.red + mid.green + mid.blue);
    EXPECT_EQ(shadowed.alpha, 255);
    // A light pixel in a bright neighbourhood with a dark lightness mask gets lighter.
    const SxRgbaPixel light{255, 200, 190, 180};
    const SxRgbaPixel lifted = SxRgbaPixel::overlayHighlightLightness(light, 40, 255, 1.0f, 1.0f);
    EXPECT_GT(lifted.red + lifted.green + lifted.blue, light.red + light.green + light.blue);
    // Saturation 0 greys the overlaid colour.
    const SxRgbaPixel greyed = SxRgbaPixel::overlayShadowLightness(SxRgbaPixel{255, 200, 40, 30}, 128, 0, 1.0f, 0.0f);
    EXPECT_LT(std::abs(greyed.red - greyed.blue), 200 - 30);
}

TEST(SxToneOverlays, BlurRadiiFollowTheImageSize)
{
    const SxToneOverlayRadii radii = toneOverlayRadii(1024, 768);
    EXPECT_FLOAT_EQ(radii.wide, 142.0f);
    EXPECT_FLOAT_EQ(radii.near, 12.0f);
    EXPECT_FLOAT_EQ(radii.shade, 2.0f);
    const SxToneOverlayRadii tall = toneOverlayRadii(600, 2048);
    EXPECT_FLOAT_EQ(tall.wide, 284.0f);
    EXPECT_FLOAT_EQ(tall.shade, 4.0f);
}

// Strengths of 0 copy the source; saturation 1 is needed in the highlight
// pass, which has no strength of its own at 0.
TEST(SxToneOverlays, ZeroStrengthsCopyTheSource)
{
    const SxImageRgbaBytes source = makeRandomImage(60, 40, 12);
    SxImageRgbaBytes out(60, 40);
    out.applyToneOverlays(&source, 0.0f, 0.0f, 1.7f);
    EXPECT_TRUE(sameBytes(out, source));
    out.applyShadowGreyOverlay(&source, 0.0f);
    EXPECT_TRUE(sameBytes(out, source));
}

// Every image operation on a source of another size works on the area both
// share: that area equals the operation on same-sized crops, the rest of the
// destination is left.
TEST(SxToneOverlays, ImagesOfDifferentSizesUseTheCommonArea)
{
    using Operation = std::function<void(SxImageRgbaBytes&, const SxImageRgbaBytes&)>;
    const std::pair<const char*, Operation> operations[] = {
        {"overlays", [](auto& d, const auto& s) { d.applyToneOverlays(&s, 0.8f, 0.7f, 1.2f); }},
        {"highlight", [](auto& d, const auto& s) { d.applyHighlightOverlay(&s, 1.2f); }},
        {"shadow grey", [](auto& d, const auto& s) { d.applyShadowGreyOverlay(&s, 0.9f); }},
        {"levelled", [](auto& d, const auto& s) { d.applyToneOverlaysLevelled(&s, 0.8f, 0.7f, 1.2f); }},
        {"bands", [](auto& d, const auto& s) { d.applyToneOverlaysWithBands(&s, 0.8f, 0.7f, 1.2f); }},
        {"sharpened", [](auto& d, const auto& s) { d.applyToneOverlaysSharpened(&s, 0.8f, 0.7f, 1.0f, 0.5f); }},
    };
    const SxImageRgbaBytes big = makeOpaqueRandomImage(50, 30, 6);
    const SxImageRgbaBytes small = makeOpaqueRandomImage(20, 40, 7);
    for (const auto& [name, operation] : operations)
    {
        SCOPED_TRACE(name);
        // The shared area is 20 x 30.
        SxImageRgbaBytes bigCrop(20, 30), smallCrop(20, 30);
        bigCrop.copyRectFrom(&big, SxFloatRect(0, 0, 19, 29), SxStrokePoint(0, 0));
        smallCrop.copyRectFrom(&small, SxFloatRect(0, 0, 19, 29), SxStrokePoint(0, 0));
        SxImageRgbaBytes expected(20, 30);
        operation(expected, smallCrop);

        SxImageRgbaBytes destination(big);
        operation(destination, small);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 50; ++x)
                ASSERT_EQ(destination.getPixel(x, y), x < 20 ? expected.getPixel(x, y) : big.getPixel(x, y))
                    << x << "," << y;
    }
}
