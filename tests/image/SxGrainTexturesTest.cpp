#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "foundation/SxStartup.h"
#include "foundation/SxSystemRandom.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxGrainTextures.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "image/SxNoise.h"
#include "image/SxResourcePack.h"
#include "image/SxResourcePackWriter.h"
#include "image/SxTwoThreadSplit.h"
#include "tests/support/CapturingLogger.h"
#include "tests/support/ImageComparison.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestImages.h"

namespace
{
class SxGrainTextures : public ::testing::Test
{
protected:
    void TearDown() override
    {
        sxSetSplitProcessorCount(0);
        sxSetWorkerThreadCount(0);
    }
};

// The grain value at (x, y) worked out on its own, each octave's left lattice
// values taken from the pixel's own cell (what the fill's carried values
// equal while a pixel step spans at most one cell).
int referenceGrain(const SxFractalNoise& noise, float divisor, int x, int y)
{
    const int s = (int) noise.seed;
    int sum = 0;
    for (int j = 0; j < noise.octaveCount; ++j)
    {
        const float f = noise.frequencies[j];
        const double Y = (float) y * f / divisor, X = (float) x * f / divisor;
        const int m = (int) Y, G = (int) X;
        const double fy = Y - m, fx = X - G;
        const int k0 = (int) ((float) noiseHash(m, s) + noise.seed);
        const int k1 = (int) ((float) noiseHash(m + 1, s) + noise.seed);
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const int a = noiseHash(G, k0), i = noiseHash(G + 1, k0);
        const int c = noiseHash(G, k1), jj = noiseHash(G + 1, k1);
        const int top = (int) (a + (i - a) * sx), bottom = (int) (c + (jj - c) * sx);
        sum = (int) (sum + (double) noise.weights[j] * (top + (bottom - top) * sy));
    }
    return std::clamp((int) (sum / 257.0), 0, 255);
}

SxFractalNoise grainNoiseOf(int seed, int octaves = 7)
{
    SxFractalNoise noise;
    noise.init(seed);
    noise.setSizeDivisor(5);
    noise.setSize(20);
    noise.setOctaveCount(octaves);
    noise.setPersistence(0.75f);
    return noise;
}

// A side x side field of 0 with a square of 255 over from..to - 1.
std::unique_ptr<SxImageAlphaByte> whiteSquare(int side, int from, int to)
{
    auto mask = std::make_unique<SxImageAlphaByte>(side, side);
    for (int y = from; y < to; ++y)
        for (int x = from; x < to; ++x)
            mask->setValue(x, y, 255);
    return mask;
}

// The process pack pointed at a pack holding the given paper textures (or
// none), and the log captured, while the object lives.
class PaperPack
{
public:
    PaperPack(const SxImageAlphaByte* canvas, const SxImageAlphaByte* fibres)
    {
        SxResourcePackWriter writer(true);
        writer.addText("Other", "note.txt", "no textures here");
        if (canvas != nullptr)
            writer.addAlphaImage("Oil_Effect_General", "Canvas.png", *canvas);
        if (fibres != nullptr)
            writer.addAlphaImage("Paper_Textures", "Fibers.png", *fibres);
        const juce::File file = scratch.file("paper.bin");
        writer.writeToFile(file);
        setResourcePackFile(file);
        started = std::make_unique<SxStartup::Scoped>();
        juce::Logger::setCurrentLogger(&logger);
    }
    ~PaperPack()
    {
        juce::Logger::setCurrentLogger(nullptr);
        started.reset();
        setResourcePackFile({});
    }

    CapturingLogger logger;

private:
    ScratchFolder scratch;
    std::unique_ptr<SxStartup::Scoped> started;
};
} // namespace

//==== Grain generation =========================================================

