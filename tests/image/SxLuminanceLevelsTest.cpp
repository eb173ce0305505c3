#include <gtest/gtest.h>

#include <numeric>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLuminanceLevels.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
// One opaque grey pixel per brightness value, in a row.
SxImageRgbaBytes greys(std::initializer_list<int> values)
{
    SxImageRgbaBytes image((int) values.size(), 1);
    int x = 0;
    for (const int v : values)
        image.setPixel(SxRgbaPixel{255, (std::uint8_t) v, (std::uint8_t) v, (std::uint8_t) v}, x++, 0);
    return image;
}
} // namespace

TEST(SxLuminanceLevels, BandMasks)
{
    const SxImageRgbaBytes image = greys({80, 90, 100, 125, 150, 160, 170});
    SxImageAlphaByte mask(7, 1);
    image.makeLuminanceBandMask(&mask, 100, 150, 20);
    EXPECT_EQ(valuesOf(mask), (std::vector<int>{0, 127, 255, 255, 255, 127, 0}));
    // The upper fade measures from high, below the band too.
    const SxImageRgbaBytes faded = greys({90, 100, 109, 110, 130, 160});
    SxImageAlphaByte fadeMask(6, 1);
    faded.makeLuminanceBandMaskUpperFade(&fadeMask, 100, 110, 50);
    EXPECT_EQ(valuesOf(fadeMask), (std::vector<int>{153, 255, 255, 255, 153, 0}));
    // A feather of 0 is a hard band.
    image.makeLuminanceBandMask(&mask, 100, 150, 0);
    EXPECT_EQ(valuesOf(mask), (std::vector<int>{0, 0, 255, 255, 255, 0, 0}));
    // The brightness is the mean of the three channels.
    SxImageRgbaBytes colour(1, 1);
    colour.setPixel(SxRgbaPixel{255, 255, 45, 0}, 0, 0); // (300 / 3) = 100
    SxImageAlphaByte one(1, 1);
    colour.makeLuminanceBandMask(&one, 100, 100, 1);
    EXPECT_EQ(one.getValue(0, 0), 255);
}

// A mask of another size is written over the area both share.
TEST(SxLuminanceLevels, BandMaskOfAnotherSize)
{
    const auto image = filledImage(6, 4, SxRgbaPixel{255, 120, 120, 120});
    for (const auto& size : {std::pair{3, 9}, std::pair{9, 2}})
    {
        SxImageAlphaByte mask(size.first, size.second);
        mask.fill(7);
        image->makeLuminanceBandMask(&mask, 100, 150, 10);
        image->makeLuminanceBandMaskUpperFade(&mask, 100, 150, 10);
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x)
                EXPECT_EQ(mask.getValue(x, y), x < 6 && y < 4 ? 255 : 7);
    }
}

TEST(SxLuminanceLevels, LevelsTables)
{
    struct Case
    {
        int black, white;
        float gamma, amount;
        std::vector<std::pair<int, int>> mapped;
    };
    const Case cases[] = {
        {0, 255, 0.5f, 1.0f, {{0, 0}, {1, 1}, {77, 77}, {128, 128}, {254, 254}, {255, 255}}},
        {50, 200, 0.5f, 1.0f, {{0, 0}, {50, 0}, {125, 127}, {199, 253}, {200, 255}, {230, 255}}},
        {50, 200, 1.7f, 0.0f, {{0, 0}, {60, 60}, {125, 125}, {255, 255}}},
        {120, 120, 0.5f, 1.0f, {{0, 255}, {255, 255}}},   // white <= black: all 255
        {120, 100, 0.5f, 0.5f, {{0, 127}, {100, 177}}},   // then the amount step
        {0, 255, 0.4f, 1.0f, {{128, 137}}},               // exponent 0.9 lifts the midtones
        {0, 255, 0.6f, 1.0f, {{128, 41}}},                // exponent 2.65 lowers them
    };
    for (const Case& c : cases)
    {
        const auto table = makeLevelsTable(c.black, c.white, c.gamma, c.amount);
        for (const auto& [in, out] : c.mapped)
            EXPECT_EQ(table[(std::size_t) in], out) << c.black << " " << c.white << " " << c.gamma << " " << in;
    }
}

