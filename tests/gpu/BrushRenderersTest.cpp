#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/BrushTestSupport.h"
#include "tests/gpu/SpriteTestSupport.h"

#include <memory>

#include "gpu/SpriteSheet.h"
#include "gpu/sprites/BrushRenderer.h"
#include "image/SxBrush.h"
#include "image/SxBrushDabStamping.h"

namespace
{
// A 16 x 8 sheet of one frame: the left half opaque white, the right half
// white at alpha 128 (or, with solid, opaque throughout).
std::unique_ptr<SpriteSheet> makeHalfSheet(bool solid = false)
{
    auto* image = new SxImageRgbaBytes(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image->setPixel(SxRgbaPixel::fromArgb(x < 8 || solid ? 255 : 128, 255, 255, 255), x, y);
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->load(image, atlasText({{0, 0, 16, 8}}), 1.0f);
    return sheet;
}

Sprite& addDab(OwnedSprites& sprites, SpriteSheet& sheet, float x, float y, float w, float h, SxRgbaPixel colour,
               float opacity = 1.0f)
{
    Sprite& s = sprites.add();
    s.setSheetFrame(sheet, 0);
    s.setPosition(x, y);
    s.setSize(w, h);
    s.setColor(colour);
    s.setOpacity(opacity);
    return s;
}

// Seeded round dabs inside a picture, as (centre, diameter, colour). The
// image library's dab of an even diameter w at a point p centres on
// trunc(p - w / 2) + w / 2 + 0.5, the pixel-centre position; centres on
// pixel centres put both renderings of a dab at the same place.
struct Dab
{
    float x, y;
    int diameter;
    SxRgbaPixel colour;
};

std::vector<Dab> seededDabs(int count, int width, int height, juce::int64 seed)
{
    juce::Random random(seed);
    std::vector<Dab> dabs;
    for (int i = 0; i < count; ++i)
    {
        const int d = 2 * (4 + random.nextInt(20));
        dabs.push_back({float(d / 2 + random.nextInt(width - d)) + 0.5f, float(d / 2 + random.nextInt(height - d)) + 0.5f, d,
                        SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(random.nextInt(256)),
                                              static_cast<std::uint8_t>(random.nextInt(256)),
                                              static_cast<std::uint8_t>(random.nextInt(256)))});
    }
    return dabs;
}
} // namespace

using BrushRendererTest = GpuTest;

// Without dabs a render gives back its start image (opaque pixels exactly),
// or a transparent target without one.
TEST_F(BrushRendererTest, EmptyListKeepsStartImageOrClears)
{
    const ScopedGpuRender render;
    auto sheet = makeHalfSheet();
    BrushRenderer renderer(sheet.get());
    SxImageRgbaBytes start = makeOpaqueRandomImage(33, 21, 5);
    SxImageRgbaBytes target = makeRandomImage(33, 21, 6);
    const std::vector<Sprite*> none;

    ASSERT_TRUE(renderer.renderSprites(&target, &none, &start, true, true));
    EXPECT_TRUE(sameBytes(target, start));

    ASSERT_TRUE(renderer.renderSprites(&target, &none, nullptr, true, true));
    for (int y = 0; y < target.getHeight(); ++y)
        for (int x = 0; x < target.getWidth(); ++x)
            ASSERT_EQ(target.getPixel(x, y).alpha, 0) << x << ", " << y;
}

// An opaque dab over a transparent target has the sprite's colour and the
// frame's alpha; sprite coordinates are target pixels, row 0 at the top.
TEST_F(BrushRendererTest, DabTakesSpriteColourAndFrameAlpha)
{
    const ScopedGpuRender render;
    auto sheet = makeHalfSheet();
    BrushRenderer renderer(sheet.get());
    SxImageRgbaBytes target(40, 30);
    OwnedSprites sprites;
    const SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 200, 40, 90);
    addDab(sprites, *sheet, 10, 5, 16, 8, colour);

    ASSERT_TRUE(renderer.renderSprites(&target, &sprites.list, nullptr, true, true));
    EXPECT_TRUE(nearColour(target.getPixel(13, 8), colour, 0));
    EXPECT_TRUE(nearColour(target.getPixel(22, 8), SxRgbaPixel::fromArgb(128, 200, 40, 90), 2));
    EXPECT_EQ(target.getPixel(9, 8).alpha, 0);
    EXPECT_EQ(target.getPixel(13, 4).alpha, 0);
    EXPECT_EQ(target.getPixel(13, 13).alpha, 0);
}

