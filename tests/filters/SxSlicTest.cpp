/*
 * Runs SLIC superpixel segmentation on small synthetic pictures and hand-built label grids, with
 * the stages both alone and chained. The stages share state in the SLIC object: its width, height
 * and three Lab planes have to be filled before centres are placed or pixels clustered, either by
 * a conversion or directly, as the flat strip does. Data then runs from edge values to centres,
 * raw labels, connected labels and a segment count, and last to contours or random colours. Many
 * expected labels are exact, so a change in step rounding or in the order of ties fails a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "filters/SxSlic.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Soft stripes and a disc with a little texture: words of a w x h picture.
std::vector<std::uint32_t> slicTexture(int width, int height)
{
    std::vector<std::uint32_t> words(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The disc has a radius of about 22 around (40, 55). A 100 x 100 picture holds all of
            // it, 60 x 40 only its upper part, and 30 x 20 none, since row 19 is still 36 rows
            // above the centre.
            const bool disc = (x - 40) * (x - 40) + (y - 55) * (y - 55) < 500;
            // The remainders keep each channel within a byte (red 40..129, green 80..139, blue
            // 0..119 outside the disc), so the shifts below pack them without overlap and the top
            // byte stays 0.
            const int r = disc ? 220 : 40 + (x * 3) % 90;
            const int g = disc ? 40 : 80 + ((x + 2 * y) * 7) % 60;
            const int b = (y * 5 + x) % 120;
            words[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint32_t>((r << 16) | (g << 8) | b);
        }
    return words;
}
// A flat strip of width x 1 (Lab 50, 0, 0).
void slicFlatStrip(SLIC& slic, int width)
{
    // Clustering takes its size and colours from these members, so filling them by hand replaces a
    // conversion. With one colour everywhere, distance alone decides between centres.
    slic.width = width;
    slic.height = 1;
    slic.lValues.assign(static_cast<std::size_t>(width), 50.0);
    slic.aValues.assign(static_cast<std::size_t>(width), 0.0);
    slic.bValues.assign(static_cast<std::size_t>(width), 0.0);
}
} // namespace

TEST(Slic, LabConversionOfKnownColours)
{
    double l = 0, a = 0, b = 0;
    SLIC::rgbToLab(255, 255, 255, l, a, b);
    EXPECT_NEAR(l, 100.0, 0.01);
    EXPECT_NEAR(a, 0.0, 0.05);
    EXPECT_NEAR(b, 0.0, 0.05);
    SLIC::rgbToLab(255, 0, 0, l, a, b);
    EXPECT_NEAR(l, 53.24, 0.05);
    EXPECT_NEAR(a, 80.09, 0.1);
    EXPECT_NEAR(b, 67.20, 0.1);
    double x = 0, y = 0, z = 0;
    SLIC::rgbToXyz(0, 0, 0, x, y, z);
    EXPECT_EQ(x + y + z, 0.0);
    // The whole-image conversion gives the single-pixel values.
    SLIC slic;
    // The conversion is given no size, so width and height must be set before it. The output
    // vectors start empty and are sized by the call.
    slic.width = 2;
    slic.height = 1;
    const std::uint32_t words[2] = {0xff0000, 0x123456};
    std::vector<double> ls, as, bs;
    slic.convertToLab(words, ls, as, bs);
    SLIC::rgbToLab(0x12, 0x34, 0x56, l, a, b);
    EXPECT_EQ(ls[1], l);
    EXPECT_EQ(as[1], a);
    EXPECT_EQ(bs[1], b);
}

TEST(Slic, SearchWindowAndTies)
{
    // One centre at the left end of a flat 30 x 1 strip: the window reaches
    // offset pixels to its right (step below 10: 1.5 x step, truncated).
    struct Case
    {
        int step, reach;
    };
    for (const Case c : {Case{6, 9}, Case{7, 10}, Case{9, 13}, Case{10, 10}, Case{15, 15}})
    {
        SLIC slic;
        slicFlatStrip(slic, 30);
        // The braces fill l, a, b, x, y in that order, so this centre has the strip's own colour
        // and sits at x 0.
        SlicCentres centres{{50.0}, {0.0}, {0.0}, {0.0}, {0.0}};
        // Pixels outside the window keep this -1: with step 9 the reach is 13.5 cut to 13, so
        // pixels 0..12 become 0 and 13..29 stay -1.
        std::vector<int> labels(30, -1);
        slic.clusterSuperpixels(centres, labels.data(), c.step, 1);
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(labels[static_cast<std::size_t>(x)], x < c.reach ? 0 : -1) << "step " << c.step << " x " << x;
    }
    // A pixel halfway between two equal centres keeps the earlier one.
    SLIC slic;
    slicFlatStrip(slic, 5);
    // The earlier centre is the right-hand one, at x 4. Pixel 2 is 2 away from both and gets label
    // 0, so the tie follows the index and not the position.
    SlicCentres centres{{50.0, 50.0}, {0.0, 0.0}, {0.0, 0.0}, {4.0, 0.0}, {0.0, 0.0}};
    std::vector<int> labels(5, -1);
    slic.clusterSuperpixels(centres, labels.data(), 10, 1);
    EXPECT_EQ(labels, (std::vector<int>{1, 1, 0, 0, 0}));
}

TEST(Slic, CentresAndConnectivity)
{
    SLIC slic;
    const auto words = slicTexture(100, 100);
    std::vector<int> labels(words.size());
    int count = 0;
    slic.segmentForStep(words.data(), 100, 100, labels.data(), count, 20);
    EXPECT_GT(count, 10);
    std::vector<double> edges;
    // The segmentation above left its Lab planes in slic; the edges, both grids and the nudged
    // centre below depend on them.
    SLIC::detectLabEdges(slic.lValues, slic.aValues, slic.bValues, 100, 100, edges);
    EXPECT_EQ(edges[0], 0.0);
    EXPECT_EQ(edges[99 * 100 + 50], 0.0);

    SlicCentres grid;
    slic.placeCentresForStep(grid, 20, false, edges);
    // 100 / 20 gives five centres each way, at 10, 30, 50, 70 and 90. Index 4 ends the first row
    // and index 24 is the last centre.
    ASSERT_EQ(grid.size(), 25u);
    EXPECT_EQ(grid.x[0], 10.0);
    EXPECT_EQ(grid.x[4], 90.0);
    EXPECT_EQ(grid.y[24], 90.0);
    // The same grid is passed again, and its 25 old centres must be replaced, not added to. The
    // spacing is sqrt(100 x 100 / 100) = 10, so row 0 runs from 5 to 95 and index 10 opens row 1.
    slic.placeCentresForCount(grid, 100, false, edges);
    ASSERT_GT(grid.size(), 80u);
    EXPECT_EQ(grid.x[0], 5.0);
    EXPECT_EQ(grid.y[0], 5.0);
    EXPECT_EQ(grid.x[10], 10.0) << "odd rows shift by a whole offset";
    EXPECT_EQ(grid.y[10], 15.0);

    // A centre on an inner pixel next to the border moves onto the border,
    // whose edge value (0) is smaller; the centre takes that pixel's colour.
    SlicCentres nudged{{0.0}, {0.0}, {0.0}, {1.0}, {50.0}};
    slic.perturbCentres(nudged, edges);
    EXPECT_EQ(nudged.x[0], 0.0);
    EXPECT_EQ(nudged.y[0], 50.0);
    EXPECT_EQ(nudged.l[0], slic.lValues[50 * 100]);

    // K 1 absorbs every fragment of at most a quarter of the image.
    const std::vector<int> fragments{0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2};
    std::vector<int> merged(16);
    // The limit is 16 / 1 / 4 = 4 pixels: both 2 x 2 blocks are absorbed, and with the 8-pixel
    // lower half they end up as one segment labelled 0.
    SLIC::enforceConnectivity(fragments.data(), 4, 4, merged.data(), count, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(merged, std::vector<int>(16, 0));
    // With K 16 the expected size is one pixel, and a quarter of that truncates to 0, so no
    // fragment is small enough to merge.
    SLIC::enforceConnectivity(fragments.data(), 4, 4, merged.data(), count, 16);
    EXPECT_EQ(count, 3);
}

TEST(Slic, CountSegmentationClustersWithFiveTimesTheStep)
{
    // 100 x 100 at K 100: step (int)(10 + 2) = 12, clustered at 60 for 5
    // iterations; the same steps by hand give the same labels.
    const auto words = slicTexture(100, 100);
    SLIC slic;
    std::vector<int> labels(words.size());
    int count = 0;
    slic.segmentForCount(words.data(), 100, 100, labels.data(), count, 100);

    SLIC byHand;
    byHand.width = byHand.height = 100;
    byHand.convertToLab(words.data(), byHand.lValues, byHand.aValues, byHand.bValues);
    std::vector<double> edges;
    SLIC::detectLabEdges(byHand.lValues, byHand.aValues, byHand.bValues, 100, 100, edges);
    // Each call places fresh centres, because clustering moves them; only the Lab planes and edges
    // are shared between calls.
    const auto labelsFor = [&](int step, int iterations)
    {
        SlicCentres centres;
        byHand.placeCentresForCount(centres, 100, true, edges);
        std::vector<int> raw(words.size(), -1), out(words.size());
        byHand.clusterSuperpixels(centres, raw.data(), step, iterations);
        int n = 0;
        SLIC::enforceConnectivity(raw.data(), 100, 100, out.data(), n, 100);
        return out;
    };
    EXPECT_EQ(labels, labelsFor(60, 5));
    EXPECT_NE(labels, labelsFor(12, 10));
    // Together with the next check this shows that the labels have no gaps: as many distinct
    // values as segments, the largest being count - 1.
    EXPECT_EQ(count, *std::max_element(labels.begin(), labels.end()) + 1);
    EXPECT_EQ(std::set<int>(labels.begin(), labels.end()).size(), static_cast<std::size_t>(count));
}

TEST(Slic, OutOfRangeStepsAndCounts)
{
    const auto words = slicTexture(30, 20);
    SLIC slic;
    std::vector<int> labels(words.size(), 7);
    int count = -1;
    // A step past the image: no strips, one segment, no division by 0.
    slic.segmentForStep(words.data(), 30, 20, labels.data(), count, 100);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(labels, std::vector<int>(words.size(), 0));
    for (int bad : {0, -3})
    {
        // The 7s show that a step or count of 0 or less leaves the label buffer unwritten while
        // the count is set to 0.
        std::vector<int> untouched(words.size(), 7);
        slic.segmentForStep(words.data(), 30, 20, untouched.data(), count, bad);
        EXPECT_EQ(count, 0);
        slic.segmentForCount(words.data(), 30, 20, untouched.data(), count, bad);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(untouched, std::vector<int>(words.size(), 7));
    }
    SxImageRgbaBytes image(4, 4);
    // An alpha of 3 would not survive the colouring, which makes pixels opaque, so equal bytes
    // mean that a parameter of 0 leaves the image alone.
    image.setPixel(SxRgbaPixel::fromArgb(3, 4, 5, 6), 1, 1);
    SxImageRgbaBytes before(image);
    slicRandomColors(slic, image, 0);
    EXPECT_EQ(0, std::memcmp(image.getData(), before.getData(), 16 * sizeof(SxRgbaPixel)));
}

TEST(Slic, ContoursAndRandomColours)
{
    std::vector<std::uint32_t> words(16, 0x123456);
    // Contours come from differing neighbour labels, so a uniform grid gets none, whatever its
    // label, and the image border does not count as an edge.
    const std::vector<int> one(16, 3);
    SLIC::drawContoursTwoColors(words.data(), one.data(), 4, 4);
    SLIC::drawContours(words.data(), one.data(), 4, 4, 0xff0000);
    EXPECT_EQ(words, std::vector<std::uint32_t>(16, 0x123456));

    // Two halves of an 8 x 4 grid: one-colour contours one pixel wide, since
    // a marked pixel no longer counts for its neighbours.
    std::vector<int> halves(32);
    for (int i = 0; i < 32; ++i)
        halves[static_cast<std::size_t>(i)] = (i % 8) < 4 ? 0 : 1;
    std::vector<std::uint32_t> single(32, 0);
    SLIC::drawContours(single.data(), halves.data(), 8, 4, 0xff);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(single[static_cast<std::size_t>(y * 8 + x)], x == 3 ? 0xffu : 0u) << x << ", " << y;
    std::vector<std::uint32_t> two(32, 0x777777);
    SLIC::drawContoursTwoColors(two.data(), halves.data(), 8, 4);
    // Index 8 + x is row 1, an inner row. The label changes between columns 3 and 4: both turn
    // white, columns 2 and 5 turn black, and the rest keep the grey.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(two[static_cast<std::size_t>(8 + x)], x == 3 || x == 4 ? 0xffffffu : (x == 2 || x == 5 ? 0u : 0x777777u)) << x;

    // The random colouring repeats for a seeded source and is opaque.
    const auto words100 = slicTexture(60, 40);
    SxImageRgbaBytes first(60, 40), second(60, 40);
    // The source alpha is 10, so the 255 expected below must have been written by the colouring.
    for (int i = 0; i < 60 * 40; ++i)
        first.getData()[i] = SxRgbaPixel::fromArgb(10, static_cast<std::uint8_t>(words100[static_cast<std::size_t>(i)] >> 16),
                                                   static_cast<std::uint8_t>(words100[static_cast<std::size_t>(i)] >> 8),
                                                   static_cast<std::uint8_t>(words100[static_cast<std::size_t>(i)]));
    second.copyPixelsFrom(&first);
    SLIC slic;
    SxSystemRandom::setSeed(12);
    slicRandomColors(slic, first, 20);
    // The generator is shared and the first run has drawn from it, so it needs the same seed again
    // before the second run.
    SxSystemRandom::setSeed(12);
    slicRandomColors(slic, second, 20);
    EXPECT_EQ(0, std::memcmp(first.getData(), second.getData(), 60 * 40 * sizeof(SxRgbaPixel)));
    std::set<std::uint32_t> colours;
    for (int i = 0; i < 60 * 40; ++i)
    {
        const SxRgbaPixel p = first.getData()[i];
        EXPECT_EQ(p.alpha, 255);
        colours.insert(static_cast<std::uint32_t>((p.red << 16) | (p.green << 8) | p.blue));
    }
    EXPECT_GT(colours.size(), 10u);
}
