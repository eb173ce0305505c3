// Tache and En Plein Air at full size: the stack of the canvas layer and the
// style on a sample photo of 12 megapixels, rendered whole, and rendered
// again after one setting of the style changed (Tache's Stroke Angle, En
// Plein Air's palette), at full size and at the working size. Wall time per
// render; the peak resident memory of the timed renders as a counter.
#include "PaintingBenchmarkSupport.h"

#include "layers/GardenVelumbraEffect.h"
#include "layers/VelumbrionEffect.h"
#include "platform/SxMallocSettings.h"

using namespace paintingBenchmarks;

namespace
{
[[maybe_unused]] const bool styleMallocSet = (sxRestartWithHugePageMalloc(), true);

// The document's stack with the style in place of Alla Prima, made from
// seeded random settings as the effect list makes it.
template <class Style>
Style* useStyle(VelumbraPaintingDocument& document)
{
    VelumbraEffect* allaPrima = findAllaPrima(document);
    if (allaPrima != nullptr)
        document.getLayerManager().deleteLayer(allaPrima);
    Style prototype;
    return dynamic_cast<Style*>(document.addLayer(&prototype, true));
}

void changeStrokeAngle(VelumbrionEffect& effect)
{
    effect.strokeAngleAdjust = effect.strokeAngleAdjust > 0.1f ? 0.05f : 0.2f;
    effect.requestRender(nullptr);
}

void changePalette(GardenVelumbraEffect& effect)
{
    effect.colorPalette = effect.colorPalette == 3 ? 5 : 3;
    effect.paletteColors = GardenVelumbraEffect::getBuiltInPalette(effect.colorPalette);
    effect.requestRender(nullptr);
}

enum class Timed
{
    firstFullSize,
    changedFullSize,
    changedWorkingSize
};

template <class Style, void (*change)(Style&)>
void styleRender(benchmark::State& state, Timed timed)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    double processPeak = 0.0;
    double renderPeak = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        Style* effect = useStyle<Style>(*document);
        if (effect == nullptr)
        {
            state.SkipWithError("no style layer");
            break;
        }
        if (timed == Timed::changedWorkingSize)
        {
            document->renderPreview();
            change(*effect);
            resetPeakResident(processPeak);
            state.ResumeTiming();
            SxImageRgbaBytes* preview = document->renderPreview();
            state.PauseTiming();
            if (preview == nullptr)
                state.SkipWithError("no preview");
        }
        else
        {
            if (timed == Timed::changedFullSize)
            {
                ImagePtr first(document->renderFullResolution(false));
                first.reset();
                change(*effect);
            }
            resetPeakResident(processPeak);
            ImagePtr painting = timeFullSizeRender(state, *document);
            painting.reset();
        }
        renderPeak = std::max(renderPeak, peakResidentSinceResetMiB());
        document.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = photo->getWidth();
    state.counters["height"] = photo->getHeight();
    state.counters["peak_rss_MiB"] = std::max({processPeak, renderPeak, peakResidentMiB()});
    state.counters["render_peak_MiB"] = renderPeak;
}

void tacheRender(benchmark::State& state, Timed timed)
{
    styleRender<VelumbrionEffect, changeStrokeAngle>(state, timed);
}

void pleinAirRender(benchmark::State& state, Timed timed)
{
    styleRender<GardenVelumbraEffect, changePalette>(state, timed);
}
} // namespace

BENCHMARK_CAPTURE(tacheRender, fullSize, Timed::firstFullSize)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(tacheRender, strokeAngleFullSize, Timed::changedFullSize)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(tacheRender, strokeAngleWorkingSize, Timed::changedWorkingSize)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(pleinAirRender, fullSize, Timed::firstFullSize)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(pleinAirRender, paletteFullSize, Timed::changedFullSize)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(pleinAirRender, paletteWorkingSize, Timed::changedWorkingSize)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
