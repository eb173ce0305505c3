/*
 * Runs the GPU filter chains on generated pictures and holds the resulting bytes against a
 * reference: a formula worked out per pixel on the CPU, a method of the image class, or a second
 * GPU run under another texture limit. Some tests build a filter themselves, where setting up, one
 * draw and cleanUp follow in that order; others call pass functions that change an image in place
 * and return whether they succeeded. The tests keep a ScopedGpuRender for their whole body, inside
 * a fixture that starts the GPU objects before the test and stops them after it. Colour
 * comparisons mostly allow a level or two for rounding.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <cmath>
#include <functional>

#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPUImageTwoInputFilter.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageContrast.h"
#include "gpu/filters/GPUImageDirectionalBlurs.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/filters/GPUImageSaturateContrastGamma.h"
#include "gpu/filters/GPUImageUnsharpMask.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "gpu/passes/GpuFilterChains.h"
#include "tests/gpu/FilterRunSupport.h"
#include "tests/gpu/OpenCvImages.h"

namespace gpu_filter_chains_test
{
// Indices 1 to 3 weight red, green and blue and add up to 1, so a grey pixel has its own value as
// luma. The three-step formula further down repeats these weights as literals, so both places must
// change together.
const float defaultLuma[4] = {0.0f, 0.2125f, 0.7154f, 0.0721f};

// Searches the filter's float uniforms by name and returns the first match. An unknown name gives
// NaN, which equals nothing, so an EXPECT_EQ on it fails instead of matching some default number.
float storedValue(const GPUImageFilter& filter, const char* name)
{
    for (const auto& [key, value] : filter.getFloatUniforms())
        if (key == name)
            return value;
    return std::nanf("");
}
} // namespace gpu_filter_chains_test

using namespace gpu_filter_chains_test;
using GpuFilterChainsTest = GpuTest;

// Intensity 0 gives the input back; intensity 1 doubles the difference from
// the blur; the channel group with (1, 0, 0) sharpens red alone.
TEST_F(GpuFilterChainsTest, UnsharpGroupsSharpenAgainstTheirOwnBlur)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(64, 48);
    SxImageRgbaBytes blurred(source);
    // The same 6 as in the setupSharpen calls below: the expected values hold only if this
    // reference blur is the one the filters sharpen against.
    ASSERT_TRUE(gaussianBlurGpu(&blurred, 6.0f, false));

    GPUImageUnsharpMaskFilter none;
    none.setupSharpen(6.0f, 0.0f);
    EXPECT_LE(maxByteDifference(drawnOnce(none, source), source), 1);
    none.cleanUp();

    GPUImageUnsharpMaskFilter once;
    once.setupSharpen(6.0f, 1.0f);
    const SxImageRgbaBytes sharp = drawnOnce(once, source);
    once.cleanUp();
    GPUImageUnsharpMaskChannelFilter red;
    red.setupSharpen(6.0f, 1.0f, 0.0f, 0.0f);
    const SxImageRgbaBytes redOnly = drawnOnce(red, source);
    red.cleanUp();
    for (int i = 0; i < source.getWidth() * source.getHeight(); ++i)
    {
        const SxRgbaPixel s = source.getData()[i], b = blurred.getData()[i], got = sharp.getData()[i];
        // At intensity 1, c + (c - blur) is 2c - blur. With c = 200, a blur of 150 gives 250,
        // while a blur of 120 gives 280 and is clamped to 255.
        auto expected = [](int c, int blur) { return std::clamp(2 * c - blur, 0, 255); };
        ASSERT_NEAR(got.red, expected(s.red, b.red), 2) << i;
        ASSERT_NEAR(got.green, expected(s.green, b.green), 2) << i;
        ASSERT_NEAR(got.blue, expected(s.blue, b.blue), 2) << i;
        ASSERT_EQ(got.alpha, s.alpha);
        const SxRgbaPixel r = redOnly.getData()[i];
        // Red is held against the full sharpening rather than the formula, so both filters must
        // agree where their intensities do; green and blue must stay at the source.
        ASSERT_NEAR(r.red, got.red, 1) << i;
        ASSERT_NEAR(r.green, s.green, 1) << i;
        ASSERT_NEAR(r.blue, s.blue, 1) << i;
    }
}

// The sharpen filter with a ready-made blur: c + (c - blurred) x intensity per
// colour channel (clamped by the write), alpha kept.
TEST_F(GpuFilterChainsTest, ContrastAgainstASuppliedBlurFollowsTheFormula)
{
    const ScopedGpuRender render;
    // The second image is not computed from the first. The formula holds for any pair of equal
    // size, so no real blur is needed here.
    const SxImageRgbaBytes source = makeRandomImage(33, 21, 31), blurred = makeRandomImage(33, 21, 32);
    for (const float intensity : {0.0f, 0.5f, 1.0f})
    {
        GPUImageContrast contrast;
        contrast.init();
        // The filter is handed a bare pointer; blurred is declared outside the loop and so
        // outlives each filter that gets it.
        contrast.setSourceBytes(blurred.getData(), blurred.getWidth(), blurred.getHeight());
        contrast.setIntensity(intensity);
        const SxImageRgbaBytes got = drawnOnce(contrast, source);
        contrast.cleanUp();
        for (int i = 0; i < source.getWidth() * source.getHeight(); ++i)
        {
            const SxRgbaPixel s = source.getData()[i], b = blurred.getData()[i], g = got.getData()[i];
            auto expected = [&](int c, int blur) {
                // With c = 200, blur = 101 and intensity 0.5 this is 249.5, rounded to 250; with c
                // = 10 and blur = 100 it is -35, clamped to 0.
                return std::clamp(static_cast<int>(std::lround(c + (c - blur) * intensity)), 0, 255);
            };
            ASSERT_NEAR(g.red, expected(s.red, b.red), 1) << intensity;
            ASSERT_NEAR(g.green, expected(s.green, b.green), 1) << intensity;
            ASSERT_NEAR(g.blue, expected(s.blue, b.blue), 1) << intensity;
            ASSERT_EQ(g.alpha, s.alpha);
        }
    }
}

// The group's name becomes a prefix of the blur's group name, but the program name of the sharpen
// step does not take it.
TEST_F(GpuFilterChainsTest, UnsharpBlurIsNamedAfterItsGroupOnlyWhenTheGroupHasAName)
{
    const ScopedGpuRender render;
    GPUImageUnsharpMaskFilter plain;
    plain.setupSharpen(4.0f, 1.0f);
    EXPECT_TRUE(plain.getBlur()->groupName.isEmpty());
    EXPECT_EQ(plain.getSharpen()->programName, "UnsharpMaskFilter");
    plain.cleanUp();
    GPUImageUnsharpMaskChannelFilter named;
    named.groupName = "Lab";
    named.setupSharpen(4.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(named.getBlur()->groupName, "LabGPUImageGaussianBlur");
    EXPECT_EQ(named.getSharpen()->programName, "UnsharpMaskChannelFilter");
    named.cleanUp();
}

// Saturation, then contrast, then gamma, against the image library's ends:
// grey by its weighted desaturation, gamma by its table (pow(c, 1 / amount)).
TEST_F(GpuFilterChainsTest, SaturateContrastGammaInThatOrder)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeRandomImage(50, 30, 17);

    GPUImageSaturateContrastGamma filter;
    filter.init();
    // Contrast and gamma are given as offsets from neutral and stored with 1 added, so 0 is kept
    // as a factor or exponent of 1. The stored values can be read without drawing.
    filter.setContrast(0.0f);
    filter.setGamma(0.0f);
    EXPECT_EQ(storedValue(filter, "contrastAmount"), 1.0f);
    EXPECT_EQ(storedValue(filter, "gammaAmount"), 1.0f);
    filter.cleanUp();

    SxImageRgbaBytes same(source);
    // Saturation is a plain factor, neutral at 1, unlike the two offsets after it, which are
    // neutral at 0.
    ASSERT_TRUE(saturateContrastGammaGpu(&same, 1.0f, 0.0f, 0.0f, defaultLuma));
    EXPECT_LE(maxByteDifference(same, source), 1);

    SxImageRgbaBytes grey(source), cpuGrey(source);
    ASSERT_TRUE(saturateContrastGammaGpu(&grey, 0.0f, 0.0f, 0.0f, defaultLuma));
    cpuGrey.desaturateWeighted(&source, defaultLuma[1], defaultLuma[2], defaultLuma[3], 1.0f, nullptr);
    EXPECT_LE(maxByteDifference(grey, cpuGrey), 2);

    SxImageRgbaBytes gamma(source), cpuGamma(source);
    // Gamma 1 is stored as 2, which makes the exponent 1 / 2, hence the 0.5 below. A byte of 64
    // becomes about 128.
    ASSERT_TRUE(saturateContrastGammaGpu(&gamma, 1.0f, 0.0f, 1.0f, defaultLuma));
    cpuGamma.applyGamma(0.5f);
    EXPECT_LE(maxByteDifference(gamma, cpuGamma), 2);

    // All three: half saturation, contrast x 1.5, gamma 1.25, in plain float.
    SxImageRgbaBytes all(source);
    ASSERT_TRUE(saturateContrastGammaGpu(&all, 0.5f, 0.5f, 0.25f, defaultLuma));
    for (int i = 0; i < source.getWidth() * source.getHeight(); ++i)
    {
        const SxRgbaPixel s = source.getData()[i], got = all.getData()[i];
        const double luma = (0.2125 * s.red + 0.7154 * s.green + 0.0721 * s.blue) / 255.0;
        auto expected = [&](int c) {
            double v = luma + (c / 255.0 - luma) * 0.5;
            // The clamp has to come before the power: a negative base with a fractional exponent
            // would give NaN. A grey of 64 is 0.251, contrast takes it to 0.126, and the power of
            // 0.8 to 0.191, which is 49.
            v = std::clamp((v - 0.5) * 1.5 + 0.5, 0.0, 1.0);
            return static_cast<int>(std::lround(std::pow(v, 1.0 / 1.25) * 255.0));
        };
        ASSERT_NEAR(got.red, expected(s.red), 2) << i;
        ASSERT_NEAR(got.green, expected(s.green), 2) << i;
        ASSERT_NEAR(got.blue, expected(s.blue), 2) << i;
        ASSERT_EQ(got.alpha, s.alpha);
    }
}

TEST_F(GpuFilterChainsTest, ColorLookupOfStrengthZeroOrOfTheIdentityTableKeepsTheColours)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeRandomImage(70, 40, 23);
    SxImageRgbaBytes identity(512, 512), warm(512, 512);
    fillColorLookupTable(identity, 0.0f);
    fillColorLookupTable(warm, 0.2f);

    SxImageRgbaBytes untouched(source);
    // The warm table is used on purpose: the identity table would leave the colours alone at any
    // strength and prove nothing about strength 0.
    ASSERT_TRUE(applyColorLookupGpu(&untouched, &warm, 0.0f));
    EXPECT_LE(maxByteDifference(untouched, source), 1);
    SxImageRgbaBytes same(source);
    ASSERT_TRUE(applyColorLookupGpu(&same, &identity, 1.0f));
    EXPECT_LE(maxByteDifference(same, source), 2);

    // The warm table lifts red and lowers blue of a mid grey, keeping alpha.
    SxImageRgbaBytes grey(8, 8);
    // An alpha below 255 makes it visible if the lookup overwrites it.
    grey.fill(SxRgbaPixel::fromArgb(90, 128, 128, 128));
    ASSERT_TRUE(applyColorLookupGpu(&grey, &warm, 1.0f));
    const SxRgbaPixel p = grey.getPixel(3, 3);
    EXPECT_EQ(p.alpha, 90);
    // The 51 is the table's 0.2 of the full range of 255, giving 179 for red and 77 for blue.
    EXPECT_NEAR(p.red, 128 + 51, 2);
    EXPECT_NEAR(p.green, 128, 1);
    EXPECT_NEAR(p.blue, 128 - 51, 2);
    EXPECT_FALSE(applyColorLookupGpu(&grey, nullptr, 1.0f));
}

// Each pass with margins: tiles of 256 give what one tile gives.
TEST_F(GpuFilterChainsTest, TiledEqualsUntiledForEveryPassWithMargins)
{
    const ScopedGpuRender render;
    // Larger than 256 both ways, so the limited run has tile seams in both directions.
    const SxImageRgbaBytes source = photoLikeImage(600, 420);
    const struct
    {
        const char* name;
        std::function<bool(SxImageRgbaBytes*)> run;
        int tolerance;
    } passes[] = {
        {"motion blur", [](SxImageRgbaBytes* i) { return motionBlurGpu(i, 15.0f, 0.6f, 0); }, 1},
        {"trailing motion blur", [](SxImageRgbaBytes* i) { return motionBlurGpu(i, 12.0f, 2.2f, 1); }, 1},
        {"unsharp mask", [](SxImageRgbaBytes* i) { return unsharpMaskGpu(i, 10.0f, 1.0f); }, 1},
        {"Lab unsharp mask", [](SxImageRgbaBytes* i) { return unsharpMaskLabGpu(i, 10.0f, 1.0f, 0.5f, 0.5f); }, 1},
        {"local contrast", [](SxImageRgbaBytes* i) { return localContrastGpu(i, 60.0f, 1.0f); }, 2},
        {"angled blur",
         [](SxImageRgbaBytes* i) {
             GPUImageAngledBox8BlurFilter blur;
             blur.init();
             blur.setAngle(0.8f);
             blur.setBlurSpread(1.5f);
             // The spread given to reach must match the one set above, as the tiles need enough
             // surrounding pixels for what the blur reads across their edges.
             const bool ok = runTiledFilterChain(i, &blur, &blur, float(GPUImageAngledBox8BlurFilter::reach(1.5f, 1)),
                                                 2000);
             blur.cleanUp();
             return ok;
         },
         1},
    };
    for (const auto& pass : passes)
    {
        // The turn before leaves the limit at 256. Without this reset the whole image would be
        // tiled too, and the comparison would no longer test tiling.
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        SxImageRgbaBytes whole(source), tiled(source);
        ASSERT_TRUE(pass.run(&whole)) << pass.name;
        // A pass that did nothing would also give equal results tiled and untiled, so a visible
        // change is required first.
        EXPECT_GT(maxByteDifference(whole, source), 10) << pass.name << " changed nothing";
        // Stays in force after the last turn or a failed assertion; the fixture's TearDown sets it
        // back to 0.
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
        ASSERT_TRUE(pass.run(&tiled)) << pass.name;
        EXPECT_LE(maxByteDifference(whole, tiled), pass.tolerance) << pass.name;
    }
}

// Local contrast sharpens against the blurred eighth-size copy: flat areas
// stay, intensity 0 changes nothing.
TEST_F(GpuFilterChainsTest, LocalContrastKeepsFlatPicturesAndIntensityZero)
{
    const ScopedGpuRender render;
    SxImageRgbaBytes flat(300, 200);
    flat.fill(SxRgbaPixel::fromArgb(255, 90, 140, 200));
    const SxImageRgbaBytes before(flat);
    // On a flat picture c - blur is 0, so even intensity 2 must change nothing. A blur that
    // drifted near the borders would show up doubled here.
    ASSERT_TRUE(localContrastGpu(&flat, 40.0f, 2.0f));
    EXPECT_LE(maxByteDifference(flat, before), 1);
    const SxImageRgbaBytes photo = photoLikeImage(300, 200);
    SxImageRgbaBytes image(photo);
    ASSERT_TRUE(localContrastGpu(&image, 40.0f, 0.0f));
    EXPECT_LE(maxByteDifference(image, photo), 1);
}
