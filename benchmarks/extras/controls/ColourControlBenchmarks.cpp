// The palette store and the colour selector: listing a hundred palettes in
// the palette panel, saving one palette, painting the selector.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkDataFolder.h"
#include "benchmarks/support/BenchmarkGui.h"

#include "extras/controls/SxColorPaletteFiles.h"
#include "extras/controls/SxColorPaletteList.h"
#include "extras/controls/SxColourSelectorBase.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/ColorHistoryAddon.h"

namespace
{
// Entry i takes hue (seed * 7 + i) * 0.037, wrapped into 0..1, so 27 entries step almost once
// round the colour circle (27 * 0.037 = 0.999). Seed 3 starts at 21 * 0.037 = 0.777 and ends at
// 1.739, wrapped to 0.739. The next seed begins seven entries further on.
std::vector<SxRgbaPixel> colours(int seed)
{
    std::vector<SxRgbaPixel> list;
    for (int i = 0; i < 27; ++i)
    {
        const auto c = juce::Colour::fromHSV(std::fmod((float)(seed * 7 + i) * 0.037f, 1.0f), 0.7f, 0.8f, 1.0f);
        list.push_back(SxRgbaPixel::fromArgb(255, c.getRed(), c.getGreen(), c.getBlue()));
    }
    return list;
}

void paletteListOfAHundred(benchmark::State& state)
{
    ensureBenchmarkGui();
    benchmarkDataFolder();
    // Files left by an earlier run would add to the hundred written below, so the folder is
    // emptied first and again at the end.
    SxColorPaletteFiles::getPaletteFolder().deleteRecursively();
    ColorHistoryAddon history;
    for (int i = 0; i < 100; ++i)
    {
        history.setColors(colours(i));
        SxColorPaletteFiles::writePalette(SxColorPaletteFiles::paletteFileForName("Palette " + juce::String(i)),
                                          history);
    }
    FakeToolkitHost host;
    host.mainComponent.addAndMakeVisible(host.panelArea);
    for (auto _ : state)
    {
        // Made and deleted within the timed loop: every pass builds the list afresh, and its
        // destruction counts towards the result.
        auto* list = new SxColorPaletteList();
        list->showPaletteListPanel(nullptr);
        benchmark::DoNotOptimize(list->tileButtons.size());
        delete list;
    }
    SxColorPaletteFiles::getPaletteFolder().deleteRecursively();
}
BENCHMARK(paletteListOfAHundred)->Unit(benchmark::kMillisecond);

// All passes write the same file name, so from the second pass on the target already exists.
void saveOnePalette(benchmark::State& state)
{
    benchmarkDataFolder();
    ColorHistoryAddon history;
    history.setColors(colours(3));
    const auto file = SxColorPaletteFiles::paletteFileForName("Saved");
    for (auto _ : state)
        benchmark::DoNotOptimize(SxColorPaletteFiles::writePalette(file, history));
    SxColorPaletteFiles::getPaletteFolder().deleteRecursively();
}
BENCHMARK(saveOnePalette)->Unit(benchmark::kMillisecond);

// range(0): 1 when every paint follows a change of hue (the square is drawn
// anew), 0 for a repaint of the same colour.
void selectorPaint(benchmark::State& state)
{
    ensureBenchmarkGui();
    using S = SxColourSelectorBase;
    S selector(S::showAlphaChannel | S::showColourPreview | S::showChannelSliders | S::showColourSpace, 4, 7);
    selector.setSize(236, 250);
    float hue = 0.0f;
    for (auto _ : state)
    {
        if (state.range(0) != 0)
        {
            // A step of 0.01 gives each paint a different hue from the last and wraps after about
            // a hundred paints.
            hue = std::fmod(hue + 0.01f, 1.0f);
            selector.setHue(hue, false);
        }
        // The snapshot allocates its own image, so that allocation is part of the measured paint.
        const auto image = selector.createComponentSnapshot(selector.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(image.getPixelAt(100, 50));
    }
}
BENCHMARK(selectorPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
