// From a click on a colour chip to the first paint of its open selector.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkGui.h"

#include <chrono>

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxColorPicker.h"

namespace
{
// Each round makes a new chip before the clock starts, so building it is not counted.
void chipClickToFirstSelectorPaint(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    for (auto _ : state)
    {
        SxColorPicker chip("canvasColorPickerColor", juce::Colours::white, juce::Colours::white, false);
        host.mainComponent.addAndMakeVisible(chip);
        chip.setBounds(1200, 100, 23, 23);
        chip.setColor(SxRgbaPixel::fromArgb(255, 196, 120, 52));
        std::chrono::steady_clock::time_point painted;
        // Queued before the click because the finish time is read as soon as buttonClicked
        // returns: the message has to run while that call is still in progress.
        juce::MessageManager::callAsync(
            [&]
            {
                if (auto* box = chip.getCallOutBox())
                {
                    // The snapshot paints the box into an image at once, without waiting for a
                    // screen repaint.
                    const auto image = box->createComponentSnapshot(box->getLocalBounds(), true, 1.0f);
                    benchmark::DoNotOptimize(image.getPixelAt(0, 0));
                    painted = std::chrono::steady_clock::now();
                    // Escape is sent after the finish time is taken, so handling it stays out of
                    // the figure.
                    box->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
                }
            });
        const auto clicked = std::chrono::steady_clock::now();
        chip.buttonClicked(&chip);
        state.SetIterationTime(std::chrono::duration<double>(painted - clicked).count());
    }
}
BENCHMARK(chipClickToFirstSelectorPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
