/*
 * Follows a brush mask through its life: dabs are drawn straight into an alpha mask and recorded
 * in the current stroke, commitStroke closes that stroke, and renderMask rebuilds the mask from
 * the committed ones. The strokes also travel through a property set as base64 blocks, which some
 * tests build by hand to plant a known dab or feed odd input. A generator needs its sprite sheet
 * before it can draw. Calling renderMask before live painting makes the painting start from the
 * replayed strokes instead of from what the mask held.
 */
#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/SpriteTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <functional>
#include <memory>
#include <set>

#include "foundation/SxPropertySet.h"
#include "gpu/SpriteSheet.h"
#include "gpu/sprites/BrushMaskGenerator.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Two 16 x 16 white frames: a round dome and a thin bar, so that frame,
// scale and angle all show in the mask.
SpriteSheet* makeMaskSheet()
{
    auto* image = new SxImageRgbaBytes(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // Distances run from the pixel's centre to the frame's centre at 8, in units of a 7
            // pixel radius.
            const float dx = (x + 0.5f - 8.0f) / 7.0f, dy = (y + 0.5f - 8.0f) / 7.0f;
            // The limit of 1 keeps alpha from going negative at the frame's rim, where x = 0
            // already gives |dx| of 1.07. Near the middle, pixel (8, 8) has d² of about 0.01 and
            // alpha 252.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            image->setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(255.0f * (1.0f - d * d)), 255, 255, 255),
                            x, y);
            // The bar is four rows high, 6 to 9, and spans the second frame's full width, so a
            // turn by the angle changes its footprint where the round dome would hide it.
            image->setPixel(SxRgbaPixel::fromArgb(y >= 6 && y < 10 ? 255 : 0, 255, 255, 255), x + 16, y);
        }
    auto* sheet = new SpriteSheet();
    sheet->load(image, atlasText({{0, 0, 16, 16}, {16, 0, 16, 16}}), 1.0f);
    return sheet;
}

// Angles varying over a field of another size than the masks.
std::unique_ptr<SxFloatPlane> makeField()
{
    auto field = std::make_unique<SxFloatPlane>(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            field->data[y * 40 + x] = 0.05f * float(x) + 0.1f * float(y);
    return field;
}

// The field stays with the caller, which keeps it alive for as long as the generator is in use;
// null means no angle field.
std::unique_ptr<BrushMaskGenerator> makeGenerator(SxFloatPlane* field)
{
    auto generator = std::make_unique<BrushMaskGenerator>(field);
    generator->setSpriteSheet(makeMaskSheet());
    return generator;
}

// Seeded strokes painted live; the last one erases.
void paintSeededStrokes(BrushMaskGenerator& generator, SxImageAlphaByte& mask, int strokeCount)
{
    // The fixed seed repeats the strokes from run to run. C++ leaves open which argument of a call
    // draws its number first, so positions may differ between compilers; compare a painting with
    // its own replay, not with stored pixels.
    juce::Random random(41);
    for (int s = 0; s < strokeCount; ++s)
    {
        const bool erase = s == strokeCount - 1;
        for (int i = 0; i < 12; ++i)
        {
            const SxStrokePoint p(random.nextFloat() * mask.getWidth(), random.nextFloat() * mask.getHeight());
            SxFloatRect changed;
            // Sizes run from 10 to 40 and opacities from 0.3 to 1, well above the faint dabs that
            // are not recorded.
            generator.addDab(&p, &mask, 10.0f + 30.0f * random.nextFloat(), 0.3f + 0.7f * random.nextFloat(),
                             erase, &changed);
        }
        generator.commitStroke();
    }
}

std::set<int> distinctValues(const SxImageAlphaByte& mask)
{
    const auto values = valuesOf(mask);
    return {values.begin(), values.end()};
}

juce::MemoryBlock blockOf(const SxPropertySet& set, const juce::String& key)
{
    juce::MemoryBlock block;
    // The text is JUCE's own base64 form, a byte count and a dot before the data, not the common
    // one, so other encoders cannot stand in for it.
    block.fromBase64Encoding(set.getValue(key));
    return block;
}

// Builds a stroke block as the generator stores it: three ints (256, the erase flag, the dab
// count), then five floats per dab for x, y, size, angle and opacity. One dab therefore takes 12 +
// 20 = 32 bytes.
juce::String encodeBlock(std::initializer_list<int> header, std::initializer_list<float> values)
{
    juce::MemoryOutputStream out;
    for (int v : header)
        out.writeInt(v);
    for (float v : values)
        out.writeFloat(v);
    return out.getMemoryBlock().toBase64Encoding();
}
} // namespace

