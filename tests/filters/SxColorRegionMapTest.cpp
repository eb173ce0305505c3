#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "filters/SxColorRegionMap.h"
#include "filters/SxSegmentationHelpers.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A label image from rows of colours (0xRRGGBB), opaque.
std::unique_ptr<SxImageRgbaBytes> regionLabels(const std::vector<std::vector<std::uint32_t>>& rows)
{
    auto image = std::make_unique<SxImageRgbaBytes>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image->getHeight(); ++y)
        for (int x = 0; x < image->getWidth(); ++x)
        {
            const std::uint32_t c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            image->setPixel(SxRgbaPixel::fromArgb(200, static_cast<std::uint8_t>(c >> 16),
                                                  static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)),
                            x, y);
        }
    return image;
}

std::uint32_t regionRgb(const SxImageRgbaBytes& image, int x, int y)
{
    const SxRgbaPixel p = image.getPixel(x, y);
    return static_cast<std::uint32_t>((p.red << 16) | (p.green << 8) | p.blue);
}
} // namespace

TEST(ColorRegionMap, BuildsCodesAndEightWayNeighbours)
{
    // A: white and near-white; B: black; C touches A only diagonally.
    auto labels = regionLabels({{0xffffff, 0xfefefe, 0x000000},
                                {0x000000, 0x000000, 0x000000},
                                {0x000000, 0x000000, 0x102030}});
    ColorRegionMap map;
    ASSERT_TRUE(buildColorRegions(*labels, map));
    EXPECT_EQ(map.codes, (std::vector<std::int32_t>{1, 0x102031, 0xFEFEFF}));
    EXPECT_EQ(regionRgb(*labels, 0, 0), 0xFEFEFFu);
    EXPECT_EQ(regionRgb(*labels, 1, 0), 0xFEFEFFu);
    EXPECT_EQ(regionRgb(*labels, 0, 1), 0x000001u);
    EXPECT_EQ(labels->getPixel(0, 0).alpha, 200);
    ASSERT_NE(map.find(0xFEFEFF), nullptr);
    EXPECT_EQ(map.find(0xFEFEFF)->pixels, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(map.find(12345), nullptr);
    EXPECT_EQ(map.adjacency.getNeighbours(1), (std::vector<std::int32_t>{0x102031, 0xFEFEFF}));
    EXPECT_EQ(map.adjacency.getNeighbours(0x102031), (std::vector<std::int32_t>{1}));

    auto diagonal = regionLabels({{0x0000ff, 0x000000}, {0x000000, 0x00ff00}});
    ColorRegionMap touching;
    buildColorRegions(*diagonal, touching);
    // Blue (0x100) and green (0xff01) meet only at a corner.
    EXPECT_EQ(touching.adjacency.getNeighbours(0x0000ff + 1), (std::vector<std::int32_t>{1, 0x00ff01}));

    auto one = regionLabels({{0x123456, 0x123456}});
    ColorRegionMap single;
    buildColorRegions(*one, single);
    EXPECT_EQ(single.codes.size(), 1u);
    EXPECT_TRUE(single.adjacency.getNeighbours(0x123457).empty());

    ColorRegion point(5);
    point.addPixel(3, 4);
    int x = 0, y = 0, w = 0, h = 0;
    point.getBounds(x, y, w, h);
    EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{3, 4, 1, 1}));
}

TEST(ColorRegionMap, MergesKeepTheAdjacencyConsistent)
{
    // Three columns a | b | c and a row d under them.
    auto labels = regionLabels({{0x10, 0x20, 0x30}, {0x10, 0x20, 0x30}, {0x40, 0x40, 0x40}});
    ColorRegionMap map;
    buildColorRegions(*labels, map);
    // a and b are the same size: the smaller code (a) survives.
    map.mergeRegions(RegionCodePair(0x21, 0x11));
    EXPECT_EQ(map.find(0x21), nullptr);
    ASSERT_NE(map.find(0x11), nullptr);
    EXPECT_EQ(map.find(0x11)->pixels.size(), 4u);
    EXPECT_EQ(map.codes, (std::vector<std::int32_t>{0x11, 0x31, 0x41}));
    EXPECT_EQ(map.adjacency.getNeighbours(0x11), (std::vector<std::int32_t>{0x31, 0x41}));
    EXPECT_EQ(map.adjacency.getNeighbours(0x31), (std::vector<std::int32_t>{0x11, 0x41}));
    EXPECT_EQ(map.adjacency.getNeighbours(0x41), (std::vector<std::int32_t>{0x11, 0x31}));
    EXPECT_FALSE(map.adjacency.contains(0x21));

    // In a photo where a and c share a colour but d does not, a and c merge
    // through their uniform colour once they touch.
    map.sortCodesBySize();
    EXPECT_EQ(map.codes, (std::vector<std::int32_t>{0x11, 0x41, 0x31}));
    auto photo = regionLabels({{0x777777, 0x777777, 0x777777}, {0x777777, 0x777777, 0x777777}, {1, 2, 3}});
    EXPECT_TRUE(map.isRegionUniform(*photo, 0x11));
    EXPECT_FALSE(map.isRegionUniform(*photo, 0x41));
    map.mergeUniformNeighbours(*photo);
    EXPECT_EQ(map.find(0x31), nullptr);
    EXPECT_EQ(map.find(0x11)->pixels.size(), 6u);
    EXPECT_EQ(map.adjacency.getNeighbours(0x11), (std::vector<std::int32_t>{0x41}));
    EXPECT_TRUE(allPixelsHaveColor(*photo, 0x777777, map.find(0x11)->pixels));
}

