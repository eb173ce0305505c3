// Sticker drags on the sample painting (a 2-megapixel sample photo with the
// stack a new photo gets, at zoom 0.5; the label gives the working size) with
// the layer sticker tool: one sticker (stickerDrag/1) and a group of five
// stickers on five layers (stickerDrag/5), each a 240-pixel picture. One drag is a press on the sticker, 60 drag
// events 8 view pixels apart and a release; per drag event, the time from
// mouseDrag until the tool's region render of the stack has returned.
// Counters: p50_ms, p95_ms, max_ms of all events. The benchmark's own time is
// the 60 events.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "benchmarks/app/PaintingBenchmarkSupport.h"
#include "benchmarks/support/BenchmarkGui.h"
#include "benchmarks/support/BenchmarkPercentile.h"
#include "tests/extras/tools/StickerHostLayer.h"
#include "tests/panels/LayersPanelFixture.h"
#include "tests/support/LayerPanelAdapter.h"
#include "tests/tools/ToolFakes.h"
#include "extras/tools/SxLayerFunStuffPlacementTool.h"

using namespace paintingBenchmarks;

namespace
{
using Clock = std::chrono::steady_clock;

// The fake main component whose region renders are the document's.
class DocumentRenderHost : public FakeToolHost
{
public:
    DocumentRenderHost(FakeCanvasView& view, PaintingDocument& documentToRender)
        : FakeToolHost(view), document(documentToRender)
    {
    }
    void renderRegionNow(const SxFloatRect& rect, bool fast) override { document.renderRegionNow(rect, fast); }
    PaintingDocument& document;
};

SxImageRgbaBytes* discPicture(int side)
{
    juce::Image picture(juce::Image::ARGB, side, side, true);
    {
        juce::Graphics g(picture);
        g.setColour(juce::Colour(230, 60, 50));
        g.fillEllipse(picture.getBounds().toFloat().reduced(4.0f));
    }
    return new SxImageRgbaBytes(picture);
}

void stickerDrag(benchmark::State& state)
{
    ensureBenchmarkGui();
    startUp();
    const int count = (int)state.range(0);
    const ImagePtr photo = makeBenchmarkPhoto(2.0);
    auto document = makeDocument(*photo);
    SxImageRgbaBytes* working = document->getWorkingImage();
    if (working == nullptr)
    {
        state.SkipWithError("no working image");
        return;
    }
    const float w = (float)working->getWidth(), h = (float)working->getHeight();
    LayerManager& manager = document->getLayerManager();
    for (int i = 0; i < count; ++i)
    {
        auto* layer = new StickerHostLayer(document.get());
        layer->itemFrameWidth = working->getWidth();
        auto* item = new SxFunItem();
        item->image = discPicture(240);
        item->center = {w * (0.2f + 0.12f * (float)i), h * 0.4f};
        item->scale = {240.0f, 240.0f};
        item->update();
        layer->addItem(item);
        manager.addLayer(layer);
    }
    document->renderRegionNow(SxFloatRect::ofImage(working->getWidth(), working->getHeight()), false);

    ScopedStubRegistry registry;
    FakeToolkitHost toolkit;
    FakeLayersDelegate delegate(manager);
    LayerController panel;
    panel.setDelegate(&delegate);
    panel.setLayerManager(&manager);
    panel.setSize(256, 540);
    panel.update();
    LayerPanelAdapter adapter(panel);
    FakeCanvasView view(1000, 800);
    view.imageWidth = working->getWidth();
    view.imageHeight = working->getHeight();
    view.zoom = 0.5f;
    DocumentRenderHost host(view, *document);
    SxLayerFunStuffPlacementTool tool("stickers", {}, {}, {});
    tool.layerManager = &manager;
    tool.layerController = &adapter;
    adapter.delegate = &tool;
    host.setActiveTool(&tool);
    // Every sticker's layer selected: a group from two on.
    for (int i = 1; i < manager.getNumLayers(); ++i)
        if (dynamic_cast<StickerHostLayer*>(manager.getLayer(i)) != nullptr)
            adapter.selectLayerRow(manager.getLayer(i), i > manager.getNumLayers() - count);

    std::vector<double> latencies;
    int drag = 0;
    for (auto _ : state)
    {
        // Back and forth, so the stickers stay on the picture.
        const float direction = (drag++ % 2) == 0 ? 1.0f : -1.0f;
        const auto first = tool.collectAllItems().front()->center;
        const juce::Point<float> start(first.x * view.zoom, first.y * view.zoom);
        view.mouseDown(canvasEvent(view, start));
        double seconds = 0.0;
        juce::Point<float> at = start;
        for (int i = 1; i <= 60; ++i)
        {
            at = start + juce::Point<float>(8.0f * direction * (float)i, 2.0f * (float)(i % 5));
            const auto t0 = Clock::now();
            view.mouseDrag(canvasEvent(view, at, 0.0f, start));
            const double elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
            seconds += elapsed;
            latencies.push_back(elapsed * 1000.0);
        }
        view.mouseUp(canvasEvent(view, at, 0.0f, start));
        state.SetIterationTime(seconds);
    }
    state.SetLabel(std::to_string(working->getWidth()) + " x " + std::to_string(working->getHeight()));
    state.counters["p50_ms"] = benchmarkPercentile(latencies, 0.5);
    state.counters["p95_ms"] = benchmarkPercentile(latencies, 0.95);
    state.counters["max_ms"] = benchmarkPercentile(latencies, 1.0);
    host.setActiveTool(nullptr);
    adapter.delegate = nullptr;
    panel.setLayerManager(nullptr);
}
BENCHMARK(stickerDrag)->Arg(1)->Arg(5)->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);
} // namespace
