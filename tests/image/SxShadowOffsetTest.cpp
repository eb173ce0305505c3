// The shadow displacement of a light and the value range of a height plane,
// which every shadow renderer takes its march length from.
#include <gtest/gtest.h>

#include <cmath>

#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxShading.h"

namespace
{
// Azimuth counts in turns: 0 points along +x, 0.25 along +y and 0.5 along -x.
struct OffsetCase
{
    const char* what;
    float azimuth, elevation, lowerModifier, upperModifier, height;
    float expectedX, expectedY;
};
} // namespace

// In the first row e = 0.35 + 0.65 * 0.5 = 0.675, so the length is 4 * tan(0.325 * pi / 2), about
// 2.24. In the last, the upper modifier 0 pulls e down to 0 at full elevation, where the tangent
// grows without bound, and the cap gives 3 * 10 = 30.
TEST(SxShadowOffset, FollowsAzimuthAndElevationWithTheLengthCapped)
{
    // e = max(lower, 0.35) + (upper - max(lower, 0.35)) * elevation;
    // length = height * min(tan((1 - e) * pi / 2), 10).
    const OffsetCase cases[] = {
        {"half-high light along +x", 0.0f, 0.5f, 0.0f, 1.0f, 4.0f, 4.0f * std::tan(0.325f * 1.570796f), 0.0f},
        {"horizon light, lower modifier raised to 0.35", 0.25f, 0.0f, 0.0f, 1.0f, 2.0f, 0.0f,
         2.0f * std::tan(0.65f * 1.570796f)},
        {"overhead light casts nothing", 0.5f, 1.0f, 0.0f, 1.0f, 5.0f, 0.0f, 0.0f},
        {"very low light capped at ten heights", 0.5f, 1.0f, 0.35f, 0.0f, 3.0f, -30.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        SxShading shading;
        auto& light = *shading.lights[0];
        light.azimuth = c.azimuth;
        light.elevation = c.elevation;
        light.lightElevationLowerModifier = c.lowerModifier;
        light.lightElevationUpperModifier = c.upperModifier;
        // The point is input as well as output: getShadowOffset subtracts what it receives, so the
        // table holds for a start at the origin.
        SxStrokePoint offset;
        shading.getShadowOffset(offset, c.height, 0);
        EXPECT_NEAR(offset.x, c.expectedX, 1e-4f);
        EXPECT_NEAR(offset.y, c.expectedY, 1e-4f);
    }
}

TEST(SxShadowOffset, SubtractsTheIncomingPointAndPicksTheNamedLight)
{
    SxShading shading;
    shading.lights.push_back(std::make_unique<SxLight>(0.25f, 0.0f, SxRgbaPixel{}));
    // Elevation 0 makes e 0.35 and the displacement about (0, 3.26); less the incoming (1, 2) that
    // leaves about (-1, 1.26).
    SxStrokePoint offset(1.0f, 2.0f);
    shading.getShadowOffset(offset, 2.0f, 1);
    EXPECT_NEAR(offset.x, -1.0f, 1e-4f);
    EXPECT_NEAR(offset.y, 2.0f * std::tan(0.65f * 1.570796f) - 2.0f, 1e-4f);
}

// A fresh SxShading holds one light, so index 1 is already past the end. getLight answers such an
// index with the last light, but getShadowOffset must not fall back that way.
TEST(SxShadowOffset, AnIndexNamingNoLightLeavesThePoint)
{
    SxShading shading;
    for (const int index : {-1, 1, 7})
    {
        SxStrokePoint offset(3.0f, -4.0f);
        shading.getShadowOffset(offset, 10.0f, index);
        EXPECT_EQ(offset.x, 3.0f) << index;
        EXPECT_EQ(offset.y, -4.0f) << index;
    }
    shading.clearLights();
    SxStrokePoint offset(3.0f, -4.0f);
    shading.getShadowOffset(offset, 10.0f, 0);
    EXPECT_EQ(offset.x, 3.0f);
    EXPECT_EQ(offset.y, -4.0f);
}

TEST(SxFloatPlaneRange, CoversEveryValueAndAnEmptyPlaneGivesTheStartValues)
{
    SxFloatPlane plane(3, 2);
    const float values[] = {0.5f, -2.0f, 7.25f, 1.0f, 0.0f, 3.0f};
    for (int i = 0; i < 6; ++i)
        plane.setValue(i % 3, i / 3, values[i]);
    const auto range = plane.getRange();
    EXPECT_EQ(range.x, -2.0f);
    EXPECT_EQ(range.y, 7.25f);
    EXPECT_EQ(range.pressure, 1.0f);

    const SxFloatPlane flat(4, 4);
    EXPECT_EQ(flat.getRange().x, 0.0f);
    EXPECT_EQ(flat.getRange().y, 0.0f);

    // With no value to replace the start values, the minimum stays above the maximum.
    const SxFloatPlane empty;
    EXPECT_EQ(empty.getRange().x, 65535.0f);
    EXPECT_EQ(empty.getRange().y, -65535.0f);
}

TEST(SxFloatPlaneFromAlpha, FillsTheCommonAreaAsFractions)
{
    SxImageAlphaByte alpha(3, 2);
    alpha.setValue(0, 0, 255);
    // A byte v becomes v / 255, so 51 gives 0.2 and 102 gives 0.4.
    alpha.setValue(2, 1, 51);
    alpha.setValue(1, 1, 102);

    SxFloatPlane same(3, 2);
    same.setFromAlpha(alpha);
    EXPECT_EQ(same.getValue(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(same.getValue(2, 1), 0.2f);
    EXPECT_EQ(same.getValue(1, 0), 0.0f);

    // A wider, shorter plane takes the positions both hold and keeps the rest.
    SxFloatPlane wide(4, 1);
    wide.setValue(3, 0, 9.0f);
    wide.setFromAlpha(alpha);
    EXPECT_EQ(wide.getValue(0, 0), 1.0f);
    EXPECT_EQ(wide.getValue(3, 0), 9.0f);
    // A narrower plane reads each row at its own positions, not packed rows.
    SxFloatPlane narrow(2, 2);
    // Position (1, 1) is index 4 in the alpha's rows of three, which holds 102; counting by the
    // plane's own width would read index 3, a 0.
    narrow.setFromAlpha(alpha);
    EXPECT_FLOAT_EQ(narrow.getValue(1, 1), 0.4f);
}
