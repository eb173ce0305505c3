#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRegionFills.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Blobs of 255 on 0 that wind into each other: a thresholded sum of waves
// with noise, so regions have holes, tongues and single-pixel bridges.
void drawWindingRegions(SxImageAlphaByte& mask, unsigned seed)
{
    const int w = mask.getWidth(), h = mask.getHeight();
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const double v = std::sin(x * 0.21) + std::cos(y * 0.17) + std::sin((x + y) * 0.07) +
                             double(random() % 100) / 120.0;
            mask.setValue(x, y, v > 0.9 ? 255 : 0);
        }
}

// Grey colours in bands and noise, opaque.
SxImageRgbaBytes greyBands(int w, int h, unsigned seed)
{
    SxImageRgbaBytes image(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const int band = ((x / 7 + y / 5) % 3) * 9 + ((x * x + y * 3) / 97) % 4;
            const auto v = std::uint8_t(100 + band + int(random() % 7));
            image.setPixel({255, v, v, v}, x, y);
        }
    return image;
}

using BoxTuple = std::tuple<int, int, int, int>;

BoxTuple boxOf(const SxFloatRect& r)
{
    return {int(r.left), int(r.top), int(r.right), int(r.bottom)};
}

int countAtLeast(const SxImageAlphaByte& mask, int value)
{
    int n = 0;
    for (int i = 0; i < mask.getWidth() * mask.getHeight(); ++i)
        n += mask.getData()[i] >= value;
    return n;
}
} // namespace

// With all tolerances 0 only the exact start colour qualifies, at 255; a
// neighbour one step off in one channel stays untouched, and a mask already
// at 255 does not change. A start in column 0 fills its region too.
TEST(SxRegionFillsTest, SoftFillOfExactColour)
{
    SxImageRgbaBytes image(6, 4);
    image.fill({255, 10, 20, 30});
    image.setPixel({255, 11, 20, 30}, 2, 1);
    image.setPixel({255, 10, 20, 31}, 3, 1);
    image.setPixel({254, 10, 20, 30}, 4, 1);
    SxImageAlphaByte mask(6, 4);
    image.softFloodFill(mask, {0.0f, 1.0f}, 0, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(mask.getValue(x, y), y == 1 && x >= 2 && x <= 4 ? 0 : 255) << x << ", " << y;

    SxImageAlphaByte full(6, 4);
    full.fill(255);
    image.softFloodFill(full, {0.0f, 0.0f}, 30, 30, 30, 30);
    EXPECT_EQ(countAtLeast(full, 255), 24);
}

// On a grey image, the soft fill with tolerance 18 per channel (a grey step
// of 10 or less keeps a value above 0) covers what OpenCV's fixed-range,
// 4-connected flood fill with a range of 10 covers.
TEST(SxRegionFillsTest, SoftFillCoversOpenCvFloodFillArea)
{
    const int w = 160, h = 120;
    const SxImageRgbaBytes image = greyBands(w, h, 5);
    cv::Mat grey(h, w, CV_8UC1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grey.at<std::uint8_t>(y, x) = image.getPixel(x, y).red;
    for (const auto& [sx, sy] : {std::pair{80, 60}, {0, 0}, {159, 119}, {3, 100}})
    {
        SCOPED_TRACE(testing::Message() << sx << ", " << sy);
        cv::Mat theirs = cv::Mat::zeros(h + 2, w + 2, CV_8UC1);
        cv::floodFill(grey, theirs, {sx, sy}, 0, nullptr, 10, 10,
                      4 | cv::FLOODFILL_FIXED_RANGE | cv::FLOODFILL_MASK_ONLY | (255 << 8));
        SxImageAlphaByte ours(w, h);
        image.softFloodFill(ours, {float(sx), float(sy)}, 18, 18, 18, 0);
        int filled = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                ASSERT_EQ(ours.getValue(x, y) > 0, theirs.at<std::uint8_t>(y + 1, x + 1) != 0) << x << ", " << y;
                filled += ours.getValue(x, y) > 0;
            }
        EXPECT_GT(filled, 25);
        EXPECT_EQ(ours.getValue(sx, sy), 255);
    }
}

// A region of many short runs (open rows joined through every other pixel
// of the rows between) takes far more than 100,000 start points: it is
// filled to its end.
TEST(SxRegionFillsTest, SoftFillOfAManyRunRegionIsWhole)
{
    const int w = 700, h = 700;
    SxImageRgbaBytes comb(w, h);
    int open = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool isOpen = y % 2 == 0 || x % 2 == 0;
            open += isOpen;
            const std::uint8_t v = isOpen ? 100 : 200;
            comb.setPixel({255, v, v, v}, x, y);
        }
    SxImageAlphaByte mask(w, h);
    comb.softFloodFill(mask, {float(w / 2), float(h / 2)}, 18, 18, 18, 0);
    EXPECT_EQ(countAtLeast(mask, 255), open);
}

