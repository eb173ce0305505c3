/*
 * Checks the mapping between a four-cornered area and an output rectangle, in both directions. The
 * corners are given in the order left and right of the y = 0 side taken column by column: (0, 0),
 * (0, 100), (200, 0), (200, 100). Mapping uses coefficients worked out at construction or by
 * update, whereas outputSize takes effect at once.
 */
#include <gtest/gtest.h>

#include "foundation/SxQuadTransform.h"

namespace
{
SxQuadTransform rectangleQuad()
{
    return SxQuadTransform(SxStrokePoint(0, 0), SxStrokePoint(0, 100), SxStrokePoint(200, 0),
                           SxStrokePoint(200, 100));
}
} // namespace

TEST(SxQuadTransform, MappingTable)
{
    struct Case
    {
        const char* name;
        SxQuadTransform quad;
        SxStrokePoint outputSize;
        bool toOutput;
        float x, y, ex, ey;
    };
    // The sides are 100 wide at y = 0 and 200 at y = 100, so at y = 50 the width is 150 and its
    // middle is x = 75. The mapping is bilinear; a perspective one would put the centre where the
    // diagonals cross, near (66.7, 33.3).
    const SxQuadTransform trapezoid(SxStrokePoint(0, 0), SxStrokePoint(0, 100), SxStrokePoint(100, 0),
                                    SxStrokePoint(200, 100));
    const Case cases[] = {
        {"centre to unit", rectangleQuad(), {1, 1}, true, 100, 50, 0.5f, 0.5f},
        {"unit corner back", rectangleQuad(), {1, 1}, false, 1, 1, 200, 100},
        {"centre to output size", rectangleQuad(), {400, 200}, true, 100, 50, 200, 100},
        {"output back", rectangleQuad(), {400, 200}, false, 100, 50, 50, 25},
        {"trapezoid bottom middle", trapezoid, {1, 1}, false, 0.5f, 1, 100, 100},
        {"trapezoid point to unit", trapezoid, {1, 1}, true, 100, 100, 0.5f, 1},
        {"trapezoid inner point", trapezoid, {1, 1}, true, 75, 50, 0.5f, 0.5f},
    };
    for (auto c : cases)
    {
        SCOPED_TRACE(c.name);
        c.quad.outputSize = c.outputSize;
        float x = c.x, y = c.y;
        if (c.toOutput)
            c.quad.mapToOutput(x, y);
        else
            c.quad.mapFromOutput(x, y);
        EXPECT_NEAR(x, c.ex, 1e-3f);
        EXPECT_NEAR(y, c.ey, 1e-3f);
    }
}

TEST(SxQuadTransform, CentreCornersAndContainment)
{
    SxQuadTransform quad = rectangleQuad();
    const SxStrokePoint centre = quad.getCentre();
    EXPECT_FLOAT_EQ(centre.x, 100);
    EXPECT_FLOAT_EQ(centre.y, 50);
    EXPECT_FALSE(quad.contains(SxStrokePoint(201, 50)));
    EXPECT_TRUE(quad.contains(SxStrokePoint(200, 100)));
    EXPECT_FLOAT_EQ(quad.getCorner(3).x, 200);
}

TEST(SxQuadTransform, SetCornerNeedsAnUpdate)
{
    SxQuadTransform quad = rectangleQuad();
    quad.setCorner(2, SxStrokePoint(400, 0));
    quad.setCorner(3, SxStrokePoint(400, 100));
    float x = 100, y = 50;
    quad.mapToOutput(x, y);
    EXPECT_NEAR(x, 0.5f, 1e-4f); // old coefficients still in use

    quad.update();
    // The point is set again because mapToOutput overwrote it.
    x = 100;
    y = 50;
    quad.mapToOutput(x, y);
    EXPECT_NEAR(x, 0.25f, 1e-4f);
}
