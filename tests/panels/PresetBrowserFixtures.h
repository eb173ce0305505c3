/*
 * Lets the preset image list run without the application and records what it asks for and reports.
 * The list is given FakePresetBrowserHost for services and RecordingPresetCallback for its
 * reports; each appends lines to its own log, so tests can compare text in call order. Several
 * answers come from public fields that a test sets before the action. PresetListFixture joins
 * these with a list: show() sizes and loads it, and thumbnails are looked up after that.
 */
#pragma once

// Fakes of the main component for the preset browser: the toolkit host (a
// window-sized main component, modal records, a scratch settings store) and
// the browser's own host (a scratch user data folder, an image switch, the
// effects of the current group, records of overlays, projects and questions),
// plus preset files written the way the shell writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "panels/PresetBrowserHost.h"
#include "panels/PresetImageList.h"
#include "panels/PresetManager.h"
#include "tests/support/PresetFileFixtures.h"
#include "tests/support/ScratchFolder.h"
#include "tests/widgets/FakeToolkitHost.h"

class FakePresetBrowserHost : public PresetBrowserHost
{
public:
    // The toolkit is kept by reference and has to outlive this host. Scratch settings are switched
    // on here, before a list can ask for them.
    explicit FakePresetBrowserHost(FakeToolkitHost& toolkit) : toolkit(toolkit) { toolkit.useScratchSettings(); }

    juce::Component* getMainComponent() override { return toolkit.getMainComponent(); }
    juce::Component* getMainWindow() override { return toolkit.getMainWindow(); }
    juce::Component* getDocumentView() override { return toolkit.getDocumentView(); }
    void showModal(juce::Component* component, bool alertSound) override { toolkit.showModal(component, alertSound); }
    void endModal(juce::Component* component) override { toolkit.endModal(component); }

    bool hasWorkingImage() override { return imageOpen; }
    juce::PropertiesFile* getSettings() override { return toolkit.getSettings(); }
    juce::File getUserDataFolder() override { return data.folder; }
    bool usesLayerStack() const override { return layered; }
    juce::Array<Effect> getCurrentEffects() override { return effects; }
    // With no effects it gives an empty name instead of reading element 0.
    juce::String getFirstEffectCategoryName() override { return effects.isEmpty() ? "" : effects[0].categoryName; }
    void showSavePresetDialog() override { log.add("showSavePresetDialog"); }
    bool showsProjectsCategory() const override { return projects; }
    void showActivityOverlay(const juce::String& text, bool, bool) override { log.add("overlay " + text); }
    void removeActivityOverlay() override { log.add("removeOverlay"); }
    void saveProjectFile(const juce::File& file) override
    {
        log.add("writeProject " + file.getFileName());
        // The running number makes each save differ: the first writes "project 1", the second
        // "project 2", so a test can tell that a file was written again.
        file.replaceWithText("project " + juce::String(++projectWrites));
    }
    void openProject(const juce::File& file) override { log.add("openProject " + file.getFileName()); }
    void askOkCancel(const juce::String& title, const juce::String&, std::function<void(bool)> answer) override
    {
        log.add("ask " + title);
        // Answers before returning, so whatever the answer sets off is logged after the question.
        answer(answerOk);
    }

    juce::File presetFolder() const { return data.folder.getChildFile("EffectPresets"); }
    juce::File layerPresetFolder() const { return data.folder.getChildFile("Layer_Presets"); }

    FakeToolkitHost& toolkit;
    ScratchFolder data{"presetbrowser"};
    bool imageOpen = true;
    bool layered = true;
    bool projects = false;
    bool answerOk = true;
    int projectWrites = 0;
    juce::Array<Effect> effects;
    juce::StringArray log;
};

// Records every report of the browser, one line each.
class RecordingPresetCallback : public PresetManagerCallback, public PresetImageListCallback
{
public:
    void presetChosen(const juce::File& preset) override { log.add("chosen " + preset.getFileName()); }
    void presetsChanged() override { log.add("changed"); }
    // Logs another word than the overload without a file, so a deletion and a plain change can be
    // told apart.
    void presetsChanged(const juce::File& deleted) override { log.add("deleted " + deleted.getFileName()); }
    void randomizeCurrentEffect() override { log.add("randomize"); }
    void effectChosen(int index) override { log.add("effect " + juce::String(index)); }
    juce::StringArray getCategoryNames() override { return groups; }
    void categoryChosen(int group, int effect, bool) override
    {
        log.add("category " + juce::String(group) + " " + juce::String(effect));
    }
    void presetPreviewsInvalidated(int index, int, bool) override { log.add("invalidated " + juce::String(index)); }
    bool isRenderInProgress() override { return busy; }

