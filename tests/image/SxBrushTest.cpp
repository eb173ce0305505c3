/*
 * Checks the dab a brush builds from size, softness and opacity, and the resized copies it hands
 * out. The shape tests ask for scale 1, which yields the dab itself, and compare its values with
 * the distance from the centre. The cache tests then follow the scaled copy: reused for an equal
 * request, replaced for another size, read by sample, and dropped when the brush is reconfigured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "tests/support/ImageComparison.h"

namespace
{
// The centre is size / 2 with no half-pixel offset, so for size 40 it is pixel (20, 20). Column 0
// is then 20 away but column 39 only 19, and the dab is not symmetric.
float distanceFromCentre(int x, int y, int size)
{
    const float dx = (float) x - (float) size * 0.5f;
    const float dy = (float) y - (float) size * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
}
} // namespace

TEST(SxBrush, SoftDabHasFlatCoreAndZeroRim)
{
    SxBrush brush(40, 0.5f, 0.5f);
    brush.buildDab();
    const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
    ASSERT_EQ(dab->getWidth(), 40);
    ASSERT_EQ(dab->getHeight(), 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const float d = distanceFromCentre(x, y, 40);
            // Softness 0.5 leaves the inner half of the radius of 20 flat, at 0.5 x 255 = 127.5,
            // truncated to 127.
            if (d < 10.0f)
                EXPECT_EQ(dab->getValue(x, y), 127) << x << "," << y;
            else if (d >= 20.0f)
                EXPECT_EQ(dab->getValue(x, y), 0) << x << "," << y;
            else
                EXPECT_LE(dab->getValue(x, y), 127);
        }
}

TEST(SxBrush, FullySoftDabPeaksAtCentreAndFallsMonotonically)
{
    SxBrush brush(40, 1.0f, 1.0f);
    brush.buildDab();
    const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
    EXPECT_EQ(dab->getValue(20, 20), 255);
    // Starting above any byte value lets the first comparison pass at the peak of 255.
    int previous = 256;
    for (int x = 20; x < 40; ++x)
    {
        EXPECT_LE(dab->getValue(x, 20), previous);
        previous = dab->getValue(x, 20);
    }
    EXPECT_EQ(dab->getValue(0, 20), 0);
    EXPECT_EQ(dab->getValue(39, 39), 0);
}

TEST(SxBrush, HardDabIsADiscOfTheOpacity)
{
    SxBrush brush(9, 0.0f, 0.6f);
    const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
    EXPECT_EQ(dab->getValue(4, 4), (int) (0.6f * 255.0f));
    EXPECT_EQ(dab->getValue(0, 0), 0);
}

TEST(SxBrush, ZeroOrNegativeSizeGivesOnePixel)
{
    for (int size : { 0, -5 })
    {
        SxBrush brush(size, 0.5f, 1.0f);
        brush.buildDab();
        const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
        EXPECT_EQ(dab->getWidth(), 1);
        EXPECT_EQ(dab->getHeight(), 1);
        // Any scale still gives at least one pixel.
        EXPECT_EQ(brush.getScaledDab(0.01f, 0.01f)->getWidth(), 1);
    }
}

TEST(SxBrush, ScaledCopiesAreCachedAndReplaced)
{
    SxBrush brush(20, 0.5f, 1.0f);
    brush.buildDab();
    SxImageAlphaByte* base = brush.getScaledDab(1.0f, 1.0f);
    EXPECT_TRUE(sharePixels(brush.getScaledDab(1.0f, 1.0f), base));

    SxImageAlphaByte* half = brush.getScaledDab(0.5f, 0.5f);
    EXPECT_FALSE(sharePixels(half, base));
    EXPECT_EQ(half->getWidth(), 10);
    EXPECT_EQ(half->getHeight(), 10);
    EXPECT_TRUE(sharePixels(brush.getScaledDab(0.5f, 0.5f), half));
    // Scale 1 returns the dab itself, never the cache.
    EXPECT_TRUE(sharePixels(brush.getScaledDab(1.0f, 1.0f), base));

    // half is not read after this call, because a request for another size may replace the copy it
    // points to.
    SxImageAlphaByte* wide = brush.getScaledDab(2.0f, 1.0f);
    EXPECT_EQ(wide->getWidth(), 40);
    EXPECT_EQ(wide->getHeight(), 20);
    // The centre of the stretched dab is as strong as the original's.
    EXPECT_NEAR(wide->getValue(20, 10), base->getValue(10, 10), 2);
    // Sample positions are in pixels of the last scaled copy: column 20 is the middle of the
    // 40-wide copy but would lie outside the 20-wide dab.
    EXPECT_EQ(brush.sample(20.0f, 10.0f), wide->getValue(20, 10));
}

TEST(SxBrush, SampleBeforeAnyRescaleReadsTheDab)
{
    SxBrush brush(10, 0.0f, 1.0f);
    EXPECT_EQ(brush.sample(5.0f, 5.0f), 255);
    EXPECT_EQ(brush.sample(0.0f, 0.0f), 0);
}

// New settings rebuild the dab and drop the scaled copy of the old one, even
// when the next request has the copy's size.
TEST(SxBrush, ReconfigureRebuildsTheDabAndItsScaledCopy)
{
    SxBrush brush(10, 0.5f, 1.0f);
    brush.buildDab();
    ASSERT_EQ(brush.getScaledDab(0.5f, 0.5f)->getValue(2, 2), 255);

    brush.reconfigure(10.0f, 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(brush.getOpacity(), 0.2f);
    // The new opacity gives 0.2 x 255 = 51. A stale half-size copy would still hold 255 at its
    // centre, so the limit of 51 below exposes it.
    EXPECT_EQ(brush.getScaledDab(1.0f, 1.0f)->getValue(5, 5), 51);
    const SxImageAlphaByte* half = brush.getScaledDab(0.5f, 0.5f);
    ASSERT_EQ(half->getWidth(), 5);
    EXPECT_LE(half->getValue(2, 2), 51);

    brush.reconfigure(3.5f, 1.0f, 1.0f);
    // A fractional size of 3.5 gives a dab 4 pixels wide; it is not cut down to 3.
    EXPECT_EQ(brush.getScaledDab(1.0f, 1.0f)->getWidth(), 4);
}
