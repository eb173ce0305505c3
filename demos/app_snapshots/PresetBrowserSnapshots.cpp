// The preset browser along the bottom of a main component: 100 generated
// presets with painted thumbnails at the start of the strip and scrolled,
// favourites first, layered badges, the edit and delete-only modes, the hover
// panel, the selection frame, an empty category, a long name, the closed
// panel with its show button, and the category form with the tabs
// "Projects, a2, A10, b" (preset-browser/*).
#include <iostream>

#include "app/FactoryPresets.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "demos/snapshots/SnapshotToolkitHost.h"
#include "panels/PresetBrowserHost.h"
#include "panels/PresetManagerCategory.h"
#include "panels/PresetThumbnailReader.h"
#include "tests/support/PresetFileFixtures.h"
#include "widgets/SxScroller.h"

namespace
{
// Writes preset files to disk, opens the preset panel over them and photographs it in one state
// after another. browserSceneData empties a folder, writeSnapshotPreset fills it with painted
// pictures, and BrowserScene then builds the host, a dark canvas and the opened panel on that
// folder. The presets are written before the scene is built, and settle or finishFades runs before
// a picture so that no half-finished fade shows. Steps within one block share a panel, so each
// starts from the state the last one left.
constexpr int browserSceneWidth = 1280, browserSceneHeight = 420, browserPanelHeight = 145;

// A small landscape painted in strokes: sky, hills, a sun and a field of
// dabs, so that a thumbnail reads as a painting.
juce::Image paintedPresetPicture(int index)
{
    // The seed depends on the index alone, so a given index paints the same picture on every run.
    juce::Random random((juce::int64)(index + 1) * (juce::int64)0x5DEECE66DLL + 0x2545F491LL);
    // The first values of a linear generator follow its seed closely, so three are dropped before
    // the hue is drawn.
    for (int warm = 0; warm < 3; ++warm)
        random.nextInt();
    const int side = 400;
    juce::Image image(juce::Image::RGB, side, side, true);
    juce::Graphics g(image);
    const float hue = random.nextFloat();
    const auto sky = juce::Colour::fromHSV(hue, 0.35f, 0.92f, 1.0f);
    // fmod wraps the hue back into range: 0.8 + 0.35 = 1.15 becomes 0.15.
    const auto land = juce::Colour::fromHSV(std::fmod(hue + 0.35f, 1.0f), 0.55f, 0.55f, 1.0f);
    g.setGradientFill(juce::ColourGradient(sky, 0, 0, sky.darker(0.4f), 0, side * 0.6f, false));
    g.fillAll();
    g.setColour(juce::Colour::fromHSV(0.12f, 0.7f, 1.0f, 0.9f));
    g.fillEllipse(60.0f + random.nextFloat() * 240.0f, 40.0f, 70.0f, 70.0f);
    for (int layer = 0; layer < 3; ++layer)
    {
        juce::Path hill;
        // The hills start at heights of 180, 240 and 300 and swing 30 either way. Each is painted
        // over the one before, lower and darker, so the last looks nearest.
        const float base = side * (0.45f + layer * 0.15f);
        hill.startNewSubPath(0, (float)side);
        for (int x = 0; x <= side; x += 20)
            hill.lineTo((float)x, base + std::sin(x * 0.015f + layer * 2.0f + hue * 6.0f) * 30.0f);
        hill.lineTo((float)side, (float)side);
        hill.closeSubPath();
        g.setColour(land.darker(layer * 0.35f));
        g.fillPath(hill);
    }
    // Brush strokes over everything, following a gentle flow.
    for (int i = 0; i < 900; ++i)
    {
        const float x = random.nextFloat() * side, y = random.nextFloat() * side;
        // The colour is read from the picture as painted so far, earlier dabs included, so a
        // stroke carries on what lies under it. The remainder keeps the position within 0 to 399.
        const auto under = image.getPixelAt((int)x % side, (int)y % side);
        const float angle = std::sin(y * 0.02f + hue * 4.0f) * 0.6f;
        const float length = 14.0f + random.nextFloat() * 18.0f;
        // The hue moves by at most 0.04 either way and the brightness is scaled by 0.85 to 1.15,
        // so the dabs vary but the landscape stays readable.
        g.setColour(under.withRotatedHue((random.nextFloat() - 0.5f) * 0.08f)
                        .withMultipliedBrightness(0.85f + random.nextFloat() * 0.3f)
                        .withAlpha(0.75f));
        g.drawLine(x, y, x + std::cos(angle) * length, y + std::sin(angle) * length, 4.0f + random.nextFloat() * 4.0f);
    }
    return image;
}

// Writes a preset as the shell does: "VER3", the picture's offset and
// length, a settings stream, the 400 x 400 JPEG.
void writeSnapshotPreset(const juce::File& file, int index)
{
    writeFixturePreset(file, presetFixtureJpeg(paintedPresetPicture(index), 0.85f));
}

// Passes window and modal requests on to the toolkit and answers the rest from its own fields or
// with fixed values: a working image is present and one effect is in use. The toolkit is held by
// reference and must outlive any call made through this host.
class SnapshotPresetHost : public PresetBrowserHost
{
public:
    // toolkit serves the main component and modal display; it may be built
    // after this host.
    SnapshotPresetHost(const juce::File& folder, SxToolkitHost& toolkit) : folder(folder), toolkit(toolkit) {}
    juce::Component* getMainComponent() override { return toolkit.getMainComponent(); }
    juce::Component* getMainWindow() override { return toolkit.getMainWindow(); }
    juce::Component* getDocumentView() override { return toolkit.getDocumentView(); }
    void showModal(juce::Component* component, bool alertSound) override { toolkit.showModal(component, alertSound); }
    void endModal(juce::Component* component) override { toolkit.endModal(component); }
    bool hasWorkingImage() override { return true; }
    juce::PropertiesFile* getSettings() override { return settings.get(); }
    juce::File getUserDataFolder() override { return folder; }
    juce::Array<Effect> getCurrentEffects() override
    {
        juce::Array<Effect> effects;
        effects.add({"Brushed", "Brushed"});
        return effects;
    }
    bool showsProjectsCategory() const override { return projects; }

