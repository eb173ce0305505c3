#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include "image/SxColourSpaces.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPaletteRecolour.h"

namespace
{
SxImageRgbaBytes makeNoiseImage(int width, int height, int seed)
{
    SxImageRgbaBytes image(width, height);
    juce::Random random(seed);
    for (int i = 0; i < width * height; ++i)
        image.getData()[i] = SxRgbaPixel::fromWord(static_cast<std::uint32_t>(random.nextInt()));
    return image;
}

const SxPalette samplePalette = {{255, 250, 240, 230}, {255, 20, 20, 30},  {128, 200, 30, 40},
                                 {255, 30, 160, 60},   {255, 40, 60, 200}, {0, 120, 120, 120}};
} // namespace

TEST(SxPaletteRecolour, NearestHue)
{
    struct Case
    {
        SxHueList hues;
        int hue, want;
    };
    const Case cases[] = {
        {{350, 20}, 5, 350},   // 15 and 15: the first wins
        {{200, 190}, 10, 200}, // 170 and 180
        {{10, 100, 250}, 359, 10},
        {{90}, 300, 90},
        {{}, 123, 123}, // an empty list keeps the hue
    };
    for (const Case& c : cases)
        EXPECT_EQ(findNearestHue(c.hues, c.hue), c.want) << c.hue;

    // Snapping an image: every pixel takes the nearest hue of the palette.
    SxImageRgbaBytes image(3, 1);
    image.setPixel({7, 255, 40, 0}, 0, 0);   // orange, hue 9
    image.setPixel({8, 0, 200, 255}, 1, 0);  // azure, hue 193
    image.setPixel({9, 100, 100, 100}, 2, 0); // grey stays grey
    const SxPalette redAndBlue = {{255, 255, 0, 0}, {255, 0, 0, 255}};
    snapImageHuesToPalette(redAndBlue, image);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{7, 255, 0, 0}));
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{8, 0, 0, 255}));
    EXPECT_EQ(image.getPixel(2, 0), (SxRgbaPixel{9, 100, 100, 100}));

    SxImageRgbaBytes untouched(image);
    snapImageHuesToList({}, untouched);
    snapImageHuesToPalette({}, untouched);
    EXPECT_TRUE(untouched.equals(image));
}

TEST(SxPaletteRecolour, NearestPaletteColour)
{
    // Equal weighted distances: the earlier entry wins.
    const SxPalette twins = {{255, 100, 0, 0}, {255, 140, 0, 0}};
    EXPECT_EQ(findNearestPaletteIndex(twins, {255, 120, 0, 0}), 0);
    EXPECT_EQ(findNearestPaletteIndex(twins, {255, 121, 0, 0}), 1);
    // Green differences weigh most.
    const SxPalette weighted = {{255, 0, 40, 0}, {255, 100, 0, 0}};
    EXPECT_EQ(findNearestPaletteIndex(weighted, {255, 0, 0, 0}), 0);
    EXPECT_EQ(findNearestPaletteIndex({}, {255, 0, 0, 0}), 0);

    // An entry with alpha 0 makes matching pixels transparent.
    SxPalette palette = samplePalette;
    SxImageRgbaBytes image(2, 1);
    image.setPixel({255, 118, 121, 119}, 0, 0);
    image.setPixel({255, 250, 240, 231}, 1, 0);
    replaceWithNearestPaletteColors(image, palette, false);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{0, 120, 120, 120}));
    EXPECT_EQ(image.getPixel(1, 0), samplePalette[0]);
    EXPECT_EQ(palette, samplePalette);

    // The sort flag reorders the caller's palette darkest first, even for an
    // image without pixels.
    SxImageRgbaBytes empty;
    replaceWithNearestPaletteColors(empty, palette, true);
    for (size_t i = 1; i < palette.size(); ++i)
        EXPECT_LE(paletteLuminance(palette[i - 1]), paletteLuminance(palette[i]));
    EXPECT_EQ(palette.front(), samplePalette[1]);
    EXPECT_EQ(palette.back(), samplePalette[0]);

    // An empty palette leaves the image.
    SxPalette none;
    const SxImageRgbaBytes original = makeNoiseImage(3, 2, 5);
    SxImageRgbaBytes copy(original);
    replaceWithNearestPaletteColors(copy, none, true);
    replaceWithNearestPaletteColorsThreaded(copy, none, true);
    EXPECT_TRUE(copy.equals(original));

    EXPECT_EQ(findPaletteColorIndex(samplePalette, {128, 200, 30, 40}), 2);
    EXPECT_EQ(findPaletteColorIndex(samplePalette, {127, 200, 30, 40}), -1);
    EXPECT_EQ(findPaletteColorIndex({}, {0, 0, 0, 0}), -1);
}

