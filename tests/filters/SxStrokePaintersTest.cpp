#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "filters/SxPencilBrush.h"
#include "filters/SxStrokePainters.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr SxRgbaPixel paperWhite{255, 255, 255, 255};
constexpr SxRgbaPixel graphite{255, 0, 0, 0};

std::unique_ptr<SxImageRgbaBytes> painterCanvas(int w, int h, SxRgbaPixel colour)
{
    auto image = std::make_unique<SxImageRgbaBytes>(w, h);
    std::fill(image->getData(), image->getData() + w * h, colour);
    return image;
}

SxStroke painterStroke(std::vector<SxStrokePoint> points, SxRgbaPixel colour, float opacity = 1.0f)
{
    SxStrokePointList line(points.begin(), points.end());
    return SxStroke(line, colour, opacity);
}

int painterChangedPixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    int count = 0;
    for (int i = 0; i < a.getWidth() * a.getHeight(); ++i)
        count += a.getData()[i] != b.getData()[i] ? 1 : 0;
    return count;
}
} // namespace

// The fourth-power rim: at half the radius a size-20 dab weighs
// ((10 - 5) / 10)^4 = 0.0625 (value 15) where the base brush's smoothstep
// gives 127; softness 0 gives a flat disc of opacity * 255.
TEST(SxPencilBrush, DabSizesAndFallOff)
{
    struct SizeCase
    {
        float size;
        int side;
    };
    for (const SizeCase c : {SizeCase{0.3f, 1}, SizeCase{10.0f, 10}, SizeCase{10.5f, 11}, SizeCase{0.0f, 1}})
    {
        SxPencilBrush brush(c.size, 1.0f, 1.0f);
        const SxImageAlphaByte* dab = brush.getScaledDab(1.0f, 1.0f);
        EXPECT_EQ(dab->getWidth(), c.side) << c.size;
        EXPECT_EQ(dab->getHeight(), c.side) << c.size;
    }

    SxPencilBrush ten(10.0f, 1.0f, 1.0f);
    const SxImageAlphaByte* tenDab = ten.getScaledDab(1.0f, 1.0f);
    EXPECT_EQ(tenDab->getValue(5, 5), 255); // the centre
    EXPECT_EQ(tenDab->getValue(4, 5), tenDab->getValue(6, 5));
    EXPECT_EQ(tenDab->getValue(5, 4), tenDab->getValue(5, 6));

    SxPencilBrush pencil(20.0f, 1.0f, 1.0f);
    SxBrush base(20, 1.0f, 1.0f);
    EXPECT_EQ(pencil.getScaledDab(1.0f, 1.0f)->getValue(15, 10), 15);
    EXPECT_EQ(base.getScaledDab(1.0f, 1.0f)->getValue(15, 10), 127);

    SxPencilBrush hard(10.0f, 0.0f, 0.5f);
    const SxImageAlphaByte* hardDab = hard.getScaledDab(1.0f, 1.0f);
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i)
        {
            const float d = std::hypot(static_cast<float>(i) - 5.0f, static_cast<float>(j) - 5.0f);
            EXPECT_EQ(hardDab->getValue(i, j), d < 5.0f ? 127 : 0) << i << "," << j;
        }
}

// Which points get a dab: a one-point stroke one at full opacity; in a longer
// stroke every point that moves from the one before (in x or y, so runs along
// an axis are drawn), fading over the second half; the first point and
// repeated points none. Both painters that share the loop agree.
TEST(SxStrokePainters, PencilAndBrushPaintersDabEveryMovedPoint)
{
    SxPencilBrush brush(3.0f, 0.0f, 1.0f);
    struct Case
    {
        const char* what;
        std::vector<SxStrokePoint> points;
        std::vector<SxStrokePoint> graphite, grey, untouched;
    };
    const Case cases[] = {
        {"one point", {{10, 10}}, {{10, 10}}, {}, {{5, 10}}},
        {"horizontal run", {{5, 10}, {15, 10}, {25, 10}}, {{15, 10}}, {{25, 10}}, {{5, 10}}},
        {"vertical run", {{10, 2}, {10, 10}, {10, 18}}, {{10, 10}}, {{10, 18}}, {{10, 2}}},
        {"diagonal", {{5, 5}, {15, 15}, {25, 5}}, {{15, 15}}, {{25, 5}}, {{5, 5}}},
        {"repeated point", {{10, 10}, {10, 10}}, {}, {}, {{10, 10}}},
    };
    for (const Case& c : cases)
        for (const bool brushPainter : {false, true})
        {
            auto image = painterCanvas(40, 20, paperWhite);
            SxStrokeList strokes{painterStroke(c.points, graphite)};
            if (brushPainter)
                paintBrushStrokes(*image, strokes, brush, false);
            else
                paintPencilStrokes(*image, strokes, brush, 0.0f, nullptr, 1.0f, false);
            const char* painter = brushPainter ? " (brush)" : " (pencil)";
            for (const SxStrokePoint& p : c.graphite)
                EXPECT_EQ(image->getPixel((int) p.x, (int) p.y), graphite) << c.what << painter;
            for (const SxStrokePoint& p : c.grey)
            {
                const SxRgbaPixel pixel = image->getPixel((int) p.x, (int) p.y);
                EXPECT_GT(pixel.red, 100) << c.what << painter;
                EXPECT_LT(pixel.red, 255) << c.what << painter;
            }
            for (const SxStrokePoint& p : c.untouched)
                EXPECT_EQ(image->getPixel((int) p.x, (int) p.y), paperWhite) << c.what << painter;
        }
}

