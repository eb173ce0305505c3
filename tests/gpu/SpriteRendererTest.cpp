#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/SpriteTestSupport.h"

#include <cmath>
#include <functional>
#include <memory>

#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer.h"
#include "gpu/SpriteRenderer2ColorBrush.h"
#include "gpu/SpriteRendererCharcoal.h"
#include "gpu/SpriteRendererColorBrush.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteRendererVBOTextured_Depth.h"
#include "gpu/SpriteRendererVBOTextured_Spill.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"

namespace
{
// Opaque 1 x 1 squares (frame 1), one per pixel in rows of the given length
// from the top-left corner.
void addUnitSquares(SpriteSet& set, SpriteSheet& sheet, int count, int rowLength)
{
    for (int i = 0; i < count; ++i)
    {
        Sprite& s = set.add();
        s.setSheetFrame(sheet, 1);
        s.setSize(1, 1);
        s.setPosition(float(i % rowLength), float(i / rowLength));
    }
}

// Colour differences weighted by alpha: a nearly transparent pixel's colour
// is not worth comparing after un-premultiplying.
int largestPremultipliedDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const SxRgbaPixel p = a.getPixel(x, y), q = b.getPixel(x, y);
            worst = std::max(worst, std::abs(p.alpha - q.alpha));
            const int channels[3][2] = {{p.red, q.red}, {p.green, q.green}, {p.blue, q.blue}};
            for (const auto& c : channels)
                worst = std::max(worst, std::abs(c[0] * p.alpha - c[1] * q.alpha) / 255);
        }
    return worst;
}

void fillCanvas(SxImageAlphaByte& canvas)
{
    juce::Random random(7);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            canvas.setValue(x, y, static_cast<std::uint8_t>(random.nextInt(256)));
}

std::vector<std::pair<float, float>> positionsOf(const SpriteList& list)
{
    std::vector<std::pair<float, float>> positions;
    for (const Sprite* s : list)
        positions.emplace_back(s->positionX, s->positionY);
    return positions;
}
} // namespace

using SpriteRendererTest = GpuTest;

// Drawn in tiles of 32 on a lowered texture limit, the picture is the one a
// single tile gives, with and without canvas grain and with the lit renderer;
// the sprites are where they were afterwards.
TEST_F(SpriteRendererTest, TiledRenderEqualsSingleTileRender)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SxImageAlphaByte canvas(16, 12);
    fillCanvas(canvas);
    SxImageRgbaBytes photo = makeRandomImage(37, 23, 11);
    SxImageRgbaBytes fade = makeRandomImage(32, 16, 12);
    SpriteSet set;
    addRandomDabs(set, *sheet, 300, 100, 70, 3);
    for (Sprite* s : set.list)
        s->setColor2(SxRgbaPixel::fromArgb(200, 20, 240, 90));
    const auto positions = positionsOf(set.list);

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<SpriteRendererVBOTextured>()> make;
    };
    const Case cases[] = {
        {"plain", [&] { return std::make_unique<SpriteRendererVBOTextured>(sheet.get(), nullptr, 1.0f); }},
        {"canvas", [&] { return std::make_unique<SpriteRendererVBOTextured>(sheet.get(), &canvas, 1.5f); }},
        {"lit with spill",
         [&] {
             return std::make_unique<SpriteRendererVBOTextured_Spill>(sheet.get(), &canvas, 1.5f, &photo, 0.6f,
                                                                     -45.0f, 55.0f, 1.0f,
                                                                     SxRgbaPixel::fromWord(0xffffffffu));
         }},
        {"colour brush on canvas",
         [&] { return std::make_unique<SpriteRendererColorBrush>(sheet.get(), 0.4f, &canvas, 1.5f); }},
        {"depth",
         [&] {
             return std::make_unique<SpriteRendererVBOTextured_Depth>(sheet.get(), &canvas, 1.5f, -45.0f, 55.0f, 1.0f,
                                                                     SxRgbaPixel::fromWord(0xffffffffu));
         }},
        {"two colours",
         [&] {
             return std::make_unique<SpriteRenderer2ColorBrush>(sheet.get(), &canvas, 1.5f, &photo, &fade, 0.6f,
                                                                -45.0f, 55.0f, 1.0f,
                                                                SxRgbaPixel::fromWord(0xffffffffu));
         }},
        {"two colours, normal map",
         [&] {
             return std::make_unique<SpriteRenderer2NormalBrush>(sheet.get(), &canvas, 1.5f, &photo, &fade, 0.6f,
                                                                 -45.0f, 55.0f, 1.0f,
                                                                 SxRgbaPixel::fromWord(0xffffffffu));
         }},
        {"charcoal",
         [&] {
             return std::make_unique<SpriteRendererCharcoal>(sheet.get(), &canvas, 1.5f, SxStrokePoint(3.0f, 5.0f),
                                                             &photo, 0.6f);
         }},
    };
    for (const auto& c : cases)
    {
        SxImageRgbaBytes single(100, 70), tiled(100, 70);
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        ASSERT_TRUE(c.make()->renderSprites(&single, &set.list, 100, 70, true, nullptr, true, true, 0, 1, false))
            << c.name;
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(32);
        ASSERT_TRUE(c.make()->renderSprites(&tiled, &set.list, 100, 70, true, nullptr, true, true, 0, 1, false))
            << c.name;
        EXPECT_LE(largestPremultipliedDifference(single, tiled), 2) << c.name;
        EXPECT_EQ(positionsOf(set.list), positions) << c.name;

        // Something was drawn: a fair share of the picture is covered.
        int covered = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 100; ++x)
                covered += single.getPixel(x, y).alpha > 0 ? 1 : 0;
        EXPECT_GT(covered, 3000) << c.name;
    }
}

