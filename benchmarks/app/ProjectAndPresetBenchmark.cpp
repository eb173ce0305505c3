// Projects and presets with the product's component and its real effects:
// - projectSave12MP: saveProjectTo of a 12-megapixel document (the
//   "Saving Project..." window's worker: stack, colours, the compressed
//   full-size photo, the preview, the write, sync and rename).
// - projectOpen12MP: openProject of that file until the painting is shown.
// - presetApplyToRender: timer 300's action (applyPresetFile of a whole-stack
//   preset) until the render it requests has been shown.
// - factoryInstall: installFactoryPresetFiles into an empty folder (the
//   first start).
// Counter peak_rss_mib: the process's peak resident memory after the run.
#include "PaintingBenchmarkSupport.h"

#include <chrono>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/FactoryPresets.h"
#include "app/SxPhotoSaving.h"
#include "app/VelumbraAppComponent.h"
#include "benchmarks/support/BenchmarkGui.h"

using namespace paintingBenchmarks;

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// VmHWM is the kernel's high-water mark of resident memory, given in kB, hence the division:
// 2097152 kB becomes 2048. getDoubleValue reads the leading number and ignores the unit after it.
// Standing in this unnamed namespace, the function hides the one of the same name in
// paintingBenchmarks for the calls below. The result is 0 when the line is not found.
double peakResidentMiB()
{
    const juce::StringArray lines = juce::StringArray::fromLines(juce::File("/proc/self/status").loadFileAsString());
    for (const juce::String& line : lines)
        if (line.startsWith("VmHWM:"))
            return line.fromFirstOccurrenceOf(":", false, false).trim().getDoubleValue() / 1024.0;
    return 0.0;
}

// The name takes a millisecond counter once, on the first call, so the benchmarks of one process
// share the folder and later ones find the photo and project left by earlier ones. Creating the
// directory again when it exists changes nothing.
juce::File projectBenchmarkFolder()
{
    static const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                         .getChildFile("velumbra-files-bench-" +
                                                       juce::String(juce::Time::getMillisecondCounter()));
    folder.createDirectory();
    return folder;
}

// Runs the message loop in slices of 1 ms instead of sleeping, so that callbacks queued for this
// thread are delivered while the render is in progress. Returns true at once if nothing is
// rendering, so the render has to be started before the call. Gives up with false once 300 seconds
// have passed.
bool waitForPainting(GenericAppComponent& component)
{
    const auto start = Clock::now();
    while (component.isRenderInProgress())
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        if (secondsSince(start) > 300.0)
            return false;
    }
    return true;
}

// The product's component with a 12-megapixel photo painted.
std::unique_ptr<VelumbraAppComponent> makePaintedComponent()
{
    ensureBenchmarkGui();
    startUp();
    // Both random sources are seeded before the component exists, as makeDocument does for the
    // other benchmarks, so that each run starts from the same state.
    SxSystemRandom::setSeed(1);
    seedSharedRandom(1);
    const juce::File photo = projectBenchmarkFolder().getChildFile("twelve.png");
    // 4243 x 2829 gives 12,003,447 pixels. Making and encoding the photo is needed once per
    // folder; the next benchmark in the process opens the same file.
    if (!photo.existsAsFile())
    {
        const ImagePtr image(makeSamplePhoto(4243, 2829, 1, (int) std::thread::hardware_concurrency()));
        savePhotoFile(*image, photo, {});
    }
    auto component = std::make_unique<VelumbraAppComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    // Null stands for a photo that did not open as well as for a painting that took too long, so
    // callers test the result before using it.
    if (!component->openImage(photo, false) || !waitForPainting(*component))
        return nullptr;
    return component;
}

void projectSave12MP(benchmark::State& state)
{
    auto component = makePaintedComponent();
    if (component == nullptr)
    {
        state.SkipWithError("no painting");
        return;
    }
    const juce::File project = projectBenchmarkFolder().getChildFile("twelve.dovp");
    // Each save goes to the same path, so iterations after the first replace an existing project.
    // The size counter is read after the last one.
    for (auto _ : state)
        if (!component->saveProjectTo(project))
            state.SkipWithError("not saved");
    state.counters["file_mib"] = (double) project.getSize() / (1024.0 * 1024.0);
    state.counters["peak_rss_mib"] = peakResidentMiB();
    component->shutdownComponent();
}
BENCHMARK(projectSave12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void projectOpen12MP(benchmark::State& state)
{
    auto component = makePaintedComponent();
    const juce::File project = projectBenchmarkFolder().getChildFile("twelve.dovp");
    // Reuses the project that projectSave12MP left in the shared folder. When this benchmark runs
    // alone, through a filter, it saves one itself, outside the timed loop.
    if (component == nullptr || (!project.existsAsFile() && !component->saveProjectTo(project)))
    {
        state.SkipWithError("no project");
        return;
    }
    for (auto _ : state)
    {
        // The timed span covers the opening and the wait for the painting, so it includes up to
        // about one 1 ms slice of polling.
        component->openProject(project);
        if (!waitForPainting(*component))
            state.SkipWithError("not painted");
    }
    state.counters["peak_rss_mib"] = peakResidentMiB();
    component->shutdownComponent();
}
BENCHMARK(projectOpen12MP)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void presetApplyToRender(benchmark::State& state)
{
    auto component = makePaintedComponent();
    juce::String problem;
    // The preset is written from the component's own painted stack, so applying it needs no file
    // from elsewhere.
    if (component == nullptr || !component->writePreset("Benchmark look", 0, problem))
    {
        state.SkipWithError("no preset");
        return;
    }
    const juce::File preset = component->getUserPresetFolder().getChildFile("Benchmark look.pre");
    for (auto _ : state)
    {
        if (!component->applyPresetFile(preset) || !waitForPainting(*component))
            state.SkipWithError("not applied");
    }
    // The preset lies in the user preset folder, not the benchmark's temporary one, so it is
    // removed here.
    preset.deleteFile();
    component->shutdownComponent();
}
BENCHMARK(presetApplyToRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void factoryInstall(benchmark::State& state)
{
    startUp();
    const juce::File folder = projectBenchmarkFolder().getChildFile("EffectPresets");
    int written = 0;
    for (auto _ : state)
    {
        // Removing the previous installation is left out of the time. Without it, iterations after
        // the first would meet the files already there. The folder itself goes too, so the install
        // starts with no folder at all.
        state.PauseTiming();
        folder.deleteRecursively();
        state.ResumeTiming();
        written = installFactoryPresetFiles(folder, false);
    }
    // The count comes from the last iteration, not a sum over all of them.
    state.counters["files"] = written;
}
BENCHMARK(factoryInstall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
} // namespace
