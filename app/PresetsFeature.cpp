// Presets: the naming dialogs, writing presets on the "Saving Preset..."
// worker, applying a picked preset, the random look, the factory presets and
// the preset browser's requests.
#include "app/PresetsFeature.h"

#include "app/DocumentSession.h"
#include "app/FactoryPresets.h"
#include "app/PaintingDocument.h"
#include "app/PresetPreviewThread.h"
#include "app/SaveWorkerGate.h"
#include "app/StackFiles.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxResourcePack.h"
#include "layers/Layer.h"
#include "widgets/SxActivity.h"

namespace
{
// Saves the open document's layers as preset files, applies preset files and resource pack entries
// to it, and owns the thread that renders previews. A save runs from presetNameEntered through
// runSavePresetWindow, which holds the document, to writePresetWithPreview, which fills a snapshot
// and has it written. A picked file and a random entry meet in applyPresetSet, which hands the
// settings to the document session and updates the panels by its outcome. Follow-up work is asked
// of the host's timers, and the preview thread is stopped before a windowed save or a change that
// makes its pictures stale.
constexpr const char* layerPresetGroup = "Layer_Presets";
// Both the dialog's component name and the mark by which presetNameEntered recognises kind 1, so
// the two uses have to stay the same string.
constexpr const char* layerPresetDialogName = "PresetLayersSaveDialog";

// A preset as it is written, taken from the document on the message thread:
// the file, the layers' settings and a reference on the painting the preview
// is made from. Writing it reads nothing of the document, so it may run on a
// worker.
struct PresetSnapshot
{
    juce::File target;
    SxPropertySet set;
    // May be null when nothing could be rendered; the preset is then written with an empty
    // preview.
    SxHeld<SxImageRgbaBytes> painting;
};

// Uses nothing but the snapshot, so the same code serves the worker and the immediate write on the
// calling thread.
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
    // Keeps a reference, not a copy: the snapshot must outlive the window and stay unchanged while
    // the worker runs.
    explicit SavePresetActivityWindow(const PresetSnapshot& snapshot)
        : ThreadedActivityWindow("Saving Preset...", 10000), snapshot(snapshot)
    {
    }
    // Runs on the worker thread. The results stay in the fields below, which the caller reads
    // after stopWorker().
    void run() override
    {
        // A gate that is set runs before the write, so whatever time it takes delays the file as
        // well.
        if (saveWorkerGate())
            saveWorkerGate()();
        saved = writePresetSnapshot(snapshot, problem);
    }

    const PresetSnapshot& snapshot;
    juce::String problem;
    // Starts as false, so a worker that ends before the write has returned counts as a failed
    // save.
    bool saved = false;
};
} // namespace

PresetsFeature::PresetsFeature(PresetsFeatureHost& h) : host(h) {}

// Has to be defined here, where PresetPreviewThread is a complete type; the header only declares
// it.
PresetsFeature::~PresetsFeature()
{
    // Ended in the body, before any member is destroyed, because the thread may still be rendering
    // for its sink.
    stopPresetPreviewThread();
}

//==== Folders and factory presets ======================================================================

juce::File PresetsFeature::getLayerPresetFolder()
{
    // Replaces the last part of the user folder's path and creates nothing on disk.
    return host.getUserPresetFolder().getSiblingFile(layerPresetGroup);
}

void PresetsFeature::installFactoryPresetsForPreviousVersion(int previousVersion)
{
    // The version comparison only decides whether the install is forced; the host is called either
    // way.
    host.installFactoryPresets(
        factoryPresetsNeedReinstall(previousVersion, host.getPresetReinstallVersion(), host.getVersionNumber()));
}

void PresetsFeature::rebuildDefaultPresets()
{
    // Forced whatever the versions say, and finished before the list is read again so that the
    // list shows the restored files.
    host.installFactoryPresets(true);
    host.reloadPresetList();
}

bool PresetsFeature::resetAppDataFolder()
{
    return resetApplicationDataFolder(SxAppServices::getUserDataFolder(), SxAppServices::getAppName());
}

//==== Saving presets ===================================================================================

