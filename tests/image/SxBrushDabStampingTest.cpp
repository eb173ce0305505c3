/*
 * Checks the operations that press a brush dab onto an image: painting and erasing an alpha mask,
 * removing alpha from an RGBA image, compositing a colour or another image, and raising a float
 * plane. Each takes a stroke point, whose pressure weights the effect, and an optional gate image
 * that scales or blocks it per pixel. Most tests use a dab of one constant value, so the expected
 * result can be worked out by hand from the dab value, pressure, opacity or strength, and gate.
 * The footprint starts at the centre minus half the dab size, truncated, and is cut to the
 * destination.
 */
#include <gtest/gtest.h>

#include <functional>

#include "image/SxBrush.h"
#include "image/SxBrushDabStamping.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// A brush whose dab is a w x h block of one value (as a subclass with its
// own dab builder would make).
struct BlockBrush : SxBrush
{
    BlockBrush(int w, int h, std::uint8_t value) : SxBrush(w, 0.0f, 1.0f), width(w), height(h), level(value)
    {
        // A virtual call made while the base class is being constructed cannot reach this
        // override, so the block is built here, once width, height and level are set.
        buildDab();
    }
    void buildDab() override
    {
        // The brush owns its dab, so a rebuild must free the old one before replacing the pointer.
        delete dab;
        dab = new SxImageAlphaByte(width, height);
        dab->fill(level);
    }
    int width, height;
    std::uint8_t level;
};

// Only position and pressure matter to these tests; the other three stroke values stay zero.
SxStrokePoint at(float x, float y, float pressure = 1.0f)
{
    return SxStrokePoint(x, y, pressure, 0.0f, 0.0f, 0.0f);
}

// Rows of an alpha image as text, for readable failures.
std::string rows(const SxImageAlphaByte& image)
{
    std::string s;
    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            s += std::to_string(image.getValue(x, y)) + " ";
        s += "\n";
    }
    return s;
}
} // namespace

TEST(SxBrushDabStamping, PaintAddsOverHeadroom)
{
    struct Case
    {
        int before;
        std::uint8_t opacity;
        float pressure;
        int expected;
    };
    const Case cases[] = {
        { 100, 255, 0.5f, 177 },   // 100 + floor(127 x 155 / 255)
        { 0, 255, 1.0f, 255 },
        { 200, 255, 1.0f, 255 },
        { 255, 255, 0.3f, 255 },   // a full pixel stays full
        { 0, 128, 1.0f, 128 },
        { 50, 0, 1.0f, 50 },
    };
    for (const Case& c : cases)
    {
        BlockBrush brush(3, 3, 255);
        SxImageAlphaByte mask(5, 5);
        mask.fill((std::uint8_t) c.before);
        // The 3 x 3 dab centred on 2.5 covers columns and rows 1 to 3, so (2, 2) is painted and
        // (0, 0) lies outside.
        mask.paintBrushDab(nullptr, at(2.5f, 2.5f, c.pressure), c.opacity, brush);
        EXPECT_EQ(mask.getValue(2, 2), c.expected) << c.before << " " << (int) c.opacity << " " << c.pressure;
        EXPECT_EQ(mask.getValue(0, 0), c.before);
    }
}

TEST(SxBrushDabStamping, EraseNeverGoesBelowZero)
{
    struct Case
    {
        int before;
        float strength;
        float pressure;
        int expected;
    };
    const Case cases[] = {
        { 10, 0.35f, 1.0f, 0 },
        { 200, 0.5f, 1.0f, 72 },   // trunc(200 - 127.5)
        { 200, 0.5f, 0.5f, 136 },  // trunc(200 - 63.75)
        { 0, 1.0f, 1.0f, 0 },
    };
    for (const Case& c : cases)
    {
        BlockBrush brush(1, 1, 255);
        SxImageAlphaByte mask(3, 3);
        mask.fill((std::uint8_t) c.before);
        mask.eraseBrushDab(nullptr, at(1.5f, 1.5f, c.pressure), brush, c.strength);
        EXPECT_EQ(mask.getValue(1, 1), c.expected) << c.before << " " << c.strength << " " << c.pressure;
    }
}

