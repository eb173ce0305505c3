/*
 * Checks bilateral filters drawn on the GPU against double-precision copies of their formulas,
 * against OpenCV and against their own untiled or repeated runs. The reference helpers take
 * samples in 0 to 1 through a weighted mean, and computed() turns the means into bytes, so that
 * references and drawn pictures can be compared byte by byte within small tolerances. A filter is
 * initialised before its setters and its drawing, and cleaned up while the GPU scope opened at the
 * start of the test still stands. The texture size limit used for tiling is static state, so it is
 * put back after use.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <opencv2/imgproc.hpp>

#include "generated/ShaderTexts.h"
#include "gpu/GPUImageTextureSamplingFilter.h"
#include "gpu/filters/GPUImageBilateralFilters.h"
#include "gpu/passes/BilateralPasses.h"
#include "tests/gpu/FilterRunSupport.h"
#include "tests/gpu/OpenCvImages.h"

namespace bilateral_filters_test
{
// A linear sample at (x + dx, y + dy) in pixel units (whole offsets hit
// texels, half offsets average two along that axis), edges clamped.
double sampleAt(const SxImageRgbaBytes& image, int channel, int x, double dx, int y, double dy)
{
    return linearSample(image, channel, x + dx, y + dy);
}

std::uint8_t toByte(double v)
{
    // Clamping comes before the cast because a value outside 0 to 255 would not fit the byte.
    // Halves round up: 0.5 gives 127.5 and so 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

// Each pixel's red, green and blue from colour(x, y, channel); alpha from
// alpha(x, y) (255 without one).
SxImageRgbaBytes computed(int width, int height, const std::function<double(int, int, int)>& colour,
                          const std::function<double(int, int)>& alpha = nullptr)
{
    SxImageRgbaBytes out(width, height);
    // The colour function runs three times per pixel, once per channel, so a filter treats the
    // channels separately unless its function reads the others itself. An empty alpha function
    // tests as false and gives 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.setPixel(SxRgbaPixel::fromArgb(alpha ? toByte(alpha(x, y)) : 255, toByte(colour(x, y, 0)),
                                               toByte(colour(x, y, 1)), toByte(colour(x, y, 2))),
                         x, y);
    return out;
}

constexpr double domainSigma = 18.0, textPi = 3.14159; // the texts' own pi

double spatialWeight(double squaredDistance)
{
    // The divisor is the same for each tap and cancels in sum / weights, so the short pi does not
    // change a filtered pixel. What matters is the fall-off: at squared distance 324, which is 18
    // x 18, the weight is exp(-0.5), about 0.61 of the centre's.
    return std::exp(-squaredDistance / (2.0 * domainSigma * domainSigma)) / (2.0 * textPi * domainSigma * domainSigma);
}

// The separable text: one axis, taps -radius ... radius blurMultiply apart.
SxImageRgbaBytes bilateralAxis(const SxImageRgbaBytes& in, bool vertical, int radius, double range, double spread)
{
    return computed(in.getWidth(), in.getHeight(), [&](int x, int y, int c) {
        const double centre = sampleAt(in, c, x, 0, y, 0);
        double weights = 0, sum = 0;
        for (int i = -radius; i <= radius; ++i)
        {
            // With a spread of 1.5, tap 1 lies 1.5 texels away and averages two texels, while tap
            // 2 lies 3 texels away and hits one.
            const double w = vertical ? sampleAt(in, c, x, 0, y, i * spread) : sampleAt(in, c, x, i * spread, y, 0);
            // The distance is the tap index i, not i * spread, so a wider spread reaches further
            // without lowering the outer weights. The colour term divides by range squared with no
            // factor of 2, which matters when comparing with a filter that uses the usual Gaussian
            // form.
            const double weight = spatialWeight(double(i) * i) * std::exp(-(centre - w) * (centre - w) / (range * range));
            weights += weight;
            sum += weight * w;
        }
        // The tap at i = 0 has colour weight 1, so the divisor is above zero as long as range is
        // not zero.
        return sum / weights;
    });
}

// The window text: 26 x 26 taps at -12.5 ... 12.5 times spread.
SxImageRgbaBytes bilateralWindow(const SxImageRgbaBytes& in, double range, double spread)
{
    return computed(in.getWidth(), in.getHeight(), [&](int x, int y, int c) {
        const double centre = sampleAt(in, c, x, 0, y, 0);
        double weights = 0, sum = 0;
        // Halves are exact in binary, so stepping by 1.0 lands on 12.5 exactly and the loop runs
        // 26 times. No tap falls on the centre: at spread 1 each one is the mean of a 2 x 2 block
        // of texels.
        for (double j = -12.5; j <= 12.5; j += 1.0)
            for (double i = -12.5; i <= 12.5; i += 1.0)
            {
                const double w = sampleAt(in, c, x, i * spread, y, j * spread);
                // As in bilateralAxis, the distance is in tap steps and ignores the spread.
                const double weight = spatialWeight(i * i + j * j) * std::exp(-(centre - w) * (centre - w) / (range * range));
                weights += weight;
                sum += weight * w;
            }
        return sum / weights;
    });
}

double normpdf(double x, double s)
{
    // A normal density with a rounded constant; s must not be zero. The constant cancels wherever
    // a sum of these is divided by the sum of its weights.
    return 0.39894 * std::exp(-0.5 * x * x / (s * s)) / s;
}

// The edge text: the window weighted by alpha's difference, never brighter.
SxImageRgbaBytes bilateralEdge(const SxImageRgbaBytes& in, double range, double spread)
{
    auto colour = [&](int x, int y, int c) {
        const double centreAlpha = sampleAt(in, 3, x, 0, y, 0);
        double z = 0, sum = 0;
        for (double j = -12.5; j <= 12.5; j += 1.0)
            for (double i = -12.5; i <= 12.5; i += 1.0)
            {
                const double a = sampleAt(in, 3, x, i * spread, y, j * spread);
                // Dividing by normpdf(0, range) makes the alpha factor 1 where alpha equals the
                // centre's. Across a step from alpha 40 to 220 the difference is about 0.706, and
                // with range 0.095 the factor drops to about 1e-12, so colour does not leak over
                // an alpha edge.
                const double factor = normpdf(a - centreAlpha, range) / normpdf(0, range) * normpdf(j, 10) * normpdf(i, 10);
                z += factor;
                sum += factor * sampleAt(in, c, x, i * spread, y, j * spread);
            }
        // The minimum is taken per channel against the unfiltered centre, so a dark pixel beside
        // bright ones keeps its own value while a bright one may darken.
        return std::min(sum / z, sampleAt(in, c, x, 0, y, 0));
    };
    return computed(in.getWidth(), in.getHeight(), colour, [&](int x, int y) { return sampleAt(in, 3, x, 0, y, 0); });
}

// The fixed text: 19 x 19 whole-texel taps, sigma 18 apart, 0.1 in colour
// (all three channels together).
SxImageRgbaBytes fixedBilateral(const SxImageRgbaBytes& in)
{
    return computed(in.getWidth(), in.getHeight(), [&](int x, int y, int c) {
        double z = 0, sum = 0;
        for (int j = -9; j <= 9; ++j)
            for (int i = -9; i <= 9; ++i)
            {
                // The distance covers the three channels whichever channel c is being computed, so
                // a tap has the same weight in red, green and blue.
                double d2 = 0;
                for (int k = 0; k < 3; ++k)
                {
                    const double d = sampleAt(in, k, x, i, y, j) - sampleAt(in, k, x, 0, y, 0);
                    d2 += d * d;
                }
                // The 0.01 is 0.1 squared: a tap whose summed squared difference is 0.01 keeps
                // exp(-0.5), about 0.61, of its spatial weight.
                const double factor = std::exp(-0.5 * d2 / 0.01) * normpdf(j, 18) * normpdf(i, 18);
                z += factor;
                sum += factor * sampleAt(in, c, x, i, y, j);
            }
        return sum / z;
    });
}

// A picture with flat regions, hard edges and noise: what a bilateral filter
// must smooth without crossing.
SxImageRgbaBytes blocksWithNoise(int width, int height, int seed)
{
    SxImageRgbaBytes image = makeOpaqueRandomImage(width, height, seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            SxRgbaPixel p = image.getPixel(x, y);
            // Blocks are 7 wide and 5 high and alternate between 50 and 190, a step of 140 that is
            // large beside the noise.
            const int base = ((x / 7 + y / 5) % 2) * 140 + 50;
            // Integer division maps noise 0 to -8 and 255 to 7, so values stay within 42 to 57 or
            // 182 to 197 and cannot wrap in the byte.
            auto mix = [&](std::uint8_t noise) { return static_cast<std::uint8_t>(base + (noise - 128) / 16); };
            p.red = mix(p.red);
            p.green = mix(p.green);
            p.blue = mix(p.blue);
            image.setPixel(p, x, y);
        }
    return image;
}
} // namespace bilateral_filters_test

using namespace bilateral_filters_test;
using BilateralFiltersTest = GpuTest;

// Radius truncated, range value = range sigma x 0.09 + 0.005, set in both
// programs of the separable filter; init leaves a usable range value.
TEST_F(BilateralFiltersTest, SettersStoreTheValuesTheTextsTake)
{
    const ScopedGpuRender render;
    GPUImageBilateralFilter separable;
    separable.init();
    GPUImageSinglePassBilateralFilter window;
    window.init();
    // The separable filter keeps one store per program, so a setter that reached just one of them
    // would show up here.
    for (const auto* store : {&separable.getFloatUniforms(), &separable.getSecondFloatUniforms(), &window.getFloatUniforms()})
    {
        // This is the formula's value for a range sigma of 0: 0 x 0.09 + 0.005.
        EXPECT_FLOAT_EQ(storedFloat(*store, "range_sigma"), 0.005f);
        EXPECT_FLOAT_EQ(storedFloat(*store, "radius"), 5.0f);
        EXPECT_FLOAT_EQ(storedFloat(*store, "blurMultiply"), 1.0f);
    }
    // 2.9 tells truncation, which gives 2, from rounding, which would give 3.
    separable.setRadius(2.9f);
    separable.setRangeSigma(10.0f);
    window.setRangeSigma(10.0f);
    EXPECT_EQ(separable.getRadius(), 2);
    for (const auto* store : {&separable.getFloatUniforms(), &separable.getSecondFloatUniforms()})
        EXPECT_FLOAT_EQ(storedFloat(*store, "radius"), 2.0f);
    // 10 x 0.09 + 0.005 = 0.905.
    EXPECT_FLOAT_EQ(storedFloat(separable.getSecondFloatUniforms(), "range_sigma"), 0.905f);
    EXPECT_FLOAT_EQ(storedFloat(window.getFloatUniforms(), "range_sigma"), 0.905f);
    separable.cleanUp();
    window.cleanUp();
}

// Without a range value the weights of a flat picture would be 0 / 0: the
// filters as init leaves them keep a flat grey grey.
TEST_F(BilateralFiltersTest, DefaultRangeKeepsFlatGreyFinite)
{
    const ScopedGpuRender render;
    const auto grey = filledImage(16, 12, SxRgbaPixel::fromArgb(255, 120, 120, 120));
    GPUImageBilateralFilter separable;
    separable.init();
    GPUImageBilateralEdgeFilter edge;
    edge.init();
    const SxRgbaPixel want = SxRgbaPixel::fromArgb(255, 120, 120, 120);
    EXPECT_TRUE(nearColour(drawnOnce(separable, *grey).getPixel(8, 6), want, 1));
    EXPECT_TRUE(nearColour(drawnOnce(edge, *grey).getPixel(8, 6), want, 1));
    separable.cleanUp();
    edge.cleanUp();
}

// The texts against their formulas in plain C++ (half-texel taps as bilinear
// means), within 2 levels.
TEST_F(BilateralFiltersTest, TextsFollowTheirFormulas)
{
    const ScopedGpuRender render;
    // At 22 rows, a window reaching 12.5 rows up and down leaves the picture for every pixel, so
    // the comparison also covers the edge handling.
    const SxImageRgbaBytes source = blocksWithNoise(30, 22, 5);
    {
        GPUImageBilateralFilter filter;
        filter.init();
        filter.setRadius(4.0f);
        filter.setRangeSigma(2.0f);
        filter.setBlurMultiply(1.5f);
        const double range = 2.0 * 0.09 + 0.005;
        // Vertical first, then horizontal, with rounding to bytes in between. The order matters:
        // the second pass takes its colour weights from the smoothed picture, so swapping the axes
        // gives another result.
        const SxImageRgbaBytes expected =
            bilateralAxis(bilateralAxis(source, true, 4, range, 1.5), false, 4, range, 1.5);
        EXPECT_LE(maxByteDifference(drawnOnce(filter, source), expected), 2) << "separable";
        filter.cleanUp();
    }
    {
        GPUImageSinglePassBilateralFilter filter;
        filter.init();
        filter.setRangeSigma(1.0f);
        // 0.095 is the range value for sigma 1: 1 x 0.09 + 0.005.
        EXPECT_LE(maxByteDifference(drawnOnce(filter, source), bilateralWindow(source, 0.095, 1.0)), 2) << "window";
        filter.cleanUp();
    }
    {
        SxImageRgbaBytes edged = source;
        for (int y = 0; y < edged.getHeight(); ++y)
            for (int x = 0; x < edged.getWidth(); ++x)
            {
                SxRgbaPixel p = edged.getPixel(x, y);
                // The alpha edge at x = 13 is not on a colour block border (7, 14, 21), so
                // weighting by colour instead of alpha would give a different picture.
                p.alpha = x < 13 ? 40 : 220;
                edged.setPixel(p, x, y);
            }
        GPUImageBilateralEdgeFilter filter;
        filter.init();
        filter.setRangeSigma(1.0f);
        // A spread of 0.5 puts the outer taps at 6.25 texels, so this case also covers
        // quarter-texel samples.
        filter.setBlurMultiply(0.5f);
        EXPECT_LE(maxByteDifference(drawnOnce(filter, edged), bilateralEdge(edged, 0.095, 0.5)), 2) << "edge";
        filter.cleanUp();
    }
    {
        GPUImageTextureSamplingFilter filter;
        // The fixed text has no filter class in this test, so it is compiled into a general one;
        // drawing makes no sense if that fails, hence the assertion.
        ASSERT_TRUE(filter.initWithShaders(singlePassBilateralVertexText, fixedBilateralFragmentText));
        EXPECT_LE(maxByteDifference(drawnOnce(filter, source), fixedBilateral(source)), 2) << "fixed";
        filter.cleanUp();
    }
}

// Later passes smooth the pass before; the cartoon and vectoon schedules
// change the spread and range by pass.
TEST_F(BilateralFiltersTest, PassesPingPongWithTheirSchedules)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = blocksWithNoise(24, 18, 8);
    GPUImageSinglePassBilateralFilter once;
    once.init();
    once.setRangeSigma(1.0f);
    const SxImageRgbaBytes first = drawnOnce(once, source);
    // Feeding the first result back through the one-pass filter gives the picture that a two-pass
    // filter has to reproduce.
    const SxImageRgbaBytes second = drawnOnce(once, first);
    // Still one entry after two draws: the recorded pass values start afresh with each draw.
    EXPECT_EQ(once.getPassValues().size(), 1u);

    GPUImageSinglePassBilateralFilter twice;
    twice.init();
    twice.setRangeSigma(1.0f);
    twice.setPassCount(2);
    EXPECT_LE(maxByteDifference(drawnOnce(twice, source), second), 1);
    EXPECT_EQ(twice.getCurrentPass(), 2);

    const float r = 0.095f;
    const struct
    {
        const char* name;
        std::unique_ptr<GPUImageSinglePassBilateralFilter> filter;
        // The expected (spread, range value) of each pass, in drawing order. With spread 2 and
        // range 0.095 set, the cartoon filter widens to 2.5 on its second and fourth passes; the
        // vectoon filter does so on its second, then drops to spread 1 and range 0.0475.
        std::vector<std::pair<float, float>> values;
    } cases[] = {
        {"plain", std::make_unique<GPUImageSinglePassBilateralFilter>(), {{2, r}, {2, r}, {2, r}, {2, r}}},
        {"cartoon", std::make_unique<GPUImageCartoonBilateralFilter>(), {{2, r}, {2.5f, r}, {2, r}, {2.5f, r}}},
        {"vectoon", std::make_unique<GPUImageVectoonBilateralFilter>(), {{2, r}, {2.5f, r}, {1, r / 2}, {1, r / 2}}},
    };
    for (const auto& c : cases)
    {
        c.filter->init();
        c.filter->setRangeSigma(1.0f);
        c.filter->setBlurMultiply(2.0f);
        c.filter->setPassCount(4);
        drawnOnce(*c.filter, source);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(c.filter->getPassValues().size(), c.values.size()) << c.name;
        for (size_t k = 0; k < c.values.size(); ++k)
        {
            EXPECT_FLOAT_EQ(c.filter->getPassValues()[k].first, c.values[k].first) << c.name << " pass " << k;
            EXPECT_FLOAT_EQ(c.filter->getPassValues()[k].second, c.values[k].second) << c.name << " pass " << k;
        }
        c.filter->cleanUp();
    }
    once.cleanUp();
    twice.cleanUp();
}

// On grey pictures the window filter is OpenCV's bilateral filter (sigma
// colour 255 x range / sqrt 2, sigma space 18), on average within 2 levels.
// OpenCV's window is a disc: one 31 pixels across holds most of our square
// of 26 x 26 bilinear taps (27 pixels across).
TEST_F(BilateralFiltersTest, WindowFilterMatchesOpenCvOnGrey)
{
    const ScopedGpuRender render;
    // Zero makes OpenCV run its functions sequentially. The setting is global to the process and
    // stays after this test.
    cv::setNumThreads(0);
    SxImageRgbaBytes grey = photoLikeImage(96, 72);
    for (int y = 0; y < grey.getHeight(); ++y)
        for (int x = 0; x < grey.getWidth(); ++x)
        {
            const SxRgbaPixel p = grey.getPixel(x, y);
            // With equal channels, one channel stands for all three, so OpenCV can filter a
            // single-channel picture.
            const auto v = static_cast<std::uint8_t>((p.red + p.green + p.blue) / 3);
            grey.setPixel(SxRgbaPixel::fromArgb(255, v, v, v), x, y);
        }
    for (const float rangeSigma : {1.0f, 3.0f})
    {
        SxImageRgbaBytes ours = grey;
        ASSERT_TRUE(bilateralWindowGpu(&ours, BilateralWindow::plain, rangeSigma, 1.0f, 1));
        cv::Mat in = rgbMatOf(grey), single, reference;
        cv::extractChannel(in, single, 0);
        // Our colour term is exp(-d² / range²) and OpenCV's is exp(-d² / (2 sigma²)), hence the
        // division by sqrt 2; 255 moves it to byte units. Range sigma 1 gives 0.095 x 255 / 1.414,
        // about 17.1. Replicated borders correspond to clamped edges.
        cv::bilateralFilter(single, reference, 31, 255.0 * (rangeSigma * 0.09 + 0.005) / std::sqrt(2.0), 18.0,
                            cv::BORDER_REPLICATE);
        cv::Mat referenceRgb;
        cv::cvtColor(reference, referenceRgb, cv::COLOR_GRAY2RGB);
        EXPECT_LE(colourDifference(ours, referenceRgb).mean, 2.0) << rangeSigma;
    }
}

// Tiles carry margins of each filter's reach: tiled equals untiled.
TEST_F(BilateralFiltersTest, TiledEqualsUntiled)
{
    const ScopedGpuRender render;
    // Both sides exceed the limit of 256 set below, so the picture has to be split across and
    // down.
    const SxImageRgbaBytes source = photoLikeImage(300, 270);
    // Each entry filters the picture in place and returns whether it succeeded. They cover the
    // separable filter, repeated window passes, a schedule that varies by pass, and the
    // alpha-guided filter.
    const std::function<bool(SxImageRgbaBytes*)> passes[] = {
        [](SxImageRgbaBytes* i) { return bilateralFilterGpu(i, 5.0f, 2.0f, 1.5f); },
        [](SxImageRgbaBytes* i) { return bilateralWindowGpu(i, BilateralWindow::plain, 2.0f, 1.0f, 2); },
        [](SxImageRgbaBytes* i) { return bilateralWindowGpu(i, BilateralWindow::vectoon, 2.0f, 1.0f, 2); },
        [](SxImageRgbaBytes* i) { return bilateralWindowGpu(i, BilateralWindow::edge, 2.0f, 1.0f, 1); },
    };
    int n = 0;
    for (const auto& pass : passes)
    {
        SxImageRgbaBytes untiled = source, tiled = source;
        ASSERT_TRUE(pass(&untiled));
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(256);
        ASSERT_TRUE(pass(&tiled));
        // Reset before the next filter, whose untiled run must not be split.
        GPUImageOpenGLESContext::setMaxTextureSizeLimit(0);
        EXPECT_LE(maxByteDifference(tiled, untiled), 1) << "pass " << n++;
    }
}