void PresetsFeature::showSavePresetDialog()
{
    // The pointer does not own the dialog and turns null when the dialog is deleted. Opening
    // another dialog replaces it, after which an answer from the earlier one is ignored.
    currentNamingDialog = new SxNamingDialog("PresetSaveDialog", this, "Save Preset");
}

void PresetsFeature::showSaveLayerPresetDialog()
{
    currentNamingDialog = new SxNamingDialog(layerPresetDialogName, this, "Save selected Layer(s) as Preset");
}

// Turns a dialog's answer into a save: checks that the dialog is the current one, derives the kind
// from its name, and asks first when the name is taken.
void PresetsFeature::presetNameEntered(const juce::String& name, SxNamingDialog* dialog)
{
    if (dialog == nullptr || dialog != currentNamingDialog.getComponent() || name.isEmpty())
        return;
    const int kind = dialog->getName() == layerPresetDialogName ? 1 : 0;
    // Forgotten before anything else happens, so a second answer from the same dialog fails the
    // check above.
    currentNamingDialog = nullptr;

    const juce::File folder = host.getUserPresetFolder();
    juce::File existing = folder.getChildFile(name + ".pre");
    // A name is shared by both kinds, because a write deletes the file of the other kind. Saving
    // "Sky" as a layer preset therefore also asks when only "Sky.pre" exists.
    if (!existing.existsAsFile())
        existing = folder.getChildFile(name + ".prel");
    if (!existing.existsAsFile())
    {
        runSavePresetWindow(name, kind);
        return;
    }

    host.showNormalCursor();
    // The answer may arrive after this object is gone; the weak reference then reads as null and
    // the answer is dropped.
    juce::WeakReference<PresetsFeature> safeThis(this);
    host.askOkCancel("Replace Preset?",
                     "You already have a preset named \"" + name + "\". Would you like to replace it?",
                     [safeThis, name, kind](bool replace) {
                         PresetsFeature* self = safeThis.get();
                         if (self == nullptr)
                             return;
                         // Declining does not end the save: the naming dialog of the same kind
                         // comes back after 400 ms so that another name can be entered.
                         if (replace)
                             self->runSavePresetWindow(name, kind);
                         else
                             self->host.showPresetDialogLater(kind, 400);
                     });
}

// Wraps the write in what a save from the window needs: previews stopped, the document held, a
// waiting project save started afterwards and a failure shown.
bool PresetsFeature::runSavePresetWindow(const juce::String& name, int kind)
{
    PaintingDocument* document = host.getDocument();
    // Returns without a message, since nothing has been started. A busy document may already be in
    // use by another job, so it is not held a second time.
    if (document == nullptr || document->getWorkingImage() == nullptr || host.isDocumentBusy())
        return false;
    // Blocks until the preset being rendered is done. After a successful write the previews are
    // scheduled again by writePresetWithPreview.
    stopPresetPreviewThread();
    // The document stays as it is until the file is written: a photo handed
    // over meanwhile waits for the token, and so does a project save.
    DocumentBusyToken::Hold hold = host.holdDocument();
    juce::String problem;
    const bool saved = writePresetWithPreview(name, kind, true, problem);
    // Must come before the waiting project save is started, because that save would find the
    // document busy and go back to waiting.
    hold.release();
    // Called after a failed write too: the project save that waited does not depend on this
    // preset.
    host.startWaitingProjectSave();
    if (!saved)
        host.showMessageBox("Save Preset", problem.isNotEmpty() ? problem : "The preset could not be written.");
    return saved;
}

// Runs on the calling thread without a window, a token or a message box; the reason for a failure
// goes back in problem.
bool PresetsFeature::writePreset(const juce::String& name, int kind, juce::String& problem)
{
    return writePresetWithPreview(name, kind, false, problem);
}

