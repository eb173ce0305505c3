#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "foundation/SxPropertySet.h"
#include "image/SxStroke.h"
#include "image/SxStrokePointStorage.h"
#include "tests/support/ImageComparison.h"

namespace
{
SxStroke strokeOf(std::vector<SxStrokePoint> points, float diameter, float opacity, int style = 0)
{
    SxStroke stroke(points, SxRgbaPixel{255, 1, 2, 3}, opacity);
    stroke.setDiameter(diameter);
    stroke.strokeStyle = style;
    return stroke;
}

// The mask one dab of a fresh brush of that size (softness 0.5) paints.
SxImageAlphaByte* referenceDab(int w, int h, SxStrokePoint point, int size, std::uint8_t opacity)
{
    auto* mask = new SxImageAlphaByte(w, h);
    SxBrush brush(size, 0.5f, 1.0f);
    brush.buildDab();
    mask->paintBrushDab(nullptr, point, opacity, brush);
    return mask;
}
} // namespace

TEST(SxStroke, ConstructorsGiveTheRecordedDefaults)
{
    const SxStroke plain;
    EXPECT_TRUE(plain.line.empty());
    EXPECT_EQ(plain.getColor(), (SxRgbaPixel{255, 255, 255, 255}));
    EXPECT_EQ(plain.getOpacity(), 1.0f);
    EXPECT_EQ(plain.getDiameter(), 10.0f);
    EXPECT_EQ(plain.getSoftness(), 1.0f);
    EXPECT_EQ(plain.strokeStyle, 0);

    SxStrokePointList points = {{1, 2}, {3, 4}};
    const SxStroke taken(points, SxRgbaPixel{9, 8, 7, 6}, 0.25f);
    EXPECT_TRUE(points.empty());
    ASSERT_EQ(taken.line.size(), 2u);
    EXPECT_EQ(taken.line[1].y, 4.0f);
    EXPECT_EQ(taken.getColor(), (SxRgbaPixel{9, 8, 7, 6}));
    EXPECT_EQ(taken.getOpacity(), 0.25f);
    EXPECT_EQ(taken.getDiameter(), 10.0f);
    EXPECT_EQ(taken.getSoftness(), 1.0f);
    EXPECT_EQ(taken.strokeStyle, 0);
}

