/*
 * Checks segment geometry against values worked out by hand: crossings, distances, derived lengths
 * and storage in a property set, then how a rectangle's border meets segments and points. Each
 * test builds its own segments and rectangles, so the tests share no state and can run in any
 * order. A crossing point comes back through an out parameter, and its value is compared only
 * after a call that reported a hit.
 */
#include <gtest/gtest.h>

#include "foundation/SxPropertySet.h"
#include "foundation/SxSegment.h"

namespace
{
SxSegment seg(float x1, float y1, float x2, float y2)
{
    return SxSegment(SxStrokePoint(x1, y1), SxStrokePoint(x2, y2));
}
} // namespace

TEST(SxSegment, IntersectionTable)
{
    struct Case
    {
        const char* name;
        SxSegment a, b;
        bool meets;
        float x, y;
    };
    // Coordinates lose their fraction first: y = 0.9 becomes 0, so the truncated case meets at (5,
    // 0). The crossing itself is rounded: the line from (1, 5) to (2, -5) reaches y = 0 at x =
    // 1.5, which gives 2. Collinear segments count as not meeting even when they overlap. In the
    // far case each span is 4.0e9, too wide for a 32-bit int, and the product of two spans,
    // 1.6e19, exceeds a signed 64-bit integer.
    const Case cases[] = {
        {"crossing diagonals", seg(0, 0, 10, 10), seg(0, 10, 10, 0), true, 5, 5},
        {"touching at an end", seg(0, 0, 10, 0), seg(5, 0, 5, 10), true, 5, 0},
        {"parallel", seg(0, 0, 10, 0), seg(0, 1, 10, 1), false, 0, 0},
        {"collinear overlap", seg(0, 0, 10, 0), seg(5, 0, 20, 0), false, 0, 0},
        {"truncated first", seg(0.9f, 0.9f, 10.9f, 0.9f), seg(5, 0, 5, 10), true, 5, 0},
        {"1.5 rounds away from zero", seg(0, 0, 3, 0), seg(1, 5, 2, -5), true, 2, 0},
        {"-1.5 rounds away from zero", seg(0, 0, -3, 0), seg(-1, 5, -2, -5), true, -2, 0},
        {"apart", seg(0, 0, 1, 1), seg(5, 5, 6, 4), false, 0, 0},
        {"far coordinates stay exact", seg(-2.0e9f, 0, 2.0e9f, 0), seg(0, -2.0e9f, 0, 2.0e9f), true, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No case expects -99, so a hit that left the point unwritten would fail below.
        SxStrokePoint out(-99, -99);
        EXPECT_EQ(c.a.intersects(c.b, out), c.meets);
        if (c.meets)
        {
            EXPECT_EQ(out.x, c.x);
            EXPECT_EQ(out.y, c.y);
        }
    }
}

TEST(SxSegment, DistanceToPointClampsToTheEnds)
{
    const SxSegment s = seg(0, 0, 10, 0);
    EXPECT_FLOAT_EQ(s.getDistanceToPoint(SxStrokePoint(5, 5)), 5.0f);
    // The perpendicular would land before x = 0, so the end (0, 0) counts: offsets 3 and 4 give 5.
    EXPECT_FLOAT_EQ(s.getDistanceToPoint(SxStrokePoint(-3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(s.getDistanceToPoint(SxStrokePoint(13, 4)), 5.0f);
    // A segment of zero length acts as a point; a plain projection onto it would divide by zero.
    EXPECT_FLOAT_EQ(seg(2, 2, 2, 2).getDistanceToPoint(SxStrokePoint(5, 6)), 5.0f);
}

TEST(SxSegment, DistanceToSegment)
{
    EXPECT_DOUBLE_EQ(seg(0, 0, 10, 0).getDistanceToSegment(seg(0, 3, 10, 3)), 3.0);
    EXPECT_DOUBLE_EQ(seg(0, 0, 10, 10).getDistanceToSegment(seg(0, 10, 10, 0)), 0.0);
    // The gap is 100000, but the result stops at 65535.
    EXPECT_DOUBLE_EQ(seg(0, 0, 1, 0).getDistanceToSegment(seg(0, 100000, 1, 100000)), 65535.0);
}

TEST(SxSegment, UpdateMovesCoincidingCoordinatesAndReturnsLength)
{
    SxSegment s = seg(3, 4, 3, 4);
    const double length = s.update();
    // Equal coordinates are pushed 0.01 apart, so the length is 0.01 * sqrt(2), about 0.01414, and
    // its inverse stays finite.
    EXPECT_FLOAT_EQ(s.mPt2.x, 3.01f);
    EXPECT_FLOAT_EQ(s.mPt2.y, 4.01f);
    EXPECT_NEAR(length, 0.01414, 1e-4);
    EXPECT_DOUBLE_EQ(s.length, length);

    SxSegment t = seg(0, 0, 3, 4);
    EXPECT_DOUBLE_EQ(t.update(), 5.0);
    EXPECT_DOUBLE_EQ(t.dx, 3.0);
    EXPECT_DOUBLE_EQ(t.dy, 4.0);
    EXPECT_DOUBLE_EQ(t.ux, 0.6);
    EXPECT_DOUBLE_EQ(t.uy, 0.8);
    EXPECT_DOUBLE_EQ(t.invLength, 0.2);
}

TEST(SxSegment, PropertySetRoundTripAndMissingKey)
{
    SxPropertySet set;
    seg(1.5f, -2, 30, 40.25f).writeToPropertySet(set, "line");

    SxSegment back;
    back.readFromPropertySet(set, "line");
    EXPECT_FLOAT_EQ(back.mPt1.x, 1.5f);
    EXPECT_FLOAT_EQ(back.mPt1.y, -2.0f);
    EXPECT_FLOAT_EQ(back.mPt2.x, 30.0f);
    EXPECT_FLOAT_EQ(back.mPt2.y, 40.25f);

    SxSegment untouched = seg(7, 8, 9, 10);
    // A key that is not in the set must leave the segment's values as they were.
    untouched.readFromPropertySet(set, "missing");
    EXPECT_FLOAT_EQ(untouched.mPt1.x, 7.0f);
    EXPECT_FLOAT_EQ(untouched.mPt2.y, 10.0f);
}

TEST(SxSegment, RectangleCrossingTriesTopFirst)
{
    const SxFloatRect rect(0, 0, 10, 10);
    SxStrokePoint out;
    ASSERT_TRUE(rect.getIntersectionWithSegment(seg(5, -5, 5, 5), out));
    EXPECT_EQ(out.x, 5.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.pressure, 1.0f);

    ASSERT_TRUE(rect.getIntersectionWithSegment(seg(5, 5, 15, 5), out));
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(out.y, 5.0f);

    // Both ends lie inside, so no side is crossed and the answer is false.
    EXPECT_FALSE(rect.getIntersectionWithSegment(seg(2, 2, 8, 8), out));
}

// The nearest border point: a point inside moves to its nearest edge, ties
// going to top, bottom, left, then right; a point outside is clamped first.
TEST(SxSegment, NearestBorderPointPrefersTopBottomLeftRight)
{
    const SxFloatRect rect(0, 0, 10, 20);
    // At (9, 9) the right side is 1 away and wins; at (5, 10) left and right tie at 5 and left
    // wins. (-4, 30) is clamped to (0, 20), already on the border.
    const struct
    {
        float x, y, wantX, wantY;
    } cases[] = {{3, 2, 3, 0},    {3, 18, 3, 20}, {1, 9, 0, 9},   {9, 9, 10, 9},
                 {5, 10, 0, 10}, {0, 0, 0, 0},   {-4, 30, -0.0f, 20}, {15, 5, 10, 5}};
    for (const auto& c : cases)
    {
        const SxStrokePoint p = rect.getNearestBorderPoint(SxStrokePoint(c.x, c.y));
        EXPECT_EQ(p.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(p.y, c.wantY) << c.x << "," << c.y;
    }
}

// A segment inside a rectangle is stretched to its border along its line;
// one whose midpoint lies outside stays. The deepest border point lies on the
// side of the smaller piece the line cuts off.
TEST(SxSegment, ExtendsToTheRectangleAndFindsTheDeepestBorder)
{
    const SxFloatRect rect(0, 0, 100, 60);
    SxSegment s = seg(40, 30, 60, 30.0f);
    s.extendToRect(rect);
    EXPECT_NEAR(s.mPt1.x, 0.0f, 1.0f);
    EXPECT_NEAR(s.mPt2.x, 100.0f, 1.0f);
    EXPECT_NEAR(s.mPt1.y, 30.0f, 1.0f);

    SxSegment outside = seg(140, 30, 160, 30);
    outside.extendToRect(rect);
    EXPECT_EQ(outside.mPt1.x, 140.0f);
    EXPECT_EQ(outside.mPt2.x, 160.0f);

    // A diagonal cutting off the top-right corner: the corner's border wins.
    const SxStrokePoint deepest = seg(60, 0, 100, 40).findDeepestBorderPoint(rect, 1.0f);
    // The line x - y = 60 cuts off the triangle with the corner (100, 0). Any point on the top or
    // right side passes here; the next two checks keep it away from the line's own ends.
    EXPECT_TRUE(deepest.x == 100.0f || deepest.y == 0.0f) << deepest.x << "," << deepest.y;
    EXPECT_GT(deepest.x, 60.0f);
    EXPECT_LT(deepest.y, 40.0f);
}
