// Grain, noise fills, ragged edges, the dithered ramp, the displacement and
// the canvas texture on a 12-megapixel (4000 x 3000) picture.

#include <benchmark/benchmark.h>

#include <memory>

#include "benchmarks/support/BenchmarkPictures.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxGrainTextures.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"

namespace
{
// Other benchmark sources use the same names, some with other values; the unnamed namespace keeps
// them from clashing at link time.
constexpr int width = 4000;
constexpr int height = 3000;

const SxImageRgbaBytes& picture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = makeRampNoisePicture(width, height, 31);
    return *image;
}

// Soft white blobs on black: many white runs for the ragged edges.
const SxImageAlphaByte& blobs()
{
    // The lambda fills the mask completely before the static pointer takes it over, and later
    // calls return that same mask.
    static const std::unique_ptr<SxImageAlphaByte> mask = [] {
        auto m = std::make_unique<SxImageAlphaByte>(width, height);
        fillFractalNoise(m.get(), 4, 100, 1000, 4, 1);
        // The noise has to be in place before this cut, which leaves just 0 and 255: a value of
        // 128 becomes 0 and 129 becomes 255.
        for (int i = 0; i < width * height; ++i)
            m->getData()[i] = m->getData()[i] > 128 ? 255 : 0;
        return m;
    }();
    return *mask;
}

void grainFill(benchmark::State& state)
{
    // One mask serves all passes, so its allocation stays outside the measurement; the same holds
    // for the two fills that follow.
    SxImageAlphaByte mask(width, height);
    for (auto _ : state)
        mask.generateGrain(15, 2, 5);
}
BENCHMARK(grainFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void stretchedNoiseFill(benchmark::State& state)
{
    SxImageAlphaByte mask(width, height);
    for (auto _ : state)
        fillStretchedNoise(&mask, 15, 2, 6, 0.6f, 5);
}
BENCHMARK(stretchedNoiseFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void fractalNoiseFill(benchmark::State& state)
{
    SxImageAlphaByte mask(width, height);
    for (auto _ : state)
        fillFractalNoise(&mask, 5, 64, 640, 5, 1);
}
BENCHMARK(fractalNoiseFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void colourNoise(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The noise is added to the image itself, so without a new copy it would pile up from pass
        // to pass. The first call to picture() also happens here, under the paused timer, so
        // building it is not timed.
        state.PauseTiming();
        SxImageRgbaBytes image(picture());
        state.ResumeTiming();
        addColourNoise(&image, 15, 2, 5, 0.4f);
    }
}
BENCHMARK(colourNoise)->Unit(benchmark::kMillisecond)->UseRealTime();

void grainOnImage(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SxImageRgbaBytes image(picture());
        state.ResumeTiming();
        applyGrainToImage(&image, nullptr, 15, 2, 5, 0.4f);
    }
}
BENCHMARK(grainOnImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void grainOnMask(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Copies the shared mask through the constructor that takes a pointer, because the grain
        // is written into the mask it is given.
        SxImageAlphaByte mask(&blobs());
        state.ResumeTiming();
        applyGrainToMask(&mask, nullptr, 15, 2, 5, 0.5f);
    }
}
BENCHMARK(grainOnMask)->Unit(benchmark::kMillisecond)->UseRealTime();

void raggedEdges(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // The erosion reads the shared blobs and writes to this mask. Starting it as a copy gives
        // each pass an identical destination.
        SxImageAlphaByte mask(&blobs());
        state.ResumeTiming();
        erodeRaggedEdges(&blobs(), &mask, 24, 3, 24.0);
    }
}
BENCHMARK(raggedEdges)->Unit(benchmark::kMillisecond)->UseRealTime();

void noisyRamp(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Turns the colour picture into a one-channel mask, afresh for each pass because the ramp
        // changes the mask in place.
        SxImageAlphaByte mask(picture());
        // The seed is shared static state, so other code drawing numbers would move it on. Setting
        // it before each timed call lets a ramp that draws from it see the same sequence every
        // time.
        SxSystemRandom::setSeed(1);
        state.ResumeTiming();
        mask.noisyInverseRamp(0, 255);
    }
}
BENCHMARK(noisyRamp)->Unit(benchmark::kMillisecond)->UseRealTime();

void displacement(benchmark::State& state)
{
    // The 1024 x 1024 texture is made once before the loop, so the time covers the displacement
    // and not the noise fill.
    SxImageAlphaByte texture(1024, 1024);
    fillFractalNoise(&texture, 9, 16, 160, 4, 1);
    // A separate destination leaves the source picture unchanged, so passes need no reset.
    SxImageRgbaBytes moved(width, height);
    for (auto _ : state)
        displaceByTexture(&picture(), &moved, &texture, 3.2f, 6.0f);
}
BENCHMARK(displacement)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pack's canvas (beside the program) at the filter's default amount.
void canvasTexture(benchmark::State& state)
{
    // Loads the texture just to see whether it is there. The temporary unique_ptr owns it and
    // frees it as soon as the condition has been evaluated.
    if (std::unique_ptr<SxImageAlphaByte>(loadResourcePackAlpha("Oil_Effect_General", "Canvas")) == nullptr)
    {
        // SkipWithError marks the run as failed but does not leave the function, so the return has
        // to follow.
        state.SkipWithError("the resource pack has no canvas texture");
        return;
    }
    SxImageRgbaBytes textured(width, height);
    for (auto _ : state)
        applyCanvasTexture(&picture(), &textured, 8.0f);
}
BENCHMARK(canvasTexture)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
