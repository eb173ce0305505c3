#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMosaic.h"
#include "image/SxMosaicGradients.h"
#include "tests/support/ImageComparison.h"

namespace
{
// Flat blocks of colour with noise in every byte and an alpha ramp; without
// blocks one colour with faint noise, too weak to make any edge.
SxImageRgbaBytes mosaicTestPicture(int w, int h, unsigned seed, bool blocks = true)
{
    SxImageRgbaBytes image(w, h);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool dark = blocks && (x / 13 + y / 9) % 2 == 0;
            const int spread = blocks ? 10 : 1;
            const auto noisy = [&](int base)
            { return std::uint8_t(std::clamp(base + int(random() % unsigned(2 * spread + 1)) - spread, 0, 255)); };
            image.setPixel({noisy(230), noisy(dark ? 40 : 200), noisy(dark ? 180 : 70), noisy(blocks ? x * 255 / w : 90)},
                           x, y);
        }
    return image;
}

SxImageRgbaBytes mosaicUniformPicture(int w, int h, SxRgbaPixel colour)
{
    SxImageRgbaBytes image(w, h);
    image.fill(colour);
    return image;
}

// filterMosaicGradient as its running sums define it: taps beyond the
// area's first and last rows or columns fall on the edge pixel through the
// sums of the kernel, one pass over columns and one over rows.
SxImageRgbaBytes gradientByRunningSums(const SxImageRgbaBytes& source, int direction)
{
    const SxSevenTapKernel smooth = makeSevenTapGaussianKernel(1.0f);
    const SxSevenTapKernel derive = makeGaussianDerivativeKernel(1.0f);
    const int w = source.getWidth(), h = source.getHeight();
    const auto pass = [](const SxSevenTapKernel& k, bool derivative, auto read, int n, int i)
    {
        const int start = i < 3 ? -i : -3;
        const int end = n - i - 1 < 3 ? n - i - 1 : 3;
        int value = 0;
        for (int t = start; t <= end; ++t)
            value += read(i + t) * k.tap(t);
        if (start != -3)
            value += read(0) * (k.runningSum(start) - k.runningSum(-3));
        if (end != 3)
            value += read(n - 1) * (k.runningSum(3) + k.tap(3) - k.runningSum(end + 1));
        return std::clamp(value / k.normaliser + (derivative ? 128 : 0), 0, 255);
    };
    SxImageRgbaBytes columns(w, h), out(w, h);
    const SxSevenTapKernel& columnKernel = direction == 1 ? derive : smooth;
    const SxSevenTapKernel& rowKernel = direction == 1 ? smooth : derive;
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            for (int c = 0; c < 4; ++c)
                columns.getRowPointer(y)[x * 4 + c] = std::uint8_t(pass(
                    columnKernel, direction == 1, [&](int r) { return int(source.getRowPointer(r)[x * 4 + c]); }, h, y));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                out.getRowPointer(y)[x * 4 + c] = std::uint8_t(pass(
                    rowKernel, direction != 1, [&](int q) { return int(columns.getRowPointer(y)[q * 4 + c]); }, w, x));
    return out;
}

bool isOpaqueBlack(SxRgbaPixel p)
{
    return p.alpha == 255 && p.red == 0 && p.green == 0 && p.blue == 0;
}
} // namespace

// Sigma 1 gives the known integer taps and normalisers; the derivative's
// running sums start its left half at -3 and its right half at 0.
TEST(SxMosaicGradientsTest, KernelsOfSigmaOne)
{
    const SxSevenTapKernel smooth = makeSevenTapGaussianKernel(1.0f);
    const SxSevenTapKernel derive = makeGaussianDerivativeKernel(1.0f);
    const int smoothTaps[7] = {2, 34, 154, 255, 154, 34, 2};
    const int deriveTaps[7] = {-8, -69, -154, 0, 154, 69, 8};
    const int deriveSums[7] = {0, -8, -77, -231, 0, 154, 223};
    for (int k = -3; k <= 3; ++k)
    {
        EXPECT_EQ(smooth.tap(k), smoothTaps[k + 3]) << k;
        EXPECT_EQ(derive.tap(k), deriveTaps[k + 3]) << k;
        EXPECT_EQ(derive.runningSum(k), deriveSums[k + 3]) << k;
    }
    EXPECT_EQ(smooth.normaliser, 635);
    EXPECT_EQ(derive.normaliser, 462);
}

// Both directions equal the running-sum definition on images of 1 to 9
// rows and columns (where most taps fall beyond the edges) and on a larger
// one, also when the source is the destination.
TEST(SxMosaicGradientsTest, FilterEqualsRunningSumDefinition)
{
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 7}, {5, 3}, {9, 9}, {61, 47}})
    {
        const SxImageRgbaBytes source = mosaicTestPicture(w, h, unsigned(w * 100 + h));
        for (int direction = 0; direction <= 1; ++direction)
        {
            SCOPED_TRACE(testing::Message() << w << " x " << h << " direction " << direction);
            const SxImageRgbaBytes expected = gradientByRunningSums(source, direction);
            SxImageRgbaBytes out(w, h);
            filterMosaicGradient(source, out, direction, 1.0f, 0, 0, w, h);
            EXPECT_TRUE(sameBytes(out, expected));
            SxImageRgbaBytes inPlace(source);
            filterMosaicGradient(inPlace, inPlace, direction, 1.0f, 0, 0, w, h);
            EXPECT_TRUE(sameBytes(inPlace, expected));
        }
    }
}

