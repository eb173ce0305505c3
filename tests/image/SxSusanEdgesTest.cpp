#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <opencv2/ximgproc.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxSusanEdges.h"
#include "tests/support/ImageComparison.h"

namespace
{
// A 20 x 20 picture, 0 before the edge and 255 from it on, the edge at
// column 10 (vertical) or row 10.
std::unique_ptr<SxImageAlphaByte> stepPicture(bool vertical)
{
    auto image = std::make_unique<SxImageAlphaByte>(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image->setValue(x, y, (vertical ? x : y) >= 10 ? 255 : 0);
    return image;
}

// The picture's 0 pixels as (x, y) pairs in reading order.
std::vector<std::pair<int, int>> blackPixels(const SxImageAlphaByte& image)
{
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getValue(x, y) == 0)
                found.emplace_back(x, y);
    return found;
}

// Rows of '#' (set, 255) and '.' (0) as a mask.
std::unique_ptr<SxImageAlphaByte> maskFromRows(const std::vector<std::string>& rows)
{
    auto image = std::make_unique<SxImageAlphaByte>((int) rows[0].size(), (int) rows.size());
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x)
            image->setValue(x, y, rows[(std::size_t) y][(std::size_t) x] == '#' ? 255 : 0);
    return image;
}

cv::Mat matOf(SxImageAlphaByte& image)
{
    return cv::Mat(image.getHeight(), image.getWidth(), CV_8UC1, image.getData());
}

// The thinning done the plain way: every sub-pass decides all pixels from a
// full copy of the mask, each code read pixel by pixel.
void thinByCopies(SxImageAlphaByte& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    const auto removable = [](int code) {
        if ((code & 020) == 0)
            return false;
        const int ring[8] = {010, 0100, 0200, 0400, 040, 04, 02, 01};
        int set = 0, connectivity = 0;
        int clear[8];
        for (int k = 0; k < 8; ++k)
        {
            clear[k] = (code & ring[k]) != 0 ? 0 : 1;
            set += 1 - clear[k];
        }
        for (int k = 0; k < 8; k += 2)
            connectivity += clear[k] - clear[k] * clear[(k + 1) % 8] * clear[(k + 2) % 8];
        return set >= 2 && connectivity == 1;
    };
    for (bool changed = true; changed;)
    {
        changed = false;
        for (const int side : {0200, 02, 040, 010})
        {
            const SxImageAlphaByte before(&image);
            const auto at = [&](int x, int y) {
                return x >= 0 && y >= 0 && x < w && y < h && before.getValue(x, y) >= 200 ? 1 : 0;
            };
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    int code = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            code = code << 1 | at(x + dx, y + dy);
                    if ((code & side) == 0 && removable(code))
                    {
                        image.setValue(x, y, 0);
                        changed = true;
                    }
                }
        }
    }
}

// Thick strokes, a filled disc with a hole and a block, in 255 on 0 over a
// grey field of 120 that the thinning must leave.
std::unique_ptr<SxImageAlphaByte> lineArt(int w, int h, unsigned seed)
{
    auto image = std::make_unique<SxImageAlphaByte>(w, h);
    cv::Mat mat = matOf(*image);
    mat.setTo(120);
    mat(cv::Rect(0, 0, w / 2, h)).setTo(0);
    std::mt19937 random(seed);
    for (int k = 0; k < 8; ++k)
    {
        const cv::Point a((int) (random() % (unsigned) w), (int) (random() % (unsigned) h));
        const cv::Point b((int) (random() % (unsigned) w), (int) (random() % (unsigned) h));
        cv::line(mat, a, b, 255, 3 + (int) (random() % 12));
    }
    cv::circle(mat, {w / 3, h / 2}, h / 5, 230, cv::FILLED);
    cv::circle(mat, {w / 3, h / 2}, h / 12, 0, cv::FILLED);
    cv::rectangle(mat, cv::Rect(w * 2 / 3, h / 8, w / 5, h / 7), 200, cv::FILLED);
    return image;
}

