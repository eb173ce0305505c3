// Projects and presets: the two naming dialogs of "Save Preset" and "Save
// selected Layer(s) as Preset" come to rest over the painting
// (preset-save-dialog, preset-layers-save-dialog), the "Too Many Layers"
// alert (too-many-layers) and the "Saving Project..." box while a project is
// written (saving-project).
#include <iostream>

#include "app/PresetsFeature.h"
#include "app/VelumbraAppComponent.h"
#include "demos/app_snapshots/AppSnapshots.h"
#include "widgets/SxActivity.h"
#include "widgets/SxNamingDialog.h"

namespace
{
// Opens the sample photo in a full main component, brings up one dialog or box and photographs the
// component with it. The subclass makes showTooManyLayersAlert callable from here. The naming and
// alert scenes run the message loop until the dialog has come to rest, then delete it. The saving
// scene is held inside runThread instead, so a timer callback takes the picture and then lets the
// window's thread finish.
class PresetSceneComponent : public VelumbraAppComponent
{
  public:
    using GenericAppComponent::showTooManyLayersAlert;
};

std::unique_ptr<PresetSceneComponent> makePresetSceneComponent(const juce::File& folder, int seed)
{
    auto component = std::make_unique<PresetSceneComponent>();
    component->setSize(1280, 800);
    component->initialiseComponent();
    component->buildUserInterface();
    // The wait for the render runs only if the photo opened. Either failure is just printed, and
    // the component is returned all the same.
    if (!component->openImage(sampleSnapshotPhoto(folder, seed), false) ||
        !pumpUntil([&] { return !component->isRenderInProgress(); }, 300000))
        std::cout << "could not open the preset scene's photo\n";
    return component;
}

juce::Component* presetSceneChild(juce::Component& parent, const juce::String& name)
{
    // Matches the component's name, not its ID, among direct children only, and the first match
    // wins.
    for (auto* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

int writeNamingDialogScene(const juce::File& folder, int seed)
{
    int failed = 0;
    auto component = makePresetSceneComponent(folder, seed);
    for (int kind : {0, 1})
    {
        if (kind == 0)
            component->showSavePresetDialog();
        else
            component->getPresetsFeature().showSaveLayerPresetDialog();
        SxNamingDialog* dialog = component->getPresetsFeature().getCurrentNamingDialog();
        pumpUntil([dialog] { return !dialog->animator.isAnimating(dialog); }, 3000);
        dialog->textEditor->setText(kind == 0 ? "Evening light" : "Soft edges");
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        failed += writeAppSnapshot(*component, folder, kind == 0 ? "preset-save-dialog" : "preset-layers-save-dialog");
        // Removed before the next round, so the second picture shows only its own dialog.
        delete dialog;
    }
    return failed;
}

int writeTooManyLayersScene(const juce::File& folder, int seed)
{
    auto component = makePresetSceneComponent(folder, seed);
    component->showTooManyLayersAlert();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(900);
    const int failed = writeAppSnapshot(*component, folder, "too-many-layers");
    // Deleting null does nothing, so an alert that isn't found is harmless here.
    delete presetSceneChild(*component, "ExceededLayers");
    return failed;
}

// The box of a project save, held open until its picture is taken.
class HeldSaveWindow : public ThreadedActivityWindow
{
  public:
    HeldSaveWindow() : ThreadedActivityWindow("Saving Project...", 10000) {}
    // Waits for the signal sent after the snapshot, but for 20 seconds at most, so the thread ends
    // even if the signal never comes.
    void run() override { taken.wait(20000); }
    juce::WaitableEvent taken;
};

int writeSavingProjectScene(const juce::File& folder, int seed)
{
    auto component = makePresetSceneComponent(folder, seed);
    // Starts as a failure and changes only when the callback has taken the picture.
    int failed = 1;
    HeldSaveWindow window;
    // Scheduled before runThread, which doesn't return until the work is over.
    juce::Timer::callAfterDelay(600, [&] {
        failed = writeAppSnapshot(*component, folder, "saving-project");
        window.taken.signal();
    });
    window.runThread(5);
    return failed;
}

const AppSnapshotRegistration namingDialogScene("preset-dialogs", writeNamingDialogScene);
const AppSnapshotRegistration tooManyLayersScene("too-many-layers", writeTooManyLayersScene);
const AppSnapshotRegistration savingProjectScene("saving-project", writeSavingProjectScene);
} // namespace
