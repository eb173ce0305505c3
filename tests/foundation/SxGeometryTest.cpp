/*
 * Checks the point, interpolation, blending and rectangle helpers against small cases worked out
 * by hand. Two conventions run through the rectangle tests: right and bottom edges are inclusive,
 * so a width is right - left + 1, and a default-constructed rectangle is a special empty value,
 * distinct from one with four zeros. Table-driven cases print their mode or source on failure, and
 * the random test compares two generators with equal seeds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "foundation/SxGeometry.h"
#include "tests/support/GeometryExpectations.h"

TEST(SxStrokePoint, RescaleFollowsItsMode)
{
    struct Case
    {
        int mode;
        SxStrokePoint newSize, oldSize, point, expected;
    };
    // Unknown modes leave the point alone. From 700 x 250 to 1400 x 1000 the ratios are 2 and 4:
    // stretch uses each on its own axis, fill takes 4 for both, fit takes 2. Fit-centred also adds
    // half the spare room: in the last case the scale is 0.5 and the y offset (1000 - 500) / 2 =
    // 250, so y = 500 * 0.5 + 250 = 500.
    const Case cases[] = {
        {0, {1400, 1000}, {700, 250}, {350, 125}, {350, 125}},
        {5, {1400, 1000}, {700, 250}, {350, 125}, {350, 125}},
        {rescaleStretch, {1400, 1000}, {700, 250}, {350, 125}, {700, 500}},
        {rescaleFill, {1400, 1000}, {700, 250}, {350, 125}, {1400, 500}},
        {rescaleFit, {1400, 1000}, {700, 250}, {350, 125}, {700, 250}},
        {rescaleFitCentred, {700, 250}, {700, 250}, {350, 125}, {350, 125}},
        {rescaleFitCentred, {2000, 1000}, {1000, 1000}, {500, 500}, {1000, 500}},
        {rescaleFitCentred, {1000, 1000}, {2000, 1000}, {1000, 500}, {500, 500}},
    };
    for (const auto& c : cases)
    {
        SxStrokePoint p = c.point;
        p.pressure = 0.5f;
        p.rescale(c.newSize, c.oldSize, c.mode);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << "mode " << c.mode;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << "mode " << c.mode;
        EXPECT_EQ(p.pressure, 0.5f) << "pen fields ride along";
    }
}

TEST(SxStrokePoint, PointHelpers)
{
    const SxStrokePoint p(3, 4);
    EXPECT_FLOAT_EQ(p.getLength(), 5.0f);
    EXPECT_FLOAT_EQ(p.getDistanceFrom({0, 0}), 5.0f);
    EXPECT_FLOAT_EQ(p.getDistanceSquaredFrom({0, 0}), 25.0f);
    // The line is the x axis, so the distance is just y.
    EXPECT_FLOAT_EQ(p.getDistanceToLine({0, 0}, {10, 0}), 4.0f);

    // Clockwise gives (y, -x) and the other way (-y, x), both with the length of the original.
    const auto clockwise = p.getPerpendicular(true);
    const auto counter = p.getPerpendicular(false);
    EXPECT_EQ(clockwise.x, 4.0f);
    EXPECT_EQ(clockwise.y, -3.0f);
    EXPECT_EQ(counter.x, -4.0f);
    EXPECT_EQ(counter.y, 3.0f);
    EXPECT_EQ(clockwise.pressure, 1.0f);

    SxStrokePoint r(2, 1);
    // The offset from the pivot is (1, 0); a quarter turn makes it (0, 1), which lands on (1, 2).
    r.rotateAround(static_cast<float>(M_PI / 2), {1, 1});
    EXPECT_NEAR(r.x, 1.0f, 1e-6);
    EXPECT_NEAR(r.y, 2.0f, 1e-6);

    SxStrokePoint c(-5, 50);
    c.clampTo({0, 0, 9, 9});
    EXPECT_EQ(c.x, 0.0f);
    EXPECT_EQ(c.y, 9.0f);

    // The vector is scaled in place and its former length returned: 5, leaving 3 / 5 and 4 / 5.
    float v[3] = {3, 0, 4};
    EXPECT_FLOAT_EQ(normalizeVector3(v), 5.0f);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

TEST(SxGeometry, InterpolateCubicPassesThroughInnerSamples)
{
    // At t = 0 and t = 1 the curve must hit the second and third samples whatever the outer two
    // are, or neighbouring segments would not join.
    const float samples[][4] = {{0, 10, 20, 30}, {5, -3, 100, 7}, {255, 0, 255, 0}, {42, 42, 42, 42}};
    for (const auto& s : samples)
    {
        EXPECT_FLOAT_EQ(interpolateCubic(0.0f, s[0], s[1], s[2], s[3]), s[1]);
        EXPECT_FLOAT_EQ(interpolateCubic(1.0f, s[0], s[1], s[2], s[3]), s[2]);
    }
    // Steps of 0.125 are exact in binary, so the loop really reaches t = 1.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f)
        EXPECT_FLOAT_EQ(interpolateCubic(t, 42, 42, 42, 42), 42.0f);

    // The point overload writes x and y only; the pressure already in the output stays.
    SxStrokePoint out(0, 0, 0.25f, 0, 0, 0);
    interpolateCubic(out, {0, 0}, {1, 2}, {3, 4}, {5, 6}, 1.0f);
    EXPECT_FLOAT_EQ(out.x, 3.0f);
    EXPECT_FLOAT_EQ(out.y, 4.0f);
    EXPECT_EQ(out.pressure, 0.25f);
}

TEST(SxGeometry, BlendPixelOver)
{
    struct Case
    {
        std::uint8_t dst[4];
        std::uint32_t src;
        std::uint8_t expected[4];
    };
    // Destination bytes run alpha, blue, green, red, which is the source word from its low byte
    // up. Colours are not premultiplied: over an empty pixel the result keeps 0x40, 0x30, 0x20 in
    // full and only alpha becomes 128.
    const Case cases[] = {
        {{255, 0, 0, 0}, 0xffffff80u, {255, 128, 128, 128}},  // half white over opaque black
        {{200, 1, 2, 3}, 0x40302000u, {200, 1, 2, 3}},        // transparent source
        {{200, 1, 2, 3}, 0x403020ffu, {255, 0x20, 0x30, 0x40}}, // opaque source is copied
        {{0, 9, 9, 9}, 0x40302080u, {128, 0x20, 0x30, 0x40}},  // over nothing: the source
    };
    for (const auto& c : cases)
    {
        std::uint8_t dst[4] = {c.dst[0], c.dst[1], c.dst[2], c.dst[3]};
        blendPixelOver(dst, c.src);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dst[i], c.expected[i]) << "byte " << i << " of source " << std::hex << c.src;
    }
}

TEST(SxFloatRect, EmptinessAndContainment)
{
    const SxFloatRect empty;
    EXPECT_TRUE(empty.isEmptyValue());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(SxFloatRect(0, 0, 0, 0).isEmpty());
    EXPECT_FALSE(SxFloatRect(0, 0, 0, 0).isEmptyValue());
    for (const SxStrokePoint p : {SxStrokePoint(0, 0), SxStrokePoint(1, 1), SxStrokePoint(-1, 3)})
    {
        // A rectangle of four zeros holds not even its own corner, although edges count as inside
        // for a rectangle with area.
        EXPECT_FALSE(empty.contains(p));
        EXPECT_FALSE(SxFloatRect(0, 0, 0, 0).contains(p));
    }
    EXPECT_TRUE(SxFloatRect(0, 0, 9, 9).contains({9, 0}));
    EXPECT_FALSE(SxFloatRect(0, 0, 9, 9).contains({9.5f, 0}));
}

TEST(SxFloatRect, ExtendClipAndFit)
{
    SxFloatRect r;
    r.extendToInclude({5, 7});
    expectRect(r, 5, 7, 5, 7);
    r = SxFloatRect(0, 0, 0, 0); // only the exact empty value restarts
    r.extendToInclude({5, 7});
    expectRect(r, 0, 0, 5, 7);

    r = SxFloatRect();
    // Clipping the empty value yields the whole clip area and reports success.
    EXPECT_TRUE(r.clipTo({0, 0, 99, 99}));
    expectRect(r, 0, 0, 99, 99);
    r = SxFloatRect(0, 0, 10, 10);
    // With no overlap the result is false and the rectangle collapses onto the nearest corner of
    // the clip area.
    EXPECT_FALSE(r.clipTo({20, 20, 30, 30}));
    expectRect(r, 20, 20, 20, 20);

    r = SxFloatRect(0, 0, 200, 100);
    // The scale is 100 / 200 = 0.5, so the height becomes 50 and (100 - 50) / 2 = 25 is left above
    // it. A rectangle of zero width, further down, has no ratio to fit and is left as it was.
    r.fitCentredInto({0, 0, 100, 100});
    expectRect(r, 0, 25, 100, 75);
    r = SxFloatRect(0, 0, 100, 200);
    r.fitCentredInto({0, 0, 100, 100});
    expectRect(r, 25, 0, 75, 100);
    r = SxFloatRect(3, 0, 3, 50);
    r.fitCentredInto({0, 0, 100, 100});
    expectRect(r, 3, 0, 3, 50);
}

TEST(SxFloatRect, UnionWith)
{
    SxFloatRect r; // the empty value takes the other's values
    r.unionWith({4, 5, 6, 7});
    expectRect(r, 4, 5, 6, 7);
    r.unionWith({-2, 6, 5, 20});
    expectRect(r, -2, 5, 6, 20);
    r.unionWith(SxFloatRect()); // uniting with nothing changes nothing
    expectRect(r, -2, 5, 6, 20);

    r = SxFloatRect(0, 0, 0, 0); // a real rectangle here, not an empty one
    r.unionWith({10, 10, 12, 12});
    expectRect(r, 0, 0, 12, 12);
}

TEST(SxFloatRect, RandomBorderPointIsOnTheBorderAndRepeatable)
{
    const SxFloatRect r(10, 20, 19, 24); // 10 x 5
    juce::Random a(1234), b(1234);
    for (int i = 0; i < 200; ++i)
    {
        // Points are relative to the rectangle's own top left corner, not to its position at (10,
        // 20), so x runs from 0 to 10 and y from 0 to 5.
        const auto p = r.getRandomBorderPoint(a);
        const auto q = r.getRandomBorderPoint(b);
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_TRUE(p.x == 0.0f || p.x == 10.0f || p.y == 0.0f || p.y == 5.0f) << p.x << "," << p.y;
        EXPECT_TRUE(p.x >= 0.0f && p.x <= 10.0f && p.y >= 0.0f && p.y <= 5.0f);
    }
}

TEST(SxFloatRect, FrameworkRectanglesTakeTheInclusiveSizeAndExpandSkipsEmpties)
{
    const SxFloatRect r(10.5f, -3.5f, 20.25f, 5.75f);
    // The width is 20.25 - 10.5 + 1 = 10.75 and the height 5.75 + 3.5 + 1 = 10.25, both cut to 10.
    EXPECT_EQ(r.toRectangleFloat(), juce::Rectangle<float>(10.5f, -3.5f, 10.0f, 10.0f));
    // Left and top truncated toward zero; widths from the float span.
    EXPECT_EQ(r.toRectangleInt(), juce::Rectangle<int>(10, -3, 10, 10));
    EXPECT_EQ(SxFloatRect::ofImage(4, 3).toRectangleInt(), juce::Rectangle<int>(0, 0, 4, 3));
    // The empty value does not overflow.
    const auto empty = SxFloatRect().toRectangleInt();
    EXPECT_EQ(empty.getX(), 50000);
    EXPECT_LE(empty.getWidth(), 0);

    auto grown = r;
    grown.expand(2.0f);
    EXPECT_EQ(grown, SxFloatRect(8.5f, -5.5f, 22.25f, 7.75f));
    // Growing four zeros by 5 would give a rectangle with area, so empties must be skipped.
    for (auto still : {SxFloatRect(), SxFloatRect(0, 0, 0, 0)})
    {
        auto copy = still;
        copy.expand(5.0f);
        EXPECT_EQ(copy, still);
    }
}
