// The fixed-ratio crop (preparing a 12 MP photo, one corner-drag step with
// its repaint), building the new-project page, and 20 recommended apps read
// cold from a loopback server.
#include <benchmark/benchmark.h>
#include "benchmarks/support/BenchmarkGui.h"

#include "extras/controls/CropWithAspectController.h"
#include "extras/controls/SxDovoProRecommendedApp.h"
#include "extras/controls/SxNewProjectWizard.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxPlatformFolders.h"
#include "tests/support/SxLoopbackHttpServer.h"
#include "tests/widgets/FakeToolkitHost.h"

namespace
{
// 4240 x 2832 is 12,007,680 pixels. They all have one colour, so the timings say nothing about
// work that depends on picture content. The photo is allocated on the heap and passed to prepare
// as a raw pointer.
SxImageRgbaBytes* photo12mp()
{
    auto* photo = new SxImageRgbaBytes(4240, 2832);
    photo->fill(SxRgbaPixel::fromArgb(255, 120, 160, 90));
    return photo;
}

void cropPrepare12mp(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    SxImageRgbaBytes square(10, 10);
    for (auto _ : state)
    {
        // Filling the photo and constructing the controller stay off the clock. The controller is
        // destroyed at the end of the pass, after timing has resumed, so its teardown is measured
        // along with prepare.
        state.PauseTiming();
        auto* photo = photo12mp();
        CropWithAspectController controller(nullptr);
        state.ResumeTiming();
        controller.prepare(photo, {0, 0, 4240, 2832}, &square);
        benchmark::DoNotOptimize(controller.previewImage.getWidth());
    }
}
BENCHMARK(cropPrepare12mp)->Unit(benchmark::kMillisecond);

void cropCornerDragWithRepaint(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    SxImageRgbaBytes square(10, 10);
    CropWithAspectController controller(nullptr);
    // Prepared once, outside the loop, so that only the press, the drag and the repaint are timed.
    controller.prepare(photo12mp(), {0, 0, 4240, 2832}, &square);
    auto& inside = *controller.insideComponent;
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Each event names its own position as the mouse-down position and reports no drag, so an
    // offset taken from the event alone is zero; movement shows only between one event and the
    // next.
    auto event = [&](float x, float y) {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(source, {x, y}, {}, 1.0f, 0, 0, 0, 0, &inside, &inside, now, {x, y}, now, 1, false);
    };
    // A copy, so that every press and drag is placed from the same corner whatever happens to
    // cropRect meanwhile.
    const auto start = inside.cropRect;
    int step = 0;
    for (auto _ : state)
    {
        inside.mouseDown(event(start.right - 2, start.bottom - 2));
        // The drag ends 28 pixels above the press and 0 to 39 pixels to its left: step 0 at right
        // - 2, step 39 at right - 41, step 40 at right - 2 again. Successive drags therefore never
        // end on the same point.
        inside.mouseDrag(event(start.right - 2 - (float)(step++ % 40), start.bottom - 30));
        const auto image = inside.createComponentSnapshot(inside.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(image.getPixelAt(1, 1));
    }
}
BENCHMARK(cropCornerDragWithRepaint)->Unit(benchmark::kMillisecond);

void newProjectBuildPage(benchmark::State& state)
{
    ensureBenchmarkGui();
    FakeToolkitHost host;
    host.useScratchSettings();
    juce::Array<juce::Image> tips;
    juce::StringArray texts;
    for (int i = 0; i < 4; ++i)
    {
        tips.add(juce::Image(juce::Image::RGB, 680, 477, true));
        texts.add("Tip");
    }
    for (auto _ : state)
    {
        // A new wizard for each pass, as buildPage is to be timed on a page not yet built;
        // construction and destruction are timed too.
        auto wizard = std::make_unique<SxNewProjectWizard>(nullptr, tips, "https://dovomar.example/", texts);
        wizard->setSize(900, 560);
        wizard->buildPage();
        benchmark::DoNotOptimize(wizard->isBuilt());
    }
}
BENCHMARK(newProjectBuildPage)->Unit(benchmark::kMillisecond);

void twentyAppsFromLoopbackCold(benchmark::State& state)
{
    ensureBenchmarkGui();
    SxLoopbackHttpServer server;
    juce::Image icon(juce::Image::RGB, 64, 64, true);
    icon.clear(icon.getBounds(), juce::Colours::orange);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(icon, png);
    SxPropertySet list;
    list.setValue("amountOfRecommendedApps", 20);
    for (int i = 0; i < 20; ++i)
    {
        const juce::String n(i);
        list.setValue("recommendedApp" + n, "/apps/" + n + ".plist");
        SxPropertySet entry;
        entry.setValue("bundleID", "app" + n);
        entry.setValue("productName", "App " + n);
        entry.setValue("IconURL", server.url("/icons/" + n + ".png"));
        server.answer(("/apps/" + n + ".plist").toStdString(), 200, entry.createXml()->toString().toStdString());
        // The body is built from pointer and length because PNG data contains zero bytes, which
        // would cut off a plain C string.
        server.answer(("/icons/" + n + ".png").toStdString(),
                      {200, std::string((const char*)png.getData(), png.getDataSize()), "image/png"});
    }
    // Served only after the loop, once the list holds all twenty recommendedApp entries. With a
    // description and an icon per app the server then has 41 answers.
    server.answer("/apps/list.plist", 200, list.createXml()->toString().toStdString());
    // Folders under this name are deleted below, so it must not be the name of a real application.
    const juce::String appName = "RecommendedAppsBenchmark";
    for (auto _ : state)
    {
        state.PauseTiming();
        // Removing the stored files before each pass is what keeps the load cold.
        SxPlatformFolders::getUserDataFolder(appName).getChildFile("RecommendedApps").deleteRecursively();
        // Declared before the loader, which holds its address, so that it is destroyed after it.
        SxRecommendedAppsList shown;
        state.ResumeTiming();
        SxRecommendedAppsLoader loader(server.hostAndPort(), "/apps/list.plist", appName, "com.dovomar.velumbrapro",
                                       &shown);
        loader.loadRecommendedApps();
        shown.rebuildRows();
        benchmark::DoNotOptimize(shown.getApps().size());
    }
    SxPlatformFolders::getUserDataFolder(appName).deleteRecursively();
}
BENCHMARK(twentyAppsFromLoopbackCold)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
