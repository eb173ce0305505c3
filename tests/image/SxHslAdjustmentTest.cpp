#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "image/SxHslAdjustment.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A colour image walking through many hues, saturations and lightnesses,
// with varying alpha, plus a column of greys.
std::unique_ptr<SxImageRgbaBytes> makeSwatches()
{
    auto image = std::make_unique<SxImageRgbaBytes>(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const int v = (x * 8 + y) & 255;
            SxRgbaPixel p{std::uint8_t(y * 8), std::uint8_t(x * 8), std::uint8_t(255 - y * 8), std::uint8_t(x * y)};
            if (x == 0)
                p = SxRgbaPixel{std::uint8_t(y * 8), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
            image->setPixel(p, x, y);
        }
    return image;
}
} // namespace

TEST(SxHslAdjustment, RgbToHslExamples)
{
    struct Case
    {
        int r, g, b, h, s, l;
    };
    const Case cases[] = {
        {255, 0, 0, 0, 255, 128},   // pure red: L 127.5 rounds up
        {0, 255, 0, 85, 255, 128},  // green: H = 42.5 * 2
        {0, 0, 255, 170, 255, 128}, // blue: H = 42.5 * 4
        {100, 100, 100, 0, 0, 100}, // grey
        {255, 0, 1, 255, 255, 128}, // just below red's wrap: -0.17 + 255 rounds to 255
    };
    for (const auto& c : cases)
    {
        int r = c.r, g = c.g, b = c.b;
        rgbToHsl255(r, g, b);
        EXPECT_EQ(r, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(g, c.s);
        EXPECT_EQ(b, c.l);
    }
    EXPECT_EQ(hueToChannel255(0.0, 1.0, 85.0), 255);
    EXPECT_EQ(hueToChannel360(0.0, 1.0, 120.0), 255);
    EXPECT_EQ(hueToChannel360(0.0, 1.0, 30.0), 128); // halfway up the first sector
}

TEST(SxHslAdjustment, SaturationAmounts)
{
    auto source = makeSwatches();

    // Amount 0: greys exactly, colours up to rounding, alpha untouched.
    SxImageRgbaBytes same(32, 32);
    adjustSaturation(source.get(), &same, 0.0f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const SxRgbaPixel a = source->getPixel(x, y), b = same.getPixel(x, y);
            if (x == 0)
            {
                EXPECT_EQ(a, b) << y;
            }
            EXPECT_EQ(a.alpha, b.alpha);
            EXPECT_LE(std::abs(a.red - b.red), 3) << x << "," << y;
            EXPECT_LE(std::abs(a.green - b.green), 3) << x << "," << y;
            EXPECT_LE(std::abs(a.blue - b.blue), 3) << x << "," << y;
        }

    // Amount -1, in place: every pixel grey at its lightness, alpha kept.
    auto grey = std::unique_ptr<SxImageRgbaBytes>(source->clone());
    adjustSaturation(grey.get(), grey.get(), -1.0f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const SxRgbaPixel a = source->getPixel(x, y), p = grey->getPixel(x, y);
            const int mx = std::max({a.red, a.green, a.blue}), mn = std::min({a.red, a.green, a.blue});
            EXPECT_EQ(p.red, int((mx + mn) * 0.5 + 0.5)) << x << "," << y;
            EXPECT_EQ(p.green, p.red);
            EXPECT_EQ(p.blue, p.red);
            EXPECT_EQ(p.alpha, a.alpha);
        }

    // Amount 1 spreads the channels of a muted colour apart.
    SxImageRgbaBytes muted(1, 1);
    muted.setPixel(SxRgbaPixel{255, 150, 100, 100}, 0, 0);
    adjustSaturation(&muted, &muted, 1.0f);
    const SxRgbaPixel p = muted.getPixel(0, 0);
    EXPECT_GT(p.red - p.blue, 50);
    EXPECT_EQ(p.green, p.blue);

    // The single-pixel form agrees with the image form.
    SxImageRgbaBytes viaImage(32, 32);
    adjustSaturation(source.get(), &viaImage, 0.4f);
    for (int x = 0; x < 32; ++x)
    {
        SxRgbaPixel one = source->getPixel(x, 7);
        adjustPixelSaturation(one, 0.4f);
        EXPECT_EQ(one, viaImage.getPixel(x, 7)) << x;
    }
}

TEST(SxHslAdjustment, RangesAndOverlap)
{
    // A hue shift on the red range only: red turns green, green stays green,
    // and a hue of 250 (reds above magenta) uses the red tables too.
    SxHslAdjustment adjustment;
    adjustment.rangeHue[0] = 120.0;
    adjustment.buildTables();
    SxRgbaPixel red{255, 255, 0, 0}, green{255, 0, 255, 0}, magentaRed{255, 255, 0, 30};
    adjustment.applyToPixel(red);
    adjustment.applyToPixel(green);
    adjustment.applyToPixel(magentaRed);
    EXPECT_EQ(red, green);
    EXPECT_EQ(green.green, 255);
    EXPECT_LE(green.red, 1);
    EXPECT_GT(magentaRed.green, 200);
    EXPECT_LT(magentaRed.red, 100);

    // A hue of about 57 lies in the yellow range, 7 steps below green. With
    // overlap 0 the green range's settings do not reach it; with overlap 100
    // (a soft zone of 21 steps) it takes a third of green's desaturation.
    const SxRgbaPixel nearBoundary{255, 170, 255, 0};
    SxHslAdjustment sharp;
    sharp.rangeSaturation[2] = -100.0;
    sharp.buildTables();
    SxRgbaPixel a = nearBoundary;
    sharp.applyToPixel(a);
    EXPECT_LE(std::abs(a.red - nearBoundary.red), 2); // the round trip through HSL rounds
    EXPECT_LE(std::abs(a.green - nearBoundary.green), 2);
    EXPECT_LE(std::abs(a.blue - nearBoundary.blue), 2);

    SxHslAdjustment soft = sharp;
    soft.overlap = 100.0;
    soft.buildTables();
    SxRgbaPixel b = nearBoundary;
    soft.applyToPixel(b);
    EXPECT_LT(b.green - b.blue, a.green - a.blue - 40);
    EXPECT_GT(b.green - b.blue, 100);
}
