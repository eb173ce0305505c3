// Full-size renders of the stack a new photo gets (the canvas layer and Alla
// Prima) on sample photos of 2, 4 and 12 megapixels, as the paint command
// runs them. Wall time per render; the process's peak resident memory so far
// as a counter (run one size per process, with --benchmark_filter, for the
// peak of that size alone).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>
#include <thread>

#include "app/AppStartup.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraPaintingDocument.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"

namespace
{
struct ImageReleaser
{
    void operator()(SxImageRgbaBytes* image) const { image->release(); }
};
using ImagePtr = std::unique_ptr<SxImageRgbaBytes, ImageReleaser>;

double peakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

void fullSizeRender(benchmark::State& state)
{
    static ScopedAppStartup startup;
    // A 3:2 photo of about that many megapixels.
    const double pixels = state.range(0) * 1.0e6;
    const int width = (int)std::lround(std::sqrt(pixels * 1.5));
    const int height = (int)std::lround(width / 1.5);
    const ImagePtr photo(makeSamplePhoto(width, height, 1, (int)std::thread::hardware_concurrency()));

    for (auto _ : state)
    {
        state.PauseTiming();
        SxSystemRandom::setSeed(1);
        seedSharedRandom(1);
        auto document = std::make_unique<VelumbraPaintingDocument>();
        document->registerEffects();
        document->setPhoto(photo->clone());
        state.ResumeTiming();

        ImagePtr painting(document->renderFullResolution(false));

        state.PauseTiming();
        if (painting == nullptr)
            state.SkipWithError("no painting");
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = width;
    state.counters["height"] = height;
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}
} // namespace

BENCHMARK(fullSizeRender)
    ->Arg(2)
    ->Arg(4)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
