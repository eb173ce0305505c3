/*
 * Pins the arithmetic of the blend modes with small inputs whose results can be worked out by
 * hand. The byte rules come first, then single pixels, then whole images, so a wrong rule shows up
 * in the literal table before it disturbs the image tests. Those mostly fill images with one
 * colour and read back a single pixel, which makes the destination's starting value matter: it
 * reveals whether alpha or an untouched area was written. Pixel literals are in the order alpha,
 * red, green, blue.
 */
#include <gtest/gtest.h>

#include "image/SxBlendOperations.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/TestImages.h"

TEST(SxBlendOperations, ByteRules)
{
    struct Case
    {
        const char* rule;
        int base, top, expected;
    };
    // The base picks the branch in both overlay and hard, so swapping base and top changes the
    // result. The hard rule divides by 128 where overlay divides by 255 after doubling, which is
    // why base 128 with top 0 leaves 2 and not 0. The first screen row is 100 + 128 - 100 x 128 /
    // 255 = 177.8, expected as 177.
    const Case cases[] = {
        { "screen", 100, 128, 177 },
        { "screen", 0, 0, 0 },
        { "screen", 255, 3, 255 },
        { "overlay", 127, 200, 199 },   // base 127: multiply side, 2 x 200 x 127 / 255
        { "overlay", 128, 200, 201 },   // base 128: screen side, 255 - 54
        { "overlay", 0, 255, 0 },
        { "overlay", 255, 0, 255 },
        { "hard", 100, 200, 156 },      // (200 x 100) >> 7
        { "hard", 200, 100, 189 },      // 255 - 155 x 55 / 128
        { "hard", 128, 0, 2 },         // 255 - 255 x 127 / 128
    };
    for (const Case& c : cases)
    {
        // The std::string makes the comparisons below compare text and not pointers. A name other
        // than screen or overlay falls through to the hard rule, so a new rule needs its own
        // branch.
        const std::string rule = c.rule;
        const int v = rule == "screen" ? screenBytes(c.base, c.top)
                      : rule == "overlay" ? overlayBytes(c.base, c.top)
                                          : hardOverlayBytes(c.base, c.top);
        EXPECT_EQ(v, c.expected) << c.rule << " " << c.base << " " << c.top;
    }
}

TEST(SxBlendOperations, SinglePixelDodgeAndBurn)
{
    SxRgbaPixel out{};
    // The divisor is 256 minus the second pixel's channel, so a channel of 255 still divides by 1.
    // Alpha comes from the first pixel: 200 is expected although the second has 0.
    dodgePixel(out, SxRgbaPixel{ 200, 100, 10, 255 }, SxRgbaPixel{ 0, 128, 0, 255 });
    EXPECT_EQ(out, (SxRgbaPixel{ 200, 200, 10, 255 }));   // 100 x 256 / 128; 255 x 256 / 1 capped

    // The mixing dodge moves the output toward the dodge by b's alpha.
    SxRgbaPixel o{ 0, 0, 0, 0 };
    // With b's alpha at 255 the output moves all the way, so nothing of its starting zeros
    // remains.
    dodgePixelMix(o, SxRgbaPixel{ 255, 100, 10, 0 }, SxRgbaPixel{ 255, 128, 0, 0 });
    EXPECT_EQ(o, (SxRgbaPixel{ 255, 200, 10, 0 }));

    // Burn: a - (1 - b / 255) x (255 - a); b = 255 keeps a.
    SxRgbaPixel burn{};
    burn.burnFrom(SxRgbaPixel{ 255, 200, 100, 50 }, SxRgbaPixel{ 255, 255, 0, 128 });
    EXPECT_EQ(burn.red, 200);
    // Here b is 0, so the formula gives 100 - 155 = -55, which must stop at 0 and not wrap round
    // to a large byte.
    EXPECT_EQ(burn.green, 0);
    EXPECT_NEAR(burn.blue, 0, 1);
    SxRgbaPixel alias{};
    burnPixel(alias, SxRgbaPixel{ 255, 200, 100, 50 }, SxRgbaPixel{ 255, 255, 0, 128 });
    EXPECT_EQ(alias, burn);
}

TEST(SxBlendOperations, OverlayPixelByGreyComposites)
{
    // The pixel is the base and the grey the top: 127 and 128 sit on either side of the overlay
    // switch and give 199 and 201.
    SxRgbaPixel p{ 255, 0, 0, 0 };
    overlayPixelByGrey(p, SxRgbaPixel{ 255, 127, 128, 0 }, 0x1234C8u);   // grey 200 in the low byte
    EXPECT_EQ(p, (SxRgbaPixel{ 255, 199, 201, 0 }));
    SxRgbaPixel q{ 255, 0, 0, 0 };
    overlayGreyOverPixel(q, SxRgbaPixel{ 255, 127, 128, 0 }, 200);
    EXPECT_EQ(q, p);
}

