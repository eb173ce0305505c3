/*
 * Compares the GPU's motion blur and angled box blur with line kernels worked out on the CPU.
 * linePass computes one pass in plain code, and the tests apply it twice because the blurs draw
 * two passes. Angles 0 and pi / 2 are used for these comparisons, since there the taps fall along
 * whole rows or columns. OpenCV's filter2D serves as a second, independent reference, and one test
 * looks at the uniforms, shader text and round count directly.
 */
#include "tests/gpu/GpuTestSupport.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageDirectionalBlurs.h"
#include "gpu/passes/GpuFilterChains.h"
#include "tests/gpu/FilterRunSupport.h"
#include "tests/gpu/OpenCvImages.h"

namespace directional_blurs_test
{
// One pass of a line blur along a row (vertical: along a column) in plain
// float, edges clamped: out(x) = sum of weight[i] x in(x + offset[i]), or the
// brightest tap with brightest set.
SxImageRgbaBytes linePass(const SxImageRgbaBytes& in, const std::vector<int>& offsets, const std::vector<double>& weights,
                          bool vertical, bool brightest)
{
    SxImageRgbaBytes out(in.getWidth(), in.getHeight());
    // Weights need not add up to 1: each sum is divided by this total, so callers can pass plain
    // ratios such as 1, 2, 3.
    double total = 0.0;
    for (double w : weights)
        total += w;
    for (int y = 0; y < in.getHeight(); ++y)
        for (int x = 0; x < in.getWidth(); ++x)
        {
            double sum[4] = {0, 0, 0, 0};
            // The brightest tap is taken as a whole pixel, alpha included, judged by its largest
            // colour channel. The comparison is strict, so on a tie the pixel found first stays,
            // beginning with the centre.
            SxRgbaPixel best = in.getPixel(x, y);
            for (size_t i = 0; i < offsets.size(); ++i)
            {
                // Taps beyond the border read the edge pixel again: at x = 0 an offset of -3 reads
                // column 0.
                const int sx = std::clamp(vertical ? x : x + offsets[i], 0, in.getWidth() - 1);
                const int sy = std::clamp(vertical ? y + offsets[i] : y, 0, in.getHeight() - 1);
                const SxRgbaPixel p = in.getPixel(sx, sy);
                // Alpha comes first, matching the argument order of fromArgb below.
                const double c[4] = {double(p.alpha), double(p.red), double(p.green), double(p.blue)};
                for (int k = 0; k < 4; ++k)
                    sum[k] += c[k] * weights[i];
                if (std::max({p.red, p.green, p.blue}) > std::max({best.red, best.green, best.blue}))
                    best = p;
            }
            auto byte = [&](int k) { return static_cast<std::uint8_t>(std::lround(sum[k] / total)); };
            out.setPixel(brightest ? best : SxRgbaPixel::fromArgb(byte(0), byte(1), byte(2), byte(3)), x, y);
        }
    return out;
}

// Blurs a copy, so the source can be used for the next case. The check is an EXPECT because
// GoogleTest's ASSERT macros cannot be used in a function that returns a value.
SxImageRgbaBytes blurredOnGpu(const SxImageRgbaBytes& source, float length, float angle, int mode)
{
    SxImageRgbaBytes image(source);
    EXPECT_TRUE(motionBlurGpu(&image, length, angle, mode));
    return image;
}
} // namespace directional_blurs_test

using namespace directional_blurs_test;
using DirectionalBlursTest = GpuTest;

TEST_F(DirectionalBlursTest, MotionBlurSetUpAngleLengthAndRounds)
{
    const ScopedGpuRender render;
    GPUImageMotionBlur blur;
    ASSERT_TRUE(blur.setupMotionBlur(7.0f, 2));
    blur.setAngle(0.5f);
    // Both passes must hold the negated angle and the cosine and sine of that negated angle; a
    // store missed by setAngle would turn only one of them.
    for (const auto* store : {&blur.getFloatUniforms(), &blur.getSecondFloatUniforms()})
    {
        EXPECT_FLOAT_EQ(storedFloat(*store, "angle"), -0.5f);
        EXPECT_FLOAT_EQ(storedFloat(*store, "cosa"), std::cos(-0.5f));
        EXPECT_FLOAT_EQ(storedFloat(*store, "sina"), std::sin(-0.5f));
    }
    // The length is written into the shader text with two decimals in place of a marker. A NaN
    // must come out as 0.00, as it would not be a valid number in the shader.
    const juce::String text = GPUImageMotionBlur::fragmentTextFor(7.0f, 2);
    EXPECT_TRUE(text.contains("= 7.00;"));
    EXPECT_FALSE(text.contains("HARD_CODED_LENGTH"));
    EXPECT_TRUE(GPUImageMotionBlur::fragmentTextFor(12.5f, 0).contains("= 12.50;"));
    EXPECT_TRUE(GPUImageMotionBlur::fragmentTextFor(std::nanf(""), 0).contains("= 0.00;"));

    blur.setPasses(3);
    drawnOnce(blur, makeRandomImage(20, 12, 3));
    EXPECT_EQ(blur.getRoundsDrawn(), 3);
    blur.cleanUp();
}

