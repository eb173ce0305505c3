#include <gtest/gtest.h>

#include <cmath>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxWarpField.h"
#include "tests/support/ImageComparison.h"

namespace
{
constexpr float pi = 3.14159265f;

// A different colour at every pixel: red the column, green the row.
SxImageRgbaBytes gradientPicture(int w, int h)
{
    SxImageRgbaBytes image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel({255, std::uint8_t(x * 4), std::uint8_t(y * 4), 77}, x, y);
    return image;
}

void fillField(SxWarpField& field, Float2 value)
{
    for (int y = 0; y < field.getHeight(); ++y)
        for (int x = 0; x < field.getWidth(); ++x)
            field.cell(x, y) = value;
}

// Whether every cell of a equals the same cell of b.
bool sameField(const SxWarpField& a, const SxWarpField& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.cell(x, y).x != b.cell(x, y).x || a.cell(x, y).y != b.cell(x, y).y)
                return false;
    return true;
}

// A hard brush: a disc of 255 of diameter size.
struct HardBrush : SxBrush
{
    explicit HardBrush(int size) : SxBrush(size, 0.0f, 1.0f) { buildDab(); }
};
} // namespace

TEST(SxWarpFieldTest, WarpSamplesThroughTheField)
{
    const SxImageRgbaBytes source = gradientPicture(12, 10);
    SxWarpField field(12, 10);
    SxImageRgbaBytes out(12, 10);
    // A zero field, or any field at amount 0, copies the source.
    out.warpFrom(source, field, 1.0f);
    EXPECT_TRUE(sameBytes(out, source));
    fillField(field, {3.5f, -1.25f});
    out.clear();
    out.warpFrom(source, field, 0.0f);
    EXPECT_TRUE(sameBytes(out, source));

    // Whole-pixel displacements read the pixel they point at; those leading
    // outside keep the source's own pixel.
    fillField(field, {2.0f, 0.0f});
    out.warpFrom(source, field, 1.0f);
    EXPECT_EQ(out.getPixel(4, 3), source.getPixel(6, 3));
    EXPECT_EQ(out.getPixel(9, 3), source.getPixel(11, 3));
    EXPECT_EQ(out.getPixel(10, 3), source.getPixel(10, 3));
    EXPECT_EQ(out.getPixel(11, 7), source.getPixel(11, 7));

    // A rectangle limits the pixels written.
    SxImageRgbaBytes part(12, 10);
    const SxFloatRect rect(2.0f, 1.0f, 5.0f, 4.0f);
    part.warpFrom(source, field, 1.0f, &rect);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(part.getPixel(x, y), x >= 2 && x <= 5 && y >= 1 && y <= 4 ? source.getPixel(x + 2, y)
                                                                                 : SxRgbaPixel{})
                << x << ", " << y;

    // The source may be the image written: it reads the pixels as they were.
    SxImageRgbaBytes same(source);
    same.warpFrom(same, field, 1.0f);
    EXPECT_TRUE(sameBytes(same, out));
}

// Sizes that differ: only the area the image, the source and the field
// share is written, and nothing outside any of them is read.
TEST(SxWarpFieldTest, WarpWorksOnTheCommonArea)
{
    const SxImageRgbaBytes source = gradientPicture(9, 7);
    SxWarpField small(5, 4);
    fillField(small, {1.0f, 1.0f});
    SxImageRgbaBytes out(8, 8);
    out.warpFrom(source, small, 1.0f);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(out.getPixel(x, y), x < 5 && y < 4 ? source.getPixel(x + 1, y + 1) : SxRgbaPixel{});

    SxWarpField large(20, 20);
    fillField(large, {0.0f, 30.0f});
    SxImageRgbaBytes wide(12, 3);
    wide.warpFrom(source, large, 1.0f);
    EXPECT_EQ(wide.getPixel(8, 2), source.getPixel(8, 2));
    EXPECT_EQ(wide.getPixel(9, 0), SxRgbaPixel{});

    SxWarpField empty(-3, 4);
    EXPECT_EQ(empty.getWidth(), 0);
    wide.warpFrom(source, empty, 1.0f);
    EXPECT_EQ(wide.getPixel(8, 2), source.getPixel(8, 2));
}