// The fill matches the grain worked out pixel by pixel; runs of rows filled
// with their origins, the two-thread generation (an odd height: the worker
// takes h div 2 rows) and any number of pool threads all give the bytes of
// one fill; the seed changes the grain.
TEST_F(SxGrainTextures, GrainFillIsTheSameHoweverTheRowsAreSplit)
{
    const int width = 61, height = 37;
    const float scale = 15, size = 10; // divisor 10: every octave below one cell a pixel
    SxImageAlphaByte whole(width, height);
    whole.fillGrainNoise(scale, size, 5, SxStrokePoint(0, 0));
    const SxFractalNoise noise = grainNoiseOf(5);
    int differences = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differences += whole.getValue(x, y) != referenceGrain(noise, scale / 15 * size, x, y);
    EXPECT_EQ(differences, 0);

    const int cut = 18;
    SxImageAlphaByte top(width, cut), bottom(width, height - cut);
    top.fillGrainNoise(scale, size, 5, SxStrokePoint(0, 0));
    bottom.fillGrainNoise(scale, size, 5, SxStrokePoint(0, (float) cut));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(whole.getValue(x, y), y < cut ? top.getValue(x, y) : bottom.getValue(x, y - cut))
                << x << ", " << y;

    for (const float fine : {1.0f, 10.0f})
    {
        SCOPED_TRACE(fine);
        SxImageAlphaByte one(width, height);
        one.fillGrainNoise(scale, fine, 5, SxStrokePoint(0, 0));
        for (const int processors : {1, 2})
            for (const int threads : {1, 8})
            {
                sxSetSplitProcessorCount(processors);
                sxSetWorkerThreadCount(threads);
                SxImageAlphaByte generated(width, height);
                generated.generateGrain(scale, fine, 5);
                EXPECT_TRUE(sameBytes(generated, one)) << processors << " processors, " << threads << " threads";
            }
    }

    SxImageAlphaByte other(width, height);
    other.fillGrainNoise(scale, size, 6, SxStrokePoint(0, 0));
    EXPECT_FALSE(sameBytes(other, whole));
    SxImageAlphaByte empty(0, 5);
    empty.generateGrain(scale, size, 5);
    EXPECT_EQ(empty.getWidth(), 0);
}

//==== Roughen noise ============================================================

// The roughen field's tables: octave frequencies 0.2, 0.35, 0.65 and 1.25 and
// weights 1, 0.75, 0.5625 and 0.421875 over their sum 2.734375. Every pixel
// equals the field worked out from its own lattice cell, also at divisors
// below 1.25 where a pixel step crosses several cells (the carried left
// values went stale there); a view of rows continues the field from its
// offset; seeds matter; a 1 x 1 image gets one value.
TEST_F(SxGrainTextures, RoughenFieldFollowsItsLatticeAtAnyDivisor)
{
    const SxFractalNoise noise = grainNoiseOf(9, 4);
    ASSERT_EQ(noise.octaveCount, 4);
    const float frequencies[] = {0.2f, 0.35f, 0.65f, 1.25f};
    const float weights[] = {1.0f, 0.75f, 0.5625f, 0.421875f};
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FLOAT_EQ(noise.frequencies[j], frequencies[j]);
        EXPECT_FLOAT_EQ(noise.weights[j], weights[j] / 2.734375f);
    }

    const int width = 83, height = 10;
    // cell size x cell scale / 15: 0.3 and 1 cross up to four cells a pixel,
    // 1.25 exactly one, 20 a coarse field.
    const std::pair<float, float> cells[] = {{4.5f, 1.0f}, {15.0f, 1.0f}, {1.0f, 18.75f}, {15.0f, 20.0f}};
    for (const auto& [cellSize, cellScale] : cells)
    {
        SCOPED_TRACE(cellSize * cellScale);
        SxImageAlphaByte whole(width, height);
        whole.fillRoughenNoise(cellSize, cellScale, 9, SxStrokePoint(0, 0));
        int differences = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differences += whole.getValue(x, y) != referenceGrain(noise, cellSize / 15 * cellScale, x, y);
        EXPECT_EQ(differences, 0);

        SxImageAlphaByte top(width, 5), bottom(width, 5);
        top.fillRoughenNoise(cellSize, cellScale, 9, SxStrokePoint(0, 0));
        bottom.fillRoughenNoise(cellSize, cellScale, 9, SxStrokePoint(0, 5));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(whole.getValue(x, y), y < 5 ? top.getValue(x, y) : bottom.getValue(x, y - 5)) << x << ", " << y;

        SxImageAlphaByte again(width, height), other(width, height);
        again.fillRoughenNoise(cellSize, cellScale, 9, SxStrokePoint(0, 0));
        other.fillRoughenNoise(cellSize, cellScale, 10, SxStrokePoint(0, 0));
        EXPECT_TRUE(sameBytes(again, whole));
        EXPECT_FALSE(sameBytes(other, whole));
    }

    SxImageAlphaByte single(1, 1);
    single.fillRoughenNoise(15, 20, 9, SxStrokePoint(0, 0));
    EXPECT_EQ(single.getValue(0, 0), referenceGrain(noise, 20, 0, 0));
}

