#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "image/SxHalftone.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

TEST(SxHalftone, SpotThresholdMatrices)
{
    // The round spot's four corners all have the same value: the ramp in row order.
    EXPECT_EQ(buildSpotThresholdMatrix(0, 2), (std::vector<std::uint8_t>{0, 63, 127, 191}));
    // One cell (and sizes below one) is a single 0, not a division by zero.
    EXPECT_EQ(buildSpotThresholdMatrix(0, 1), std::vector<std::uint8_t>{0});
    EXPECT_EQ(buildSpotThresholdMatrix(3, 0), std::vector<std::uint8_t>{0});
    // The diamond is direct: its values x 254 (centre 0, edge middles 0.5, corners 1).
    EXPECT_EQ(buildSpotThresholdMatrix(2, 3), (std::vector<std::uint8_t>{254, 127, 254, 127, 0, 127, 254, 127, 254}));
    // The round spot's centre has the largest value: the last threshold.
    const std::vector<std::uint8_t> round = buildSpotThresholdMatrix(0, 3);
    EXPECT_EQ(round[4], 8 * 255 / 9);

    // Every ordered spot gives each step of the ramp exactly once.
    for (int spot : {0, 1, 3, 4})
    {
        std::vector<std::uint8_t> m = buildSpotThresholdMatrix(spot, 16);
        std::sort(m.begin(), m.end());
        for (int k = 0; k < 256; ++k)
            ASSERT_EQ(m[(std::size_t) k], k * 255 / 256) << "spot " << spot;
    }
}

TEST(SxHalftone, ExtremesStayAndMeanFollowsTheTone)
{
    for (int screen : {0, 1, 3})
        for (int samples : {1, 4})
        {
            SCOPED_TRACE(testing::Message() << "screen " << screen << " samples " << samples);
            SxImageRgbaBytes source(96, 80);
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 96; ++x)
                    source.setPixel(SxRgbaPixel{(std::uint8_t) (x * 2), 255, 0, 128}, x, y);
            SxImageRgbaBytes out(96, 80);
            applyHalftoneScreen(&out, &source, 8.0f, samples, screen, 0);
            long long sum = 0;
            for (int i = 0; i < 96 * 80; ++i)
            {
                const SxRgbaPixel p = out.getData()[i];
                ASSERT_EQ(p.alpha, source.getData()[i].alpha);
                ASSERT_EQ(p.red, 255);
                ASSERT_EQ(p.green, 0);
                sum += p.blue;
            }
            // Dots cover the share of the cell that the tone asks for.
            EXPECT_NEAR((double) sum / (96 * 80), 128.0, 4.0);
        }
}

// Samples below one count as one; the destination may be the source.
TEST(SxHalftone, SamplesBelowOneAndInPlace)
{
    const SxImageRgbaBytes source = makeOpaqueRandomImage(40, 30, 3);
    SxImageRgbaBytes one(40, 30), zero(40, 30), negative(40, 30);
    applyHalftoneScreen(&one, &source, 5.0f, 1, 1, 4);
    applyHalftoneScreen(&zero, &source, 5.0f, 0, 1, 4);
    applyHalftoneScreen(&negative, &source, 5.0f, -3, 1, 4);
    EXPECT_TRUE(sameBytes(one, zero));
    EXPECT_TRUE(sameBytes(one, negative));
    SxImageRgbaBytes inPlace(source);
    applyHalftoneScreen(&inPlace, &inPlace, 5.0f, 1, 1, 4);
    EXPECT_TRUE(sameBytes(one, inPlace));
}

