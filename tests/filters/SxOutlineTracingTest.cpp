/*
 * Traces small synthetic masks into Bezier outlines and fills those outlines back into a second
 * mask. The tests cover which pixel values count as on, how outer paths and holes are told apart,
 * and how closely a filled outline matches its source. A low of -1 selects a fixed threshold,
 * while other values give an inclusive band from low to high. Open and closed tracing run on the
 * same masks and must agree on the number of paths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "filters/SxOutlineTracing.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// A 60 x 60 mask with a square ring: outer 10..49, hole 22..37, of the value given.
std::unique_ptr<SxImageAlphaByte> ringMask(std::uint8_t value)
{
    auto mask = std::make_unique<SxImageAlphaByte>(60, 60);
    mask->clear();
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            if (x < 22 || x >= 38 || y < 22 || y >= 38)
                mask->setValue(x, y, value);
    return mask;
}

std::unique_ptr<SxImageAlphaByte> discMask(int size, float radius)
{
    auto mask = std::make_unique<SxImageAlphaByte>(size, size);
    // Writes every pixel, so no clear is needed. Distances are taken from pixel centres, which
    // keeps the disc symmetric about the middle of the mask.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask->setValue(x, y, std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f) < radius ? 255 : 0);
    return mask;
}
} // namespace

TEST(SxOutlineTracing, ThresholdAndBandSelectThePixels)
{
    struct Case
    {
        const char* name;
        std::uint8_t value;
        int low, high;
        // A ring that is on gives two paths, its outer edge and its hole. One that is off gives
        // none.
        size_t paths;
    };
    const Case cases[] = {
        {"75 is off", 75, -1, 255, 0},
        {"76 is on", 76, -1, 255, 2},
        {"inside the band", 120, 100, 130, 2},
        {"above the band", 131, 100, 130, 0},
        {"low above high", 120, 130, 100, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto mask = ringMask(c.value);
        // Both lists are created anew for each case, so the counts below cannot include paths from
        // an earlier one.
        std::vector<std::unique_ptr<SxBezierCurve>> open;
        std::vector<SxBezierCurve> closed;
        traceAlphaOutlines(open, *mask, 5, c.low, c.high);
        traceAlphaOutlinesClosed(closed, *mask, 5, c.low, c.high);
        EXPECT_EQ(open.size(), c.paths);
        EXPECT_EQ(closed.size(), c.paths);
    }
}

TEST(SxOutlineTracing, ARingGivesAnOuterPathAndAHole)
{
    const auto mask = ringMask(255);
    std::vector<std::unique_ptr<SxBezierCurve>> open;
    traceAlphaOutlines(open, *mask, 5, -1, 255);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_TRUE(open[0]->positivePath);
    EXPECT_FALSE(open[1]->positivePath);
    for (const auto& curve : open)
    {
        // Straight corner runs: handles on their anchors, back at the start.
        EXPECT_FALSE(curve->closed);
        // Four corners plus the repeated start make at least five points. The assertion also stops
        // the test before front() and back() could touch an empty list.
        ASSERT_GE(curve->points.size(), 5u);
        for (const auto& p : curve->points)
        {
            EXPECT_EQ(p.handle1.x, p.anchor.x);
            EXPECT_EQ(p.handle2.y, p.anchor.y);
        }
        EXPECT_EQ(curve->points.front().anchor.x, curve->points.back().anchor.x);
        EXPECT_EQ(curve->points.front().anchor.y, curve->points.back().anchor.y);
        const SxStrokePoint centre = curve->getCentre();
        // Both squares share this centre: the outer one runs from 10 to 50 and the hole from 22 to
        // 38, and each pair averages 30.
        EXPECT_NEAR(centre.x, 30.0f, 0.5f);
        EXPECT_NEAR(centre.y, 30.0f, 0.5f);
    }

    std::vector<SxBezierCurve> closed;
    traceAlphaOutlinesClosed(closed, *mask, 5, -1, 255);
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_TRUE(closed[0].closed);
    EXPECT_TRUE(closed[0].positivePath);
    // The hole is the last path and keeps its sign.
    EXPECT_FALSE(closed[1].positivePath);

    // Filled, the hole stays open.
    SxImageAlphaByte filled(60, 60);
    filled.clear();
    traceAndFill(*mask, filled, 5, -1, 255, 0.0f);
    // The first two samples lie in the ring's left and top walls, the third in the hole and the
    // last outside the ring.
    EXPECT_EQ(filled.getValue(15, 30), 255);
    EXPECT_EQ(filled.getValue(30, 15), 255);
    EXPECT_EQ(filled.getValue(30, 30), 0);
    EXPECT_EQ(filled.getValue(5, 5), 0);
}

TEST(SxOutlineTracing, FillsSmoothOutlinesCloseToTheShape)
{
    const auto disc = discMask(80, 30.0f);
    SxImageAlphaByte filled(80, 80);
    filled.clear();
    traceAndFill(*disc, filled, 5, -1, 255, 0.0f);
    int differing = 0, inside = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
        {
            // Any unequal value counts as one differing pixel, so a partly covered rim pixel would
            // count as much as a missing one.
            differing += filled.getValue(x, y) != disc->getValue(x, y);
            inside += disc->getValue(x, y) != 0;
        }
    // Only pixels along the rim may differ.
    EXPECT_GT(inside, 2700);
    // The limit is the circumference, about 188.5 pixels, plus a fifth, so roughly 226 of the 6400
    // pixels may differ. The area check above expects somewhat less than pi x 30 x 30, about 2827.
    EXPECT_LT(differing, 2 * 3.1416 * 30 * 1.2);
    EXPECT_EQ(filled.getValue(40, 40), 255);
    EXPECT_EQ(filled.getValue(40, 5), 0);

    // A target of another size is left alone.
    SxImageAlphaByte small(10, 10);
    // The value 7 is neither the cleared 0 nor the filled 255, so either kind of write would show
    // at the sampled pixel.
    small.fill(7);
    traceAndFill(*disc, small, 5, -1, 255, 0.5f);
    EXPECT_EQ(small.getValue(5, 5), 7);
}

TEST(SxOutlineTracing, BandFillKeepsOneOffPixelAlongTheBorder)
{
    SxImageAlphaByte full(30, 20);
    // Every pixel lies within the band 76..255, so the empty border checked below comes from the
    // tracing and not from the mask's values.
    full.fill(200);
    SxImageAlphaByte filled(30, 20);
    filled.clear();
    traceAndFill(full, filled, 5, 76, 255, 0.0f);
    for (int x = 0; x < 30; ++x)
    {
        EXPECT_EQ(filled.getValue(x, 0), 0);
        EXPECT_EQ(filled.getValue(x, 19), 0);
    }
    for (int y = 0; y < 20; ++y)
    {
        EXPECT_EQ(filled.getValue(0, y), 0);
        EXPECT_EQ(filled.getValue(29, y), 0);
    }
    EXPECT_EQ(filled.getValue(2, 2), 255);
    EXPECT_EQ(filled.getValue(15, 10), 255);

    // The threshold mode traces the whole image, border included.
    std::vector<SxBezierCurve> closed;
    traceAlphaOutlinesClosed(closed, full, 5, -1, 255);
    ASSERT_EQ(closed.size(), 1u);
    const SxStrokePoint centre = closed[0].getCentre();
    // Half the width of 30. An outline that lost one pixel column on a single side would have its
    // middle at 14.5 or 15.5, far outside the tolerance.
    EXPECT_NEAR(centre.x, 15.0f, 0.01f);
}