using BrushMaskGeneratorTest = GpuTest;

// Replaying the committed strokes after construction gives the mask painted
// live, erasing stroke included; each dab reports the area it refreshed.
TEST_F(BrushMaskGeneratorTest, ReplayEqualsLivePainting)
{
    const ScopedGpuRender render;
    auto field = makeField();
    auto generator = makeGenerator(field.get());
    SxImageAlphaByte live(120, 90);
    // Replaying with no strokes yet sets the mask to 0, the same start the later replay has, so
    // the two can match byte for byte.
    generator->renderMask(&live, false);
    paintSeededStrokes(*generator, live, 4);

    SxImageAlphaByte replay(120, 90);
    generator->renderMask(&replay, false);
    EXPECT_TRUE(sameBytes(live, replay));
    // Guards against a hollow success in which both masks are blank.
    EXPECT_GT(distinctValues(live).size(), 1u);

    SxPropertySet set;
    generator->writeToPropertySet(&set);
    auto loaded = makeGenerator(field.get());
    loaded->readFromPropertySet(&set);
    SxImageAlphaByte fromSet(120, 90);
    loaded->renderMask(&fromSet, false);
    EXPECT_TRUE(sameBytes(live, fromSet));

    const SxStrokePoint p(60, 45);
    SxFloatRect changed;
    generator->addDab(&p, &replay, 20.0f, 1.0f, false, &changed);
    EXPECT_TRUE(changed.contains(p));
    // A 20 pixel square has a diagonal of about 28.3, so 40 leaves room for a turned dab but
    // rejects a report of the whole 120 pixel mask.
    EXPECT_LT(changed.right - changed.left, 40.0f);
    EXPECT_EQ(replay.getValue(60, 45), 255);
}