// A painting stroke's opacity byte: opacity x 255 up to 1, else the opacity
// itself, never wrapping past 255. A lone dab of the full-core brush on an
// empty mask leaves exactly that byte at its centre, and the whole dab is the
// brush's of the whole diameter with softness 0.5.
TEST(SxStroke, PaintingUsesTheOpacityByteAndTheWholeDiameter)
{
    struct Case
    {
        float opacity;
        int expectedByte;
    };
    const Case cases[] = {{0.5f, 127}, {200.0f, 200}, {1.0f, 255}, {300.0f, 255}, {1000.0f, 255},
                          {-1.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.opacity);
        SxImageAlphaByte mask(30, 30);
        mask.paintStrokeList({strokeOf({{15, 15}}, 12.7f, c.opacity)});
        EXPECT_EQ(mask.getValue(15, 15), c.expectedByte);
        SxHeld<SxImageAlphaByte> expected(referenceDab(30, 30, {15, 15}, 12, std::uint8_t(c.expectedByte)));
        EXPECT_TRUE(sameBytes(mask, *expected));
    }

    // Strokes of other diameters in one list each get their own brush, also
    // after a call that left a brush of another size behind.
    SxImageAlphaByte mask(60, 20);
    mask.paintStrokeList({strokeOf({{10, 10}}, 16.0f, 1.0f), strokeOf({{40, 10}}, 5.0f, 1.0f)});
    SxHeld<SxImageAlphaByte> big(referenceDab(60, 20, {10, 10}, 16, 255));
    SxHeld<SxImageAlphaByte> small(referenceDab(60, 20, {40, 10}, 5, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(mask.getValue(x, y), std::max(big->getValue(x, y), small->getValue(x, y))) << x << "," << y;

    // An empty list, or a stroke without points, leaves the mask.
    SxImageAlphaByte untouched(10, 10);
    untouched.fill(33);
    untouched.paintStrokeList({});
    untouched.paintStrokeList({strokeOf({}, 8.0f, 1.0f)});
    EXPECT_EQ(valuesOf(untouched), std::vector<int>(100, 33));
}

// An erasing stroke takes opacity x coverage away per dab (0.35 of the full
// core), never below 0.
TEST(SxStroke, ErasingTakesTheOpacityAway)
{
    SxImageAlphaByte mask(30, 30);
    mask.fill(200);
    mask.paintStrokeList({strokeOf({{15, 15}}, 10.0f, 0.35f, 1)});
    EXPECT_EQ(mask.getValue(15, 15), 110); // trunc(200 - 255 x 0.35)
    EXPECT_EQ(mask.getValue(0, 0), 200);
    mask.paintStrokeList({strokeOf({{15, 15}, {15, 15}, {15, 15}}, 10.0f, 0.35f, 1)});
    EXPECT_EQ(mask.getValue(15, 15), 0);
}

// The list is reordered in place by the seeded exchanges i <-> max(trunc(r n
// - 1), 0); whole strokes move, the last keeps its place, and a seed repeats.
TEST(SxStroke, ShuffleExchangesWholeStrokesFromTheSeed)
{
    const auto numbered = [](int n) {
        SxStrokeList strokes;
        for (int i = 0; i < n; ++i)
        {
            strokes.push_back(strokeOf({{float(i), 0}}, 10.0f + float(i), float(i)));
            strokes.back().colour.red = std::uint8_t(i);
        }
        return strokes;
    };
    SxStrokeList none, one = numbered(1), two = numbered(2);
    EXPECT_EQ(shuffleStrokes(none, 3), 0);
    EXPECT_EQ(shuffleStrokes(one, 3), 0);
    for (int seed = 0; seed < 20; ++seed)
    {
        two = numbered(2);
        EXPECT_EQ(shuffleStrokes(two, seed), 1);
        EXPECT_EQ(two[0].getOpacity(), 0.0f);
        EXPECT_EQ(two[1].getOpacity(), 1.0f);
    }

    const int n = 40;
    SxStrokeList strokes = numbered(n);
    EXPECT_EQ(shuffleStrokes(strokes, 77), n - 1);
    // The order the seeded generator's draws give.
    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i)
        expected[std::size_t(i)] = i;
    seedSharedRandom(77);
    for (int i = 0; i <= n - 2; ++i)
        std::swap(expected[std::size_t(i)],
                  expected[std::size_t(std::max(int(nextSharedRandomFloat() * float(n) - 1.0f), 0))]);
    std::vector<int> order;
    for (const SxStroke& s : strokes)
    {
        const int i = int(s.getOpacity());
        order.push_back(i);
        EXPECT_EQ(s.line[0].x, float(i));
        EXPECT_EQ(s.getDiameter(), 10.0f + float(i));
        EXPECT_EQ(s.colour.red, i);
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(order.back(), n - 1);
    EXPECT_NE(order, std::vector<int>(expected.size()));

    SxStrokeList again = numbered(n);
    shuffleStrokes(again, 77);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(again[std::size_t(i)].getOpacity(), strokes[std::size_t(i)].getOpacity());
}

// The colour under the middle point (index count / 2), truncated and held to
// the image; strokes without points, and a null image, change nothing.
TEST(SxStroke, SampledColoursComeFromTheMiddlePoint)
{
    SxImageRgbaBytes image(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.setPixel(SxRgbaPixel{255, std::uint8_t(x), std::uint8_t(y), 9}, x, y);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        std::vector<SxStrokePoint> points;
        int x, y; // expected pixel
    };
    const Case cases[] = {
        {{{0, 0}, {2.9f, 1.7f}, {3, 2}}, 2, 1},
        {{{0, 0}, {1, 2}}, 1, 2},
        {{{-5, 99}}, 0, 2},
        {{{99, -0.5f}}, 3, 0},
        {{{nan, nan}}, 0, 0},
    };
    SxStrokeList strokes;
    for (const Case& c : cases)
        strokes.push_back(strokeOf(c.points, 10, 1));
    strokes.push_back(strokeOf({}, 10, 1));
    sampleStrokeColors(&image, strokes);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(strokes[i].getColor(), image.getPixel(cases[i].x, cases[i].y)) << i;
    EXPECT_EQ(strokes.back().getColor(), (SxRgbaPixel{255, 1, 2, 3}));

    sampleStrokeColors(nullptr, strokes);
    SxImageRgbaBytes empty;
    sampleStrokeColors(&empty, strokes);
    EXPECT_EQ(strokes.back().getColor(), (SxRgbaPixel{255, 1, 2, 3}));
}

namespace
{
// A 2 x 1 texture of values 100 and 200 that the resize to half of a 4 x 2
// image keeps as it is.
SxImageAlphaByte* twoValueTexture(std::uint8_t left = 100, std::uint8_t right = 200)
{
    auto* texture = new SxImageAlphaByte(2, 1);
    texture->setValue(0, 0, left);
    texture->setValue(1, 0, right);
    return texture;
}
} // namespace

// Alpha scaled by the coverage of the tiled texture: 0 below the threshold
// 255 - 255 x strength, then a ramp to 255 at 255; without the ramp flag a
// full strength covers everything, and other strengths take the same ramp.
TEST(SxStroke, TiledTextureMasksAlpha)
{
    SxHeld<SxImageAlphaByte> texture(twoValueTexture());
    SxImageAlphaByte resized(texture.get());
    resized.resizeTo(2, 1, 1);
    ASSERT_TRUE(sameBytes(resized, *texture));

    const SxRgbaPixel p{200, 10, 20, 30};
    struct Case
    {
        float strength;
        bool ramp;
        int alphaAt100, alphaAt200;
    };
    const Case cases[] = {
        {0.5f, true, 0, 113},  // t 127: 200 gives trunc(73 / 128 x 255) = 145
        {0.5f, false, 0, 113}, // the same ramp
        {1.0f, true, 78, 156}, // t 0: c = v
        {1.0f, false, 200, 200}, // all covered
        {0.0f, true, 0, 0},    // t 255: nothing
        {0.0f, false, 0, 0},
        {0.25f, true, 0, 27},                    // t 191: 200 gives trunc(9 / 64 x 255) = 35
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.strength << (c.ramp ? " ramp" : " step"));
        SxImageRgbaBytes image(4, 2);
        image.fill(p);
        SxImageRgbaBytes out(4, 2);
        image.maskAlphaWithTiledTexture(&out, texture.get(), 0.5f, c.strength, c.ramp);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const SxRgbaPixel q = out.getPixel(x, y);
                EXPECT_EQ(q.alpha, x % 2 == 0 ? c.alphaAt100 : c.alphaAt200) << x << "," << y;
                EXPECT_EQ((SxRgbaPixel{p.alpha, q.red, q.green, q.blue}), p);
            }
    }
}

