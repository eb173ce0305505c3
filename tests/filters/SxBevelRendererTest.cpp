// The bevel cut-out renderer: the four styles, the rim mask, the height field
// of style 0 and sizes that do not match.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "filters/SxBevelRenderer.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/TestImages.h"

namespace
{
constexpr int side = 64;
const SxRgbaPixel paper = SxRgbaPixel::fromArgb(255, 120, 120, 120);
const SxRgbaPixel edge = SxRgbaPixel::fromArgb(255, 250, 250, 240);

std::unique_ptr<SxImageAlphaByte> squareShape()
{
    auto shape = std::make_unique<SxImageAlphaByte>(side, side);
    shape->fillRect({12.0f, 12.0f, 51.0f, 51.0f}, 255);
    return shape;
}

struct BevelRun
{
    SxImageRgbaBytes target{side, side};
    std::unique_ptr<SxImageAlphaByte> shape = squareShape();
    SxImageAlphaByte rim{side, side};
    SxFloatPlane heights{side, side};

    BevelRun(const SxImageRgbaBytes& source, int style, float size = 0.5f, int seed = 1, float scale = 1.0f,
             const SxShading* lights = nullptr)
    {
        target.fill(paper);
        renderBevel(target, source, *shape, &heights, &rim, size, 0.5f, edge, seed, style, 2.0f, scale, false, lights);
    }
};
} // namespace

TEST(SxBevelRenderer, StylesDrawTheBorderAroundTheCutOut)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 4);
    for (const int style : {0, 1, 2})
    {
        SCOPED_TRACE(style);
        const BevelRun run(photo, style);
        // Outside the shape's reach the paper stays; the middle shows the photo.
        EXPECT_EQ(run.target.getPixel(1, 1), paper);
        EXPECT_EQ(run.target.getPixel(32, 32), photo.getPixel(32, 32));
        // A border in the edge colour, and the rim mask holding it alone: 0
        // wherever the inner cut-out covers it.
        int edgePixels = 0, rimPixels = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                edgePixels += nearColour(run.target.getPixel(x, y), edge, 12) ? 1 : 0;
                rimPixels += run.rim.getValue(x, y) > 0 ? 1 : 0;
            }
        EXPECT_GT(edgePixels, 10);
        EXPECT_GT(rimPixels, 40);
        EXPECT_EQ(run.rim.getValue(32, 32), 0);
        // The shape comes back as the coverage of the result.
        EXPECT_EQ(run.shape->getValue(32, 32), 255);
        EXPECT_EQ(run.shape->getValue(1, 1), 0);
    }
}

TEST(SxBevelRenderer, TornStylesFollowTheSeedAndStraightOnesDoNot)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 5);
    EXPECT_FALSE(sameBytes(BevelRun(photo, 2, 0.5f, 1).target, BevelRun(photo, 2, 0.5f, 2).target));
    EXPECT_TRUE(sameBytes(BevelRun(photo, 2, 0.5f, 3).target, BevelRun(photo, 2, 0.5f, 3).target));
    EXPECT_TRUE(sameBytes(BevelRun(photo, 1, 0.5f, 1).target, BevelRun(photo, 1, 0.5f, 2).target));
}

TEST(SxBevelRenderer, StyleZeroFillsTheHeightsWithoutALight)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 6);
    const BevelRun run(photo, 0);
    const auto range = run.heights.getRange();
    EXPECT_EQ(range.x, 0.0f);
    // Heights lie along the edge (times the height factor 2), none far outside.
    EXPECT_GT(range.y, 0.5f);
    EXPECT_LE(range.y, 2.0f);
    EXPECT_EQ(run.heights.getValue(0, 0), 0.0f);
    const BevelRun straight(photo, 1);
    EXPECT_EQ(straight.heights.getRange().y, 0.0f);
}