TEST_F(SpriteRendererTest, BatchesAndFractionRanges)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SpriteSet set;
    addUnitSquares(set, *sheet, 5000, 100);
    SpriteRendererVBOTextured renderer(sheet.get(), nullptr, 1.0f);
    SxImageRgbaBytes target(100, 50);

    SpriteList first(set.list.begin(), set.list.begin() + 4500);
    ASSERT_TRUE(renderer.renderSprites(&target, &first, 0, 0, true, nullptr, false, false, 0.3f, 0.4f, false));
    EXPECT_EQ(renderer.getLastBatchSizes(), (std::vector<int>{2000, 2000, 500})); // the fractions are not used
    EXPECT_EQ(target.getPixel(99, 44).alpha, 255);
    EXPECT_EQ(target.getPixel(0, 45).alpha, 0);

    // The second half of 5000 sprites: sprites 2500 to 4999, in 2000 and 500.
    SpriteRendererVBOTextured half(sheet.get(), nullptr, 1.0f);
    ASSERT_TRUE(half.drawBatched(&target, &set.list, true, nullptr, true, true, 0.5f, 1.0f));
    EXPECT_EQ(half.getLastBatchSizes(), (std::vector<int>{2000, 500}));
    for (int i = 0; i < 5000; i += 7)
        ASSERT_EQ(target.getPixel(i % 100, i / 100).alpha, i >= 2500 ? 255 : 0) << i;

    // Null entries are passed over; an empty range still clears the picture.
    SpriteList withGaps{nullptr, set.list[0], nullptr};
    SpriteRendererVBOTextured fresh(sheet.get(), nullptr, 1.0f);
    ASSERT_TRUE(fresh.renderSprites(&target, &withGaps, 0, 0, true, nullptr, true, true, 0, 1, false));
    EXPECT_EQ(fresh.getLastBatchSizes(), std::vector<int>{1});
    EXPECT_EQ(target.getPixel(0, 0).alpha, 255);
    EXPECT_EQ(target.getPixel(1, 0).alpha, 0);
}

// The per-sprite render of the base: its fraction range, a framebuffer kept
// for a second render, and erasing.
TEST_F(SpriteRendererTest, PerSpriteRenderRangesKeepsAndErases)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SpriteSet set;
    addUnitSquares(set, *sheet, 10, 10);
    for (Sprite* s : set.list)
        s->setColor(SxRgbaPixel::fromArgb(255, 200, 40, 10));
    SpriteRenderer renderer(sheet.get());
    SxImageRgbaBytes target(10, 2);
    ASSERT_TRUE(renderer.renderSprites(&target, &set.list, 10, 2, true, nullptr, true, false, 0.25f, 0.75f, false));
    // Not released: read raw (premultiplied, texture order).
    ASSERT_TRUE(renderer.renderSprites(&target, &set.list, 10, 2, true, nullptr, false, true, 0.9f, 1.0f, false));
    for (int i = 0; i < 10; ++i)
    {
        const bool drawn = (i >= 2 && i <= 6) || i == 9;
        EXPECT_EQ(target.getPixel(i, 0).alpha, drawn ? 255 : 0) << i;
        if (drawn)
        {
            EXPECT_EQ(target.getPixel(i, 0), SxRgbaPixel::fromArgb(255, 200, 40, 10)) << i;
        }
    }

    // Erasing with an opaque dab clears where it lands; half an alpha halves.
    ASSERT_TRUE(renderer.renderSprites(&target, &set.list, 10, 2, true, nullptr, true, false, 0.0f, 1.0f, false));
    SpriteList erasers{set.list[3], set.list[4]};
    set.list[4]->setOpacity(0.5f);
    ASSERT_TRUE(renderer.renderSprites(&target, &erasers, 10, 2, true, nullptr, false, true, 0.0f, 1.0f, true));
    EXPECT_EQ(target.getPixel(2, 0).alpha, 255);
    EXPECT_EQ(target.getPixel(3, 0).alpha, 0);
    EXPECT_NEAR(target.getPixel(4, 0).alpha, 128, 1);
    EXPECT_NEAR(target.getPixel(4, 0).red, 200, 2);

    // Adding to a framebuffer that no earlier render kept is refused.
    SpriteRenderer unkept(sheet.get());
    EXPECT_FALSE(unkept.renderSprites(&target, &set.list, 10, 2, true, nullptr, false, true, 0.0f, 1.0f, false));
}