TEST(SxBrushDabStamping, FootprintTruncatesTowardZero)
{
    // Centre x = -1.7 with a 4-wide dab: left = trunc(-3.7) = -3, so only
    // column 0 is covered (stamp column 3).
    BlockBrush brush(4, 1, 255);
    SxImageAlphaByte mask(4, 1);
    mask.paintBrushDab(nullptr, at(-1.7f, 0.5f), 255, brush);
    // Flooring would give left = -4 and columns -4 to -1, which would leave the mask empty.
    EXPECT_EQ(rows(mask), "255 0 0 0 \n");
}

TEST(SxBrushDabStamping, FootprintsCrossingEdgesPaintTheInsidePart)
{
    // The same dab painted on a large canvas and on a small one whose origin
    // lies at (15, 15) of the large one agrees over the small one. The
    // centres keep x - w / 2 whole, where truncation and floor agree.
    SxBrush brush(9, 0.4f, 1.0f);
    brush.buildDab();
    const SxStrokePoint centres[] = { at(0.5f, 0.5f), at(5.5f, 2.5f), at(-2.5f, 3.5f), at(3.5f, 7.5f),
                                      at(8.5f, -1.5f), at(2.5f, 2.5f) };
    for (const SxStrokePoint& c : centres)
    {
        // The offset of 15 keeps all six footprints inside the 30 x 30 canvas, so big is never
        // clipped and serves as the reference. At centre 8.5 the dab covers columns 4 to 12 of the
        // small frame, which are 19 to 27 here.
        SxImageAlphaByte big(30, 30), small(6, 6);
        big.paintBrushDab(nullptr, at(c.x + 15.0f, c.y + 15.0f), 255, brush);
        small.paintBrushDab(nullptr, c, 255, brush);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(small.getValue(x, y), big.getValue(x + 15, y + 15)) << c.x << "," << c.y;
    }

    // A destination narrower than the stamp receives every pixel inside it.
    BlockBrush wide(9, 9, 255);
    SxImageAlphaByte narrow(3, 2);
    // The footprint starts at trunc(1.5 - 4.5) = -3 and trunc(1 - 4.5) = -3, so it overhangs the
    // mask on all four sides.
    narrow.paintBrushDab(nullptr, at(1.5f, 1.0f), 255, wide);
    EXPECT_EQ(rows(narrow), "255 255 255 \n255 255 255 \n");

    // Wholly outside: nothing.
    SxImageAlphaByte untouched(4, 4);
    untouched.paintBrushDab(nullptr, at(-20.0f, 2.0f), 255, wide);
    untouched.paintBrushDab(nullptr, at(2.0f, 30.0f), 255, wide);
    // With no pixel above the threshold the bounds come back inverted, with left and top at the
    // image size and right and bottom at 0.
    EXPECT_EQ(untouched.getBoundsAbove(0), SxFloatRect(4, 4, 0, 0));
}

