// Times the GPU bilateral filters and the streamline smoothing (Mesa's
// llvmpipe here) on a 4000 x 3000 picture, and OpenCV's bilateral filter
// beside them.

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "benchmarks/support/BenchmarkPictures.h"
#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/passes/BilateralPasses.h"
#include "gpu/passes/StreamlinePasses.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"

namespace
{
constexpr int pictureWidth = 4000;
constexpr int pictureHeight = 3000;

SxImageRgbaBytes picture()
{
    return *makeRampNoisePicture(pictureWidth, pictureHeight, 7);
}

// Two-pass bilateral of radius state.range(0).
void BM_BilateralGpu(benchmark::State& state)
{
    const float radius = float(state.range(0));
    timeGpuPass(state, picture(), [radius](SxImageRgbaBytes& image) { return bilateralFilterGpu(&image, radius, 2.0f, 1.0f); });
}

// One pass of the window filters: 0 the plain one, 1 the edge filter.
void BM_BilateralWindowGpu(benchmark::State& state)
{
    const BilateralWindow window = state.range(0) == 0 ? BilateralWindow::plain : BilateralWindow::edge;
    timeGpuPass(state, picture(),
                [window](SxImageRgbaBytes& image) { return bilateralWindowGpu(&image, window, 2.0f, 1.0f, 1); });
}

// Streamline smoothing, amplitude 30, over state.range(0) directions, along
// a field of slowly turning directions.
void BM_StreamlineSmoothGpu(benchmark::State& state)
{
    SxHeld<SxImageRgbaFloat> field(new SxImageRgbaFloat(pictureWidth, pictureHeight));
    for (int y = 0; y < pictureHeight; ++y)
        for (int x = 0; x < pictureWidth; ++x)
        {
            const double a = 0.002 * x + 0.003 * y;
            const auto c = float(std::cos(a)), s = float(std::sin(a));
            field->getData()[x + y * pictureWidth] = {0.0f, c * c + 0.1f, c * s, s * s + 0.1f};
        }
    const float angleStep = 360.0f / float(state.range(0));
    timeGpuPass(state, picture(), [&](SxImageRgbaBytes& image) {
        return streamlineSmoothGpu(&image, field.get(), 30.0f, angleStep, 1.0f);
    });
}

// OpenCV's bilateral filter over the same 25-pixel window on the colours.
void BM_BilateralOpenCv(benchmark::State& state)
{
    const SxImageRgbaBytes source = picture();
    const cv::Mat rgba(pictureHeight, pictureWidth, CV_8UC4, const_cast<SxRgbaPixel*>(source.getData()));
    cv::Mat rgb, out;
    cv::cvtColor(rgba, rgb, cv::COLOR_RGBA2RGB);
    for (auto _ : state)
        cv::bilateralFilter(rgb, out, 25, 255.0 * 0.185 / std::sqrt(2.0), 18.0, cv::BORDER_REPLICATE);
}
} // namespace

BENCHMARK(BM_BilateralGpu)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_BilateralWindowGpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_StreamlineSmoothGpu)->Arg(12)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BilateralOpenCv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
