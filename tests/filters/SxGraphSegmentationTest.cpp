/*
 * Checks graph-based segmentation from its parts up to whole pictures. The Gaussian kernel and the
 * smoothing come first, then the merging of sorted edges into a disjoint-set forest, then
 * component counts and mean colours of tiny images, and last the in-place calls on RGBA pictures.
 * Expected values for small inputs can be worked out by hand, while the large tied picture is held
 * to pinned counts and label checksums. The worker thread count and the shared random generator
 * are global state, so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <set>
#include <vector>

#include <juce_core/juce_core.h>

#include "filters/SxGraphSegmentation.h"
#include "filters/SxSegmentationHelpers.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
// A work image from rows of colours (0xRRGGBB).
SegmentationRgbImage graphWorkImage(const std::vector<std::vector<std::uint32_t>>& rows)
{
    // The first row sets the width, so there must be at least one row and no later row may be
    // shorter than it.
    SegmentationRgbImage rgb(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), true);
    for (int y = 0; y < rgb.height; ++y)
        for (int x = 0; x < rgb.width; ++x)
        {
            const std::uint32_t c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            std::uint8_t* p = rgb.pixel(x, y);
            // The casts keep the low eight bits: 0xc86432 gives 200, 100 and 50.
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return rgb;
}

// Two noisy halves (reddish left, bluish right), alpha varying by pixel.
std::unique_ptr<SxImageRgbaBytes> graphTwoHalves(int width, int height)
{
    auto image = std::make_unique<SxImageRgbaBytes>(width, height);
    juce::Random random(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // One offset from -10 to 10 serves all three channels, so the noise changes brightness
            // more than hue. Channel values stay within 40 to 210 and cannot wrap.
            const int n = random.nextInt(21) - 10;
            const bool left = x < width / 2;
            // Alpha is x + y, at most 98 for a 60 x 40 picture, so it fits a byte and a call that
            // fails to keep it shows up.
            image->setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>((left ? 200 : 50) + n),
                                                  static_cast<std::uint8_t>(60 + n),
                                                  static_cast<std::uint8_t>((left ? 50 : 200) + n)),
                            x, y);
        }
    return image;
}
// Blocks of a few flat colours with coarse noise: many edges of equal weight,
// so the labels show the order in which ties are taken.
SegmentationRgbImage graphTiedBlocks(int width, int height)
{
    SegmentationRgbImage rgb(width, height, true);
    juce::Random random(11);
    const std::uint8_t levels[4] = {40, 90, 150, 220};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Each band of 17 rows shifts the pattern by 3, which is one step back modulo 4. Pixel
            // (23, 17) gives (1 + 3) % 4 = 0, the same block colour as (0, 0).
            const int block = (x / 23 + 3 * (y / 17)) % 4;
            std::uint8_t* p = rgb.pixel(x, y);
            // The noise adds 0, 4 or 8, so the top value is 228. Differences inside a block are
            // multiples of 4, and that small set of values is what makes edge weights tie.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<std::uint8_t>(levels[(block + c) % 4] + 4 * random.nextInt(3));
        }
    return rgb;
}

// Resets the thread count when the scope ends, by whatever path, so the last count a test sets
// does not carry over to the tests after it.
struct WorkerThreadsRestorer
{
    ~WorkerThreadsRestorer() { sxSetWorkerThreadCount(0); }
};
} // namespace

TEST(GraphSegmentation, KernelAndSmoothing)
{
    // Zero, negative and tiny sigmas must all give a kernel that leaves the image as it is. At
    // 0.01 the second tap would be exp(-0.5 * 100 * 100), which underflows to 0 in a float.
    for (float sigma : {0.0f, -2.0f, 0.01f})
    {
        const auto kernel = makeGaussianKernel(sigma);
        ASSERT_EQ(kernel.size(), 2u) << sigma;
        EXPECT_EQ(kernel[0], 1.0f);
        EXPECT_EQ(kernel[1], 0.0f);
    }
    // Only the centre and one side are stored: index 0 is the centre and index i the weight at
    // distance i.
    auto kernel = makeGaussianKernel(1.0f);
    ASSERT_EQ(kernel.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(kernel[static_cast<std::size_t>(i)], std::exp(-0.5f * float(i * i)));
    normalizeKernel(kernel);
    // Taps other than the centre apply on both sides and so count twice. Before normalising, the
    // sum here is about 1 + 2 * 0.753 = 2.507.
    EXPECT_NEAR(kernel[0] + 2.0f * std::accumulate(kernel.begin() + 1, kernel.end(), 0.0f), 1.0f, 1e-6f);

    // A point on a 7 x 4 image spreads evenly about itself in both directions
    // and the sum is kept away from the edges: the two transposing passes give
    // the image back in its own orientation.
    SegmentationFloatImage point(7, 4, true);
    // Rows are indexed first, so this is x = 3, y = 1. Column 3 is the middle of 7, which lets
    // left and right match exactly; row 1 is not central, so the vertical checks only compare
    // distances 0, 1 and 2.
    point.rows[1][3] = 100.0f;
    const auto smoothed = smoothFloatImage(point, 0.8f);
    ASSERT_EQ(smoothed->width, 7);
    ASSERT_EQ(smoothed->height, 4);
    EXPECT_FLOAT_EQ(smoothed->rows[1][2], smoothed->rows[1][4]);
    EXPECT_GT(smoothed->rows[1][3], smoothed->rows[1][2]);
    EXPECT_GT(smoothed->rows[2][3], smoothed->rows[3][3]);
    EXPECT_GT(smoothed->rows[1][3], smoothed->rows[2][3]);
    // Edge pixels repeat: a uniform image stays uniform.
    SegmentationFloatImage flat(5, 3, false);
    // The 15 values are 5 x 3 pixels. At this sigma the kernel reaches past the borders, so any
    // weight lost there would pull the result below 42.
    std::fill_n(flat.values.get(), 15, 42.0f);
    const auto flatSmoothed = smoothFloatImage(flat, 2.0f);
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(flatSmoothed->values[static_cast<std::size_t>(i)], 42.0f, 1e-4f);
}

TEST(GraphSegmentation, SegmentGraphSortsStablyAndAdaptsThresholds)
{
    // Equal weights keep the order they were built in.
    std::vector<GraphEdge> edges{{5.0f, 0, 1}, {1.0f, 1, 2}, {1.0f, 0, 2}, {0.5f, 2, 3}};
    // The caller's array itself is sorted, which is why the checks below read the new order from
    // it: 2-3, 1-2, 0-2, 0-1. The last edge, of weight 5, finds its ends already joined.
    auto forest = segmentGraph(4, 4, edges.data(), 1.0f);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges[0].weight, 0.5f);
    EXPECT_EQ(edges[1].a, 1);
    EXPECT_EQ(edges[2].a, 0);
    EXPECT_EQ(edges[3].weight, 5.0f);
    // 2-3 joins (0.5 <= 1), threshold 0.5 + 1/2 = 1.0; 1-2 joins (1 <= 1 and 1),
    // threshold 1 + 1/3; 0-2 joins (1 <= 1 and 1.33); all one.
    EXPECT_EQ(forest->numSets, 1);

    // The threshold after a join is weight + k / size: 1.5 refuses 2.
    std::vector<GraphEdge> chain{{1.0f, 0, 1}, {2.0f, 1, 2}};
    // A single vertex starts with threshold k, here 1, so the edge of weight 1 just passes: the
    // comparison includes equality.
    forest = segmentGraph(3, 2, chain.data(), 1.0f);
    EXPECT_EQ(forest->numSets, 2);
    EXPECT_EQ(forest->find(0), forest->find(1));
    EXPECT_NE(forest->find(1), forest->find(2));
    // The size is asked of the root, so find comes first.
    EXPECT_EQ(forest->size(forest->find(0)), 2);

    // k 0 joins only weight 0.
    std::vector<GraphEdge> zero{{0.0f, 0, 1}, {0.001f, 1, 2}};
    // The threshold after the first join is 0 + 0 / 2 = 0, which refuses 0.001. Three vertices
    // less one join leave two sets.
    EXPECT_EQ(segmentGraph(3, 2, zero.data(), 0.0f)->numSets, 2);
}

TEST(GraphSegmentation, ComponentsOfSmallImages)
{
    const std::uint32_t a = 0x0a1420, b = 0xc86432;
    struct Case
    {
        const char* name;
        std::vector<std::vector<std::uint32_t>> rows;
        float k;
        int minSize;
        int components;
    };
    // In the minSize 3 case each column holds 2 pixels, too few to stand alone, so they merge
    // despite k 0. In the last case equal columns do not touch, so they stay apart. A 1 x 1 image
    // has no neighbour to merge with and remains one component below its minSize.
    const std::vector<Case> cases{
        {"1 x 1", {{a}}, 300.0f, 100, 1},
        {"uniform", {{a, a, a}, {a, a, a}}, 0.0f, 0, 1},
        {"one pixel wide, vertical edges only", {{a}, {a}, {b}, {b}}, 0.0f, 0, 2},
        {"minSize 0 merges nothing", {{a, b}, {a, b}}, 0.0f, 0, 2},
        {"minSize 1 merges nothing", {{a, b}, {a, b}}, 0.0f, 1, 2},
        {"minSize 3 merges the halves", {{a, b}, {a, b}}, 0.0f, 3, 1},
        {"k 0 keeps every column of its own", {{a, b, a, b}, {a, b, a, b}}, 0.0f, 0, 4},
    };
    for (const Case& c : cases)
    {
        // Starts at a value no case expects, so a count that is never written fails the check.
        int count = -1;
        const auto forest = segmentRgbImage(graphWorkImage(c.rows), 0.0f, c.k, c.minSize, count);
        EXPECT_EQ(count, c.components) << c.name;
        EXPECT_EQ(forest->numSets, c.components) << c.name;
    }
    int count = 0;
    const auto one = segmentRgbImageToMeanColors(graphWorkImage({{a, a}, {a, a}}), 0.5f, 300.0f, 100, count);
    EXPECT_EQ(count, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((one->bytes[static_cast<std::size_t>(3 * i)] << 16) | (one->bytes[static_cast<std::size_t>(3 * i + 1)] << 8) |
                      one->bytes[static_cast<std::size_t>(3 * i + 2)],
                  static_cast<int>(a));
    // Means truncate: 10 and 11 give 10.
    const auto truncated = segmentRgbImageToMeanColors(graphWorkImage({{0x0a0b0c, 0x0b0c0d}}), 0.0f, 300.0f, 0, count);
    EXPECT_EQ(count, 1);
    // The channel sums are 21, 23 and 25, so the means are 10.5, 11.5 and 12.5 before truncation.
    // The second pixel is read because its own values differ from the result.
    EXPECT_EQ(truncated->pixel(1, 0)[0], 10);
    EXPECT_EQ(truncated->pixel(1, 0)[1], 11);
    EXPECT_EQ(truncated->pixel(1, 0)[2], 12);
}

TEST(GraphSegmentation, ImageEntryPointsFollowTheRegionsAndKeepAlpha)
{
    const auto original = graphTwoHalves(60, 40);
    // The call overwrites its image, so it gets a copy and the original stays available for
    // comparing alpha.
    SxImageRgbaBytes image(*original);
    segmentImageToMeanColors(image, 0.5f, 300.0f, 100.0f);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            EXPECT_EQ(p.alpha, original->getPixel(x, y).alpha);
            // Alpha is left out of the packed colour; it varies by pixel and would make one region
            // look like many colours.
            colours.insert((p.red << 16) | (p.green << 8) | p.blue);
            EXPECT_EQ(p.red > p.blue, x < 30) << x << ", " << y;
        }
    EXPECT_EQ(colours.size(), 2u);
    // Each half has 30 * 40 = 1200 pixels, well above the minimum size of 100, so the size rule
    // does not merge them.
    EXPECT_EQ(segmentImageToForest(*original, 0.5f, 300.0f, 100.0f)->numSets, 2);

    // Palette: each region one palette colour, the same for the same seed;
    // an empty palette leaves the image alone.
    const SxPalette palette{SxRgbaPixel::fromArgb(255, 1, 2, 3), SxRgbaPixel::fromArgb(255, 250, 251, 252)};
    SxImageRgbaBytes first(*original), second(*original), untouched(*original);
    // Seeding is repeated before the second call, since otherwise it would go on from wherever the
    // first left the shared generator.
    seedSharedRandom(4);
    segmentImageToPalette(first, 0.5f, 300.0f, 100.5f, palette);
    seedSharedRandom(4);
    segmentImageToPalette(second, 0.5f, 300.0f, 100.5f, palette);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const SxRgbaPixel p = first.getPixel(x, y);
            // The palette's reds differ, so red alone identifies the entry. Both regions may draw
            // the same entry, so the test does not require two colours.
            EXPECT_TRUE(p.red == 1 || p.red == 250);
            EXPECT_EQ(p.alpha, original->getPixel(x, y).alpha);
            EXPECT_EQ(p.red, second.getPixel(x, y).red);
            // Compares with the top corner pixel of the same half, which shows that a region is
            // filled with a single entry.
            EXPECT_EQ(p.red, first.getPixel(x < 30 ? 0 : 59, 0).red);
        }
    segmentImageToPalette(untouched, 0.5f, 300.0f, 100.0f, {});
    EXPECT_EQ(0, std::memcmp(untouched.getData(), original->getData(), 60 * 40 * sizeof(SxRgbaPixel)));
}

TEST(GraphSegmentation, LabelsOfAPictureWithTiesArePinnedOnAnyNumberOfThreads)
{
    // The labels (each pixel's root) of a picture big enough that the edges
    // are sorted in several parts; a change in how ties are ordered or how
    // components merge moves them.
    const WorkerThreadsRestorer restorer;
    // The sides are not multiples of the 23 x 17 blocks, so the blocks at the right and bottom are
    // cut short.
    const SegmentationRgbImage rgb = graphTiedBlocks(257, 181);
    struct Case
    {
        float sigma, k;
        int minSize;
        int components;
        std::uint32_t labelChecksum;
    };
    // The last case has minSize 0, so small components are kept and its count is far higher.
    const Case cases[] = {
        {0.0f, 300.0f, 20, 142, 1407697886u}, {0.5f, 300.0f, 100, 138, 563486642u}, {0.8f, 50.0f, 0, 1030, 3227112259u}};
    // The expected values do not depend on the thread count, so splitting the work differently
    // must not change a single label.
    for (const int threads : {1, 3, 8})
    {
        sxSetWorkerThreadCount(threads);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << threads << " threads, sigma " << c.sigma << ", k " << c.k);
            int count = -1;
            const auto forest = segmentRgbImage(rgb, c.sigma, c.k, c.minSize, count);
            std::vector<std::int32_t> labels(static_cast<std::size_t>(rgb.width * rgb.height));
            // A label is the index of the root, not just a region number. The same regions with
            // another pixel as root would change the checksum while the count stayed equal.
            for (std::size_t p = 0; p < labels.size(); ++p)
                labels[p] = forest->find(static_cast<int>(p));
            EXPECT_EQ(count, c.components);
            // 1 is the usual starting value of Adler-32. The sum runs over the raw bytes of the
            // 32-bit labels, so their width and byte order are part of the pinned value.
            EXPECT_EQ(adler32Checksum(1, reinterpret_cast<const std::uint8_t*>(labels.data()),
                                      static_cast<std::uint32_t>(labels.size() * sizeof(std::int32_t)), false),
                      c.labelChecksum);
        }
    }
}