TEST(SxBevelRenderer, PlainStyleCutsOutAndATinyStraightBevelShowsNoBorder)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 7);
    // Style 3 replaces every target pixel: an all-zero shape clears it.
    SxImageRgbaBytes target(side, side);
    target.fill(paper);
    SxImageAlphaByte none(side, side);
    renderBevel(target, photo, none, nullptr, nullptr, 0.5f, 0.5f, edge, 1, 3, 1.0f, 1.0f);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(target.getPixel(x, y).alpha, 0) << x << "," << y;

    // Size 0 at a scale below 1/6: the inner radius truncates to 0, so the
    // shape shows the photo to its edge with no border.
    const BevelRun tiny(photo, 1, 0.0f, 1, 0.15f);
    EXPECT_EQ(tiny.target.getPixel(12, 12), photo.getPixel(12, 12));
    EXPECT_EQ(tiny.target.getPixel(11, 11), paper);
    EXPECT_EQ(valuesOf(tiny.rim), std::vector<int>(side * side, 0));
}

TEST(SxBevelRenderer, MismatchedSizesDrawNothing)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 8);
    const SxImageRgbaBytes small = makeOpaqueRandomImage(side / 2, side, 8);
    auto shape = squareShape();
    SxImageRgbaBytes target(side, side);
    target.fill(paper);
    SxImageAlphaByte smallRim(side, side / 2);
    renderBevel(target, small, *shape, nullptr, nullptr, 0.5f, 0.5f, edge, 1, 1, 1.0f, 1.0f);
    renderBevel(target, photo, *shape, nullptr, &smallRim, 0.5f, 0.5f, edge, 1, 1, 1.0f, 1.0f);
    SxImageAlphaByte empty;
    renderBevel(target, photo, empty, nullptr, nullptr, 0.5f, 0.5f, edge, 1, 3, 1.0f, 1.0f);
    EXPECT_EQ(target.getPixel(32, 32), paper);
    EXPECT_EQ(shape->getValue(32, 32), 255);
}

TEST(SxBevelRenderer, SettingsThatAreNotNumbersDrawNothingAndHugeOnesStayBounded)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 9);
    const float nan = std::nanf("");
    struct Case
    {
        const char* what;
        float size, roughness, heightFactor, scale;
    };
    for (const Case& c : {Case{"size", nan, 0.5f, 1.0f, 1.0f}, Case{"roughness", 0.5f, nan, 1.0f, 1.0f},
                          Case{"height", 0.5f, 0.5f, nan, 1.0f}, Case{"scale", 0.5f, 0.5f, 1.0f, nan}})
    {
        auto shape = squareShape();
        SxImageRgbaBytes target(side, side);
        target.fill(paper);
        renderBevel(target, photo, *shape, nullptr, nullptr, c.size, c.roughness, edge, 1, 0, c.heightFactor, c.scale);
        EXPECT_EQ(target.getPixel(32, 32), paper) << c.what;
    }
    // A size far beyond the picture: radii capped at its side, no overflow.
    const BevelRun huge(photo, 0, 1e30f);
    EXPECT_EQ(huge.heights.width, side);
}

// With a light set, style 0 lights its raised edge through the rim mask: the
// border changes, nothing outside the rim does, and the caller's light set is
// left as it was.
TEST(SxBevelRenderer, StyleZeroLightsItsEdgeThroughTheRim)
{
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(side, side, 4);
    SxShading lights;
    const float normalDepth = lights.normalDepth;
    const BevelRun plain(photo, 0), lit(photo, 0, 0.5f, 1, 1.0f, &lights);
    EXPECT_EQ(lights.normalDepth, normalDepth);
    EXPECT_TRUE(sameBytes(plain.rim, lit.rim));
    int changedOnRim = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const bool changed = !(plain.target.getPixel(x, y) == lit.target.getPixel(x, y));
            if (plain.rim.getValue(x, y) == 0)
            {
                ASSERT_FALSE(changed) << x << "," << y;
            }
            changedOnRim += changed ? 1 : 0;
        }
    EXPECT_GT(changedOnRim, 50);
}
