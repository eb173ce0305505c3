/*
 * Pins down the ellipse's geometry and the masks, outlines and colour layers drawn from it. Most
 * tests start from one ellipse whose numbers are easy to follow by hand, then compare points,
 * boxes or single pixels with values worked out from its radii and feather. Mask rendering adds
 * random dither, so those tests either accept a narrow band of values or fix the seed and compare
 * whole buffers. The dither comes from the system source unless the caller passes a generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <juce_core/juce_core.h>

#include "foundation/SxDetailEllipse.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr double halfPi = 1.5707963267948966;

// Spans x 50 to 150 and y 80 to 120 when not turned. The transform is updated last, after the
// centre, radii and orientation have been set.
SxDetailEllipse makeEllipse(double orientation = 0.0)
{
    SxDetailEllipse e;
    e.center = SxStrokePoint(100, 100);
    e.radii = SxStrokePoint(50, 20);
    e.orientation = orientation;
    e.feather = 0.4;
    e.updateTransform();
    return e;
}
} // namespace

TEST(SxDetailEllipse, ContainmentAndDistance)
{
    const SxDetailEllipse e = makeEllipse();
    // The edge itself counts as outside: 49 / 50 = 0.98 is in, 50 / 50 = 1 is out, and 21 / 20 =
    // 1.05 is out on the short axis.
    EXPECT_TRUE(e.contains(SxStrokePoint(149, 100)));
    EXPECT_FALSE(e.contains(SxStrokePoint(150, 100)));
    EXPECT_FALSE(e.contains(SxStrokePoint(100, 121)));
    // Distance is measured in radii, so 10 pixels down the 20 pixel axis gives 0.5.
    EXPECT_DOUBLE_EQ(e.getNormalisedDistance(SxStrokePoint(100, 110)), 0.5);

    // A quarter turn puts the 50 pixel radius on the y axis, so the two results swap.
    const SxDetailEllipse turned = makeEllipse(halfPi);
    EXPECT_TRUE(turned.contains(SxStrokePoint(100, 149)));
    EXPECT_FALSE(turned.contains(SxStrokePoint(149, 100)));
}

TEST(SxDetailEllipse, HandlesAndBounds)
{
    const SxDetailEllipse e = makeEllipse();
    // Handles run top, right, bottom, left.
    const float expected[4][2] = {{100, 80}, {150, 100}, {100, 120}, {50, 100}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(e.getHandlePoint(i).x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(e.getHandlePoint(i).y, expected[i][1]) << i;
    }
    // An index past the last handle gives the origin.
    EXPECT_FLOAT_EQ(e.getHandlePoint(4).x, 0);
    EXPECT_FLOAT_EQ(e.getHandlePoint(4).y, 0);
    // Right and bottom are inclusive pixel positions, hence 100 + 50 - 1 = 149 and 100 + 20 - 1 =
    // 119.
    EXPECT_EQ(e.getBounds(), SxFloatRect(50, 80, 149, 119));

    // Clockwise on screen: the right handle of a quarter-turned ellipse points down.
    const SxDetailEllipse turned = makeEllipse(halfPi);
    EXPECT_NEAR(turned.getHandlePoint(1).x, 100, 1e-4f);
    EXPECT_NEAR(turned.getHandlePoint(1).y, 150, 1e-4f);
}

// An ellipse wholly at negative coordinates gets its true box.
TEST(SxDetailEllipse, BoundsAtNegativeCoordinates)
{
    SxDetailEllipse e = makeEllipse();
    e.center = SxStrokePoint(-300, -200);
    e.updateTransform();
    // The same inclusive rule holds below zero: -300 + 50 - 1 = -251 and -200 + 20 - 1 = -181.
    EXPECT_EQ(e.getBounds(), SxFloatRect(-350, -220, -251, -181));
}

TEST(SxDetailEllipse, LocalAndWorldCoordinates)
{
    const SxDetailEllipse e = makeEllipse(0.7);
    for (int i = 0; i < 8; ++i)
    {
        // Eight steps of 0.8 reach 5.6 radians, just short of a full turn, so points on all sides
        // are tried.
        const double a = i * 0.8;
        SxStrokePoint p = e.getPointAtAngle(a);
        EXPECT_NEAR(e.getNormalisedDistance(p), 1.0, 1e-5);
        // Undoes centre, rotation and radii in place, which puts a point of the ellipse on the
        // unit circle at the same angle.
        e.worldToLocal(p);
        EXPECT_NEAR(p.x, std::cos(a), 1e-5);
        EXPECT_NEAR(p.y, std::sin(a), 1e-5);
    }
    // A box corner is one radius away on both local axes, so its distance is the square root of 1
    // + 1.
    EXPECT_NEAR(e.getNormalisedDistance(e.getBoxCorner(3)), std::sqrt(2.0), 1e-5);
    EXPECT_FLOAT_EQ(makeEllipse().getRadiusAtAngle(halfPi), 20.0f);
}

TEST(SxDetailEllipse, RescaleScalesRadiiWithoutOffset)
{
    SxDetailEllipse e;
    e.center = SxStrokePoint(500, 500);
    e.radii = SxStrokePoint(50, 20);
    // The smaller ratio, min(2, 1) = 1, scales both axes, and the spare 1000 pixels of width shift
    // the centre by 500. Radii are lengths, so they take the scale but not the shift.
    e.rescale(SxStrokePoint(2000, 1000), SxStrokePoint(1000, 1000), rescaleFitCentred);
    EXPECT_FLOAT_EQ(e.center.x, 1000);
    EXPECT_FLOAT_EQ(e.center.y, 500);
    EXPECT_FLOAT_EQ(e.radii.x, 50);
    EXPECT_FLOAT_EQ(e.radii.y, 20);

    // Stretching scales each axis by itself: 50 * 4000 / 2000 = 100 and 20 * 500 / 1000 = 10.
    e.rescale(SxStrokePoint(4000, 500), SxStrokePoint(2000, 1000), rescaleStretch);
    EXPECT_FLOAT_EQ(e.radii.x, 100);
    EXPECT_FLOAT_EQ(e.radii.y, 10);
}

TEST(SxDetailEllipse, MaskBandsWithDither)
{
    SxSystemRandom::setSeed(5);
    SxDetailEllipse e = makeEllipse();
    SxImageAlphaByte mask(220, 200);
    e.renderMask(mask, true, false);

    struct Band
    {
        int x, y, low, high;
    };
    // With feather 0.4 the fall-off runs from d = 0.4 to d = 1. At d = 0.7 it is half way, giving
    // 127.5; at d = 0.6 it is a third of the way, giving about 189. Each band leaves room for the
    // dither.
    const Band bands[] = {
        {100, 100, 253, 255}, // centre
        {135, 100, 126, 128}, // d = 0.7
        {150, 100, 0, 1},     // on the ellipse
        {5, 5, 0, 1},         // far outside
        {100, 88, 187, 190},  // d = 0.6: 255 * (1 - smoothstep(1 / 3))
    };
    for (const auto& b : bands)
    {
        const int v = mask.getValue(b.x, b.y);
        EXPECT_GE(v, b.low) << b.x << "," << b.y;
        EXPECT_LE(v, b.high) << b.x << "," << b.y;
    }
}

TEST(SxDetailEllipse, SameSeedGivesSameMask)
{
    SxDetailEllipse e = makeEllipse(0.3);
    SxImageAlphaByte first(200, 160), second(200, 160);
    SxSystemRandom::setSeed(77);
    e.renderMask(first, true, false);
    SxSystemRandom::setSeed(77);
    e.renderMask(second, true, false);
    EXPECT_EQ(std::memcmp(first.getData(), second.getData(), 200 * 160), 0);

    // The dither really varies between pixels of equal fall-off.
    bool varies = false;
    // The top row lies far outside the ellipse, where the fall-off is flat, so a difference here
    // can only come from the dither.
    for (int x = 1; x < 20; ++x)
        varies = varies || first.getValue(x, 0) != first.getValue(0, 0);
    EXPECT_TRUE(varies);
}

TEST(SxDetailEllipse, BoxOnlyMaskLeavesTheRestAlone)
{
    SxDetailEllipse e = makeEllipse();
    SxImageAlphaByte mask(220, 200);
    mask.fill(77);
    e.renderMask(mask, true, true);
    // These three pixels are the nearest neighbours of the box 50..149 by 80..119 on the left, top
    // and right. They keep the fill value, which shows that the box edges are exact.
    EXPECT_EQ(mask.getValue(49, 100), 77);
    EXPECT_EQ(mask.getValue(100, 79), 77);
    EXPECT_EQ(mask.getValue(150, 100), 77);
    EXPECT_GE(mask.getValue(100, 100), 253);

    // Wholly outside: the clipped box (rows 80..119) collapses onto the
    // nearest edge column.
    SxDetailEllipse outside = makeEllipse();
    outside.center = SxStrokePoint(-200, 100);
    SxImageAlphaByte other(50, 200);
    other.fill(77);
    outside.renderMask(other, true, true);
    for (int y = 0; y < 200; ++y)
    {
        if (y >= 80 && y <= 119)
            EXPECT_LE(other.getValue(0, y), 1) << y;
        else
            EXPECT_EQ(other.getValue(0, y), 77) << y;
        EXPECT_EQ(other.getValue(1, y), 77) << y;
    }
}

TEST(SxDetailEllipse, OutlineAndHandlesDrawing)
{
    SxDetailEllipse e = makeEllipse(0.4);
    SxImageAlphaByte outline(220, 200);
    e.drawOutline(outline, false);
    SxImageRgbaBytes rgba(220, 200);
    e.drawOutlineRgba(rgba, false);
    e.drawHandles(rgba, false, 3, 5, true);

    // Every drawn outline pixel lies close to the ellipse.
    int drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 220; ++x)
            if (outline.getValue(x, y) == 255)
            {
                ++drawn;
                EXPECT_NEAR(e.getNormalisedDistance(SxStrokePoint(x, y)), 1.0, 0.12) << x << "," << y;
            }
    EXPECT_GT(drawn, 150);

    // The centre dot is white with a black ring; handles are white.
    EXPECT_EQ(rgba.getPixel(100, 100).toWord(), 0xffffffffu);
    // Four pixels from the centre falls between the 3 and 5 passed to drawHandles. Alpha is the
    // low byte of the word, so this value is opaque black.
    EXPECT_EQ(rgba.getPixel(104, 100).toWord(), 0x000000ffu);
    const SxStrokePoint top = e.getHandlePoint(0);
    EXPECT_EQ(rgba.getPixel(static_cast<int>(top.x), static_cast<int>(top.y)).toWord(), 0xffffffffu);

    // Passing true erases: the same path is drawn with 0, so no pixel of the earlier outline may
    // remain.
    e.drawOutline(outline, true);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 220; ++x)
            ASSERT_EQ(outline.getValue(x, y), 0) << x << "," << y;
}

TEST(SxDetailEllipse, ColourIsStrongestOutsideUnlessInverted)
{
    SxDetailEllipse e = makeEllipse();
    SxImageRgbaBytes image(220, 200);
    e.renderColour(image, SxRgbaPixel{255, 200, 0, 0}.toWord(), false);
    EXPECT_EQ(image.getPixel(100, 100).alpha, 0);
    EXPECT_EQ(image.getPixel(5, 5).alpha, 255);
    EXPECT_EQ(image.getPixel(5, 5).red, 200);

    SxImageRgbaBytes inverted(220, 200);
    e.renderColour(inverted, SxRgbaPixel{255, 200, 0, 0}.toWord(), true);
    EXPECT_EQ(inverted.getPixel(100, 100).alpha, 255);
    EXPECT_EQ(inverted.getPixel(5, 5).alpha, 0);
}

TEST(SxDetailEllipse, ACallersGeneratorGivesItsOwnRepeatableDither)
{
    SxDetailEllipse e = makeEllipse(0.3);
    SxImageAlphaByte first(200, 160), second(200, 160), rows(200, 160);
    // Three generators with one seed, because each rendering uses up its own sequence and a shared
    // one would give the second mask different dither.
    juce::Random a(9), b(9), c(9);
    SxSystemRandom::setSeed(1);
    e.renderMask(first, true, false, a);
    SxSystemRandom::setSeed(2); // the system source plays no part
    e.renderMask(second, true, false, b);
    EXPECT_EQ(std::memcmp(first.getData(), second.getData(), 200 * 160), 0);

    // A row range is that part of the whole rendering; other rows stay.
    rows.fill(77);
    // The end row is exclusive, so row 100 keeps its fill. Starting at row 0 with a fresh
    // generator draws the same random numbers as the whole rendering did for those rows.
    e.renderMaskRows(rows, true, 0, 100, c);
    EXPECT_EQ(std::memcmp(rows.getData(), first.getData(), 200 * 100), 0);
    EXPECT_EQ(rows.getValue(100, 100), 77);
    EXPECT_EQ(rows.getValue(0, 159), 77);
}