// The two-thread generation gives the bytes of one fill whatever the
// processor count, at heights where the worker's half is empty (1), odd (5)
// and large; an empty image is left alone.
TEST_F(SxGrainTextures, RoughenImageEqualsOneFill)
{
    for (const int height : {1, 5, 64})
    {
        SCOPED_TRACE(height);
        SxImageAlphaByte one(47, height);
        one.fillRoughenNoise(6, 1, 3, SxStrokePoint(0, 0));
        for (const int processors : {1, 8})
        {
            sxSetSplitProcessorCount(processors);
            SxImageAlphaByte generated(47, height);
            generated.fill(7);
            generated.generateRoughenImage(6, 1, 3);
            EXPECT_TRUE(sameBytes(generated, one)) << processors << " processors";
        }
    }
    SxImageAlphaByte empty(0, 5);
    empty.generateRoughenImage(6, 1, 3);
    EXPECT_EQ(empty.getWidth(), 0);
}

// Octave weights summing past 1 (a negative persistence) push sums beyond
// 0..65535: they are stored as 0 and 255, never wrapped.
TEST_F(SxGrainTextures, StretchedNoiseClampsSumsOutsideTheByteRange)
{
    const int width = 300, height = 200;
    SxImageAlphaByte mask(width, height);
    fillStretchedNoise(&mask, 15, 1, 2, -0.5f, 3);
    SxFractalNoise noise;
    noise.init(3);
    noise.setSizeDivisor(20);
    noise.setSize(10);
    noise.setOctaveCount(2);
    noise.setPersistence(-0.5f);
    int low = 0, high = 0, differences = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int expected = referenceGrain(noise, 1.0f, x, y);
            differences += mask.getValue(x, y) != expected;
            low += expected == 0;
            high += expected == 255;
        }
    EXPECT_EQ(differences, 0);
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 0);
}

//==== Grain on pixels, images and masks ===========================================

