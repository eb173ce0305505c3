// The image list's timings: the brush-style row built cold, a click on the
// opener to the panel's first frame, a 100-item list built cold and warm
// (from a pack of the benchmark's own), and one frame of its scrolling grid.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkGui.h"

#include <chrono>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxImageRgbaBytes.h"
#include "image/SxNamedImageCache.h"
#include "image/SxResourcePack.h"
#include "image/SxResourcePackWriter.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxLabelImageList.h"
#include "widgets/SxScroller.h"
#include "widgets/SxToolkitClock.h"

namespace
{
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Drops the decoded pictures of the group's items, so the next build decodes them.
void forgetPictures(const juce::String& group)
{
    for (const auto& name : getResourcePackEntryNames(group, false))
    {
        SxImageCache::removeImageByName(group + name);
        SxImageCache::removeImageByName(name);
    }
}

// A pack of 100 thumbnails of 128 x 128 (soft colour ramps, so the PNGs are
// as large as real ones), made once per run.
const juce::String hundredGroup = "Thumbnail_Benchmark";

void useHundredPack()
{
    static const juce::File file = [] {
        SxResourcePackWriter writer(true);
        juce::Random random(20240611);
        for (int i = 0; i < 100; ++i)
        {
            SxImageRgbaBytes image(128, 128);
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x)
                    image.setPixel(SxRgbaPixel::fromArgb(255, (std::uint8_t)(x * 2 + i), (std::uint8_t)(y * 2),
                                                         (std::uint8_t)random.nextInt(256)),
                                   x, y);
            writer.addImage(hundredGroup, "Bench\\Item_" + juce::String(i) + ".png", image);
        }
        auto f = juce::File::createTempFile(".bin");
        writer.writeToFile(f);
        return f;
    }();
    setResourcePackFile(file);
}

std::unique_ptr<GenericImageList> popupList(FakeToolkitHost& host, const juce::String& group)
{
    auto list = std::make_unique<GenericImageList>(false, false, juce::String(), false);
    list->setName("benchmarkList");
    host.panelArea.addAndMakeVisible(*list);
    list->setImageSource(group, {});
    list->columns = 3;
    list->tileSize = 65;
    list->isPopup = true;
    list->title = "Brush Style";
    list->setSize(50, 50);
    list->build();
    list->setBounds(200, 2, 50, 50);
    return list;
}

void brushStyleRowCold(benchmark::State& state)
{
    ensureBenchmarkGui();
    setResourcePackFile({});
    FakeToolkitHost host;
    host.mainComponent.addAndMakeVisible(host.panelArea);
    getResourcePackEntryCount("Thumbnail_BrushStrokes"); // the pack's index is read once per run
    for (auto _ : state)
    {
        forgetPictures("Thumbnail_BrushStrokes");
        const auto start = Clock::now();
        SxLabelImageList row("brushStyleImageList", "Brush Style", "Thumbnail_BrushStrokes", "Brush Style", false, false,
                             "0, 0, left + parent.width, top + parent.height", true, true);
        host.panelArea.addAndMakeVisible(row);
        row.selectItemByName("Velumbr_Brush_Ver_2_2");
        const auto end = Clock::now();
        if (row.imageList->itemCount != 11)
            state.SkipWithError("the pack has no eleven brush styles");
        state.SetIterationTime(seconds(start, end));
    }
}
BENCHMARK(brushStyleRowCold)->UseManualTime()->Unit(benchmark::kMillisecond);

// From the opener's click to the first painted frame of the sliding panel.
void openerClickToFirstFrame(benchmark::State& state)
{
    ensureBenchmarkGui();
    setResourcePackFile({});
    FakeToolkitHost host;
    host.mainComponent.addAndMakeVisible(host.panelArea);
    SxToolkitClock::set(1000);
    auto list = popupList(host, "Thumbnail_BrushStrokes");
    for (auto _ : state)
    {
        const auto start = Clock::now();
        list->openList();
        SxToolkitClock::advance(10);
        list->animator.timerCallback();
        auto* panel = list->slideContainer;
        const auto frame = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(frame.getWidth());
        const auto end = Clock::now();
        state.SetIterationTime(seconds(start, end));
        // Back to closed.
        list->animator.cancelAllAnimations(true);
        list->timerCallback(GenericImageList::anchorTimer);
        list->closeList();
        list->animator.cancelAllAnimations(true);
        list->timerCallback(GenericImageList::parkTimer);
        list->timerCallback(GenericImageList::endModalTimer);
    }
    list.reset();
    SxToolkitClock::reset();
}
BENCHMARK(openerClickToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void hundredItemListBuild(benchmark::State& state)
{
    ensureBenchmarkGui();
    const bool cold = state.range(0) == 1;
    useHundredPack();
    FakeToolkitHost host;
    getResourcePackEntryCount(hundredGroup);
    if (!cold)
        popupList(host, hundredGroup); // the pictures are decoded and cached once
    for (auto _ : state)
    {
        if (cold)
            forgetPictures(hundredGroup);
        const auto start = Clock::now();
        auto list = popupList(host, hundredGroup);
        const auto end = Clock::now();
        if (list->tiles.size() != 100)
            state.SkipWithError("the list has no hundred tiles");
        state.SetIterationTime(seconds(start, end));
    }
    setResourcePackFile({});
}
BENCHMARK(hundredItemListBuild)->Arg(1)->Arg(0)->ArgName("cold")->UseManualTime()->Unit(benchmark::kMillisecond);

// The cold build until every tile shows its picture (they are decoded on a
// worker and arrive through the message loop).
void hundredItemListAllPictures(benchmark::State& state)
{
    ensureBenchmarkGui();
    useHundredPack();
    FakeToolkitHost host;
    getResourcePackEntryCount(hundredGroup);
    for (auto _ : state)
    {
        forgetPictures(hundredGroup);
        const auto start = Clock::now();
        auto list = popupList(host, hundredGroup);
        while (list->isDecodingPictures())
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        state.SetIterationTime(seconds(start, Clock::now()));
    }
    setResourcePackFile({});
}
BENCHMARK(hundredItemListAllPictures)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of the open panel while its grid scrolls by 37 pixels.
void scrollingGridFrame(benchmark::State& state)
{
    ensureBenchmarkGui();
    useHundredPack();
    FakeToolkitHost host;
    host.mainComponent.addAndMakeVisible(host.panelArea);
    SxToolkitClock::set(1000);
    auto list = popupList(host, hundredGroup);
    list->openList();
    list->animator.cancelAllAnimations(true);
    list->timerCallback(GenericImageList::anchorTimer);
    auto* panel = list->slideContainer;
    int y = 0;
    for (auto _ : state)
    {
        y = (y + 37) % 6000;
        const auto start = Clock::now();
        list->scroller->setViewPosition(0, y);
        const auto frame = panel->createComponentSnapshot(panel->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(frame.getWidth());
        state.SetIterationTime(seconds(start, Clock::now()));
    }
    list.reset();
    SxToolkitClock::reset();
    setResourcePackFile({});
}
BENCHMARK(scrollingGridFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
