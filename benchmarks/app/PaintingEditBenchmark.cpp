// Renders after an edit of the first painting (the canvas layer and Alla
// Prima), as the application runs them:
// - settingChangeFullSizeRender: after a full-size render, one Alla Prima
//   setting changes (the stroke size, as its slider sets it: the value, then
//   the layer's render request, which marks it dirty) and the full-size
//   render runs again. Photos of 2, 4 and 12 megapixels.
// - settingChangePreviewRender: the same change on the working image, the
//   render the window shows after it.
// - strokeRegionRender: after a preview render has filled Alla Prima's caches,
//   one brush-off stroke is painted (every dab rendering its own rectangle, as
//   the tool does) and committed; then a 1000 x 1000 region of the working
//   image is rendered through the stack.
// - liveStrokeRegionRender: the same region rendered while the stroke is
//   still being painted (the mask shown combined with the stroke).
// Wall time per render. Counters: peak_rss_MiB, the process's peak resident
// memory so far (run one size per process for the peak of that size alone);
// render_peak_MiB, the peak resident memory during the timed renders alone.
#include "PaintingBenchmarkSupport.h"

#include <chrono>

#include "foundation/SxPointList.h"
#include "layers/LayerAppHost.h"
#include "tools/SxTool.h"

using namespace paintingBenchmarks;

namespace
{
// The main component's share that the brush tools reach: a dab's rectangle is
// rendered at once through the document.
class DocumentHost : public LayerAppHost
{
public:
    explicit DocumentHost(PaintingDocument& documentToRender) : document(documentToRender)
    {
        LayerAppHost::setInstance(this);
    }
    ~DocumentHost() override { LayerAppHost::setInstance(nullptr); }

    void renderRegionNow(const SxFloatRect& rect, bool fastRender) override
    {
        document.renderRegionNow(rect, fastRender);
        ++regionRenders;
    }
    int getMaxLayerCount() override { return defaultMaxLayerCount; }
    SxTool* getActiveTool() override { return nullptr; }
    void forgetActiveTool() override {}
    juce::Component* getControlsParent() override { return nullptr; }
    LayerPanelRow* createLayerPanelRow(Layer&) override { return nullptr; }

    PaintingDocument& document;
    int regionRenders = 0;
};

class BrushTool : public SxTool
{
public:
    BrushTool() : SxTool("brushTool", {}, {}, {}) { setActive(true); }
};

// The slider's change of the stroke size: a new value, then the render
// request every setting change ends with (the layer and those above that
// depend on it are marked dirty). A small step, so the painting keeps about
// as many dabs and the figures compare with the first render's.
void changeStrokeSize(VelumbraEffect& effect)
{
    effect.brushSize = effect.brushSize < 0.5f ? effect.brushSize + 0.05f : effect.brushSize - 0.05f;
    effect.requestRender(nullptr);
}

// The 1000 x 1000 rectangle in the middle of the image (inclusive bounds).
SxFloatRect middleRegion(const SxImageRgbaBytes& image)
{
    const float left = (float) std::max(0, (image.getWidth() - 1000) / 2);
    const float top = (float) std::max(0, (image.getHeight() - 1000) / 2);
    return {left, top, left + 999.0f, top + 999.0f};
}

// The points of a stroke across the region's diagonal, 100 pixels in from
// its corners, at the tools' dab spacing.
SxStrokePointList strokeAcross(const SxFloatRect& region, VelumbraEffect& effect)
{
    const float spacing = effect.getDabSpacing(VelumbraEffect::sharedBrushSize);
    const float x0 = region.left + 100.0f;
    const float y0 = region.top + 100.0f;
    const float dx = region.right - 100.0f - x0;
    const float dy = region.bottom - 100.0f - y0;
    const int steps = std::max(1, (int) (std::sqrt(dx * dx + dy * dy) / spacing));
    SxStrokePointList points;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = (float) i / (float) steps;
        points.emplace_back(x0 + t * dx, y0 + t * dy, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    return points;
}

void stampStroke(VelumbraEffect& effect, BrushTool& tool, const SxStrokePointList& points)
{
    SxStrokePoint previous = points.front();
    for (const SxStrokePoint& point : points)
    {
        effect.stampDab(&tool, point, previous, nullptr, false);
        previous = point;
    }
}

void settingChangeFullSizeRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    double processPeak = 0.0;
    double renderPeak = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        auto document = makeDocument(*photo);
        VelumbraEffect* effect = findAllaPrima(*document);
        ImagePtr first(document->renderFullResolution(false));
        if (effect == nullptr || first == nullptr)
            state.SkipWithError("no first painting");
        first.reset();
        if (effect != nullptr)
            changeStrokeSize(*effect);
        resetPeakResident(processPeak);
        ImagePtr painting = timeFullSizeRender(state, *document);
        renderPeak = std::max(renderPeak, peakResidentSinceResetMiB());
        painting.reset();
        document.reset();
        state.ResumeTiming();
    }
    state.counters["width"] = photo->getWidth();
    state.counters["height"] = photo->getHeight();
    state.counters["peak_rss_MiB"] = std::max({processPeak, renderPeak, peakResidentMiB()});
    state.counters["render_peak_MiB"] = renderPeak;
}

void settingChangePreviewRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    auto document = makeDocument(*photo);
    VelumbraEffect* effect = findAllaPrima(*document);
    if (effect == nullptr || document->renderPreview() == nullptr)
    {
        state.SkipWithError("no first painting");
        return;
    }
    double processPeak = 0.0;
    double renderPeak = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        changeStrokeSize(*effect);
        resetPeakResident(processPeak);
        state.ResumeTiming();

        SxImageRgbaBytes* painting = document->renderPreview();

        state.PauseTiming();
        renderPeak = std::max(renderPeak, peakResidentSinceResetMiB());
        if (painting == nullptr)
            state.SkipWithError("no painting");
        state.ResumeTiming();
    }
    state.counters["width"] = document->getWorkingImage()->getWidth();
    state.counters["height"] = document->getWorkingImage()->getHeight();
    state.counters["peak_rss_MiB"] = std::max({processPeak, renderPeak, peakResidentMiB()});
    state.counters["render_peak_MiB"] = renderPeak;
}

// live: the region is rendered while the stroke is in progress, else after
// it was committed.
void strokeRegionRender(benchmark::State& state, bool live)
{
    startUp();
    const ImagePtr photo = makeBenchmarkPhoto((double) state.range(0));
    auto document = makeDocument(*photo);
    DocumentHost host(*document);
    VelumbraEffect* effect = findAllaPrima(*document);
    if (effect == nullptr || document->renderPreview() == nullptr || effect->getPaintImage() == nullptr)
    {
        state.SkipWithError("no first painting");
        return;
    }
    BrushTool brushOff;
    effect->brushOffTool = &brushOff;
    const SxFloatRect region = middleRegion(*document->getWorkingImage());
    const SxStrokePointList points = strokeAcross(region, *effect);
    const SxImageRgbaBytes* paintImage = effect->getPaintImage();
    double processPeak = 0.0;
    double renderPeak = 0.0;
    double strokeSeconds = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        const auto strokeStart = std::chrono::steady_clock::now();
        stampStroke(*effect, brushOff, points);
        if (!live)
            effect->strokeCommitted(&brushOff, points);
        strokeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - strokeStart).count();
        resetPeakResident(processPeak);
        state.ResumeTiming();

        SxImageRgbaBytes* painting = document->renderRegionNow(region, false);

        state.PauseTiming();
        renderPeak = std::max(renderPeak, peakResidentSinceResetMiB());
        if (live)
            effect->strokeCommitted(&brushOff, points);
        if (painting == nullptr)
            state.SkipWithError("no painting");
        state.ResumeTiming();
    }
    if (effect->getPaintImage() != paintImage)
        state.SkipWithError("the painting was rendered afresh");
    effect->brushOffTool = nullptr;
    state.counters["width"] = document->getWorkingImage()->getWidth();
    state.counters["height"] = document->getWorkingImage()->getHeight();
    state.counters["dabs"] = (double) points.size();
    state.counters["stroke_ms"] = strokeSeconds * 1000.0 / (double) state.iterations();
    state.counters["peak_rss_MiB"] = std::max({processPeak, renderPeak, peakResidentMiB()});
    state.counters["render_peak_MiB"] = renderPeak;
}
} // namespace

BENCHMARK(settingChangeFullSizeRender)
    ->Arg(2)
    ->Arg(4)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

BENCHMARK(settingChangePreviewRender)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_CAPTURE(strokeRegionRender, committed, false)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

BENCHMARK_CAPTURE(strokeRegionRender, live, true)
    ->Arg(12)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
