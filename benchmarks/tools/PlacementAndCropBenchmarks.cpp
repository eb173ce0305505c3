// The placement tool's drag step on a 1000 x 1000 working image, from the
// view's mouseDrag to a half-size preview of the placed edge; a 100-pixel pen
// move on the signature pad to its refreshed display; and opening the crop
// panel on a 12 MP photo (layout and the rescaled preview).
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkGui.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/tools/ToolFakes.h"
#include "tools/CropController.h"
#include "widgets/SegmentController.h"
#include "tools/SxDrawOnCanvasComponent.h"
#include "tools/SxPlacementTool.h"

namespace
{
// Draws, at every drag step, the placement's half-size preview of a
// 1000 x 1000 edge mask, as the canvas layer does for its painted edge.
struct EdgePreviewClient : FakePlacementClient
{
    EdgePreviewClient() : edge(1000, 1000), preview(500, 500)
    {
        edge.fill(255);
        edge.fillRect({40, 40, 959, 959}, 0);
    }
    void placementChanged(SxTool*, SxPlacement* p, SxPlacement, bool committed) override
    {
        // The preview is drawn for changes still in progress only; a committed change returns at
        // once.
        if (committed)
            return;
        // Works on a copy, so the tool's own placement stays in full-size coordinates. Centre and
        // scale are both halved to match the 500 x 500 preview: a centre of (500, 500) becomes
        // (250, 250).
        SxPlacement half = *p;
        half.center = {p->center.x * 0.5f, p->center.y * 0.5f};
        half.scale = {p->scale.x * 0.5f, p->scale.y * 0.5f};
        preview.clear();
        half.drawAlphaImage(preview, edge, nullptr, true, true, 1.0f);
    }
    bool shouldRenderWhileEditing(SxTool*) override { return false; }
    SxImageAlphaByte edge;
    SxImageAlphaByte preview;
};

void placementDragStep(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeCanvasView view(1000, 1000);
    view.imageWidth = 1000;
    view.imageHeight = 1000;
    FakeToolHost host(view);
    SxPlacementTool tool("placementTool", {}, {}, {});
    EdgePreviewClient client;
    tool.callback = &client;
    client.add(500, 500, 1000, 1000);
    client.at(0).isSelected = true;
    host.setActiveTool(&tool);
    // Argument 1 presses at the placement's corner, (999, 999), and argument 0 presses inside it
    // at (600, 600), so the two runs time different kinds of drag.
    const bool corner = state.range(0) == 1;
    const juce::Point<float> down = corner ? juce::Point<float>(999, 999) : juce::Point<float>(600, 600);
    view.mouseDown(canvasEvent(view, down));
    std::vector<double> steps;
    int i = 0;
    for (auto _ : state)
    {
        // The offset cycles through 0 to 39, so the pointer is at a new place on every step,
        // including the wrap from 39 back to 0. The corner drag thus runs from (980, 990) to (941,
        // 970.5).
        const float d = (float)(i++ % 40);
        const auto at = corner ? juce::Point<float>(980 - d, 990 - d * 0.5f) : juce::Point<float>(600 + d, 580 + d);
        const auto start = std::chrono::steady_clock::now();
        view.mouseDrag(canvasEvent(view, at, 0.0f, down));
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        steps.push_back(ms);
        // Manual timing expects seconds, while the steps are kept in milliseconds for the
        // percentile below.
        state.SetIterationTime(ms / 1000.0);
    }
    // Ends the gesture after the loop, so releasing the mouse is not part of a measured step.
    view.mouseUp(canvasEvent(view, down, 0.0f, down));
    std::sort(steps.begin(), steps.end());
    // The index is truncated and capped at the last element: ten steps give 9.5, hence index 9,
    // the slowest. Without any steps the counter is left out.
    if (!steps.empty())
        state.counters["p95_ms"] = steps[std::min(steps.size() - 1, (size_t)(0.95 * (double)steps.size()))];
}
BENCHMARK(placementDragStep)->Arg(0)->Arg(1)->ArgName("corner")->UseManualTime()->Unit(benchmark::kMillisecond);

void padHundredPixelMove(benchmark::State& state)
{
    ensureBenchmarkGui();
    // The mask has twice the pad's width and height, so a stroke covers two mask pixels for each
    // pad pixel.
    SxImageAlphaByte mask(1400, 500);
    SxDrawOnCanvasComponent pad("signatureDrawnComponent", nullptr);
    pad.setBounds(0, 0, 700, 250);
    pad.setMaskImage(&mask);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each round starts from a refilled mask and a new press, both untimed, so the figure
        // covers the drag and the display read.
        mask.fill(255);
        pad.mouseDown(canvasEvent(pad, {100, 120}));
        state.ResumeTiming();
        pad.mouseDrag(canvasEvent(pad, {200, 125}, 0.0f, {100, 120}));
        benchmark::DoNotOptimize(pad.displayImage.getPixelAt(150, 240));
        state.PauseTiming();
        // Drops the recorded strokes, which would otherwise pile up from round to round and change
        // the work being timed.
        pad.strokes.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(padHundredPixelMove)->Unit(benchmark::kMillisecond);

void cropPanelOpenOn12MP(benchmark::State& state)
{
    ensureBenchmarkGui();
    // Allocated once outside the loop, so creating the large photo is not timed.
    SxImageRgbaBytes photo(4000, 3000);
    struct : SxControlChangedCallback
    {
    } owner;
    for (auto _ : state)
    {
        // The panel lives for one round, so its construction and destruction are timed along with
        // the layout and preview.
        CropController panel;
        panel.owner = &owner;
        panel.sourceImage = &photo;
        panel.setBounds(0, 0, 533, 533); // an 800 x 800 window
        panel.buildControls();
        // Reading the preview's width uses the result of the build, so the compiler cannot discard
        // it.
        benchmark::DoNotOptimize(panel.inside->preview.getWidth());
    }
}
BENCHMARK(cropPanelOpenOn12MP)->Unit(benchmark::kMillisecond);
} // namespace
