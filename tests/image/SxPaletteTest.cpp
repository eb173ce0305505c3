/*
 * Checks how colours are reduced: palettes taken from an image, an image remapped to its own
 * palette or to another image's, the grey levels of a mask quantized, and an image posterized. The
 * inputs are small synthetic images, mostly one solid colour or equal vertical stripes, so what
 * must come out is known beforehand. Palette extraction leaves its input alone, while remapping,
 * quantizing and posterizing rewrite the image they are given, so those tests read the result back
 * from that same image.
 */
#include <gtest/gtest.h>

#include <set>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPalette.h"

namespace
{
SxImageRgbaBytes solid(int w, int h, SxRgbaPixel p)
{
    SxImageRgbaBytes image(w, h);
    image.fill(p);
    return image;
}

// Column x takes entry x * size / w, rounded down, so the stripes are vertical and in list order:
// with 4 colours over 40 columns, x = 9 gives entry 0 and x = 39 gives entry 3. The index stays
// below the list's size because x is below w. The list must hold at least one colour.
SxImageRgbaBytes stripes(int w, int h, std::initializer_list<SxRgbaPixel> colours)
{
    SxImageRgbaBytes image(w, h);
    const std::vector<SxRgbaPixel> list(colours);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(list[(size_t) x * list.size() / (size_t) w], x, y);
    return image;
}
} // namespace

TEST(SxPalette, SingleColourComesOutInTheWorkingForm)
{
    // Pairs of an input grey and the grey expected in the palette. The middle greys come out
    // darker (128 as 110) while 0 and 255 stay, so an entry can't be compared with the source
    // pixel directly.
    const std::pair<int, int> cases[] = { { 128, 110 }, { 64, 47 }, { 192, 180 }, { 0, 0 }, { 255, 255 } };
    for (const auto& [grey, expected] : cases)
    {
        const SxImageRgbaBytes image =
            solid(20, 10, SxRgbaPixel{ 255, (std::uint8_t) grey, (std::uint8_t) grey, (std::uint8_t) grey });
        const SxPalette palette = extractPalette(image, 5, false, 3);
        // Five colours are asked for but the image has one, so one entry comes back. The assert
        // also guards the index below.
        ASSERT_EQ(palette.size(), 1u) << grey;
        EXPECT_EQ(palette[0], (SxRgbaPixel{ 255, (std::uint8_t) expected, (std::uint8_t) expected,
                                            (std::uint8_t) expected }))
            << grey;
    }
}

TEST(SxPalette, SortedPaletteStartsWithTheDarkest)
{
    const SxImageRgbaBytes image = stripes(40, 8, { { 255, 250, 250, 250 }, { 255, 10, 10, 10 }, { 255, 200, 30, 30 },
                                                    { 255, 30, 30, 200 } });
    const SxPalette palette = extractPalette(image, 4, true, 3);
    ASSERT_EQ(palette.size(), 4u);
    for (size_t i = 1; i < palette.size(); ++i)
    {
        const int before = palette[i - 1].red + palette[i - 1].green + palette[i - 1].blue;
        const int after = palette[i].red + palette[i].green + palette[i].blue;
        // Not strict, since different colours can tie: the red and the blue stripe both add up to
        // 260.
        EXPECT_LE(before, after);
    }
    EXPECT_LT(palette.front().red, 20);
    // Large images are squashed first; the image itself is never changed.
    const SxImageRgbaBytes large = stripes(500, 10, { { 255, 250, 0, 0 }, { 255, 0, 0, 250 } });
    const SxImageRgbaBytes copy(large);
    EXPECT_EQ(extractPalette(large, 8, false, 3).size(), 2u);
    EXPECT_TRUE(large.equals(copy));
}