    juce::File folder;
    SxToolkitHost& toolkit;
    bool projects = false;
    // Null until BrowserScene creates it, which happens before the panel is built.
    std::unique_ptr<juce::PropertiesFile> settings;
};

// The main component of a scene: a dark canvas area with the panel open at
// its bottom edge.
struct BrowserScene
{
    // Members are built in the order they are declared: host, main, toolkit, panel. The host
    // therefore receives a toolkit that isn't constructed yet, which works because its constructor
    // only binds the reference. The toolkit in turn gets a main component that already exists.
    explicit BrowserScene(const juce::File& data, bool category = false)
        : host(data, toolkit), toolkit(main, nullptr)
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        // The settings file lies in the scene's own data folder, which browserSceneData has
        // emptied, so no settings carry over from an earlier run.
        host.settings = std::make_unique<juce::PropertiesFile>(data.getChildFile("settings.xml"), options);
        toolkit.store = nullptr;
        main.setSize(browserSceneWidth, browserSceneHeight);
        if (category)
        {
            auto* c = new PresetManagerCategory(host);
            c->setShowsProjectsCategory(true);
            // Both the panel and the host are told about the projects category before build runs.
            host.projects = true;
            panel.reset(c);
        }
        else
            panel = std::make_unique<PresetManager>(host);
        main.addAndMakeVisible(*panel);
        panel->setComponentID("presetControlComponent");
        // Built closed below the edge and opened, as the main component does.
        panel->setBounds(0, browserSceneHeight, browserSceneWidth, browserPanelHeight);
        panel->build();
        panel->openPanel();
        // The timer callback is called by hand and the animations are sent straight to their end
        // positions, so the panel is open without running the message loop.
        panel->timerCallback(PresetManager::openTimer);
        panel->animator.cancelAllAnimations(true);
    }

    // The panel goes first, while the host, canvas and toolkit it was built on still exist.
    ~BrowserScene() { panel.reset(); }

    void settle()
    {
        // Pictures come first, so that a fade begun by a late thumbnail is also finished by the
        // next call.
        panel->presetList->waitForPictures(20000);
        panel->presetList->finishFades();
        panel->animator.cancelAllAnimations(true);
    }

    struct Canvas : public juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(40, 40, 40)); }
    };

    SnapshotPresetHost host;
    Canvas main;
    SnapshotToolkitHost toolkit;
    std::unique_ptr<PresetManager> panel;
};

juce::File browserSceneData(const juce::File& folder, const juce::String& name)
{
    auto data = folder.getChildFile("preset-browser-data").getChildFile(name);
    // Leftovers from an earlier run would otherwise appear as extra presets.
    data.deleteRecursively();
    data.createDirectory();
    return data;
}

