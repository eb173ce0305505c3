// Tapered soft segments and the flecks scattered from them.
#include <gtest/gtest.h>

#include <cmath>

#include "filters/SxSoftSegments.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
const SxRgbaPixel whitePixel = SxRgbaPixel::fromArgb(255, 255, 255, 255);
const SxRgbaPixel ink = SxRgbaPixel::fromArgb(255, 0, 0, 0);
} // namespace

TEST(SxSoftSegment, DegenerateSegmentsDrawNothing)
{
    struct Case
    {
        const char* what;
        float x0, y0, w0, x1, y1, w1, minimum;
    };
    const Case cases[] = {
        {"coinciding ends", 10.0f, 10.0f, 4.0f, 10.0f, 10.0f, 4.0f, 1.0f},
        {"zero widths and minimum", 4.0f, 10.0f, 0.0f, 16.0f, 10.0f, 0.0f, 0.0f},
        {"position not a number", std::nanf(""), 10.0f, 3.0f, 16.0f, 10.0f, 3.0f, 1.0f},
        {"width not a number", 4.0f, 10.0f, std::nanf(""), 16.0f, 10.0f, 3.0f, 1.0f},
        {"minimum not a number", 4.0f, 10.0f, 3.0f, 16.0f, 10.0f, 3.0f, std::nanf("")},
    };
    for (const Case& c : cases)
    {
        auto image = filledImage(20, 20, whitePixel);
        drawSoftSegment(*image, ink, c.x0, c.y0, c.w0, 1.0f, c.x1, c.y1, c.w1, 1.0f, c.minimum);
        EXPECT_TRUE(sameBytes(*image, *filledImage(20, 20, whitePixel))) << c.what;
    }
}

TEST(SxSoftSegment, TapersAndFadesBelowTheMinimumWidth)
{
    auto image = filledImage(60, 30, whitePixel);
    drawSoftSegment(*image, ink, 10.0f, 15.0f, 2.0f, 1.0f, 50.0f, 15.0f, 8.0f, 1.0f, 1.0f);
    // The centre line is inked, the thin end's reach is short, the wide end's long.
    EXPECT_LT(image->getPixel(30, 15).red, 40);
    EXPECT_EQ(image->getPixel(12, 19).red, 255);
    EXPECT_LT(image->getPixel(48, 19).red, 200);
    // Nothing beyond the round cap of the end.
    EXPECT_EQ(image->getPixel(59, 15).red, 255);

    // Half-width 0.5 under a minimum of 2: the stroke keeps the width of 2 and
    // draws at a quarter of the opacity of a stroke of half-width 2.
    auto thin = filledImage(40, 20, whitePixel);
    auto full = filledImage(40, 20, whitePixel);
    drawSoftSegment(*thin, ink, 5.0f, 10.0f, 0.5f, 1.0f, 35.0f, 10.0f, 0.5f, 1.0f, 2.0f);
    drawSoftSegment(*full, ink, 5.0f, 10.0f, 2.0f, 1.0f, 35.0f, 10.0f, 2.0f, 1.0f, 2.0f);
    const int thinInk = 255 - thin->getPixel(20, 11).red, fullInk = 255 - full->getPixel(20, 11).red;
    EXPECT_GT(fullInk, 0);
    EXPECT_NEAR(thinInk, fullInk / 4, 2);
    EXPECT_EQ(thin->getPixel(20, 13).red < 255, full->getPixel(20, 13).red < 255);
}

TEST(SxScatterFlecks, DependOnlyOnTheMaskAndStayInsideIt)
{
    SxImageAlphaByte mask(80, 60);
    mask.fillRect({0.0f, 0.0f, 39.0f, 59.0f}, 255);

    auto first = filledImage(80, 60, whitePixel);
    scatterFlecks(*first, nullptr, mask, 3.0f, 4.0f, false, ink, 0.6f, 1.0f);
    EXPECT_FALSE(sameBytes(*first, *filledImage(80, 60, whitePixel)));
    // Far from the masked half nothing is drawn.
    for (int y = 0; y < 60; ++y)
        for (int x = 46; x < 80; ++x)
            ASSERT_EQ(first->getPixel(x, y), whitePixel) << x << "," << y;

    // Whatever the shared generator did before, the same flecks.
    seedSharedRandom(1234);
    (void) nextSharedRandomFloat();
    auto second = filledImage(80, 60, whitePixel);
    scatterFlecks(*second, nullptr, mask, 3.0f, 4.0f, false, ink, 0.6f, 1.0f);
    EXPECT_TRUE(sameBytes(*first, *second));

    // An empty mask draws nothing.
    auto none = filledImage(80, 60, whitePixel);
    scatterFlecks(*none, nullptr, SxImageAlphaByte(80, 60), 3.0f, 4.0f, false, ink, 0.6f, 1.0f);
    EXPECT_TRUE(sameBytes(*none, *filledImage(80, 60, whitePixel)));
}

TEST(SxScatterFlecks, ASmallerMaskCountsAsEmptyBeyondItAndSourceColoursAreScaled)
{
    SxImageAlphaByte small(30, 20);
    small.fill(255);
    auto target = filledImage(80, 60, whitePixel);
    // The source is a quarter of the target's size: red on the left, blue on the right.
    auto source = filledImage(20, 15, SxRgbaPixel::fromArgb(255, 255, 0, 0));
    SxFloatRect right(10.0f, 0.0f, 19.0f, 14.0f);
    source->fillRect(right, SxRgbaPixel::fromArgb(255, 0, 0, 255));
    scatterFlecks(*target, source.get(), small, 2.0f, 3.0f, true, ink, 0.8f, 1.0f);
    int red = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
        {
            const SxRgbaPixel p = target->getPixel(x, y);
            if (x >= 34 || y >= 24)
            {
                ASSERT_EQ(p, whitePixel) << x << "," << y;
            }
            red += p.red == 255 && p.green < 200 ? 1 : 0;
            ASSERT_FALSE(p.red < 200 && p.green < 200 && p.blue < 200) << "ink colour used at " << x << "," << y;
        }
    EXPECT_GT(red, 0);
}
