// The main component as the window runs it (message loop, render thread,
// document view), without a window peer:
// - settingChangeToShownResult: after the first painting of the 2400 x 1600
//   sample photo, one Alla Prima setting changes (the stroke size, then the
//   layer's render request) and the message loop runs until the whole-document
//   render's result is shown. Wall time from the request to the result shown;
//   counters: max_gap_ms, the longest the message thread was kept from its
//   loop from the request to the result (on a loaded machine mostly waiting
//   for a processor); max_slice_cpu_ms, the most CPU time the message thread
//   spent in one such slice (the work done on it); request_ms, the request.
// - settingChangeDocumentRender: the same change rendered by the document on
//   the calling thread, the render alone.
// - openJpegMessageThread: the time openImage keeps the message thread busy
//   with a 12-megapixel JPEG (decoding, the working image, the brush-direction
//   field, the new stack); the render it starts runs on the render thread and
//   is waited for outside the timing.
#include "PaintingBenchmarkSupport.h"
#include "benchmarks/support/BenchmarkGui.h"

#include <chrono>
#include <ctime>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/GenericAppDocument.h"
#include "app/SxPhotoSaving.h"
#include "app/VelumbraAppComponent.h"

using namespace paintingBenchmarks;

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void startGui()
{
    ensureBenchmarkGui();
    startUp();
}

// CPU time of the calling thread, in milliseconds.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1.0e6;
}

// Runs the message loop in 1 ms slices until the component is idle; the
// longest slice is the longest the loop was kept from running (on a loaded
// machine mostly waiting for a processor), its longest CPU time the most work
// one slice did on the message thread.
bool runUntilIdle(GenericAppComponent& component, double& longestSliceMs, double& longestSliceCpuMs,
                  int timeoutMs = 120000)
{
    const auto start = Clock::now();
    while (component.isRenderInProgress())
    {
        const auto slice = Clock::now();
        const double cpu = threadCpuMilliseconds();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        longestSliceMs = std::max(longestSliceMs, millisecondsSince(slice));
        longestSliceCpuMs = std::max(longestSliceCpuMs, threadCpuMilliseconds() - cpu);
        if (millisecondsSince(start) > timeoutMs)
            return false;
    }
    return true;
}

juce::File writeSamplePhoto(int width, int height, const juce::String& name)
{
    const juce::File file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("velumbra-bench-" + juce::String(juce::Time::getMillisecondCounter()))
                                .getChildFile(name);
    file.getParentDirectory().createDirectory();
    const ImagePtr photo(makeSamplePhoto(width, height, 1, (int)std::thread::hardware_concurrency()));
    savePhotoFile(*photo, file, {});
    return file;
}

std::unique_ptr<VelumbraAppComponent> makeComponent()
{
    SxSystemRandom::setSeed(1);
    seedSharedRandom(1);
    auto component = std::make_unique<VelumbraAppComponent>();
    component->setSize(1024, 601);
    component->initialiseComponent();
    return component;
}

void settingChangeToShownResult(benchmark::State& state)
{
    startGui();
    const juce::File photo = writeSamplePhoto(2400, 1600, "sample.jpg");
    auto component = makeComponent();
    double ignored = 0.0, ignoredCpu = 0.0;
    if (!component->openImage(photo, false) || !runUntilIdle(*component, ignored, ignoredCpu))
    {
        state.SkipWithError("no first painting");
        return;
    }
    VelumbraEffect* effect = findAllaPrima(*component->getDocument());
    if (effect == nullptr)
    {
        state.SkipWithError("no Alla Prima layer");
        return;
    }

    double maxGap = 0.0, maxRequest = 0.0, maxSliceCpu = 0.0;
    for (auto _ : state)
    {
        effect->brushSize = effect->brushSize < 0.5f ? effect->brushSize + 0.05f : effect->brushSize - 0.05f;
        // The request itself runs on the message thread and counts as a gap.
        const auto request = Clock::now();
        effect->requestRender(nullptr);
        maxRequest = std::max(maxRequest, millisecondsSince(request));
        if (!component->isRenderInProgress() || !runUntilIdle(*component, maxGap, maxSliceCpu))
        {
            state.SkipWithError("the change rendered no whole document");
            break;
        }
    }
    state.counters["max_gap_ms"] = std::max(maxGap, maxRequest);
    state.counters["request_ms"] = maxRequest;
    state.counters["max_slice_cpu_ms"] = maxSliceCpu;
    component->shutdownComponent();
    component.reset();
    photo.getParentDirectory().deleteRecursively();
}
BENCHMARK(settingChangeToShownResult)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The same change rendered by the document alone on the calling thread (what
// the render thread does, without the dispatch around it), for comparison.
void settingChangeDocumentRender(benchmark::State& state)
{
    startUp();
    const ImagePtr photo(makeSamplePhoto(2400, 1600, 1, (int)std::thread::hardware_concurrency()));
    auto document = makeDocument(*photo);
    VelumbraEffect* effect = paintingBenchmarks::findAllaPrima(*document);
    if (effect == nullptr || document->renderPreview() == nullptr)
    {
        state.SkipWithError("no first painting");
        return;
    }
    for (auto _ : state)
    {
        effect->brushSize = effect->brushSize < 0.5f ? effect->brushSize + 0.05f : effect->brushSize - 0.05f;
        effect->requestRender(nullptr);
        benchmark::DoNotOptimize(document->renderPreview());
    }
}
BENCHMARK(settingChangeDocumentRender)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void openJpegMessageThread(benchmark::State& state)
{
    startGui();
    // 4243 x 2829, 12 megapixels.
    const juce::File photo = writeSamplePhoto(4243, 2829, "twelve.jpg");
    auto component = makeComponent();
    for (auto _ : state)
    {
        const auto start = Clock::now();
        const bool opened = component->openImage(photo, false);
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
        double ignored = 0.0, ignoredCpu = 0.0;
        if (!opened || !runUntilIdle(*component, ignored, ignoredCpu))
        {
            state.SkipWithError("the photo was not opened");
            break;
        }
    }
    component->shutdownComponent();
    component.reset();
    photo.getParentDirectory().deleteRecursively();
}
BENCHMARK(openJpegMessageThread)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
} // namespace
