#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/BrushTestSupport.h"
#include "tests/gpu/SpriteTestSupport.h"

#include <limits>
#include <memory>

#include "gpu/Sprite.h"
#include "gpu/SpriteSheet.h"
#include "gpu/passes/CompositeTexturePasses.h"
#include "gpu/sprites/StrokeRenderDrivers.h"
#include "image/SxBrush.h"
#include "image/SxBrushDabStamping.h"
#include "image/SxImageAlphaByte.h"

namespace
{
SxStroke strokeOf(std::initializer_list<SxStrokePoint> points, float diameter, SxRgbaPixel colour,
                  float opacity = 1.0f)
{
    SxStrokePointList line;
    for (const auto& p : points)
        line.push_back(p);
    SxStroke stroke(line, colour, opacity);
    stroke.setDiameter(diameter);
    return stroke;
}

// Seeded strokes of a few points each, on pixel centres with even diameters
// (where the image library's dabs centre too), inside the picture.
std::vector<SxStroke> seededStrokes(int count, int width, int height, juce::int64 seed)
{
    juce::Random random(seed);
    std::vector<SxStroke> strokes;
    for (int i = 0; i < count; ++i)
    {
        const int d = 2 * (4 + random.nextInt(16));
        SxStrokePointList line;
        for (int k = 0; k < 3; ++k)
            line.push_back(SxStrokePoint(float(d / 2 + random.nextInt(width - d)) + 0.5f,
                                         float(d / 2 + random.nextInt(height - d)) + 0.5f));
        SxStroke stroke(line,
                        SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(random.nextInt(256)),
                                              static_cast<std::uint8_t>(random.nextInt(256)),
                                              static_cast<std::uint8_t>(random.nextInt(256))),
                        1.0f);
        stroke.setDiameter(float(d));
        strokes.push_back(stroke);
    }
    return strokes;
}

// The bounding box of the pixels where two images differ; empty when none.
SxFloatRect changedBounds(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    SxFloatRect box;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixel(x, y).toWord() != b.getPixel(x, y).toWord())
                box.extendToInclude(SxStrokePoint(float(x), float(y)));
    return box;
}
} // namespace

using StrokeRenderDriversTest = GpuTest;

// Stroke dabs match the image library's stamping of the same brush (mean
// within 1, dab rims within 8), in colour and copied from a source.
TEST_F(StrokeRenderDriversTest, StrokesMatchStampedDabs)
{
    const ScopedGpuRender render;
    const int width = 150, height = 110;
    const auto strokes = seededStrokes(5, width, height, 31);
    const SxImageRgbaBytes start = makeOpaqueRandomImage(width, height, 4);
    SxImageRgbaBytes source = makeOpaqueRandomImage(width, height, 8);

    SxImageRgbaBytes colourGpu = start, colourCpu = start, copyGpu = start, copyCpu = start;
    ASSERT_TRUE(paintStrokeListGpu(&colourGpu, strokes, true, nullptr));
    ASSERT_TRUE(paintStrokeListFromSourceGpu(&copyGpu, &source, strokes, false, nullptr));
    for (const SxStroke& stroke : strokes)
    {
        SxBrush brush(static_cast<int>(stroke.getDiameter()), 1.0f, 1.0f);
        brush.buildDab();
        for (const SxStrokePoint& p : stroke.line)
        {
            stampColorBrushDab(colourCpu, nullptr, p, stroke.getColor(), brush, 1.0f);
            stampImageBrushDab(copyCpu, source, nullptr, p, brush, nullptr, 1.0f);
        }
    }
    EXPECT_LE(meanByteDifference(colourGpu, colourCpu), 1.0);
    EXPECT_LE(maxByteDifference(colourGpu, colourCpu), 8);
    EXPECT_LE(meanByteDifference(copyGpu, copyCpu), 1.0);
    EXPECT_LE(maxByteDifference(copyGpu, copyCpu), 8);
}

