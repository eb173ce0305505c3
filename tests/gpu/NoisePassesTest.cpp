/*
 * Checks the GPU noise, diffusion, median and contrast passes against the same arithmetic redone
 * on the CPU. The helpers build on each other: hashStep feeds pixelHash, which gives the diffusion
 * offsets, and fractalNoise, which sums gradientNoise over seven octaves. Each GPU test creates a
 * ScopedGpuRender before it runs a pass, compares the result with its reference and also hands a
 * larger picture to expectTiledEqualsUntiled. That helper switches a texture size limit that later
 * draws would share, so it sets the limit back to 0 after the tiled draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include <opencv2/imgproc.hpp>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/passes/NoisePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "tests/gpu/GpuTestSupport.h"
#include "tests/gpu/OpenCvImages.h"

namespace
{
// An empty fixture gives these tests a suite of their own on top of GpuTest. The rules test below
// uses another suite name because GoogleTest does not let TEST and TEST_F share one.
class NoisePassesTest : public GpuTest
{
};

//==== The shaders' arithmetic in plain C++ ====================================

int wrap(int value, int modulus)
{
    // C++ gives % the sign of the left operand, so the modulus is added once more: wrap(-1, 289)
    // is (-1 + 289) % 289 = 288.
    return ((value % modulus) + modulus) % modulus;
}

int hashStep(int v)
{
    // This is (34v + 1)v modulo 289, reduced after each multiplication so that the numbers stay
    // small. For v = 5 it is 171 x 5 = 855, which leaves 277; 0 stays 0.
    return wrap(wrap(34 * v + 1, 289) * v, 289);
}

int pixelHash(int x, int y, int pass, int seed)
{
    // Each coordinate goes in as remainder and quotient of 289, so that pixels 289 apart do not
    // hash alike by construction. The order of the six steps is part of the result. Pixel (0, 0)
    // in pass 0 with seed 5 stays 0 until the last step, which gives hashStep(5) = 277.
    int h = hashStep(x % 289);
    h = hashStep(wrap(h + y % 289, 289));
    h = hashStep(wrap(h + wrap(x / 289, 289), 289));
    h = hashStep(wrap(h + wrap(y / 289, 289), 289));
    h = hashStep(wrap(h + wrap(pass, 289), 289));
    return hashStep(wrap(h + wrap(seed, 289), 289));
}

std::array<double, 2> latticeGradient(double cx, double cy)
{
    // The lattice repeats every 256 cells. A byte of 64 means 0 and 128 means 1, so the texel at
    // (0, 0), whose first two bytes are 64 and 128, gives the gradient (0, 1).
    const auto texel = permutationTexel(wrap(static_cast<int>(cx), 256), wrap(static_cast<int>(cy), 256));
    return {texel[0] / 64.0 - 1.0, texel[1] / 64.0 - 1.0};
}

double gradientNoise(double px, double py)
{
    // floor, unlike a cast, keeps the fractions in 0 to 1 for negative positions too. On a lattice
    // point both fractions are 0 and so is the noise.
    const double ix = std::floor(px), iy = std::floor(py), fx = px - ix, fy = py - iy;
    // The fade has zero slope at 0 and 1, so neighbouring cells join smoothly; halfway, fade(0.5)
    // = 0.125 x 4 = 0.5.
    const auto fade = [](double f) { return f * f * f * (f * (f * 6 - 15) + 10); };
    const auto corner = [&](int dx, int dy) {
        const auto g = latticeGradient(ix + dx, iy + dy);
        return g[0] * (fx - dx) + g[1] * (fy - dy);
    };
    const double ux = fade(fx), uy = fade(fy);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * ux;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * ux;
    return top + (bottom - top) * uy;
}

double fractalNoise(int x, int y, float scale, float roughness, int seed, int salt)
{
    const auto weights = noiseOctaveWeights(roughness);
    const int whole = wrap(seed + salt, 289);
    // The first octave has cells of 16 x 0.325 x scale pixels, 31.2 for scale 6. The lower bound
    // of 0.01 keeps the divisor above zero when scale is 0.
    double frequency = 1.0 / (16.0 * std::max(0.325 * scale, 0.01));
    double sum = 0.0;
    for (int k = 0; k < 7; ++k)
    {
        // Every octave is shifted by its own hashed whole number of cells, so that the octaves do
        // not share their zero points around the origin. Seed 7 with salt 0 shifts the first
        // octave by (228, 177).
        const int a = hashStep(wrap(whole + k, 289));
        const int b = hashStep(wrap(a + 17, 289));
        sum += weights[static_cast<std::size_t>(k)] * gradientNoise((x + 0.5) * frequency + a, (y + 0.5) * frequency + b);
        frequency *= 2.0;
    }
    return sum;
}

std::uint8_t byteOf(double v)
{
    // Clamping comes first because the noise can push a value outside 0 to 1, which would not fit
    // a byte; 0.5 becomes 127.5 and rounds up to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// A picture with edges and speckle: gradients, a disc and isolated dots.
SxImageRgbaBytes speckledImage(int width, int height)
{
    SxImageRgbaBytes image = photoLikeImage(width, height);
    // The dots start at a different column in each row: row 3 begins at x = 4, row 10 at x = 6.
    // Being single pixels, they show up a tile that is off by one.
    for (int y = 3; y < height; y += 7)
        for (int x = (y * 5) % 11; x < width; x += 13)
            image.setPixel(SxRgbaPixel::fromArgb(255, 255, 255, 255), x, y);
    return image;
}

// Runs pass on a copy of source untiled and again with textures of at most
// 512 pixels (several tiles); both results must hold the same bytes.
std::unique_ptr<SxImageRgbaBytes> copyOf(const SxImageRgbaBytes& image)
{
    return std::make_unique<SxImageRgbaBytes>(image);
}
std::unique_ptr<SxImageAlphaByte> copyOf(const SxImageAlphaByte& image)
{
    // The mask type is copied from a pointer, the colour type from a reference; the two overloads
    // hide this from the template.
    return std::make_unique<SxImageAlphaByte>(&image);
}

// The ASSERT macros need a function that returns void, and a failure leaves only this helper, not
// the test that called it.
template <typename Image, typename Pass>
void expectTiledEqualsUntiled(const Image& source, Pass pass)
{
    const auto wholeCopy = copyOf(source), tiledCopy = copyOf(source);
    Image& whole = *wholeCopy;
    Image& tiled = *tiledCopy;
    ASSERT_TRUE(pass(&whole));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(512);
    ASSERT_TRUE(pass(&tiled));
    GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
    EXPECT_EQ(maxByteDifference(whole, tiled), 0);
}
} // namespace

//==== Weights, texture and margins ============================================

TEST(NoisePassRules, WeightsTexelsAndMargins)
{
    // Each weight is about 0.55 times the one before at roughness 0 and 0.85 times at roughness 1;
    // both rows add up to 1 within rounding.
    const float rough0[] = {0.4570f, 0.2513f, 0.1382f, 0.0760f, 0.0418f, 0.0230f, 0.0126f};
    const float rough1[] = {0.2208f, 0.1877f, 0.1595f, 0.1356f, 0.1152f, 0.0980f, 0.0833f};
    const auto w0 = noiseOctaveWeights(0.0f), w1 = noiseOctaveWeights(1.0f);
    for (std::size_t k = 0; k < 7; ++k)
    {
        EXPECT_NEAR(w0[k], rough0[k], 1e-4) << k;
        EXPECT_NEAR(w1[k], rough1[k], 1e-4) << k;
    }

    const auto first = permutationTexel(0, 0);
    EXPECT_EQ(first[3], 17);
    EXPECT_EQ(first[0], 64);
    EXPECT_EQ(first[1], 128);
    EXPECT_EQ(first[2], 0);

    struct Case
    {
        int margin, expected;
    };
    // Thirty median passes reach one pixel each, so 30 replaces the 20 that one pass gets; ten
    // diffusion passes of 3 pixels likewise raise 12 to 30. The last product, 64 x 1e30, would not
    // fit an int and must end at the cap of 1000000.
    const Case cases[] = {
        {noisePassMargin(1024, 600, 10.0f, 1.0f, false), 20},
        // The moves of the alternative form: 16 x 0.325 x 10 x 0.5 = 26, plus one.
        {noisePassMargin(100, 60, 10.0f, 0.5f, true), 27},
        {multiPass3x3Margin(2048, 100, 1), 20},
        {multiPassMargin(100, 2048), 40},
        {diffuseMargin(2048, 2048, 3.0f, 1), 12},
        // Raised to what the passes reach together.
        {multiPass3x3Margin(2048, 100, 30), 30},
        {diffuseMargin(2048, 2048, 3.0f, 10), 30},
        {diffuseMargin(100, 100, 1e30f, 64), 1000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.margin, c.expected);

    // Seeds reach the shaders as their whole part modulo 289, exactly.
    EXPECT_EQ(shaderSeed(5.7f), 5.0f);
    EXPECT_EQ(shaderSeed(294.0f), 5.0f);
    EXPECT_EQ(shaderSeed(-1.0f), 288.0f);
    // 2147483648 is one more than a 32-bit int can hold, so the remainder must be taken without
    // converting to int first; it is 77.
    EXPECT_EQ(shaderSeed(2147483648.0f), static_cast<float>(2147483648LL % 289));
    EXPECT_EQ(shaderSeed(std::nanf("")), 0.0f);
}

//==== Permutation-texture noise ===============================================

// The mask is 0.5 + the fractal noise computed in C++ (within 2 levels);
// the same seed repeats, another seed differs; tiles agree with one draw.
TEST_F(NoisePassesTest, NoiseMaskFollowsItsFormulaAndTiles)
{
    const ScopedGpuRender render;
    SxImageAlphaByte mask(150, 90);
    ASSERT_TRUE(noiseRoughenGpu(&mask, 6.0f, 0.5f, 7.0f));
    int worst = 0;
    for (int y = 0; y < mask.getHeight(); ++y)
        for (int x = 0; x < mask.getWidth(); ++x)
            worst = std::max(worst, std::abs(mask.getValue(x, y) - byteOf(0.5 + fractalNoise(x, y, 6.0f, 0.5f, 7, 0))));
    EXPECT_LE(worst, 2);

    SxImageAlphaByte again(150, 90), other(150, 90);
    ASSERT_TRUE(noiseRoughenGpu(&again, 6.0f, 0.5f, 7.0f));
    ASSERT_TRUE(noiseRoughenGpu(&other, 6.0f, 0.5f, 8.0f));
    EXPECT_TRUE(sameBytes(again, mask));
    EXPECT_FALSE(sameBytes(other, mask));

    // Both sides exceed the 512 limit, so the picture has to be split across and down.
    const SxImageAlphaByte blank(700, 560);
    expectTiledEqualsUntiled(blank, [](SxImageAlphaByte* m) { return noiseRoughenGpu(m, 10.0f, 0.3f, 3.0f); });
}

// The colour forms: strength 0 changes nothing; the tone form adds the noise
// to red, green and blue; both agree tiled and untiled.
TEST_F(NoisePassesTest, ColourNoiseFormsTile)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(700, 560);
    for (const bool alternative : {false, true})
    {
        SCOPED_TRACE(alternative);
        // The inner lambda captures by value because it outlives the call of pass that made it.
        const auto pass = [alternative](float strength) {
            return [alternative, strength](SxImageRgbaBytes* image) {
                return alternative ? noiseRoughenAltGpu(image, 4.0f, strength, 0.5f, 2.0f)
                                   : noiseRoughenGpu(image, 4.0f, strength, 0.5f, 2.0f);
            };
        };
        SxImageRgbaBytes still(source);
        ASSERT_TRUE(pass(0.0f)(&still));
        EXPECT_TRUE(sameBytes(still, source));
        expectTiledEqualsUntiled(source, pass(0.4f));
    }

    // Mid-grey leaves the signed noise room both ways, and an alpha other than 255 shows whether
    // the pass touches it.
    const SxImageRgbaBytes grey = *filledImage(40, 30, SxRgbaPixel::fromArgb(200, 128, 128, 128));
    SxImageRgbaBytes toned(grey);
    ASSERT_TRUE(noiseRoughenGpu(&toned, 4.0f, 0.5f, 0.5f, 2.0f));
    int worst = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const SxRgbaPixel p = toned.getPixel(x, y);
            EXPECT_EQ(p.alpha, 200);
            // At strength 0.5 a noise value of 0.1 adds 0.05, so 128 becomes 140.75 and is stored
            // as 141.
            worst = std::max(worst, std::abs(p.red - byteOf(128 / 255.0 + 0.5 * fractalNoise(x, y, 4.0f, 0.5f, 2, 0))));
        }
    EXPECT_LE(worst, 2);
}

//==== Multi-pass sampling =====================================================

// One diffusion pass moves each pixel's colour by the hashed offset exactly
// (edges repeated); several passes tile without seams and repeat with the seed.
TEST_F(NoisePassesTest, DiffusionMovesPixelsByTheirHashedOffsets)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = speckledImage(90, 70);
    SxImageRgbaBytes moved(source);
    ASSERT_TRUE(diffuseGpu(&moved, 3.0f, 1, 5.0f));
    int wrong = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
        {
            // Spreads the hashes 0 to 288 evenly over -3 to 3 in integers, using the middle of
            // each hash step. Hash 277 gives 555 x 7 / 578 = 6, less 3 = 3.
            const auto offset = [](int h) { return (2 * h + 1) * 7 / (2 * 289) - 3; };
            const int sx = std::clamp(x + offset(pixelHash(x, y, 0, 5)), 0, 89);
            // The vertical offset uses a seed 144 higher, so the two axes do not move together.
            // Pixel (0, 0) gets 3 across and -1 down, clamped to row 0, and so takes the colour of
            // (3, 0).
            const int sy = std::clamp(y + offset(pixelHash(x, y, 0, 5 + 144)), 0, 69);
            wrong += !(moved.getPixel(x, y) == source.getPixel(sx, sy));
        }
    EXPECT_EQ(wrong, 0);

    const SxImageRgbaBytes photo = speckledImage(700, 560);
    const auto pass = [](SxImageRgbaBytes* image) { return diffuseGpu(image, 4.0f, 3, 9.0f); };
    expectTiledEqualsUntiled(photo, pass);
    SxImageRgbaBytes a(photo), b(photo);
    ASSERT_TRUE(pass(&a));
    ASSERT_TRUE(pass(&b));
    EXPECT_TRUE(sameBytes(a, b));
    EXPECT_GT(maxByteDifference(a, photo), 0);
}

// Each neighbourhood pass is the 3 x 3 median of every channel: equal to
// medianFilterRgba of radius 1 (and OpenCV's medianBlur 3) pass for pass; the
// mask form equals medianFilterAlpha; tiles agree with one draw.
TEST_F(NoisePassesTest, NeighbourhoodPassIsTheThreeByThreeMedian)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeRandomImage(83, 61, 4);
    for (const int passes : {1, 3})
    {
        SCOPED_TRACE(passes);
        SxImageRgbaBytes gpu(source), cpu(source);
        ASSERT_TRUE(multiPass3x3Gpu(&gpu, passes));
        // The mat has no alpha, so only the comparison with medianFilterRgba covers that channel.
        cv::Mat mat = rgbMatOf(source);
        for (int p = 0; p < passes; ++p)
        {
            medianFilterRgba(&cpu, &cpu, 1);
            cv::medianBlur(mat, mat, 3);
        }
        EXPECT_EQ(maxByteDifference(gpu, cpu), 0);
        EXPECT_EQ(colourDifference(gpu, mat).largest, 0);
    }

    const SxHeld<SxImageAlphaByte> mask = patternMask(50, 40, 3);
    SxImageAlphaByte gpuMask(mask.get()), cpuMask(mask.get());
    ASSERT_TRUE(multiPass3x3Gpu(&gpuMask, 2));
    medianFilterAlpha(&cpuMask, &cpuMask, 1);
    medianFilterAlpha(&cpuMask, &cpuMask, 1);
    EXPECT_TRUE(sameBytes(gpuMask, cpuMask));

    // After 12 passes a pixel can depend on others 12 pixels away, so a tile margin smaller than
    // that would show at the seams.
    expectTiledEqualsUntiled(speckledImage(700, 560),
                             [](SxImageRgbaBytes* image) { return multiPass3x3Gpu(image, 12); });
}

// The contrast pass, three times, against the formula (within 2 levels: each
// pass stores 8-bit results, half a level from the exact curve at most);
// alpha kept; tiles agree.
TEST_F(NoisePassesTest, IterationPassFollowsItsCurve)
{
    const ScopedGpuRender render;
    // Red runs through all 256 levels, so the curve is checked at every input; each row has its
    // own alpha.
    SxImageRgbaBytes ramp(256, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 256; ++x)
            ramp.setPixel(SxRgbaPixel::fromArgb(static_cast<std::uint8_t>(100 + y), static_cast<std::uint8_t>(x),
                                                static_cast<std::uint8_t>(255 - x), static_cast<std::uint8_t>(x / 2)),
                          x, y);
    SxImageRgbaBytes gpu(ramp);
    ASSERT_TRUE(multiPassGpu(&gpu, 3));
    int worst = 0;
    for (int x = 0; x < 256; ++x)
    {
        double c = x / 255.0;
        // Moves c a tenth of the way to the S-curve 3c² - 2c³: 0.25 goes to 0.240625, while 0, 0.5
        // and 1 stay put.
        for (int p = 0; p < 3; ++p)
            c += 0.1 * (c * c * (3 - 2 * c) - c);
        for (int y = 0; y < 4; ++y)
        {
            EXPECT_EQ(gpu.getPixel(x, y).alpha, 100 + y);
            worst = std::max(worst, std::abs(gpu.getPixel(x, y).red - static_cast<int>(c * 255.0 + 0.5)));
        }
    }
    EXPECT_LE(worst, 2);
    expectTiledEqualsUntiled(speckledImage(700, 560), [](SxImageRgbaBytes* image) { return multiPassGpu(image, 3); });
}
