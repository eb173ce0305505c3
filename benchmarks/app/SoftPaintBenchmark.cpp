// Soft Paint at full size: the whole render of the canvas layer, Alla Prima
// and a filled Soft Paint layer on a 12-megapixel sample photo; the
// composite of a brush stroke's 1000 x 1000 region while the stroke is
// painted; and the layer's two slow steps alone at 12 megapixels (the
// diffusion tensors and the streamline smoothing).
#include "PaintingBenchmarkSupport.h"

#include "image/SxTensorField.h"
#include "layers/OriginalLayer.h"
#include "layers/SharedStrokeMask.h"

using namespace paintingBenchmarks;

namespace
{
OriginalLayer* addFilledSoftPaint(VelumbraPaintingDocument& document)
{
    OriginalLayer prototype;
    auto* soft = dynamic_cast<OriginalLayer*>(document.addLayer(&prototype, false));
    if (soft != nullptr)
    {
        soft->softPaint = 0.85f;
        soft->fillBrushMask();
    }
    return soft;
}

void softPaintFullSizeRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        addFilledSoftPaint(*document);
        ImagePtr painting = timeFullSizeRender(state, *document);
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peakResidentMiB();
}

// One dab's region of a stroke in progress recomposed through the live
// stroke, as every drag step does (the softened photo is ready).
void softPaintStrokeRegion(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto(12.0);
    auto document = makeDocument(*photo);
    OriginalLayer* soft = addFilledSoftPaint(*document);
    LayerManager& manager = document->getLayerManager();
    ImagePtr first(document->renderFullResolution(false));
    if (soft == nullptr || first == nullptr)
    {
        state.SkipWithError("no Soft Paint layer");
        return;
    }
    // The region renders at the working size, as the view shows it.
    manager.render(nullptr, false, false);
    const float savedSize = OriginalLayer::sharedBrushSize;
    OriginalLayer::sharedBrushSize = 1000.0f;
    SxTool* off = nullptr;
    soft->stampDab(off, {800.0f, 600.0f}, {800.0f, 600.0f}, nullptr, true);
    const SxFloatRect rect{300.0f, 100.0f, 1299.0f, 1099.0f};
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.render(&rect, false, false));
    soft->strokeCommitted(off, {{800.0f, 600.0f}});
    OriginalLayer::sharedBrushSize = savedSize;
    releaseSharedStrokeMask();
}

void softPaintTensors(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto(12.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(computeDiffusionTensors(photo.get(), 1.75f, 0.0f, false, true));
}

void softPaintSmoothing(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto(12.0);
    const SxTensorField field = computeDiffusionTensors(photo.get(), 1.75f, 0.0f, false, true);
    for (auto _ : state)
    {
        state.PauseTiming();
        ImagePtr soft(photo->clone());
        state.ResumeTiming();
        soft->smoothAnisotropic(0.85f * 2.25f, 1.1f, 60.0f, 1.0f, &field, nullptr);
    }
}
} // namespace

BENCHMARK(softPaintFullSizeRender)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(softPaintStrokeRegion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(softPaintTensors)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(softPaintSmoothing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
