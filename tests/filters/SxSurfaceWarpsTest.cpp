/*
 * Tests height-driven warps at two levels: single sample positions displaced around a centre, and
 * whole pictures warped through a height plane. The position tests look at direction and limits,
 * while the picture tests compare copies of one random image byte for byte.
 */
#include <gtest/gtest.h>

#include "filters/SxSurfaceWarps.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMaterial.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
SxStrokePoint point(float x, float y)
{
    SxStrokePoint p;
    p.x = x;
    p.y = y;
    return p;
}

SxFloatPlane filledPlane(int w, int h, float v)
{
    SxFloatPlane p(w, h);
    for (long i = 0; i < static_cast<long>(w) * h; ++i)
        p.data[i] = v;
    return p;
}
} // namespace

// A positive height pulls sample positions toward the centre (the middle is
// enlarged), a negative one pushes them away; the centre itself never moves;
// positions stay on the plane.
TEST(SxSurfaceWarpsTest, DisplacementMovesTowardOrAwayFromTheCentre)
{
    const SxFloatPlane up = filledPlane(100, 80, 0.1f), down = filledPlane(100, 80, -0.1f);
    float x = 90.0f, y = 10.0f;
    displaceTowardCentre(x, y, point(50, 40), up, 1.0f);
    EXPECT_LT(x, 90.0f);
    EXPECT_GT(y, 10.0f);
    // The call changes x and y in place, so they are set afresh before each one.
    x = 90.0f, y = 10.0f;
    displaceTowardCentre(x, y, point(50, 40), down, 1.0f);
    EXPECT_GT(x, 90.0f);
    EXPECT_LT(y, 10.0f);
    x = 50.0f, y = 40.0f;
    displaceTowardCentre(x, y, point(50, 40), up, 5.0f);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 40.0f);
    // The corner would be pushed outward, and a strength of 50 makes any missing limit at the
    // plane's edge show.
    x = 99.0f, y = 0.0f;
    displaceTowardCentre(x, y, point(50, 40), down, 50.0f);
    EXPECT_EQ(x, 99.0f);
    EXPECT_EQ(y, 0.0f);
}

// Zero heights or zero strength leave the picture; a warp gives the same
// bytes on one thread and on many.
TEST(SxSurfaceWarpsTest, WarpsKeepFlatPicturesAndSplitAlike)
{
    const SxImageRgbaBytes start = makeOpaqueRandomImage(90, 70, 4);
    const SxFloatPlane zero(90, 70);
    SxFloatPlane bump(90, 70);
    // The heights form a bowl, 0 at (45, 35) and growing with squared distance: the corner (0, 0)
    // gets 0.002 * 3250 / 100 = 0.065.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
            bump.setValue(x, y, 0.002f * static_cast<float>((x - 45) * (x - 45) + (y - 35) * (y - 35)) / 100.0f);
    // none keeps the material's default strength, which has to act as zero for the weak picture to
    // stay unchanged.
    SxMaterial strong, none;
    strong.displacementStrength = 3.0f;

    SxImageRgbaBytes flat(start), weak(start), displaced(start);
    renderPerspective(flat, zero, strong, point(45, 35));
    renderPerspective(weak, bump, none, point(45, 35));
    applyMaterialDisplacement(displaced, zero, strong);
    EXPECT_TRUE(sameBytes(flat, start));
    EXPECT_TRUE(sameBytes(weak, start));
    EXPECT_TRUE(sameBytes(displaced, start));

    SxImageRgbaBytes one(start), many(start), moved(start);
    sxSetWorkerThreadCount(1);
    renderPerspective(one, bump, strong, point(30, 20));
    sxSetWorkerThreadCount(0);
    renderPerspective(many, bump, strong, point(30, 20));
    applyMaterialDisplacement(moved, bump, strong);
    // Without this check, a warp that did nothing would pass the comparison of thread counts
    // below.
    EXPECT_FALSE(sameBytes(one, start));
    EXPECT_TRUE(sameBytes(one, many));
    EXPECT_FALSE(sameBytes(moved, start));
    // The height at (30, 20) is 0.009, not zero, so this pixel stays because it is the centre and
    // not because the plane is flat there.
    EXPECT_EQ(one.getPixel(30, 20).toWord(), start.getPixel(30, 20).toWord());
}