// A uniform image has no gradient: 128 in both maps, magnitude 0 inside;
// the border of the magnitude is 5 whatever the image. Across a vertical
// step the horizontal map rises above 128 for an increase and falls below
// it for a decrease, the vertical map staying 128.
TEST(SxMosaicGradientsTest, MapsOfFlatImagesAndSteps)
{
    const int w = 24, h = 12;
    SxMosaicGradientMaps maps;
    findMosaicGradients(mosaicUniformPicture(w, h, {255, 90, 140, 30}), 1.0f, 0, 0, w, h, maps);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const std::size_t i = std::size_t(y * w + x);
            EXPECT_EQ(maps.horizontal[i], 128);
            EXPECT_EQ(maps.vertical[i], 128);
            const bool border = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            EXPECT_EQ(maps.magnitude[i], border ? 5 : 0) << x << ", " << y;
        }

    for (const bool rising : {true, false})
    {
        SxImageRgbaBytes step(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const std::uint8_t v = (x < 12) == rising ? 20 : 220;
                step.setPixel({255, v, v, v}, x, y);
            }
        findMosaicGradients(step, 1.0f, 0, 0, w, h, maps);
        const std::size_t atStep = std::size_t(6 * w + 12), far = std::size_t(6 * w + 3);
        EXPECT_EQ(rising, maps.horizontal[atStep] > 128);
        EXPECT_GT(std::abs(maps.horizontal[atStep] - 128), 60);
        EXPECT_EQ(maps.horizontal[far], 128);
        EXPECT_EQ(maps.vertical[atStep], 128);
        EXPECT_GT(maps.magnitude[atStep], 60);
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(maps.magnitude[std::size_t(x)], 5);
    }
}

// The driver raises tiles below 4 to 4 and shrinks tiles by spacing / size,
// or to half when the spacing is more than half the size.
TEST(SxMosaicTest, TileSizeAndScale)
{
    struct Case
    {
        int size, spacing;
        float tileSize, scale;
    };
    for (const Case& c : {Case{2, 1, 4.0f, 0.75f}, Case{15, 10, 15.0f, 0.5f}, Case{15, 3, 15.0f, 0.8f},
                          Case{15, 0, 15.0f, 1.0f}})
    {
        const SxMosaicParameters p = makeMosaicParameters(c.size, c.spacing, 1.0f, false);
        EXPECT_EQ(p.tileSize, c.tileSize) << c.size;
        EXPECT_FLOAT_EQ(mosaicTileScale(p), c.scale) << c.size << " / " << c.spacing;
    }

    // Tiles of 4 repeat every 4 pixels along a row through their middles.
    SxImageRgbaBytes image = mosaicUniformPicture(32, 32, {255, 10, 20, 30});
    SxImageAlphaByte mask(32, 32);
    renderMosaicTiles(image, &mask, 2, 1, 1.0f, false);
    int covered = 0;
    for (int x = 4; x < 24; ++x)
    {
        EXPECT_EQ(mask.getValue(x, 12), mask.getValue(x + 4, 12)) << x;
        covered += mask.getValue(x, 12) == 255;
    }
    EXPECT_EQ(covered, 10); // two of every four pixels: the rest is grout
}

// Black tiles: every pixel the mask covers becomes opaque black, every other
// pixel keeps its colour, and the mask holds only 255 and 0, with both grout
// and tiles present; at tile centres the mask is 255.
TEST(SxMosaicTest, BlackTilesAndMask)
{
    const SxImageRgbaBytes source = mosaicTestPicture(90, 70, 3, false);
    SxImageRgbaBytes image(source);
    SxImageAlphaByte mask(90, 70);
    mask.fill(77);
    renderMosaicTiles(image, &mask, 15, 3, 1.0f, true);
    int tiles = 0, grout = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            const std::uint8_t m = mask.getValue(x, y);
            ASSERT_TRUE(m == 0 || m == 255) << x << ", " << y;
            if (m == 255)
            {
                EXPECT_TRUE(isOpaqueBlack(p)) << x << ", " << y;
            }
            if (!isOpaqueBlack(p))
            {
                EXPECT_EQ(p, source.getPixel(x, y)) << x << ", " << y;
            }
            (m == 255 ? tiles : grout) += 1;
        }
    EXPECT_GT(tiles, 90 * 70 / 2);
    EXPECT_GT(grout, 90 * 70 / 10);
    // Neatness 1 keeps the grid: tile centres at multiples of 15 and grout
    // halfway between vertices (7 + 15k).
    EXPECT_EQ(mask.getValue(15, 15), 255);
    EXPECT_EQ(mask.getValue(45, 30), 255);
    EXPECT_EQ(mask.getValue(22, 15), 0);
    EXPECT_EQ(mask.getValue(15, 22), 0);
}