// The relief height the lit renderer gives its shader: 25 at scale and
// strength 1; a light of no strength is held to a floor instead of dividing
// by zero.
TEST(SpriteRendererLitRelief, NormalizedHeightOfTheWorkedExamples)
{
    EXPECT_FLOAT_EQ(SpriteRendererVBOTextured_Spill::normalizedHeightFor(1.0f, 1.0f), 25.0f);
    EXPECT_FLOAT_EQ(SpriteRendererVBOTextured_Spill::normalizedHeightFor(1.0f, 0.0f), 10000.0f);
}

// A large dome-shaped dab lit from the upper left: brighter on its upper-left
// flank, darker on its lower-right one, also when the dab is turned half
// round; with a light of alpha 0 it stays flat.
TEST_F(SpriteRendererTest, LitDabIsBrightTowardTheLightAndDarkAway)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SxImageAlphaByte canvas(4, 4);
    canvas.fill(0);
    for (const float turn : {0.0f, 3.14159265f, 1.3f})
        for (const bool lightOn : {true, false})
        {
            SpriteSet set;
            Sprite& dab = set.add();
            dab.setSheetFrame(*sheet, 0);
            dab.setSize(60, 60);
            dab.setPosition(10, 10);
            dab.setOrientation(turn);
            dab.setColor(SxRgbaPixel::fromArgb(255, 128, 128, 128));
            SpriteRendererVBOTextured_Spill renderer(
                sheet.get(), &canvas, 1.0f, nullptr, 0.0f, -45.0f, 55.0f, 1.0f,
                SxRgbaPixel::fromArgb(lightOn ? 255 : 0, 255, 255, 255));
            SxImageRgbaBytes target(80, 80);
            ASSERT_TRUE(renderer.renderSprites(&target, &set.list, 0, 0, true, nullptr, true, true, 0, 1, false));
            const SxRgbaPixel upperLeft = target.getPixel(28, 28), lowerRight = target.getPixel(52, 52);
            const SxRgbaPixel centre = target.getPixel(40, 40);
            if (lightOn)
            {
                EXPECT_GT(upperLeft.red, centre.red + 5) << turn;
                EXPECT_LT(lowerRight.red, centre.red - 5) << turn;
            }
            else
            {
                EXPECT_NEAR(upperLeft.red, 128, 1) << turn;
                EXPECT_NEAR(lowerRight.red, 128, 1) << turn;
                EXPECT_NEAR(centre.red, 128, 1) << turn;
            }
            EXPECT_EQ(upperLeft.red, upperLeft.blue);
        }
}

// Spill lowers a dab's alpha by how far the photograph's brightness under it
// is from the dab's reference brightness; spill 0 leaves it.
TEST_F(SpriteRendererTest, SpillFadesDabsThatDoNotConformToThePhoto)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SxImageAlphaByte canvas(4, 4);
    canvas.fill(0);
    SxImageRgbaBytes photo(10, 10);
    photo.fill(SxRgbaPixel::fromArgb(255, 51, 51, 51)); // brightness 0.2
    struct Case
    {
        float spill, reference;
        int alpha;
    };
    const Case cases[] = {{0.0f, 0.9f, 255}, {1.0f, 0.2f, 255}, {1.0f, 0.85f, 0}, {1.0f, 0.5f, 128},
                          {0.5f, 0.5f, 191}};
    for (const auto& c : cases)
    {
        SpriteSet set;
        Sprite& dab = set.add();
        dab.setSheetFrame(*sheet, 1);
        dab.setSize(20, 20);
        dab.setOptions(c.reference, 0, 0);
        SpriteRendererVBOTextured_Spill renderer(sheet.get(), &canvas, 1.0f, &photo, c.spill, -45.0f, 55.0f, 1.0f,
                                                 SxRgbaPixel::fromWord(0xffffffffu));
        SxImageRgbaBytes target(20, 20);
        ASSERT_TRUE(renderer.renderSprites(&target, &set.list, 0, 0, true, nullptr, true, true, 0, 1, false));
        // 1 - min(|k2 - k1| x 1.65 x spill, 1) of 255.
        EXPECT_NEAR(target.getPixel(10, 10).alpha, c.alpha, 2) << c.spill << " " << c.reference;
    }
}