// Whether the set pixels hold a 2 x 2 square anywhere.
bool hasSetSquare(const SxImageAlphaByte& image)
{
    for (int y = 0; y + 1 < image.getHeight(); ++y)
        for (int x = 0; x + 1 < image.getWidth(); ++x)
            if (image.getValue(x, y) >= 200 && image.getValue(x + 1, y) >= 200 && image.getValue(x, y + 1) >= 200 &&
                image.getValue(x + 1, y + 1) >= 200)
                return true;
    return false;
}

int componentCount(const cv::Mat& set)
{
    cv::Mat labels;
    return cv::connectedComponents(set, labels, 8) - 1;
}

// The farthest any set pixel of a lies from the nearest set pixel of b.
double farthestFrom(const cv::Mat& a, const cv::Mat& b)
{
    cv::Mat distance;
    cv::distanceTransform(255 - b, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);
    double most = 0.0;
    cv::minMaxLoc(distance, nullptr, &most, nullptr, nullptr, a);
    return most;
}
} // namespace

TEST(SxSusanEdgesTest, BrightnessTableFollowsTheSixthPowerFallOff)
{
    const SxSusanBrightnessTable table = susanSetupBrightnessTable(20, 6);
    const std::uint8_t* centre = table.data() + susanTableCentre;
    struct Case
    {
        int difference, similarity;
    };
    for (const Case c : {Case{0, 100}, {1, 100}, {20, 36}, {24, 5}, {26, 0}, {100, 0}, {256, 0}})
    {
        EXPECT_EQ(centre[c.difference], c.similarity) << c.difference;
        EXPECT_EQ(centre[-c.difference], c.similarity) << -c.difference;
    }
    // The square form falls off far more gently; a threshold of 0 is taken as 1.
    const SxSusanBrightnessTable square = susanSetupBrightnessTable(20, 2);
    EXPECT_EQ(square[susanTableCentre + 20], 36);
    EXPECT_EQ(square[susanTableCentre + 40], 1);
    const SxSusanBrightnessTable sharpest = susanSetupBrightnessTable(0, 6);
    EXPECT_EQ(sharpest[susanTableCentre], 100);
    EXPECT_EQ(sharpest[susanTableCentre + 2], 0);
}

TEST(SxSusanEdgesTest, StepEdgeBecomesOneLineOnTheBrightSide)
{
    for (const bool vertical : {true, false})
    {
        const auto step = stepPicture(vertical);
        SxImageAlphaByte& image = *step;
        image.detectSusanEdges();
        std::vector<std::pair<int, int>> expected;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if ((vertical ? x : y) == 10 && (vertical ? y : x) >= 2 && (vertical ? y : x) <= 17)
                    expected.emplace_back(x, y);
        EXPECT_EQ(blackPixels(image), expected) << (vertical ? "vertical" : "horizontal");
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_TRUE(image.getValue(x, y) == 0 || image.getValue(x, y) == 255);
    }

    SxImageAlphaByte flat(20, 20);
    flat.fill(90);
    flat.detectSusanEdges();
    EXPECT_TRUE(blackPixels(flat).empty());
    EXPECT_EQ(flat.getValue(0, 0), 255);
    // Too small for the masks: white, nothing read outside.
    SxImageAlphaByte tiny(3, 2);
    tiny.detectSusanEdges();
    detectSusanEdgesLarge(tiny);
    EXPECT_EQ(tiny.getValue(2, 1), 255);
}

// The 37-pixel disc finds the same column; the thinning grows each end of
// the line by one pixel into the rows its classification does not reach.
TEST(SxSusanEdgesTest, LargeDiscFindsTheStepAndGrowsItsEnds)
{
    const auto image = stepPicture(true);
    detectSusanEdgesLarge(*image);
    std::vector<std::pair<int, int>> expected;
    for (int y = 3; y <= 16; ++y)
        expected.emplace_back(10, y);
    EXPECT_EQ(blackPixels(*image), expected);
}

