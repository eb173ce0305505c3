// Gradient map, contrast and soft-light blends, tone adjustment, soft glow and
// tone-curve tables on a 12-megapixel (4000 x 3000) picture.

#include <benchmark/benchmark.h>

#include <memory>

#include "benchmarks/support/BenchmarkPictures.h"
#include "image/SxGradientBlends.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxToneAdjustment.h"
#include "image/SxToneCurve.h"

namespace
{
constexpr int blendWidth = 4000;
constexpr int blendHeight = 3000;

// Built on the first call and shared by the benchmarks below. They reach it under a paused timer,
// take a copy of it, or read it as a const source.
const SxImageRgbaBytes& blendPicture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = makeRampNoisePicture(blendWidth, blendHeight, 4242);
    return *image;
}

// Five stops going from dark to light. The vector is filled during static initialisation, before
// any benchmark runs, and stays const.
const std::vector<SxRgbaPixel> benchmarkStops = {
    {255, 16, 24, 56}, {255, 74, 42, 112}, {255, 192, 64, 72}, {255, 240, 152, 72}, {255, 255, 242, 200}};

void gradientMap(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The gradient map overwrites the image, so each pass needs an unmapped copy, made while
        // the timer stands still.
        state.PauseTiming();
        SxImageRgbaBytes image(blendPicture());
        state.ResumeTiming();
        applyGradientMapFromStops(benchmarkStops, image);
    }
}
BENCHMARK(gradientMap)->Unit(benchmark::kMillisecond)->UseRealTime();

void overlayAndTint(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Two copies of 48,000,000 bytes each (12 million pixels of 4 bytes) are made for a pass.
        // The second one then serves as both image arguments of the blend.
        SxImageRgbaBytes image(blendPicture()), other(blendPicture());
        state.ResumeTiming();
        image.blendOverlayAndTint(&other, &other, 0.3f, SxRgbaPixel{255, 208, 128, 64}, 0.3f);
    }
}
BENCHMARK(overlayAndTint)->Unit(benchmark::kMillisecond)->UseRealTime();

void softLightTriple(benchmark::State& state)
{
    // The result goes to a separate image and the sources stay const, so no reset or pause is
    // needed between passes.
    SxImageRgbaBytes destination(blendWidth, blendHeight);
    // A copy of its own makes the blend walk three separate buffers instead of reading one picture
    // twice. It also gets the shared picture built before timing starts.
    const SxImageRgbaBytes blend(blendPicture());
    for (auto _ : state)
        softLightBlendTriple(destination, blendPicture(), blend);
}
BENCHMARK(softLightTriple)->Unit(benchmark::kMillisecond)->UseRealTime();

void softLightColour(benchmark::State& state)
{
    SxImageRgbaBytes destination(blendWidth, blendHeight);
    // The mask is derived from the picture once, before the loop, so neither that conversion nor
    // the building of the picture is timed.
    const SxImageAlphaByte mask(blendPicture());
    for (auto _ : state)
        softLightColourThroughMask(destination, blendPicture(), mask, SxRgbaPixel{255, 224, 112, 32});
}
BENCHMARK(softLightColour)->Unit(benchmark::kMillisecond)->UseRealTime();

void colourTone(benchmark::State& state)
{
    SxImageRgbaBytes destination(blendWidth, blendHeight);
    // Argument 0 leaves the hue shift at zero and argument 1 sets it to 0.2. The other settings
    // stay equal, so the difference between the two times is the cost of the shift.
    const float hue = state.range(0) != 0 ? 0.2f : 0.0f;
    for (auto _ : state)
        adjustColorTone(destination, blendPicture(), 0.1f, 0.2f, SxRgbaPixel{255, 48, 96, 192}, 0.3f, hue);
}
// 0: brightness, contrast and tint; 1: with a hue shift.
BENCHMARK(colourTone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void softGlow(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The glow is written back into the image; a pass without a new copy would add glow to an
        // already glowing picture.
        state.PauseTiming();
        SxImageRgbaBytes image(blendPicture());
        state.ResumeTiming();
        softGlowTone(image, SxRgbaPixel{255, 255, 216, 160}, 0.3f, 12.0f, 0.5f, 0.5f);
    }
}
BENCHMARK(softGlow)->Unit(benchmark::kMillisecond)->UseRealTime();

void toneCurveTable(benchmark::State& state)
{
    for (auto _ : state)
    {
        // An S-shaped curve: 0.22 lies below 0.3 and 0.8 lies above 0.7. The points are rebuilt
        // inside the timed loop, so that small allocation is part of the result.
        std::vector<SxStrokePoint> points = {SxStrokePoint(0.0f, 0.0f), SxStrokePoint(0.3f, 0.22f),
                                             SxStrokePoint(0.7f, 0.8f), SxStrokePoint(1.0f, 1.0f)};
        benchmark::DoNotOptimize(buildToneCurveTable(points));
    }
}
// Microseconds suit this one, as it handles four points and no picture.
BENCHMARK(toneCurveTable)->Unit(benchmark::kMicrosecond);
} // namespace
