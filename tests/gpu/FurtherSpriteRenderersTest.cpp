#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/SpriteTestSupport.h"

#include <functional>
#include <memory>

#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer.h"
#include "gpu/SpriteRenderer2ColorBrush.h"
#include "gpu/SpriteRendererCharcoal.h"
#include "gpu/SpriteRendererTextured.h"
#include "gpu/SpriteRendererVBOTextured_Depth.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"

namespace
{
const SxRgbaPixel white = SxRgbaPixel::fromWord(0xffffffffu);

// One dab of the given frame, size and colours at (10, 10).
void addDab(SpriteSet& set, SpriteSheet& sheet, int frame, float size, SxRgbaPixel colour, SxRgbaPixel colour2,
            float turn = 0.0f)
{
    Sprite& dab = set.add();
    dab.setSheetFrame(sheet, frame);
    dab.setSize(size, size);
    dab.setPosition(10, 10);
    dab.setOrientation(turn);
    dab.setColor(colour);
    dab.setColor2(colour2);
    dab.setOptions(0.5f, 0.0f, 0.0f);
    dab.setTextureStrength(0.5f);
}

// The largest channel difference of two pictures.
int largestDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const SxRgbaPixel p = a.getPixel(x, y), q = b.getPixel(x, y);
            worst = std::max({worst, std::abs(p.alpha - q.alpha), std::abs(p.red - q.red),
                              std::abs(p.green - q.green), std::abs(p.blue - q.blue)});
        }
    return worst;
}

using Render = std::function<bool(SpriteRenderer&, SxImageRgbaBytes&, SpriteList&)>;
const Render batched = [](SpriteRenderer& r, SxImageRgbaBytes& target, SpriteList& list) {
    return r.renderSprites(&target, &list, target.getWidth(), target.getHeight(), true, nullptr, true, true, 0, 1,
                           false);
};
const Render oneByOne = [](SpriteRenderer& r, SxImageRgbaBytes& target, SpriteList& list) {
    SxFloatRect bounds;
    return r.renderSpritesInBounds(&target, &list, target.getWidth(), target.getHeight(), true, nullptr, &bounds,
                                   true, true, false);
};
} // namespace

using FurtherSpriteRenderersTest = GpuTest;

TEST(FurtherSpriteRenderers, DepthReliefFlatnessDoesNotDependOnThePictureSize)
{
    EXPECT_FLOAT_EQ(SpriteRendererVBOTextured_Depth::normalizedHeightFor(1.0f), 25.0f);
    EXPECT_FLOAT_EQ(SpriteRendererVBOTextured_Depth::normalizedHeightFor(0.0f), 10000.0f);
}

// A fade image of 0 everywhere draws like the first colour alone, one of 1
// like the second alone, in the batched and the one-by-one render of both
// two-colour renderers (with grain, spill against the dab's own brightness
// and light all at work).
TEST_F(FurtherSpriteRenderersTest, FadeZeroOrOneDrawsTheFirstOrSecondColour)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SxImageAlphaByte canvas(8, 8);
    canvas.fill(90);
    SxImageRgbaBytes photo = makeRandomImage(40, 40, 5);
    const SxRgbaPixel first = SxRgbaPixel::fromArgb(255, 200, 60, 30), second = SxRgbaPixel::fromArgb(220, 30, 90, 210);

    struct Maker
    {
        const char* name;
        std::function<std::unique_ptr<SpriteRenderer>(SxImageRgbaBytes*)> make;
    };
    const Maker makers[] = {
        {"two colours",
         [&](SxImageRgbaBytes* fade) {
             return std::make_unique<SpriteRenderer2ColorBrush>(sheet.get(), &canvas, 1.0f, &photo, fade, 0.5f,
                                                                -45.0f, 55.0f, 1.0f, white);
         }},
        {"normal map",
         [&](SxImageRgbaBytes* fade) {
             return std::make_unique<SpriteRenderer2NormalBrush>(sheet.get(), &canvas, 1.0f, &photo, fade, 0.5f,
                                                                 -45.0f, 55.0f, 1.0f, white);
         }},
    };
    for (const auto& maker : makers)
        for (const auto& [renderName, run] : {std::pair{"batched", batched}, std::pair{"one by one", oneByOne}})
            for (const int fadeValue : {0, 255})
            {
                SxImageRgbaBytes fade(32, 16);
                fade.fill(SxRgbaPixel::fromArgb(255, std::uint8_t(fadeValue), 0, 0));
                const SxRgbaPixel chosen = fadeValue == 0 ? first : second;
                SpriteSet mixed, plain;
                addDab(mixed, *sheet, 0, 30, first, second, 0.7f);
                addDab(plain, *sheet, 0, 30, chosen, chosen, 0.7f);
                SxImageRgbaBytes got(40, 40), expected(40, 40);
                ASSERT_TRUE(run(*maker.make(&fade), got, mixed.list)) << maker.name;
                ASSERT_TRUE(run(*maker.make(&fade), expected, plain.list)) << maker.name;
                EXPECT_LE(largestDifference(got, expected), 1) << maker.name << " " << renderName << " " << fadeValue;
                EXPECT_GT(got.getPixel(25, 25).alpha, 0) << maker.name << " " << renderName;
            }
}

