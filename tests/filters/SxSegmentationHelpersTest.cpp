/*
 * Pins small helpers for lists, grids, checksums and random numbers to values worked out by hand
 * or by a plain loop, with empty, zero and null inputs beside ordinary ones. The random generator
 * keeps state between calls, so its test seeds it before each run of draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "filters/SxSegmentationHelpers.h"

TEST(SegmentationHelpers, ListAndGridHelpersGiveTheirDocumentedValues)
{
    EXPECT_EQ(successiveDifferences({1.0f, 3.0f, 6.0f}), (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(successiveDifferences({}).empty());

    // A point is one 32-bit word with x in the low 16 bits and y in the high 16: pack(2, 1) is
    // 0x00010002.
    const auto pack = [](std::uint32_t x, std::uint32_t y) { return x | (y << 16); };
    EXPECT_EQ(neighbourPointsInside(pack(0, 0), 3, 3), (std::vector<std::uint32_t>{pack(1, 0), pack(0, 1), pack(1, 1)}));
    // The middle of a grid has all eight, right first and down-right last.
    const auto all = neighbourPointsInside(pack(1, 1), 3, 3);
    EXPECT_EQ(all, (std::vector<std::uint32_t>{pack(2, 1), pack(1, 0), pack(0, 1), pack(1, 2), pack(2, 0), pack(0, 0),
                                               pack(0, 2), pack(2, 2)}));

    struct Case
    {
        std::uint8_t flag;
        int width, height, x;
        std::uint32_t y;
    };
    // The centre matches (size - 1) / 2 rounded down: 4 x 3 gives (1, 1) and 5 x 6 gives (2, 2).
    // Flag 0 or an empty side gives (0, 0).
    for (const Case& c : {Case{1, 4, 3, 1, 1}, Case{7, 5, 6, 2, 2}, Case{1, 1, 1, 0, 0}, Case{0, 4, 3, 0, 0},
                          Case{1, 0, 3, 0, 0}, Case{1, 4, 0, 0, 0}})
    {
        // Start values that no case expects, so an output left unwritten shows up.
        int x = -9;
        std::uint32_t y = 99;
        gridCentre(c.flag, c.width, c.height, x, y);
        EXPECT_EQ(x, c.x) << c.width << " x " << c.height << " flag " << int(c.flag);
        EXPECT_EQ(y, c.y) << c.width << " x " << c.height << " flag " << int(c.flag);
    }

    std::vector<std::pair<int, int>> pairs{{3, 0}, {-1, 1}, {2, 2}};
    sortPairsByFirst(pairs, true);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{3, 0}, {2, 2}, {-1, 1}}));
    sortPairsByFirst(pairs, false);
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{-1, 1}, {2, 2}, {3, 0}}));
}

TEST(SegmentationHelpers, Adler32FollowsTheStandardChecksum)
{
    const std::string abc = "abc";
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(abc.data());
    // By hand: a = 1 + 97 + 98 + 99 = 295 = 0x127 and b = 98 + 196 + 295 = 589 = 0x24D, with b in
    // the high half.
    EXPECT_EQ(adler32Checksum(1, bytes, 3, false), 0x024D0127u);
    // Null data gives 1 here, whatever the start value and length say.
    EXPECT_EQ(adler32Checksum(12345, nullptr, 3, true), 1u);
    // Continuing from a part gives the checksum of the whole.
    EXPECT_EQ(adler32Checksum(adler32Checksum(1, bytes, 1, false), bytes + 1, 2, false), 0x024D0127u);
    // Past one block of 5552 bytes the sums are reduced: all 0xFF bytes.
    const std::vector<std::uint8_t> ones(6000, 0xff);
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : ones)
    {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(adler32Checksum(1, ones.data(), 6000, false), (b << 16) | a);
    // A start of 0 over no bytes sums to 0: nonZero turns that into all ones.
    EXPECT_EQ(adler32Checksum(0, bytes, 0, false), 0u);
    EXPECT_EQ(adler32Checksum(0, bytes, 0, true), 0xffffffffu);
}

TEST(SegmentationHelpers, RuntimeGeneratorRepeatsForASeedAndStaysNonNegative)
{
    const auto draw = [](unsigned seed)
    {
        seedRuntimeRandom(seed);
        std::vector<int> values;
        for (int i = 0; i < 200; ++i)
            values.push_back(nextRuntimeRandom());
        return values;
    };
    const auto first = draw(5);
    EXPECT_EQ(draw(5), first);
    EXPECT_NE(draw(6), first);
    for (int v : first)
        EXPECT_GE(v, 0);
    // 200 draws over 256 slots average less than one each, so eight in one slot would mean the low
    // byte clumps.
    std::vector<int> lowBytes(256, 0);
    for (int v : draw(0))
        ++lowBytes[static_cast<std::size_t>(v % 256)];
    EXPECT_LT(*std::max_element(lowBytes.begin(), lowBytes.end()), 8) << "the low byte must spread";
}
