/*
 * Traces drawn pictures and square masks into stroke lists, then checks which outlines give
 * strokes and what shape and colour those strokes have. One tracing call often serves as the
 * reference for another, or for a repeat of itself, through an exact list comparison. No expected
 * coordinates are stored: the geometry follows from the fractions and sides used to draw the
 * input, so changing a helper can shift what the tests expect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "filters/SxOutlineStrokes.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A picture with dark shapes on a light ground: a disc, a bar and a ring,
// each in its own colour.
std::unique_ptr<SxImageRgbaBytes> shapesPicture(int width, int height)
{
    auto image = std::make_unique<SxImageRgbaBytes>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            SxRgbaPixel p = SxRgbaPixel::fromArgb(255, 230, 225, 215);
            // Positions scale with the picture. At 200 x 150 the disc has its centre at (60, 60)
            // and radius 37.5, numbers the edge stroke test writes out, so change both together.
            const float disc = std::hypot(x - width * 0.3f, y - height * 0.4f);
            if (disc < height * 0.25f)
                p = SxRgbaPixel::fromArgb(255, 40, 60, 150);
            else if (x > width * 0.6f && x < width * 0.9f && y > height * 0.2f && y < height * 0.35f)
                p = SxRgbaPixel::fromArgb(255, 150, 40, 30);
            const float ring = std::hypot(x - width * 0.7f, y - height * 0.7f);
            if (ring > height * 0.12f && ring < height * 0.2f)
                p = SxRgbaPixel::fromArgb(255, 20, 90, 40);
            image->setPixel(p, x, y);
        }
    return image;
}

std::unique_ptr<SxImageAlphaByte> squareMask(int size, int side)
{
    auto mask = std::make_unique<SxImageAlphaByte>(size, size);
    mask->clear();
    // Integer division puts an odd remainder on the right and bottom: side 5 in size 40 starts at
    // 17 and covers 17..21.
    const int from = (size - side) / 2;
    for (int y = from; y < from + side; ++y)
        for (int x = from; x < from + side; ++x)
            mask->setValue(x, y, 200);
    return mask;
}

// Coordinates are compared exactly, with no tolerance, so only identical calculations pass.
// Opacity and strokeStyle take no part in the result.
bool sameStrokes(const SxStrokeList& a, const SxStrokeList& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        if (a[i].line.size() != b[i].line.size() || a[i].colour.toWord() != b[i].colour.toWord())
            return false;
        for (size_t k = 0; k < a[i].line.size(); ++k)
            if (a[i].line[k].x != b[i].line[k].x || a[i].line[k].y != b[i].line[k].y)
                return false;
    }
    return true;
}
} // namespace

TEST(SxOutlineStrokes, ShapingParametersOfZeroSkipTheirStep)
{
    const auto image = shapesPicture(160, 120);
    SxImageAlphaByte mask;
    mask.setFromRgbaAverage(*image);
    // Inversion gives the dark shapes the high values, which puts them inside the 76..255 band and
    // leaves the light ground out.
    mask.invert();

    SxStrokeList unshaped, zeros, negativeLength, tooLong, smoothed;
    traceMaskBandStrokes(*image, mask, 76, 255, unshaped);
    traceMaskContourStrokes(*image, mask, zeros, 0.0f, 0.0f, 0.0f);
    traceMaskContourStrokes(*image, mask, negativeLength, 0.0f, 0.0f, -5.0f);
    // The last argument acts as a minimum length. No outline in a 160 x 120 picture reaches
    // 100000, so the list must end up empty, while -5 above must filter nothing.
    traceMaskContourStrokes(*image, mask, tooLong, 0.0f, 0.0f, 100000.0f);
    traceMaskContourStrokes(*image, mask, smoothed, 4.0f, 0.5f, 0.0f);
    // Demands a good number of strokes first, since two empty lists would also compare as equal.
    ASSERT_GT(unshaped.size(), 10u);
    EXPECT_TRUE(sameStrokes(unshaped, zeros));
    EXPECT_TRUE(sameStrokes(unshaped, negativeLength));
    EXPECT_TRUE(tooLong.empty());
    EXPECT_FALSE(smoothed.empty());
    EXPECT_FALSE(sameStrokes(unshaped, smoothed));

    for (const SxStroke& stroke : unshaped)
    {
        EXPECT_EQ(stroke.opacity, 1.0f);
        EXPECT_EQ(stroke.strokeStyle, 0);
        EXPECT_EQ(stroke.colour.alpha, 255);
    }
}

TEST(SxOutlineStrokes, MaskOutlinesOfTwentyPixelsOrLessGiveNoStroke)
{
    const auto image = shapesPicture(40, 40);
    struct Case
    {
        // The outline length is four times the side, so sides 4 and 5 sit below and exactly on the
        // limit of 20. A low of -1 marks the cases that also run the contour tracer.
        int side;
        int low, high;
        bool strokes;
    };
    const Case cases[] = {
        {4, -1, 255, false}, // outline 16
        {5, -1, 255, false}, // outline 20
        {12, -1, 255, true}, // outline 48
        {12, 150, 100, false}, // low above high
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.side);
        const auto mask = squareMask(40, c.side);
        SxStrokeList contour, band;
        // A low of -1 becomes 76 here, because the contour tracer has to give as many strokes as
        // the band 76..255. With an explicit band the contour list stays empty, hence the 0
        // expected below.
        traceMaskBandStrokes(*image, *mask, c.low == -1 ? 76 : c.low, c.high, band);
        if (c.low == -1)
            traceMaskContourStrokes(*image, *mask, contour, 0.0f, 0.0f, 0.0f);
        EXPECT_EQ(!band.empty(), c.strokes);
        EXPECT_EQ(contour.size(), c.low == -1 ? band.size() : 0u);
    }
}

TEST(SxOutlineStrokes, SketchPiecesComeWithOneToTenCopiesTheSameEveryRun)
{
    const auto image = shapesPicture(320, 240);
    SxStrokeList first, second;
    traceSketchStrokes(*image, first, 0.0f, 0.0f, 0.0f);
    traceSketchStrokes(*image, second, 0.0f, 0.0f, 0.0f);
    ASSERT_GT(first.size(), 2u);
    EXPECT_TRUE(sameStrokes(first, second));

    // A copy has its piece's sample count and starts within the jitter of it.
    size_t group = 1;
    std::vector<size_t> groups;
    // Runs one step past the end so that the last group is pushed too. The size check in the
    // condition comes first and keeps first[i] from being read there.
    for (size_t i = 1; i <= first.size(); ++i)
    {
        const bool copy = i < first.size() && first[i].line.size() == first[i - group].line.size()
                          && first[i].line[0].getDistanceFrom(first[i - group].line[0]) <= 3.6f;
        if (copy)
            ++group;
        else
        {
            groups.push_back(group);
            group = 1;
        }
    }
    for (size_t size : groups)
    {
        EXPECT_GE(size, 2u);
        // One piece with one to ten copies makes groups of 2 to 11.
        EXPECT_LE(size, 11u);
    }
}

TEST(SxOutlineStrokes, EdgeStrokesFollowTheShapesInTheirColours)
{
    const auto image = shapesPicture(200, 150);
    SxStrokeList strokes, again;
    traceEdgeStrokes(*image, strokes, 12.0f, 2.0f, 0.3f, 10.0f);
    traceEdgeStrokes(*image, again, 12.0f, 2.0f, 0.3f, 10.0f);
    ASSERT_FALSE(strokes.empty());
    EXPECT_TRUE(sameStrokes(strokes, again));
    // The disc's outline: strokes whose middle lies on its rim take the colour
    // of one side or the other, never something else.
    int onDisc = 0;
    for (const SxStroke& stroke : strokes)
    {
        const SxStrokePoint& middle = stroke.line[stroke.line.size() / 2];
        // Two pixels either side of the rim is narrow enough to leave out the other shapes: the
        // ring's outer edge comes no nearer than about 62 pixels to the disc's centre, and the bar
        // starts 60 pixels to its right.
        if (std::abs(std::hypot(middle.x - 60.0f, middle.y - 60.0f) - 37.5f) < 2.0f)
        {
            ++onDisc;
            const auto word = stroke.colour.toWord();
            EXPECT_TRUE(word == image->getPixel(60, 60).toWord() || word == image->getPixel(2, 2).toWord());
        }
    }
    // Without this, the colour check would pass if no stroke had its middle on the rim.
    EXPECT_GT(onDisc, 0);
}