    juce::StringArray groups;
    juce::StringArray log;
    // A render or a save holds the document's stack.
    bool busy = false;
};

// A square picture that reads as a painting: soft colour fields and strokes.
inline juce::Image presetFixturePicture(int side, juce::Colour base)
{
    juce::Image image(juce::Image::RGB, side, side, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(base, 0.0f, 0.0f, base.withRotatedHue(0.3f), (float)side, (float)side,
                                           false));
    g.fillAll();
    // Seeded from size and colour, so the same arguments repeat the same picture. The order of the
    // random calls below is part of that.
    juce::Random random(side * 7 + (int)base.getARGB());
    for (int i = 0; i < 40; ++i)
    {
        g.setColour(base.withRotatedHue(random.nextFloat()).withAlpha(0.5f));
        const float x = random.nextFloat() * side, y = random.nextFloat() * side;
        // Strokes scale with the side: at 64 one runs 12.8 to the right and 3.2 down, 1.92 thick.
        g.drawLine(x, y, x + side * 0.2f, y + side * 0.05f, side * 0.03f);
    }
    return image;
}

inline juce::File writeFixturePreset(const juce::File& file, juce::Colour colour = juce::Colours::teal)
{
    // The JPEG argument selects the other overload, not this one again.
    return writeFixturePreset(file, presetFixtureJpeg(presetFixturePicture(64, colour)));
}

// The names (without extension) of a list's thumbnails from left to right.
inline juce::StringArray presetFixtureShownOrder(PresetImageList& list)
{
    // A copy, so sorting by position leaves the list's own array in its order.
    auto buttons = list.thumbnailButtons;
    std::sort(buttons.begin(), buttons.end(),
              [](juce::Component* a, juce::Component* b) { return a->getX() < b->getX(); });
    juce::StringArray names;
    for (auto* b : buttons)
        names.add(b->presetFile.getFileNameWithoutExtension());
    return names;
}

// Just the component's own flag counts: one that lets its children take clicks but takes none
// itself gives false.
inline bool presetFixtureTakesClicks(const juce::Component* c)
{
    bool self = false, children = false;
    c->getInterceptsMouseClicks(self, children);
    return self;
}

// A press or drag of the main mouse source on a component: down at from,
// now at to.
inline juce::MouseEvent presetFixtureMouse(juce::Component& component, juce::Point<float> from,
                                           juce::Point<float> to)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    // Press and event share one time, and the drag flag is false even when from and to differ, so
    // the event shows no hold time.
    return juce::MouseEvent(source, to, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                            &component, &component, now, from, now, 1, false);
}

// The browser's fakes and a list placed as the panel places it.
class PresetListFixture : public testing::Test
{
protected:
    // Loads nothing yet, so a test can write presets and change the host's fields before show().
    PresetListFixture()
    {
        list.setName("fixtureList");
        list.presetCallback = &callback;
    }

    void show()
    {
        // Set before reload(), so the list already has its size when it loads.
        list.setBounds(0, 0, 1200, 113);
        list.reload();
    }

    // Gives null when no thumbnail has that name, so check the result before using it.
    PresetImageListButton* thumbnailNamed(const juce::String& name)
    {
        for (auto* b : list.thumbnailButtons)
            if (b->presetFile.getFileNameWithoutExtension() == name)
                return b;
        return nullptr;
    }

    // Icons and thumbnails are paired by component name, so this relies on both carrying the same
    // one; null when no icon matches.
    juce::Component* iconOf(const juce::Array<juce::Component*>& icons, PresetImageListButton* thumbnail)
    {
        for (auto* icon : icons)
            if (icon->getName() == thumbnail->getName())
                return icon;
        return nullptr;
    }

    void longPress(PresetImageListButton* thumbnail)
    {
        const auto e = presetFixtureMouse(*thumbnail, {10, 10}, {10, 10});
        list.mouseDown(e);
        // Called by hand instead of waiting for the timer. No mouseUp follows, so the press is
        // still open on return.
        list.timerCallback(PresetImageList::longPressTimer);
    }

    // The order of these members matters: the list is destroyed first, while the callback and host
    // it was given still exist, and the host goes before the toolkit it refers to.
    FakeToolkitHost toolkit;
    FakePresetBrowserHost host{toolkit};
    RecordingPresetCallback callback;
    PresetImageList list{host, "presetImageList", false};
};
