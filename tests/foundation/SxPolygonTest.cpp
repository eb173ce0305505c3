/*
 * Fills small shapes into 16 by 16 alpha images and checks which pixels were set, then tests pairs
 * of convex polygons for overlap. The fill takes its point list by reference and closes it, so
 * lists passed to it must be writable. The expected counts follow from its edge rule: pixels
 * strictly between the left and right edges, with the top row included and the bottom row left
 * out.
 */
#include <gtest/gtest.h>

#include "foundation/SxPolygon.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Counts nonzero pixels whatever their value, so it serves fills of 255 and of 200 alike.
int countSet(const SxImageAlphaByte& image)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getValue(x, y) != 0;
    return n;
}
} // namespace

TEST(SxPolygon, SquareFillsTheInsideOfItsEdges)
{
    SxImageAlphaByte image(16, 16);
    SxStrokePointList square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    fillPolygon(square, image, 255);
    // Columns 1 to 9 on rows 0 to 9: 9 * 10 = 90.
    EXPECT_EQ(countSet(image), 90);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(image.getValue(x, y), (x >= 1 && x <= 9 && y <= 9) ? 255 : 0) << x << "," << y;
    // The caller's list is closed.
    ASSERT_EQ(square.size(), 5u);
    EXPECT_EQ(square[4].x, 0.0f);
    EXPECT_EQ(square[4].y, 0.0f);

    // A list that already ends on its first point gets no second closing point.
    SxStrokePointList closed{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    fillPolygon(closed, image, 255);
    EXPECT_EQ(closed.size(), 5u);
}

TEST(SxPolygon, FillEdgeCases)
{
    struct Case
    {
        const char* name;
        SxStrokePointList shape;
        int expected;
    };
    // The partly outside square keeps columns 0 to 4 of rows 0 to 4. The triangle has y - 1 pixels
    // on rows 1 to 7, so 0 + 1 + ... + 6 = 21.
    const Case cases[] = {
        {"one row", SxStrokePointList{{0, 3}, {5, 3}, {9, 3}}, 0},
        {"partly outside", SxStrokePointList{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, 5 * 5},
        {"wholly outside", SxStrokePointList{{40, 40}, {50, 40}, {50, 50}}, 0},
        {"wholly above", SxStrokePointList{{2, -20}, {10, -20}, {10, -10}, {2, -10}}, 0},
        {"empty", SxStrokePointList(), 0},
        // A triangle: on row y the pixels 1..y - 1, rows 0..7.
        {"triangle", SxStrokePointList{{0, 0}, {8, 8}, {0, 8}}, 21},
    };
    // A copy, since the fill may append a closing point to the shape.
    for (auto c : cases)
    {
        SxImageAlphaByte image(16, 16);
        fillPolygon(c.shape, image, 200);
        EXPECT_EQ(countSet(image), c.expected) << c.name;
    }
}

TEST(SxPolygon, ConvexOverlapTable)
{
    const auto square = [](float x, float y, float size) {
        return SxStrokePointList{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
    };
    // A diamond whose box overlaps the square's corner region but whose sides
    // stay clear of it.
    const SxStrokePointList diamond{{13, 10}, {16, 13}, {13, 16}, {10, 13}};
    struct Case
    {
        const char* name;
        SxStrokePointList a, b;
        bool expected;
    };
    // Touching counts as overlap. The diamond's near side lies on x + y = 23: the corner (11, 11)
    // sums to 22 and stays clear, while (12, 12) sums to 24 and is inside.
    const Case cases[] = {
        {"five apart", square(0, 0, 1), square(6, 0, 1), false},
        {"sharing an edge", square(0, 0, 1), square(1, 0, 1), true},
        {"overlapping", square(0, 0, 4), square(2, 2, 4), true},
        {"diamond clear of the corner", square(0, 0, 11), diamond, false},
        {"diamond over the corner", square(0, 0, 12), diamond, true},
        {"empty polygon", SxStrokePointList(), square(0, 0, 1), false},
    };
    for (const auto& c : cases)
    {
        // For the clear diamond only one of its own slanted sides separates the shapes, so the
        // answer must not depend on which polygon comes first.
        EXPECT_EQ(convexPolygonsOverlap(c.a, c.b), c.expected) << c.name;
        EXPECT_EQ(convexPolygonsOverlap(c.b, c.a), c.expected) << c.name << " (swapped)";
    }
}