// Colour levels skip transparent pixels and keep alpha; mask levels keep
// zeros; rectangles limit both, also when they reach outside the image.
TEST(SxLuminanceLevels, ApplyingLevels)
{
    SxImageRgbaBytes image(3, 2);
    image.fill(SxRgbaPixel{200, 125, 40, 210});
    image.setPixel(SxRgbaPixel{0, 125, 125, 125}, 1, 0);
    image.applyLevels(50, 200, 0.5f, 1.0f, nullptr);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{200, 127, 0, 255}));
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{0, 125, 125, 125}));

    SxImageRgbaBytes partial(4, 4);
    partial.fill(SxRgbaPixel{255, 125, 125, 125});
    const SxFloatRect rect(2.0f, -5.0f, 90.0f, 1.0f);
    partial.applyLevels(50, 200, 0.5f, 1.0f, &rect);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(partial.getPixel(x, y).red, x >= 2 && y <= 1 ? 127 : 125);

    SxImageAlphaByte mask(4, 1);
    for (int x = 0; x < 4; ++x)
        mask.setValue(x, 0, (std::uint8_t) (x * 60));
    mask.applyLevels(120, 100, 0.5f, 1.0f, nullptr); // every entry 255
    EXPECT_EQ(valuesOf(mask), (std::vector<int>{0, 255, 255, 255}));
    const SxFloatRect outside(10.0f, 10.0f, 20.0f, 20.0f);
    mask.applyLevels(0, 50, 0.5f, 1.0f, &outside);
    EXPECT_EQ(valuesOf(mask), (std::vector<int>{0, 255, 255, 255}));
}

TEST(SxLuminanceLevels, HistogramCountsTheOpaquePart)
{
    const auto grey = filledImage(37, 23, SxRgbaPixel{255, 77, 77, 77});
    auto h = luminanceHistogram(*grey);
    EXPECT_EQ(h[77], 10000);
    EXPECT_EQ(std::accumulate(h.begin(), h.end(), 0), 10000);
    // Half transparent: the opaque half is scaled to the whole sample.
    SxImageRgbaBytes half(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            half.setPixel(x < 20 ? SxRgbaPixel{255, 30, 30, 30} : SxRgbaPixel{0, 200, 200, 200}, x, y);
    h = luminanceHistogram(half);
    EXPECT_EQ(h[30], 10000);
    EXPECT_EQ(h[200], 0);
    const auto clear = filledImage(10, 10, SxRgbaPixel{0, 90, 90, 90});
    h = luminanceHistogram(*clear);
    EXPECT_EQ(std::accumulate(h.begin(), h.end(), 0), 0);
}

// Automatic levels stretch an opaque ramp to the full range, also when it is
// a small opaque part of a transparent picture (its samples are few); a
// picture with no opaque sample stays as it is instead of turning white.
TEST(SxLuminanceLevels, AutoLevels)
{
    for (const int opaqueRows : {100, 6})
    {
        SCOPED_TRACE(opaqueRows);
        SxImageRgbaBytes image(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const auto v = (std::uint8_t) (60 + x * 130 / 99);
                image.setPixel(SxRgbaPixel{(std::uint8_t) (y < opaqueRows ? 255 : 0), v, v, v}, x, y);
            }
        image.autoLevels(1.0f, nullptr);
        EXPECT_LE(image.getPixel(0, 0).red, 10);
        EXPECT_GE(image.getPixel(99, 0).red, 245);
        for (int x = 1; x < 100; ++x)
            ASSERT_LE(image.getPixel(x - 1, 0).red, image.getPixel(x, 0).red);
    }
    const SxImageRgbaBytes transparent = [] {
        SxImageRgbaBytes t = makeRandomImage(30, 30, 2);
        for (int i = 0; i < 900; ++i)
            t.getData()[i].alpha = 0;
        return t;
    }();
    SxImageRgbaBytes copy(transparent);
    copy.autoLevels(1.0f, nullptr);
    EXPECT_TRUE(sameBytes(copy, transparent));
}

TEST(SxLuminanceLevels, UnpremultiplyReversed)
{
    SxImageRgbaBytes image(4, 1);
    image.setPixel({128, 64, 32, 16}, 0, 0);
    image.setPixel({0, 64, 32, 16}, 1, 0);
    image.setPixel({255, 1, 2, 3}, 2, 0);
    image.setPixel({10, 200, 5, 9}, 3, 0);
    image.unpremultiplyReversed();
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{128, 31, 63, 127}));
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{0, 0, 0, 0}));
    EXPECT_EQ(image.getPixel(2, 0), (SxRgbaPixel{255, 3, 2, 1}));
    EXPECT_EQ(image.getPixel(3, 0), (SxRgbaPixel{10, 229, 127, 255}));
}