// Shared by both ways of saving. The order is fixed: store the settings, obtain the painting,
// write the file, then delete what it replaces. A failure on the way returns before any deletion,
// so the older files remain.
bool PresetsFeature::writePresetWithPreview(const juce::String& name, int kind, bool inActivityWindow,
                                            juce::String& problem)
{
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || name.isEmpty())
    {
        problem = "There is nothing to save as a preset.";
        return false;
    }
    const juce::File folder = host.getUserPresetFolder();
    // The file this save supersedes: for kind 1 and the name "Sky" the target is "Sky.prel" and
    // this is "Sky.pre".
    const juce::File otherKind = folder.getChildFile(name + (kind == 1 ? ".pre" : ".prel"));

    PresetSnapshot snapshot;
    snapshot.target = folder.getChildFile(name + (kind == 1 ? ".prel" : ".pre"));
    LayerManager& manager = document->getLayerManager();
    LayerStateOptions options;
    // Kind 1 stores just the selected layers, kind 0 the whole stack.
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
        // Nothing has been rendered for the view yet, so a preview is rendered now, still on this
        // thread.
        if (shown == nullptr)
            shown = document->renderPreview();
        // The handle takes over the clone's own reference, which is why no retain() is needed
        // here, unlike in the branch below.
        snapshot.painting.reset(shown != nullptr ? shown->clone() : nullptr);
        SavePresetActivityWindow window(snapshot);
        window.runThread(5);
        // The worker has to be finished before its fields are read and before the window and the
        // snapshot it refers to go out of scope.
        window.stopWorker();
        problem = window.problem;
        if (!window.saved)
            return false;
    }
    else
    {
        if (SxImageRgbaBytes* painting = document->renderPreview())
        {
            // The write below is done before this function returns, so a shared reference is
            // enough. It is retained first because the handle gives one reference back when it is
            // destroyed.
            painting->retain();
            snapshot.painting.reset(painting);
        }
        if (!writePresetSnapshot(snapshot, problem))
            return false;
    }
    // Copied out for the callback below, which runs when the snapshot no longer exists.
    const juce::File target = snapshot.target;

    // Only now that the new file is in place: the other kind and an old preview.
    otherKind.deleteFile();
    // The separate preview carries the bare name, such as "Sky.jpg", so it could belong to either
    // kind.
    folder.getChildFile(name + ".jpg").deleteFile();

    juce::WeakReference<PresetsFeature> safeThis(this);
    // Posted, so the browser is touched only after this save has returned to the message loop.
    juce::MessageManager::callAsync([safeThis, target] {
        if (PresetsFeature* self = safeThis.get())
        {
            // The list is due after 400 ms and the previews after 2000 ms, so the new file is
            // listed before its picture is rendered. The old preview is forgotten at once, as a
            // replaced preset keeps its path.
            self->host.reloadPresetListLater(400);
            self->host.forgetPresetPreview(target);
            self->host.renderPresetPreviewsLater(2000);
        }
    });
    return true;
}

//==== Applying presets =================================================================================

void PresetsFeature::presetChosen(const juce::File& file)
{
    // Drops an earlier pick whose timer has not fired yet, so of two quick clicks the later one is
    // applied.
    host.cancelChosenPreset();
    if (host.isDocumentBusy())
        return;
    // Recorded before the photo check, so getChosenPresetFile() names the pick even when there is
    // nothing to apply it to.
    chosenPresetFile = file;
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    if (host.isActivityOverlayAllowed())
        host.showActivityOverlay("Loading Preset", true, true);
    // The delay returns control to the message loop, which can paint the overlay before the file
    // is read on this thread.
    host.applyChosenPresetLater(100);
}

bool PresetsFeature::applyPresetFile(const juce::File& file)
{
    // A direct call takes the place of a pick still waiting on the timer, which would otherwise be
    // applied on top of this one.
    host.cancelChosenPreset();
    PaintingDocument* document = host.getDocument();
    if (host.isDocumentBusy() || document == nullptr || document->getWorkingImage() == nullptr)
        return false;

    // Either sign is enough: a ".prel" file anywhere, or any file lying directly in the
    // "Layer_Presets" folder, even one ending in ".pre".
    const bool add = file.hasFileExtension(".prel") || file.getParentDirectory().getFileName() == layerPresetGroup;
    // Read and checked before anything of the document changes.
    StackFileContents contents = readStackFile(file);
    juce::String problem = contents.problem;
    // A file that could not be read keeps its own problem text. A readable one is refused when it
    // is an xml stack offered as a layer preset, or when it has no "LayerCount".
    if (contents.isValid() && add && contents.kind == StackFileKind::xml)
        problem = "\"" + file.getFileName() + "\" is not a layer preset.";
    else if (contents.isValid() && !contents.set.containsKey("LayerCount"))
        problem = "\"" + file.getFileName() + "\" holds no layers.";
    if (problem.isNotEmpty())
    {
        host.removeActivityOverlay();
        host.showMessageBox("Load Preset", problem);
        return false;
    }
    return applyPresetSet(contents.set, add, file.getFileName());
}

