// Times the GPU blurs and composites (Mesa's llvmpipe here) on a 4000 x 3000
// picture, and OpenCV's Gaussian and box blurs beside them.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/passes/CompositeTexturePasses.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Each GPU blur benchmark hands timeGpuPass a picture and a lambda that returns the pass's success
// flag. BM_CompositeGpu runs its own timed loop instead, holding one session and one render scope
// throughout. The OpenCV benchmarks work on a deep copy of the same generated picture, so both
// sides start from equal pixels. The benchmark argument is the blur's radius, except in
// BM_CompositeGpu, where it picks the pass.
constexpr int blurWidth = 4000;
constexpr int blurHeight = 3000;

// Soft shapes on colour ramps with some noise.
SxImageRgbaBytes blurPicture()
{
    SxImageRgbaBytes image(blurWidth, blurHeight);
    // The fixed seed gives the same noise on each call in one build, so separate benchmarks get
    // equal pictures.
    juce::Random random(3);
    for (int y = 0; y < blurHeight; ++y)
        for (int x = 0; x < blurWidth; ++x)
        {
            // Cells of 300 x 200. Pixel (2000, 1500) has 6 + 7 = 13, and 13 % 3 = 1, so it lies on
            // the ramp: red 100 to 119, green 100, blue 160 to 199. Red peaks at 199 + 19 = 218,
            // so no channel overflows a byte.
            const bool shape = ((x / 300) + (y / 200)) % 3 == 0;
            image.getData()[x + y * blurWidth] = SxRgbaPixel::fromArgb(
                255, std::uint8_t(shape ? 220 : x * 200 / blurWidth + random.nextInt(20)),
                std::uint8_t(y * 200 / blurHeight), std::uint8_t(shape ? 40 : 160 + random.nextInt(40)));
        }
    return image;
}

void BM_GaussianBlurGpu(benchmark::State& state)
{
    const float radius = float(state.range(0));
    timeGpuPass(state, blurPicture(), [radius](SxImageRgbaBytes& image) { return gaussianBlurGpu(&image, radius, false); });
}

void BM_BoxBlurGpu(benchmark::State& state)
{
    const float radius = float(state.range(0));
    timeGpuPass(state, blurPicture(), [radius](SxImageRgbaBytes& image) { return boxBlurGpu(&image, radius, 1); });
}

// The composites blend the mirrored picture (a 512 x 512 texture for the texture passes).
void BM_CompositeGpu(benchmark::State& state)
{
    // The session is declared before the render scope, so the scope ends first.
    const GpuBenchmarkSession session;
    const ScopedGpuRender render;
    const SxImageRgbaBytes picture = blurPicture();
    SxImageRgbaBytes image(picture), source(picture), texture(512, 512);
    source.flip(true);
    // Both remainders stay below 256. As 512 is a multiple of neither 251 nor 239, rows don't line
    // up: the second starts at red 10, green 34.
    for (int i = 0; i < 512 * 512; ++i)
        texture.getData()[i] = SxRgbaPixel::fromArgb(255, std::uint8_t(i % 251), std::uint8_t(i % 239), 128);
    SxImageAlphaByte mask(picture);
    for (auto _ : state)
    {
        state.PauseTiming();
        // The passes blend into image, so without this untimed reset each round would blend onto
        // the last one's result.
        image.copyPixelsFrom(&picture);
        state.ResumeTiming();
        bool ok = false;
        switch (state.range(0))
        {
            case 0: ok = applyOverlayMultiplyTextureGpu(&image, &texture, 0.8f); break;
            case 1: ok = applyLightenTextureGpu(&image, &texture, 0.8f); break;
            case 2: ok = applyVividLightColorBurnTextureGpu(&image, &texture, 0.5f); break;
            case 3: ok = applyMaskBlendGpu(&image, &source, &mask, 1.0f); break;
            default: ok = applyHandTintGpu(&image, &source, 1.0f); break;
        }
        if (!ok)
            state.SkipWithError("the GPU could not blend");
    }
}

cv::Mat openCvPicture()
{
    const SxImageRgbaBytes picture = blurPicture();
    // The Mat only wraps the local picture's pixels, so the clone must be taken before picture is
    // destroyed.
    return cv::Mat(blurHeight, blurWidth, CV_8UC4, const_cast<SxRgbaPixel*>(picture.getData())).clone();
}

// OpenCV's Gaussian at about our blur's sigma (radius / 2.2).
void BM_GaussianBlurOpenCv(benchmark::State& state)
{
    const cv::Mat picture = openCvPicture();
    cv::Mat out;
    const double sigma = double(state.range(0)) / 2.2;
    for (auto _ : state)
        cv::GaussianBlur(picture, out, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
}

void BM_BoxBlurOpenCv(benchmark::State& state)
{
    const cv::Mat picture = openCvPicture();
    cv::Mat out;
    // A radius of 4 gives a 9-pixel window and 12 gives 25; the size is odd, so the window has a
    // true centre.
    const int size = int(2 * state.range(0) + 1);
    for (auto _ : state)
        cv::blur(picture, out, cv::Size(size, size), cv::Point(-1, -1), cv::BORDER_REPLICATE);
}
} // namespace

// Real time also counts work done outside the calling thread, such as in llvmpipe's workers.
BENCHMARK(BM_GaussianBlurGpu)->Arg(5)->Arg(24)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BoxBlurGpu)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CompositeGpu)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_GaussianBlurOpenCv)->Arg(5)->Arg(24)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BoxBlurOpenCv)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
