// Times the roughen field (on the processor, two threads), the GPU noise,
// multi-pass and guided passes (Mesa's llvmpipe here) on a 4000 x 3000
// picture, and OpenCV's 3 x 3 median beside the GPU median.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "benchmarks/support/BenchmarkPictures.h"
#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/passes/GuidedPasses.h"
#include "gpu/passes/NoisePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int pictureWidth = 4000;
constexpr int pictureHeight = 3000;

SxImageRgbaBytes picture()
{
    return *makeRampNoisePicture(pictureWidth, pictureHeight, 7);
}

void BM_RoughenImage(benchmark::State& state)
{
    SxImageAlphaByte mask(pictureWidth, pictureHeight);
    for (auto _ : state)
        mask.generateRoughenImage(15.0f, 3.0f, 5);
}

// 0 the tone form, 1 the shifting form, 2 the grey field.
void BM_NoiseRoughenGpu(benchmark::State& state)
{
    const auto form = state.range(0);
    timeGpuPass(state, picture(), [form](SxImageRgbaBytes& image) {
        if (form == 2)
        {
            SxImageAlphaByte mask(image.getWidth(), image.getHeight());
            return noiseRoughenGpu(&mask, 10.0f, 0.5f, 3.0f);
        }
        return form == 0 ? noiseRoughenGpu(&image, 10.0f, 0.3f, 0.5f, 3.0f)
                         : noiseRoughenAltGpu(&image, 2.0f, 0.3f, 0.5f, 3.0f);
    });
}

// Ten passes: 0 diffusion (radius 3), 1 the 3 x 3 median, 2 the contrast curve.
void BM_MultiPassGpu(benchmark::State& state)
{
    const auto pass = state.range(0);
    timeGpuPass(state, picture(), [pass](SxImageRgbaBytes& image) {
        return pass == 0   ? diffuseGpu(&image, 3.0f, 10, 3.0f)
               : pass == 1 ? multiPass3x3Gpu(&image, 10)
                           : multiPassGpu(&image, 10);
    });
}

// Ten passes: 0 edge jitter, 1 edge-aware diffusion (radius 3), 2 the line
// integral (length 8) along a field of half the picture's size.
void BM_GuidedGpu(benchmark::State& state)
{
    const auto pass = state.range(0);
    SxImageAlphaByte edges(pictureWidth, pictureHeight);
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
            edges.setValue(x, y, static_cast<std::uint8_t>((x / 40 + y / 30) % 2 != 0 ? 255 : 0));
    const SxImageRgbaBytes tensor = *makeRampNoisePicture(pictureWidth / 2, pictureHeight / 2, 3);
    timeGpuPass(state, picture(), [&](SxImageRgbaBytes& image) {
        return pass == 0   ? edgeJitterGpu(&image, &edges, 3.0f, 40.0f, 3.0f, 10)
               : pass == 1 ? edgeDiffuseGpu(&image, &edges, 3.0f, 3.0f, 10)
                           : tensorLineIntegralGpu(&image, &tensor, 8.0f, 4.0f, 1.0f, 3.0f, 10);
    });
}

// The noise maps over a grey mask: 0 one stage (blur 4), 1 two stages (4, 2),
// with roughen fields as the maps (made outside the timing).
void BM_NoiseMapGpu(benchmark::State& state)
{
    const auto stages = state.range(0);
    SxImageAlphaByte first(pictureWidth, pictureHeight), second(pictureWidth, pictureHeight);
    first.generateRoughenImage(15.0f, 3.0f, 1);
    second.generateRoughenImage(15.0f, 1.0f, 2);
    timeGpuPass(state, picture(), [&](SxImageRgbaBytes& image) {
        SxImageAlphaByte mask(image);
        return stages == 0 ? noiseMapGpu(&mask, &first, 3.0f, 4.0f, false)
                           : noiseMapTwoStageGpu(&mask, &first, &second, 3.0f, 4.0f, 2.0f);
    });
}

// OpenCV's 3 x 3 median of the colours, ten times.
void BM_MedianOpenCv(benchmark::State& state)
{
    const SxImageRgbaBytes source = picture();
    const cv::Mat rgba(pictureHeight, pictureWidth, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData()));
    cv::Mat image = rgba.clone();
    for (auto _ : state)
        for (int i = 0; i < 10; ++i)
            cv::medianBlur(image, image, 3);
}
} // namespace

BENCHMARK(BM_RoughenImage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NoiseRoughenGpu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MultiPassGpu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_GuidedGpu)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_NoiseMapGpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_MedianOpenCv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