// Each mode against its plain line kernel, twice (the two passes), along the
// rows at angle 0 and down the columns at pi / 2.
TEST_F(DirectionalBlursTest, MotionBlurModesAsTheirLineKernels)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = makeRandomImage(40, 30, 9);
    // Seven taps for length 7. The second list starts at the pixel itself and looks only towards
    // smaller coordinates, so mode 1 smears to one side.
    const std::vector<int> centred{-3, -2, -1, 0, 1, 2, 3}, behind{0, -1, -2, -3, -4, -5, -6};
    // Mode 1 falls off evenly, from 7/28 at the pixel to 1/28 at the far end; mode 2 is a triangle
    // with 4/16 in the middle. Mode 3 ignores the weights.
    const struct
    {
        int mode;
        std::vector<int> offsets;
        std::vector<double> weights;
        bool brightest;
    } cases[] = {{0, centred, {1, 1, 1, 1, 1, 1, 1}, false},
                 {1, behind, {7, 6, 5, 4, 3, 2, 1}, false},
                 {2, centred, {1, 2, 3, 4, 3, 2, 1}, false},
                 {3, centred, {1, 1, 1, 1, 1, 1, 1}, true}};
    for (const auto& c : cases)
        for (const bool vertical : {false, true})
        {
            const SxImageRgbaBytes once = linePass(source, c.offsets, c.weights, vertical, c.brightest);
            // The second pass reads the first one's output already rounded to bytes, which is part
            // of why 2 levels are allowed.
            const SxImageRgbaBytes expected = linePass(once, c.offsets, c.weights, vertical, c.brightest);
            const float angle = vertical ? float(M_PI / 2.0) : 0.0f;
            EXPECT_LE(maxByteDifference(blurredOnGpu(source, 7.0f, angle, c.mode), expected), 2)
                << "mode " << c.mode << (vertical ? " down the columns" : " along the rows");
        }
}

TEST_F(DirectionalBlursTest, MotionBlurMatchesOpenCvsLineKernel)
{
    const ScopedGpuRender render;
    cv::setNumThreads(0); // OpenCV on this thread: its thread pool never starts
    const SxImageRgbaBytes source = photoLikeImage(160, 120);
    for (const bool vertical : {false, true})
    {
        // cv::Mat::ones takes rows before columns, so 9 by 1 is the vertical line.
        const cv::Mat kernel = cv::Mat::ones(vertical ? 9 : 1, vertical ? 1 : 9, CV_32F) / 9.0f;
        cv::Mat once, twice;
        // Depth -1 keeps the source's 8 bits and the anchor (-1, -1) centres the kernel.
        // BORDER_REPLICATE has to be named, because OpenCV's default mirrors the picture at its
        // edges.
        cv::filter2D(rgbMatOf(source), once, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        cv::filter2D(once, twice, -1, kernel, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
        const ColourDifference d =
            colourDifference(blurredOnGpu(source, 9.0f, vertical ? float(M_PI / 2.0) : 0.0f, 0), twice);
        // Only the mean is bounded, so single pixels may differ by more.
        EXPECT_LE(d.mean, 2.0) << vertical;
    }
}

// Box-8 weights along the turned axis: the centre half, the taps at 1.5 to
// 7.5 pixels each the mean of two pixels; both passes alike.
TEST_F(DirectionalBlursTest, AngledBlurUsesBoxEightWeightsAlongTheTurnedAxis)
{
    const ScopedGpuRender render;
    const SxImageRgbaBytes source = photoLikeImage(48, 36);
    const std::vector<int> offsets{0, -8, -7, -6, -5, -4, -3, -2, -1, 1, 2, 3, 4, 5, 6, 7, 8};
    // A tap between two pixels gives each of them half its weight. With the centre's half that
    // makes 17 equal weights adding up to 8.5, so every pixel counts 1/17.
    const std::vector<double> weights{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5,
                                      0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    for (const bool vertical : {false, true})
    {
        const SxImageRgbaBytes expected =
            linePass(linePass(source, offsets, weights, vertical, false), offsets, weights, vertical, false);
        GPUImageAngledBox8BlurFilter blur;
        blur.init();
        blur.setAngle(vertical ? float(M_PI / 2.0) : 0.0f);
        SxImageRgbaBytes image(source);
        // The same filter is passed for both steps of the chain, so the two passes share one
        // angle.
        ASSERT_TRUE(runTiledFilterChain(&image, &blur, &blur, 0.0f, 2000));
        blur.cleanUp();
        EXPECT_LE(maxByteDifference(image, expected), 2) << vertical;
    }
}
