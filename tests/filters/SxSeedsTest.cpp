#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "filters/SxSeeds.h"
#include "filters/SxSegmentationHelpers.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/gpu/GpuTestSupport.h"

namespace
{
std::unique_ptr<SxImageRgbaBytes> seedsFlat(int width, int height, SxRgbaPixel colour)
{
    auto image = std::make_unique<SxImageRgbaBytes>(width, height);
    std::fill_n(image->getData(), width * height, colour);
    return image;
}

// Lab bytes of a picture with stripes and noise.
std::unique_ptr<SxImageRgbaBytes> seedsTexturedLab(int width, int height)
{
    SxImageRgbaBytes rgb(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.setPixel(SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>((x * 37 + y * 11) % 256),
                                               static_cast<std::uint8_t>((x * x + 3 * y) % 256),
                                               static_cast<std::uint8_t>((y * 53) % 256)),
                         x, y);
    auto lab = std::make_unique<SxImageRgbaBytes>(width, height);
    rgb.toLabBytes(*lab);
    return lab;
}

// The regular grid of superpixels of blockWidth x blockHeight pixels whose
// last row and column take the leftover pixels.
std::vector<int> seedsGrid(int width, int height, int blockWidth, int blockHeight)
{
    const int columns = width / blockWidth, rows = height / blockHeight;
    std::vector<int> grid;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid.push_back(std::min(y / blockHeight, rows - 1) * columns + std::min(x / blockWidth, columns - 1));
    return grid;
}
} // namespace

TEST(Seeds, ChoosesBlocksForACountWithTheFirstOfEqualCandidates)
{
    // On 8 x 16 both 2 x 2 blocks at 3 levels and 3 x 3 at 2 give 2.
    const auto lab = seedsFlat(8, 16, SxRgbaPixel::fromArgb(255, 100, 128, 128));
    const SEEDSRevised seeds(SeedsLabImage{*lab}, 2, 5, 1, 0.0f);
    EXPECT_EQ(seeds.getMinimumBlockWidth(), 2);
    EXPECT_EQ(seeds.getMinimumBlockHeight(), 2);
    EXPECT_EQ(seeds.getNumberOfLevels(), 3);
    EXPECT_EQ(seeds.getNumberOfSuperpixels(), 2);
    EXPECT_EQ(seeds.getBlockWidth(3), 8);
    EXPECT_EQ(seeds.getBlocksY(1), 8);
}

TEST(Seeds, GridStaysWhereNothingShouldMove)
{
    // A flat image: every intersection is 1, so with threshold 0 no block and
    // with neighbourhood 0 no pixel moves; the last row and column of
    // superpixels keep the leftover pixels.
    const auto flat = seedsFlat(22, 15, SxRgbaPixel::fromArgb(255, 120, 130, 140));
    SEEDSRevised seeds(SeedsLabImage{*flat}, 2, 2, 2, 5, 0, 0.0f);
    seeds.initialize();
    seeds.iterate(3);
    EXPECT_EQ(seeds.getCurrentLevel(), 0);
    EXPECT_EQ(seeds.getLabels(), seedsGrid(22, 15, 4, 4));

    // 0 iterations leave any image on its grid; 1 level maps the grid
    // straight to pixels at initialize.
    const auto textured = seedsTexturedLab(22, 15);
    SEEDSRevised still(SeedsLabImage{*textured}, 3, 2, 2, 5, 1, 0.0f);
    still.initialize();
    still.iterate(0);
    EXPECT_EQ(still.getLabels(), seedsGrid(22, 15, 8, 8));
    SEEDSRevised oneLevel(SeedsLabImage{*textured}, 1, 3, 3, 5, 1, 0.0f);
    oneLevel.initialize();
    EXPECT_EQ(oneLevel.getCurrentLevel(), 0);
    EXPECT_EQ(oneLevel.getLabels(), seedsGrid(22, 15, 3, 3));
    oneLevel.iterate(2);
    EXPECT_NE(oneLevel.getLabels(), seedsGrid(22, 15, 3, 3)) << "the pixel stage runs";
}

