// Presets: the naming dialogs, writing presets on the "Saving Preset..."
// worker, applying a picked preset (timer 300), the random look, the factory
// presets and the preset browser's requests.
#include "app/GenericAppComponent.h"

#include "app/FactoryPresets.h"
#include "app/GenericAppDocument.h"
#include "app/PresetPreviewThread.h"
#include "app/StackFiles.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxActivity.h"
#include "widgets/SxAlertComponent.h"

namespace
{
constexpr const char* layerPresetGroup = "Layer_Presets";
constexpr const char* layerPresetDialogName = "PresetLayersSaveDialog";

// A preset as it is written, taken from the document on the message thread:
// the file, the layers' settings and a reference on the painting the preview
// is made from. Writing it reads nothing of the document, so it may run on a
// worker.
struct PresetSnapshot
{
    juce::File target;
    SxPropertySet set;
    SxHeld<SxImageRgbaBytes> painting;
};

bool writePresetSnapshot(const PresetSnapshot& snapshot, juce::String& problem)
{
    const juce::MemoryBlock preview =
        snapshot.painting != nullptr ? makeStackPreviewJpeg(*snapshot.painting) : juce::MemoryBlock();
    return writeStackFile(snapshot.target, snapshot.set, preview, true, problem);
}

// Writes one preset on the worker of a modal activity window.
class SavePresetActivityWindow : public ThreadedActivityWindow
{
  public:
    explicit SavePresetActivityWindow(const PresetSnapshot& snapshot)
        : ThreadedActivityWindow("Saving Preset...", 10000), snapshot(snapshot)
    {
    }
    void run() override { saved = writePresetSnapshot(snapshot, problem); }

    const PresetSnapshot& snapshot;
    juce::String problem;
    bool saved = false;
};
} // namespace

//==== Folders and factory presets ======================================================================

juce::File GenericAppComponent::getUserPresetFolder() const
{
    return SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
}

juce::File GenericAppComponent::getLayerPresetFolder() const
{
    return getUserPresetFolder().getSiblingFile(layerPresetGroup);
}

void GenericAppComponent::installFactoryPresets(bool) {}

void GenericAppComponent::installFactoryPresetsForPreviousVersion(int previousVersion)
{
    installFactoryPresets(factoryPresetsNeedReinstall(previousVersion, getPresetReinstallVersion(), versionNumber));
}

void GenericAppComponent::rebuildDefaultPresets()
{
    installFactoryPresets(true);
    reloadPresetList();
}

bool GenericAppComponent::resetAppDataFolder()
{
    return resetApplicationDataFolder(SxAppServices::getUserDataFolder(), SxAppServices::getAppName());
}

//==== Saving presets ===================================================================================

void GenericAppComponent::showSavePresetDialog()
{
    currentNamingDialog = new SxNamingDialog("PresetSaveDialog", this, "Save Preset");
}

void GenericAppComponent::showSaveLayerPresetDialog()
{
    currentNamingDialog = new SxNamingDialog(layerPresetDialogName, this, "Save selected Layer(s) as Preset");
}

void GenericAppComponent::nameEntered(juce::String text, SxNamingDialog* dialog)
{
    presetNameEntered(text, dialog);
}

void GenericAppComponent::presetNameEntered(const juce::String& name, SxNamingDialog* dialog)
{
    if (dialog == nullptr || dialog != currentNamingDialog.getComponent() || name.isEmpty())
        return;
    const int kind = dialog->getName() == layerPresetDialogName ? 1 : 0;
    currentNamingDialog = nullptr;

    const juce::File folder = getUserPresetFolder();
    juce::File existing = folder.getChildFile(name + ".pre");
    if (!existing.existsAsFile())
        existing = folder.getChildFile(name + ".prel");
    if (!existing.existsAsFile())
    {
        runSavePresetWindow(name, kind);
        return;
    }

    if (documentView != nullptr)
        documentView->setMouseCursor(juce::MouseCursor::NormalCursor);
    juce::Component::SafePointer<GenericAppComponent> safeThis(this);
    askOkCancel("Replace Preset?",
                "You already have a preset named \"" + name + "\". Would you like to replace it?",
                [safeThis, name, kind](bool replace) {
                    GenericAppComponent* self = safeThis.getComponent();
                    if (self == nullptr)
                        return;
                    if (replace)
                        self->runSavePresetWindow(name, kind);
                    else
                        self->startTimer(kind == 1 ? layerPresetDialogAgainTimer : presetDialogAgainTimer, 400);
                });
}

bool GenericAppComponent::runSavePresetWindow(const juce::String& name, int kind)
{
    if (document == nullptr || document->getWorkingImage() == nullptr || isRenderInProgress())
        return false;
    stopPresetPreviewThread();
    // The document stays as it is until the file is written: a photo handed
    // over meanwhile waits for the token, and so does a project save.
    DocumentBusyToken::Hold hold = busy.hold();
    juce::String problem;
    const bool saved = writePresetWithPreview(name, kind, true, problem);
    hold.release();
    startWaitingProjectSave();
    if (!saved)
        showMessageBox("Save Preset", problem.isNotEmpty() ? problem : "The preset could not be written.");
    return saved;
}

