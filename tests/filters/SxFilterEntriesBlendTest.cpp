/*
 * Checks two filter entries from setting text to pixels: findFilter gives the entry, parseValues
 * turns "name=value" strings into SxFilterValues or an error, and runOn applies those values to a
 * picture. The first test stops after parsing; the second feeds the parsed values to runOn and
 * reads the pixels of a two-pixel picture back.
 */
#include <gtest/gtest.h>

#include "filters/SxFilterRegistry.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Opaque black and white side by side.
SxFilterImage blackAndWhite()
{
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(2, 1));
    picture.colour->setPixel(SxRgbaPixel{255, 0, 0, 0}, 0, 0);
    picture.colour->setPixel(SxRgbaPixel{255, 255, 255, 255}, 1, 0);
    return picture;
}
} // namespace

// Colours are "#rrggbb" and curves 1 to 16 "x:y" points with x rising, both
// in 0..1; anything else is refused with the form it takes.
TEST(SxFilterEntriesBlend, ColourAndCurveSettings)
{
    struct Case
    {
        const char* filter;
        const char* setting;
        bool accepted;
    };
    // "12ab3f0" is as long as "#12ab3f", so a length check alone would let it through. The
    // accepted long curve has exactly 16 points, and its pairs such as 0.5:0.5,0.55:0.5 show that
    // y may repeat while x may not.
    const Case cases[] = {
        {"gradient-map", "stop0=#12ab3F", true},
        {"gradient-map", "stop4=#000000", true},
        {"gradient-map", "stop0=#12ab3", false},
        {"gradient-map", "stop0=12ab3f0", false},
        {"gradient-map", "stop0=#12ab3g", false},
        {"gradient-map", "stop0=#12ab3f00", false},
        {"tone-curve", "points=0.5:0.5", true},
        {"tone-curve", "points=0:0,0.25:0.4,1:1", true},
        {"tone-curve", "points=0:0,0.1:0.1,0.2:0.2,0.3:0.3,0.4:0.4,0.5:0.5,0.55:0.5,0.6:0.6,0.65:0.6,0.7:0.7,"
                       "0.75:0.7,0.8:0.8,0.85:0.8,0.9:0.9,0.95:0.9,1:1",
         true},
        {"tone-curve", "points=0:0,0.1:0.1,0.2:0.2,0.3:0.3,0.4:0.4,0.5:0.5,0.55:0.5,0.6:0.6,0.65:0.6,0.7:0.7,"
                       "0.75:0.7,0.8:0.8,0.85:0.8,0.9:0.9,0.95:0.9,0.97:0.9,1:1",
         false}, // 17 points
        {"tone-curve", "points=", false},
        {"tone-curve", "points=0.5:0.5,0.5:0.6", false}, // x not rising
        {"tone-curve", "points=0.6:0.5,0.4:0.6", false},
        {"tone-curve", "points=1.5:0.5", false},
        {"tone-curve", "points=0.5:-0.1", false},
        {"tone-curve", "points=0.5", false},
        {"tone-curve", "points=a:b", false},
        {"tone-curve", "points=0:0,,1:1", false},
    };
    for (const Case& c : cases)
    {
        const SxFilterEntry* entry = findFilter(c.filter);
        ASSERT_NE(entry, nullptr) << c.filter;
        // Fresh for each case, so an error left by an earlier refusal cannot satisfy the message
        // check.
        SxFilterValues values;
        juce::String error;
        EXPECT_EQ(entry->parseValues({c.setting}, values, error), c.accepted) << c.setting;
        if (!c.accepted)
        {
            EXPECT_TRUE(error.contains(c.filter) && error.contains("takes")) << error;
        }
    }
}

// The settings reach the operations: the stops colour black and white, and a
// falling curve inverts.
TEST(SxFilterEntriesBlend, SettingsReachTheOperations)
{
    const SxFilterEntry* map = findFilter("gradient-map");
    ASSERT_NE(map, nullptr);
    SxFilterValues values;
    juce::String error;
    ASSERT_TRUE(map->parseValues({"stop0=#102030", "stop4=#fedcba"}, values, error)) << error;
    SxFilterImage mapped = map->runOn(blackAndWhite(), values);
    ASSERT_NE(mapped.colour, nullptr);
    // Black lands exactly on stop0 and white on stop4, so the stops left unset have no say in
    // these two pixels.
    EXPECT_EQ(mapped.colour->getPixel(0, 0), (SxRgbaPixel{255, 0x10, 0x20, 0x30}));
    EXPECT_EQ(mapped.colour->getPixel(1, 0), (SxRgbaPixel{255, 0xfe, 0xdc, 0xba}));

    const SxFilterEntry* curve = findFilter("tone-curve");
    ASSERT_NE(curve, nullptr);
    ASSERT_TRUE(curve->parseValues({"points=0:1,1:0"}, values, error)) << error;
    SxFilterImage inverted = curve->runOn(blackAndWhite(), values);
    ASSERT_NE(inverted.colour, nullptr);
    // The curve sends 0 to 1 and 1 to 0, so black should reach 255 and white 0; one level is
    // allowed for rounding.
    EXPECT_GE(inverted.colour->getPixel(0, 0).red, 254);
    EXPECT_LE(inverted.colour->getPixel(1, 0).green, 1);
    // Alpha starts at 255 and would drop to about 0 if the falling curve were applied to it too.
    EXPECT_EQ(inverted.colour->getPixel(1, 0).alpha, 255);
}
