// The hand-tint stroke record: its extra fields through copies, rescales and
// the property-set form, damaged sets included.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/SxPropertySet.h"
#include "image/SxHandTintStroke.h"
#include "image/SxStrokePointStorage.h"

namespace
{
SxHandTintStroke sampleStroke()
{
    SxHandTintStroke stroke;
    stroke.line = {SxStrokePoint(10.0f, 20.0f, 0.5f, 0.25f, 0.1f, 0.2f), SxStrokePoint(100.0f, 50.0f)};
    stroke.colour = SxRgbaPixel::fromArgb(255, 200, 100, 50);
    stroke.opacity = 0.6f;
    stroke.diameter = 30.0f;
    stroke.softness = 0.5f;
    stroke.strokeStyle = SxHandTintStroke::colouriseStyle;
    stroke.colorMaskColors = {SxRgbaPixel::fromArgb(255, 1, 2, 3), SxRgbaPixel::fromArgb(128, 250, 0, 9)};
    stroke.hueVariance = 0.3f;
    stroke.brushDiameterList = {30.0f, 12.5f};
    return stroke;
}

std::vector<float> fieldsOf(const SxStrokePoint& p)
{
    return {p.x, p.y, p.pressure, p.orientation, p.tiltX, p.tiltY};
}

juce::String diameterBlock(juce::int32 count, std::initializer_list<float> values, int trailingBytes = 0)
{
    juce::MemoryOutputStream out;
    out.writeInt(count);
    for (float v : values)
        out.writeFloat(v);
    for (int i = 0; i < trailingBytes; ++i)
        out.writeByte(0x7f);
    return out.getMemoryBlock().toBase64Encoding();
}

using StoredKeys = std::vector<std::pair<juce::String, juce::String>>;

// A stored hand-tint stroke of two points with the given nested keys, read
// over the sample stroke.
SxHandTintStroke readStored(const StoredKeys& keys)
{
    SxPropertySet nested;
    saveStrokePoints({{1.0f, 1.0f}, {2.0f, 2.0f}}, nested, "mLine");
    for (const auto& [key, value] : keys)
        nested.setStringValue(key, value);
    SxPropertySet set;
    set.setPropertySetValue("stroke", nested);
    SxHandTintStroke read = sampleStroke();
    read.readFromPropertySet(set, "stroke");
    return read;
}
} // namespace

