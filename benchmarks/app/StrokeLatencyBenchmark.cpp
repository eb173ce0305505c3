// Brush strokes through the document view, as the window runs them:
// - strokeLatency/SIZE: the default stack on a 1000 x 1000 working image at
//   zoom 1; a brush-line tool serves as Alla Prima's brush-off tool with the
//   brush size SIZE; one stroke is a press, 60 drag events 20 view pixels
//   apart along the diagonal and a release. Per drag event, the time from
//   mouseDrag until the touched region is rendered, copied into the view's
//   image (the event returns only then) and painted: the view paints the
//   rectangle it asked to repaint into a view-sized image, as the window's
//   pending repaint does. Counters: p50_ms, p95_ms, max_ms of all events,
//   paint_p50_ms / paint_max_ms (the painting alone), dabs_per_event. The
//   benchmark's own time is the 60 events.
// - cursorRebuild: the brush cursor rebuilt at zoom 8, size 250.
#include "PaintingBenchmarkSupport.h"
#include "benchmarks/support/BenchmarkGui.h"
#include "benchmarks/support/BenchmarkPercentile.h"

#include <chrono>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/GenericAppDocument.h"
#include "app/SxPhotoSaving.h"
#include "app/VelumbraAppComponent.h"
#include "tools/SxBrushLineTool.h"

using namespace paintingBenchmarks;

namespace
{
using Clock = std::chrono::steady_clock;

// The product's document, worked on at 1000 pixels.
class ThousandPixelDocument : public VelumbraPaintingDocument
{
  public:
    SxFloatRect getMaxWorkingSize() const override { return {0.0f, 0.0f, 999.0f, 999.0f}; }
};

// The product's main component with that document and a 1000 x 1000 view.
class StrokeComponent : public VelumbraAppComponent
{
  public:
    std::unique_ptr<PaintingDocument> createDocument() override { return std::make_unique<ThousandPixelDocument>(); }
};

bool runUntilIdle(GenericAppComponent& component)
{
    const auto start = Clock::now();
    while (component.isRenderInProgress())
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
        if (Clock::now() - start > std::chrono::minutes(5))
            return false;
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    return true;
}

// The component with the sample photo open and painted; null on failure.
std::unique_ptr<StrokeComponent> paintedComponent()
{
    ensureBenchmarkGui();
    startUp();
    SxSystemRandom::setSeed(1);
    seedSharedRandom(1);
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("velumbra-stroke-bench-" + juce::String(juce::Time::getMillisecondCounter()))
                                .getChildFile("photo.png");
    file.getParentDirectory().createDirectory();
    const ImagePtr photo(makeSamplePhoto(1000, 1000, 1, (int)std::thread::hardware_concurrency()));
    if (savePhotoFile(*photo, file, {}) != SxPhotoSaveResult::saved)
        return nullptr;
    auto component = std::make_unique<StrokeComponent>();
    component->setSize(1300, 1150); // the view: 1000 x 1000
    component->initialiseComponent();
    const bool opened = component->openImage(file, false) && runUntilIdle(*component);
    file.getParentDirectory().deleteRecursively();
    if (!opened || component->getDocument()->getWorkingImage() == nullptr)
        return nullptr;
    component->getDocumentViewComponent()->setZoomAndOffset(1.0f, {0.0f, 0.0f});
    return component;
}

juce::MouseEvent viewEvent(juce::Component& view, juce::Point<float> position, juce::Point<float> downAt)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view, now, downAt, now, 1,
                            position != downAt);
}

void strokeLatency(benchmark::State& state)
{
    const auto size = (float)state.range(0);
    auto component = paintedComponent();
    VelumbraEffect* effect = component != nullptr ? findAllaPrima(*component->getDocument()) : nullptr;
    if (effect == nullptr)
    {
        state.SkipWithError("no painting");
        return;
    }
    GenericAppDocument* view = component->getDocumentViewComponent();
    VelumbraEffect::sharedBrushSize = size;
    SxBrushLineTool brushOff("brushOffTool", {}, {}, {}, true);
    brushOff.setBrushSize(size);
    brushOff.client = effect;
    effect->brushOffTool = &brushOff;
    component->setActiveTool(&brushOff);

    std::vector<double> latencies, paints;
    juce::Image screen(juce::Image::ARGB, view->getWidth(), view->getHeight(), true);
    size_t dabs = 0;
    int stroke = 0;
    for (auto _ : state)
    {
        // Alternate diagonals, so no stroke paints over the last one only.
        const bool down = (stroke++ % 2) == 0;
        const juce::Point<float> start(75.0f, down ? 75.0f : 924.0f);
        const juce::Point<float> step(20.0f / std::sqrt(2.0f), (down ? 20.0f : -20.0f) / std::sqrt(2.0f));
        view->mouseDown(viewEvent(*view, start, start));
        double strokeSeconds = 0.0;
        juce::Point<float> at = start;
        for (int i = 1; i <= 60; ++i)
        {
            at = start + step * (float)i;
            const size_t before = brushOff.stroke.size();
            const auto t0 = Clock::now();
            view->mouseDrag(viewEvent(*view, at.roundToInt().toFloat(), start));
            const auto t1 = Clock::now();
            {
                juce::Graphics g(screen);
                g.reduceClipRegion(view->getLastRegionRepainted());
                view->paint(g);
            }
            paints.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t1).count());
            const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
            strokeSeconds += seconds;
            latencies.push_back(seconds * 1000.0);
            dabs += brushOff.stroke.size() - before;
        }
        view->mouseUp(viewEvent(*view, at.roundToInt().toFloat(), start));
        runUntilIdle(*component);
        state.SetIterationTime(strokeSeconds);
    }
    state.counters["p50_ms"] = benchmarkPercentile(latencies, 0.5);
    state.counters["p95_ms"] = benchmarkPercentile(latencies, 0.95);
    state.counters["max_ms"] = benchmarkPercentile(latencies, 1.0);
    state.counters["paint_p50_ms"] = benchmarkPercentile(paints, 0.5);
    state.counters["paint_max_ms"] = benchmarkPercentile(paints, 1.0);
    state.counters["dabs_per_event"] = latencies.empty() ? 0.0 : (double)dabs / (double)latencies.size();
    state.counters["working_width"] = component->getDocument()->getWorkingImage()->getWidth();
    component->setActiveTool(nullptr);
    effect->brushOffTool = nullptr;
    component->shutdownComponent();
}

void cursorRebuild(benchmark::State& state)
{
    auto component = paintedComponent();
    if (component == nullptr)
    {
        state.SkipWithError("no painting");
        return;
    }
    GenericAppDocument* view = component->getDocumentViewComponent();
    SxBrushLineTool brush("brushTool", {}, {}, {}, false);
    brush.setBrushSize(250.0f);
    component->setActiveTool(&brush);
    view->setZoomAndOffset(8.0f, {0.0f, 0.0f});
    for (auto _ : state)
        brush.updateCursorImage();
    state.counters["cursor_width"] = brush.getCursorImage().getWidth();
    component->setActiveTool(nullptr);
    component->shutdownComponent();
}
} // namespace

BENCHMARK(strokeLatency)->Arg(40)->Arg(250)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(cursorRebuild)->Unit(benchmark::kMillisecond);