// Takes settings already checked by the caller and lets the session change the stack; what follows
// depends on the outcome alone.
bool PresetsFeature::applyPresetSet(SxPropertySet& set, bool add, const juce::String& fileName)
{
    UnreadLayers unread;
    const DocumentSession::PresetOutcome outcome = host.getSession()->applyPreset(set, add, unread);
    if (outcome == DocumentSession::PresetOutcome::applied)
    {
        LayerManager& manager = host.getDocument()->getLayerManager();
        Layer* selected = manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr;
        // Controls are shown for exactly one selected layer that is not layer 0; in other cases
        // null is passed.
        host.showLayerControls(selected != nullptr && selected != manager.getLayer(0) ? selected : nullptr);
        host.rebuildLayersPanelList();
        // Layers can be lost even when the preset as a whole was applied, so this is reported on
        // the successful path.
        host.reportUnreadLayers("Load Preset", fileName, unread);
        return true;
    }
    host.removeActivityOverlay();
    // A refusal ends here without a box; the two outcomes below each tell the user something.
    if (outcome == DocumentSession::PresetOutcome::refused)
        return false;
    if (outcome == DocumentSession::PresetOutcome::tooManyLayers)
        host.showTooManyLayersAlert();
    else
        host.showMessageBox("Load Preset", "\"" + fileName + "\" holds no layer this version can read.");
    return false;
}

//==== The random look ==================================================================================

std::vector<std::pair<juce::String, juce::MemoryBlock>> PresetsFeature::readRandomPresetEntries()
{
    std::vector<std::pair<juce::String, juce::MemoryBlock>> entries;
    SxResourcePack& pack = getProcessResourcePack();
    for (const juce::String& entry : pack.getEntryNames(layerPresetGroup, true))
    {
        // Matches ".prel" as well, since it contains ".pre"; an entry such as "Sky.jpg" is passed
        // over.
        if (!entry.contains(".pre"))
            continue;
        juce::MemoryBlock bytes;
        // An entry whose bytes cannot be read is left out and the rest are still offered.
        if (pack.readBytes(layerPresetGroup, entry, bytes))
            entries.emplace_back(entry, std::move(bytes));
    }
    return entries;
}

void PresetsFeature::applyRandomPreset(juce::Random* random)
{
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || document->getWorkingImage() == nullptr || host.isDocumentBusy())
        return;
    auto entries = host.listRandomPresetEntries();
    if (entries.empty())
        return;
    // A caller's own seeded generator makes the pick repeatable. Each call draws twice and the
    // pick uses the second number, so removing the group draw would change which entry a given
    // seed selects.
    juce::Random& generator = random != nullptr ? *random : juce::Random::getSystemRandom();
    // The group is drawn first, though this product has only the one.
    const juce::StringArray groups{layerPresetGroup};
    (void) groups[juce::jlimit(0, groups.size() - 1, (int) (generator.nextFloat() * (float) groups.size()))];
    // Scales a number from 0 up to but not including 1: with 8 entries, 0.6 gives 4.8 and so index
    // 4. The limit guards against rounding up to the size.
    const auto pick = juce::jlimit(0, (int) entries.size() - 1, (int) (generator.nextFloat() * (float) entries.size()));
    const auto& [name, bytes] = entries[(size_t) pick];
    // The bytes come from the list, not from this file; the path only records which entry was
    // picked and need not exist.
    chosenPresetFile = getLayerPresetFolder().getChildFile(name);

    StackFileContents contents = readStackBytes(bytes, name);
    if (!contents.isValid() || !contents.set.containsKey("LayerCount"))
        return;
    // Left until the entry has proved readable, so a bad entry does not cancel a pick still
    // waiting on the timer.
    host.cancelChosenPreset();
    // Passes add as false even for a ".prel" entry, unlike applyPresetFile.
    applyPresetSet(contents.set, false, name);
}

