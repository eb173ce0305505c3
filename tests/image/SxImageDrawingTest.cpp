/*
 * Checks lines, circles, rectangles and nine-piece frames drawn on the colour and alpha images.
 * Most tests draw into a fresh image, whose pixels are 0, and collect the touched coordinates with
 * setPixels or probe single pixels. Straight shapes are compared exactly, which pins the inclusive
 * corners and the dropped fractions. Circles and the thick diagonal are compared with their ideal
 * geometry within a tolerance, so the choice of border pixels stays open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/support/ImageComparison.h"

namespace
{
// All four bytes are 255, so toWord() gives 0xffffffff whatever the channel order.
const SxRgbaPixel white{255, 255, 255, 255};
} // namespace

TEST(SxImageDrawing, LineTable)
{
    struct Case
    {
        const char* name;
        SxStrokePoint a, b;
        std::set<std::pair<int, int>> pixels;
    };
    // Coordinates lose their fraction first, so (2.7, 3.2) and (2.1, 3.9) are both pixel (2, 3).
    // The steep line moves one column over five rows, and its column is 1 + y / 5 rounded down, so
    // it reaches column 2 only in row 5; rounding to nearest would switch at row 3.
    const Case cases[] = {
        {"one pixel", {2.7f, 3.2f}, {2.1f, 3.9f}, {{2, 3}}},
        {"clipped on the left", {-5, 0}, {5, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
        {"diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"backwards", {3, 1}, {0, 1}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}},
        {"steep", {1, 0}, {2, 5}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {"outside", {-5, -5}, {-1, -9}, {}},
        {"single point outside", {20, 2}, {20, 2}, {}},
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes image(8, 8);
        image.drawLine(c.a, c.b, white);
        EXPECT_EQ(setPixels(image), c.pixels) << c.name;
    }
}

TEST(SxImageDrawing, SteepLineSetsOnePixelPerRow)
{
    SxImageRgbaBytes image(40, 40);
    // The line goes 14 columns across and 37 rows down. Stepping along the longer axis gives one
    // pixel in each row from 1 to 38; stepping along x would leave gaps.
    image.drawLine(SxStrokePoint(3, 1), SxStrokePoint(17, 38), white);
    for (int y = 0; y < 40; ++y)
    {
        int count = 0;
        for (int x = 0; x < 40; ++x)
            count += image.getPixel(x, y).toWord() != 0;
        EXPECT_EQ(count, (y >= 1 && y <= 38) ? 1 : 0) << y;
    }
}

TEST(SxImageDrawing, CircleOutlineLiesOnTheRadiusAndIsClipped)
{
    SxImageRgbaBytes image(40, 40);
    image.drawCircle(SxStrokePoint(20, 20), 10, white);
    const auto pixels = setPixels(image);
    // Keeps the distance loop from passing on an empty or sparse outline. The circumference is
    // about 63.
    EXPECT_GT(pixels.size(), 40u);
    for (const auto& p : pixels)
        EXPECT_NEAR(std::hypot(p.first - 20, p.second - 20), 10.0, 0.75) << p.first << "," << p.second;
    EXPECT_TRUE(pixels.count({30, 20}) && pixels.count({10, 20}) && pixels.count({20, 30}) && pixels.count({20, 10}));

    // A circle over the image border draws only its inside part.
    SxImageRgbaBytes small(12, 12);
    small.drawCircle(SxStrokePoint(2, 2), 8, white);
    // This circle lies wholly outside. It shares the image with the first one, so pixels it
    // wrongly left there would tend to fail the distance check below.
    small.drawCircle(SxStrokePoint(-50, -50), 8, white);
    for (const auto& p : setPixels(small))
        EXPECT_NEAR(std::hypot(p.first - 2, p.second - 2), 8.0, 0.75);
}

TEST(SxImageDrawing, FilledCircleIsADisc)
{
    SxImageRgbaBytes image(40, 40);
    image.fillCircle(SxStrokePoint(20, 20), 6, white);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            // Pixels between 5.0 and 6.8 from the centre are not checked, which leaves the exact
            // edge of the disc to the rasteriser.
            const double d = std::hypot(x - 20, y - 20);
            if (d <= 5.0)
            {
                EXPECT_EQ(image.getPixel(x, y).toWord(), 0xffffffffu) << x << "," << y;
            }
            if (d > 6.8)
            {
                EXPECT_EQ(image.getPixel(x, y).toWord(), 0u) << x << "," << y;
            }
        }

    // Clipped at the border.
    SxImageRgbaBytes corner(10, 10);
    corner.fillCircle(SxStrokePoint(0, 0), 5, white);
    EXPECT_EQ(corner.getPixel(0, 0).toWord(), 0xffffffffu);
    // (3, 3) is about 4.2 from the centre and inside radius 5; (6, 6) is about 8.5 away and
    // outside.
    EXPECT_EQ(corner.getPixel(3, 3).toWord(), 0xffffffffu);
    EXPECT_EQ(corner.getPixel(6, 6).toWord(), 0u);
}

TEST(SxImageDrawing, ThickLine)
{
    // Thickness 1 is the plain line.
    SxImageAlphaByte plain(20, 20), thin(20, 20);
    plain.drawLine(SxStrokePoint(2, 3), SxStrokePoint(15, 9), 200);
    thin.drawThickLine(SxStrokePoint(2, 3), SxStrokePoint(15, 9), 200, 1.0f);
    EXPECT_EQ(setPixels(plain), setPixels(thin));

    // A horizontal line 5 wide: the rasteriser widens it to one side of the
    // centre line, to rows within the half width.
    SxImageAlphaByte thick(20, 20);
    thick.drawThickLine(SxStrokePoint(3, 10), SxStrokePoint(16, 10), 255, 5.0f);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
        {
            // Rows 8, 9 and 10 are 2, 1 and 0 from the centre line, within the half width of 2.5,
            // while row 7 is 3 away. The ends are flat: nothing is added before column 3 or after
            // column 16.
            const bool expected = x >= 3 && x <= 16 && y >= 8 && y <= 10;
            EXPECT_EQ(thick.getValue(x, y), expected ? 255 : 0) << x << "," << y;
        }

    // Every pixel of a thick diagonal lies within its half width (plus a pixel).
    SxImageAlphaByte diagonal(30, 30);
    diagonal.drawThickLine(SxStrokePoint(4, 5), SxStrokePoint(25, 20), 255, 4.0f);
    const auto pixels = setPixels(diagonal);
    EXPECT_GT(pixels.size(), 60u);
    for (const auto& p : pixels)
    {
        // Distance of a point from the endless line through both ends, with direction (21, 15).
        // For (4, 7) it is 2 x 21 / 25.8, about 1.6. The limit of 3.0 is the half width of 2 plus
        // one pixel; overshoot past the ends is not measured.
        const double distance = std::abs((p.first - 4) * 15.0 - (p.second - 5) * 21.0) / std::hypot(21.0, 15.0);
        EXPECT_LE(distance, 3.0) << p.first << "," << p.second;
    }

    // Lines partly outside are clipped.
    SxImageAlphaByte edge(10, 10);
    edge.drawThickLine(SxStrokePoint(-20, 5), SxStrokePoint(30, 5), 255, 3.0f);
    EXPECT_EQ(edge.getValue(0, 5), 255);
    EXPECT_EQ(edge.getValue(9, 5), 255);
}

TEST(SxImageDrawing, RectanglesThroughTheFramework)
{
    // The pixel's fields are given alpha first, then red, green and blue.
    const SxRgbaPixel green{255, 0, 200, 0};
    const SxRgbaPixel red{255, 255, 0, 0};
    const SxRgbaPixel blue{255, 0, 0, 255};

    SxImageRgbaBytes plain(20, 20);
    plain.fill(green);
    // The arguments after the rectangle are fill colour, border colour, corner radius and border
    // thickness. The corners are inclusive, so the shape is 10 x 6 pixels and its border lies
    // inside that area, not around it.
    plain.drawRectWithGraphics(SxFloatRect(2, 3, 11, 8), red, blue, 0.0f, 1.0f);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const bool inside = x >= 2 && x <= 11 && y >= 3 && y <= 8;
            const bool edge = inside && (x == 2 || x == 11 || y == 3 || y == 8);
            const SxRgbaPixel expected = edge ? blue : inside ? red : green;
            EXPECT_EQ(plain.getPixel(x, y), expected) << x << "," << y;
        }

    // Rounded: the corner pixel keeps the old colour, the middle is filled.
    SxImageRgbaBytes rounded(20, 20);
    rounded.fill(green);
    rounded.drawRectWithGraphics(SxFloatRect(2, 2, 17, 17), red, blue, 5.0f, 2.0f);
    EXPECT_EQ(rounded.getPixel(2, 2), green);
    EXPECT_EQ(rounded.getPixel(10, 10), red);
    EXPECT_EQ(rounded.getPixel(10, 2), blue);
    EXPECT_EQ(rounded.getPixel(0, 10), green);

    SxImageAlphaByte alpha(20, 20);
    alpha.drawRectWithGraphics(SxFloatRect(2, 3, 11, 8), 200, 50, 0.0f, 1.0f);
    EXPECT_EQ(alpha.getValue(5, 5), 200);
    EXPECT_EQ(alpha.getValue(2, 5), 50);
    EXPECT_EQ(alpha.getValue(11, 8), 50);
    // Column 12 and row 9 are one past the inclusive right and bottom edges, so they catch a shape
    // drawn one pixel too large.
    EXPECT_EQ(alpha.getValue(12, 5), 0);
    EXPECT_EQ(alpha.getValue(5, 9), 0);
}

TEST(SxImageDrawing, NineSliceFrame)
{
    std::vector<SxImageRgbaBytes*> pieces;
    for (int i = 0; i < 9; ++i)
    {
        pieces.push_back(new SxImageRgbaBytes(4, 4));
        // Each piece gets its own red value, 10 for the first up to 90 for the ninth, so a probed
        // pixel tells which piece was drawn there.
        pieces.back()->fill(SxRgbaPixel{255, static_cast<std::uint8_t>(10 * (i + 1)), 0, 0});
    }
    // One probe for each piece, row by row from the top left. In a frame from 0 to 20 the 4-pixel
    // corners cover 0 to 3 and 17 to 20, so 1 and 19 hit corners and 10 hits the stretched parts.
    const int probe[9][2] = {{1, 1}, {10, 1}, {19, 1}, {1, 10}, {10, 10}, {19, 10}, {1, 19}, {10, 19}, {19, 19}};

    SxImageRgbaBytes image(24, 24);
    image.drawNineSlice(pieces, 1.0f, SxFloatRect(0, 0, 20, 20));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(image.getPixel(probe[i][0], probe[i][1]).red, 10 * (i + 1)) << "piece " << i;
    EXPECT_EQ(image.getPixel(22, 22).alpha, 0);

    // Without a centre piece the inner area is left alone.
    std::vector<SxImageRgbaBytes*> frameOnly = pieces;
    // Index 4 is the centre piece. The copied vector holds the same pointers as the first one, so
    // it needs no releases of its own.
    frameOnly[4] = nullptr;
    SxImageRgbaBytes hollow(24, 24);
    hollow.drawNineSlice(frameOnly, 1.0f, SxFloatRect(0, 0, 20, 20));
    EXPECT_EQ(hollow.getPixel(10, 10).alpha, 0);
    EXPECT_EQ(hollow.getPixel(10, 1).red, 20);

    // Pieces scale with the frame's scale factor.
    SxImageRgbaBytes doubled(40, 40);
    doubled.drawNineSlice(pieces, 2.0f, SxFloatRect(0, 0, 39, 39));
    // At scale 2 the corners are 8 pixels wide, so (6, 6) still shows the first piece. Unscaled
    // corners would end at 3, and the centre piece with red 50 would appear here.
    EXPECT_EQ(doubled.getPixel(6, 6).red, 10);
    EXPECT_EQ(doubled.getPixel(20, 6).red, 20);
    EXPECT_EQ(doubled.getPixel(20, 20).red, 50);

    // The pieces stay with the caller across all three frames, and the reference from each new is
    // given back once here.
    for (auto* piece : pieces)
        piece->release();
}