// A texture scaled below one pixel tiles as 1 x 1; the destination may be the
// source or of another size (the common area); no texture leaves alpha as it is.
TEST(SxStroke, TiledTextureMaskingFaults)
{
    SxHeld<SxImageAlphaByte> texture(twoValueTexture());
    for (const float scale : {0.0f, 0.01f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        SxImageRgbaBytes image(5, 3);
        image.fill({200, 1, 2, 3});
        image.maskAlphaWithTiledTexture(&image, texture.get(), scale, 1.0f, true);
        const int alpha = image.getPixel(0, 0).alpha;
        EXPECT_GE(alpha, 78);
        EXPECT_LE(alpha, 156);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(image.getPixel(x, y).alpha, alpha) << scale;
    }

    SxImageRgbaBytes source(4, 2);
    source.fill({200, 1, 2, 3});
    SxImageRgbaBytes wide(6, 1);
    wide.fill({7, 7, 7, 7});
    source.maskAlphaWithTiledTexture(&wide, texture.get(), 0.5f, 1.0f, true);
    EXPECT_EQ(wide.getPixel(2, 0), (SxRgbaPixel{78, 1, 2, 3}));
    EXPECT_EQ(wide.getPixel(3, 0), (SxRgbaPixel{156, 1, 2, 3}));
    EXPECT_EQ(wide.getPixel(4, 0), (SxRgbaPixel{7, 7, 7, 7}));

    source.maskAlphaWithTiledTexture(&wide, nullptr, 0.5f, 1.0f, true);
    EXPECT_EQ(wide.getPixel(2, 0), (SxRgbaPixel{200, 1, 2, 3}));
    EXPECT_EQ(wide.getPixel(4, 0), (SxRgbaPixel{7, 7, 7, 7}));
}

// m becomes g / 255 x m x strength + (1 - strength) x m with g the tiled
// texture value times gain + 0.25 (linear, clamped), or the value through the
// darkening contrast curves; a texture below one pixel tiles as 1 x 1.
TEST(SxStroke, TiledTextureModulatesAMask)
{
    SxHeld<SxImageAlphaByte> texture(twoValueTexture(128, 255));
    struct Case
    {
        float gain;
        bool linear;
        float strength;
        int at128, at255;
    };
    const Case cases[] = {
        {0.75f, true, 1.0f, 100, 200},  // g = f: trunc(128 / 255 x 200)
        {0.75f, true, 0.5f, 150, 200},  // half way back to 200
        {0.75f, true, 0.0f, 200, 200},
        {2.0f, true, 1.0f, 200, 200},   // g held to 255
        {0.0f, true, 1.0f, 25, 49},     // g = trunc(0.25 f)
        {0.0f, false, 0.0f, 200, 200},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.gain << " " << c.linear << " " << c.strength);
        SxImageAlphaByte mask(4, 2);
        mask.fill(200);
        mask.modulateWithTiledTexture(texture.get(), 0.5f, c.gain, c.linear, c.strength);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(mask.getValue(x, y), x % 2 == 0 ? c.at128 : c.at255) << x << "," << y;
    }

    // The curves darken: black takes the mask to 0, white to below full.
    SxHeld<SxImageAlphaByte> blackWhite(twoValueTexture(0, 255));
    SxImageAlphaByte mask(4, 2);
    mask.fill(200);
    mask.modulateWithTiledTexture(blackWhite.get(), 0.5f, 0.75f, false, 1.0f);
    EXPECT_EQ(mask.getValue(0, 1), 0);
    EXPECT_GT(mask.getValue(1, 1), 150);
    EXPECT_LT(mask.getValue(1, 1), 200);

    SxImageAlphaByte tiny(3, 3);
    tiny.fill(200);
    tiny.modulateWithTiledTexture(blackWhite.get(), 0.0f, 0.75f, true, 1.0f);
    const std::vector<int> once = valuesOf(tiny);
    EXPECT_EQ(once, std::vector<int>(9, once[0]));
    tiny.modulateWithTiledTexture(nullptr, 1.0f, 0.75f, true, 1.0f);
    EXPECT_EQ(valuesOf(tiny), once);
}