// With a light of alpha 0 the depth renderer draws what the plain canvas
// renderer draws; with the light on, a dome is brighter toward the light
// (upper left) and darker away from it, however the dab is turned.
TEST_F(FurtherSpriteRenderersTest, DepthReliefIsLitFromOneSideAndVanishesWithoutLight)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SxImageAlphaByte canvas(16, 12);
    juce::Random random(4);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            canvas.setValue(x, y, static_cast<std::uint8_t>(random.nextInt(256)));
    const SxRgbaPixel grey = SxRgbaPixel::fromArgb(255, 128, 128, 128);
    for (const float turn : {0.0f, 3.14159265f, 1.3f})
    {
        SpriteSet set;
        addDab(set, *sheet, 0, 60, grey, grey, turn);
        SxImageRgbaBytes plain(80, 80), dark(80, 80), lit(80, 80);
        SpriteRendererVBOTextured plainRenderer(sheet.get(), &canvas, 1.0f);
        ASSERT_TRUE(batched(plainRenderer, plain, set.list));
        SpriteRendererVBOTextured_Depth noLight(sheet.get(), &canvas, 1.0f, -45.0f, 55.0f, 1.0f,
                                                SxRgbaPixel::fromArgb(0, 255, 255, 255));
        ASSERT_TRUE(batched(noLight, dark, set.list));
        EXPECT_LE(largestDifference(plain, dark), 1) << turn;

        set.list[0]->setTextureStrength(0.0f);
        SpriteRendererVBOTextured_Depth light(sheet.get(), &canvas, 1.0f, -45.0f, 55.0f, 1.0f, white);
        ASSERT_TRUE(batched(light, lit, set.list));
        const SxRgbaPixel upperLeft = lit.getPixel(28, 28), lowerRight = lit.getPixel(52, 52);
        EXPECT_GT(upperLeft.red, 128 + 5) << turn;
        EXPECT_LT(lowerRight.red, 128 - 5) << turn;
    }
}

// Charcoal grain: alpha x min(grain x (0.1 + 0.9 s) / 0.35, 1), grain = 1 -
// canvas; at texture strength 0 that is grain x 0.2857.
TEST_F(FurtherSpriteRenderersTest, CharcoalGrainScalesTheDabAlpha)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    struct Case
    {
        int canvasValue;
        float strength;
        int alpha;
    };
    const Case cases[] = {{0, 0.0f, 73}, {128, 0.0f, 36}, {255, 0.0f, 0}, {0, 1.0f, 255}, {128, 1.0f, 255},
                          {200, 0.5f, 86}};
    for (const auto& c : cases)
        for (const auto& run : {batched, oneByOne})
        {
            SxImageAlphaByte canvas(8, 8);
            canvas.fill(static_cast<std::uint8_t>(c.canvasValue));
            SpriteSet set;
            addDab(set, *sheet, 1, 20, white, white);
            set.list[0]->setTextureStrength(c.strength);
            SpriteRendererCharcoal renderer(sheet.get(), &canvas, 1.0f, SxStrokePoint(3.0f, 7.0f), nullptr, 1.0f);
            SxImageRgbaBytes target(40, 40);
            ASSERT_TRUE(run(renderer, target, set.list));
            EXPECT_NEAR(target.getPixel(20, 20).alpha, c.alpha, 2) << c.canvasValue << " " << c.strength;
        }
}

// Without a canvas the textured renderer draws what the base renderer draws
// (no grain, nothing read from a missing canvas); with a canvas of 255 a dab
// of full texture strength is taken away and one of strength 0 is kept.
TEST_F(FurtherSpriteRenderersTest, TexturedRendererWithAndWithoutCanvas)
{
    const ScopedGpuRender render;
    auto sheet = makeTwoFrameSheet();
    SpriteSet set;
    addRandomDabs(set, *sheet, 60, 50, 40, 9);
    SxImageRgbaBytes base(50, 40), textured(50, 40);
    SpriteRenderer baseRenderer(sheet.get());
    ASSERT_TRUE(batched(baseRenderer, base, set.list));
    SpriteRendererTextured noCanvas(sheet.get(), nullptr, 1.0f);
    ASSERT_TRUE(batched(noCanvas, textured, set.list));
    EXPECT_EQ(largestDifference(base, textured), 0);

    SxImageAlphaByte canvas(8, 8);
    canvas.fill(255);
    for (const auto& [strength, alpha] : {std::pair{1.0f, 0}, std::pair{0.0f, 255}})
    {
        SpriteSet one;
        addDab(one, *sheet, 1, 20, white, white);
        one.list[0]->setTextureStrength(strength);
        SpriteRendererTextured renderer(sheet.get(), &canvas, 1.0f);
        SxImageRgbaBytes target(40, 40);
        ASSERT_TRUE(batched(renderer, target, one.list));
        EXPECT_NEAR(target.getPixel(20, 20).alpha, alpha, 2) << strength;
    }
}

// A sheet made where a freed one was, or reloaded with new pixels, has a
// serial number of its own, so a renderer keeping a sheet's texture can tell.
TEST(SpriteSheetSerial, EverySheetAndEveryLoadHasItsOwnNumber)
{
    std::vector<std::uint64_t> seen;
    for (int i = 0; i < 3; ++i)
    {
        auto sheet = std::make_unique<SpriteSheet>();
        seen.push_back(sheet->getSerialNumber());
        sheet->load(new SxImageRgbaBytes(4, 4), atlasText({{0, 0, 4, 4}}), 1.0f);
        seen.push_back(sheet->getSerialNumber());
    }
    std::vector<std::uint64_t> distinct = seen;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), seen.size());
}