// Restore halves the displacement under full dab at strength 1 and clears it
// at strength 2; cells the dab does not cover keep theirs.
TEST(SxWarpFieldTest, RestoreShrinksTheDisplacementUnderTheDab)
{
    HardBrush brush(10);
    for (const auto& [strength, kept] : {std::pair{1.0f, 0.5f}, std::pair{2.0f, 0.0f}})
    {
        SxWarpField field(30, 30);
        fillField(field, {4.0f, -2.0f});
        field.applyDab({15.0f, 15.0f}, {15.0f, 15.0f}, strength, brush, warpRestore);
        EXPECT_EQ(field.cell(15, 15).x, 4.0f * kept);
        EXPECT_EQ(field.cell(15, 15).y, -2.0f * kept);
        EXPECT_EQ(field.cell(17, 13).x, 4.0f * kept);
        EXPECT_EQ(field.cell(21, 15).x, 4.0f);
        EXPECT_EQ(field.cell(10, 10).y, -2.0f);
    }
}

// Nothing changes for a push without motion, a stroke without points, a
// mode outside 0..5, or expand and contract at a dab centre on a pixel.
TEST(SxWarpFieldTest, StrokesThatLeaveTheFieldAsItIs)
{
    SxWarpField before(40, 40);
    fillField(before, {1.5f, -0.5f});
    struct Case
    {
        const char* name;
        SxStrokePointList points;
        int mode;
    };
    const Case cases[] = {
        {"single-point push", {{20.0f, 20.0f}}, warpPush},
        {"no points", {}, warpTwirl},
        {"mode 6", {{5.0f, 5.0f}, {35.0f, 30.0f}}, 6},
        {"mode -1", {{5.0f, 5.0f}, {35.0f, 30.0f}}, -1},
    };
    for (const Case& c : cases)
    {
        SxWarpField field(40, 40);
        fillField(field, {1.5f, -0.5f});
        field.applyStrokes({SxWarpStroke{c.points, 16.0f, c.mode, 1.0f}}, 0);
        EXPECT_TRUE(sameField(field, before)) << c.name;
    }
    HardBrush brush(12);
    for (const int mode : {warpExpand, warpContract})
    {
        SxWarpField field(40, 40);
        fillField(field, {1.5f, -0.5f});
        field.applyDab({20.0f, 20.0f}, {20.0f, 20.0f}, 1.0f, brush, mode);
        EXPECT_EQ(field.cell(20, 20).x, 1.5f);
        EXPECT_EQ(field.cell(20, 20).y, -0.5f);
        // Expand reads from nearer the centre (content grows), contract from
        // farther out.
        const float toward = mode == warpExpand ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(field.cell(24, 20).x, 1.5f + toward * 0.4f);
        EXPECT_FLOAT_EQ(field.cell(20, 17).y, -0.5f - toward * 0.3f);
    }
}

// A full-strength twirl sends each cell to the point of the same distance
// from the centre, turned by 0.1 (r + 1)^2 radians, r in half dab widths:
// one way for twirl, the other for twirl back.
TEST(SxWarpFieldTest, TwirlTurnsAboutTheDabCentre)
{
    HardBrush brush(20);
    const SxStrokePoint centre(25.0f, 25.0f);
    for (const int mode : {warpTwirl, warpTwirlBack})
    {
        SxWarpField field(50, 50);
        field.applyDab(centre, centre, 1.0f, brush, mode);
        for (const auto& [k, i] : {std::pair{30, 25}, std::pair{25, 19}, std::pair{21, 28}, std::pair{32, 31}})
        {
            const float dx = (float) k - centre.x, dy = (float) i - centre.y;
            const float r = std::sqrt(dx * dx + dy * dy) / 10.0f;
            const float sx = (float) k + field.cell(k, i).x - centre.x;
            const float sy = (float) i + field.cell(k, i).y - centre.y;
            EXPECT_NEAR(std::sqrt(sx * sx + sy * sy), r * 10.0f, 1e-3f) << k << ", " << i;
            // Angles measured as the field does, from the y axis toward x.
            float turned = std::atan2(sx, sy) - std::atan2(dx, dy);
            turned = std::remainder(turned, 2.0f * pi);
            const float expected = 0.1f * (r + 1.0f) * (r + 1.0f) * (mode == warpTwirl ? -1.0f : 1.0f);
            EXPECT_NEAR(turned, expected, 1e-4f) << k << ", " << i;
        }
    }
}

