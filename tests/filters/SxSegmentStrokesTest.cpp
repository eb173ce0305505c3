/*
 * Checks the path from a brightness mask to strokes: findStrokeSegments() collects straight
 * segments inside bright areas, and chainSegmentStrokes() joins segments that continue each other
 * into stroke lists. The helpers build inputs of known geometry, so end points, colours and counts
 * can be worked out by hand. The last test runs the two generators that start from a picture
 * instead. Where strokes are generated twice, equal arguments must give equal results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "filters/SxSegmentStrokes.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Fills rows top to bottom, both included, across the full width; the other rows keep what clear()
// leaves. Rows 8 to 12 thus make a bar five pixels high.
std::unique_ptr<SxImageAlphaByte> barMask(int width, int height, int top, int bottom, std::uint8_t value)
{
    auto mask = std::make_unique<SxImageAlphaByte>(width, height);
    mask->clear();
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < width; ++x)
            mask->setValue(x, y, value);
    return mask;
}

// Red equals the column, so a stroke's colour tells at which x it was sampled. The cast wraps at
// 256, so this holds only for widths up to 256.
std::unique_ptr<SxImageRgbaBytes> plainPicture(int width, int height)
{
    auto image = std::make_unique<SxImageRgbaBytes>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->setPixel(SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(x), 80, 200), x, y);
    return image;
}

SxSegment segmentFrom(float x1, float y1, float x2, float y2)
{
    return SxSegment(SxStrokePoint(x1, y1), SxStrokePoint(x2, y2));
}
} // namespace

TEST(SxSegmentStrokes, FindsSegmentsWithinReachAndWindow)
{
    const auto mask = barMask(200, 40, 8, 12, 255);
    std::vector<SxSegment> segments;
    findStrokeSegments(*mask, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    ASSERT_FALSE(segments.empty());
    // The first seed is the grid's first bright pixel; the search stops at 35
    // pixels along x, so the farthest point kept lies 34 away.
    EXPECT_EQ(segments[0].mPt1.x, 0.0f);
    EXPECT_EQ(segments[0].mPt1.y, 8.0f);
    EXPECT_EQ(segments[0].mPt2.x, 34.0f);
    for (const SxSegment& s : segments)
    {
        const float dx = std::abs(s.mPt2.x - s.mPt1.x);
        const float dy = std::abs(s.mPt2.y - s.mPt1.y);
        EXPECT_TRUE(dx > 3.0f || dy > 3.0f);
        EXPECT_LT(dx, 35.0f);
        EXPECT_LT(dy, 35.0f);
        EXPECT_GE(std::min(s.mPt1.y, s.mPt2.y), 8.0f);
        EXPECT_LE(std::max(s.mPt1.y, s.mPt2.y), 12.0f);
    }
    // Seeds on the lines already drawn start no search: the seeds of row 8
    // that the first segment covers give no segment of their own.
    for (size_t i = 1; i < segments.size(); ++i)
        EXPECT_FALSE(segments[i].mPt1.y == 8.0f && segments[i].mPt1.x > 0.0f && segments[i].mPt1.x < 34.0f);

    std::vector<SxSegment> none;
    // Same bar and settings as above with only the value lowered to 100, so the empty list must
    // come from the brightness and not from the shape.
    findStrokeSegments(*barMask(200, 40, 8, 12, 100), none, 5.0f, 50.0f, 4.0f, 1.0f);
    EXPECT_TRUE(none.empty());
}

TEST(SxSegmentStrokes, ValueHundredStopsTheSearchButNotTheLineOfSight)
{
    auto mask = barMask(60, 20, 5, 9, 255);
    EXPECT_TRUE(isLineInsideMask(SxStrokePoint(0, 7), SxStrokePoint(59, 7), 100, *mask));
    // The limit is inclusive: one pixel of 100 on the line still passes a limit of 100, while 99
    // breaks it.
    mask->setValue(20, 7, 100);
    EXPECT_TRUE(isLineInsideMask(SxStrokePoint(0, 7), SxStrokePoint(59, 7), 100, *mask));
    mask->setValue(20, 7, 99);
    EXPECT_FALSE(isLineInsideMask(SxStrokePoint(0, 7), SxStrokePoint(59, 7), 100, *mask));
    EXPECT_FALSE(isLineInsideMask(SxStrokePoint(0, 7), SxStrokePoint(70, 7), 100, *mask)); // leaves the image
    EXPECT_TRUE(isLineInsideMask(SxStrokePoint(3.9f, 5.9f), SxStrokePoint(3.2f, 5.1f), 255, *mask));

    // A wall of 100 across the bar: no search from the left crosses it.
    auto walled = barMask(60, 20, 4, 12, 255);
    // The wall covers all nine rows of the bar, leaving no gap to go round. Its value passes the
    // line-of-sight limit used above, so the search itself has to stop here.
    for (int y = 4; y <= 12; ++y)
        walled->setValue(10, y, 100);
    std::vector<SxSegment> segments;
    findStrokeSegments(*walled, segments, 5.0f, 50.0f, 4.0f, 1.0f);
    ASSERT_FALSE(segments.empty());
    for (const SxSegment& s : segments)
        EXPECT_EQ(s.mPt1.x < 10.0f, s.mPt2.x < 10.0f);
}

TEST(SxSegmentStrokes, StrideFollowsDensityAndNeverFallsBelowOne)
{
    struct Case
    {
        int segments, density, stride;
    };
    // Density 100 gives 6 for 1, 100 and 1000 segments alike, and halving it gives 13. Zero,
    // negative and very large densities end at 1, so a loop advancing by the stride keeps moving.
    const Case cases[] = {{100, 100, 6}, {1000, 100, 6}, {1000, 50, 13}, {1000, 0, 1},
                          {1000, -20, 1}, {1000, 100000, 1}, {1, 100, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.segments << " at " << c.density);
        EXPECT_EQ(segmentChainStride(c.segments, c.density), c.stride);
    }

    // Density 0 visits every segment: each lone long segment gives a stroke.
    const auto image = plainPicture(100, 100);
    const std::vector<SxSegment> segments = {segmentFrom(5, 5, 25, 5), segmentFrom(5, 50, 25, 50),
                                             segmentFrom(5, 90, 25, 90)};
    SxStrokeList strokes;
    chainSegmentStrokes(segments, *image, strokes, 0, 1, 3.0f);
    ASSERT_EQ(strokes.size(), 3u);
    EXPECT_EQ(strokes[1].line.size(), 2u);
    // The colour comes from the segment's end: red is 25 there and would be 5 at its start.
    EXPECT_EQ(strokes[1].colour, image->getPixel(25, 50));
    EXPECT_EQ(strokes[1].diameter, 3.0f);
    EXPECT_EQ(strokes[1].softness, 1.0f);
}

TEST(SxSegmentStrokes, ChainsContinuingSegmentsButNotAcrossPlusMinusPi)
{
    const auto image = plainPicture(100, 100);
    struct Case
    {
        const char* name;
        float nextDx; // x offset of the second segment's end (it heads up, -y)
        size_t strokes;
    };
    // Both second segments lean about 0.01 radians from straight up (0.12 / 12). As plain numbers,
    // pi - 0.01 is 0.01 away from the first segment's +pi, but -pi + 0.01 is about 6.27 away, so
    // that chain ends at once.
    const Case cases[] = {
        {"slightly right: pi - 0.01, continues", 0.12f, 5},
        {"slightly left: -pi + 0.01, does not", -0.12f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Straight up (direction +pi), then on from its end.
        const std::vector<SxSegment> segments = {segmentFrom(50, 80, 50, 68), segmentFrom(50, 68, 50 + c.nextDx, 56)};
        SxStrokeList strokes;
        // Density 100 means a stride of 6, more than the two segments, so only one chain is
        // started and the count is that chain's strokes alone.
        chainSegmentStrokes(segments, *image, strokes, 100, 1, 2.0f);
        EXPECT_EQ(strokes.size(), c.strokes);
    }

    // The second sweep picks up a continuation listed before the chain's start.
    const std::vector<SxSegment> segments = {segmentFrom(50, 20, 50, 8), segmentFrom(50, 44, 50, 32),
                                             segmentFrom(50, 32, 50, 20)};
    SxStrokeList strokes, again;
    chainSegmentStrokes(segments, *image, strokes, 0, 7, 2.0f);
    chainSegmentStrokes(segments, *image, again, 0, 7, 2.0f);
    // One stroke from the lone first segment plus five from the second's chain, the number a
    // continuing chain gave above, so index 5 is that chain's last stroke.
    ASSERT_GE(strokes.size(), 6u);
    // The first segment continues nowhere: one two-point stroke. The chain of
    // the second segment reaches the first segment's end.
    EXPECT_EQ(strokes[0].line.size(), 2u);
    const SxStrokePoint& last = strokes[5].line.back();
    EXPECT_NEAR(last.y, 8.0f, 2.6f);
    ASSERT_EQ(strokes.size(), again.size());
    EXPECT_EQ(strokes[2].line[1].x, again[2].line[1].x);
}

TEST(SxSegmentStrokes, GeneratorsGiveSizedStrokesAlongThePicture)
{
    auto image = std::make_unique<SxImageRgbaBytes>(160, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const bool dark = std::hypot(x - 80.0f, y - 60.0f) < 35.0f || (x > 20 && x < 30);
            const std::uint8_t v = dark ? 40 : 220;
            image->setPixel(SxRgbaPixel::fromArgb(255, v, v, static_cast<std::uint8_t>(v / 2)), x, y);
        }
    for (int tone = 0; tone < 2; ++tone)
    {
        SCOPED_TRACE(tone);
        SxStrokeList strokes, again;
        // The generators take the diameter in different places: 2.5 comes before the final 0.5
        // here but last in the edge call. The shared diameter check below would catch a swap.
        if (tone == 1)
        {
            chainToneSegmentStrokes(*image, strokes, 100, 3, 2.5f, 0.5f);
            chainToneSegmentStrokes(*image, again, 100, 3, 2.5f, 0.5f);
        }
        else
        {
            chainEdgeSegmentStrokes(*image, strokes, 100, 3, 8.0f, 2.5f);
            chainEdgeSegmentStrokes(*image, again, 100, 3, 8.0f, 2.5f);
        }
        ASSERT_FALSE(strokes.empty());
        ASSERT_EQ(strokes.size(), again.size());
        for (size_t i = 0; i < strokes.size(); ++i)
        {
            EXPECT_EQ(strokes[i].diameter, 2.5f);
            EXPECT_EQ(strokes[i].opacity, 1.0f);
            ASSERT_EQ(strokes[i].line.size(), again[i].line.size());
            EXPECT_EQ(strokes[i].line[0].x, again[i].line[0].x);
        }
    }
}