// The uploaded sheet is kept while the sheet stays, and replaced for another
// sheet, even one made where a deleted sheet lay.
TEST_F(BrushRendererTest, SheetTextureFollowsTheSheet)
{
    const ScopedGpuRender render;
    auto half = makeHalfSheet();
    BrushRenderer renderer(half.get());
    SxImageRgbaBytes target(16, 8);
    OwnedSprites sprites;
    addDab(sprites, *half, 0, 0, 16, 8, SxRgbaPixel::fromArgb(255, 255, 255, 255));
    auto rightAlpha = [&] {
        EXPECT_TRUE(renderer.renderSprites(&target, &sprites.list, nullptr, true, true));
        return int(target.getPixel(12, 4).alpha);
    };

    EXPECT_NEAR(rightAlpha(), 128, 1);
    // The sheet's pixels change behind the renderer's back: the kept texture still shows.
    half->getImage()->fill(SxRgbaPixel::fromArgb(255, 255, 255, 255));
    EXPECT_NEAR(rightAlpha(), 128, 1);
    renderer.setSpriteSheet(half.get());
    EXPECT_NEAR(rightAlpha(), 128, 1);

    auto solid = makeHalfSheet(true);
    renderer.setSpriteSheet(solid.get());
    EXPECT_EQ(rightAlpha(), 255);

    // Sheets made after a deletion may take the freed address: each is new.
    renderer.setSpriteSheet(half.get());
    EXPECT_EQ(rightAlpha(), 255);
    for (int i = 0; i < 4; ++i)
    {
        solid.reset();
        solid = makeHalfSheet(i % 2 == 1);
        renderer.setSpriteSheet(solid.get());
        EXPECT_EQ(rightAlpha(), i % 2 == 1 ? 255 : 128) << i;
    }
}

// Adding to a kept framebuffer: the dabs of both renders show; a target of
// another size, or no kept framebuffer, fails and leaves the target alone.
TEST_F(BrushRendererTest, AddsToKeptFramebufferOfSameSizeOnly)
{
    const ScopedGpuRender render;
    auto sheet = makeHalfSheet(true);
    BrushRenderer renderer(sheet.get());
    SxImageRgbaBytes target(40, 20);
    OwnedSprites first, second;
    addDab(first, *sheet, 0, 0, 8, 8, SxRgbaPixel::fromArgb(255, 255, 0, 0));
    addDab(second, *sheet, 20, 0, 8, 8, SxRgbaPixel::fromArgb(255, 0, 0, 255));

    SxImageRgbaBytes other = makeRandomImage(41, 20, 3);
    const SxImageRgbaBytes otherBefore = makeRandomImage(41, 20, 3);
    EXPECT_FALSE(renderer.renderSprites(&other, &second.list, nullptr, false, true));
    ASSERT_TRUE(renderer.renderSprites(&target, &first.list, nullptr, true, false));
    EXPECT_FALSE(renderer.renderSprites(&other, &second.list, nullptr, false, false));
    EXPECT_TRUE(sameBytes(other, otherBefore));
    ASSERT_TRUE(renderer.renderSprites(&target, &second.list, nullptr, false, true));
    EXPECT_TRUE(nearColour(target.getPixel(4, 4), SxRgbaPixel::fromArgb(255, 255, 0, 0), 0));
    EXPECT_TRUE(nearColour(target.getPixel(24, 4), SxRgbaPixel::fromArgb(255, 0, 0, 255), 0));
}

