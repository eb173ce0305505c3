// Times the GPU colour filters, Lab conversions, resize, sharpening and
// motion blur (Mesa's llvmpipe here) on a 4000 x 3000 picture, and OpenCV's
// Lab conversions, linear resize and line-kernel blur beside them.

#include <functional>

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageContrastFilter.h"
#include "gpu/passes/ColourPasses.h"
#include "gpu/passes/GpuFilterChains.h"
#include "gpu/passes/ResizePass.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The GPU benchmarks go through timeGpuPass, passing a lambda that gets the image by reference and
// returns whether the pass succeeded. The two-argument overload defined here supplies one shared
// full-size picture and forwards to the three-argument one, which BM_ResizeUpGpu calls directly
// with a smaller picture. Lookup tables and reduced pictures are prepared before the timing
// starts. The OpenCV benchmarks loop over the state themselves, on a three-channel copy of the
// same picture without its alpha.
constexpr int colourWidth = 4000;
constexpr int colourHeight = 3000;

// Colour ramps with stripes and some noise.
SxImageRgbaBytes colourPicture()
{
    SxImageRgbaBytes image(colourWidth, colourHeight);
    // A fixed seed keeps the GPU and OpenCV inputs alike, since each side generates its own
    // picture.
    juce::Random random(5);
    // Pixel (2000, 1500) gets red 110 to 139, green 100 and blue 200, as 50 + 50 is even. Red
    // peaks at 219 + 29 = 248, so it never wraps round a byte.
    for (int y = 0; y < colourHeight; ++y)
        for (int x = 0; x < colourWidth; ++x)
            image.getData()[x + y * colourWidth] = SxRgbaPixel::fromArgb(
                255, std::uint8_t(x * 220 / colourWidth + random.nextInt(30)), std::uint8_t(y * 200 / colourHeight),
                std::uint8_t((x / 40 + y / 30) % 2 == 0 ? 200 : 60));
    return image;
}

// Times pass over a fresh copy of the picture each round.
void timeGpuPass(benchmark::State& state, const std::function<bool(SxImageRgbaBytes&)>& pass)
{
    // Built on the first call and then shared by the benchmarks that use this overload. It is
    // const, and is ready before the timed call below begins.
    static const SxImageRgbaBytes picture = colourPicture();
    // Three arguments select the other overload, so this is no recursion.
    timeGpuPass(state, picture, pass);
}

// The last three weights add up to 1, so a weighted sum with them keeps a grey's level.
const float lumaWeights[4] = {0.0f, 0.2125f, 0.7154f, 0.0721f};

