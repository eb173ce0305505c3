// Pictures of the main component as the window shows it, painted without a
// window from the real component, document and effects:
//   velumbra_app_snapshots OUTPUT_FOLDER [--seed N] [FILTER]
// runs every registered scene (or those whose name contains FILTER); each
// writes its pictures at 1x and 2x.
#include <iostream>

#include "app/AppStartup.h"
#include "app/SxPhotoSaving.h"
#include "app/SxSamplePhoto.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "foundation/SxSystemRandom.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "widgets/SxSlider.h"

// Static registration objects in the scene files fill one shared list before main starts, and main
// walks that list, passing the output folder and seed to each scene whose name matches. A scene
// typically builds a component with the helpers here, opens the sample photo, pumps the message
// loop until rendering ends and then saves its pictures. The failure counts that the scenes return
// are summed into the exit code.
std::vector<AppSnapshotScene>& appSnapshotScenes()
{
    // Built on the first call, so a registration in another source file finds a live list whatever
    // order the static objects are initialised in.
    static std::vector<AppSnapshotScene> scenes;
    return scenes;
}

int writeAppSnapshot(juce::Component& component, const juce::File& folder, const juce::String& name)
{
    int failed = 0;
    for (int scale : {1, 2})
    {
        const auto file = folder.getChildFile(name + "@" + juce::String(scale) + "x.png");
        file.getParentDirectory().createDirectory();
        // The scale multiplies the pixels and leaves the layout alone: a 1024 x 601 component
        // gives 2048 x 1202 at scale 2.
        const auto image = component.createComponentSnapshot(component.getLocalBounds(), true, (float)scale);
        // A juce::FileOutputStream appends to an existing file, so without the deletion a second
        // run would leave the old picture at the front.
        file.deleteFile();
        juce::FileOutputStream out(file);
        juce::PNGImageFormat png;
        const bool written = out.openedOk() && png.writeImageToStream(image, out);
        std::cout << (written ? "wrote " : "could not write ") << file.getFullPathName() << "\n";
        failed += written ? 0 : 1;
    }
    return failed;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (!done())
    {
        // The unsigned subtraction gives the right elapsed time even when the millisecond counter
        // wraps to zero during the wait.
        if (juce::Time::getMillisecondCounter() - start > (juce::uint32)timeoutMs)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }
    return true;
}

juce::File sampleSnapshotPhoto(const juce::File& folder, int seed)
{
    const juce::File photo = folder.getChildFile("sample-photo.jpg");
    // A photo already in the folder is returned whatever the seed, so another seed changes the
    // photo only in a folder without one.
    if (!photo.existsAsFile())
    {
        SxImageRgbaBytes* sample = makeSamplePhoto(2400, 1600, seed, juce::SystemStats::getNumCpus());
        savePhotoFile(*sample, photo, {});
        sample->release();
    }
    return photo;
}

std::unique_ptr<VelumbraAppComponent> makeSnapshotMainComponent()
{
    auto component = std::make_unique<VelumbraAppComponent>();
    component->setSize(1024, 601);
    component->initialiseComponent();
    return component;
}

std::unique_ptr<VelumbraAppComponent> makeSnapshotWindowContent(int width, int height)
{
    auto component = std::make_unique<VelumbraAppComponent>();
    component->initialiseComponent();
    if (auto* settings = component->getSettings())
    {
        settings->setValue("PresetManagerOpened", true);
        settings->setValue("effectControlComponentOpened", true);
    }
    component->buildUserInterface();
    component->setTooltips();
    component->setSize(width, height);
    component->onStartupComplete();
    // The condition never holds, so this just runs the message loop for about 800 ms; the false
    // result is expected and ignored.
    pumpUntil([] { return false; }, 800);
    return component;
}

bool paintSampleSnapshotPhoto(VelumbraAppComponent& component, const juce::File& folder, int seed)
{
    // A failed open skips the wait; otherwise rendering gets up to five minutes.
    if (!component.openImage(sampleSnapshotPhoto(folder, seed), false) ||
        !pumpUntil([&] { return !component.isRenderInProgress(); }, 300000))
    {
        std::cerr << "the sample photo could not be painted\n";
        return false;
    }
    return true;
}

std::unique_ptr<VelumbraAppComponent> makePaintedSnapshotComponent(const juce::File& folder, int seed)
{
    auto component = makeSnapshotMainComponent();
    if (!paintSampleSnapshotPhoto(*component, folder, seed))
        return nullptr;
    component->getDocumentViewComponent()->fitToWindow(false);
    return component;
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: velumbra_app_snapshots OUTPUT_FOLDER [--seed N] [FILTER]\n";
        return 2;
    }
    // An absolute argument replaces the working directory; a relative one is resolved against it.
    const juce::File folder = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    int seed = 1;
    juce::String filter;
    for (int i = 2; i < argc; ++i)
    {
        if (juce::String(argv[i]) == "--seed" && i + 1 < argc)
            seed = juce::String(argv[++i]).getIntValue();
        else
            filter = argv[i];
    }
    if (!folder.createDirectory())
        return 1;

    juce::ScopedJuceInitialiser_GUI gui;
    int failed = 0;
    {
        const ScopedAppStartup startup;
        for (auto& scene : appSnapshotScenes())
        {
            if (filter.isNotEmpty() && !scene.name.contains(filter))
                continue;
            // Reseeding before each scene keeps its random numbers independent of the scenes run
            // earlier, so a filtered run starts from the same state.
            SxSystemRandom::setSeed(seed);
            seedSharedRandom(seed);
            failed += scene.write(folder, seed);
        }
    }
    // Runs after the startup object's scope has closed but while JUCE is still initialised.
    SxSliderLookAndFeel::releaseSharedInstance();
    // The count is reduced to 0 or 1 because many systems keep only eight bits of an exit code,
    // where 256 failures would read as success.
    return failed == 0 ? 0 : 1;
}
