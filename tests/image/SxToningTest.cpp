/*
 * Checks the operations that recolour images: hue shifts, toning by luminance or through tables,
 * tint and duotone, seeded midtone curves, brightness and contrast, posterizing and brightness
 * weights. Single pixels are held to fixed numbers, many of them exact because truncation is part
 * of the result. The image forms of the hue shift, the luminance toning and the midtone shift are
 * then compared with their pixel forms over a shared set of swatches, along with the area they may
 * touch and the alpha they must keep. The table-based calls rest on shared state, so their test
 * builds the tables first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxToning.h"

namespace
{
// A small image whose pixels cover dark, mid and light colours and several alphas.
SxImageRgbaBytes makeSwatches()
{
    SxImageRgbaBytes image(4, 3);
    const SxRgbaPixel colours[] = {{255, 0, 0, 0},     {255, 255, 255, 255}, {128, 255, 0, 0},  {255, 0, 255, 0},
                                   {200, 0, 0, 255},   {255, 128, 128, 128}, {40, 200, 150, 30}, {255, 10, 20, 30},
                                   {255, 240, 230, 220}, {0, 90, 90, 90},    {255, 127, 64, 200}, {77, 1, 254, 128}};
    // The 12 is 4 x 3, one colour for each pixel. The loops over the swatches in the tests repeat
    // these sizes, so a colour added here means changing them too.
    std::copy(colours, colours + 12, image.getData());
    return image;
}
} // namespace

TEST(SxToning, HueShiftOfOnePixel)
{
    struct Case
    {
        SxRgbaPixel in;
        float amount;
        SxRgbaPixel want;
    };
    // From red, a positive amount brings in green and a negative one blue. The two results are no
    // mirror images (209 against 215), and an amount of 0 still costs a step (255 to 254), so the
    // conversion runs even when nothing is to be shifted. Any change to its rounding shows here.
    const Case cases[] = {
        {{255, 255, 0, 0}, 0.0f, {255, 254, 0, 0}}, // the round trip truncates
        {{255, 255, 0, 0}, 0.5f, {255, 209, 254, 0}},
        {{255, 255, 0, 0}, -0.5f, {255, 215, 0, 254}},
        {{17, 255, 0, 0}, 0.5f, {17, 209, 254, 0}}, // alpha untouched
    };
    for (const Case& c : cases)
    {
        SxRgbaPixel p = c.in;
        p.shiftHue(c.amount);
        EXPECT_EQ(p, c.want) << c.amount;
    }
    // Greys stay grey for every amount, wrapping amounts included.
    for (float amount : {-3.0f, -0.5f, 0.0f, 0.37f, 2.6f, 1.0e12f})
        for (int v : {0, 1, 128, 254, 255})
        {
            SxRgbaPixel grey{99, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
            grey.shiftHue(amount);
            // The comparison is exact: unlike the pure red above, which drops to 254, a grey may
            // not lose even one step on the way through the conversion.
            EXPECT_EQ(grey, (SxRgbaPixel{99, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)})) << amount;
        }
}

TEST(SxToning, HueShiftOfAnImageIntoADestination)
{
    const SxImageRgbaBytes original = makeSwatches();
    SxImageRgbaBytes image(original);
    // Narrower but taller than the 4 x 3 image, so neither size contains the other: only 3 x 3
    // pixels are common to both.
    SxImageRgbaBytes destination(3, 5);
    destination.fill({1, 2, 3, 4});
    // The shift is written to the image itself as well as to the destination, which is why the
    // expected values come from the untouched original.
    image.shiftHue(&destination, 0.3f);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            SxRgbaPixel want = original.getPixel(x, y);
            want.shiftHue(0.3f);
            EXPECT_EQ(image.getPixel(x, y), want) << x << "," << y;
            if (x < 3)
            {
                EXPECT_EQ(destination.getPixel(x, y), want);
            }
        }
    // Row 3 lies below the image, so the fill colour must survive there.
    EXPECT_EQ(destination.getPixel(0, 3), (SxRgbaPixel{1, 2, 3, 4}));
    image.shiftHue(&image, 0.1f); // the destination may be the image itself
}

TEST(SxToning, ToningByLuminanceKeepsBlackWhiteAndAlpha)
{
    const SxRgbaPixel colour{255, 200, 40, 90};
    for (float amount : {0.0f, 0.3f, 1.0f, 2.0f})
    {
        // Black and white are fixed points of the toning, even with an amount above 1.
        for (const SxRgbaPixel end : {SxRgbaPixel{255, 0, 0, 0}, SxRgbaPixel{255, 255, 255, 255}})
        {
            SxRgbaPixel p = end;
            p.colorizeByLuminance(colour, amount);
            EXPECT_EQ(p, end) << amount;
        }
    }
    // Mid grey takes (nearly) the colour itself.
    SxRgbaPixel grey{255, 127, 128, 127};
    grey.colorizeByLuminance(colour, 1.0f);
    EXPECT_NEAR(grey.red, 200, 1);
    EXPECT_NEAR(grey.green, 40, 1);
    EXPECT_NEAR(grey.blue, 90, 1);

    // The image form: only inside the rectangle, every alpha exactly kept.
    const SxImageRgbaBytes original = makeSwatches();
    SxImageRgbaBytes image(original);
    // The edges are cut to whole pixels and both ends count: 1.7 gives column 1, 2.2 gives column
    // 2, and bottom 1.0 includes row 1. The top of -5 lies outside the image and is held to row 0.
    const SxFloatRect rect(1.7f, -5.0f, 2.2f, 1.0f); // columns 1..2, rows 0..1
    image.colorizeByLuminance(colour, 0.8f, &rect);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            SxRgbaPixel want = original.getPixel(x, y);
            if (x >= 1 && x <= 2 && y <= 1)
            {
                want.colorizeByLuminance(colour, 0.8f);
                // Only the colour is taken from the pixel form. The alpha is reset to the
                // original's, so the comparison demands that the image form keeps it whatever the
                // pixel form does.
                want.alpha = original.getPixel(x, y).alpha;
            }
            EXPECT_EQ(image.getPixel(x, y), want) << x << "," << y;
        }
    SxImageRgbaBytes whole(original);
    whole.colorizeByLuminance(colour, 0.5f);
    EXPECT_EQ(whole.getPixel(0, 0), original.getPixel(0, 0));
    EXPECT_NE(whole.getPixel(2, 1), original.getPixel(2, 1));
}

TEST(SxToning, TableToningAndBlends)
{
    // Both builders take no arguments and hand nothing back, so what they build is shared state.
    // They have to run before the first table-based call below.
    buildBlendTables();
    buildColorizeTables();

    // A colour with alpha 0 changes nothing.
    SxRgbaPixel p{90, 100, 150, 200};
    colorizePixelWithTables(p, {0, 255, 0, 0}, 1.0f);
    EXPECT_EQ(p, (SxRgbaPixel{90, 100, 150, 200}));
    // Black stays black; mid grey takes the colour; alpha kept.
    SxRgbaPixel black{60, 0, 0, 0};
    colorizePixelWithTables(black, {255, 255, 0, 0}, 1.0f);
    EXPECT_EQ(black, (SxRgbaPixel{60, 0, 0, 0}));
    SxRgbaPixel grey{60, 127, 127, 127};
    colorizePixelWithTables(grey, {255, 250, 0, 0}, 1.0f);
    EXPECT_NEAR(grey.red, 250, 3);
    EXPECT_LE(grey.green, 2);
    EXPECT_EQ(grey.alpha, 60);
    // White may move by a step or two through truncation, no more.
    SxRgbaPixel white{10, 255, 255, 255};
    white.colorizeWithTables({255, 0, 0, 255});
    EXPECT_GE(white.red, 253);
    // Unlike colorizePixelWithTables, which keeps the alpha, this form makes the pixel opaque: 10
    // becomes 255. The next case shows that it does so even when the amount is 0 and the colour
    // stays.
    EXPECT_EQ(white.alpha, 255);
    // colorizeWithTables takes the colour's alpha as the amount.
    SxRgbaPixel kept{10, 127, 127, 127};
    kept.colorizeWithTables({0, 255, 0, 0});
    EXPECT_EQ(kept, (SxRgbaPixel{255, 127, 127, 127}));

    // Blends: a transparent source leaves the destination, an opaque one
    // replaces its colour; the destination's alpha stays.
    SxRgbaPixel d{33, 10, 20, 30};
    blendPixelWithTables(d, {0, 200, 200, 200});
    EXPECT_EQ(d, (SxRgbaPixel{33, 10, 20, 30}));
    blendPixelWithTables(d, {255, 200, 100, 0});
    EXPECT_EQ(d, (SxRgbaPixel{33, 200, 100, 0}));
    SxRgbaPixel s{33, 0, 0, 0};
    // The scale counts in 256ths: 255 x 128 / 256 = 127.5, truncated to 127, so white over black
    // gives 127 in each channel.
    blendPixelWithTablesScaled(s, {255, 255, 255, 255}, 128); // weight 127
    EXPECT_EQ(s, (SxRgbaPixel{33, 127, 127, 127}));
    blendPixelWithTablesScaled(s, {255, 255, 255, 255}, 0);
    EXPECT_EQ(s, (SxRgbaPixel{33, 127, 127, 127}));
    // Black fully replaces the 127 grey, which takes the whole weight. Unheld, the weight would be
    // 255 x 100000 / 256, about 99609, far beyond a byte.
    blendPixelWithTablesScaled(s, {255, 0, 0, 0}, 100000); // held to 256
    EXPECT_EQ(s, (SxRgbaPixel{33, 0, 0, 0}));
}

TEST(SxToning, TintAndDuotone)
{
    SxImageRgbaBytes image(3, 1);
    image.setPixel({255, 0, 0, 0}, 0, 0);
    image.setPixel({100, 255, 255, 255}, 1, 0);
    image.setPixel({255, 129, 129, 129}, 2, 0);
    // The copy has to be taken before the tint, which changes the image in place.
    SxImageRgbaBytes duo(image);

    image.tintByDarkness({255, 200, 0, 50}, 1.0f);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{255, 200, 0, 50})); // black takes the colour
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{100, 255, 255, 255})); // white stays white

    // Both end colours have alpha 0 and still apply in full, while each pixel keeps its own alpha.
    // A straight mix for grey 129 gives red 20 + 200 x 129 / 255 = 121.2, green 126.5 and blue
    // 150.6, hence the tolerance of 1 below.
    duo.applyDuotone({0, 20, 0, 100}, {0, 220, 250, 200});
    EXPECT_EQ(duo.getPixel(0, 0), (SxRgbaPixel{255, 20, 0, 100}));
    EXPECT_EQ(duo.getPixel(1, 0), (SxRgbaPixel{100, 220, 250, 200}));
    const SxRgbaPixel mid = duo.getPixel(2, 0);
    EXPECT_NEAR(mid.red, 120, 1);
    EXPECT_NEAR(mid.green, 126, 1);
    EXPECT_NEAR(mid.blue, 150, 1);
}

TEST(SxToning, MidtoneShift)
{
    std::vector<std::uint8_t> r, g, b;
    buildMidtoneShiftCurves(12, 1.0f, 0.5f, 0.0f, r, g, b);
    ASSERT_EQ(r.size(), 256u);
    ASSERT_EQ(g.size(), 256u);
    ASSERT_EQ(b.size(), 256u);
    // Both ends stay put for offsets of either sign.
    for (int seed = 0; seed < 16; ++seed)
    {
        std::vector<std::uint8_t> cr, cg, cb;
        // Sixteen seeds, with a negative strength and one above 1 among them, vary the offsets
        // while the ends of each curve must hold.
        buildMidtoneShiftCurves(seed, 1.0f, -1.0f, 2.0f, cr, cg, cb);
        for (const auto* curve : {&cr, &cg, &cb})
        {
            EXPECT_EQ((*curve)[0], 0) << seed;
            EXPECT_EQ((*curve)[255], 255) << seed;
        }
    }
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(b[v], v) << "strength 0 leaves the channel";
    // The offsets depend on the seed only, not on earlier draws.
    std::vector<std::uint8_t> r2{1, 2, 3}, g2, b2;
    // r2 starts with three stale entries: the builder must replace what a vector holds, since
    // appending would make it differ from r.
    buildMidtoneShiftCurves(12, 1.0f, 0.5f, 0.0f, r2, g2, b2);
    EXPECT_EQ(r2, r);
    EXPECT_EQ(g2, g);
    std::vector<std::uint8_t> r3, g3, b3;
    buildMidtoneShiftCurves(13, 1.0f, 0.5f, 0.0f, r3, g3, b3);
    EXPECT_NE(r3, r);

    // The pixel and image forms apply the same curves; outside the source
    // the destination gets transparent black through the curves.
    const SxImageRgbaBytes source = makeSwatches();
    SxImageRgbaBytes destination(5, 3);
    shiftImageMidtones(destination, source, 12, 1.0f, 0.5f, 0.0f);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
        {
            SxRgbaPixel want = source.getPixel(x, y);
            shiftPixelMidtones(want, 12, 1.0f, 0.5f, 0.0f);
            EXPECT_EQ(destination.getPixel(x, y), want);
            EXPECT_EQ(want.red, r[source.getPixel(x, y).red]);
        }
    // Column 4 is past the 4-wide source. Every curve maps 0 to 0, so transparent black comes out
    // unchanged.
    EXPECT_EQ(destination.getPixel(4, 0), (SxRgbaPixel{0, 0, 0, 0}));
    SxImageRgbaBytes inPlace(source);
    // With one image as source and destination, each pixel must be read before it is overwritten.
    // The result has to match the run into a separate image.
    shiftImageMidtones(inPlace, inPlace, 12, 1.0f, 0.5f, 0.0f);
    EXPECT_EQ(inPlace.getPixel(3, 2), destination.getPixel(3, 2));
}

TEST(SxToning, BrightnessAndContrastCurves)
{
    const SxImageRgbaBytes original = makeSwatches();
    SxImageRgbaBytes same(original);
    adjustBrightnessContrastPerPixel(same, 0.0f, 0.0f);
    EXPECT_TRUE(same.equals(original));

    SxImageRgbaBytes dark(original), light(original);
    adjustBrightnessContrastPerPixel(dark, -1.0f, 0.0f);
    // By the formula worked out below, brightness 1 gives (1 - v / 255) x 255 + v = 255 for every
    // v, so all colours end up white.
    adjustBrightnessContrastPerPixel(light, 1.0f, 0.0f);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ(dark.getData()[i], (SxRgbaPixel{original.getData()[i].alpha, 0, 0, 0}));
        EXPECT_EQ(light.getData()[i], (SxRgbaPixel{original.getData()[i].alpha, 255, 255, 255}));
    }

    // A contrast of 1 or more acts as 0.99; below -1 as -0.99.
    SxImageRgbaBytes a(original), b(original), c(original), d(original);
    adjustBrightnessContrastPerPixel(a, 0.0f, 1.0f);
    adjustBrightnessContrastPerPixel(b, 0.0f, 0.99f);
    adjustBrightnessContrastPerPixel(c, 0.0f, -5.0f);
    adjustBrightnessContrastPerPixel(d, 0.0f, -0.99f);
    EXPECT_TRUE(a.equals(b));
    EXPECT_TRUE(c.equals(d));

    // Worked values: negative contrast pulls toward the middle, positive pushes away.
    SxImageRgbaBytes values(4, 1);
    values.setPixel({9, 64, 191, 0}, 0, 0);
    SxImageRgbaBytes flat(values), steep(values);
    adjustBrightnessContrastPerPixel(flat, 0.0f, -0.5f);
    adjustBrightnessContrastPerPixel(steep, 0.0f, 0.5f);
    // 64: m 0.251, (0.502)^0.5 x 0.5 = 0.354 -> 90; (0.502)^2 x 0.5 = 0.126 -> 32.
    EXPECT_EQ(flat.getPixel(0, 0), (SxRgbaPixel{9, 90, 164, 0}));
    // 191 is the mirror of 64 (255 - 64), and the upper half uses the mirrored curve: 1 - 0.354 =
    // 0.646 gives 164, and 1 - 0.126 = 0.874 gives 222. The channel at 0 stays 0 either way.
    EXPECT_EQ(steep.getPixel(0, 0), (SxRgbaPixel{9, 32, 222, 0}));
    // Brightness 0.5 on 64: (1 - 64 / 255) x 127.5 + 64 = 159.5 -> 159.
    SxImageRgbaBytes brighter(values);
    adjustBrightnessContrastPerPixel(brighter, 0.5f, 0.0f);
    EXPECT_EQ(brighter.getPixel(0, 0).red, 159);
}

TEST(SxToning, Posterize)
{
    struct Case
    {
        int levels;
        std::uint8_t in, want;
    };
    // Results are multiples of 255 / (levels - 1) in whole numbers. Three levels step by 127, so
    // the top one is 254 and not 255; four step by 85. The pairs 127 and 128 for two levels sit on
    // either side of a band limit, and 256 levels change nothing.
    const Case cases[] = {
        {3, 255, 254}, {3, 0, 0},   {3, 85, 127},  {2, 127, 0},   {2, 128, 255},
        {4, 85, 85},   {4, 150, 170}, {4, 200, 255}, {4, 255, 255}, {256, 77, 77},
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image(1, 1);
        image.setPixel({c.in, c.in, c.in, c.in}, 0, 0);
        image.posterize(c.levels);
        // The image form leaves alpha at its input value, while the same byte in an alpha image is
        // posterized like a colour channel.
        EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{c.in, c.want, c.want, c.want})) << c.levels << " " << int(c.in);
        SxImageAlphaByte alpha(1, 1);
        alpha.setValue(0, 0, c.in);
        alpha.posterize(c.levels);
        EXPECT_EQ(alpha.getValue(0, 0), c.want) << c.levels << " " << int(c.in);
    }
    // Counts without a meaning leave the values (no division by zero, no
    // table overrun).
    for (int levels : {-3, 0, 1, 257, 100000})
    {
        const SxImageRgbaBytes original = makeSwatches();
        SxImageRgbaBytes image(original);
        // With 2 and 256 working in the cases above and 1 and 257 ignored here, the accepted range
        // is 2 to 256.
        image.posterize(levels);
        EXPECT_TRUE(image.equals(original)) << levels;
        SxImageAlphaByte alpha(2, 1);
        alpha.setValue(1, 0, 200);
        alpha.posterize(levels);
        EXPECT_EQ(alpha.getValue(1, 0), 200);
    }
}

TEST(SxToning, BrightnessWeights)
{
    const auto grey = [](int v) { return SxRgbaPixel{255, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)}; };
    EXPECT_FLOAT_EQ(pixelBrightness(grey(255)), 1.0f);
    EXPECT_FLOAT_EQ(pixelBrightness({0, 10, 11, 12}), 11.0f / 255);
    EXPECT_FLOAT_EQ(pixelBrightness({0, 10, 10, 12}), 10.0f / 255); // div 3

    // Band 0.2..0.6: 0 at both limits, 1 in the middle, symmetric around it.
    const auto at = [&](float d) { return grey(int(d * 255 + 0.5f)); };
    // The greys are the limits in bytes: 0.2 x 255 = 51 and 0.6 x 255 = 153, with the middle 0.4
    // at 102.
    EXPECT_EQ(brightnessBandWeight(grey(51), 0.2f, 0.6f), 0.0f);
    EXPECT_EQ(brightnessBandWeight(grey(153), 0.2f, 0.6f), 0.0f);
    EXPECT_FLOAT_EQ(brightnessBandWeight(grey(102), 0.2f, 0.6f), 1.0f);
    EXPECT_NEAR(brightnessBandWeight(at(0.3f), 0.2f, 0.6f), 0.5f, 0.02f);
    EXPECT_NEAR(brightnessBandWeight(at(0.5f), 0.2f, 0.6f), 0.5f, 0.02f);

    // The weight rises over the 0.2 below the threshold: 0 at 0.6 (153), about half at 0.7, full
    // from 0.8 (204).
    EXPECT_EQ(brightnessHighWeight(grey(204), 0.8f, 0.2f), 1.0f);
    EXPECT_EQ(brightnessHighWeight(grey(153), 0.8f, 0.2f), 0.0f);
    EXPECT_NEAR(brightnessHighWeight(at(0.7f), 0.8f, 0.2f), 0.5f, 0.02f);
    // With a width of 0 there is no ramp to divide by; 100 / 255 = 0.39 is below the threshold and
    // weighs nothing.
    EXPECT_EQ(brightnessHighWeight(grey(100), 0.5f, 0.0f), 0.0f);
}