void BM_RgbToLabGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) { return convertRgbToLabGpu(&image); });
}
void BM_LabToRgbGpu(benchmark::State& state)
{
    // The pass gets the colour picture's bytes as they are, with no Lab conversion first;
    // BM_OpenCvLabToRgb does convert its input.
    timeGpuPass(state, [](SxImageRgbaBytes& image) { return convertLabToRgbGpu(&image); });
}
void BM_SaturateContrastGammaGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) {
        return saturateContrastGammaGpu(&image, 1.3f, 0.2f, 0.1f, lumaWeights);
    });
}
void BM_ContrastFilterGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) {
        // The filter is made, initialised and cleaned up inside the lambda, so each call pays for
        // its setup as well as for the drawing.
        GPUImageContrastFilter filter;
        filter.init();
        filter.setContrast(1.5f);
        // The result is kept until after cleanUp, so the filter is cleaned up whether or not the
        // chain succeeds.
        const bool ok = runTiledFilterChain(&image, &filter, &filter, 0.0f, 2000);
        filter.cleanUp();
        return ok;
    });
}
void BM_ColorLookupGpu(benchmark::State& state)
{
    SxImageRgbaBytes table(512, 512);
    // Filled once, outside the pass. The lambda holds the table by reference, which is sound
    // because the table lives until this function returns.
    fillColorLookupTable(table, 0.2f);
    timeGpuPass(state, [&](SxImageRgbaBytes& image) { return applyColorLookupGpu(&image, &table, 1.0f); });
}
// 12 MP to 3 MP, and 3 MP to 12 MP.
void BM_ResizeDownGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) {
        return resizeGpu(&image, SxStrokePoint(colourWidth / 2, colourHeight / 2), 1);
    });
}
void BM_ResizeUpGpu(benchmark::State& state)
{
    SxImageRgbaBytes small = colourPicture();
    // The reduction to 2000 x 1500 is done before the timing, so only the enlargement is measured.
    small.resizeTo(colourWidth / 2, colourHeight / 2, 1);
    timeGpuPass(state, small, [](SxImageRgbaBytes& image) {
        return resizeGpu(&image, SxStrokePoint(colourWidth, colourHeight), 1);
    });
}
void BM_UnsharpMaskGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) { return unsharpMaskGpu(&image, 5.0f, 1.0f); });
}
void BM_UnsharpMaskLabGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) { return unsharpMaskLabGpu(&image, 5.0f, 1.5f, 0.5f, 0.5f); });
}
void BM_LocalContrastGpu(benchmark::State& state)
{
    timeGpuPass(state, [](SxImageRgbaBytes& image) { return localContrastGpu(&image, 40.0f, 0.6f); });
}
void BM_MotionBlurGpu(benchmark::State& state)
{
    // Captures state by reference to read the blur length, 50 as registered below.
    timeGpuPass(state, [&](SxImageRgbaBytes& image) {
        return motionBlurGpu(&image, float(state.range(0)), 0.5f, 0);
    });
}

//==== OpenCV =====================================================================
cv::Mat colourMat()
{
    const SxImageRgbaBytes picture = colourPicture();
    cv::Mat rgba(colourHeight, colourWidth, CV_8UC4, const_cast<SxRgbaPixel*>(picture.getData()));
    cv::Mat rgb;
    // Writes into a new matrix that owns its memory. That is why rgb can be returned although the
    // picture wrapped by rgba dies here.
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
    return rgb;
}

void BM_OpenCvRgbToLab(benchmark::State& state)
{
    const cv::Mat rgb = colourMat();
    // OpenCV allocates the output in the first round and reuses it afterwards, as size and type
    // stay the same.
    cv::Mat lab;
    for (auto _ : state)
        cv::cvtColor(rgb, lab, cv::COLOR_RGB2Lab);
}
void BM_OpenCvLabToRgb(benchmark::State& state)
{
    cv::Mat lab, rgb;
    // The Lab input is made once, ahead of the loop, so that only the way back to RGB is timed.
    cv::cvtColor(colourMat(), lab, cv::COLOR_RGB2Lab);
    for (auto _ : state)
        cv::cvtColor(lab, rgb, cv::COLOR_Lab2RGB);
}
void BM_OpenCvResizeDown(benchmark::State& state)
{
    const cv::Mat rgb = colourMat();
    cv::Mat out;
    for (auto _ : state)
        cv::resize(rgb, out, cv::Size(colourWidth / 2, colourHeight / 2), 0, 0, cv::INTER_LINEAR);
}
void BM_OpenCvMotionBlur(benchmark::State& state)
{
    const cv::Mat rgb = colourMat();
    const int length = int(state.range(0));
    // One row of equal weights that add up to 1, so brightness is kept: a length of 50 gives 0.02
    // each. The blur runs along the rows only.
    const cv::Mat kernel = cv::Mat::ones(1, length, CV_32F) / float(length);
    cv::Mat out;
    for (auto _ : state)
        cv::filter2D(rgb, out, -1, kernel);
}
} // namespace

// No iteration count is set in these registrations, so the library picks one for each benchmark.
BENCHMARK(BM_RgbToLabGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabToRgbGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaturateContrastGammaGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContrastFilterGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColorLookupGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeDownGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeUpGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnsharpMaskGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnsharpMaskLabGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalContrastGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MotionBlurGpu)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvRgbToLab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvLabToRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvResizeDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCvMotionBlur)->Arg(50)->Unit(benchmark::kMillisecond);
