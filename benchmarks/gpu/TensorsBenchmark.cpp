// Times the GPU tensor image and the filters and chains that follow it
// (Mesa's llvmpipe here) on a 4000 x 3000 picture: the smooth-sharpen chain,
// and the anisotropic blur of 12 directions at amplitude 30 (the structure
// tensors of the picture's grey included).

#include <benchmark/benchmark.h>

#include <memory>

#include "benchmarks/support/BenchmarkPictures.h"
#include "benchmarks/support/GpuBenchmarkSession.h"
#include "gpu/passes/StreamlinePasses.h"
#include "gpu/passes/TensorPasses.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int pictureWidth = 4000;
constexpr int pictureHeight = 3000;
constexpr float unit = pictureWidth / 1024.0f;

const SxImageRgbaBytes& picture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = makeRampNoisePicture(pictureWidth, pictureHeight, 5);
    return *image;
}

// The tensor image at the working size, as the filters read it.
const SxImageRgbaBytes& workingTensor()
{
    static const std::unique_ptr<SxImageRgbaBytes> tensor = [] {
        const GpuBenchmarkSession session;
        const ScopedGpuRender render;
        std::unique_ptr<SxImageRgbaBytes> t(picture().clone());
        computeTensorAnglesGpu(t.get(), 1.5f, 4.0f, false);
        return t;
    }();
    return *tensor;
}

// range(0): 0 at the working size, 1 at full size.
void BM_TensorAnglesGpu(benchmark::State& state)
{
    const bool keepSize = state.range(0) != 0;
    timeGpuPass(state, picture(),
                [keepSize](SxImageRgbaBytes& image) { return computeTensorAnglesGpu(&image, 1.5f, 4.0f, keepSize); });
}

void BM_AnisotropicSmoothGpu(benchmark::State& state)
{
    const SxImageRgbaBytes& tensor = workingTensor();
    timeGpuPass(state, picture(), [&tensor](SxImageRgbaBytes& image) {
        return anisotropicSmoothGpu(&image, &tensor, 7.5f, unit, 2);
    });
}

void BM_EdgeFlowGpu(benchmark::State& state)
{
    const SxImageRgbaBytes& tensor = workingTensor();
    timeGpuPass(state, picture(),
                [&tensor](SxImageRgbaBytes& image) { return edgeFlowGpu(&image, &tensor, 5.0f, unit, 4); });
}

void BM_AnisotropicSmoothSharpenGpu(benchmark::State& state)
{
    const SxImageRgbaBytes& tensor = workingTensor();
    timeGpuPass(state, picture(), [&tensor](SxImageRgbaBytes& image) {
        return anisotropicSmoothSharpenGpu(&image, &image, &tensor, 5.0f, 3.0f * unit, 0.785f, 2.0f * unit, 0.6f,
                                           4.0f * unit, 0.8f, unit);
    });
}

void BM_AnisotropicBlurGpu(benchmark::State& state)
{
    timeGpuPass(state, picture(), [](SxImageRgbaBytes& image) {
        return anisotropicBlurGpu(&image, 30.0f, 1.0f, 30.0f, 1.0f, nullptr, nullptr);
    });
}
} // namespace

BENCHMARK(BM_TensorAnglesGpu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AnisotropicSmoothGpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_EdgeFlowGpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AnisotropicSmoothSharpenGpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_AnisotropicBlurGpu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
