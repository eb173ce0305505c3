// Stroke point lists inside property sets: the current form, the two older
// forms and damaged values.
#include <gtest/gtest.h>

#include "foundation/SxPropertySet.h"
#include "image/SxStrokePointStorage.h"

namespace
{
// Builds a stored value by hand, so a test can pair a count with any amount of data. The words
// come first, then the floats, in JUCE's own base64 text, which starts with the byte count and a
// dot.
juce::String base64Of(std::initializer_list<juce::int32> words, std::initializer_list<float> floats = {})
{
    juce::MemoryOutputStream out;
    for (auto w : words)
        out.writeInt(w);
    for (auto f : floats)
        out.writeFloat(f);
    return out.getMemoryBlock().toBase64Encoding();
}

SxStrokePointList load(const juce::String& value)
{
    SxPropertySet set;
    set.setStringValue("points", value);
    SxStrokePointList points{SxStrokePoint(99.0f, 99.0f)}; // replaced by the load
    loadStrokePoints(points, set, "points");
    return points;
}

std::vector<float> fields(const SxStrokePoint& p)
{
    return {p.x, p.y, p.pressure, p.orientation, p.tiltX, p.tiltY};
}
} // namespace

// Two 32-bit words make 8 bytes, hence the prefix "8."; an empty list is stored as a value of its
// own, not as a missing key.
TEST(StrokePointStorage, AnEmptyListIsTheTagAndACountOfZero)
{
    SxPropertySet set;
    saveStrokePoints({}, set, "pointList0");
    EXPECT_EQ(set.getValue("pointList0", {}), base64Of({258, 0}));
    EXPECT_TRUE(set.getValue("pointList0", {}).startsWith("8."));
    EXPECT_TRUE(load(set.getValue("pointList0", {})).empty());
}

TEST(StrokePointStorage, PointsRoundTripExactly)
{
    // 0.1 and 1e-7 have no exact binary form, so equality after loading needs the stored floats to
    // keep their bits.
    const SxStrokePointList points = {SxStrokePoint(10.5f, 20.25f, 0.5f, 1.0f, 0.1f, -0.2f),
                                      SxStrokePoint(-3.0f, 1e-7f, 1.0f, 0.0f, 0.0f, 0.0f)};
    SxPropertySet set;
    saveStrokePoints(points, set, "k");
    const auto loaded = load(set.getValue("k", {}));
    ASSERT_EQ(loaded.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(fields(loaded[i]), fields(points[i]));
}

TEST(StrokePointStorage, OlderFormsLoadWithDefaultPenFields)
{
    // Tagless block [2][1, 2][3, 4].
    const auto tagless = load(base64Of({2}, {1.0f, 2.0f, 3.0f, 4.0f}));
    ASSERT_EQ(tagless.size(), 2u);
    EXPECT_EQ(fields(tagless[0]), (std::vector<float>{1, 2, 1, 0, 0, 0}));
    EXPECT_EQ(fields(tagless[1]), (std::vector<float>{3, 4, 1, 0, 0, 0}));

    // Nested XML with "Count" 2 that holds only the x of item 0.
    SxPropertySet nested;
    // Item 1 has no keys at all, yet the count still makes a point of it: missing coordinates read
    // 0 and a missing pressure reads 1.
    nested.setIntValue("Count", 2);
    nested.setFloatValue("Item=0ValueX", 5.5f);
    const auto xml = nested.createXml();
    ASSERT_NE(xml, nullptr);
    const auto fromXml = load(xml->toString(juce::XmlElement::TextFormat().singleLine()));
    ASSERT_EQ(fromXml.size(), 2u);
    EXPECT_EQ(fields(fromXml[0]), (std::vector<float>{5.5f, 0, 1, 0, 0, 0}));
    EXPECT_EQ(fields(fromXml[1]), (std::vector<float>{0, 0, 1, 0, 0, 0}));
}

// The stored count is only an upper limit on what the data can fill. A tagged point takes 24 bytes
// and a tagless one 8, so 20 bytes behind the huge tagless count give 2 points, and 12 bytes
// behind a tagged count give none. Counts this large overflow 32 bits when multiplied by the point
// size, so a bound has to come from dividing the data length.
TEST(StrokePointStorage, DamagedValuesNeverReadOrAllocateBeyondTheirData)
{
    struct Case
    {
        const char* name;
        juce::String value;
        size_t points;
    };
    // A damaged XML count makes at most one point per character of the text.
    const juce::String hugeXmlCount = "<plist><dict><key>Count</key><string>2000000000</string></dict></plist>";
    const std::vector<Case> cases = {
        {"missing", {}, 0},
        {"huge count, one point", base64Of({258, 1000000000}, {1, 2, 3, 4, 5, 6}), 1},
        {"huge count, half a point", base64Of({258, 2000000000}, {1, 2, 3}), 0},
        {"huge tagless count", base64Of({2147483647}, {1, 2, 3, 4, 5}), 2},
        {"negative count", base64Of({258, -5}, {1, 2, 3, 4, 5, 6}), 0},
        {"zero count", base64Of({258, 0}, {1, 2, 3, 4, 5, 6}), 0},
        {"trailing bytes", base64Of({258, 1}, {1, 2, 3, 4, 5, 6, 7, 8}), 1},
        {"byte count far above the text", "2000000000.AAAA", 0},
        {"no dot", "AAAAAAAA", 0},
        {"shorter than a word", base64Of({}, {}), 0},
        {"broken XML", "<plist><dict>", 0},
        {"XML count far above the text", hugeXmlCount, (size_t) hugeXmlCount.length()},
    };
    for (const auto& c : cases)
    {
        SxPropertySet set;
        // The missing case leaves the key out altogether, while the block of zero bytes still
        // encodes as "0." and is stored.
        if (c.value.isNotEmpty())
            set.setStringValue("k", c.value);
        // Starting with one point lets an expected size of 0 prove that the load emptied the list,
        // even for an absent key.
        SxStrokePointList points{SxStrokePoint()};
        loadStrokePoints(points, set, "k");
        EXPECT_EQ(points.size(), c.points) << c.name;
    }
}
