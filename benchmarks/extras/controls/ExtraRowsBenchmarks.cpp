// The further slider rows: each row built, laid out at 300 wide and painted;
// the hue track painted at 300 x 48; the multi-selection list's panel of a
// hundred tiles built and opened.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "benchmarks/support/BenchmarkGui.h"
#include "extras/controls/MultiSelectionImageList.h"
#include "extras/controls/SxExtraSliderRows.h"
#include "extras/controls/SxHueSelectionSlider.h"
#include "extras/controls/SxImageListSliderRows.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "tests/widgets/ImageListFixtures.h"

namespace
{
using RowMaker = std::function<std::unique_ptr<SxSlider>(const CompiledPictures&)>;

// Builds the row in a 300-pixel column, which lays it out, and paints it.
void buildLayOutPaint(benchmark::State& state, const RowMaker& make)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    host.useScratchSettings();
    // Declared ahead of the loop, so the pictures outlive every row made from them.
    CompiledPictures pictures(9);
    juce::Component column;
    column.setBounds(0, 0, 300, 80);
    host.mainComponent.addAndMakeVisible(column);
    juce::Image canvas(juce::Image::ARGB, 300, 80, true);
    for (auto _ : state)
    {
        // The row lives for one pass. Adding it to the column does not hand over ownership; its
        // destructor takes it out of the column again, so the column never holds more than one
        // row. Construction and destruction are both in the timing.
        auto row = make(pictures);
        column.addAndMakeVisible(*row);
        juce::Graphics g(canvas);
        column.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(row->getHeight());
    }
}

// Rows keep the address of this value and of the colour below, so both sit at file scope, where
// they outlive any row.
float value = 0.4f;
SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 200, 120, 60);

// Makes a RowMaker for rows that need no pictures. The arguments are captured by value because the
// lambda runs after this call has returned; string literals arrive as const char* and nullptr
// keeps its own type, so it still converts to whichever pointer the row's constructor takes.
template <typename Row, typename... Args>
RowMaker rowOf(Args... args)
{
    return [=](const CompiledPictures&) {
        auto row = std::make_unique<Row>(args...);
        // Bound before the update, so that update runs with the value in place.
        row->bindFloatValue(&value);
        row->update();
        return std::unique_ptr<SxSlider>(std::move(row));
    };
}

void threeSliders(benchmark::State& s)
{
    buildLayOutPaint(s, rowOf<SxLabelThreeSliders>("r", nullptr, "Depth", "Crinkle", "Width"));
}
void blackAndWhite(benchmark::State& s)
{
    buildLayOutPaint(s, rowOf<SxBlackAndWhiteButtonSlider>("r", nullptr, "Level"));
}
void sliderButton(benchmark::State& s)
{
    buildLayOutPaint(s, rowOf<SxLabelSliderButton>("r", nullptr, "Amount", "Reset"));
}
void rgbFilter(benchmark::State& s)
{
    buildLayOutPaint(s, rowOf<SxRGBSlider>("r", nullptr, "", false));
}
void chipDual(benchmark::State& s)
{
    buildLayOutPaint(s, rowOf<SxColorChipDualSelectionSlider>("r", nullptr, "Size", "Strength", &colour, false));
}
void twoChips(benchmark::State& s)
{
    // Both chips point at the same colour.
    buildLayOutPaint(s, rowOf<SxTwoColorChipSelectionSlider>("r", nullptr, "Mix", &colour, &colour, false));
}
void hueRow(benchmark::State& s)
{
    buildLayOutPaint(s, rowOf<SxHueSelectionSlider>("r", nullptr, "Hue"));
}

// The edges in the order left, top, right, bottom, relative to the parent: in a parent of 300 x 80
// this gives 0, 0, 300, 80, the whole area.
const char* const panelFill = "0, 0, left + parent.width, top + parent.height";