// The labels and boxes of every region equal OpenCV's 4-connected
// components, on winding regions with holes and bridges.
TEST(SxRegionFillsTest, FindRegionsMatchesOpenCvComponents)
{
    for (const auto& [w, h] : {std::pair{173, 119}, {1, 40}, {40, 1}})
    {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        SxImageAlphaByte mask(w, h);
        drawWindingRegions(mask, unsigned(w + h));
        SxRegionLabelMap labels(w, h);
        std::vector<SxFloatRect> regions;
        SxStrokePointList starts;
        mask.findRegions(&labels, regions, starts, 128, true);
        ASSERT_EQ(regions.size(), starts.size());

        cv::Mat in(h, w, CV_8UC1, const_cast<std::uint8_t*>(mask.getData())), cvLabels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(in, cvLabels, stats, centroids, 4, CV_32S) - 1;
        ASSERT_EQ(int(regions.size()), count);
        std::set<BoxTuple> ours, theirs;
        for (const SxFloatRect& r : regions)
            ours.insert(boxOf(r));
        for (int i = 1; i <= count; ++i)
        {
            const int left = stats.at<int>(i, cv::CC_STAT_LEFT), top = stats.at<int>(i, cv::CC_STAT_TOP);
            theirs.insert({left, top, left + stats.at<int>(i, cv::CC_STAT_WIDTH) - 1,
                           top + stats.at<int>(i, cv::CC_STAT_HEIGHT) - 1});
        }
        EXPECT_EQ(ours, theirs);
        // Each region's start is its first pixel and carries its label.
        for (std::size_t i = 0; i < starts.size(); ++i)
            EXPECT_EQ(labels.getLabel(int(starts[i].x), int(starts[i].y)), i + 1);
    }
}

// A one-pixel image and a one-pixel-wide column are one region each: the
// fill's guard limit never cuts a region short.
TEST(SxRegionFillsTest, SmallImagesAreOneRegion)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {1, 7}, {2, 2}})
    {
        SxImageAlphaByte mask(w, h);
        mask.fill(255);
        std::vector<SxFloatRect> regions;
        SxStrokePointList starts;
        mask.findRegions(nullptr, regions, starts, 200, true);
        ASSERT_EQ(regions.size(), 1u) << w << " x " << h;
        EXPECT_EQ(boxOf(regions[0]), BoxTuple(0, 0, w - 1, h - 1));
    }
}

// Listing stops at 1000 regions though more remain; without labelling one
// box spans every pixel at or above the threshold (labelled 1), or none is
// listed when there is none; a clip box limits where regions may start.
TEST(SxRegionFillsTest, RegionListLimitsAndModes)
{
    SxImageAlphaByte dots(100, 50);
    for (int y = 0; y < 50; y += 2)
        for (int x = 0; x < 100; x += 2)
            dots.setValue(x, y, 255); // 1250 separate dots
    std::vector<SxFloatRect> regions;
    SxStrokePointList starts;
    SxRegionLabelMap labels(100, 50);
    dots.findRegions(&labels, regions, starts, 128, true);
    EXPECT_EQ(regions.size(), 1000u);
    EXPECT_EQ(starts.size(), 1000u);
    EXPECT_EQ(labels.getLabel(98, 38), 1000); // the thousandth dot, row by row
    EXPECT_EQ(labels.getLabel(0, 40), 0);

    SxImageAlphaByte mask(20, 10);
    mask.setValue(3, 7, 150);
    mask.setValue(12, 2, 200);
    mask.setValue(15, 5, 90);
    regions.clear();
    mask.findRegions(&labels, regions, starts, 100, false);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(boxOf(regions[0]), BoxTuple(3, 2, 12, 7));
    EXPECT_EQ(labels.getLabel(3, 7), 1);
    EXPECT_EQ(labels.getLabel(15, 5), 0);
    EXPECT_EQ(labels.getLabel(98, 38), 0); // zeroed first
    regions.clear();
    mask.findRegions(nullptr, regions, starts, 201, false);
    EXPECT_TRUE(regions.empty());

    const SxFloatRect clip(10.0f, 0.0f, 19.9f, 9.0f);
    regions.clear();
    mask.findRegions(nullptr, regions, starts, 100, true, &clip);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(boxOf(regions[0]), BoxTuple(12, 2, 12, 2));
}

// The graded fill rescales the region's values from the threshold up to 255
// (never 0), stops at pixels already set, and marks 255 at threshold 255.
TEST(SxRegionFillsTest, GradedFillValues)
{
    SxImageAlphaByte source(5, 2);
    const std::uint8_t values[5] = {100, 101, 254, 255, 99};
    for (int x = 0; x < 5; ++x)
        source.setValue(x, 0, values[x]);
    source.setValue(2, 1, 255);
    SxImageAlphaByte destination(5, 2);
    destination.setValue(3, 0, 9);
    SxFloatRect box;
    gradedFloodFill(source, destination, 100, box, 0, 0);
    const std::uint8_t expected[5] = {1, 2, 254, 9, 0}; // 101: trunc(255 / 155) + 1
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(destination.getValue(x, 0), expected[x]) << x;
    EXPECT_EQ(destination.getValue(2, 1), 255);
    EXPECT_EQ(boxOf(box), BoxTuple(0, 0, 2, 1));

    SxImageAlphaByte top(5, 2);
    gradedFloodFill(source, top, 255, box, 3, 0);
    EXPECT_EQ(top.getValue(3, 0), 255);
    EXPECT_EQ(countAtLeast(top, 1), 1);
}

