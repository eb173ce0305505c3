#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "filters/SxFilterRegistry.h"
#include "foundation/SxWorkerPool.h"
#include "tests/support/ImageComparison.h"

namespace
{
// A photo-like picture: soft shapes on colour ramps with seeded noise, and an
// alpha that is not everywhere full. Large enough that the worker pool cuts
// its per-pixel loops into several bands.
SxFilterImage registrySamplePicture(int width, int height, juce::int64 seed)
{
    SxFilterImage picture;
    picture.colour.reset(new SxImageRgbaBytes(width, height));
    juce::Random random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float dx = float(x - width / 3), dy = float(y - height / 2);
            const bool disc = dx * dx + dy * dy < float(height * height) / 9.0f;
            const auto noisy = [&](int v) { return std::uint8_t(std::clamp(v + random.nextInt(31) - 15, 0, 255)); };
            const int alpha = x < width / 8 ? 128 + x : 255;
            picture.colour->getData()[x + y * width] = SxRgbaPixel::fromArgb(
                std::uint8_t(std::min(alpha, 255)), noisy(disc ? 220 : 40 + 150 * x / width),
                noisy(disc ? 90 : 60 + 120 * y / height), noisy((x / 23 + y / 17) % 2 == 0 ? 200 : 70));
        }
    return picture;
}

bool sameResult(const SxFilterImage& a, const SxFilterImage& b)
{
    if (a.colour != nullptr && b.colour != nullptr)
        return sameBytes(*a.colour, *b.colour);
    if (a.mask != nullptr && b.mask != nullptr)
        return sameBytes(*a.mask, *b.mask);
    return false;
}

class SxFilterRegistryTest : public ::testing::Test
{
protected:
    void TearDown() override { sxSetWorkerThreadCount(0); }
};
} // namespace

// Every entry is well formed: a lower-case hyphenated name of its own (GPU
// ones end in "-gpu"), a description, a run, and keys whose defaults lie in
// their ranges (whole for whole keys) so that a run with no settings is valid.
TEST_F(SxFilterRegistryTest, EntriesAreWellFormed)
{
    const auto& entries = sxFilterRegistry();
    ASSERT_FALSE(entries.empty());
    std::set<juce::String> names;
    for (const SxFilterEntry& entry : entries)
    {
        SCOPED_TRACE(entry.name.toStdString());
        EXPECT_TRUE(names.insert(entry.name).second);
        EXPECT_TRUE(entry.name.containsOnly("abcdefghijklmnopqrstuvwxyz0123456789-"));
        EXPECT_FALSE(entry.name.startsWith("-") || entry.name.endsWith("-") || entry.name.contains("--"));
        EXPECT_TRUE(entry.description.isNotEmpty());
        EXPECT_TRUE(entry.run != nullptr);
        std::set<juce::String> keys;
        for (const SxFilterKey& key : entry.keys)
        {
            EXPECT_TRUE(keys.insert(key.name).second) << key.name;
            EXPECT_TRUE(key.name.containsOnly("abcdefghijklmnopqrstuvwxyz0123456789-")) << key.name;
            EXPECT_LE(key.minimum, key.defaultValue) << key.name;
            EXPECT_LE(key.defaultValue, key.maximum) << key.name;
            if (key.whole)
            {
                EXPECT_EQ(key.defaultValue, std::floor(key.defaultValue)) << key.name;
            }
            if (key.isText())
            {
                EXPECT_TRUE(key.acceptsText(key.defaultText)) << key.name;
                EXPECT_TRUE(key.textForm.isNotEmpty()) << key.name;
            }
        }
        SxFilterValues values;
        juce::String error;
        EXPECT_TRUE(entry.parseValues({}, values, error)) << error;
        ASSERT_NE(findFilter(entry.name), nullptr);
        EXPECT_EQ(findFilter(entry.name)->name, entry.name);
    }
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                               [](const auto& a, const auto& b) { return a.name < b.name; }));
    EXPECT_EQ(findFilter("no-such-filter"), nullptr);
}

