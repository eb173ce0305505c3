#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "image/SxColourSpaces.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxSelectionMasks.h"
#include "tests/support/ImageComparison.h"

namespace
{
// One row: a red of hue 0, a red of hue 359, greys, a green, white.
SxImageRgbaBytes swatches()
{
    const SxRgbaPixel colours[] = {{255, 255, 0, 0},     {255, 255, 0, 4},     {255, 128, 128, 128},
                                   {255, 250, 250, 250}, {255, 0, 200, 0},     {255, 255, 255, 255},
                                   {0, 255, 0, 0},       {255, 200, 190, 185}};
    SxImageRgbaBytes row(8, 1);
    for (int x = 0; x < 8; ++x)
        row.setPixel(colours[x], x, 0);
    return row;
}

std::vector<int> rowOf(const SxImageAlphaByte& mask)
{
    std::vector<int> values;
    for (int x = 0; x < mask.getWidth(); ++x)
        values.push_back(mask.getValue(x, 0));
    return values;
}
} // namespace

// Hue selections match around the circle (359 next to 0) and never select
// greys or near-greys, whatever their computed hue; the list form also minds
// the brightness limit (1 leaves out only white, 0 everything).
TEST(SxSelectionMasksTest, HueSelections)
{
    const SxImageRgbaBytes row = swatches();
    SxImageAlphaByte mask(8, 1);
    mask.fill(7);
    selectHueRange(row, mask, 0, 2, 255);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{255, 255, 7, 7, 7, 7, 255, 7}));
    selectHueRange(row, mask, 359, 2, 200);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{200, 200, 7, 7, 7, 7, 200, 7}));

    const std::vector<SxRgbaPixel> reds = {{255, 255, 0, 2}};
    selectHuesFromList(row, mask, reds, 3, 1, 255);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{255, 255, 0, 0, 0, 0, 255, 0}));
    selectHuesFromList(row, mask, reds, 3, 0, 255);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
    selectHuesFromList(row, mask, {{255, 0, 10, 200}, {255, 0, 200, 0}}, 10, 1, 90);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{165, 165, 165, 165, 90, 165, 165, 165}));
}

// Channel distance: tolerance 0 selects nothing, 256 everything, 6 the pixels
// within 5 of the colour in every channel (alpha ignored).
TEST(SxSelectionMasksTest, ChannelDistanceAndLabDistance)
{
    const SxImageRgbaBytes row = swatches();
    SxImageAlphaByte mask(8, 1);
    const struct
    {
        int tolerance;
        std::vector<int> expected;
    } cases[] = {{0, {40, 40, 40, 40, 40, 40, 40, 40}},
                 {256, {215, 215, 215, 215, 215, 215, 215, 215}},
                 {6, {215, 215, 40, 40, 40, 40, 215, 40}}};
    for (const auto& c : cases)
    {
        selectColourByChannelDistance(row, mask, {0, 253, 1, 2}, c.tolerance, 215);
        EXPECT_EQ(rowOf(mask), c.expected) << c.tolerance;
    }

    mask.fill(3);
    selectColoursByLabDistance(row, mask, {}, 500.0f);
    EXPECT_EQ(rowOf(mask), (std::vector<int>(8, 3)));
    selectColoursByLabDistance(row, mask, {{255, 0, 200, 0}, {255, 250, 250, 250}}, 4.0f);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{3, 3, 3, 255, 255, 255, 3, 3}));
    SxImageRgbaFloat lab(8, 1);
    row.toLabFloat(lab);
    SxImageAlphaByte fromFloats(8, 1);
    fromFloats.fill(3);
    selectColoursByLabDistanceFloat(lab, fromFloats, {{255, 0, 200, 0}, {255, 250, 250, 250}}, 4.0f);
    EXPECT_TRUE(sameBytes(fromFloats, mask));
}