// A transparent colour changes nothing; a dab at the border is cut there and
// never wraps into the next or previous row.
TEST(SxStrokePainters, TransparentColourAndBorderDabs)
{
    SxPencilBrush brush(7.0f, 0.0f, 1.0f);
    auto image = painterCanvas(30, 12, paperWhite);
    const auto before = std::unique_ptr<SxImageRgbaBytes>(image->clone());
    paintPencilStrokes(*image, {painterStroke({{15, 6}}, SxRgbaPixel{0, 0, 0, 0})}, brush, 0.0f, nullptr, 1.0f, false);
    EXPECT_EQ(painterChangedPixels(*image, *before), 0);

    paintPencilStrokes(*image, {painterStroke({{29, 6}}, graphite), painterStroke({{0, 0}}, graphite)}, brush, 0.0f, nullptr, 1.0f,
                       false);
    EXPECT_EQ(image->getPixel(29, 6), graphite);
    EXPECT_EQ(image->getPixel(0, 0), graphite);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 30; ++x)
        {
            const bool nearRight = x >= 26 && y >= 3 && y <= 9;
            const bool nearOrigin = x <= 3 && y <= 3;
            if (!nearRight && !nearOrigin)
            {
                EXPECT_EQ(image->getPixel(x, y), paperWhite) << x << "," << y;
            }
        }
}

// The brush painter reads the dab at scale 1 even when the brush still holds
// a copy at another scale from an earlier request.
TEST(SxStrokePainters, BrushPainterReadsTheDabAtScaleOne)
{
    SxPencilBrush brush(9.0f, 1.0f, 1.0f);
    const SxStrokeList strokes{painterStroke({{12, 12}}, graphite)};
    auto expected = painterCanvas(24, 24, paperWhite);
    paintPencilStrokes(*expected, strokes, brush, 0.0f, nullptr, 1.0f, false);

    brush.getScaledDab(2.0f, 2.0f);
    auto image = painterCanvas(24, 24, paperWhite);
    paintBrushStrokes(*image, strokes, brush, false);
    EXPECT_EQ(painterChangedPixels(*image, *expected), 0);
}

// Strokes of five points or fewer are not picked up; longer ones carry the
// canvas colour along (a stroke from a red field smears red into paperWhite). The
// run repeats for a seed, and the brush keeps its dab (painting twice with one
// brush stays sound).
TEST(SxStrokePainters, PickupStrokesSmearLongStrokesOnly)
{
    auto picture = [] {
        auto image = painterCanvas(60, 20, paperWhite);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image->setPixel(SxRgbaPixel{255, 255, 0, 0}, x, y);
        return image;
    };
    std::vector<SxStrokePoint> shortLine, longLine;
    for (int i = 0; i < 5; ++i)
        shortLine.push_back({10.0f + 8.0f * i, 10.0f});
    for (int i = 0; i < 20; ++i)
        longLine.push_back({10.0f + 2.0f * i, 10.0f});
    const SxRgbaPixel blue{255, 0, 0, 255};

    SxBrush brush(6, 0.5f, 1.0f);
    auto shortRun = picture();
    const auto before = std::unique_ptr<SxImageRgbaBytes>(shortRun->clone());
    paintPickupStrokes(*shortRun, {painterStroke(shortLine, blue)}, brush, 1.0f, 3, false, 0.5f);
    EXPECT_EQ(painterChangedPixels(*shortRun, *before), 0);

    auto longRun = picture();
    paintPickupStrokes(*longRun, {painterStroke(longLine, blue)}, brush, 1.0f, 3, false, 0.5f);
    // Past the red field's edge the white is tinted red, fading with distance;
    // inside the field the tile's own blue shows.
    const SxRgbaPixel nearEdge = longRun->getPixel(22, 10);
    const SxRgbaPixel further = longRun->getPixel(30, 10);
    EXPECT_GT(nearEdge.red - nearEdge.green, 50);
    EXPECT_GT(further.red - further.green, 0);
    EXPECT_LT(further.red - further.green, nearEdge.red - nearEdge.green);
    EXPECT_GT(longRun->getPixel(18, 10).blue, 0);
    EXPECT_EQ(longRun->getPixel(30, 1), paperWhite);

    auto again = picture();
    paintPickupStrokes(*again, {painterStroke(longLine, blue)}, brush, 1.0f, 3, false, 0.5f);
    EXPECT_EQ(painterChangedPixels(*again, *longRun), 0);
}