// Each CPU filter gives the same bytes when run twice, and on one thread and
// on eight; its result has the kind of picture the entry says.
TEST_F(SxFilterRegistryTest, EveryCpuFilterIsRepeatableOnAnyNumberOfThreads)
{
    const SxFilterImage picture = registrySamplePicture(420, 330, 7);
    for (const SxFilterEntry& entry : sxFilterRegistry())
    {
        if (entry.isGpu())
            continue;
        SCOPED_TRACE(entry.name.toStdString());
        const SxFilterValues values = entry.defaults();
        sxSetWorkerThreadCount(8);
        const SxFilterImage first = entry.runOn(picture, values);
        const SxFilterImage second = entry.runOn(picture, values);
        sxSetWorkerThreadCount(1);
        const SxFilterImage single = entry.runOn(picture, values);
        ASSERT_FALSE(first.isEmpty());
        EXPECT_EQ(first.mask != nullptr, entry.output == SxFilterPlanes::mask);
        EXPECT_TRUE(sameResult(first, second));
        EXPECT_TRUE(sameResult(first, single));
    }
}

// Settings are checked against the entry's keys; every refusal says what the
// entry allows.
TEST_F(SxFilterRegistryTest, SettingsAreChecked)
{
    SxFilterEntry entry;
    entry.name = "sample";
    entry.keys = {{"radius", 4, 0, 500}, {"steps", 3, 1, 8, true}, seedFilterKey()};
    EXPECT_TRUE(entry.isSeeded());
    struct Case
    {
        juce::StringArray settings;
        bool accepted;
        const char* errorPart; // in the refusal
    };
    const Case cases[] = {
        {{}, true, ""},
        {{"radius=2.5", "steps=8", "seed=0"}, true, ""},
        {{"radius=0", "radius=500"}, true, ""},
        {{"radius=1e2"}, true, ""},
        {{"radius=500.5"}, false, "radius of sample takes a number from 0 to 500"},
        {{"radius=-1"}, false, "from 0 to 500"},
        {{"steps=2.5"}, false, "takes a whole number from 1 to 8"},
        {{"seed=2147483648"}, false, "from 0 to 2147483647"},
        {{"radius=abc"}, false, "not \"abc\""},
        {{"radius="}, false, "from 0 to 500"},
        {{"radius=4x"}, false, "not \"4x\""},
        {{"radius= 4"}, false, "from 0 to 500"},
        {{"radius=nan"}, false, "from 0 to 500"},
        {{"radius=inf"}, false, "from 0 to 500"},
        {{"size=3"}, false, "its keys: radius=4 (0..500), steps=3 (whole 1..8), seed=1 (whole 0..2147483647)"},
        {{"radius"}, false, "\"radius\" is not a key=value setting"},
    };
    for (const Case& c : cases)
    {
        SxFilterValues values;
        juce::String error;
        EXPECT_EQ(entry.parseValues(c.settings, values, error), c.accepted) << c.settings.joinIntoString(" ");
        EXPECT_TRUE(error.contains(c.errorPart)) << error;
    }
    SxFilterValues values;
    juce::String error;
    ASSERT_TRUE(entry.parseValues({"radius=2.5", "seed=77"}, values, error));
    EXPECT_EQ(values.get("radius"), 2.5);
    EXPECT_EQ(values.whole("steps"), 3);
    EXPECT_EQ(values.whole("seed"), 77);

    SxFilterEntry none;
    none.name = "plain";
    EXPECT_FALSE(none.parseValues({"a=1"}, values, error));
    EXPECT_TRUE(error.contains("it takes no keys")) << error;
}

