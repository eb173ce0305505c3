// Full-size renders of the stack a new photo gets (the canvas layer and Alla
// Prima) on sample photos of 2, 4 and 12 megapixels, as the paint command
// runs them. Wall time per render; the process's peak resident memory so far
// as a counter (run one size per process, with --benchmark_filter, for the
// peak of that size alone).
#include "PaintingBenchmarkSupport.h"

#include "platform/SxMallocSettings.h"

using namespace paintingBenchmarks;

namespace
{
// The benchmarks run with the programs' malloc setting, set before main as
// the programs set it first thing.
[[maybe_unused]] const bool mallocSet = (sxRestartWithHugePageMalloc(), true);

void fullSizeRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        ImagePtr painting = timeFullSizeRender(state, *document);
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = photo->getWidth();
    state.counters["height"] = photo->getHeight();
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