TEST_F(SxGrainTextures, GrainOnPixelsImagesAndMasks)
{
    // Pixels: amount 0 keeps, 1 takes the full grain; alpha is kept.
    const SxRgbaPixel start{200, 100, 20, 250};
    struct PixelCase
    {
        float amount;
        SxRgbaPixel plain, perChannel;
    };
    const std::uint8_t grain = 157, grains[3] = {157, 117, 137};
    for (const PixelCase& c : {PixelCase{0, start, start}, PixelCase{1, {200, 130, 50, 255}, {200, 130, 10, 255}},
                               PixelCase{0.5f, {200, 115, 35, 252}, {200, 115, 15, 252}}})
    {
        SxRgbaPixel p = start, q = start;
        addGrainToPixel(&p, &grain, c.amount);
        addGrainToPixelPerChannel(&q, grains, c.amount);
        EXPECT_EQ(p, c.plain) << c.amount;
        EXPECT_EQ(q, c.perChannel) << c.amount;
    }

    // Images: 127 changes nothing, 255 at strength 1 adds 128 (held at 255),
    // only inside the rectangle, alpha kept.
    const SxImageRgbaBytes picture = makeRandomImage(23, 17, 4);
    SxImageRgbaBytes same(picture);
    applyGrainToImage(&same, filledMask(23, 17, 127).get(), 15, 1, 0, 3.0f);
    EXPECT_TRUE(sameBytes(same, picture));
    SxImageRgbaBytes lifted(picture);
    const SxFloatRect rect(3, 2, 40.5f, 9.7f); // clipped to the image
    applyGrainToImage(&lifted, filledMask(23, 17, 255).get(), 15, 1, 0, 1.0f, &rect);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
        {
            const SxRgbaPixel a = picture.getPixel(x, y), b = lifted.getPixel(x, y);
            const bool inside = x >= 3 && y >= 2 && y <= 9;
            const auto up = [&](int v) { return inside ? std::min(255, v + 128) : v; };
            ASSERT_EQ(b, (SxRgbaPixel{a.alpha, (std::uint8_t) up(a.red), (std::uint8_t) up(a.green),
                                      (std::uint8_t) up(a.blue)}))
                << x << ", " << y;
        }
    // A grain mask smaller than the image changes only the area both share.
    SxImageRgbaBytes partly(picture);
    applyGrainToImage(&partly, filledMask(5, 4, 0).get(), 15, 1, 0, 1.0f);
    EXPECT_EQ(partly.getPixel(4, 3).red, std::max(0, picture.getPixel(4, 3).red - 127));
    EXPECT_EQ(partly.getPixel(5, 3), picture.getPixel(5, 3));
    EXPECT_EQ(partly.getPixel(4, 4), picture.getPixel(4, 4));
    // Without a grain mask, the generated grain of the image's size.
    SxImageAlphaByte generated(23, 17);
    generated.generateGrain(20, 2, 9);
    SxImageRgbaBytes viaMask(picture), direct(picture);
    applyGrainToImage(&viaMask, &generated, 0, 0, 0, 0.5f);
    applyGrainToImage(&direct, nullptr, 20, 2, 9, 0.5f);
    EXPECT_TRUE(sameBytes(viaMask, direct));

    // Masks: amount 0 keeps every value; 1 adds the grain; 0.5 mixes halfway.
    SxImageAlphaByte values(256, 1);
    for (int x = 0; x < 256; ++x)
        values.setValue(x, 0, (std::uint8_t) x);
    const auto grainy = filledMask(256, 1, 167);
    for (const float amount : {0.0f, -1.0f, 1.0f, 0.5f})
    {
        SxImageAlphaByte mask(&values);
        applyGrainToMask(&mask, grainy.get(), 0, 0, 0, amount);
        for (int v = 0; v < 256; ++v)
        {
            const int full = std::min(255, v + 40);
            const int expected = amount <= 0 ? v : amount >= 1 ? full : (full * 128 + v * 128 + 127) >> 8;
            ASSERT_EQ(mask.getValue(v, 0), expected) << "amount " << amount << ", value " << v;
        }
    }
}

//==== Value maps ==================================================================