bool GenericAppComponent::writePreset(const juce::String& name, int kind, juce::String& problem)
{
    return writePresetWithPreview(name, kind, false, problem);
}

bool GenericAppComponent::writePresetWithPreview(const juce::String& name, int kind, bool inActivityWindow,
                                                 juce::String& problem)
{
    if (document == nullptr || name.isEmpty())
    {
        problem = "There is nothing to save as a preset.";
        return false;
    }
    const juce::File folder = getUserPresetFolder();
    const juce::File otherKind = folder.getChildFile(name + (kind == 1 ? ".pre" : ".prel"));

    PresetSnapshot snapshot;
    snapshot.target = folder.getChildFile(name + (kind == 1 ? ".prel" : ".pre"));
    LayerManager& manager = document->getLayerManager();
    LayerStateOptions options;
    const bool stored = kind == 1 ? manager.saveSelectedToPropertySet(snapshot.set)
                                  : manager.saveToPropertySet(snapshot.set, &options);
    if (!stored)
    {
        problem = "The settings of a layer could not be stored.";
        return false;
    }
    if (inActivityWindow)
    {
        // The painting as shown, copied: the worker reads it while the view may repaint.
        SxImageRgbaBytes* shown = document->getRenderResult();
        if (shown == nullptr)
            shown = document->renderPreview();
        snapshot.painting.reset(shown != nullptr ? shown->clone() : nullptr);
        SavePresetActivityWindow window(snapshot);
        window.runThread(5);
        window.stopWorker();
        problem = window.problem;
        if (!window.saved)
            return false;
    }
    else
    {
        if (SxImageRgbaBytes* painting = document->renderPreview())
        {
            painting->retain();
            snapshot.painting.reset(painting);
        }
        if (!writePresetSnapshot(snapshot, problem))
            return false;
    }
    const juce::File target = snapshot.target;

    // Only now that the new file is in place: the other kind and an old preview.
    otherKind.deleteFile();
    folder.getChildFile(name + ".jpg").deleteFile();

    juce::Component::SafePointer<GenericAppComponent> safeThis(this);
    juce::MessageManager::callAsync([safeThis, target] {
        if (GenericAppComponent* self = safeThis.getComponent())
        {
            self->startTimer(presetListTimer, 400);
            self->forgetPresetPreview(target);
            self->startTimer(presetPreviewTimer, 2000);
        }
    });
    return true;
}

//==== Applying presets =================================================================================

void GenericAppComponent::presetChosen(const juce::File& file)
{
    stopTimer(presetApplyTimer);
    if (isRenderInProgress())
        return;
    chosenPresetFile = file;
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    if (isActivityOverlayAllowed())
        showActivityOverlay("Loading Preset", true, true);
    startTimer(presetApplyTimer, 100);
}

bool GenericAppComponent::applyPresetFile(const juce::File& file)
{
    stopTimer(presetApplyTimer);
    if (isRenderInProgress() || document == nullptr || document->getWorkingImage() == nullptr)
        return false;

    const bool add = file.hasFileExtension(".prel") || file.getParentDirectory().getFileName() == layerPresetGroup;
    // Read and checked before anything of the document changes.
    StackFileContents contents = readStackFile(file);
    juce::String problem = contents.problem;
    if (contents.isValid() && add && contents.kind == StackFileKind::xml)
        problem = "\"" + file.getFileName() + "\" is not a layer preset.";
    else if (contents.isValid() && !contents.set.containsKey("LayerCount"))
        problem = "\"" + file.getFileName() + "\" holds no layers.";
    if (problem.isNotEmpty())
    {
        removeActivityOverlay();
        showMessageBox("Load Preset", problem);
        return false;
    }
    return applyPresetSet(contents.set, add, file.getFileName());
}

bool GenericAppComponent::applyPresetSet(SxPropertySet& set, bool add, const juce::String& fileName)
{
    UnreadLayers unread;
    const DocumentSession::PresetOutcome outcome = session->applyPreset(set, add, unread);
    if (outcome == DocumentSession::PresetOutcome::applied)
    {
        LayerManager& manager = document->getLayerManager();
        Layer* selected = manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr;
        showLayerControls(selected != nullptr && selected != manager.getLayer(0) ? selected : nullptr);
        rebuildLayersPanelList();
        reportUnreadLayers("Load Preset", fileName, unread);
        return true;
    }
    removeActivityOverlay();
    if (outcome == DocumentSession::PresetOutcome::tooManyLayers)
        showTooManyLayersAlert();
    else
        showMessageBox("Load Preset", "\"" + fileName + "\" holds no layer this version can read.");
    return false;
}