// The colour brush draws the brush image's own colours tinted toward the dab
// colour by the sepia strength (0: the brush's colours, 1: the dab colour),
// the brush alpha times the dab's opacity, with or without the grey-scale
// flag. The canvas grain at texture strength 0 changes nothing; at strength 1
// a canvas of 0 keeps the alpha, 255 removes the dab, 128 leaves about 0.75.
TEST_F(SpriteRendererTest, ColorBrushTintsTheBrushTowardTheDabColour)
{
    const ScopedGpuRender render;
    auto* image = new SxImageRgbaBytes(32, 16);
    image->fill(SxRgbaPixel::fromArgb(255, 200, 50, 20));
    SxFloatRect halfAlpha(16.0f, 0.0f, 31.0f, 15.0f);
    image->fillRect(halfAlpha, SxRgbaPixel::fromArgb(128, 200, 50, 20));
    SpriteSheet sheet;
    sheet.load(image, atlasText({{0, 0, 16, 16}, {16, 0, 16, 16}}), 1.0f);

    struct Case
    {
        float sepia;
        int frame;
        float opacity;
        int canvasValue; // -1: no canvas
        float textureStrength;
        SxRgbaPixel expected;
    };
    const Case cases[] = {
        {0.0f, 0, 1.0f, -1, 0.0f, SxRgbaPixel::fromArgb(255, 200, 50, 20)},
        {1.0f, 0, 1.0f, -1, 0.0f, SxRgbaPixel::fromArgb(255, 0, 100, 250)},
        {0.5f, 0, 1.0f, -1, 0.0f, SxRgbaPixel::fromArgb(255, 100, 75, 135)},
        {1.0f, 1, 0.5f, -1, 0.0f, SxRgbaPixel::fromArgb(64, 0, 100, 250)},
        {0.0f, 0, 1.0f, 255, 0.0f, SxRgbaPixel::fromArgb(255, 200, 50, 20)},
        {0.0f, 0, 1.0f, 0, 1.0f, SxRgbaPixel::fromArgb(255, 200, 50, 20)},
        {1.0f, 1, 1.0f, 0, 1.0f, SxRgbaPixel::fromArgb(128, 0, 100, 250)},
        {0.0f, 0, 1.0f, 255, 1.0f, SxRgbaPixel::fromArgb(0, 0, 0, 0)},
        {0.0f, 0, 1.0f, 128, 1.0f, SxRgbaPixel::fromArgb(190, 200, 50, 20)},
    };
    for (const auto& c : cases)
        for (const bool greyScale : {true, false})
        {
            SpriteSet set;
            Sprite& dab = set.add();
            dab.setSheetFrame(sheet, c.frame);
            dab.setSize(20, 20);
            dab.setPosition(5, 5);
            dab.setColor(SxRgbaPixel::fromArgb(90, 0, 100, 250)); // its alpha is not used
            dab.setOpacity(c.opacity);
            dab.setTextureStrength(c.textureStrength);
            SxImageAlphaByte canvas(8, 8);
            canvas.fill(static_cast<std::uint8_t>(std::max(0, c.canvasValue)));
            SpriteRendererColorBrush renderer(&sheet, c.sepia, c.canvasValue >= 0 ? &canvas : nullptr, 1.0f);
            SxImageRgbaBytes target(30, 30);
            ASSERT_TRUE(renderer.renderSprites(&target, &set.list, 0, 0, greyScale, nullptr, true, true, 0, 1, false));
            const SxRgbaPixel got = target.getPixel(15, 15);
            EXPECT_NEAR(got.alpha, c.expected.alpha, 3) << c.sepia << " canvas " << c.canvasValue;
            if (c.expected.alpha > 0)
            {
                EXPECT_TRUE(nearColour(got, SxRgbaPixel::fromArgb(got.alpha, c.expected.red, c.expected.green,
                                                                  c.expected.blue),
                                       3))
                    << c.sepia << " canvas " << c.canvasValue;
            }
            EXPECT_EQ(target.getPixel(2, 2).alpha, 0);
        }
}
