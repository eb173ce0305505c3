// The animator's tick with many moving rows and the paints of the shadowed
// rounded box behind dialogs.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxRoundedComponent.h"
#include "widgets/SxToolkitClock.h"

namespace
{
// One 10 ms tick of the animator with 50 rows moving at once (a long slide,
// so that every row moves on every tick).
void animatorTickWithFiftyMovingTasks(benchmark::State& state)
{
    ensureBenchmarkGui();
    SxToolkitClock::set(1000);
    juce::Component page;
    page.setBounds(0, 0, 256, 3000);
    std::vector<std::unique_ptr<juce::Component>> rows;
    EaseComponentAnimator animator;
    auto start = [&] {
        for (int i = 0; i < 50; ++i)
        {
            rows[(size_t)i]->setBounds(0, i * 40, 256, 40);
            animator.animateComponent(rows[(size_t)i].get(), {0, i * 40 + 1000000, 256, 80}, 0.5f, 1000000, false,
                                      1.0, 1.0, 10);
        }
    };
    for (int i = 0; i < 50; ++i)
    {
        rows.push_back(std::make_unique<juce::Component>());
        page.addAndMakeVisible(rows.back().get());
    }
    start();
    int ticks = 0;
    for (auto _ : state)
    {
        SxToolkitClock::advance(10);
        animator.timerCallback();
        if (++ticks == 90000)
        {
            state.PauseTiming();
            start();
            ticks = 0;
            state.ResumeTiming();
        }
    }
    animator.cancelAllAnimations(false);
    SxToolkitClock::reset();
}
BENCHMARK(animatorTickWithFiftyMovingTasks)->Unit(benchmark::kMicrosecond);

void paintBox(SxRoundedComponent& box, juce::Image& target)
{
    juce::Graphics g(target);
    box.paintEntireComponent(g, true);
}

// A new shadowed box sized 400 x 197 and painted once: the shadow is rendered.
void roundedBoxFirstPaint(benchmark::State& state)
{
    ensureBenchmarkGui();
    juce::Image target(juce::Image::ARGB, 400, 197, true);
    for (auto _ : state)
    {
        SxRoundedComponent box("aboutBoxRounded", 4.5f, false, false, true, false);
        box.setSize(400, 197);
        paintBox(box, target);
        benchmark::DoNotOptimize(target.getPixelAt(0, 0));
    }
}
BENCHMARK(roundedBoxFirstPaint)->Unit(benchmark::kMicrosecond);

// Later paints of the same box reuse the shadow.
void roundedBoxLaterPaint(benchmark::State& state)
{
    ensureBenchmarkGui();
    juce::Image target(juce::Image::ARGB, 400, 197, true);
    SxRoundedComponent box("aboutBoxRounded", 4.5f, false, false, true, false);
    box.setSize(400, 197);
    paintBox(box, target);
    for (auto _ : state)
    {
        paintBox(box, target);
        benchmark::DoNotOptimize(target.getPixelAt(0, 0));
    }
}
BENCHMARK(roundedBoxLaterPaint)->Unit(benchmark::kMicrosecond);
} // namespace
