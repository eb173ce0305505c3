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
    EXPECT_FLOAT_EQ(s.getDistanceToPoint(SxStrokePoint(-3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(s.getDistanceToPoint(SxStrokePoint(13, 4)), 5.0f);
    EXPECT_FLOAT_EQ(seg(2, 2, 2, 2).getDistanceToPoint(SxStrokePoint(5, 6)), 5.0f);
}

TEST(SxSegment, DistanceToSegment)
{
    EXPECT_DOUBLE_EQ(seg(0, 0, 10, 0).getDistanceToSegment(seg(0, 3, 10, 3)), 3.0);
    EXPECT_DOUBLE_EQ(seg(0, 0, 10, 10).getDistanceToSegment(seg(0, 10, 10, 0)), 0.0);
    EXPECT_DOUBLE_EQ(seg(0, 0, 1, 0).getDistanceToSegment(seg(0, 100000, 1, 100000)), 65535.0);
}

TEST(SxSegment, UpdateMovesCoincidingCoordinatesAndReturnsLength)
{
    SxSegment s = seg(3, 4, 3, 4);
    const double length = s.update();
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

    EXPECT_FALSE(rect.getIntersectionWithSegment(seg(2, 2, 8, 8), out));
}
