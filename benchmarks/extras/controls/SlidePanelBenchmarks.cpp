// The slide-in content panel: one frame of its slide (the panel moved and
// the main component repainted where it now stands, as the window repaints
// it), with a list of forty rows.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkGui.h"

#include "extras/controls/SxGenericSlideLayoutComponent.h"
#include "tests/support/QuietXErrors.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxLayoutController.h"

namespace
{
void slidePanelAnimationFrame(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    juce::Component presets;
    presets.setComponentID("presetControlComponent");
    presets.setBounds(1024, 600, 256, 200);
    host.mainComponent.addAndMakeVisible(presets);
    juce::Component column;
    auto* slide = new SxGenericSlideLayoutComponent("slideLayout", "Choose Content");
    column.addAndMakeVisible(slide);
    slide->setBounds(0, 0, 230, 31);
    for (int i = 0; i < 40; ++i)
    {
        auto* row = new SxThreeImageButton("row" + juce::String(i), "Texture " + juce::String(i + 1), false);
        row->setSize(200, 31);
        row->addListener(slide);
        slide->layoutController->addRow(row, false);
    }
    slide->buildSlidePanel();
    // On the screen, as in the application (a component that is not showing
    // drops its cached picture whenever it moves).
    ScopedQuietXErrors quietX;
    host.mainWindow.addToDesktop(0);
    host.mainWindow.setVisible(true);
    // Open and at rest: every later frame has the whole panel in view, the
    // dearest case of the slide.
    slide->togglePanel();
    slide->animator.cancelAllAnimations(true);
    auto* panel = slide->slidePanel.getComponent();
    panel->setPositioner(nullptr);
    juce::Image frame(juce::Image::ARGB, 1280, 800, true);
    int step = 0;
    for (auto _ : state)
    {
        // One step of the slide: the panel moves, the window repaints where
        // it now stands.
        panel->setTopLeftPosition(1024 - (step++ & 1), 34);
        juce::Graphics g(frame);
        g.reduceClipRegion(panel->getBounds());
        host.mainComponent.paintEntireComponent(g, false);
    }
    delete slide;
    host.mainWindow.removeFromDesktop();
}
BENCHMARK(slidePanelAnimationFrame)->Unit(benchmark::kMillisecond);
} // namespace