TEST(SxPaletteRecolour, TwoThreadsGiveTheOneThreadResult)
{
    for (auto [width, height] : {std::pair{7, 1}, {5, 2}, {9, 13}, {40, 31}})
    {
        const SxImageRgbaBytes original = makeNoiseImage(width, height, width * 100 + height);
        SxImageRgbaBytes single(original), threaded(original);
        SxPalette first = samplePalette, second = samplePalette;
        replaceWithNearestPaletteColors(single, first, true);
        replaceWithNearestPaletteColorsThreaded(threaded, second, true);
        EXPECT_TRUE(threaded.equals(single)) << width << "x" << height;
        EXPECT_EQ(first, second);
        for (int i = 0; i < width * height; ++i)
            ASSERT_NE(findPaletteColorIndex(first, threaded.getData()[i]), -1) << i;
    }
}

TEST(SxPaletteRecolour, PalettePath)
{
    const SxPalette path = {{255, 0, 0, 0}, {255, 255, 255, 255}, {255, 255, 0, 0}};
    // A pixel on the path comes back unchanged, as an opaque colour.
    SxRgbaPixel onPath{9, 100, 100, 100};
    EXPECT_EQ(projectOntoPalettePath(path, onPath), 1);
    EXPECT_EQ(onPath, (SxRgbaPixel{255, 100, 100, 100}));
    // Off the path: the nearest point of the nearer segment.
    SxRgbaPixel pink{255, 255, 120, 140};
    EXPECT_EQ(projectOntoPalettePath(path, pink), 2);
    EXPECT_EQ(pink, (SxRgbaPixel{255, 255, 130, 130}));
    // Beyond an end: clamped to the end colour.
    SxRgbaPixel beyond{255, 0, 0, 0};
    const SxPalette shortPath = {{255, 50, 50, 50}, {255, 100, 100, 100}};
    EXPECT_EQ(projectOntoPalettePath(shortPath, beyond), 1);
    EXPECT_EQ(beyond, (SxRgbaPixel{255, 50, 50, 50}));
    // Two equal consecutive entries form a single point.
    const SxPalette point = {{255, 10, 20, 30}, {255, 10, 20, 30}};
    SxRgbaPixel any{4, 200, 200, 200};
    EXPECT_EQ(projectOntoPalettePath(point, any), 1);
    EXPECT_EQ(any, (SxRgbaPixel{255, 10, 20, 30}));
    // Fewer than two colours: unchanged, segment 0.
    SxRgbaPixel alone{4, 1, 2, 3};
    EXPECT_EQ(projectOntoPalettePath({{255, 9, 9, 9}}, alone), 0);
    EXPECT_EQ(projectOntoPalettePath({}, alone), 0);
    EXPECT_EQ(alone, (SxRgbaPixel{4, 1, 2, 3}));

    // The image form changes only the colours.
    SxImageRgbaBytes image(2, 1);
    image.setPixel({33, 255, 120, 140}, 0, 0);
    image.setPixel({44, 100, 100, 100}, 1, 0);
    mapToPalettePath(image, path);
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{33, 255, 130, 130}));
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{44, 100, 100, 100}));
}

TEST(SxPaletteRecolour, FiveColourGradientMap)
{
    const SxPalette five = {{255, 0, 0, 0}, {255, 252, 0, 0}, {255, 0, 252, 0}, {255, 0, 0, 252},
                            {255, 255, 255, 255}};
    // A uniform grey 128 (no edges for the sharpening) picks entry
    // trunc(128 x 255 / 252) = 129: segment 2 (C2 to C3), step 3 of 63.
    SxImageRgbaBytes grey(6, 5);
    grey.fill({200, 128, 128, 128});
    applyFiveColorGradientMap(grey, five);
    SxRgbaPixel want = five[2];
    want.mixWith(five[3], 3.0f / 63.0f);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(grey.getData()[i], want) << i;

    // The ends: black picks C0, white (248 and up) the last entry, just short of C4.
    SxImageRgbaBytes ends(2, 1);
    ends.fill({255, 255, 255, 255});
    applyFiveColorGradientMap(ends, five);
    SxRgbaPixel last = five[3];
    last.mixWith(five[4], 62.0f / 63.0f);
    EXPECT_EQ(ends.getPixel(0, 0), last);
    SxImageRgbaBytes black(2, 1);
    black.fill({255, 0, 0, 0});
    applyFiveColorGradientMap(black, five);
    EXPECT_EQ(black.getPixel(1, 0), five[0]);

    // Fewer than five colours leave the image as it was.
    for (size_t n = 0; n < 5; ++n)
    {
        SxImageRgbaBytes image(3, 3);
        image.fill({255, 128, 128, 128});
        applyFiveColorGradientMap(image, SxPalette(five.begin(), five.begin() + static_cast<long>(n)));
        EXPECT_EQ(image.getPixel(1, 1), (SxRgbaPixel{255, 128, 128, 128})) << n;
    }
}