TEST(SxBlendOperations, ImageBlendsOnKnownPixels)
{
    // Green 127 and blue 128 straddle the overlay threshold, so one pixel covers both branches.
    const auto p = filledImage(3, 2, SxRgbaPixel{ 255, 100, 127, 128 });
    const auto q = filledImage(3, 2, SxRgbaPixel{ 255, 128, 200, 200 });

    auto d = filledImage(3, 2, SxRgbaPixel{ 255, 0, 0, 0 });
    blendScreen(d.get(), p.get(), q.get());
    EXPECT_EQ(d->getPixel(2, 1), (SxRgbaPixel{ 255, 177, 227, 227 }));

    // Starting from alpha 0 shows that overlay writes alpha, since 255 is expected afterwards. The
    // darken case below starts from 9 and expects that alpha to be kept.
    d = filledImage(3, 2, SxRgbaPixel{ 0, 0, 0, 0 });
    d->blendOverlay(p.get(), q.get(), nullptr);
    EXPECT_EQ(d->getPixel(0, 0), (SxRgbaPixel{ 255, 100, 199, 201 }));

    d = filledImage(3, 2, SxRgbaPixel{ 9, 9, 9, 9 });
    blendDarken(d.get(), p.get(), q.get());
    EXPECT_EQ(d->getPixel(1, 1), (SxRgbaPixel{ 9, 100, 127, 128 }));

    d = filledImage(3, 2, SxRgbaPixel{ 0, 0, 0, 0 });
    blendMultiply(d.get(), p.get(), q.get(), nullptr);
    EXPECT_EQ(d->getPixel(0, 1), (SxRgbaPixel{ 255, 50, 99, 100 }));

    // Two transparent images blend to transparent without dividing by zero.
    const auto clear1 = filledImage(2, 2, SxRgbaPixel{}), clear2 = filledImage(2, 2, SxRgbaPixel{});
    // The non-zero start distinguishes a pixel left alone from one overwritten with zeros.
    d = filledImage(2, 2, SxRgbaPixel{ 40, 1, 2, 3 });
    blendNormal(d.get(), clear1.get(), clear2.get());
    EXPECT_EQ(d->getPixel(0, 0), (SxRgbaPixel{ 40, 1, 2, 3 }));
}

TEST(SxBlendOperations, ClipLimitsTheWrittenArea)
{
    const auto p = filledImage(6, 6, SxRgbaPixel{ 255, 100, 100, 100 });
    const auto q = filledImage(6, 6, SxRgbaPixel{ 255, 200, 200, 200 });
    // A transparent destination lets the alpha bounds report just what was written. Clip edges
    // drop their fractions and the far edge is inclusive: 1.5 becomes 1, 3.9 becomes 3, and 40 is
    // cut to the last row, 5.
    auto d = filledImage(6, 6, SxRgbaPixel{});
    const SxFloatRect clip(1.5f, 2.0f, 3.9f, 40.0f);
    blendMultiply(d.get(), p.get(), q.get(), &clip);
    EXPECT_EQ(d->getAlphaBounds(0), SxFloatRect(1, 2, 3, 5));
}

TEST(SxBlendOperations, SmallerSecondImageIsNeverReadOutside)
{
    // The loops stop at the smallest image (checked under AddressSanitizer).
    const auto p = filledImage(8, 8, SxRgbaPixel{ 255, 10, 20, 30 });
    const auto q = filledImage(3, 2, SxRgbaPixel{ 255, 200, 200, 200 });
    auto d = filledImage(8, 8, SxRgbaPixel{});
    // The mask is narrower but taller than the second image, so neither one alone gives the common
    // area; the limit has to be taken per axis.
    SxImageAlphaByte m(2, 3);
    m.fill(255);
    blendScreen(d.get(), p.get(), q.get());
    blendVividLight(d.get(), p.get(), q.get());
    blendOverlayMasked(d.get(), p.get(), q.get(), &m, nullptr);
    multiplyByMaskGated(d.get(), p.get(), &m, &m, 0.5f);
    EXPECT_EQ(d->getPixel(7, 7), SxRgbaPixel{});
}