TEST(Seeds, BlocksAndPixelsFollowAColourEdge)
{
    // Two flat halves split at x = 13, off the 8-pixel grid: after iterating,
    // no superpixel holds pixels of both halves and superpixels stay whole.
    SxImageRgbaBytes lab(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            lab.setPixel(x < 13 ? SxRgbaPixel::fromArgb(255, 60, 180, 90) : SxRgbaPixel::fromArgb(255, 200, 90, 170),
                         x, y);
    for (const bool meanPixels : {false, true})
    {
        std::unique_ptr<SEEDSRevised> seeds;
        if (meanPixels)
            seeds = std::make_unique<SEEDSRevisedMeanPixels>(SeedsLabImage{lab}, 2, 2, 5, 3, 1, 0.0f, 0.25f);
        else
            seeds = std::make_unique<SEEDSRevised>(SeedsLabImage{lab}, 3, 2, 2, 5, 1, 0.0f);
        seeds->initialize();
        seeds->iterate(4);
        const std::vector<int>& labels = seeds->getLabels();
        std::vector<int> side(12, -1);
        int mixed = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
            {
                int& s = side[static_cast<std::size_t>(labels[static_cast<std::size_t>(y * 32 + x)])];
                const int here = x < 13 ? 0 : 1;
                if (s >= 0 && s != here)
                    ++mixed;
                s = here;
            }
        EXPECT_EQ(mixed, 0) << (meanPixels ? "mean pixels" : "histograms");
        EXPECT_EQ(countSuperpixels(labels.data(), 24, 32), 12);
    }
}

TEST(Seeds, MeanPixelDistanceWeighsColourAgainstPosition)
{
    // 8 x 8, one level of 4 x 4: pixel (0, 0) against its superpixel whose
    // mean position is (1.5, 1.5) and mean colour its own.
    const auto flat = seedsFlat(8, 8, SxRgbaPixel::fromArgb(255, 10, 20, 30));
    struct Case
    {
        float weight, distance;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}, Case{1.0f, 4.5f / 128.0f}, Case{0.5f, 2.25f / 128.0f}})
    {
        SEEDSRevisedMeanPixels seeds(SeedsLabImage{*flat}, 4, 4, 5, 1, 0, 0.0f, c.weight);
        seeds.initialize();
        seeds.initializeMeans();
        EXPECT_FLOAT_EQ(seeds.evaluatePixelOwn(0, 0, 0, 0), c.distance) << c.weight;
        // Neighbourhood 0: the gain is own minus neighbour (smaller is closer).
        EXPECT_FLOAT_EQ(seeds.pixelMoveGain(0, 0, 0, 1, 0.5f, 0.25f), 0.25f);
    }
    SEEDSRevised histograms(SeedsLabImage{*flat}, 1, 4, 4, 5, 0, 0.0f);
    histograms.initialize();
    EXPECT_FLOAT_EQ(histograms.evaluatePixelOwn(0, 0, 0, 0), 1.0f);
    EXPECT_FLOAT_EQ(histograms.pixelMoveGain(0, 0, 0, 1, 0.5f, 0.75f), 0.25f);
}

TEST(Seeds, UnsegmentableSettingsGiveOneLabelAndLeaveTheImage)
{
    const auto lab = seedsTexturedLab(12, 10);
    struct Case
    {
        const char* name;
        int levels, blockWidth, blockHeight, bins;
    };
    for (const Case& c : {Case{"smaller than a superpixel", 3, 4, 4, 5}, Case{"no level", 0, 2, 2, 5},
                          Case{"negative levels", -2, 2, 2, 5}, Case{"no bin", 2, 2, 2, 0}, Case{"no block", 2, 0, 2, 5}})
    {
        SEEDSRevised seeds(SeedsLabImage{*lab}, c.levels, c.blockWidth, c.blockHeight, c.bins, 1, 0.0f);
        EXPECT_FALSE(seeds.isSegmentable()) << c.name;
        seeds.initialize();
        seeds.iterate(2);
        EXPECT_EQ(seeds.getLabels(), std::vector<int>(120, 0)) << c.name;
    }
    SxImageRgbaBytes tiny(3, 3);
    tiny.setPixel(SxRgbaPixel::fromArgb(9, 1, 2, 3), 1, 1);
    const SxImageRgbaBytes before(tiny);
    segmentSeedsRandomColors(tiny, 400, 4, 5, 1, 0.0f, 0.25f);
    segmentSeedsMeanColors(tiny, 400, 4, 5, 1, 0.0f, 0.25f);
    EXPECT_EQ(0, std::memcmp(tiny.getData(), before.getData(), 9 * sizeof(SxRgbaPixel)));
}