// A text key takes the texts its check accepts, starts at its default and
// says its form when it refuses one.
TEST_F(SxFilterRegistryTest, TextKeysAreChecked)
{
    SxFilterEntry entry;
    entry.name = "sample";
    entry.keys = {{"radius", 4, 0, 500},
                  textFilterKey("word", "abc", "lower-case letters", [](const juce::String& text) {
                      return text.isNotEmpty() && text.containsOnly("abcdefghijklmnopqrstuvwxyz");
                  })};
    EXPECT_EQ(entry.findKey("word")->describe(), "word=abc (lower-case letters)");

    SxFilterValues values;
    juce::String error;
    ASSERT_TRUE(entry.parseValues({"radius=2"}, values, error)) << error;
    EXPECT_EQ(values.text("word"), "abc");
    ASSERT_TRUE(entry.parseValues({"word=xyz", "radius=3"}, values, error)) << error;
    EXPECT_EQ(values.text("word"), "xyz");
    EXPECT_EQ(values.get("radius"), 3.0);
    EXPECT_TRUE(entry.parseValues({"word=a=b"}, values, error) == false);
    EXPECT_EQ(error, "word of sample takes lower-case letters, not \"a=b\"");
    EXPECT_FALSE(entry.parseValues({"word="}, values, error));
    EXPECT_FALSE(entry.parseValues({"size=x"}, values, error));
    EXPECT_TRUE(error.contains("its keys: radius=4 (0..500), word=abc (lower-case letters)")) << error;
}

// A mask filter takes a colour picture's grey ((r + g + b) / 3) and a colour
// filter a mask as opaque grey; the input picture is never changed.
TEST_F(SxFilterRegistryTest, InputsAreConvertedToWhatTheEntryTakes)
{
    SxFilterImage seen;
    SxFilterEntry mask;
    mask.name = "mask-probe";
    mask.input = mask.output = SxFilterPlanes::mask;
    mask.run = [&](const SxFilterImage& input, const SxFilterValues&) {
        seen = input.copy();
        SxFilterImage out = input.copy();
        out.mask->fill(9);
        return out;
    };
    SxFilterImage colourPicture;
    colourPicture.colour.reset(new SxImageRgbaBytes(3, 2));
    colourPicture.colour->fill(SxRgbaPixel::fromArgb(40, 30, 60, 90));
    const SxFilterImage out = mask.runOn(colourPicture, mask.defaults());
    ASSERT_NE(seen.mask, nullptr);
    EXPECT_EQ(seen.mask->getValue(2, 1), 60);
    EXPECT_EQ(colourPicture.colour->getPixel(2, 1).red, 30);
    ASSERT_NE(out.mask, nullptr);
    EXPECT_EQ(out.mask->getValue(0, 0), 9);

    SxFilterEntry colour;
    colour.name = "colour-probe";
    colour.run = [&](const SxFilterImage& input, const SxFilterValues&) {
        seen = input.copy();
        return input.copy();
    };
    SxFilterImage maskPicture;
    maskPicture.mask.reset(new SxImageAlphaByte(2, 2));
    maskPicture.mask->fill(77);
    colour.runOn(maskPicture, colour.defaults());
    ASSERT_NE(seen.colour, nullptr);
    const SxRgbaPixel grey = seen.colour->getPixel(1, 1);
    EXPECT_EQ(grey.alpha, 255);
    EXPECT_EQ(grey.red, 77);
    EXPECT_EQ(grey.blue, 77);
    EXPECT_TRUE(colour.runOn(SxFilterImage(), colour.defaults()).isEmpty());
}

// A seeded filter's seed changes its picture; the same seed repeats it.
// Filters that work on a copy scaled to a fixed size find nothing to draw in
// the small picture's blurred enlargement: they take a larger one.
TEST_F(SxFilterRegistryTest, SeedsChooseThePicture)
{
    const SxFilterImage small = registrySamplePicture(64, 48, 3);
    const SxFilterImage larger = registrySamplePicture(420, 330, 3);
    int seeded = 0;
    for (const SxFilterEntry& entry : sxFilterRegistry())
    {
        if (!entry.isSeeded() || entry.isGpu())
            continue;
        SCOPED_TRACE(entry.name.toStdString());
        ++seeded;
        const SxFilterImage& picture = entry.name == "pencil-tone" ? larger : small;
        SxFilterValues one = entry.defaults(), two = entry.defaults();
        one.set("seed", 1);
        two.set("seed", 2);
        EXPECT_FALSE(sameResult(entry.runOn(picture, one), entry.runOn(picture, two)));
        EXPECT_TRUE(sameResult(entry.runOn(picture, two), entry.runOn(picture, two)));
    }
    EXPECT_GT(seeded, 0);
}
