#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "filters/SxRasterHelpers.h"
#include "image/SxImageAlphaByte.h"

namespace
{
using Pixel = std::array<std::uint8_t, 4>; // alpha, red, green, blue
}

// Each case blends a source over a destination through both coverage scales
// (the wide one at 256 times the coverage) and must give the same pixel.
TEST(SxRasterHelpers, TableBlendPixelCases)
{
    struct Case
    {
        const char* what;
        Pixel dst, src;
        unsigned coverage;
        Pixel expected;
    };
    const Case cases[] = {
        {"opaque source at full coverage replaces", {255, 10, 20, 30}, {255, 200, 100, 50}, 256, {255, 200, 100, 50}},
        {"onto a transparent pixel at half coverage", {0, 9, 9, 9}, {255, 200, 100, 50}, 128, {127, 200, 100, 50}},
        {"source alpha 1 at coverage 200 is nothing", {90, 1, 2, 3}, {1, 255, 255, 255}, 200, {90, 1, 2, 3}},
        {"zero coverage is nothing", {90, 1, 2, 3}, {255, 255, 255, 255}, 0, {90, 1, 2, 3}},
        {"transparent source is nothing", {90, 1, 2, 3}, {0, 255, 255, 255}, 256, {90, 1, 2, 3}},
        // e = 127 over opaque white: alpha stays 255, the source's share
        // 127/255, so black lands half way.
        {"half black over opaque white", {255, 255, 255, 255}, {255, 0, 0, 0}, 128, {255, 128, 128, 128}},
        // e = 127 over alpha 127: new alpha 127 + 127 * 128 / 255 = 190; the
        // source takes 127/190 of it.
        {"two half covers mix by share", {127, 0, 0, 240}, {255, 240, 0, 0}, 128, {190, 160, 0, 80}},
    };
    for (const Case& c : cases)
    {
        Pixel narrow = c.dst;
        tableBlendPixel(narrow.data(), c.src.data(), c.coverage);
        EXPECT_EQ(narrow, c.expected) << c.what;
        Pixel wide = c.dst;
        tableBlendPixelWide(wide.data(), c.src.data(), c.coverage * 256);
        EXPECT_EQ(wide, c.expected) << c.what << " (wide)";
    }
}

// Coverage beyond full strength is full strength, not a wrapped byte; and the
// first blends may come from several threads at once (the tables are built
// by exactly one of them).
TEST(SxRasterHelpers, TableBlendPixelClampsCoverageAndStartsFromAnyThread)
{
    std::vector<Pixel> results(8, Pixel{0, 0, 0, 0});
    std::vector<std::thread> threads;
    for (auto& result : results)
        threads.emplace_back([&result] {
            const Pixel src{255, 12, 34, 56};
            tableBlendPixel(result.data(), src.data(), 1000);
        });
    for (auto& t : threads)
        t.join();
    for (const Pixel& p : results)
        EXPECT_EQ(p, (Pixel{255, 12, 34, 56}));

    Pixel wide{0, 0, 0, 0};
    const Pixel src{255, 1, 2, 3};
    tableBlendPixelWide(wide.data(), src.data(), 70000);
    EXPECT_EQ(wide, (Pixel{255, 1, 2, 3}));
}

TEST(SxRasterHelpers, SubtractImageClampsAtZeroAndNeedsAtLeastThisSize)
{
    const std::uint8_t a[] = {200, 10, 0, 255, 77, 128};
    const std::uint8_t b[] = {50, 20, 0, 255, 0, 200};
    SxImageAlphaByte image(3, 2);
    SxImageAlphaByte other(3, 2);
    std::copy(std::begin(a), std::end(a), image.getData());
    std::copy(std::begin(b), std::end(b), other.getData());

    ASSERT_TRUE(subtractImage(image, other));
    EXPECT_EQ(std::vector<int>(image.getData(), image.getData() + 6), (std::vector<int>{150, 0, 0, 0, 77, 0}));

    // Equal images give zeros; a zero image changes nothing.
    SxImageAlphaByte same(&other);
    ASSERT_TRUE(subtractImage(same, other));
    EXPECT_TRUE(std::all_of(same.getData(), same.getData() + 6, [](std::uint8_t v) { return v == 0; }));
    SxImageAlphaByte zeros(3, 2);
    SxImageAlphaByte kept(&other);
    ASSERT_TRUE(subtractImage(kept, zeros));
    EXPECT_TRUE(std::equal(kept.getData(), kept.getData() + 6, other.getData()));

    // A larger other is matched by position; a smaller one is refused.
    SxImageAlphaByte larger(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            larger.setValue(x, y, static_cast<std::uint8_t>(x == 1 && y == 1 ? 7 : 100));
    SxImageAlphaByte fromLarger(3, 2);
    std::fill(fromLarger.getData(), fromLarger.getData() + 6, std::uint8_t{10});
    ASSERT_TRUE(subtractImage(fromLarger, larger));
    EXPECT_EQ(fromLarger.getValue(1, 1), 3);
    EXPECT_EQ(fromLarger.getValue(0, 0), 0);

    SxImageAlphaByte untouched(&other);
    EXPECT_FALSE(subtractImage(untouched, SxImageAlphaByte(3, 1)));
    EXPECT_TRUE(std::equal(untouched.getData(), untouched.getData() + 6, other.getData()));
}

// The noise repeats for one seed, changes with the seed, uses a good part of
// the byte range and is smooth: with cells many pixels wide, neighbours differ
// (the finest octave eight pixels a cell) by a few levels only. A flat cell size gives a flat image.
TEST(SxRasterHelpers, FillValueNoiseIsRepeatableAndSmooth)
{
    const int w = 160;
    const int h = 120;
    auto fill = [&](float cellScale, float scale, int seed) {
        auto image = std::make_unique<SxImageAlphaByte>(w, h);
        fillValueNoise(*image, cellScale, scale, seed);
        return std::vector<std::uint8_t>(image->getData(), image->getData() + w * h);
    };
    const auto first = fill(150.0f, 1.0f, 7);
    EXPECT_EQ(first, fill(150.0f, 1.0f, 7));
    EXPECT_NE(first, fill(150.0f, 1.0f, 8));

    const auto [lo, hi] = std::minmax_element(first.begin(), first.end());
    EXPECT_GT(*hi - *lo, 60);
    int largestStep = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
        {
            largestStep = std::max(largestStep, std::abs(first[y * w + x] - first[y * w + x - 1]));
            if (y > 0)
                largestStep = std::max(largestStep, std::abs(first[y * w + x] - first[(y - 1) * w + x]));
        }
    EXPECT_LT(largestStep, 24);

    for (float badScale : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    {
        const auto flat = fill(30.0f, badScale, 7);
        EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [&](std::uint8_t v) { return v == flat[0]; }));
    }
}