TEST(SxSusanEdgesTest, ThinningRemovesIsolatedPointsAndStraightensCorners)
{
    constexpr int w = 20, h = 14;
    std::vector<int> response((std::size_t) (w * h), 100);
    std::vector<std::uint8_t> types((std::size_t) (w * h), 100);
    const auto at = [&](int x, int y) -> std::uint8_t& { return types[(std::size_t) (y * w + x)]; };
    // Row 6 from edge to edge, with its point at column 10 sunk to row 7;
    // a lone point at (14, 9).
    for (int x = 0; x < w; ++x)
        at(x, x == 10 ? 7 : 6) = 1;
    at(14, 9) = 2;
    susanThin(response.data(), types.data(), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const std::uint8_t expected = y != 6 ? 100 : x == 10 ? 3 : 1;
            EXPECT_EQ(at(x, y), expected) << x << ", " << y;
        }

    // Drawing: edge points 0, mode 0 whitens their neighbours first.
    std::vector<std::uint8_t> picture((std::size_t) (w * h), 50);
    susanDrawEdges(picture.data(), types.data(), w, h, 1);
    EXPECT_EQ(picture[(std::size_t) (6 * w + 3)], 0);
    EXPECT_EQ(picture[(std::size_t) (5 * w + 3)], 50);
    susanDrawEdges(picture.data(), types.data(), w, h, 0);
    EXPECT_EQ(picture[(std::size_t) (6 * w + 3)], 0);
    EXPECT_EQ(picture[(std::size_t) (5 * w + 3)], 255);
    EXPECT_EQ(picture[(std::size_t) (7 * w + 0)], 255);
    EXPECT_EQ(picture[(std::size_t) (9 * w + 3)], 50);
}

TEST(SxSusanEdgesTest, ThinLinesKeepsLinesAndPointsAndThinsABlockToItsMiddleRow)
{
    const auto lines = maskFromRows({
        "..........",
        ".#######..",
        "..........",
        ".#.....#..",
        "..#...#...",
        "...#.#....",
        "....#...#.",
        "..........",
    });
    SxImageAlphaByte thinned(lines.get());
    thinned.thinLines();
    EXPECT_TRUE(sameBytes(thinned, *lines));

    // A 10 x 5 block of 255 on a field of 150: a line on row 5, columns 4..11;
    // the removed pixels 0, the field untouched.
    SxImageAlphaByte block(16, 11);
    block.fill(150);
    for (int y = 3; y <= 7; ++y)
        for (int x = 3; x <= 12; ++x)
            block.setValue(x, y, 255);
    block.thinLines();
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool inBlock = x >= 3 && x <= 12 && y >= 3 && y <= 7;
            const std::uint8_t expected = !inBlock ? 150 : y == 5 && x >= 4 && x <= 11 ? 255 : 0;
            EXPECT_EQ(block.getValue(x, y), expected) << x << ", " << y;
        }
}

// The row chunks that run side by side, and the chunks skipped once settled,
// decide exactly as whole-mask sub-passes do, on any number of threads.
TEST(SxSusanEdgesTest, ThinLinesEqualsWholeMaskSubPasses)
{
    const auto art = lineArt(230, 301, 5);
    SxImageAlphaByte expected(art.get());
    thinByCopies(expected);
    for (const int threads : {1, 8})
    {
        sxSetWorkerThreadCount(threads);
        SxImageAlphaByte thinned(art.get());
        thinned.thinLines();
        EXPECT_TRUE(sameBytes(thinned, expected)) << threads << " threads";
    }
    sxSetWorkerThreadCount(0);
}

// Beside OpenCV's thinning of the same line art: one pixel wide, as many
// connected pieces as the art, and every line within 3 pixels of OpenCV's
// (both keep the middle of a stroke; they differ at ends and crossings by a
// pixel or two).
TEST(SxSusanEdgesTest, ThinLinesMatchesOpenCvThinning)
{
    const auto art = lineArt(400, 300, 11);
    cv::Mat artSet;
    cv::threshold(matOf(*art), artSet, 199, 255, cv::THRESH_BINARY);
    cv::Mat theirs;
    cv::ximgproc::thinning(artSet, theirs, cv::ximgproc::THINNING_ZHANGSUEN);

    SxImageAlphaByte thinned(art.get());
    thinned.thinLines();
    cv::Mat ours;
    cv::threshold(matOf(thinned), ours, 199, 255, cv::THRESH_BINARY);

    EXPECT_FALSE(hasSetSquare(thinned));
    EXPECT_EQ(componentCount(ours), componentCount(artSet));
    EXPECT_LE(farthestFrom(ours, theirs), 3.0);
    EXPECT_LE(farthestFrom(theirs, ours), 3.0);
}