// Every operation with a null gate, a gate of 255 and a gate of 0; the first
// two agree and the last changes nothing.
TEST(SxBrushDabStamping, NullGateEqualsFullGateAndZeroGateBlocks)
{
    SxBrush brush(7, 0.5f, 0.8f);
    brush.buildDab();
    // none is never filled: a new alpha image is all zero, which makes it the blocking gate.
    SxImageAlphaByte full(12, 10), none(12, 10);
    full.fill(255);
    const SxStrokePoint p = at(5.3f, 4.8f, 0.7f);
    const SxRgbaPixel colour{ 200, 10, 220, 30 };

    SxImageRgbaBytes photo(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            photo.setPixel(SxRgbaPixel{ 255, (std::uint8_t) (x * 20), (std::uint8_t) (y * 25), 99 }, x, y);

    using Op = std::function<std::vector<float>(const SxImageAlphaByte*, const SxStrokePoint&)>;
    auto alphaResult = [](const SxImageAlphaByte& m) {
        return std::vector<float>(m.getData(), m.getData() + m.getWidth() * m.getHeight());
    };
    auto rgbaResult = [](const SxImageRgbaBytes& m) {
        std::vector<float> v;
        for (int i = 0; i < m.getWidth() * m.getHeight(); ++i)
            v.push_back((float) m.getData()[i].toWord());
        return v;
    };

    const std::pair<const char*, Op> ops[] = {
        { "paint",
          [&](const SxImageAlphaByte* g, const SxStrokePoint& q) {
              SxImageAlphaByte m(12, 10);
              // A middle value leaves headroom for paint to show; the erase case starts high for
              // the opposite reason.
              m.fill(40);
              m.paintBrushDab(g, q, 200, brush);
              return alphaResult(m);
          } },
        { "erase",
          [&](const SxImageAlphaByte* g, const SxStrokePoint& q) {
              SxImageAlphaByte m(12, 10);
              m.fill(240);
              m.eraseBrushDab(g, q, brush, 0.6f);
              return alphaResult(m);
          } },
        { "stamp",
          [&](const SxImageAlphaByte* g, const SxStrokePoint& q) {
              SxImageRgbaBytes m(12, 10);
              m.fill(SxRgbaPixel{ 230, 1, 2, 3 });
              m.stampBrushDab(g, q, brush);
              return rgbaResult(m);
          } },
        { "colour",
          [&](const SxImageAlphaByte* g, const SxStrokePoint& q) {
              SxImageRgbaBytes m(12, 10);
              m.fill(SxRgbaPixel{ 128, 90, 90, 90 });
              stampColorBrushDab(m, g, q, colour, brush, 1.0f);
              return rgbaResult(m);
          } },
        { "image",
          [&](const SxImageAlphaByte* g, const SxStrokePoint& q) {
              SxImageRgbaBytes m(12, 10);
              stampImageBrushDab(m, photo, g, q, brush, nullptr, 1.0f);
              return rgbaResult(m);
          } },
        { "crack",
          [&](const SxImageAlphaByte* g, const SxStrokePoint& q) {
              SxFloatPlane f(12, 10);
              f.setValue(5, 5, 0.25f);
              stampCrackBrushDab(f, g, q, 0.5f, brush);
              return std::vector<float>(f.data, f.data + 120);
          } },
    };
    const SxStrokePoint faraway = at(-100.0f, -100.0f);
    for (const auto& [name, op] : ops)
    {
        // The baseline is the same operation with a dab far off the image, so it holds exactly the
        // starting pixels.
        const std::vector<float> untouched = op(nullptr, faraway);
        const std::vector<float> painted = op(nullptr, p);
        // Without this check an operation that did nothing at all would pass the two comparisons
        // below.
        EXPECT_NE(painted, untouched) << name;
        EXPECT_EQ(painted, op(&full, p)) << name;
        EXPECT_EQ(op(&none, p), untouched) << name;
    }
}

TEST(SxBrushDabStamping, ZeroGateLeavesPixelsUnchanged)
{
    BlockBrush brush(4, 4, 255);
    SxImageAlphaByte gate(8, 8);
    gate.fill(255);
    // The dab covers columns and rows 2 to 5, so both the closed pixel (3, 3) and the open pixel
    // (4, 4) lie under it.
    gate.setValue(3, 3, 0);

    SxImageAlphaByte mask(8, 8);
    mask.fill(10);
    mask.paintBrushDab(&gate, at(4.0f, 4.0f), 255, brush);
    EXPECT_EQ(mask.getValue(3, 3), 10);
    EXPECT_EQ(mask.getValue(4, 4), 255);

    SxFloatPlane plane(8, 8);
    stampCrackBrushDab(plane, &gate, at(4.0f, 4.0f), 1.0f, brush);
    EXPECT_EQ(plane.getValue(3, 3), 0.0f);
    EXPECT_FLOAT_EQ(plane.getValue(4, 4), 1.0f);

    // A stamp byte of 0 leaves the plane alone too.
    BlockBrush empty(4, 4, 0);
    SxFloatPlane other(8, 8);
    other.setValue(4, 4, 0.5f);
    stampCrackBrushDab(other, nullptr, at(4.0f, 4.0f), 1.0f, empty);
    EXPECT_EQ(other.getValue(4, 4), 0.5f);
}

TEST(SxBrushDabStamping, RgbaStampRemovesAlphaOnly)
{
    BlockBrush brush(2, 2, 100);
    SxImageRgbaBytes image(4, 4);
    image.fill(SxRgbaPixel{ 150, 11, 22, 33 });
    image.stampBrushDab(nullptr, at(2.0f, 2.0f), brush);
    EXPECT_EQ(image.getPixel(1, 1), (SxRgbaPixel{ 50, 11, 22, 33 }));
    image.stampBrushDab(nullptr, at(2.0f, 2.0f), brush);
    // The second stamp takes 100 from the remaining 50 and stops at 0. The colour bytes survive
    // even where the pixel has become fully transparent.
    EXPECT_EQ(image.getPixel(2, 2), (SxRgbaPixel{ 0, 11, 22, 33 }));
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{ 150, 11, 22, 33 }));
}