// The L*a*b* selection decides every pixel as the exact conversion does, also
// at distances that equal a pixel's own (not selected: the distance must be
// below the limit) or lie a hair above it, over colours from the whole cube.
TEST(SxSelectionMasksTest, LabDistanceDecidesAsTheExactConversion)
{
    SxImageRgbaBytes image(256, 128);
    std::mt19937 random(12);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            image.setPixel({255, std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random())}, x, y);
    const std::vector<SxRgbaPixel> colours = {{255, 30, 200, 90}, {255, 250, 240, 10}};
    const auto labOf = [](SxRgbaPixel p) {
        float lab[4];
        pixelToLab(p.toWord(), lab);
        return std::array<float, 3>{lab[1], lab[2], lab[3]};
    };
    // The distance from a pixel to the nearer colour, as floats.
    const auto distance = [&](SxRgbaPixel p) {
        float nearest = 1e9f;
        for (const SxRgbaPixel& colour : colours)
        {
            const auto a = labOf(p), b = labOf(colour);
            const float dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
            nearest = std::min(nearest, std::sqrt(dl * dl + da * da + db * db));
        }
        return nearest;
    };
    std::vector<float> limits = {0.0f, 0.1f, 17.0f, 60.0f, 250.0f};
    for (const int i : {5, 1000, 20000})
    {
        const float own = distance(image.getData()[i]);
        limits.push_back(own);
        limits.push_back(std::nextafter(own, 1e9f));
    }
    for (const float limit : limits)
    {
        SCOPED_TRACE(limit);
        SxImageAlphaByte mask(256, 128);
        mask.fill(7);
        selectColoursByLabDistance(image, mask, colours, limit);
        int mismatches = 0, selected = 0;
        for (int i = 0; i < 256 * 128; ++i)
        {
            const bool expected = limit > distance(image.getData()[i]);
            selected += expected;
            mismatches += mask.getData()[i] != (expected ? 255 : 7);
        }
        EXPECT_EQ(mismatches, 0) << selected << " selected";
    }
}

// Masks and images of different sizes: only the common area is read; a mask
// larger than the image keeps its fill outside.
TEST(SxSelectionMasksTest, DifferentSizesKeepToTheCommonArea)
{
    const SxImageRgbaBytes row = swatches();
    SxImageAlphaByte wide(12, 3), narrow(3, 1);
    selectColourByChannelDistance(row, wide, {0, 255, 0, 0}, 10, 255);
    EXPECT_EQ(wide.getValue(0, 0), 255);
    EXPECT_EQ(wide.getValue(10, 0), 0);
    EXPECT_EQ(wide.getValue(0, 2), 0);
    selectHueRange(row, narrow, 120, 5, 255);
    selectHuesFromList(row, narrow, {{255, 255, 0, 0}}, 5, 1, 255);
    selectColoursByLabDistance(row, narrow, {{255, 255, 0, 0}}, 3.0f);
    EXPECT_EQ(rowOf(narrow), (std::vector<int>{255, 255, 0}));
}

TEST(SxSelectionMasksTest, ThresholdBand)
{
    SxImageAlphaByte mask(256, 1);
    const struct
    {
        int low, high;
        int firstInside, endInside;
    } cases[] = {{0, 256, 0, 256}, {0, 0, 0, 0}, {10, 20, 10, 20}, {200, 100, 0, 0}};
    for (const auto& c : cases)
    {
        for (int x = 0; x < 256; ++x)
            mask.setValue(x, 0, std::uint8_t(x));
        thresholdBand(mask, c.low, c.high, 230);
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(mask.getValue(x, 0), x >= c.firstInside && x < c.endInside ? 230 : 25)
                << c.low << ".." << c.high << " at " << x;
    }
}

// L* 100 gives 255 and 50 gives 127; values past 100 (or below 0) clamp
// instead of wrapping; setLightness writes L* back, other floats untouched.
TEST(SxSelectionMasksTest, LightnessTransfer)
{
    SxImageRgbaFloat lab(6, 1);
    const float lightness[] = {100.0f, 50.0f, 0.0f, 100.4f, 180.0f, -3.0f};
    for (int x = 0; x < 6; ++x)
        lab.getRowPointer(0)[x] = {1.0f, lightness[x], 12.0f, -7.0f};
    SxImageAlphaByte mask(6, 1);
    extractLightness(lab, mask);
    EXPECT_EQ(rowOf(mask), (std::vector<int>{255, 127, 0, 255, 255, 0}));

    mask.setValue(0, 0, 51);
    setLightness(lab, mask);
    EXPECT_FLOAT_EQ(lab.getRowPointer(0)[0].red, 20.0f);
    EXPECT_FLOAT_EQ(lab.getRowPointer(0)[3].red, 100.0f);
    EXPECT_EQ(lab.getRowPointer(0)[0].green, 12.0f);
    EXPECT_EQ(lab.getRowPointer(0)[0].alpha, 1.0f);
}
