// The segment and crease tools' overlay: 50 lines across a 1000 x 800 view,
// one selected with its handles and buttons, painted into an image.
#include <benchmark/benchmark.h>

#include <cmath>

#include "benchmarks/support/BenchmarkGui.h"
#include "extras/tools/SxCreaseTool.h"
#include "extras/tools/SxSegmentTool.h"
#include "tests/tools/ToolFakes.h"

namespace
{
// One object answers both tools' callbacks. Segment i and crease i belong together, so the two
// lists must keep the same length and order.
struct Lines : SxSegmentToolCallback, SxCreaseToolCallback
{
    Lines()
    {
        for (int i = 0; i < 50; ++i)
        {
            // Lines start at y = 20 to 755 and slope by at most 40, so even the lowest stays
            // within the 800-pixel view.
            const float y = 20.0f + 15.0f * (float)i;
            segments.emplace_back(SxStrokePoint(30.0f + 7.0f * (float)i, y),
                                  SxStrokePoint(900.0f - 5.0f * (float)i, y + 40.0f * std::sin((float)i)));
            segments.back().update();
        }
        creases.resize(segments.size());
    }
    // Both lists are handed out by reference, so this object has to outlive the tool; paintOverlay
    // declares it first for that.
    std::vector<SxSegment>& getSegments() override { return segments; }
    std::vector<SxCreaseData>& getCreases() override { return creases; }
    SxCreaseData newCrease() override { return {}; }
    void segmentsChanged(int) override {}
    void creaseChanged(int) override {}
    void segmentSelected(int) override {}
    std::vector<SxSegment> segments;
    std::vector<SxCreaseData> creases;
};

template <typename Tool>
void paintOverlay(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeCanvasView view;
    view.imageWidth = 1000;
    view.imageHeight = 800;
    Lines lines;
    // The two callback bases are separate parts of Lines, so the cast picks the one this tool's
    // constructor takes.
    Tool tool("tool", {}, {}, {}, static_cast<std::conditional_t<std::is_same_v<Tool, SxSegmentTool>,
                                                                 SxSegmentToolCallback*, SxCreaseToolCallback*>>(&lines));
    tool.canvasView = &view;
    // Selected directly, without a click. The index must stay below the 50 lines made above.
    tool.selectedIndex = 25;
    juce::Image out(juce::Image::ARGB, 1000, 800, true);
    for (auto _ : state)
    {
        // The image isn't cleared between passes, so each overlay is painted over the last one;
        // making the Graphics is timed too.
        juce::Graphics g(out);
        tool.paintCanvasOverlay(g, view.getImageBounds());
        // Makes the compiler treat the painted pixels as read, so it can't drop the writes.
        benchmark::ClobberMemory();
    }
}

void BM_SegmentOverlay50Lines(benchmark::State& state) { paintOverlay<SxSegmentTool>(state); }
void BM_CreaseOverlay50Lines(benchmark::State& state) { paintOverlay<SxCreaseTool>(state); }
BENCHMARK(BM_SegmentOverlay50Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreaseOverlay50Lines)->Unit(benchmark::kMicrosecond);
} // namespace