// Images of other sizes are filled over the area they share; a start
// outside it changes nothing, the box included.
TEST(SxRegionFillsTest, OtherSizesAndStartsOutside)
{
    SxImageAlphaByte mask(8, 6);
    mask.fill(255);
    SxImageRgbaBytes colour(8, 6);
    colour.fill({255, 1, 2, 3});

    SxRegionLabelMap smallMap(5, 4);
    SxFloatRect box;
    mask.labelRegion(smallMap, 128, box, 1, 1, 3);
    EXPECT_EQ(boxOf(box), BoxTuple(0, 0, 4, 3));
    EXPECT_EQ(smallMap.getLabel(4, 3), 3);

    SxImageAlphaByte smallDestination(3, 9);
    gradedFloodFill(mask, smallDestination, 0, box, 0, 0);
    EXPECT_EQ(boxOf(box), BoxTuple(0, 0, 2, 5));
    EXPECT_EQ(countAtLeast(smallDestination, 255), 18);

    SxImageAlphaByte smallMask(4, 3);
    colour.softFloodFill(smallMask, {0.0f, 0.0f}, 1, 1, 1, 1);
    EXPECT_EQ(countAtLeast(smallMask, 255), 12);

    std::vector<SxFloatRect> regions;
    SxStrokePointList starts;
    mask.findRegions(&smallMap, regions, starts, 128, true);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(boxOf(regions[0]), BoxTuple(0, 0, 4, 3));

    const SxFloatRect untouched(-7.0f, -7.0f, -7.0f, -7.0f);
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {8, 0}, {0, 6}, {5, 0}})
    {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        SxRegionLabelMap map(5, 6);
        box = untouched;
        mask.labelRegion(map, 0, box, x, y, 1);
        EXPECT_EQ(box, untouched);
        SxImageAlphaByte destination(5, 6);
        gradedFloodFill(mask, destination, 0, box, x, y);
        EXPECT_EQ(box, untouched);
        EXPECT_EQ(countAtLeast(destination, 1), 0);
        SxImageAlphaByte soft(5, 6);
        colour.softFloodFill(soft, {float(x), float(y)}, 50, 50, 50, 50);
        EXPECT_EQ(countAtLeast(soft, 1), 0);
    }
}

// The clean-up keeps a mask of few regions as white on black, refuses one of
// too many (leaving it), removes specks with a median before giving up, and
// inverts a white mask touching every border so that its hole is the region.
TEST(SxRegionFillsTest, LimitMaskRegions)
{
    const auto drawBlobs = [](SxImageAlphaByte& mask)
    {
        mask.fillRect({10, 10, 40, 40}, 180);
        mask.fillRect({60, 20, 90, 50}, 255);
    };
    SxImageAlphaByte two(100, 80);
    drawBlobs(two);
    two.setValue(95, 75, 100); // below 128: becomes 0
    EXPECT_TRUE(limitMaskRegions(two, 2));
    EXPECT_EQ(two.getValue(20, 20), 255);
    EXPECT_EQ(two.getValue(95, 75), 0);
    EXPECT_EQ(countAtLeast(two, 1), 31 * 31 * 2);

    SxImageAlphaByte refused(100, 80);
    drawBlobs(refused);
    const SxImageAlphaByte before(&refused);
    EXPECT_FALSE(limitMaskRegions(refused, 1));
    EXPECT_TRUE(sameBytes(refused, before));
    SxImageAlphaByte empty(30, 30);
    EXPECT_FALSE(limitMaskRegions(empty, 5));

    // 256 wide: a median of radius 1 removes single specks.
    SxImageAlphaByte specks(256, 100);
    drawBlobs(specks);
    for (int x = 120; x < 250; x += 10)
        specks.setValue(x, 80, 255);
    EXPECT_TRUE(limitMaskRegions(specks, 2));
    EXPECT_EQ(specks.getValue(120, 80), 0);
    EXPECT_EQ(specks.getValue(20, 20), 255);

    SxImageAlphaByte holed(50, 40);
    holed.fill(255);
    holed.fillRect({20, 10, 29, 19}, 0);
    EXPECT_TRUE(limitMaskRegions(holed, 1));
    EXPECT_EQ(holed.getValue(25, 15), 255);
    EXPECT_EQ(holed.getValue(0, 0), 0);
    EXPECT_EQ(countAtLeast(holed, 255), 100);
}
