/*
 * Checks hue, lightness and saturation held in the bytes of an SxRgbaPixel. After toHsl, red
 * carries the hue, green the lightness and blue the saturation, while alpha keeps its value;
 * fromHsl reads the same layout back. The pixel conversions come first, then the helpers that work
 * on one channel or one lightness, and last shiftHue on a 1 x 1 image, whose result is read by
 * converting the pixel once more.
 */
#include <gtest/gtest.h>
#include <limits>

#include "image/SxColourModels.h"
#include "image/SxImageRgbaBytes.h"

TEST(SxColourModels, HslOfPrimariesAndGreys)
{
    struct Case
    {
        SxRgbaPixel rgb;
        int hue, lightness, saturation;
    };
    const Case cases[] = {
        { { 255, 255, 0, 0 }, 0, 127, 255 },     // red
        { { 255, 0, 255, 0 }, 85, 127, 255 },    // green
        { { 255, 0, 0, 255 }, 170, 127, 255 },   // blue
        { { 77, 128, 128, 128 }, 0, 128, 0 },    // grey: hue 0, saturation 0, lightness r
        { { 0, 0, 0, 0 }, 0, 0, 0 },
        { { 9, 255, 255, 255 }, 0, 255, 0 },
        // Red highest with blue above green: the hue comes out below 0 and
        // is brought back by adding 255 (not 256): (0 - 100) / 255 x 42.5 + 255.
        { { 255, 255, 0, 100 }, 238, 127, 255 },
    };
    for (const Case& c : cases)
    {
        SxRgbaPixel p = c.rgb;
        p.toHsl();
        // The casts make the bytes print as numbers; a std::uint8_t streamed as it is comes out as
        // a character.
        EXPECT_EQ(p.red, c.hue) << (int) c.rgb.red << "," << (int) c.rgb.green << "," << (int) c.rgb.blue;
        EXPECT_EQ(p.green, c.lightness);
        EXPECT_EQ(p.blue, c.saturation);
        EXPECT_EQ(p.alpha, c.rgb.alpha);

        // The alias does the same.
        SxRgbaPixel q = c.rgb;
        q.toHlsBytes();
        EXPECT_EQ(q, p);
    }
}

TEST(SxColourModels, FromHslOfZeroSaturationIsGrey)
{
    for (int l : { 0, 1, 127, 128, 254, 255 })
    {
        // With saturation 0 the hue of 200 must have no effect, and alpha 33 must survive.
        SxRgbaPixel p{ 33, 200, (std::uint8_t) l, 0 };
        p.fromHsl();
        EXPECT_EQ(p, (SxRgbaPixel{ 33, (std::uint8_t) l, (std::uint8_t) l, (std::uint8_t) l }));
    }
}

TEST(SxColourModels, RoundTripStaysClose)
{
    const SxRgbaPixel colours[] = { { 255, 255, 0, 0 }, { 255, 10, 200, 90 }, { 255, 240, 230, 20 },
                                    { 255, 30, 40, 250 }, { 255, 128, 64, 32 } };
    for (const SxRgbaPixel& c : colours)
    {
        SxRgbaPixel p = c;
        p.toHsl();
        p.fromHsl();
        // Hue, lightness and saturation each go through one byte, so the fractions lost there come
        // back as a few steps per channel.
        EXPECT_NEAR(p.red, c.red, 4);
        EXPECT_NEAR(p.green, c.green, 4);
        EXPECT_NEAR(p.blue, c.blue, 4);
    }
}

TEST(SxColourModels, HueToChannelSegmentsAndWrap)
{
    // The hue circle is 255 long and 42.5 is a sixth of it. Hue 21.25 lies halfway up the rising
    // sixth: 0.5 x 255 = 127.5, cut to 127.
    EXPECT_EQ(hueToChannel(0.0, 1.0, 0.0), 0);
    EXPECT_EQ(hueToChannel(0.0, 1.0, 42.5), 255);
    EXPECT_EQ(hueToChannel(0.0, 1.0, 100.0), 255);
    EXPECT_EQ(hueToChannel(0.0, 1.0, 200.0), 0);
    EXPECT_EQ(hueToChannel(0.0, 1.0, 255.0 + 21.25), 127);   // wraps by 255
    EXPECT_EQ(hueToChannel(0.0, 1.0, -255.0 + 21.25), 127);
    EXPECT_EQ(hlsChannelValue(0.2, 0.8, 148.75), hueToChannel(0.2, 0.8, 148.75));
    // Half the sum of the largest and smallest channel, (101 + 10) / 2 = 55.5, cut to 55; the
    // middle channel, 50, plays no part.
    EXPECT_EQ(pixelLightness(SxRgbaPixel{ 0, 10, 101, 50 }), 55);
    EXPECT_EQ(pixelHlsLightness(SxRgbaPixel{ 0, 10, 101, 50 }), 55);
}

TEST(SxColourModels, ShiftHueWraps)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(SxRgbaPixel{ 255, 0, 0, 255 }, 0, 0);   // blue, hue 170
    image.shiftHue(1.0f);                                  // +100: 270 wraps to 14
    SxRgbaPixel p = image.getPixel(0, 0);
    p.toHsl();
    EXPECT_NEAR(p.red, 14, 1);
    EXPECT_EQ(p.alpha, 255);
}

// Amounts from a stored setting can be anything: an enormous one must not
// reach an out-of-range float conversion.
TEST(SxColourModels, ShiftHueTakesAnyAmount)
{
    SxImageRgbaBytes image(1, 1);
    image.setPixel(SxRgbaPixel{ 255, 0, 0, 255 }, 0, 0);
    // The amounts are applied in turn to one image, so each starts from the colour the one before
    // it left.
    for (float amount : { 1.0e9f, -1.0e9f, std::numeric_limits<float>::quiet_NaN() })
        image.shiftHue(amount);
    EXPECT_EQ(image.getPixel(0, 0).alpha, 255);
}