TEST(SxBlendOperations, AlphaLightenStaysInRange)
{
    SxImageAlphaByte d(2, 1), p(2, 1), q(2, 1);
    p.fill(100);
    q.fill(255);
    d.fill(30);
    // A factor above 1 would push the lightened value past 255; it is clamped.
    d.blendLighten(&p, &q, 2.0f);
    EXPECT_EQ(d.getValue(0, 0), 255);

    // The destination's old value enters the mix, so the 255 left by the first blend must be
    // reset.
    d.fill(30);
    q.fill(128);
    d.blendLighten(&p, &q, 1.0f);
    // c = max(100, 128) = 128 and its weight w = trunc(128 / 255 x 256) = 128:
    // half of 30 and half of 128, rounded, is 79.
    EXPECT_EQ(d.getValue(1, 0), 79);
}

TEST(SxBlendOperations, DesaturateWeightedAndChannelMix)
{
    const auto p = filledImage(2, 2, SxRgbaPixel{ 200, 100, 50, 200 });
    SxImageRgbaBytes d(2, 2);
    d.desaturateWeighted(p.get(), 0.3f, 0.6f, 0.1f, 1.0f, nullptr);
    // The grey is 0.3 x 100 + 0.6 x 50 + 0.1 x 200 = 80, and alpha 200 is carried over.
    EXPECT_EQ(d.getPixel(1, 1), (SxRgbaPixel{ 200, 80, 80, 80 }));
    // With amount 0 the source colours return although d still holds the grey from the previous
    // call, so the result is built from p.
    d.desaturateFrom(p.get(), 0.3f, 0.6f, 0.1f, 0.0f, nullptr);
    EXPECT_EQ(d.getPixel(0, 0), (SxRgbaPixel{ 200, 100, 50, 200 }));

    SxImageAlphaByte grey(2, 2);
    grey.setFromChannelMix(p.get(), 0.3f, 0.6f, 0.1f, nullptr);
    EXPECT_EQ(grey.getValue(1, 0), 80);
}

TEST(SxBlendOperations, OverlayReadsATopOfAnotherSizeByNearestSampling)
{
    const auto base = filledImage(4, 4, SxRgbaPixel{ 255, 100, 100, 100 });
    // Four different greys make a wrong sample visible. Each covers a 2 x 2 block of the result:
    // (3, 1) reads top pixel (1, 0), and 2 x 100 x 255 / 255 gives 200.
    SxImageRgbaBytes top(2, 2);
    top.setPixel(SxRgbaPixel{ 255, 0, 0, 0 }, 0, 0);
    top.setPixel(SxRgbaPixel{ 255, 255, 255, 255 }, 1, 0);
    top.setPixel(SxRgbaPixel{ 255, 128, 128, 128 }, 0, 1);
    top.setPixel(SxRgbaPixel{ 255, 200, 200, 200 }, 1, 1);
    SxImageRgbaBytes d(4, 4), viaClipped(4, 4);
    d.blendOverlay(base.get(), &top, nullptr);
    blendOverlayClipped(&viaClipped, base.get(), &top, 1.0f, nullptr);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const int t = top.getPixel(x / 2, y / 2).red;
            EXPECT_EQ(d.getPixel(x, y).red, overlayBytes(100, t)) << x << "," << y;
            EXPECT_EQ(viaClipped.getPixel(x, y), d.getPixel(x, y));
        }
}

TEST(SxBlendOperations, SoftLightAndVividLightLimits)
{
    // Soft light with a mid-grey blend keeps the base; a transparent blend
    // returns the base exactly.
    const auto base = filledImage(2, 2, SxRgbaPixel{ 255, 30, 128, 220 });
    const auto grey = filledImage(2, 2, SxRgbaPixel{ 255, 128, 128, 128 });
    // The strong colours under alpha 0 would show up if the blend ignored alpha.
    const auto none = filledImage(2, 2, SxRgbaPixel{ 0, 255, 0, 255 });
    SxImageRgbaBytes d(2, 2);
    d.blendSoftLight(base.get(), grey.get(), nullptr);
    // A tolerance of 1 is needed because 128 is not the exact middle of 0 to 255.
    EXPECT_NEAR(d.getPixel(0, 0).red, 30, 1);
    EXPECT_NEAR(d.getPixel(0, 0).blue, 220, 1);
    d.blendSoftLight(base.get(), none.get(), nullptr);
    EXPECT_EQ(d.getPixel(1, 1), base->getPixel(1, 1));

    // Vivid light keeps the destination's alpha. For 128 by 128: burn
    // trunc(128 - (127 / 255) x 127) = 64, dodge 255, mixed by the blend:
    // trunc((127 / 255) x 64 + 255 x 128 / 255) = 159.
    const auto v = filledImage(2, 2, SxRgbaPixel{ 77, 0, 0, 0 });
    blendVividLight(v.get(), base.get(), grey.get());
    EXPECT_EQ(v->getPixel(0, 0).alpha, 77);
    EXPECT_EQ(v->getPixel(0, 0).green, 159);
}