TEST(SxPalette, RemapReplacesPixelsAndKeepsAlpha)
{
    SxImageRgbaBytes image = stripes(12, 4, { { 255, 250, 0, 0 }, { 90, 0, 0, 250 } });
    image.setPixel(SxRgbaPixel{ 255, 240, 10, 5 }, 0, 0);
    SxImageAlphaByte indices(12, 4);
    const SxPalette palette = remapToPalette(image, 2, false, &indices);
    ASSERT_EQ(palette.size(), 2u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            // The index mask holds each pixel's place in the palette. Only the colour comes from
            // the entry; alpha is checked against the stripe's own value.
            const SxRgbaPixel& entry = palette[indices.getValue(x, y)];
            EXPECT_EQ(p.red, entry.red);
            EXPECT_EQ(p.green, entry.green);
            EXPECT_EQ(p.blue, entry.blue);
            EXPECT_EQ(p.alpha, x < 6 ? 255 : 90);
        }
    EXPECT_EQ(image.getPixel(0, 0), image.getPixel(1, 0));   // the near-red pixel joined red

    // The palette of another image applied to this one.
    SxImageRgbaBytes target = solid(30, 3, SxRgbaPixel{ 255, 200, 20, 20 });
    const SxImageRgbaBytes source = stripes(4, 4, { { 255, 255, 0, 0 }, { 255, 0, 255, 0 } });
    const SxPalette other = remapToPaletteOf(target, 2, true, source);
    ASSERT_FALSE(other.empty());
    // The target's red was exactly 200, so a value above it shows that the source's brighter red
    // was taken over.
    EXPECT_GT(target.getPixel(5, 1).red, 200);
    EXPECT_LT(target.getPixel(5, 1).green, 60);
}

TEST(SxPalette, QuantizeGrayLevels)
{
    SxImageAlphaByte mask(16, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            mask.setValue(x, y, (std::uint8_t) (x < 8 ? 20 + x : 200 + x));
    // The left half holds 20 to 27 and the right half 208 to 215; with two levels each half must
    // collapse to one value near its middle.
    mask.quantizeGrayLevels(2, false);
    EXPECT_EQ(mask.getValue(0, 0), mask.getValue(7, 3));
    EXPECT_EQ(mask.getValue(8, 0), mask.getValue(15, 2));
    EXPECT_NEAR(mask.getValue(0, 0), 23, 4);
    EXPECT_NEAR(mask.getValue(15, 0), 211, 5);
}

TEST(SxPalette, PosterizeImage)
{
    // Fully transparent: every byte 0.
    SxImageRgbaBytes clear = solid(5, 5, SxRgbaPixel{ 0, 40, 80, 120 });
    posterizeImage(clear, 4, false);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(clear.getData()[i], SxRgbaPixel{});

    // A gradient is reduced to a few levels, 0 and 255 among the possible ones.
    for (bool dither : { false, true })
    {
        SxImageRgbaBytes ramp(256, 2);
        for (int x = 0; x < 256; ++x)
            for (int y = 0; y < 2; ++y)
                ramp.setPixel(SxRgbaPixel{ 255, (std::uint8_t) x, (std::uint8_t) x, (std::uint8_t) (255 - x) }, x, y);
        posterizeImage(ramp, 4, dither);
        std::set<int> levels;
        for (int x = 0; x < 256; ++x)
        {
            levels.insert(ramp.getPixel(x, 0).red);
            EXPECT_EQ(ramp.getPixel(x, 0).alpha, 255);
        }
        // Up to 5 distinct values are accepted for an argument of 4; the lower bound rules out a
        // flat result.
        EXPECT_LE(levels.size(), 5u) << dither;
        EXPECT_GE(levels.size(), 2u) << dither;
        EXPECT_EQ(ramp.getPixel(0, 0).red, 0);
        EXPECT_EQ(ramp.getPixel(255, 0).red, 255);
        // Values only ever move to a level on either side (monotone without dither).
        if (! dither)
        {
            for (int x = 1; x < 256; ++x)
                EXPECT_GE(ramp.getPixel(x, 0).red, ramp.getPixel(x - 1, 0).red);
        }
    }
}
