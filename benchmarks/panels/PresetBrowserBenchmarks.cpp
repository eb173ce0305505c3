// The preset strip's timings with 100 presets carrying 400 x 400 JPEG
// thumbnails: reload back to the message loop, all thumbnails shown cold
// (empty picture cache) and warm, one frame of a full scroll sweep at 1920
// pixels wide (mean and worst frame as counters), and the hover panel from
// the pointer entering a thumbnail to its first paint.
#include <benchmark/benchmark.h>

#include <chrono>

#include <juce_gui_basics/juce_gui_basics.h>

#include "benchmarks/support/BenchmarkGui.h"
#include "panels/PresetBrowserHost.h"
#include "panels/PresetImageList.h"
#include "panels/PresetThumbnailReader.h"
#include "tests/support/PresetFileFixtures.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxCallOutBox.h"
#include "widgets/SxScroller.h"

namespace
{
// The preset strip runs here without the real program: the host passes window and modal calls on
// to a fake toolkit and names a folder of generated presets as the user data. BenchStrip joins
// toolkit, host and list, and each benchmark builds its own. Times are taken by hand with
// secondsSince and reported through SetIterationTime, so clearing, waiting and checking can stand
// inside the loops without being counted. The picture cache is reached through a single shared
// instance, so the cold benchmarks must clear it before each measurement.
class BenchPresetHost : public PresetBrowserHost
{
public:
    explicit BenchPresetHost(SxToolkitHost& toolkit) : toolkit(toolkit) {}
    juce::Component* getMainComponent() override { return toolkit.getMainComponent(); }
    juce::Component* getMainWindow() override { return toolkit.getMainWindow(); }
    juce::Component* getDocumentView() override { return toolkit.getDocumentView(); }
    void showModal(juce::Component* component, bool alertSound) override { toolkit.showModal(component, alertSound); }
    void endModal(juce::Component* component) override { toolkit.endModal(component); }
    bool hasWorkingImage() override { return true; }
    juce::PropertiesFile* getSettings() override { return nullptr; }
    juce::File getUserDataFolder() override { return folder; }
    // Held by reference, so the toolkit has to outlive this host.
    SxToolkitHost& toolkit;
    // Stays empty until the body of BenchStrip's constructor sets it, which happens after the list
    // is built but before any benchmark calls reload.
    juce::File folder;
};

// 100 presets of 400 x 400 painted pictures, written once per process.
const juce::File& benchPresetFolder()
{
    static const juce::File folder = [] {
        // The time in the name keeps the presets of separate runs apart.
        const auto f = juce::File::getSpecialLocation(juce::File::tempDirectory)
                           .getChildFile("velumbra-preset-bench-" + juce::String(juce::Time::currentTimeMillis()));
        // The presets go into a subfolder, while the parent is returned, because the host hands
        // out the parent as the user data folder.
        const auto presets = f.getChildFile("EffectPresets");
        presets.createDirectory();
        for (int i = 0; i < 100; ++i)
        {
            juce::Image picture(juce::Image::RGB, 400, 400, true);
            {
                // The inner block ends the drawing context before the picture is encoded as JPEG
                // below.
                juce::Graphics g(picture);
                // A seed of its own for each preset makes the pictures differ from one another yet
                // come out the same in every run.
                juce::Random random((juce::int64)(i + 1) * 0x5DEECE66DLL);
                g.fillAll(juce::Colour::fromHSV(random.nextFloat(), 0.4f, 0.8f, 1.0f));
                // The many strokes give the JPEG detail to decode; a plain fill would compress to
                // almost nothing and make loading look too cheap.
                for (int s = 0; s < 600; ++s)
                {
                    g.setColour(juce::Colour::fromHSV(random.nextFloat(), 0.5f, 0.7f, 0.7f));
                    const float x = random.nextFloat() * 400, y = random.nextFloat() * 400;
                    g.drawLine(x, y, x + 20, y + 6, 5.0f);
                }
            }
            writeFixturePreset(presets.getChildFile("Style " + juce::String(i + 1) + ".pre"),
                               presetFixtureJpeg(picture, 0.85f));
        }
        return f;
    }();
    return folder;
}

struct BenchStrip
{
    explicit BenchStrip(int width)
    {
        ensureBenchmarkGui();
        host.folder = benchPresetFolder();
        toolkit.mainComponent.setSize(width, 800);
        toolkit.mainComponent.addAndMakeVisible(list);
        list.setBounds(0, 600, width, 113);
    }
    // Takes the list off the main component while both still exist.
    ~BenchStrip() { toolkit.mainComponent.removeChildComponent(&list); }