TEST(Seeds, LabelToolsRenumberCountOutlineAndPaint)
{
    std::vector<int> grid{5, 5, 2, 2, 7, 7};
    EXPECT_EQ(countSuperpixels(grid.data(), 2, 3), 3);
    relabelSuperpixels(grid.data(), 2, 3);
    EXPECT_EQ(grid, (std::vector<int>{0, 0, 1, 1, 2, 2}));
    // Unlabelled cells are skipped, not counted or written before the table.
    std::vector<int> holes{-1, 4, -1, 4, 9, -1};
    EXPECT_EQ(countSuperpixels(holes.data(), 2, 3), 2);
    relabelSuperpixels(holes.data(), 2, 3);
    EXPECT_EQ(holes, (std::vector<int>{-1, 0, -1, 0, 1, -1}));

    // Both sides of the border, opaque, colour order reversed into the bytes.
    SxImageRgbaBytes image(4, 2);
    std::fill_n(image.getData(), 8, SxRgbaPixel::fromArgb(100, 1, 1, 1));
    const std::vector<int> halves{0, 0, 1, 1, 0, 0, 1, 1};
    const int colour[3] = {10, 20, 30};
    const auto outlined = drawSuperpixelContours(halves.data(), image, colour);
    for (int x = 0; x < 4; ++x)
    {
        const SxRgbaPixel p = outlined->getPixel(x, 1);
        const bool border = x == 1 || x == 2;
        EXPECT_EQ(p.alpha, border ? 255 : 100) << x;
        EXPECT_EQ(p.red, border ? 30 : 1) << x;
        EXPECT_EQ(p.green, border ? 20 : 1) << x;
        EXPECT_EQ(p.blue, border ? 10 : 1) << x;
    }
    const std::vector<int> one(8, 4);
    const auto untouched = drawSuperpixelContours(one.data(), image, colour);
    EXPECT_EQ(0, std::memcmp(untouched->getData(), image.getData(), 8 * sizeof(SxRgbaPixel)));

    // Means truncate; unlabelled pixels turn black; alpha stays.
    SxImageRgbaBytes means(3, 1);
    means.setPixel(SxRgbaPixel::fromArgb(7, 10, 0, 0), 0, 0);
    means.setPixel(SxRgbaPixel::fromArgb(8, 11, 0, 0), 1, 0);
    means.setPixel(SxRgbaPixel::fromArgb(9, 50, 50, 50), 2, 0);
    const std::vector<int> pair{0, 0, -1};
    paintMeanColors(pair.data(), means);
    EXPECT_EQ(means.getPixel(1, 0).red, 10);
    EXPECT_EQ(means.getPixel(1, 0).alpha, 8);
    EXPECT_EQ(means.getPixel(2, 0).red, 0);

    // Random colours: entry l + 1 per label, repeatable after a reseed.
    SxImageRgbaBytes first(3, 1), second(3, 1);
    const std::vector<int> labels{1, -1, 0};
    seedRuntimeRandom(21);
    paintRandomColors(labels.data(), first);
    seedRuntimeRandom(21);
    std::vector<int> draws;
    for (int i = 0; i < 9; ++i)
        draws.push_back(nextRuntimeRandom() % 256);
    EXPECT_EQ(first.getPixel(0, 0).red, draws[8]);
    EXPECT_EQ(first.getPixel(0, 0).green, draws[7]);
    EXPECT_EQ(first.getPixel(0, 0).blue, draws[6]);
    EXPECT_EQ(first.getPixel(2, 0).red, draws[5]);
    EXPECT_EQ(first.getPixel(1, 0).red, 0);
    seedRuntimeRandom(21);
    paintRandomColors(labels.data(), second);
    EXPECT_EQ(0, std::memcmp(first.getData(), second.getData(), 3 * sizeof(SxRgbaPixel)));
}

using SeedsOnGpu = GpuTest;

TEST_F(SeedsOnGpu, ConvertsOnTheGpuAndPaintsEachSideItsOwnMean)
{
    // Two flat halves split off the superpixel grid, alpha varying: through
    // the GPU's Lab copy, every pixel takes its own half's colour.
    SxImageRgbaBytes image(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x < 27 ? SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(y + 100), 200, 40, 60)
                                  : SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(y + 100), 30, 90, 210),
                           x, y);
    SxImageRgbaBytes painted(image);
    segmentSeedsMeanColors(painted, 24, 4, 5, 1, 0.0f, 0.25f);
    int wrong = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const SxRgbaPixel p = painted.getPixel(x, y);
            const SxRgbaPixel o = image.getPixel(x, y);
            wrong += p.red == o.red && p.green == o.green && p.blue == o.blue ? 0 : 1;
            EXPECT_EQ(p.alpha, o.alpha);
        }
    EXPECT_EQ(wrong, 0);
}