// Copies, and a write then read, give back every field: the stroke's and the
// mask colours in order, the tolerance and the per-point diameters.
TEST(SxHandTintStroke, CopiesAndThePropertySetFormKeepEveryField)
{
    const SxHandTintStroke written = sampleStroke();
    SxPropertySet set;
    SxHandTintStroke().writeToPropertySet(set, "stroke");
    written.writeToPropertySet(set, "stroke");

    SxHandTintStroke read;
    read.readFromPropertySet(set, "stroke");
    const SxHandTintStrokeList copies{read};
    for (const SxHandTintStroke& got : {read, copies[0]})
    {
        ASSERT_EQ(got.line.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(fieldsOf(got.line[i]), fieldsOf(written.line[i]));
        EXPECT_EQ(got.colour, written.colour);
        EXPECT_EQ(got.opacity, written.opacity);
        EXPECT_EQ(got.diameter, written.diameter);
        EXPECT_EQ(got.softness, written.softness);
        EXPECT_EQ(got.strokeStyle, written.strokeStyle);
        EXPECT_EQ(got.colorMaskColors, written.colorMaskColors);
        EXPECT_EQ(got.hueVariance, written.hueVariance);
        EXPECT_EQ(got.brushDiameterList, written.brushDiameterList);
    }

    SxHandTintStroke untouched = sampleStroke();
    untouched.readFromPropertySet(set, "absent");
    EXPECT_EQ(untouched.brushDiameterList, written.brushDiameterList);
    EXPECT_EQ(untouched.colorMaskColors, written.colorMaskColors);
}

TEST(SxHandTintStroke, RescaleScalesPointsAndEveryDiameterByTheirRatios)
{
    SxHandTintStroke stroke = sampleStroke();
    stroke.rescale(SxStrokePoint(2000.0f, 2000.0f), SxStrokePoint(1000.0f, 500.0f));
    EXPECT_FLOAT_EQ(stroke.line[0].x, 20.0f);
    EXPECT_FLOAT_EQ(stroke.line[0].y, 80.0f);
    EXPECT_FLOAT_EQ(stroke.diameter, 60.0f);
    EXPECT_EQ(stroke.brushDiameterList, (std::vector<float>{60.0f, 25.0f}));
    EXPECT_EQ(stroke.colorMaskColors, sampleStroke().colorMaskColors);
    EXPECT_EQ(stroke.hueVariance, 0.3f);
}

// Per-point diameters: a missing or empty block gives the stroke's diameter
// per point; a block reads no more than it holds, ignores bytes after its
// values, and impossible diameters read bounded.
TEST(SxHandTintStroke, PerPointDiametersReadFromWhatIsStored)
{
    struct Case
    {
        const char* name;
        StoredKeys keys;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {"no block, no diameter", {}, {50.0f, 50.0f}},
        {"no block", {{"mDiameter", "20"}}, {20.0f, 20.0f}},
        {"empty block text", {{"mDiameter", "20"}, {"brushDiameterList", ""}}, {20.0f, 20.0f}},
        {"trailing bytes", {{"brushDiameterList", diameterBlock(2, {7.0f, 8.0f}, 5)}}, {7.0f, 8.0f}},
        {"count beyond the block", {{"brushDiameterList", diameterBlock(1000000000, {7.0f})}}, {7.0f}},
        {"negative count", {{"brushDiameterList", diameterBlock(-4, {7.0f})}}, {}},
        {"not base64", {{"brushDiameterList", "@@@"}}, {}},
        {"impossible values",
         {{"mDiameter", "20"}, {"brushDiameterList", diameterBlock(4, {std::nanf(""), -1.0f, 1.0e9f, INFINITY})}},
         {20.0f, 20.0f, 2048.0f, 20.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readStored(c.keys).brushDiameterList, c.expected);
    }
}

// Mask colours: "count" 0 gives none whatever keys are there; a count beyond
// the stored entries stops at the first missing index (nothing is allocated
// from the count); bytes and the tolerance read in range.
TEST(SxHandTintStroke, MaskColoursReadOnlyTheEntriesPresent)
{
    const StoredKeys twoColours = {
        {"colorMaskColor0.red", "1"},   {"colorMaskColor0.green", "2"}, {"colorMaskColor0.blue", "3"},
        {"colorMaskColor0.alpha", "4"}, {"colorMaskColor1.red", "900"}, {"colorMaskColor1.blue", "-2"}};
    auto readWithCount = [&](const char* count) {
        StoredKeys keys = twoColours;
        keys.emplace_back("count", count);
        return readStored(keys).colorMaskColors;
    };
    EXPECT_TRUE(readWithCount("0").empty());
    EXPECT_TRUE(readWithCount("-3").empty());
    EXPECT_EQ(readWithCount("1"), (std::vector<SxRgbaPixel>{SxRgbaPixel::fromArgb(4, 1, 2, 3)}));
    const std::vector<SxRgbaPixel> both{SxRgbaPixel::fromArgb(4, 1, 2, 3), SxRgbaPixel::fromArgb(0, 255, 0, 0)};
    EXPECT_EQ(readWithCount("2"), both);
    EXPECT_EQ(readWithCount("2000000000"), both);
    EXPECT_EQ(readWithCount("1e300"), both);

    for (const auto& [stored, expected] : {std::pair{"nan", 0.0f}, {"-1", 0.0f}, {"7", 1.0f}, {"0.25", 0.25f}})
    {
        SCOPED_TRACE(stored);
        EXPECT_EQ(readStored({{"hueVariance", stored}}).hueVariance, expected);
    }
}
