// The layout of an effect's column: 40 full-width rows (captions, pairs of
// controls side by side) placed at once, as an effect does after building
// its page or when a setting shows or hides rows. Limit: 1 ms.
#include <benchmark/benchmark.h>

#include "benchmarks/support/BenchmarkGui.h"

#include "widgets/SxLayoutComponent.h"

namespace
{
void layoutOfAFortyRowColumn(benchmark::State& state)
{
    ensureBenchmarkGui();
    SxLayoutComponent page(false, true);
    page.setBounds(0, 0, 256, 1000);
    for (int i = 0; i < 40; ++i)
    {
        if (i % 4 == 3)
        {
            auto* first = new SxComponent("left" + juce::String(i));
            auto* second = new SxComponent("right" + juce::String(i));
            first->setSize(100, 34);
            second->setSize(100, 34);
            page.addPairRow(first, second, false);
        }
        else
        {
            auto* row = new SxComponent("row" + juce::String(i));
            row->setSize(10, i % 2 == 0 ? 45 : 34);
            page.addFullWidthRow(row, false);
            if (i % 5 == 0)
                page.setSpaceAbove(row, 6);
        }
    }
    for (auto _ : state)
    {
        page.layoutRows();
        benchmark::DoNotOptimize(page.controller->totalHeight);
    }
}
BENCHMARK(layoutOfAFortyRowColumn)->Unit(benchmark::kMicrosecond);
} // namespace
