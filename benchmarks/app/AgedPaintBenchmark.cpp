// Aged Paint at full size: the whole stack (the canvas layer, Alla Prima and
// Aged Paint) rendered at 12 megapixels, the Aged Paint layer's own render
// over a 12-megapixel input, and one brush dab's 1000 x 1000 region
// recomposed while a stroke is in progress (the interactive step).
#include "PaintingBenchmarkSupport.h"

#include "image/SxImageAlphaByte.h"
#include "layers/AgedPaint.h"
#include "layers/SharedStrokeMask.h"

using namespace paintingBenchmarks;

namespace
{
// Fixed settings in the middle of every range.
void settleAgedBenchmarkLayer(AgedPaint& layer)
{
    layer.crackStyle = 0;
    layer.spacing = layer.branching = layer.irregularity = layer.alignment = 0.5f;
    layer.paintSensitivity = layer.depth = 0.5f;
    layer.variation = 0.3f;
    layer.shadowColorStrength = 0.5f;
}

void agedPaintFullStack(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto(12.0);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        auto* aged = new AgedPaint();
        settleAgedBenchmarkLayer(*aged);
        document->addLayer(aged, false);
        ImagePtr painting = timeFullSizeRender(state, *document);
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// The layer's own render (simulation, relief, composite) over the photo.
void agedPaintLayerRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    AgedPaint layer;
    settleAgedBenchmarkLayer(layer);
    LayerRenderParams params;
    params.inputImage = photo.get();
    params.baseImage = photo.get();
    params.scale = (float) std::max(photo->getWidth(), photo->getHeight()) / 1024.0f;
    for (auto _ : state)
    {
        layer.markDirty();
        benchmark::DoNotOptimize(layer.renderWithCache(&params));
    }
    state.counters["width"] = photo->getWidth();
}

// A 1000 x 1000 region recomposed with the stroke's mask live.
void agedPaintStrokeRegion(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto(12.0);
    AgedPaint layer;
    settleAgedBenchmarkLayer(layer);
    LayerRenderParams params;
    params.inputImage = photo.get();
    params.baseImage = photo.get();
    params.scale = (float) std::max(photo->getWidth(), photo->getHeight()) / 1024.0f;
    layer.renderWithCache(&params);
    // A stroke in progress across the region.
    layer.stampDab(nullptr, SxStrokePoint(1500.0f, 1500.0f), SxStrokePoint(1500.0f, 1500.0f), nullptr, false);
    params.dirtyRect = {1000.0f, 1000.0f, 1999.0f, 1999.0f};
    for (auto _ : state)
        benchmark::DoNotOptimize(layer.renderWithCache(&params));
    layer.strokeCommitted(nullptr, {});
    releaseSharedStrokeMask();
}
} // namespace

BENCHMARK(agedPaintFullStack)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(agedPaintLayerRender)->Arg(2)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(agedPaintStrokeRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