    // The order of these three members matters: the host refers to the toolkit and the list to the
    // host, so they are built in this order and destroyed in reverse.
    FakeToolkitHost toolkit;
    BenchPresetHost host{toolkit};
    PresetImageList list{host, "presetImageList", false};
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void presetStripReloadCold(benchmark::State& state)
{
    BenchStrip strip(1280);
    for (auto _ : state)
    {
        PresetPictureCache::getInstance().clear();
        const auto start = std::chrono::steady_clock::now();
        strip.list.reload();
        // The time is taken as soon as reload returns, so thumbnails that are still loading are
        // not counted.
        state.SetIterationTime(secondsSince(start));
        // Lets the loading finish outside the measured time, so it neither slows the next
        // iteration nor refills the cache after it was cleared.
        strip.list.waitForPictures(60000);
    }
}
BENCHMARK(presetStripReloadCold)->UseManualTime()->Unit(benchmark::kMillisecond);

void presetStripAllShown(benchmark::State& state)
{
    const bool warm = state.range(0) != 0;
    BenchStrip strip(1280);
    // This first load fills the cache, which the warm variant then relies on in every iteration.
    strip.list.reload();
    strip.list.waitForPictures(60000);
    for (auto _ : state)
    {
        if (!warm)
            PresetPictureCache::getInstance().clear();
        const auto start = std::chrono::steady_clock::now();
        strip.list.reload();
        strip.list.waitForPictures(60000);
        // Unlike the reload benchmark, this one includes the wait, so the figure covers the
        // thumbnails' arrival.
        state.SetIterationTime(secondsSince(start));
        int shown = 0;
        for (auto* b : strip.list.thumbnailButtons)
            shown += b->hasPicture() ? 1 : 0;
        // Guards against reporting a good time for a strip on which some of the 100 pictures are
        // missing.
        if (shown != 100)
            state.SkipWithError("not every thumbnail got its picture");
    }
}
BENCHMARK(presetStripAllShown)->Arg(0)->Arg(1)->ArgName("warm")->UseManualTime()->Unit(benchmark::kMillisecond);

void presetStripScrollFrame(benchmark::State& state)
{
    BenchStrip strip(1920);
    strip.list.reload();
    strip.list.waitForPictures(60000);
    auto* scroller = strip.list.scroller;
    // The furthest scroll position, at which the end of the content meets the right edge of the
    // view.
    const int range = scroller->getViewedComponent()->getWidth() - scroller->getViewWidth();
    double worst = 0, total = 0;
    int frames = 0;
    for (auto _ : state)
    {
        // One frame of a sweep across the strip in 60 steps.
        const int x = (frames % 61) * range / 60;
        const auto start = std::chrono::steady_clock::now();
        scroller->setViewPosition(x, 0);
        // The snapshot paints the strip within this call, so the frame's cost is measured without
        // waiting for the message loop.
        const auto image = strip.list.createComponentSnapshot(strip.list.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
        const double t = secondsSince(start);
        state.SetIterationTime(t);
        worst = std::max(worst, t);
        total += t;
        ++frames;
    }
    state.counters["worstFrameMs"] = worst * 1000.0;
    state.counters["meanFrameMs"] = frames > 0 ? total * 1000.0 / frames : 0.0;
}
// The sweep has 61 positions, from 0 to the full range: with a range of 9000, frame 30 stands at
// 4500, frame 60 at 9000 and frame 61 at 0 again. 183 iterations make exactly three sweeps, so the
// mean weighs each position equally.
BENCHMARK(presetStripScrollFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(183);

void presetHoverPanelShown(benchmark::State& state)
{
    BenchStrip strip(1280);
    strip.list.reload();
    strip.list.waitForPictures(60000);
    int i = 0;
    for (auto _ : state)
    {
        // Takes the first ten thumbnails in turn, so consecutive iterations open the panel for
        // different presets.
        auto* button = strip.list.thumbnailButtons[i++ % 10];
        const auto start = std::chrono::steady_clock::now();
        // The event is handed straight to the button, so no real pointer has to move. The call-out
        // must exist when this returns, since the next statement paints it.
        button->mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0,
                                            0, button, button, juce::Time(), {}, juce::Time(), 0, false));
        auto* box = strip.list.hoverPreview.getCallOut();
        const auto image = box->createComponentSnapshot(box->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(image.getPixelAt(0, 0));
        state.SetIterationTime(secondsSince(start));
        // Closes the panel after the time is recorded, so that the next iteration measures a fresh
        // opening.
        strip.list.hoverPreview.close();
    }
}
BENCHMARK(presetHoverPanelShown)->UseManualTime()->Unit(benchmark::kMillisecond);
} // namespace