// Rescaling stretches each axis by its own ratio, keeps the pen fields and
// scales the diameter by the width ratio only.
TEST(SxStroke, RescaleStretchesPerAxisAndTheDiameterByWidth)
{
    SxStrokePointList line{SxStrokePoint(10.0f, 20.0f, 0.5f, 0.25f, 0.1f, 0.2f), SxStrokePoint(100.0f, 50.0f)};
    SxStroke stroke(line, SxRgbaPixel{255, 1, 2, 3}, 0.7f);
    stroke.setDiameter(8.0f);
    stroke.rescale(SxStrokePoint(2000.0f, 2000.0f), SxStrokePoint(1000.0f, 500.0f));

    ASSERT_EQ(stroke.line.size(), 2u);
    EXPECT_FLOAT_EQ(stroke.line[0].x, 20.0f);
    EXPECT_FLOAT_EQ(stroke.line[0].y, 80.0f);
    EXPECT_FLOAT_EQ(stroke.line[1].x, 200.0f);
    EXPECT_FLOAT_EQ(stroke.line[1].y, 200.0f);
    EXPECT_FLOAT_EQ(stroke.line[0].pressure, 0.5f);
    EXPECT_FLOAT_EQ(stroke.line[0].orientation, 0.25f);
    EXPECT_FLOAT_EQ(stroke.getDiameter(), 16.0f);
    EXPECT_FLOAT_EQ(stroke.getOpacity(), 0.7f);
}

