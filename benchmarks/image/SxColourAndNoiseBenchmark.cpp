// Noise, colour-space and palette operations on a 3-megapixel (2000 x 1500) picture.

#include <benchmark/benchmark.h>

#include <memory>

#include "benchmarks/support/BenchmarkPictures.h"
#include "image/SxColourSpaces.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxNoise.h"
#include "image/SxPaletteRecolour.h"
#include "image/SxToning.h"

namespace
{
constexpr int width = 2000;
constexpr int height = 1500;

// The function-local static builds the picture on the first call and hands back the same object
// afterwards. It is returned const, so benchmarks that change pixels work on a copy.
const SxImageRgbaBytes& picture()
{
    static const std::unique_ptr<SxImageRgbaBytes> image = makeRampNoisePicture(width, height, 777);
    return *image;
}

// Kept const and copied into a local before each timed call, so nothing a call does to its palette
// can carry over to the next pass.
const SxPalette palette = {{255, 20, 20, 30},  {255, 200, 60, 50},  {255, 60, 160, 90}, {255, 230, 220, 200},
                           {255, 40, 60, 200}, {255, 250, 240, 40}, {255, 120, 0, 160}, {255, 128, 128, 128}};

void fractalNoise(benchmark::State& state)
{
    SxFractalNoise noise;
    noise.init(7);
    for (auto _ : state)
    {
        // Adding up the samples and handing the sum to DoNotOptimize keeps the compiler from
        // dropping the calls. The 0.01 step makes x run from 0 to 19.99 and y from 0 to 14.99.
        float sum = 0.0f;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                sum += noise.sample(x * 0.01f, y * 0.01f);
        benchmark::DoNotOptimize(sum);
    }
    // Gives the samples per second, 3,000,000 for each pass. The 64-bit iteration count comes
    // first in the product, so the multiplication does not overflow an int.
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(fractalNoise)->Unit(benchmark::kMillisecond);

void labRoundTrip(benchmark::State& state)
{
    // Both images are allocated before the loop and reused, so the time holds just the two
    // conversions.
    SxImageRgbaFloat lab(width, height);
    SxImageRgbaBytes back(width, height);
    for (auto _ : state)
    {
        picture().toLabFloat(lab);
        labFloatToRgbaBytes(back, lab);
    }
}
BENCHMARK(labRoundTrip)->Unit(benchmark::kMillisecond);

void nearestPaletteColours(benchmark::State& state)
{
    // The registered argument chooses the variant: 0 runs the plain call, 1 the threaded one.
    const bool threaded = state.range(0) != 0;
    for (auto _ : state)
    {
        // The recolouring works in place. Without a fresh copy, later passes would meet a picture
        // already reduced to the palette; pausing keeps the copies out of the time.
        state.PauseTiming();
        SxImageRgbaBytes image(picture());
        SxPalette p = palette;
        state.ResumeTiming();
        if (threaded)
            replaceWithNearestPaletteColorsThreaded(image, p, true);
        else
            replaceWithNearestPaletteColors(image, p, true);
    }
}
BENCHMARK(nearestPaletteColours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void toningWithTables(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SxImageRgbaBytes image(picture());
        state.ResumeTiming();
        SxRgbaPixel* p = image.getData();
        // Walks the pixels as one unbroken run of 3,000,000, which relies on rows following each
        // other without padding.
        for (int i = 0; i < width * height; ++i)
            colorizePixelWithTables(p[i], {200, 40, 160, 200}, 1.0f);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(toningWithTables)->Unit(benchmark::kMillisecond);

void hueShift(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        SxImageRgbaBytes image(picture());
        state.ResumeTiming();
        // The image is both source and destination, so without the fresh copy the shifts would add
        // up from pass to pass.
        image.shiftHue(&image, 0.3f);
    }
}
BENCHMARK(hueShift)->Unit(benchmark::kMillisecond);
} // namespace