// A uniform image splits no tile and every tile takes its colour: whatever
// the tile shape, the image comes back unchanged while the mask shows tiles
// and grout.
TEST(SxMosaicTest, UniformImageKeepsItsColourInEveryTileShape)
{
    const SxRgbaPixel colour{200, 30, 160, 90};
    for (int type = 0; type <= 3; ++type)
    {
        SCOPED_TRACE(type);
        SxImageRgbaBytes image = mosaicUniformPicture(80, 60, colour);
        SxImageAlphaByte mask(80, 60);
        SxMosaicParameters p = makeMosaicParameters(12, 2, 0.65f, false);
        p.tileType = type;
        renderMosaic(image, &mask, p, 4);
        EXPECT_TRUE(sameBytes(image, mosaicUniformPicture(80, 60, colour)));
        int tiles = 0;
        for (int i = 0; i < 80 * 60; ++i)
            tiles += mask.getData()[i] == 255;
        EXPECT_GT(tiles, 80 * 60 / 3);
        EXPECT_LT(tiles, 80 * 60 * 95 / 100);
    }
}

// A strong edge through the middle of a tile splits it along the edge: each
// half takes the colour of its side, so no pixel mixes the two colours (in
// the rows of whole tiles: the edge pixels of border tiles lie off their
// centres).
TEST(SxMosaicTest, TilesSplitAlongEdges)
{
    SxImageRgbaBytes image(60, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            image.setPixel(x < 15 || (x >= 30 && x < 45) ? SxRgbaPixel{255, 250, 0, 0} : SxRgbaPixel{255, 0, 0, 250},
                           x, y);
    renderMosaicTiles(image, nullptr, 15, 2, 1.0f, false);
    for (int y = 8; y < 52; ++y)
        for (int x = 0; x < 60; ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            ASSERT_FALSE(p.red > 20 && p.blue > 20) << x << ", " << y;
        }
}

// Edge lighting of image-coloured tiles: the lit and the shaded edges move
// the colour up and down, tile middles keep it.
TEST(SxMosaicTest, ImageColouredTilesAreLitAtTheirEdges)
{
    SxImageRgbaBytes image = mosaicUniformPicture(60, 60, {255, 128, 128, 128});
    SxMosaicParameters p = makeMosaicParameters(20, 0, 1.0f, false);
    p.colourAveraging = false;
    renderMosaic(image, nullptr, p);
    int lighter = 0, darker = 0;
    for (int i = 0; i < 60 * 60; ++i)
    {
        lighter += image.getData()[i].red > 128;
        darker += image.getData()[i].red < 128;
    }
    EXPECT_GT(lighter, 100);
    EXPECT_GT(darker, 100);
    // A tile's middle, 10 from each edge, keeps the colour at full coverage,
    // which scales by 255 / 256.
    EXPECT_EQ(image.getPixel(20, 20).red, 127);
}

// A call repeats its bytes for a seed, also on a second call (the draws
// start from the seed each time); another seed moves the vertices where no
// edge holds them (a flat image), which shows in the mask.
TEST(SxMosaicTest, SeededRendersRepeat)
{
    const SxImageRgbaBytes picture = mosaicTestPicture(120, 90, 9);
    const SxImageRgbaBytes flat = mosaicUniformPicture(120, 90, {255, 1, 2, 3});
    struct Render
    {
        SxImageRgbaBytes image;
        std::unique_ptr<SxImageAlphaByte> mask;
    };
    const auto render = [](const SxImageRgbaBytes& source, int seed)
    {
        Render r{SxImageRgbaBytes(source),
                 std::make_unique<SxImageAlphaByte>(source.getWidth(), source.getHeight())};
        renderMosaicTiles(r.image, r.mask.get(), 15, 2, 0.65f, false, seed);
        return r;
    };
    const Render first = render(picture, 0);
    const Render again = render(picture, 0);
    EXPECT_TRUE(sameBytes(first.image, again.image));
    EXPECT_TRUE(sameBytes(*first.mask, *again.mask));
    EXPECT_FALSE(sameBytes(first.image, picture));
    EXPECT_TRUE(sameBytes(*render(flat, 7).mask, *render(flat, 7).mask));
    EXPECT_FALSE(sameBytes(*render(flat, 7).mask, *render(flat, 8).mask));
}

// An image of zero width or height is left as it is, and so is its mask.
TEST(SxMosaicTest, EmptyImageIsLeft)
{
    for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {0, 0}})
    {
        SxImageRgbaBytes image(w, h);
        SxImageAlphaByte mask(4, 4);
        mask.fill(7);
        renderMosaicTiles(image, &mask, 15, 2, 0.65f, true);
        EXPECT_EQ(image.getWidth(), w);
        EXPECT_EQ(mask.getValue(3, 3), 7);
    }
}