// Round dabs drawn on the GPU match the image library's stamping with the
// same brush: mean within 1 level, no byte off by more than 8 (dab rims). A
// dozen dabs, few of them overlapping: each layer rounds differently on the
// two sides, and deep piles add those differences up.
TEST_F(BrushRendererTest, RoundDabsMatchStampedDabs)
{
    const ScopedGpuRender render;
    auto sheet = makeRoundDabSheet(250);
    const int width = 160, height = 120;
    const auto dabs = seededDabs(12, width, height, 17);
    SxImageRgbaBytes start = makeOpaqueRandomImage(width, height, 9);

    SxImageRgbaBytes gpu = start, cpu = start;
    OwnedSprites sprites;
    for (const Dab& d : dabs)
        addDab(sprites, *sheet, d.x - d.diameter * 0.5f, d.y - d.diameter * 0.5f, float(d.diameter),
               float(d.diameter), d.colour);
    BrushRenderer renderer(sheet.get());
    ASSERT_TRUE(renderer.renderSprites(&gpu, &sprites.list, &start, true, true));
    for (const Dab& d : dabs)
    {
        SxBrush brush(d.diameter, 1.0f, 1.0f);
        brush.buildDab();
        stampColorBrushDab(cpu, nullptr, SxStrokePoint(d.x, d.y), d.colour, brush, 1.0f);
    }
    EXPECT_LE(meanByteDifference(gpu, cpu), 1.0);
    EXPECT_LE(maxByteDifference(gpu, cpu), 8);
}

using BrushRendererSrcCopyTest = GpuTest;

// The dabs carry the source's colour under them, whatever their own colour,
// and match the image library's image stamping; the renderer adds to a kept
// framebuffer as well.
TEST_F(BrushRendererSrcCopyTest, DabsCopyTheSource)
{
    const ScopedGpuRender render;
    auto sheet = makeRoundDabSheet(250);
    const int width = 160, height = 120;
    const auto dabs = seededDabs(12, width, height, 23);
    SxImageRgbaBytes start = makeOpaqueRandomImage(width, height, 2);
    SxImageRgbaBytes source(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            source.setPixel(SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(x * 255 / width),
                                                  static_cast<std::uint8_t>(y * 255 / height), 90),
                            x, y);

    SxImageRgbaBytes gpu = start, cpu = start;
    OwnedSprites sprites;
    for (const Dab& d : dabs)
        addDab(sprites, *sheet, d.x - d.diameter * 0.5f, d.y - d.diameter * 0.5f, float(d.diameter),
               float(d.diameter), d.colour);
    BrushRendererSrcCopy renderer(sheet.get());
    ASSERT_TRUE(renderer.renderSprites(&gpu, &source, &sprites.list, &start, true, true));
    for (const Dab& d : dabs)
    {
        SxBrush brush(d.diameter, 1.0f, 1.0f);
        brush.buildDab();
        stampImageBrushDab(cpu, source, nullptr, SxStrokePoint(d.x, d.y), brush, nullptr, 1.0f);
    }
    EXPECT_LE(meanByteDifference(gpu, cpu), 1.0);
    EXPECT_LE(maxByteDifference(gpu, cpu), 8);

    // A uniform source: its colour in the footprint, drawn in two renders.
    const SxRgbaPixel green = SxRgbaPixel::fromArgb(255, 20, 220, 30);
    auto uniform = filledImage(40, 20, green);
    SxImageRgbaBytes target(40, 20);
    auto solid = makeHalfSheet(true);
    BrushRendererSrcCopy copier(solid.get());
    OwnedSprites first, second;
    addDab(first, *solid, 0, 0, 16, 16, SxRgbaPixel::fromArgb(255, 255, 0, 0));
    addDab(second, *solid, 20, 0, 16, 16, SxRgbaPixel::fromArgb(255, 0, 0, 255));
    ASSERT_TRUE(copier.renderSprites(&target, uniform.get(), &first.list, nullptr, true, false));
    ASSERT_TRUE(copier.renderSprites(&target, uniform.get(), &second.list, nullptr, false, true));
    EXPECT_TRUE(nearColour(target.getPixel(8, 8), green, 1));
    EXPECT_TRUE(nearColour(target.getPixel(28, 8), green, 1));
    EXPECT_EQ(target.getPixel(18, 8).alpha, 0);
}