TEST(SxPaletteRecolour, TintAndFourImageRamp)
{
    SxImageRgbaBytes image(3, 2);
    image.fill({150, 200, 100, 50});
    SxImageAlphaByte mask(2, 2); // narrower than the image
    mask.setValue(0, 0, 255);
    mask.setValue(1, 0, 0);
    image.tintThroughMask(&mask, {255, 128, 255, 0});
    // Full weight (255 x 255 >> 8 = 254 of 255): nearly the tinted colour.
    EXPECT_EQ(image.getPixel(0, 0), (SxRgbaPixel{150, 100, 99, 0}));
    EXPECT_EQ(image.getPixel(1, 0), (SxRgbaPixel{150, 200, 100, 50})); // mask 0
    EXPECT_EQ(image.getPixel(2, 0), (SxRgbaPixel{150, 200, 100, 50})); // beyond the mask

    SxImageRgbaBytes base(4, 1), first(4, 1), second(4, 1), third(4, 1);
    base.fill({255, 10, 10, 10});
    first.fill({255, 200, 0, 0});
    second.fill({255, 0, 200, 0});
    third.fill({255, 0, 0, 200});
    SxImageAlphaByte ramp(4, 1);
    const std::uint8_t keys[4] = {0, 64, 128, 255};
    for (int x = 0; x < 4; ++x)
        ramp.setValue(x, 0, keys[x]);
    base.blendFourImagesByMask(&first, &second, &third, &ramp);
    EXPECT_EQ(base.getPixel(0, 0), (SxRgbaPixel{255, 10, 10, 10}));  // 0: this image
    // Keys 64 and 128 lie a hair above 0.25 and 0.5: the next image shows
    // through with weight 1 of 255.
    EXPECT_EQ(base.getPixel(1, 0), (SxRgbaPixel{255, 0, 0, 199}));   // third
    EXPECT_EQ(base.getPixel(2, 0), (SxRgbaPixel{255, 0, 199, 0}));   // second
    EXPECT_EQ(base.getPixel(3, 0), (SxRgbaPixel{255, 200, 0, 0}));   // 1: first

    // Images of other sizes: only the shared area is touched.
    SxImageRgbaBytes wide(6, 1);
    wide.fill({255, 1, 2, 3});
    wide.blendFourImagesByMask(&first, &second, &third, &ramp);
    EXPECT_EQ(wide.getPixel(3, 0), (SxRgbaPixel{255, 200, 0, 0}));
    EXPECT_EQ(wide.getPixel(5, 0), (SxRgbaPixel{255, 1, 2, 3}));
}

TEST(SxPaletteRecolour, SwatchGrid)
{
    const SxPalette five = {{255, 1, 0, 0}, {255, 2, 0, 0}, {255, 3, 0, 0}, {255, 4, 0, 0}, {255, 5, 0, 0}};
    // Five colours: two columns, three rows; the sixth cell stays black.
    SxImageRgbaBytes image(5, 7); // cells 2 x 2; the last column and row stay black
    image.fill({0, 9, 9, 9});
    image.drawSwatchGrid(five);
    const SxRgbaPixel black{255, 0, 0, 0};
    const struct
    {
        int x, y;
        SxRgbaPixel want;
    } probes[] = {{0, 0, five[0]}, {3, 1, five[1]}, {1, 2, five[2]}, {2, 3, five[3]}, {0, 5, five[4]},
                  {3, 4, black},   {4, 0, black},   {0, 6, black}};
    for (const auto& p : probes)
        EXPECT_EQ(image.getPixel(p.x, p.y), p.want) << p.x << "," << p.y;

    // An empty palette, or an image smaller than the grid, leaves opaque black.
    for (const SxPalette& palette : {SxPalette{}, five})
    {
        SxImageRgbaBytes tiny(1, 2);
        tiny.drawSwatchGrid(palette);
        EXPECT_EQ(tiny.getPixel(0, 0), black);
        EXPECT_EQ(tiny.getPixel(0, 1), black);
    }
    // One-pixel cells.
    SxImageRgbaBytes exact(2, 3);
    exact.drawSwatchGrid(five);
    EXPECT_EQ(exact.getPixel(1, 1), five[3]);
    EXPECT_EQ(exact.getPixel(1, 2), black);
}
