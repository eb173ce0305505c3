// Full-size renders of the canvas layer with Abstract or Artist Brushes in
// place of Alla Prima, on a 12-megapixel sample photo, and a re-render after
// one of the style's own settings at working size and at full size. Wall
// time per render; the peak resident memory since the document was made as
// a counter (run one style per process for its own peak).
#include "PaintingBenchmarkSupport.h"

#include "layers/AbstractVelumbraEffect.h"
#include "layers/ArtistBrushesEffect.h"
#include "platform/SxMallocSettings.h"

using namespace paintingBenchmarks;

namespace
{
[[maybe_unused]] const bool artistMallocSet = (sxRestartWithHugePageMalloc(), true);

// The document with the canvas layer and a new layer of Style (randomised,
// as a user adds it) instead of Alla Prima.
template <class Style>
std::unique_ptr<VelumbraPaintingDocument> makeStyleDocument(const SxImageRgbaBytes& photo, Style*& style)
{
    auto document = makeDocument(photo);
    if (VelumbraEffect* allaPrima = findAllaPrima(*document))
        document->getLayerManager().deleteLayer(allaPrima);
    Style prototype;
    style = dynamic_cast<Style*>(document->addLayer(&prototype, false));
    return document;
}

template <class Style>
void styleFullSizeRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    double processPeak = 0.0;
    double peak = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        Style* style = nullptr;
        resetPeakResident(processPeak);
        auto document = makeStyleDocument<Style>(*photo, style);
        if (style == nullptr)
        {
            state.SkipWithError("no style layer");
            break;
        }
        ImagePtr painting = timeFullSizeRender(state, *document);
        peak = std::max(peak, peakResidentSinceResetMiB());
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["peak_rss_MiB"] = peak;
}

// A re-render after the style's own setting moved (Spill, Large Brush
// Size): range(1) 0 at working size, 1 at full size.
template <class Style>
void styleSettingReRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    Style* style = nullptr;
    auto document = makeStyleDocument<Style>(*photo, style);
    if (style == nullptr)
    {
        state.SkipWithError("no style layer");
        return;
    }
    const bool fullSize = state.range(1) != 0;
    if (!fullSize)
        document->renderPreview();
    float value = 0.2f;
    for (auto _ : state)
    {
        state.PauseTiming();
        value = value > 0.5f ? 0.2f : 0.8f;
        if constexpr (std::is_same_v<Style, AbstractVelumbraEffect>)
            style->spillAmount = value;
        else
            style->largeBrushSize = value;
        style->markDirty();
        state.ResumeTiming();
        if (fullSize)
            ImagePtr painting(document->renderFullResolution(false));
        else
            document->renderPreview();
    }
}
} // namespace

BENCHMARK_TEMPLATE(styleFullSizeRender, AbstractVelumbraEffect)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_TEMPLATE(styleFullSizeRender, ArtistBrushesEffect)
    ->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_TEMPLATE(styleSettingReRender, AbstractVelumbraEffect)
    ->Args({12, 0})->Args({12, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_TEMPLATE(styleSettingReRender, ArtistBrushesEffect)
    ->Args({12, 0})->Args({12, 1})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