// Without strokes a replay gives 0 everywhere, or 255 inverted; a dab painted
// before any replay starts from the mask's own values; one without a sheet
// leaves the mask alone.
TEST_F(BrushMaskGeneratorTest, EmptyReplaysAndFirstDabOverMask)
{
    const ScopedGpuRender render;
    auto generator = makeGenerator(nullptr);
    SxImageAlphaByte mask(30, 20);
    generator->renderMask(&mask, true);
    EXPECT_EQ(distinctValues(mask), std::set<int>{255});
    // Run after the inverted replay, this also shows that a replay overwrites the 255s left in the
    // mask.
    generator->renderMask(&mask, false);
    EXPECT_EQ(distinctValues(mask), std::set<int>{0});

    // Without a sheet nothing is drawn, recorded or lost.
    BrushMaskGenerator bare(nullptr);
    SxImageAlphaByte kept(30, 20);
    kept.fill(90);
    const SxStrokePoint centre(15, 10);
    // Starts as a non-empty area, so the check below proves that addDab emptied it and did not
    // just leave it alone.
    SxFloatRect nothing(0, 0, 1, 1);
    bare.addDab(&centre, &kept, 8.0f, 1.0f, false, &nothing);
    EXPECT_EQ(distinctValues(kept), std::set<int>{90});
    EXPECT_TRUE(nothing.isEmptyValue());
    EXPECT_TRUE(bare.getCurrentStroke().dabs.empty());

    auto fresh = makeGenerator(nullptr);
    SxImageAlphaByte painted(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            painted.setValue(x, y, static_cast<std::uint8_t>(x * 8));
    const SxStrokePoint p(15, 10);
    SxFloatRect changed;
    fresh->addDab(&p, &painted, 8.0f, 1.0f, false, &changed);
    // Columns 2 and 28 lie far outside the 8 pixel dab at (15, 10) and keep 2 x 8 and 28 x 8. The
    // dab's centre held 120 before and must now reach 200.
    EXPECT_EQ(painted.getValue(2, 2), 16);
    EXPECT_EQ(painted.getValue(28, 18), 224);
    EXPECT_GE(painted.getValue(15, 10), 200);
}

// Stored strokes: the count and keys, the 12-byte block of a stroke without
// dabs, and the dabs and erase flags back in order.
TEST_F(BrushMaskGeneratorTest, WritesAndReadsStrokes)
{
    const ScopedGpuRender render;
    auto field = makeField();
    auto generator = makeGenerator(field.get());
    SxImageAlphaByte mask(60, 40);
    generator->renderMask(&mask, false);
    const SxStrokePoint a(10.7f, 12.2f), b(30, 20), outside(-50, 500);
    generator->addDab(&a, &mask, 8.0f, 0.5f, true, nullptr);
    generator->addDab(&outside, &mask, 8.0f, 0.5f, true, nullptr);
    generator->commitStroke();
    // A second commit with no dabs in between makes an empty stroke that is still counted and
    // keeps the erase flag of the one before.
    generator->commitStroke();
    generator->addDab(&b, &mask, 12.0f, 0.9f, false, nullptr);
    generator->addDab(&b, &mask, 12.0f, 0.005f, true, nullptr); // too faint: not recorded
    generator->commitStroke();

    const auto& first = generator->getStrokes()[0].dabs;
    ASSERT_EQ(first.size(), 2u);
    // The position is cut to whole pixels, 10.7 to 10 and 12.2 to 12, and the stored size is 6
    // where 8 was passed. The angle comes from the field cell scaled from 60 x 40 to 40 x 30:
    // column 10 x 40 / 60 = 6, row 12 x 30 / 40 = 9, so 0.05 x 6 + 0.1 x 9 = 1.2.
    EXPECT_EQ(first[0], (BrushMaskDab{10, 12, 6, field->data[(12 * 30 / 40) * 40 + 10 * 40 / 60], 0.5f}));
    // Outside the mask the field is read at the nearest edge cell.
    EXPECT_EQ(first[1].angle, field->data[(39 * 30 / 40) * 40 + 0]);

    SxPropertySet set;
    generator->writeToPropertySet(&set);
    EXPECT_EQ(set.getIntValue("StrokeCount"), 3);
    const juce::MemoryBlock empty = blockOf(set, "Stroke_1");
    // The size is asserted first because the copy below reads 12 bytes.
    ASSERT_EQ(empty.getSize(), 12u);
    int header[3];
    std::memcpy(header, empty.getData(), 12);
    EXPECT_EQ(header[0], 256);
    EXPECT_EQ(header[1], 1);
    EXPECT_EQ(header[2], 0);

    auto loaded = makeGenerator(field.get());
    loaded->readFromPropertySet(&set);
    ASSERT_EQ(loaded->getStrokes().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        // Exact comparison is right here: the floats are stored in binary, not as decimal text, so
        // nothing is rounded on the way.
        EXPECT_EQ(loaded->getStrokes()[i].dabs, generator->getStrokes()[i].dabs) << i;
        EXPECT_EQ(loaded->getStrokes()[i].erase, generator->getStrokes()[i].erase) << i;
    }
}

// Stroke sets from files load within what they hold and render safely.
TEST_F(BrushMaskGeneratorTest, HostileStrokeSetsLoadSafely)
{
    const ScopedGpuRender render;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::function<void(SxPropertySet&)> fill;
        std::vector<size_t> dabCounts; // per loaded stroke
    };
    const Case cases[] = {
        {"huge count, two keys",
         [&](SxPropertySet& s) {
             // The count is far above the keys present, and loading must end after the two that
             // exist.
             s.setIntValue("StrokeCount", 2000000000);
             s.setStringValue("Stroke_0", encodeBlock({256, 0, 1}, {5, 5, 8, 0, 1}));
             s.setStringValue("Stroke_1", encodeBlock({256, 1, 0}, {}));
         },
         {1, 0}},
        {"missing key inside",
         [&](SxPropertySet& s) {
             // The gaps before Stroke_2 load as empty strokes, so later strokes keep their index.
             s.setIntValue("StrokeCount", 3);
             s.setStringValue("Stroke_2", encodeBlock({256, 0, 1}, {5, 5, 8, 0, 1}));
         },
         {0, 0, 1}},
        {"negative count", [&](SxPropertySet& s) {
             s.setIntValue("StrokeCount", -4);
             s.setStringValue("Stroke_0", encodeBlock({256, 0, 1}, {5, 5, 8, 0, 1}));
         },
         {}},
        {"dab count beyond the block",
         [&](SxPropertySet& s) {
             // Seven floats hold one whole dab of five; the two left over are ignored.
             s.setIntValue("StrokeCount", 1);
             s.setStringValue("Stroke_0", encodeBlock({256, 0, 1000000000}, {5, 5, 8, 0, 1, 7, 7}));
         },
         {1}},
        {"short and broken blocks",
         [&](SxPropertySet& s) {
             s.setIntValue("StrokeCount", 3);
             // Two ints make 8 bytes, less than the 12 of a header. The third text below announces
             // a huge byte count before its dot, with almost no data behind it.
             s.setStringValue("Stroke_0", encodeBlock({256, 1}, {}));
             s.setStringValue("Stroke_1", "not base64 at all");
             s.setStringValue("Stroke_2", "999999999999.abc");
         },
         {0, 0, 0}},
        {"non-finite dabs dropped",
         [&](SxPropertySet& s) {
             s.setIntValue("StrokeCount", 1);
             // Four of the five dabs carry one bad value each, in x, y, angle and opacity in turn;
             // the last is finite and must survive its neighbours.
             s.setStringValue("Stroke_0", encodeBlock({256, 0, 5}, {nan, 5, 8, 0, 1, 5, inf, 8, 0, 1, 5, 5, 8, nan, 1,
                                                                     5, 5, 8, 0, -inf, 5, 5, 8, 0, 1}));
         },
         {1}},
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        c.fill(set);
        auto generator = makeGenerator(nullptr);
        generator->readFromPropertySet(&set);
        std::vector<size_t> counts;
        for (const auto& stroke : generator->getStrokes())
            counts.push_back(stroke.dabs.size());
        EXPECT_EQ(counts, c.dabCounts) << c.name;
    }

    // Opacities held to 0..1; huge sizes and far positions render safely.
    SxPropertySet set;
    set.setIntValue("StrokeCount", 1);
    // 3e38 is still finite as a float, so the four dabs stay. Opacity 7 is held to 1 and -2 to 0.
    set.setStringValue("Stroke_0", encodeBlock({256, 0, 4}, {10, 10, 1e30f, 0, 7, 3e38f, -3e38f, 8, 0, 1,
                                                              10, 10, 8, 0, -2, 20, 10, 1e9f, 1e9f, 1}));
    auto generator = makeGenerator(nullptr);
    generator->readFromPropertySet(&set);
    const auto& dabs = generator->getStrokes()[0].dabs;
    ASSERT_EQ(dabs.size(), 4u);
    EXPECT_EQ(dabs[0].opacity, 1.0f);
    EXPECT_EQ(dabs[2].opacity, 0.0f);
    SxImageAlphaByte mask(40, 30);
    generator->renderMask(&mask, false);
    EXPECT_GT(mask.getValue(10, 10), 200);
}