TEST(ColorRegionMap, SnapsGroupsAndPaintsInPaletteOrder)
{
    // Four regions, dark and light alternating; the palette lists light first.
    auto labels = regionLabels({{0x01, 0x01, 0x02, 0x02}, {0x03, 0x03, 0x04, 0x04}});
    auto source = regionLabels({{0x101010, 0x141414, 0xf0f0f0, 0xf0f0f0}, {0xeeeeee, 0xeeeeee, 0x080808, 0x080808}});
    const SxPalette palette{SxRgbaPixel::fromArgb(255, 250, 250, 250), SxRgbaPixel::fromArgb(255, 0, 0, 0),
                            SxRgbaPixel::fromArgb(255, 250, 250, 250)};
    SxImageRgbaBytes output(4, 2);
    ColorRegionMap map(output, *source, *labels, palette, true, true, 9);
    // Light regions first (palette order), each group under its smallest code;
    // the repeated light colour adds no second group.
    EXPECT_EQ(map.codes, (std::vector<std::int32_t>{0x03, 0x02}));
    EXPECT_EQ(map.find(0x03)->pixels.size(), 4u);
    EXPECT_EQ(map.find(0x02)->meanRed, 0.0f);
    for (int x = 0; x < 4; ++x)
    {
        EXPECT_EQ(regionRgb(output, x, 0), x < 2 ? 0u : 0xfafafau);
        EXPECT_EQ(output.getPixel(x, 1).alpha, 255);
    }

    // Ties: a mean of 100 between palette 50 and 150 takes the earlier.
    auto mid = regionLabels({{0x05}});
    auto grey = regionLabels({{0x646464}});
    SxImageRgbaBytes small(1, 1);
    ColorRegionMap tie(small, *grey, *mid, {SxRgbaPixel::fromArgb(255, 150, 150, 150), SxRgbaPixel::fromArgb(255, 50, 50, 50)},
                       true, false, 1);
    EXPECT_EQ(regionRgb(small, 0, 0), 0x969696u);

    // Without paint or group the output stays cleared; an output smaller than
    // the labels is painted where it lies.
    auto again = regionLabels({{0x01, 0x02}, {0x03, 0x04}});
    SxImageRgbaBytes cleared(2, 2);
    cleared.setPixel(SxRgbaPixel::fromArgb(9, 9, 9, 9), 1, 1);
    ColorRegionMap quiet(cleared, *source, *again, palette, false, false, 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(regionRgb(cleared, i % 2, i / 2), 0u);
    auto wide = regionLabels({{0x01, 0x02, 0x03, 0x04}, {0x01, 0x02, 0x03, 0x04}});
    SxImageRgbaBytes narrow(2, 1);
    ColorRegionMap clipped(narrow, *source, *wide, palette, true, false, 1);
    EXPECT_EQ(narrow.getPixel(0, 0).alpha, 255);
    EXPECT_EQ(narrow.getPixel(1, 0).alpha, 255);
}

TEST(ColorRegionMap, ConstructionReseedsTheSegmentationGenerator)
{
    auto labels = regionLabels({{0x01}});
    SxImageRgbaBytes output(1, 1);
    ColorRegionMap first(output, *labels, *labels, {}, true, true, 77);
    const int drawn = nextRuntimeRandom();
    seedRuntimeRandom(77);
    EXPECT_EQ(nextRuntimeRandom(), drawn);
}
