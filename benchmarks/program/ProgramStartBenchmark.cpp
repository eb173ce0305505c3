// Start-up of the real program, timed on the screen of a virtual X server
// (Xvfb, 1280 x 800) that the benchmark starts itself:
//
// - startToFirstWindowPainted: from starting velumbra_pro with no photo to the
//   first frame in which the window's pixels are on the screen;
// - startWithPhotoToPainting: from starting it on the 2400 x 1600 sample
//   photo to the first frame that shows the finished painting (the screen's
//   final state: the centre of the document view no longer changes). The
//   start-up tips, which a first start shows over the middle of the window,
//   are marked as seen in its settings: the timing is the painting's, not the
//   tips' (which are on the screen long before it).
//
// Every start gets fresh settings and data folders. The screen is read about
// every 5 ms with XGetImage; the figures include that much slack.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "panels/SxInfoWizardController.h"
#include "image/SxImageRgbaBytes.h"
#include "tests/program/ProgramTestSupport.h"

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Reads a rectangle of the root window.
class ScreenReader
{
public:
    explicit ScreenReader(const juce::String& name) : display(XOpenDisplay(name.toRawUTF8())) {}
    ~ScreenReader()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }
    bool isOpen() const { return display != nullptr; }

    // A hash of the rectangle's pixels, and whether any of them is not black
    // (the bare root of Xvfb).
    bool read(int x, int y, int w, int h, juce::uint64& hash, bool& anyLit)
    {
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;
        hash = 1469598103934665603ull;
        anyLit = false;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
            {
                const unsigned long pixel = XGetPixel(image, col, row) & 0xffffff;
                anyLit = anyLit || pixel != 0;
                hash = (hash ^ pixel) * 1099511628211ull;
            }
        XDestroyImage(image);
        return true;
    }

private:
    Display* display;
};

struct Fixture
{
    Fixture() : display(1280, 800), screen(display.getName())
    {
        photo = scratch.file("sample-photo.jpg");
        const std::unique_ptr<SxImageRgbaBytes> image(makeSamplePhoto(2400, 1600, 1));
        savePhotoFile(*image, photo, {});
    }

    // A start of the program with folders of its own; tipsSeen: settings in
    // which the start-up tips were shown before.
    std::unique_ptr<StartedProcess> start(const juce::StringArray& arguments, bool tipsSeen = false)
    {
        const juce::File home = scratch.file("run" + juce::String(++runs));
        home.getChildFile("runtime").createDirectory();
        if (tipsSeen)
        {
            // The settings file as the program writes it.
            juce::XmlElement settings("PROPERTIES");
            auto* value = settings.createNewChildElement("VALUE");
            value->setAttribute("name", SxInfoWizardController::shouldOpenKey("velumbraStartupTips"));
            value->setAttribute("val", juce::String());
            const juce::File folder = home.getChildFile("config/Velumbra Pro");
            if (!folder.createDirectory() || !settings.writeTo(folder.getChildFile("Velumbra Pro.plist")))
                return nullptr;
        }
        chmod(home.getChildFile("runtime").getFullPathName().toRawUTF8(), 0700);
        juce::StringArray argv(arguments);
        argv.insert(0, VELUMBRA_PRO_PROGRAM);
        return std::make_unique<StartedProcess>(
            argv,
            juce::StringArray{"DISPLAY=" + display.getName(), "XDG_CONFIG_HOME=" + home.getFullPathName() + "/config",
                              "XDG_DATA_HOME=" + home.getFullPathName() + "/data",
                              "XDG_CACHE_HOME=" + home.getFullPathName() + "/cache",
                              "XDG_RUNTIME_DIR=" + home.getFullPathName() + "/runtime", "VELUMBRA_SEED=1"},
            home.getChildFile("out.txt"), home.getChildFile("err.txt"));
    }

    VirtualDisplay display;
    ScreenReader screen;
    ScratchFolder scratch{"program-start"};
    juce::File photo;
    int runs = 0;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

void startToFirstWindowPainted(benchmark::State& state)
{
    auto& f = fixture();
    if (!f.screen.isOpen())
    {
        state.SkipWithError("no virtual X server");
        return;
    }
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto program = f.start({});
        double seconds = -1;
        while (seconds < 0 && secondsSince(start) < 30 && program->isRunning())
        {
            juce::uint64 hash = 0;
            bool lit = false;
            if (f.screen.read(0, 0, 1280, 800, hash, lit) && lit)
                seconds = secondsSince(start);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        program->stop();
        if (seconds < 0)
        {
            state.SkipWithError("no window appeared");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void startWithPhotoToPainting(benchmark::State& state)
{
    auto& f = fixture();
    if (!f.screen.isOpen())
    {
        state.SkipWithError("no virtual X server");
        return;
    }
    for (auto _ : state)
    {
        const auto start = Clock::now();
        auto program = f.start({f.photo.getFullPathName()}, true);
        if (program == nullptr)
        {
            state.SkipWithError("the settings could not be written");
            return;
        }
        // The centre of the document view of a 1024 x 601 window centred on the screen.
        std::vector<std::pair<double, juce::uint64>> frames;
        double stableSince = 0;
        while (secondsSince(start) < 60 && program->isRunning())
        {
            juce::uint64 hash = 0;
            bool lit = false;
            if (!f.screen.read(440, 280, 160, 160, hash, lit))
                break;
            const double now = secondsSince(start);
            if (frames.empty() || frames.back().second != hash)
            {
                frames.emplace_back(now, hash);
                stableSince = now;
            }
            if (lit && now - stableSince > 4.0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        program->stop();
        if (frames.empty() || secondsSince(start) >= 60)
        {
            state.SkipWithError("the painting did not settle on the screen");
            return;
        }
        state.SetIterationTime(frames.back().first);
        state.counters["frames"] = (double)frames.size();
    }
}
} // namespace

BENCHMARK(startToFirstWindowPainted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(startWithPhotoToPainting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
