// The local equaliser and the local contrast mask on a 12-megapixel
// (4000 x 3000) picture, as the brush effects run them at input size; on all
// worker threads and on one.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "filters/SxLocalContrastMask.h"
#include "filters/SxSeriesEqualizer.h"
#include "filters/SxSeriesEqualizerEngine.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int width = 4000;
constexpr int height = 3000;

// Gradients, soft bands and noise: something with local structure.
const SxImageRgbaBytes& photo()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = [] {
        auto p = std::make_unique<SxImageRgbaBytes>(width, height);
        std::mt19937 random(12);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const int band = ((x / 97 + y / 61) % 3) * 30;
                const int noise = static_cast<int>(random() % 24);
                p->setPixel(SxRgbaPixel{255, std::uint8_t((x * 160 / width + band + noise) & 255),
                                        std::uint8_t((y * 180 / height + noise) & 255),
                                        std::uint8_t((90 + band + noise) & 255)},
                            x, y);
            }
        return p;
    }();
    return *image;
}

void useThreads(const benchmark::State& state)
{
    sxSetWorkerThreadCount(static_cast<int>(state.range(0)));
}

void localHistogramEqualization(benchmark::State& state)
{
    useThreads(state);
    SxImageRgbaBytes out(width, height);
    for (auto _ : state)
    {
        applyLocalHistogramEqualization(out, photo(), 0.5f, 1.0f, 3.0f, 0.3f, 0.45f);
        benchmark::DoNotOptimize(out.getData());
    }
    sxSetWorkerThreadCount(0);
}

// The engine with the painters' settings and one colour method (all cores);
// the methods differ only in the last, per-pixel step.
void seriesEqualizerColourMethod(benchmark::State& state)
{
    SxImageRgbaBytes out(width, height);
    for (auto _ : state)
    {
        const auto engine = SxSeriesEqualizer::create();
        engine->settings = makeSeriesEqualizerSettings(width, height, 0.5f, 1.0f, 3.0f, 0.3f, 0.45f);
        engine->settings.colourMethod = static_cast<int>(state.range(0));
        engine->io.source = &photo();
        engine->io.destination = &out;
        engine->run();
        benchmark::DoNotOptimize(out.getData());
    }
}

void localContrastMaskFromRgba(benchmark::State& state)
{
    useThreads(state);
    SxImageAlphaByte mask(width, height);
    for (auto _ : state)
    {
        computeLocalContrastMaskFromRgba(photo(), mask, 120.0f, 0.95f, 0.15f);
        benchmark::DoNotOptimize(mask.getData());
    }
    sxSetWorkerThreadCount(0);
}
} // namespace

// Argument: worker threads (0: one per core).
BENCHMARK(localHistogramEqualization)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
// Argument: the colour method.
BENCHMARK(seriesEqualizerColourMethod)->DenseRange(0, 8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(localContrastMaskFromRgba)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