//==== The preset browser's requests ====================================================================

void PresetsFeature::presetsChanged()
{
    stopPresetPreviewThread();
    host.renderPresetPreviewsLater(1000);
}

void PresetsFeature::randomizeCurrentEffect()
{
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    LayerManager& manager = document->getLayerManager();
    // Null stands for "no single layer selected", which covers both an empty and a multiple
    // selection.
    host.getSession()->randomizeLayer(manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer()
                                                                                : nullptr);
}

void PresetsFeature::effectChosen(int index)
{
    // The running job was given the class name of the first effect layer, which this choice may
    // change.
    stopPresetPreviewThread();
    host.showEffect(index, true);
    host.documentLayerChanged();
    host.renderPresetPreviewsLater(2000);
}

juce::Array<juce::Image> PresetsFeature::getCategoryIcons()
{
    // In the same order as getCategoryNames(), so one index fits both lists and categoryChosen().
    juce::Array<juce::Image> icons;
    for (const EffectGroup& group : host.getEffectGroups())
        icons.add(group.icon);
    return icons;
}

juce::StringArray PresetsFeature::getCategoryNames()
{
    juce::StringArray names;
    for (const EffectGroup& group : host.getEffectGroups())
        names.add(group.name);
    return names;
}

void PresetsFeature::categoryChosen(int index, int effectIndex, bool requestRenderAfter)
{
    const int count = (int) host.getEffectGroups().size();
    PaintingDocument* document = host.getDocument();
    // The count check also protects the clamp below, whose upper limit would be -1 without groups.
    if (count > 0 && index != host.getCurrentGroupIndex() && document != nullptr)
    {
        // With 5 groups an index of 9 becomes 4; the clamped value is what the document and the
        // settings receive.
        const int clamped = juce::jlimit(0, count - 1, index);
        document->setCurrentGroupIndex(clamped);
        if (juce::PropertiesFile* settings = host.getSettings())
            settings->setValue("LastCategory", clamped);
    }
    // Runs even when the category stays the same, because the effect within it may differ.
    host.showEffect(effectIndex, requestRenderAfter);
}

void PresetsFeature::categoryChosenByName(const juce::String& name, int effectIndex, bool requestRenderAfter)
{
    const auto& groups = host.getEffectGroups();
    // An unknown name falls back to the first category, and of two equal names the earlier one
    // wins.
    int index = 0;
    for (int i = 0; i < (int) groups.size(); ++i)
        if (groups[(size_t) i].name == name)
        {
            index = i;
            break;
        }
    categoryChosen(index, effectIndex, requestRenderAfter);
}

void PresetsFeature::presetPreviewsInvalidated()
{
    stopPresetPreviewThread();
    host.renderPresetPreviewsLater(500);
}

//==== The preview thread ===============================================================================

void PresetsFeature::startPresetPreviewThread()
{
    // The old thread ends even when the checks below find nothing to start.
    stopPresetPreviewThread();
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    juce::Array<juce::File> presets;
    juce::StringArray previewed;
    PresetPreviewThread::Sink sink;
    // An empty sink counts as no job, since the thread would have nowhere to deliver its pictures.
    if (!host.collectPresetPreviewJob(presets, previewed, sink) || !sink)
        return;
    Layer* firstEffect = document->getLayerManager().getFirstEffectLayer();
    presetPreviewThread = std::make_unique<PresetPreviewThread>(
        presets, previewed, std::move(sink), *document->getWorkingImage(),
        firstEffect != nullptr ? firstEffect->getClassName() : juce::String());
    presetPreviewThread->startThread();
}

void PresetsFeature::stopPresetPreviewThread()
{
    // The thread's destructor waits for the preset being rendered.
    presetPreviewThread.reset();
}