// Rescaling moves and sizes the committed dabs by mode; the current stroke,
// an unknown mode and a zero old size leave them.
TEST_F(BrushMaskGeneratorTest, RescalesCommittedDabs)
{
    const ScopedGpuRender render;
    struct Case
    {
        int mode;
        SxStrokePoint oldSize;
        BrushMaskDab expected;
    };
    // The new size is 200 x 200, so an old size of 100 x 50 gives ratios 2 and 4. Mode 4 scales by
    // 2 and centres the 100 pixel high result: y = 10 x 2 + (200 - 100) / 2 = 70. Mode 2 scales
    // both axes by 4 and mode 3 both by 2. A zero old side has no ratio, so the dab stays as it
    // was.
    const Case cases[] = {
        {4, {100, 50}, {20, 70, 8, 0, 1}},  // s = 2, centred
        {1, {100, 50}, {20, 40, 16, 0, 1}}, // each axis, size by the larger ratio
        {2, {100, 50}, {40, 40, 16, 0, 1}},
        {3, {100, 50}, {20, 20, 8, 0, 1}},
        {7, {100, 50}, {10, 10, 4, 0, 1}},
        {4, {0, 50}, {10, 10, 4, 0, 1}},
        {1, {100, 0}, {10, 10, 4, 0, 1}},
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        set.setIntValue("StrokeCount", 1);
        // Loading a stored stroke plants a committed dab with exact numbers, without the rounding
        // that painting applies.
        set.setStringValue("Stroke_0", encodeBlock({256, 0, 1}, {10, 10, 4, 0, 1}));
        auto generator = makeGenerator(nullptr);
        generator->readFromPropertySet(&set);
        generator->rescale(SxStrokePoint(200, 200), c.oldSize, c.mode);
        EXPECT_EQ(generator->getStrokes()[0].dabs[0], c.expected) << c.mode << " " << c.oldSize.x;
    }
}