// Images of different sizes: only the area both share is written.
TEST(SxHalftone, DifferentSizesWorkOnTheCommonArea)
{
    struct Case
    {
        int sourceWidth, sourceHeight, destinationWidth, destinationHeight;
    };
    for (const Case& c : {Case{30, 20, 20, 30}, Case{12, 9, 40, 40}, Case{40, 40, 7, 5}})
    {
        const SxImageRgbaBytes source = makeOpaqueRandomImage(c.sourceWidth, c.sourceHeight, 5);
        const SxRgbaPixel untouched{9, 9, 9, 9};
        const auto halftoned = filledImage(c.destinationWidth, c.destinationHeight, untouched);
        const auto thresholded = filledImage(c.destinationWidth, c.destinationHeight, untouched);
        applyHalftoneScreen(halftoned.get(), &source, 4.0f, 2, 1, 0);
        const auto thresholds = filledMask(3, 3, 100);
        thresholdByMask(&source, thresholded.get(), thresholds.get());
        for (int y = 0; y < c.destinationHeight; ++y)
            for (int x = 0; x < c.destinationWidth; ++x)
            {
                const bool inside = x < c.sourceWidth && y < c.sourceHeight;
                const SxRgbaPixel s = inside ? source.getPixel(x, y) : untouched;
                EXPECT_EQ(halftoned->getPixel(x, y).alpha, s.alpha);
                EXPECT_EQ(thresholded->getPixel(x, y).alpha, s.alpha);
                if (!inside)
                {
                    EXPECT_EQ(halftoned->getPixel(x, y), untouched);
                    EXPECT_EQ(thresholded->getPixel(x, y), untouched);
                }
            }
    }
}

TEST(SxHalftone, ThresholdAgainstAMask)
{
    SxImageRgbaBytes source(3, 1);
    source.setPixel({70, 99, 100, 101}, 0, 0);
    source.setPixel({255, 255, 0, 200}, 1, 0);
    source.setPixel({0, 255, 255, 255}, 2, 0);
    SxImageRgbaBytes out(3, 1);
    const auto hundred = filledMask(3, 1, 100);
    thresholdByMask(&source, &out, hundred.get());
    EXPECT_EQ(out.getPixel(0, 0), (SxRgbaPixel{70, 0, 0, 255}));
    EXPECT_EQ(out.getPixel(1, 0), (SxRgbaPixel{255, 255, 0, 255}));
    // No value is above 255: all black, alpha kept.
    const auto full = filledMask(1, 1, 255);
    thresholdByMask(&source, &out, full.get());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(out.getPixel(x, 0), (SxRgbaPixel{source.getPixel(x, 0).alpha, 0, 0, 0}));
}

// The scatter draws from the generator it seeds: a seed gives one result
// whatever was drawn elsewhere before, and every value comes from within the
// radius.
TEST(SxHalftone, ScatterIsSeededAndStaysWithinTheRadius)
{
    // Each pixel names its own position.
    SxImageRgbaBytes positions(50, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            positions.setPixel(SxRgbaPixel{255, (std::uint8_t) x, (std::uint8_t) y, 0}, x, y);
    const float radius = 3.0f;
    SxImageRgbaBytes first(positions), again(positions), other(positions), still(positions);
    first.scatterPixels(radius, 11);
    seedSharedRandom(99);
    (void) systemRandomFloat();
    (void) nextSharedRandomFloat();
    again.scatterPixels(radius, 11);
    other.scatterPixels(radius, 12);
    still.scatterPixels(0.0f, 11);
    EXPECT_TRUE(sameBytes(first, again));
    EXPECT_FALSE(sameBytes(first, other));
    EXPECT_TRUE(sameBytes(positions, still));
    // Values move in place (one may move again from where it landed), so
    // the distance of a single value is not bounded; on average it is about
    // a quarter to half the radius per axis.
    int moved = 0;
    double distance = 0.0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
        {
            const SxRgbaPixel p = first.getPixel(x, y);
            distance += std::abs(p.red - x) + std::abs(p.green - y);
            moved += p.red != x || p.green != y;
        }
    EXPECT_GT(moved, 50 * 40 / 2);
    EXPECT_GT(distance / (50 * 40), 0.25 * radius);
    EXPECT_LT(distance / (50 * 40), 2.0 * radius);

    SxImageAlphaByte mask(30, 30), maskAgain(30, 30);
    for (int i = 0; i < 900; ++i)
        mask.getData()[i] = maskAgain.getData()[i] = (std::uint8_t) (i * 7);
    mask.scatterPixels(2.0f, 5);
    (void) nextSharedRandomFloat();
    maskAgain.scatterPixels(2.0f, 5);
    EXPECT_TRUE(sameBytes(mask, maskAgain));
}