// A region paints only inside itself (the part inside the image): a point at
// (150, 100) of diameter 10 in the region (100, 50, 199, 149) puts its dab's
// top-left corner at (145, 95). A faint stroke paints nothing; a region
// missing the image neither.
TEST_F(StrokeRenderDriversTest, RegionsClipThePainting)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes start = makeOpaqueRandomImage(300, 200, 12);
    const SxImageRgbaBytes source = makeOpaqueRandomImage(300, 200, 13);
    const SxRgbaPixel red = SxRgbaPixel::fromArgb(255, 255, 0, 0);
    const std::vector<SxStroke> one{strokeOf({{150, 100}}, 10, red),
                                    strokeOf({{120, 60}, {20, 20}}, 30, red, 0.005f)};

    for (bool fromSource : {false, true})
    {
        SxImageRgbaBytes image = start, copy = source;
        const SxFloatRect region(100, 50, 199, 149);
        ASSERT_TRUE(fromSource ? paintStrokeListFromSourceGpu(&image, &copy, one, true, &region)
                               : paintStrokeListGpu(&image, one, true, &region));
        const SxFloatRect box = changedBounds(image, start);
        EXPECT_GE(box.left, 145.0f) << fromSource;
        EXPECT_GE(box.top, 95.0f) << fromSource;
        EXPECT_LE(box.right, 154.0f) << fromSource;
        EXPECT_LE(box.bottom, 104.0f) << fromSource;
        EXPECT_LE(box.left, 147.0f) << fromSource;
        EXPECT_LE(box.top, 97.0f) << fromSource;
    }

    // Regions past the edges: only the part inside; none at all: nothing.
    const std::vector<SxStroke> edge{strokeOf({{5, 5}, {295, 195}}, 40, red)};
    struct Case
    {
        SxFloatRect region;
        bool paints;
    };
    const Case cases[] = {{{-50, -50, 20, 20}, true},
                          {{250, 150, 400, 400}, true},
                          {{400, 10, 500, 90}, false},
                          {{-90, -90, -10, -10}, false},
                          {{std::numeric_limits<float>::quiet_NaN(), 0, 10, 10}, false}};
    for (const Case& c : cases)
    {
        SxImageRgbaBytes image = start;
        ASSERT_TRUE(paintStrokeListGpu(&image, edge, true, &c.region));
        EXPECT_EQ(changedBounds(image, start).isEmptyValue(), !c.paints) << c.region.left;
    }
}

// Without a region and painting over nothing, only the dabs are left: three
// points, three dabs centred on them (a soft dab's centre is nearly opaque)
// on a transparent image.
TEST_F(StrokeRenderDriversTest, PaintsOntoTransparentWithoutPaintOver)
{
    const ScopedGpuRender render;
    SxImageRgbaBytes image = makeOpaqueRandomImage(100, 60, 3);
    const SxRgbaPixel blue = SxRgbaPixel::fromArgb(255, 0, 0, 255);
    ASSERT_TRUE(paintStrokeListGpu(&image, {strokeOf({{20, 20}, {50, 30}, {80, 40}}, 20, blue)}, false, nullptr));
    for (auto [x, y] : {std::pair{20, 20}, {50, 30}, {80, 40}})
    {
        const SxRgbaPixel p = image.getPixel(x, y);
        EXPECT_TRUE(p.alpha >= 245 && p.red == 0 && p.green == 0 && p.blue == 255) << x;
        EXPECT_LT(image.getPixel(x + 12, y).alpha, 10) << x;
    }
    for (auto [x, y] : {std::pair{0, 0}, {35, 55}, {99, 0}, {5, 40}})
        EXPECT_EQ(image.getPixel(x, y).alpha, 0) << x;
}

// Caller's sprites (image coordinates) land inside the clipped region only;
// a GPU restart drops the kept renderers and dab sheets, and the drivers make
// them anew.
TEST_F(StrokeRenderDriversTest, SpritesIntoRegionAndRestart)
{
    auto* dab = new SxImageRgbaBytes(16, 16);
    dab->fill(SxRgbaPixel::fromArgb(255, 255, 255, 255));
    SpriteSheet sheet;
    sheet.load(dab, atlasText({{0, 0, 16, 16}}), 1.0f);
    auto spritesAt = [&](std::initializer_list<std::pair<float, float>> places) {
        std::vector<Sprite*> sprites;
        for (auto [x, y] : places)
        {
            auto* s = new Sprite();
            s->setSheetFrame(sheet, 0);
            s->setSize(10, 10);
            s->setPosition(x, y);
            s->setColor(SxRgbaPixel::fromArgb(255, 0, 200, 0));
            sprites.push_back(s);
        }
        return sprites;
    };
    const SxImageRgbaBytes start = makeOpaqueRandomImage(80, 60, 21);
    const SxFloatRect region(60, 40, 120, 120);
    const std::vector<SxStroke> list = seededStrokes(3, 80, 60, 5);
    // Sprites and strokes drawn in one GPU run.
    auto drawAll = [&](SxImageRgbaBytes& sprites, SxImageRgbaBytes& strokes) {
        const ScopedGpuRender render;
        EXPECT_TRUE(renderSpritesIntoRegionGpu(&sprites, spritesAt({{65, 45}, {10, 10}, {75, 55}}), &sheet, &region));
        EXPECT_TRUE(paintStrokeListGpu(&strokes, list, true, nullptr));
    };

    SxImageRgbaBytes sprites = start, strokes = start;
    drawAll(sprites, strokes);
    EXPECT_EQ(changedBounds(sprites, start), SxFloatRect(65, 45, 79, 59));
    EXPECT_FALSE(sameBytes(strokes, start));

    stopGpuRendering();
    startGpuRendering();
    SxImageRgbaBytes spritesAgain = start, strokesAgain = start;
    drawAll(spritesAgain, strokesAgain);
    EXPECT_TRUE(sameBytes(spritesAgain, sprites));
    EXPECT_TRUE(sameBytes(strokesAgain, strokes));
}