// A push stroke across a vertical line carries the line along the stroke
// near it, and leaves rows far from the stroke alone.
TEST(SxWarpFieldTest, PushCarriesContentAlongTheStroke)
{
    SxImageRgbaBytes source(80, 60);
    source.fill({255, 255, 255, 255});
    for (int y = 0; y < 60; ++y)
        source.setPixel({255, 0, 0, 0}, 30, y);
    SxWarpField field(80, 60);
    field.applyStroke({{{20.0f, 30.0f}, {50.0f, 30.0f}}, 16.0f, warpPush, 1.0f}, 0);
    SxImageRgbaBytes out(80, 60);
    out.warpFrom(source, field, 1.0f);

    const auto darkest = [&](int y) {
        int best = 0;
        for (int x = 1; x < 80; ++x)
            if (out.getPixel(x, y).red < out.getPixel(best, y).red)
                best = x;
        return best;
    };
    EXPECT_GT(darkest(30), 33);
    EXPECT_EQ(darkest(5), 30);
    EXPECT_EQ(out.getPixel(30, 5), source.getPixel(30, 5));
}

TEST(SxWarpFieldTest, JitteredGridCoversTheAreaAndRepeatsBySeed)
{
    const SxStrokePointList grid = makeJitteredGrid(100, 100, 10, 7);
    ASSERT_EQ(grid.size(), 144u);
    for (std::size_t n = 0; n < grid.size(); ++n)
    {
        const float nodeX = (float) (n % 12) * 10.0f, nodeY = (float) (n / 12) * 10.0f;
        EXPECT_LE(std::abs(grid[n].x - nodeX), 5.0f) << n;
        EXPECT_LE(std::abs(grid[n].y - nodeY), 5.0f) << n;
        EXPECT_EQ(grid[n].x, std::trunc(grid[n].x));
        EXPECT_EQ(grid[n].pressure, 1.0f);
    }
    const SxStrokePointList again = makeJitteredGrid(100, 100, 10, 7);
    const SxStrokePointList other = makeJitteredGrid(100, 100, 10, 8);
    bool differs = false;
    for (std::size_t n = 0; n < grid.size(); ++n)
    {
        EXPECT_EQ(grid[n].x, again[n].x);
        EXPECT_EQ(grid[n].y, again[n].y);
        differs = differs || grid[n].x != other[n].x || grid[n].y != other[n].y;
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(makeJitteredGrid(30, 20, 4, 1).size(), 9u * 7u);
    // A spacing below 1 would divide by zero: no points.
    EXPECT_TRUE(makeJitteredGrid(100, 100, 0, 7).empty());
    EXPECT_TRUE(makeJitteredGrid(100, 100, -5, 7).empty());
}

TEST(SxWarpFieldTest, ScatterMovesPixelsWithinTheRadiusSquare)
{
    const SxImageRgbaBytes source = gradientPicture(20, 16);
    SxImageRgbaBytes out(20, 16);
    scatterPixelsRgba(source, out, 0.0f, 3);
    EXPECT_TRUE(sameBytes(out, source));

    // Each pixel shows its own value or one from within the radius-wide
    // square around it (truncated: up to 3 before, 2 after at radius 6).
    SxImageRgbaBytes scattered(20, 16);
    scatterPixelsRgba(source, scattered, 6.0f, 3);
    EXPECT_FALSE(sameBytes(scattered, source));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
        {
            const SxRgbaPixel p = scattered.getPixel(x, y);
            const int fromX = p.red / 4, fromY = p.green / 4;
            EXPECT_TRUE(x >= fromX - 3 && x <= fromX + 2 && y >= fromY - 3 && y <= fromY + 2) << x << ", " << y;
        }
    SxImageRgbaBytes again(20, 16);
    scatterPixelsRgba(source, again, 6.0f, 3);
    EXPECT_TRUE(sameBytes(again, scattered));

    SxImageAlphaByte mask(20, 16);
    mask.setFromRgbaAverage(source);
    SxImageAlphaByte maskOut(20, 16);
    scatterPixelsAlpha(mask, maskOut, 0.0f, 3);
    EXPECT_TRUE(sameBytes(maskOut, mask));

    // In place, and into a smaller destination: nothing written outside.
    SxImageRgbaBytes inPlace(source);
    scatterPixelsRgba(inPlace, inPlace, 5.0f, 9);
    SxImageRgbaBytes small(5, 4);
    scatterPixelsRgba(source, small, 40.0f, 9);
    SxImageAlphaByte smallMask(3, 3);
    scatterPixelsAlpha(mask, smallMask, 1e12f, 9);
    EXPECT_FALSE(sameBytes(inPlace, source));
}
