#include <gtest/gtest.h>

#include <memory>

#include "image/SxImageRgbaBytes.h"
#include "image/SxLimitRectSize.h"

namespace
{
constexpr SxRgbaPixel grey(int v)
{
    return SxRgbaPixel{255, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
}

// Column x holds grey x (clamped to 255): resampling shows where columns go.
std::unique_ptr<SxImageRgbaBytes> columnRamp(int w, int h)
{
    auto image = std::make_unique<SxImageRgbaBytes>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(grey(x < 255 ? x : 255), x, y);
    return image;
}

// Every pixel distinct: {255, x, y, 7}.
std::unique_ptr<SxImageRgbaBytes> grid(int w, int h)
{
    auto image = std::make_unique<SxImageRgbaBytes>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(SxRgbaPixel{255, std::uint8_t(x), std::uint8_t(y), 7}, x, y);
    return image;
}
} // namespace

TEST(SxImageRgbaBytesResampling, CropCoversTheRectangleAndShowsTheMiddle)
{
    // 400 x 200, pixel (x, y) = {255, x / 2, y, 0}: the cover rectangle is
    // (-50, 0, 149, 99), so destination column k shows source column 2 (k + 50).
    auto image = std::make_unique<SxImageRgbaBytes>(400, 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            image->setPixel(SxRgbaPixel{255, std::uint8_t(x / 2), std::uint8_t(y), 0}, x, y);
    image->crop(SxFloatRect(0, 0, 99, 99), 0);
    ASSERT_EQ(image->getWidth(), 100);
    ASSERT_EQ(image->getHeight(), 100);
    for (int k : {0, 1, 50, 99})
        EXPECT_EQ(image->getPixel(k, 10), (SxRgbaPixel{255, std::uint8_t(k + 50), 20, 0})) << k;
}

TEST(SxImageRgbaBytesResampling, ResizeByMode)
{
    // Halving the width with mode 4 averages 2 x 1 blocks.
    auto image = columnRamp(400, 100);
    image->resizeTo(200, 100, 4);
    ASSERT_EQ(image->getWidth(), 200);
    EXPECT_EQ(image->getPixel(10, 5), grey(20)); // (20 + 21) / 2 = 20.5, truncated
    EXPECT_EQ(image->getPixel(100, 5), grey(200));

    // The same size is a plain copy.
    auto same = grid(40, 10);
    auto before = std::unique_ptr<SxImageRgbaBytes>(same->clone());
    same->resizeTo(40, 10, 4);
    EXPECT_TRUE(same->equals(*before));

    // Mode 50 only resizes: transparent black.
    same->resizeTo(7, 3, 50);
    EXPECT_EQ(same->getWidth(), 7);
    EXPECT_EQ(same->getPixel(3, 1), SxRgbaPixel{});

    // Doubling with mode 4 interpolates: between grey 10 and grey 11 the
    // truncated bilinear mix stays 10.
    auto small = columnRamp(20, 2);
    small->resizeTo(40, 4, 4);
    EXPECT_EQ(small->getPixel(20, 0), grey(10));
    EXPECT_EQ(small->getPixel(0, 3), grey(0));
}

TEST(SxImageRgbaBytesResampling, DrawScaledModes)
{
    // Equal truncated sizes copy, even in a mode that draws nothing otherwise.
    auto source = grid(10, 10);
    SxImageRgbaBytes target(10, 10);
    target.drawScaled(source.get(), SxFloatRect(0, 0, 9, 9), SxFloatRect(0, 0, 9.5f, 9), 9);
    EXPECT_TRUE(target.equals(*source));

    SxImageRgbaBytes nothing(10, 10);
    nothing.drawScaled(source.get(), SxFloatRect(0, 0, 9, 9), SxFloatRect(0, 0, 19, 19), 9);
    EXPECT_EQ(nothing.getPixel(5, 5), SxRgbaPixel{});

    // Mode 0 from a rectangle that starts left of the source: columns that map
    // before -1 are transparent; column 19 maps to -0.5, which truncates to 0.
    SxImageRgbaBytes nearest(40, 20);
    nearest.drawScaled(source.get(), SxFloatRect(-10, 0, 9, 9), SxFloatRect(0, 0, 39, 19), 0);
    EXPECT_EQ(nearest.getPixel(0, 0), SxRgbaPixel{});
    EXPECT_EQ(nearest.getPixel(18, 0), SxRgbaPixel{});
    EXPECT_EQ(nearest.getPixel(19, 0), source->getPixel(0, 0));
    EXPECT_EQ(nearest.getPixel(39, 19), source->getPixel(9, 9));

    // Mode 4: enlarging interpolates, shrinking averages.
    auto ramp = columnRamp(100, 10);
    SxImageRgbaBytes up(200, 20), down(50, 5);
    up.drawScaled(ramp.get(), SxFloatRect(0, 0, 99, 9), SxFloatRect(0, 0, 199, 19), 4);
    down.drawScaled(ramp.get(), SxFloatRect(0, 0, 99, 9), SxFloatRect(0, 0, 49, 4), 4);
    EXPECT_EQ(up.getPixel(21, 0), grey(10));   // bilinear at x = 10.5 gives 10 (truncated)
    EXPECT_EQ(down.getPixel(10, 0), grey(20)); // mean of columns 20 and 21 is 20.5

    // A destination rectangle off the image draws nothing and stays inside.
    SxImageRgbaBytes off(5, 5);
    off.drawScaled(ramp.get(), SxFloatRect(0, 0, 99, 9), SxFloatRect(-300, -300, -100, -290), 1);
    EXPECT_EQ(off.getPixel(0, 0), SxRgbaPixel{});
}

TEST(SxImageRgbaBytesResampling, TurnsAndMirrors)
{
    const SxRgbaPixel a{255, 1, 0, 0}, b{255, 2, 0, 0}, c{255, 3, 0, 0};
    SxImageRgbaBytes pair(2, 1);
    pair.setPixel(a, 0, 0);
    pair.setPixel(b, 1, 0);

    std::unique_ptr<SxImageRgbaBytes> cw(pair.rotatedClockwise());
    ASSERT_EQ(cw->getWidth(), 1);
    ASSERT_EQ(cw->getHeight(), 2);
    EXPECT_EQ(cw->getPixel(0, 0), a);
    EXPECT_EQ(cw->getPixel(0, 1), b);

    std::unique_ptr<SxImageRgbaBytes> ccw(pair.rotatedCounterClockwise());
    EXPECT_EQ(ccw->getPixel(0, 0), b);
    EXPECT_EQ(ccw->getPixel(0, 1), a);

    auto g = grid(3, 2);
    std::unique_ptr<SxImageRgbaBytes> half(g->rotated180());
    EXPECT_EQ(half->getPixel(0, 0), g->getPixel(2, 1));
    std::unique_ptr<SxImageRgbaBytes> back(std::unique_ptr<SxImageRgbaBytes>(g->rotatedClockwise())->rotatedClockwise());
    EXPECT_TRUE(back->equals(*half));

    SxImageRgbaBytes column(1, 3);
    column.setPixel(a, 0, 0);
    column.setPixel(b, 0, 1);
    column.setPixel(c, 0, 2);
    column.flip(false);
    EXPECT_EQ(column.getPixel(0, 0), c);
    EXPECT_EQ(column.getPixel(0, 1), b);
    EXPECT_EQ(column.getPixel(0, 2), a);

    pair.flip(true);
    EXPECT_EQ(pair.getPixel(0, 0), b);
}

TEST(SxImageRgbaBytesResampling, SizeLimits)
{
    struct Case
    {
        SxFloatRect a, b, expected;
    };
    const Case cases[] = {
        {{0, 0, 399, 199}, {0, 0, 99, 99}, {0, 0, 199, 99}},   // landscape takes b's height
        {{0, 0, 199, 399}, {0, 0, 99, 99}, {0, 0, 99, 199}},   // portrait takes b's width
        {{0, 0, 49, 49}, {0, 0, 99, 99}, {0, 0, 49, 49}},      // already inside: unchanged
        {{0, 0, 99, 399}, {0, 0, 199, 99}, {0, 0, 99, 399}},   // would enlarge: back to the old size
    };
    for (const auto& c : cases)
    {
        SxFloatRect a = c.a, out;
        limitRectSize(out, a, c.b);
        EXPECT_EQ(out, c.expected) << (&c - cases);
        EXPECT_EQ(a, c.expected);
    }

    auto image = columnRamp(400, 200);
    image->resizeToIntersection(SxFloatRect(0, 0, 99, 99));
    EXPECT_EQ(image->getWidth(), 200);
    EXPECT_EQ(image->getHeight(), 100);

    auto fit = columnRamp(400, 200);
    fit->resizeToRectSize(SxFloatRect(0, 0, 100, 100));
    EXPECT_EQ(fit->getWidth(), 101);
    EXPECT_EQ(fit->getHeight(), 50);
    fit->resizeToRectSize(SxFloatRect(0, 0, 1000, 1000)); // never enlarges
    EXPECT_EQ(fit->getWidth(), 101);
}

TEST(SxImageRgbaBytesResampling, TileRepeatsTheSource)
{
    auto tile = grid(3, 2);
    SxImageRgbaBytes image(7, 5);
    image.tileFrom(tile.get(), 1.0f);
    EXPECT_EQ(image.getPixel(4, 3), tile->getPixel(1, 1));
    EXPECT_EQ(image.getPixel(6, 4), tile->getPixel(0, 0));
    image.tileFrom(tile.get(), 0.0f); // no scale: unchanged
    EXPECT_EQ(image.getPixel(4, 3), tile->getPixel(1, 1));
}