// The tint runs for selector 0 only; another fails with the image unchanged.
TEST_F(StrokeRenderDriversTest, HandTintOnlyForSelectorZero)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes start = makeOpaqueRandomImage(40, 30, 1);
    SxImageRgbaBytes source = makeRandomImage(40, 30, 2);
    SxImageRgbaBytes image = start, reference = start;
    EXPECT_FALSE(compositeHandTintGpu(&image, &source, 1, 0.8f));
    EXPECT_TRUE(sameBytes(image, start));
    ASSERT_TRUE(compositeHandTintGpu(&image, &source, 0, 0.8f));
    ASSERT_TRUE(applyHandTintGpu(&reference, &source, 0.8f));
    EXPECT_TRUE(sameBytes(image, reference));
    EXPECT_FALSE(sameBytes(image, start));
}

// The tone curves' values, and the masks: the L* byte of each pixel through
// the curve, over the common area only, amounts held to 0..1.
TEST_F(StrokeRenderDriversTest, LabToneMasks)
{
    std::uint8_t table[256];
    ASSERT_TRUE(makeLabToneCurve(0.0f, 1, table));
    EXPECT_EQ(table[128], 255);
    EXPECT_EQ(table[102], 0);
    EXPECT_EQ(table[154], 0);
    EXPECT_GT(table[110], 0);
    ASSERT_TRUE(makeLabToneCurve(0.5f, 0, table));
    EXPECT_EQ(table[255], 0);
    EXPECT_EQ(table[0], 255);
    ASSERT_TRUE(makeLabToneCurve(1.0f, 2, table));
    EXPECT_EQ(table[255], 255);
    EXPECT_EQ(table[165], 0);
    EXPECT_GT(table[166], 0);
    EXPECT_FALSE(makeLabToneCurve(0.5f, 3, table));

    std::uint8_t held[256];
    for (auto [amount, same] : {std::pair{5.0f, 1.0f}, {-3.0f, 0.0f},
                                {std::numeric_limits<float>::quiet_NaN(), 0.0f}})
        for (int curve = 0; curve < 3; ++curve)
        {
            ASSERT_TRUE(makeLabToneCurve(amount, curve, held));
            ASSERT_TRUE(makeLabToneCurve(same, curve, table));
            EXPECT_TRUE(std::equal(held, held + 256, table)) << amount << " " << curve;
        }

    const ScopedGpuRender render;
    SxImageRgbaBytes image = makeOpaqueRandomImage(50, 40, 6);
    const SxImageRgbaBytes before = image;
    SxImageRgbaBytes lab(50, 40);
    image.toLabBytes(lab);
    SxImageAlphaByte mask(60, 30);
    mask.fill(7);
    ASSERT_TRUE(makeLabToneMaskGpu(&image, &mask, 0.6f, 1));
    ASSERT_TRUE(makeLabToneCurve(0.6f, 1, table));
    EXPECT_TRUE(sameBytes(image, before));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
        {
            if (x >= 50)
            {
                ASSERT_EQ(mask.getValue(x, y), 7) << x << ", " << y;
                continue;
            }
            // The GPU's L* may differ from the library's by one level.
            const int l = lab.getPixel(x, y).red;
            const int got = mask.getValue(x, y);
            EXPECT_TRUE(got == table[l] || got == table[std::max(l - 1, 0)] || got == table[std::min(l + 1, 255)])
                << x << ", " << y;
        }
    EXPECT_FALSE(makeLabToneMaskGpu(&image, &mask, 0.6f, 9));
}
