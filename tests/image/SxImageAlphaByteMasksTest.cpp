/*
 * Exercises byte masks through their arithmetic, rectangle clipping, conversion from colour and
 * line drawing. The tests fill small masks with one constant value, change them in place, then
 * read back single values, the bounds of the pixels above a threshold, or the set of pixels that
 * were hit. Rectangles include both end coordinates, so 10 to 19 spans ten pixels. Within the
 * rectangle test the steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

// The values every effect's masks depend on, one value with one other value.
TEST(SxImageAlphaByteMasks, ArithmeticOnSingleValues)
{
    using Op = std::function<void(SxImageAlphaByte&, const SxImageAlphaByte&)>;
    struct Case
    {
        const char* what;
        // Both are fill values from 0 to 255; operations on a single mask ignore the second.
        int value, other;
        Op op;
        int expected;
    };
    // Expected results drop the fraction instead of rounding: screen gives 100 + 128 - 100 * 128 /
    // 255 = 177.8, stored as 177, and mixing 10 towards 200 by 0.45 gives 95.5, stored as 95. A
    // mix amount of 3 acts as 1.
    const Case cases[] = {
        {"screen", 100, 128, [](auto& m, auto& o) { m.screenWith(o); }, 177},
        {"screen full", 0, 255, [](auto& m, auto& o) { m.screenWith(o); }, 255},
        {"screen none", 90, 0, [](auto& m, auto& o) { m.screenWith(o); }, 90},
        {"mix half", 0, 255, [](auto& m, auto& o) { m.mixWith(o, 0.5f); }, 127},
        {"mix 0.45", 10, 200, [](auto& m, auto& o) { m.mixWith(o, 0.45f); }, 95},
        {"mix all", 10, 200, [](auto& m, auto& o) { m.mixWith(o, 1.0f); }, 200},
        {"mix none", 10, 200, [](auto& m, auto& o) { m.mixWith(o, 0.0f); }, 10},
        {"mix beyond", 10, 200, [](auto& m, auto& o) { m.mixWith(o, 3.0f); }, 200},
        {"multiply full", 201, 255, [](auto& m, auto& o) { m.multiplyBy(o); }, 201},
        {"multiply half", 200, 128, [](auto& m, auto& o) { m.multiplyBy(o); }, 100},
        {"multiply none", 200, 0, [](auto& m, auto& o) { m.multiplyBy(o); }, 0},
        {"fade all", 201, 0, [](auto& m, auto&) { m.fade(1.0f); }, 0},
        {"fade half", 201, 0, [](auto& m, auto&) { m.fade(0.5f); }, 100},
        {"fade none", 201, 0, [](auto& m, auto&) { m.fade(0.0f); }, 201},
        {"invert", 200, 0, [](auto& m, auto&) { m.invert(); }, 55},
        {"clear", 200, 0, [](auto& m, auto&) { m.clear(); }, 0},
        {"fill", 200, 0, [](auto& m, auto&) { m.fill(17); }, 17},
    };
    for (const auto& c : cases)
    {
        // The operations overwrite their mask, so each case starts with a fresh pair.
        auto mask = filledMask(3, 2, static_cast<std::uint8_t>(c.value));
        auto other = filledMask(3, 2, static_cast<std::uint8_t>(c.other));
        c.op(*mask, *other);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(mask->getValue(x, y), c.expected) << c.what;
    }
}

TEST(SxImageAlphaByteMasks, RectanglesLimitTheOperations)
{
    // Clipped operations: null and the empty value mean the whole mask.
    for (const SxFloatRect* rect : {static_cast<const SxFloatRect*>(nullptr), &sxEmptyFloatRect})
    {
        auto mask = filledMask(30, 30, 0);
        mask->invert(rect);
        // A threshold of 254 counts only pixels that reached 255, the inverse of 0.
        EXPECT_EQ(mask->getBoundsAbove(254), SxFloatRect(0, 0, 29, 29));
    }
    auto mask = filledMask(30, 30, 0);
    const SxFloatRect block(10, 10, 19, 19);
    mask->invert(&block);
    EXPECT_EQ(mask->getBoundsAbove(0), block);
    EXPECT_EQ(setPixels(*mask).size(), 100u);

    const SxFloatRect beyond(-10, 25, 100, 100); // cut to the mask
    // The cut leaves rows 25 to 29 at full width. The fade must spare the block in rows 10 to 19:
    // the bounds below start at row 10 only if it survives.
    mask->fade(1.0f, &beyond);
    mask->invert(&beyond);
    EXPECT_EQ(mask->getBoundsAbove(0), SxFloatRect(0, 10, 29, 29));

    // Unclipped two-mask operations touch only the rectangle.
    auto dark = filledMask(8, 8, 0);
    auto light = filledMask(8, 8, 255);
    const SxFloatRect corner(6, 6, 7, 7);
    dark->screenWith(*light, &corner);
    EXPECT_EQ(dark->getBoundsAbove(0), corner);
    // Dark is 255 only in this corner, so the product there stays 255. Pixel (0, 0) would drop to
    // 0 if the rectangle were ignored.
    light->multiplyBy(*dark, &corner);
    EXPECT_EQ(light->getValue(6, 6), 255);
    EXPECT_EQ(light->getValue(0, 0), 255);
    const SxFloatRect origin(0, 0, 1, 1);
    light->multiplyBy(*dark, &origin);
    EXPECT_EQ(light->getValue(1, 1), 0);
    EXPECT_EQ(light->getValue(2, 2), 255);
}

TEST(SxImageAlphaByteMasks, SetFromRgbaAverageTakesTheColourImagesSize)
{
    SxImageRgbaBytes colour(3, 2);
    // The colour channels average 61 / 3 = 20.3, stored as 20; counting the alpha of 0 would give
    // 15.
    colour.setPixel(SxRgbaPixel{0, 10, 20, 31}, 2, 1);
    colour.setPixel(SxRgbaPixel{255, 255, 255, 255}, 0, 0);
    auto mask = filledMask(7, 7, 99);
    mask->setFromRgbaAverage(colour);
    ASSERT_EQ(mask->getWidth(), 3);
    ASSERT_EQ(mask->getHeight(), 2);
    EXPECT_EQ(mask->getValue(2, 1), 20);
    EXPECT_EQ(mask->getValue(0, 0), 255);
    EXPECT_EQ(mask->getValue(1, 0), 0);
}

TEST(SxImageAlphaByteMasks, DrawLine)
{
    using Pixels = std::set<std::pair<int, int>>;
    struct Case
    {
        SxStrokePoint from, to;
        Pixels expected;
    };
    // Coordinates lose their fraction, so (2.7, 3.9) lands on pixel (2, 3). From (3, 0) to (0, 2)
    // the line takes one pixel per column: at x = 2 the height 0.67 becomes row 0, at x = 1 the
    // height 1.33 becomes row 1. The far ends exceed the range of a 32-bit int.
    const Case cases[] = {
        {{2.7f, 3.9f}, {2.1f, 3.0f}, {{2, 3}}},                              // one pixel
        {{9.5f, 3.0f}, {9.0f, 3.2f}, {}},                                     // one pixel, outside
        {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},                   // ends included
        {{3, 0}, {0, 2}, {{0, 2}, {1, 1}, {2, 0}, {3, 0}}},                   // along the longer axis
        {{1, 0}, {2, 4}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}}},           // steep
        {{-3, 1}, {2, 1}, {{0, 1}, {1, 1}, {2, 1}}},                          // cut at the edge
        {{-1e12f, 2}, {1e12f, 2}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}}}, // far ends
    };
    for (const auto& c : cases)
    {
        auto mask = filledMask(5, 5, 0);
        mask->drawLine(c.from, c.to, 200);
        EXPECT_EQ(setPixels(*mask), c.expected) << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}
