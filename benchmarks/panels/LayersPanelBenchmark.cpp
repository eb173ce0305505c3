// The layers panel (256 x 540):
// - rebuildTenRows: update with ten layers over the photo, the rows made again.
// - dragStepTenRows: one drag step of a row picked up on its grip with ten
//   rows (the live move of the row and its layer, the other rows' slides
//   started).
// - paintWhileRowsSlide: the panel painted once per animation frame while
//   the rows slide after a move.
// - rowClickToAdjustPanel: in the main component with the sample photo open,
//   a click on the Alla Prima row until the Adjust panel holds its controls.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/SxPhotoSaving.h"
#include "app/VelumbraAppComponent.h"
#include "app/SxSamplePhoto.h"
#include "benchmarks/app/PaintingBenchmarkSupport.h"
#include "benchmarks/support/BenchmarkGui.h"
#include "demos/app_snapshots/LayersPanelDemoStack.h"
#include "layers/VelumbraEffect.h"
#include "panels/LayerController.h"
#include "widgets/SxToolkitClock.h"

namespace
{
using Clock = std::chrono::steady_clock;

// Ten layers over the photo in a panel of 256 x 540, the rows made.
struct BenchPanel : LayersPanelDemoStack
{
    BenchPanel() : LayersPanelDemoStack("Bench")
    {
        ensureBenchmarkGui();
        for (int i = 0; i < 10; ++i)
        {
            auto* layer = new PanelDemoLayer("Bench");
            layer->name = "Layer " + juce::String(i);
            manager.addLayer(layer);
        }
        panel.setSize(256, 540);
        panel.update();
    }

    // An event on a row with the pointer at a point of the panel.
    static juce::MouseEvent eventOn(LayerItem& row, juce::Point<int> pointer)
    {
        const auto at = pointer - row.getPosition();
        return layersPanelDemoEvent(row, at, at);
    }
};

void rebuildTenRows(benchmark::State& state)
{
    BenchPanel bench;
    for (auto _ : state)
        bench.panel.update();
}
BENCHMARK(rebuildTenRows)->Unit(benchmark::kMillisecond);

void dragStepTenRows(benchmark::State& state)
{
    BenchPanel bench;
    LayerItem* row = bench.panel.getRows()[5];
    juce::Point<int> pointer = row->getPosition() + juce::Point<int>(120, 6);
    bench.panel.mouseDown(bench.eventOn(*row, pointer));
    int direction = -1;
    for (auto _ : state)
    {
        // Up and down across the neighbouring slots: every other step moves
        // the row to a new index.
        pointer.y += direction * 23;
        if (pointer.y < 60 || pointer.y > 400)
            direction = -direction;
        bench.panel.mouseDrag(bench.eventOn(*row, pointer));
    }
    bench.panel.mouseUp(bench.eventOn(*row, pointer));
}
BENCHMARK(dragStepTenRows)->Unit(benchmark::kMillisecond);

void paintWhileRowsSlide(benchmark::State& state)
{
    BenchPanel bench;
    juce::Image frame(juce::Image::ARGB, 256, 540, true);
    SxToolkitClock::set(0);
    std::int64_t now = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!bench.panel.getAnimator().isAnimating())
        {
            // Rows swap places, so every row slides again.
            bench.panel.layoutRows();
            for (auto* row : bench.panel.getRows())
                row->setTopLeftPosition(0, row->getY() + 20);
        }
        now += 10;
        SxToolkitClock::set(now);
        bench.panel.getAnimator().timerCallback();
        state.ResumeTiming();
        juce::Graphics g(frame);
        bench.panel.paintEntireComponent(g, true);
    }
    SxToolkitClock::reset();
}
BENCHMARK(paintWhileRowsSlide)->Unit(benchmark::kMillisecond);

void rowClickToAdjustPanel(benchmark::State& state)
{
    ensureBenchmarkGui();
    paintingBenchmarks::startUp();
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                  .getChildFile("velumbra-layers-bench-" + juce::String(juce::Time::getMillisecondCounter()));
    folder.createDirectory();
    const juce::File photoFile = folder.getChildFile("sample.jpg");
    {
        const paintingBenchmarks::ImagePtr photo(::makeSamplePhoto(1200, 800, 1, 2));
        savePhotoFile(*photo, photoFile, {});
    }
    auto component = std::make_unique<VelumbraAppComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    component->buildUserInterface();
    const auto idle = [&component] {
        const auto start = Clock::now();
        while (component->isRenderInProgress() && Clock::now() - start < std::chrono::seconds(120))
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    };
    if (!component->openImage(photoFile, false))
    {
        state.SkipWithError("no photo");
        return;
    }
    idle();
    LayerController* panel = component->getLayerPanel();
    // A second layer to click away to between the timed clicks.
    component->addEffectLayer(0);
    idle();
    LayerItem* allaPrima = nullptr;
    LayerItem* other = nullptr;
    for (auto* row : panel->getRows())
        if (dynamic_cast<VelumbraEffect*>(row->getLayer()) != nullptr && allaPrima == nullptr)
            allaPrima = row;
        else
            other = row;
    if (panel == nullptr || allaPrima == nullptr || other == nullptr)
    {
        state.SkipWithError("no Alla Prima row");
        return;
    }
    const juce::Point<int> at(230, 30);
    auto click = [&](LayerItem* row) { row->mouseUp(layersPanelDemoEvent(*row, at, at)); };
    for (auto _ : state)
    {
        state.PauseTiming();
        click(other);
        state.ResumeTiming();
        click(allaPrima);
        benchmark::DoNotOptimize(allaPrima->getLayer()->getTabPages().size());
    }
    component->shutdownComponent();
    component.reset();
    folder.deleteRecursively();
}
BENCHMARK(rowClickToAdjustPanel)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