void writeHundredPresets(const juce::File& data)
{
    const auto presets = data.getChildFile("EffectPresets");
    // The factory presets the program carries, then ours.
    installFactoryPresetFiles(presets, true);
    for (int i = 1; i <= 100; ++i)
    {
        const juce::String name = "Style " + juce::String(i);
        // Every ninth preset gets the other extension: 9, 18 and so on up to 99, which makes 11
        // .prel files and 89 .pre files.
        writeSnapshotPreset(presets.getChildFile(name + (i % 9 == 0 ? ".prel" : ".pre")), i);
    }
    // Index 500 lies outside 1 to 100, so this preset is painted from a seed of its own.
    writeSnapshotPreset(data.getChildFile("Layer_Presets").getChildFile("Two Layers.pre"), 500);
}

int writeBrowserScenes(const juce::File& folder, int)
{
    int failures = 0;
    {
        const auto data = browserSceneData(folder, "hundred");
        writeHundredPresets(data);
        BrowserScene scene(data);
        scene.settle();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/start");

        auto* strip = scene.panel->presetList->scroller;
        // Half the content's width brings the middle of the strip to the left edge. The position
        // goes back to 0 afterwards for the pictures that follow.
        strip->setViewPosition(strip->getViewedComponent()->getWidth() / 2, 0);
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/scrolled");
        strip->setViewPosition(0, 0);

        auto& list = *scene.panel->presetList;
        // The names carry no extension and are not in numeric order. Style 18 is one of the .prel
        // files, so the favourites mix both kinds.
        list.favourites.addArray({"Style 42", "Style 7", "Style 18"});
        list.saveFavourites();
        list.reload();
        scene.settle();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/favourites");

        list.toggleEditMode();
        list.finishFades();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/edit");
        list.toggleEditMode();
        list.finishFades();
        // Set between leaving edit mode and entering it again, so that the second entry is made
        // with the flag on.
        list.deleteOnlyMode = true;
        list.toggleEditMode();
        list.finishFades();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/delete-only");
        list.toggleEditMode();
        list.finishFades();

        list.gestureConsumed = false; // a new press starts a gesture
        list.buttonClicked(list.thumbnailButtons[4]);
        list.finishFades();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/frame");

        auto* hovered = list.thumbnailButtons[6];
        // The event is made up and passed straight to the button, so the result doesn't depend on
        // where the real pointer is.
        hovered->mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0,
                                             0, 0, hovered, hovered, juce::Time(), {}, juce::Time(), 0, false));
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/hover");
        list.hoverPreview.close();
    }
    {
        const auto data = browserSceneData(folder, "empty");
        data.getChildFile("EffectPresets").createDirectory();
        BrowserScene scene(data);
        scene.settle();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/empty");

        // Closing mirrors the opening in BrowserScene: the timer callback is called by hand and
        // the animation is finished at once.
        scene.panel->closePanel();
        scene.panel->timerCallback(PresetManager::closeTimer);
        scene.panel->animator.cancelAllAnimations(true);
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/closed");
    }
    {
        const auto data = browserSceneData(folder, "long-name");
        writeSnapshotPreset(data.getChildFile("EffectPresets").getChildFile("A Very Long Preset Name For Evening Light.pre"), 3);
        writeSnapshotPreset(data.getChildFile("EffectPresets").getChildFile("Short.pre"), 4);
        BrowserScene scene(data);
        scene.settle();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/long-name");
    }
    {
        const auto data = browserSceneData(folder, "categories");
        const auto root = data.getChildFile("EffectPresets");
        int n = 0;
        // The folders are created out of order, so the order of the tabs comes from the program
        // and not from here. The counter runs on across folders, giving the 16 presets indices 200
        // to 215 and so different seeds.
        for (auto name : {"Projects", "b", "A10", "a2"})
            for (int i = 0; i < 4; ++i)
                writeSnapshotPreset(root.getChildFile(name).getChildFile(juce::String(name) + " look " + juce::String(i) + ".pre"), 200 + n++);
        BrowserScene scene(data, true);
        scene.settle();
        failures += writeAppSnapshot(scene.main, folder, "preset-browser/categories");
    }
    return failures;
}

AppSnapshotRegistration presetBrowserScenes("preset-browser", writeBrowserScenes);
} // namespace