// The picture rows cannot use rowOf, since their items come from the pictures buildLayOutPaint
// creates. The lambda calls items() on every pass, so making the item list is timed too. Unlike
// the rows from rowOf, these are neither bound to the value nor updated before painting.
void imageListRow(benchmark::State& s)
{
    buildLayOutPaint(s, [](const CompiledPictures& p) {
        return std::unique_ptr<SxSlider>(std::make_unique<SxLabelImageListSlider>(
            "r", nullptr, "Texture", p.items(), "Textures", false, false, panelFill, true, true));
    });
}
void multiSelectionRow(benchmark::State& s)
{
    buildLayOutPaint(s, [](const CompiledPictures& p) {
        return std::unique_ptr<SxSlider>(std::make_unique<SxLabelMultiSelectionImageListSlider>(
            "r", nullptr, "Layers", p.items(), "Layers", false, false, panelFill, true, true));
    });
}
void pickerListRow(benchmark::State& s)
{
    buildLayOutPaint(s, [](const CompiledPictures& p) {
        return std::unique_ptr<SxSlider>(std::make_unique<SxLabelImageListSliderWithColorPickerInImageList>(
            "r", nullptr, "Tinted", "Tint", &colour, p.items(), "Tints", false, false, panelFill));
    });
}
void chipListRow(benchmark::State& s)
{
    buildLayOutPaint(s, [](const CompiledPictures& p) {
        return std::unique_ptr<SxSlider>(
            std::make_unique<SxColorChipImageListSlider>("r", nullptr, "Paper", &colour, p.items(), "Papers", false));
    });
}
// Both lists get the same pictures, each through its own call of items().
void dualListRow(benchmark::State& s)
{
    buildLayOutPaint(s, [](const CompiledPictures& p) {
        return std::unique_ptr<SxSlider>(std::make_unique<SxLabelDualImageListSlider>(
            "r", nullptr, "Blend", p.items(), "First", p.items(), "Second", false));
    });
}
void twoSlidersListRow(benchmark::State& s)
{
    buildLayOutPaint(s, [](const CompiledPictures& p) {
        return std::unique_ptr<SxSlider>(std::make_unique<SxLabelImageListTwoSliders>(
            "r", nullptr, "Size", "Angle", p.items(), "Brushes", false));
    });
}

BENCHMARK(threeSliders)->Unit(benchmark::kMicrosecond);
BENCHMARK(blackAndWhite)->Unit(benchmark::kMicrosecond);
BENCHMARK(sliderButton)->Unit(benchmark::kMicrosecond);
BENCHMARK(rgbFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(chipDual)->Unit(benchmark::kMicrosecond);
BENCHMARK(twoChips)->Unit(benchmark::kMicrosecond);
BENCHMARK(hueRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(imageListRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(multiSelectionRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(pickerListRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(chipListRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(dualListRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(twoSlidersListRow)->Unit(benchmark::kMicrosecond);

// The hue look's track and thumb on a 300 x 48 slider.
void hueTrack(benchmark::State& state)
{
    ensureBenchmarkGui();
    // Declared before the slider that uses it, so that it is destroyed last.
    SxHueSelectSliderLookAndFeel look;
    SxSliderBase slider("hue");
    slider.look = &look;
    slider.setLookAndFeel(&look);
    configureToolkitSlider(slider, nullptr, 0.5);
    slider.setBounds(0, 0, 300, 48);
    juce::Image canvas(juce::Image::ARGB, 300, 48, true);
    for (auto _ : state)
    {
        juce::Graphics g(canvas);
        slider.paintEntireComponent(g, false);
    }
    // The look is detached while both objects still exist; JUCE expects no component to be using a
    // look when that look is destroyed.
    slider.setLookAndFeel(nullptr);
}
BENCHMARK(hueTrack)->Unit(benchmark::kMicrosecond);

// A hundred compiled pictures: the list built and its panel opened.
void multiSelectionPanelOfAHundred(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    host.useScratchSettings();
    CompiledPictures pictures(100);
    // Made once, outside the loop, so its cost is not measured here. The lists receive its
    // address, so it has to outlive them.
    const auto items = pictures.items();
    for (auto _ : state)
    {
        MultiSelectionImageList list("several", false, false, panelFill);
        host.panelArea.addAndMakeVisible(list);
        // The items must be configured before openList, which opens the panel on them.
        SxLabelImageList::configure(list, {}, &items, "Layers", true, true);
        list.openList();
        // Sends any running animation straight to its end position, so a pass neither waits for
        // the opening movement nor leaves it unfinished when the list is destroyed.
        list.animator.cancelAllAnimations(true);
        benchmark::DoNotOptimize(list.tiles.size());
    }
}
BENCHMARK(multiSelectionPanelOfAHundred)->Unit(benchmark::kMillisecond);
} // namespace
