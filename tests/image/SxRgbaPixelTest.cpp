/*
 * Pins down the byte arithmetic of SxRgbaPixel with tables of inputs and exact results, so a
 * change in rounding or clamping shows up even when a channel is off by one. The mixing and
 * blending calls change a pixel in place, so each case works on a copy.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "image/SxRgbaPixel.h"

namespace
{
// Pixels are written {alpha, red, green, blue}, as they lie in memory.
::testing::AssertionResult samePixel(SxRgbaPixel a, SxRgbaPixel b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    // The casts to int matter: a std::uint8_t would be streamed as a character, not as a number.
    return ::testing::AssertionFailure() << "got (" << int(a.alpha) << ", " << int(a.red) << ", " << int(a.green)
                                         << ", " << int(a.blue) << ") expected (" << int(b.alpha) << ", "
                                         << int(b.red) << ", " << int(b.green) << ", " << int(b.blue) << ")";
}
} // namespace

TEST(SxRgbaPixel, WordLayoutHasAlphaInTheLowByte)
{
    const SxRgbaPixel p{0x11, 0x22, 0x33, 0x44};
    EXPECT_EQ(p.toWord(), 0x44332211u);
    EXPECT_TRUE(samePixel(SxRgbaPixel::fromWord(0x44332211u), p));
    std::uint8_t bytes[4];
    // Checks the bytes themselves as well as the word. The two agree because a little-endian
    // machine stores the low byte, here the alpha, first.
    std::memcpy(bytes, &p, 4);
    EXPECT_EQ(bytes[0], 0x11); // alpha first in memory
    EXPECT_EQ(bytes[3], 0x44);
}

TEST(SxRgbaPixel, MixWith)
{
    struct Case
    {
        SxRgbaPixel pixel, target;
        float amount;
        SxRgbaPixel expected;
    };
    // Alpha is mixed like the colours. In the last case red goes to 100 + 2 * 150 = 400 and green
    // to 100 - 2 * 100 = -100, which clamp to 255 and 0.
    const Case cases[] = {
        {{255, 0, 0, 0}, {255, 255, 255, 255}, 0.5f, {255, 127, 127, 127}}, // truncated, not rounded
        {{10, 20, 30, 40}, {50, 60, 70, 80}, 1.0f, {50, 60, 70, 80}},
        {{10, 20, 30, 40}, {50, 60, 70, 80}, 0.0f, {10, 20, 30, 40}},
        {{3, 0, 0, 0}, {3, 0, 0, 0}, 0.04f, {2, 0, 0, 0}},                   // single-precision rounding
        {{0, 100, 100, 100}, {0, 250, 0, 0}, 2.0f, {0, 255, 0, 0}},         // clamped both ways
    };
    for (const auto& c : cases)
    {
        SxRgbaPixel p = c.pixel;
        p.mixWith(c.target, c.amount);
        EXPECT_TRUE(samePixel(p, c.expected)) << "amount " << c.amount;
    }
}

TEST(SxRgbaPixel, BlendFrom)
{
    struct Case
    {
        SxRgbaPixel destination, source;
        std::uint8_t opacity;
        SxRgbaPixel expected;
    };
    // Colours are not premultiplied: onto a clear pixel the source colour arrives unchanged and
    // only alpha carries the coverage, 255 * 128 / 255 = 128. The colour hidden under alpha 0 has
    // no influence.
    const Case cases[] = {
        {{100, 1, 2, 3}, {255, 10, 20, 30}, 255, {255, 10, 20, 30}},      // full coverage copies
        {{100, 1, 2, 3}, {255, 10, 20, 30}, 0, {100, 1, 2, 3}},           // no coverage
        {{0, 99, 99, 99}, {128, 10, 20, 30}, 255, {128, 10, 20, 30}},     // onto nothing
        {{255, 0, 0, 0}, {128, 255, 255, 255}, 255, {255, 128, 128, 128}}, // half white over black
        {{0, 99, 99, 99}, {255, 10, 20, 30}, 128, {128, 10, 20, 30}},     // coverage from opacity
    };
    for (const auto& c : cases)
    {
        SxRgbaPixel p = c.destination;
        p.blendFrom(c.source, c.opacity);
        EXPECT_TRUE(samePixel(p, c.expected)) << "opacity " << int(c.opacity);
    }
}

TEST(SxRgbaPixel, BlendColor)
{
    struct Case
    {
        SxRgbaPixel pixel, colour;
        float opacity;
        SxRgbaPixel expected;
    };
    // Both steps truncate. Opacity 0.5 gives coverage 127 from 127.5, then red is 200 * 127 / 255
    // = 99.6, stored as 99. With alpha 3 and opacity 0.3 the coverage is 0.9, which becomes 0 and
    // changes nothing.
    const Case cases[] = {
        {{255, 0, 0, 0}, {255, 200, 100, 50}, 0.5f, {255, 99, 49, 24}},
        {{255, 7, 8, 9}, {255, 200, 100, 50}, 1.0f, {255, 200, 100, 50}},
        {{255, 7, 8, 9}, {255, 200, 100, 50}, 0.0f, {255, 7, 8, 9}},
        {{255, 7, 8, 9}, {255, 200, 100, 50}, -1.0f, {255, 7, 8, 9}},
        {{255, 7, 8, 9}, {3, 200, 100, 50}, 0.3f, {255, 7, 8, 9}},   // coverage truncates to 0
        {{0, 7, 8, 9}, {100, 200, 100, 50}, 1.0f, {100, 200, 100, 50}}, // onto nothing
    };
    for (const auto& c : cases)
    {
        SxRgbaPixel p = c.pixel;
        p.blendColor(c.colour, c.opacity);
        EXPECT_TRUE(samePixel(p, c.expected)) << "opacity " << c.opacity;
    }
}