TEST_F(SxGrainTextures, ScaledValuesAndTheNoisyRamp)
{
    SxImageAlphaByte values(256, 1);
    for (int x = 0; x < 256; ++x)
        values.setValue(x, 0, (std::uint8_t) x);
    struct ScaleCase
    {
        float amount;
        int at100, at255;
    };
    for (const ScaleCase& c : {ScaleCase{0, 100, 255}, {1, 0, 0}, {0.5f, 50, 127}, {2, 0, 0}, {-1, 200, 255}})
    {
        SxImageAlphaByte mask(&values);
        mask.scaleValues(c.amount);
        EXPECT_EQ(mask.getValue(100, 0), c.at100) << c.amount;
        EXPECT_EQ(mask.getValue(255, 0), c.at255) << c.amount;
    }

    // The ramp runs from 255 at 0 down to 0 at high - low, dithered by up
    // to 1.5 either way; with high equal to low it is a step at low. A seeded system
    // source repeats the bytes.
    struct RampCase
    {
        int low, high;
        int value, expected;
    };
    for (const RampCase& c : {RampCase{0, 200, 0, 255}, {0, 200, 200, 0}, {0, 200, 100, 191}, {50, 250, 255, 0},
                              {90, 90, 89, 255}, {90, 90, 90, 0}, {90, 90, 255, 0}, {200, 100, 100, 255}})
    {
        SxImageAlphaByte mask(64, 4);
        mask.fill((std::uint8_t) c.value);
        SxSystemRandom::setSeed(11);
        mask.noisyInverseRamp(c.low, c.high);
        SxImageAlphaByte again(64, 4);
        again.fill((std::uint8_t) c.value);
        SxSystemRandom::setSeed(11);
        again.noisyInverseRamp(c.low, c.high);
        EXPECT_TRUE(sameBytes(mask, again));
        for (int i = 0; i < 64 * 4; ++i)
            ASSERT_LE(std::abs(mask.getData()[i] - c.expected), 2)
                << c.low << ".." << c.high << " at " << c.value << ": " << (int) mask.getData()[i];
    }
}

TEST_F(SxGrainTextures, ColourNoiseTakesOneSeedAChannel)
{
    const auto grey = filledImage(90, 40, SxRgbaPixel{77, 128, 128, 128});
    SxImageRgbaBytes first(*grey), second(*grey), none(*grey);
    addColourNoise(&first, 15, 2, 7, 1.0f);
    addColourNoise(&second, 15, 2, 8, 1.0f);
    addColourNoise(&none, 15, 2, 7, 0.0f);
    EXPECT_TRUE(sameBytes(none, *grey));
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 90; ++x)
        {
            const SxRgbaPixel a = first.getPixel(x, y), b = second.getPixel(x, y);
            ASSERT_EQ(a.green, b.red);
            ASSERT_EQ(a.blue, b.green);
            EXPECT_EQ(a.alpha, 77);
            differing += a.red != a.green;
        }
    EXPECT_GT(differing, 90 * 40 / 2);
}

//==== Ragged edges ==================================================================