//==== Property-set form ========================================================

namespace
{
std::vector<float> fieldsOf(const SxStrokePoint& p)
{
    return {p.x, p.y, p.pressure, p.orientation, p.tiltX, p.tiltY};
}

// The set a stored stroke sits in, its nested keys given as text.
SxPropertySet storedStroke(std::initializer_list<std::pair<const char*, const char*>> keys,
                           const SxStrokePointList& line = {{1.0f, 2.0f}})
{
    SxPropertySet nested;
    saveStrokePoints(line, nested, "mLine");
    for (const auto& [key, value] : keys)
        nested.setStringValue(key, value);
    SxPropertySet set;
    set.setPropertySetValue("stroke", nested);
    return set;
}

SxStroke sampleStroke()
{
    SxStrokePointList line{SxStrokePoint(10.5f, 20.25f, 0.5f, 1.0f, 0.1f, -0.2f), SxStrokePoint(300.0f, 4.0f)};
    SxStroke stroke(line, SxRgbaPixel::fromArgb(200, 10, 20, 30), 0.35f);
    stroke.setDiameter(42.5f);
    stroke.setSoftness(0.25f);
    stroke.strokeStyle = 1;
    return stroke;
}

void expectSameRecord(const SxStroke& got, const SxStroke& want)
{
    ASSERT_EQ(got.line.size(), want.line.size());
    for (size_t i = 0; i < got.line.size(); ++i)
        EXPECT_EQ(fieldsOf(got.line[i]), fieldsOf(want.line[i]));
    EXPECT_EQ(got.getColor(), want.getColor());
    EXPECT_EQ(got.getOpacity(), want.getOpacity());
    EXPECT_EQ(got.getDiameter(), want.getDiameter());
    EXPECT_EQ(got.getSoftness(), want.getSoftness());
    EXPECT_EQ(got.strokeStyle, want.strokeStyle);
}
} // namespace

// A stroke written over an earlier value reads back field for field, as one
// XML value; a missing key or a value that is not XML leaves the record alone.
TEST(SxStroke, PropertySetFormRoundTripsAndIgnoresMissingValues)
{
    const SxStroke written = sampleStroke();
    SxPropertySet set;
    SxStroke().writeToPropertySet(set, "stroke");
    written.writeToPropertySet(set, "stroke");
    EXPECT_TRUE(set.getValue("stroke", {}).startsWith("<"));
    EXPECT_FALSE(set.getValue("stroke", {}).containsChar('\n'));

    SxStroke read;
    read.readFromPropertySet(set, "stroke");
    expectSameRecord(read, written);

    set.setStringValue("notXml", "mLine=3");
    for (const char* key : {"absent", "notXml"})
    {
        SCOPED_TRACE(key);
        SxStroke untouched = sampleStroke();
        untouched.readFromPropertySet(set, key);
        expectSameRecord(untouched, written);
    }
}