TEST(SxBrushDabStamping, ColourStampCompositesWithPressureWeight)
{
    BlockBrush brush(1, 1, 255);
    SxImageRgbaBytes image(3, 3);
    image.fill(SxRgbaPixel{ 255, 0, 0, 0 });
    // Full weight copies the colour; half pressure mixes it.
    stampColorBrushDab(image, nullptr, at(0.5f, 0.5f), SxRgbaPixel{ 255, 200, 100, 50 }, brush, 1.0f);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{ 255, 200, 100, 50 }));
    stampColorBrushDab(image, nullptr, at(1.5f, 0.5f, 0.5f), SxRgbaPixel{ 255, 200, 100, 50 }, brush, 1.0f);
    SxRgbaPixel expected{ 255, 0, 0, 0 };
    // Half pressure on a dab value of 255 gives a weight of 127 (127.5 truncated), so the result
    // must equal a plain blend with that weight.
    expected.blendFrom(SxRgbaPixel{ 255, 200, 100, 50 }, 127);
    EXPECT_EQ(image.getPixel(1, 0), expected);
}

TEST(SxBrushDabStamping, ColourAndImageStampsSampleASmallerGateAtScaledPositions)
{
    BlockBrush brush(8, 8, 255);
    // Gate of half the destination's width: left half open, right half shut.
    SxImageAlphaByte gate(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            gate.setValue(x, y, 255);
    SxImageRgbaBytes image(8, 8);
    stampColorBrushDab(image, &gate, at(4.0f, 4.0f), SxRgbaPixel{ 255, 255, 255, 255 }, brush, 1.0f);
    for (int x = 0; x < 8; ++x)
    {
        // The gate is half as wide as the image, so destination x reads gate position x / 2, and
        // row 4 reads row 2. Columns 0 to 2 fall on open gate, column 3 falls between an open and
        // a shut column, and columns 4 to 7 are shut.
        const int g = gate.samplePixel((float) x * 0.5f, 2.0f, 1);
        // The image starts fully transparent, so a pixel whose gate sample is 0 must still equal
        // an empty pixel.
        SxRgbaPixel expected{};
        if (g > 0)
            expected.blendFrom(SxRgbaPixel{ 255, 255, 255, 255 }, (std::uint8_t) divideBy255(255 * g));
        EXPECT_EQ(image.getPixel(x, 4), expected) << x;
    }
    EXPECT_EQ(gate.samplePixel(1.5f, 2.0f, 1), 127);
    EXPECT_EQ(image.getPixel(0, 4).alpha, 255);
    EXPECT_EQ(image.getPixel(7, 4).alpha, 0);
}

TEST(SxBrushDabStamping, ImageStampHonoursClip)
{
    BlockBrush brush(4, 4, 255);
    SxImageRgbaBytes source(10, 10);
    source.fill(SxRgbaPixel{ 255, 9, 8, 7 });

    // A clip that does not meet the footprint changes nothing, also one off the image.
    for (const SxFloatRect clip : { SxFloatRect(7, 7, 9, 9), SxFloatRect(20, 20, 30, 30), SxFloatRect(-9, -9, -2, -2) })
    {
        SxImageRgbaBytes image(10, 10);
        stampImageBrushDab(image, source, nullptr, at(2.0f, 2.0f), brush, &clip, 1.0f);
        EXPECT_EQ(image.getAlphaBounds(0), SxFloatRect(10, 10, 0, 0)) << clip.left;
    }

    // A clip inside the footprint limits it (edges truncated, inclusive).
    SxImageRgbaBytes image(10, 10);
    const SxFloatRect clip(1.9f, 1.2f, 2.7f, 8.0f);
    stampImageBrushDab(image, source, nullptr, at(2.0f, 2.0f), brush, &clip, 1.0f);
    // The clip becomes columns 1 to 2 and rows 1 to 8. The dab covers only 0 to 3, so the rows end
    // at 3.
    EXPECT_EQ(image.getAlphaBounds(0), SxFloatRect(1, 1, 2, 3));
    EXPECT_EQ(image.getPixel(2, 3), (SxRgbaPixel{ 255, 9, 8, 7 }));
}