// Only white areas' edges are eaten, no deeper than half the amplitude; no
// white or no amplitude changes nothing; scale 0 counts as 1; a destination
// smaller than the source is worked over the area both share.
TEST_F(SxGrainTextures, RaggedEdgesEatIntoWhiteAreasOnly)
{
    const auto squareMask = whiteSquare(80, 20, 60);
    const SxImageAlphaByte& square = *squareMask;
    SxImageAlphaByte eaten(&square);
    erodeRaggedEdges(&square, &eaten, 6, 3, 16.0);
    int cleared = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            if (eaten.getValue(x, y) != square.getValue(x, y))
            {
                ++cleared;
                ASSERT_EQ(eaten.getValue(x, y), 0);
                const int inward = std::min({x - 20, y - 20, 59 - x, 59 - y});
                ASSERT_GE(inward, 0) << x << ", " << y;
                ASSERT_LT(inward, 8) << x << ", " << y;
            }
    EXPECT_GT(cleared, 4 * 40); // every start along the four edges clears
    // The same mask as source and destination reads the source as it was.
    SxImageAlphaByte inPlace(&square);
    erodeRaggedEdges(&inPlace, &inPlace, 6, 3, 16.0);
    EXPECT_TRUE(sameBytes(inPlace, eaten));

    SxImageAlphaByte flat(&square);
    erodeRaggedEdges(&square, &flat, 6, 3, 0.0);
    EXPECT_TRUE(sameBytes(flat, square));
    const auto grey = filledMask(80, 80, 254);
    SxImageAlphaByte untouched(grey.get());
    erodeRaggedEdges(grey.get(), &untouched, 6, 3, 16.0);
    EXPECT_TRUE(sameBytes(untouched, *grey));

    SxImageAlphaByte zeroScale(&square), unitScale(&square);
    erodeRaggedEdges(&square, &zeroScale, 0, 3, 16.0);
    erodeRaggedEdges(&square, &unitScale, 1, 3, 16.0);
    EXPECT_TRUE(sameBytes(zeroScale, unitScale));

    const auto corner = whiteSquare(40, 10, 40);
    SxImageAlphaByte small(30, 30);
    small.fill(255);
    erodeRaggedEdges(corner.get(), &small, 6, 3, 16.0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            if (small.getValue(x, y) == 0)
            {
                ASSERT_TRUE(x >= 10 && y >= 10 && std::min(x, y) - 10 < 8) << x << ", " << y;
            }
}

//==== Glow ===========================================================================

TEST_F(SxGrainTextures, BrightAreasGlowInTheColour)
{
    const SxRgbaPixel orange{255, 255, 160, 0};
    // Nothing brighter than 1 - 2 x width: no glow.
    const auto dim = filledImage(40, 30, SxRgbaPixel{255, 150, 150, 150});
    SxImageRgbaBytes same(*dim);
    addBrightAreaGlow(nullptr, &same, orange, 0.2f, 6, 1);
    EXPECT_TRUE(sameBytes(same, *dim));

    // A white spot on dark grey: the glow warms its surroundings, fading with
    // the distance, and leaves the far corner alone.
    auto spot = filledImage(60, 60, SxRgbaPixel{255, 40, 40, 40});
    for (int y = 26; y < 34; ++y)
        for (int x = 26; x < 34; ++x)
            spot->setPixel(SxRgbaPixel{255, 255, 255, 255}, x, y);
    SxImageRgbaBytes glowing(*spot);
    addBrightAreaGlow(spot.get(), &glowing, orange, 0.2f, 8, 1);
    const SxRgbaPixel near = glowing.getPixel(36, 30), further = glowing.getPixel(40, 30);
    EXPECT_GT(near.red, 40 + 20);
    EXPECT_GT(near.red, near.green);
    EXPECT_GT(near.green, near.blue);
    EXPECT_LE(near.blue, 40);
    EXPECT_LT(further.red, near.red);
    EXPECT_GT(further.red, 40);
    EXPECT_EQ(glowing.getPixel(0, 0), spot->getPixel(0, 0));
    EXPECT_EQ(glowing.getPixel(30, 30).alpha, 255);
}

//==== Displacement and paper textures =================================================

// A texture of one value moves every pixel by one step: 64 / 255 of a turn
// from the y axis is along x, here 2 pixels right and (through truncation
// toward zero) 1 up. The texture is resized to textureScale x the size, at
// least 1 x 1.
TEST_F(SxGrainTextures, DisplacementFollowsTheTexture)
{
    const int width = 20, height = 12;
    const SxImageRgbaBytes source = makeRandomImage(width, height, 8);
    const auto texture = filledMask(7, 5, 64);
    for (const float textureScale : {1.0f, 0.001f, 2.5f})
    {
        SCOPED_TRACE(textureScale);
        SxImageRgbaBytes moved(width, height);
        displaceByTexture(&source, &moved, texture.get(), textureScale, 8.0f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool reached = x >= 2 && y <= height - 2;
                ASSERT_EQ(moved.getPixel(x, y), reached ? source.getPixel(x - 2, y + 1) : source.getPixel(x, y))
                    << x << ", " << y;
            }
        SxImageRgbaBytes inPlace(source);
        displaceByTexture(&inPlace, &inPlace, texture.get(), textureScale, 8.0f);
        EXPECT_TRUE(sameBytes(inPlace, moved));
    }
    SxImageRgbaBytes still(width, height);
    displaceByTexture(&source, &still, filledMask(7, 5, 0).get(), 1.0f, 8.0f);
    EXPECT_TRUE(sameBytes(still, source));

    // A texture of 0 on its left and 64 on its right: at scale 0.5 the
    // halves repeat every 10 columns and only columns 5..9 of each repeat
    // move; at scale 2.5 the picture reads only the left half and stays.
    SxImageAlphaByte halves(2, 1);
    halves.setValue(1, 0, 64);
    SxImageRgbaBytes repeated(width, height), left(width, height);
    displaceByTexture(&source, &repeated, &halves, 0.5f, 8.0f);
    displaceByTexture(&source, &left, &halves, 2.5f, 8.0f);
    EXPECT_TRUE(sameBytes(left, source));
    SxImageRgbaBytes expected(source);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool moves = x % 10 >= 5;
            const int tx = moves ? x + 2 : x, ty = moves ? std::max(0, y - 1) : y;
            if (tx < width)
                expected.setPixel(source.getPixel(x, y), tx, ty);
        }
    EXPECT_TRUE(sameBytes(repeated, expected));
}