void GenericAppComponent::showTooManyLayersAlert()
{
    new SxAlertComponent("ExceededLayers", "Too Many Layers",
                         "Cannot add this as it will exceed the maximum number of layers.", nullptr);
}

//==== The random look ==================================================================================

void GenericAppComponent::randomize()
{
    applyRandomPreset();
}

std::vector<std::pair<juce::String, juce::MemoryBlock>> GenericAppComponent::listRandomPresetEntries()
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
    SxResourcePack& pack = getProcessResourcePack();
    for (const juce::String& entry : pack.getEntryNames(layerPresetGroup, true))
    {
        if (!entry.contains(".pre"))
            continue;
        juce::MemoryBlock bytes;
        if (pack.readBytes(layerPresetGroup, entry, bytes))
            entries.emplace_back(entry, std::move(bytes));
    }
    return entries;
}

void GenericAppComponent::applyRandomPreset(juce::Random* random)
{
    if (document == nullptr || document->getWorkingImage() == nullptr || isRenderInProgress())
        return;
    auto entries = listRandomPresetEntries();
    if (entries.empty())
        return;
    juce::Random& generator = random != nullptr ? *random : juce::Random::getSystemRandom();
    // The group is drawn first, though this product has only the one.
    const juce::StringArray groups{layerPresetGroup};
    (void) groups[juce::jlimit(0, groups.size() - 1, (int) (generator.nextFloat() * (float) groups.size()))];
    const auto pick = juce::jlimit(0, (int) entries.size() - 1, (int) (generator.nextFloat() * (float) entries.size()));
    const auto& [name, bytes] = entries[(size_t) pick];
    chosenPresetFile = getLayerPresetFolder().getChildFile(name);

    StackFileContents contents = readStackBytes(bytes, name);
    if (!contents.isValid() || !contents.set.containsKey("LayerCount"))
        return;
    stopTimer(presetApplyTimer);
    applyPresetSet(contents.set, false, name);
}

//==== The preset browser's requests ====================================================================

void GenericAppComponent::presetsChanged()
{
    stopPresetPreviewThread();
    startTimer(presetPreviewTimer, 1000);
}

void GenericAppComponent::randomizeCurrentEffect()
{
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    LayerManager& manager = document->getLayerManager();
    session->randomizeLayer(manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr);
}

void GenericAppComponent::effectChosen(int index)
{
    stopPresetPreviewThread();
    showEffect(index, true);
    documentLayerChanged();
    startTimer(presetPreviewTimer, 2000);
}

juce::Array<juce::Image> GenericAppComponent::getCategoryIcons()
{
    juce::Array<juce::Image> icons;
    for (const EffectGroup& group : getEffectGroups())
        icons.add(group.icon);
    return icons;
}

juce::StringArray GenericAppComponent::getCategoryNames()
{
    juce::StringArray names;
    for (const EffectGroup& group : getEffectGroups())
        names.add(group.name);
    return names;
}

void GenericAppComponent::categoryChosen(int index, int effectIndex, bool requestRenderAfter)
{
    const int count = (int) getEffectGroups().size();
    if (count > 0 && index != getCurrentGroupIndex() && document != nullptr)
    {
        const int clamped = juce::jlimit(0, count - 1, index);
        document->setCurrentGroupIndex(clamped);
        if (settingsStore != nullptr)
            settingsStore->setValue("LastCategory", clamped);
    }
    showEffect(effectIndex, requestRenderAfter);
}

void GenericAppComponent::categoryChosenByName(const juce::String& name, int effectIndex, bool requestRenderAfter)
{
    const auto& groups = getEffectGroups();
    int index = 0;
    for (int i = 0; i < (int) groups.size(); ++i)
        if (groups[(size_t) i].name == name)
        {
            index = i;
            break;
        }
    categoryChosen(index, effectIndex, requestRenderAfter);
}

void GenericAppComponent::presetPreviewsInvalidated(int, int, bool)
{
    stopPresetPreviewThread();
    startTimer(presetPreviewTimer, 500);
}

void GenericAppComponent::startPresetPreviewThread()
{
    stopPresetPreviewThread();
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    juce::Array<juce::File> presets;
    juce::StringArray previewed;
    PresetPreviewThread::Sink sink;
    if (!collectPresetPreviewJob(presets, previewed, sink) || !sink)
        return;
    Layer* firstEffect = document->getLayerManager().getFirstEffectLayer();
    presetPreviewThread = std::make_unique<PresetPreviewThread>(
        presets, previewed, std::move(sink), *document->getWorkingImage(),
        firstEffect != nullptr ? firstEffect->getClassName() : juce::String());
    presetPreviewThread->startThread();
}

void GenericAppComponent::stopPresetPreviewThread()
{
    // The thread's destructor waits for the preset being rendered.
    presetPreviewThread.reset();
}