// Keys a stored stroke lacks read opaque white, opacity 1, diameter 50 (not
// the constructor's 10), softness 1, painting.
TEST(SxStroke, MissingKeysReadTheStoredDefaults)
{
    SxPropertySet set = storedStroke({});
    SxStroke read = sampleStroke();
    read.readFromPropertySet(set, "stroke");
    ASSERT_EQ(read.line.size(), 1u);
    EXPECT_EQ(read.line[0].x, 1.0f);
    EXPECT_EQ(read.getColor(), (SxRgbaPixel{255, 255, 255, 255}));
    EXPECT_EQ(read.getOpacity(), 1.0f);
    EXPECT_EQ(read.getDiameter(), 50.0f);
    EXPECT_EQ(read.getSoftness(), 1.0f);
    EXPECT_EQ(read.strokeStyle, 0);
}

// Damaged or hostile numbers read as values a replay can use: no brush of a
// huge or impossible size, no conversion of a non-number, bytes in range.
TEST(SxStroke, StoredValuesReadBounded)
{
    struct Case
    {
        const char* key;
        const char* value;
        float diameter, opacity, softness;
        SxRgbaPixel colour;
    };
    const SxRgbaPixel white{255, 255, 255, 255};
    const Case cases[] = {
        {"mDiameter", "nan", 50.0f, 1.0f, 1.0f, white},
        {"mDiameter", "-3", 50.0f, 1.0f, 1.0f, white},
        {"mDiameter", "0", 50.0f, 1.0f, 1.0f, white},
        {"mDiameter", "1e9", 2048.0f, 1.0f, 1.0f, white},
        {"mDiameter", "1e300", 2048.0f, 1.0f, 1.0f, white},
        {"mDiameter", "2048.5", 2048.0f, 1.0f, 1.0f, white},
        {"mOpacity", "nan", 50.0f, 1.0f, 1.0f, white},
        {"mOpacity", "inf", 50.0f, 1.0f, 1.0f, white},
        {"mOpacity", "-5", 50.0f, 0.0f, 1.0f, white},
        {"mOpacity", "1000", 50.0f, 255.0f, 1.0f, white},
        {"mSoftness", "nan", 50.0f, 1.0f, 1.0f, white},
        {"mColor.red", "300", 50.0f, 1.0f, 1.0f, SxRgbaPixel::fromArgb(255, 255, 255, 255)},
        {"mColor.green", "-7", 50.0f, 1.0f, 1.0f, SxRgbaPixel::fromArgb(255, 255, 0, 255)},
        {"mColor.alpha", "99999999999999999999", 50.0f, 1.0f, 1.0f, white},
        {"mColor.blue", "12.9", 50.0f, 1.0f, 1.0f, SxRgbaPixel::fromArgb(255, 255, 255, 12)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(juce::String(c.key) + "=" + c.value);
        SxPropertySet set = storedStroke({{c.key, c.value}});
        SxStroke read;
        read.readFromPropertySet(set, "stroke");
        EXPECT_EQ(read.getDiameter(), c.diameter);
        EXPECT_EQ(read.getOpacity(), c.opacity);
        EXPECT_EQ(read.getSoftness(), c.softness);
        EXPECT_EQ(read.getColor(), c.colour);
    }

    // Points that are not numbers are dropped; the rest replay.
    SxPropertySet set = storedStroke({}, {{5.0f, 5.0f}, {std::nanf(""), 1.0f}, {1.0f, INFINITY}});
    SxStroke read;
    read.readFromPropertySet(set, "stroke");
    ASSERT_EQ(read.line.size(), 1u);
    SxImageAlphaByte mask(10, 10);
    mask.paintStrokeList({read});
    EXPECT_EQ(mask.getValue(5, 5), 255);
}

// The replay keeps its brush while the size matches the diameter: whole
// diameters build it at most once, a fractional one (brush 12 for 12.7)
// rebuilds it for every stroke.
TEST(SxStroke, ReplayRebuildsTheBrushOnlyWhenItsSizeDiffers)
{
    SxImageAlphaByte mask(64, 64);
    int before = strokeReplayBrushBuilds();
    mask.paintStrokeList({strokeOf({{20, 20}}, 40.0f, 1.0f), strokeOf({{30, 30}}, 40.0f, 1.0f)});
    mask.paintStrokeList({strokeOf({{40, 40}}, 40.0f, 1.0f)});
    EXPECT_LE(strokeReplayBrushBuilds() - before, 1);

    before = strokeReplayBrushBuilds();
    mask.paintStrokeList({strokeOf({{20, 20}}, 12.7f, 1.0f), strokeOf({{30, 30}}, 12.7f, 1.0f)});
    mask.paintStrokeList({strokeOf({{40, 40}}, 12.7f, 1.0f)});
    EXPECT_EQ(strokeReplayBrushBuilds() - before, 3);
}

// The replayed bytes of a fixed mix of strokes stay as they are: painting and
// erasing over a patterned mask, dabs cut by every edge, pressures that vary
// along a stroke, one above 1 and one below 0, opacities up to and past 1 and
// brushes of whole and fractional diameters. Any change in the stamping or in
// the order of the dabs moves the digest.
TEST(SxStroke, ReplayedMaskBytesArePinned)
{
    SxImageAlphaByte mask(131, 77);
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
            mask.setValue(x, y, (std::uint8_t) ((x * 7 + y * 3) % 256));

    const auto wave = [](int count, float x0, float x1, float y0, float amplitude, float pressure0, float pressure1) {
        std::vector<SxStrokePoint> points;
        for (int i = 0; i < count; ++i)
        {
            const float t = (float) i / (float) (count - 1);
            // Pressure steps every fourth dab, so runs of equal pressure occur.
            const float p = pressure0 + (pressure1 - pressure0) * (float) (i / 4) * 4.0f / (float) (count - 1);
            points.push_back({x0 + (x1 - x0) * t, y0 + amplitude * std::sin(t * 5.0f), p, 0, 0, 0});
        }
        return points;
    };
    mask.paintStrokeList({
        strokeOf(wave(30, -15.0f, 145.0f, 10.0f, 12.0f, 0.2f, 1.0f), 40.0f, 1.0f),
        strokeOf(wave(20, 130.0f, -8.0f, 70.0f, -9.0f, 1.0f, 0.7f), 23.6f, 0.4f, 1),
        strokeOf(wave(12, 20.0f, 110.0f, 40.0f, 20.0f, 0.5f, 1.0f), 9.0f, 0.3f),
        strokeOf(wave(6, 60.0f, 90.0f, 35.0f, 5.0f, 1.5f, 1.5f), 17.0f, 1.0f),
        strokeOf(wave(5, 30.0f, 50.0f, 60.0f, 5.0f, 1.0f, 1.0f), 31.0f, 180.0f),
        strokeOf(wave(8, 0.0f, 131.0f, 40.0f, 30.0f, 1.0f, 1.0f), 64.0f, 2.0f, 1),
        strokeOf(wave(4, 80.0f, 100.0f, 20.0f, 4.0f, -0.5f, -0.5f), 15.0f, 0.8f, 1),
        strokeOf(wave(10, 10.0f, 120.0f, 30.0f, 25.0f, 0.9f, 0.3f), 120.0f, 0.6f),
    });

    std::uint64_t digest = 14695981039346656037ull; // FNV-1a over the bytes, row by row
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
            digest = (digest ^ mask.getValue(x, y)) * 1099511628211ull;
    EXPECT_EQ(digest, 15010049479834675560ull);
}