TEST_F(SxGrainTextures, FibreCurveValues)
{
    SxImageAlphaByte values(256, 1);
    for (int x = 0; x < 256; ++x)
        values.setValue(x, 0, (std::uint8_t) x);
    applyFibreCurve(&values);
    const int expected[][2] = {{0, 0}, {10, 96}, {19, 183}, {20, 193}, {35, 160}, {49, 130}, {50, 128}, {255, 128}};
    for (const auto& e : expected)
        EXPECT_EQ(values.getValue(e[0], 0), e[1]) << e[0];
}

// The paper textures come from the pack: canvas displaces and medians, the
// fibres pull dark values toward 0 where they are dark; values that the curve
// makes 128 stay. Without them canvas copies and the fibre step is skipped,
// both noted on the log.
TEST_F(SxGrainTextures, PaperTexturesComeFromThePack)
{
    SxImageAlphaByte canvas(16, 16), fibres(8, 8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            canvas.setValue(x, y, (std::uint8_t) ((x * 16 + y * 5) % 256));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            fibres.setValue(x, y, x < 4 ? 0 : 255);
    const SxImageRgbaBytes photo = makeOpaqueRandomImage(40, 30, 2);
    SxImageAlphaByte mask(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            mask.setValue(x, y, (std::uint8_t) ((x * 7 + y * 3) % 80));
    {
        const PaperPack pack(&canvas, &fibres);
        SxImageRgbaBytes textured(40, 30);
        applyCanvasTexture(&photo, &textured, 6.0f);
        SxImageRgbaBytes expected(40, 30);
        displaceByTexture(&photo, &expected, &canvas, 6 * 0.15f + 2, 6 * 0.75f);
        medianFilterRgba(&expected, &expected, 4);
        EXPECT_TRUE(sameBytes(textured, expected));
        EXPECT_FALSE(sameBytes(textured, photo));

        SxImageAlphaByte fibred(&mask);
        applyFibreTexture(&fibred, "Paper_Textures", 1.0f);
        SxImageAlphaByte curved(&mask);
        applyFibreCurve(&curved);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
            {
                const int v = fibred.getValue(x, y), c = curved.getValue(x, y);
                if (mask.getValue(x, y) >= 50)
                {
                    ASSERT_EQ(v, 128);
                }
                else if (x < 16 && c < 128) // the texture's dark half, resized
                {
                    ASSERT_EQ(v, 0) << x << ", " << y;
                }
            }
        EXPECT_TRUE(pack.logger.lines.isEmpty());
    }
    {
        const PaperPack pack(nullptr, nullptr);
        SxImageRgbaBytes copied(40, 30);
        applyCanvasTexture(&photo, &copied, 6.0f);
        EXPECT_TRUE(sameBytes(copied, photo));
        SxImageAlphaByte fibred(&mask), curved(&mask);
        applyFibreTexture(&fibred, "Paper_Textures", 1.5f);
        applyFibreCurve(&curved);
        for (int i = 0; i < 40 * 30; ++i)
            ASSERT_EQ(fibred.getData()[i], std::min(255, (int) (curved.getData()[i] * 1.5f)));
        ASSERT_EQ(pack.logger.lines.size(), 2);
        EXPECT_TRUE(pack.logger.lines[0].contains("\"Canvas\""));
        EXPECT_TRUE(pack.logger.lines[1].contains("\"Fibers\""));
    }
}
