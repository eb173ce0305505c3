// Project files: writing the document on the "Saving Project..." worker,
// reading it back, and the Save Project / Open Project flows.
#include "app/ProjectsFeature.h"

#include "app/DocumentSession.h"
#include "app/PaintingDocument.h"
#include "app/SaveWorkerGate.h"
#include "app/StackFiles.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxActivity.h"

namespace
{
// Saves the photo, the layer stack and the colour history in one project file and replaces the
// open document with what such a file holds. A save fills a snapshot on the message thread while
// the document is held, and a worker writes it; a save requested while the document is busy is
// flagged and started by startWaitingProjectSave. Opening checks the stack and the photo before it
// changes the document. The settings store links the steps: "ImagePath" is the current file,
// "freshProject" marks a saved document, and "NeedsToLoadImagePath" is the file to open after a
// save.
constexpr const char* sourceImageKey = "ORIG_IMAGE";

// A project as it is written, taken from the document on the message thread:
// the stack's settings and the colour history, and references on the photo
// and on the painting the preview is made from. Writing it reads nothing of
// the document, so it may run on a worker.
struct ProjectSnapshot
{
    // Not final when the snapshot is taken: writeProjectSnapshot adds the photo and the resolution
    // to it.
    SxPropertySet set;
    SxHeld<SxImageRgbaBytes> photo;
    SxPhotoResolution resolution;
    // Filled by the caller after takeProjectSnapshot; when it stays null the project gets an empty
    // preview.
    SxHeld<SxImageRgbaBytes> painting;
};

// Takes everything but the painting; false, with the reason in problem, when
// there is no photo or a layer cannot be stored.
bool takeProjectSnapshot(PaintingDocument* document, ColorHistoryAddon& colours, ProjectSnapshot& snapshot,
                         juce::String& problem)
{
    // A missing document and a document without a photo end in the same message.
    SxImageRgbaBytes* source = document != nullptr ? document->getSourceImage() : nullptr;
    if (source == nullptr)
    {
        problem = "There is no photo to save in a project.";
        return false;
    }
    LayerStateOptions options;
    if (!document->getLayerManager().saveToPropertySet(snapshot.set, &options))
    {
        problem = "The settings of a layer could not be stored.";
        return false;
    }
    // The colours share the set with the layers, so a single file carries both.
    colours.writeToPropertySet(snapshot.set);
    // The handle gives one reference back when it is destroyed, so one is added for it. This also
    // keeps the photo alive for the worker, whatever the document does with its own.
    source->retain();
    snapshot.photo.reset(source);
    snapshot.resolution = document->getResolution();
    return true;
}

// Stores the photo and the resolution after the stack's settings, makes the
// preview and writes file; the old file stays when anything fails.
bool writeProjectSnapshot(const juce::File& file, ProjectSnapshot& snapshot, juce::String& problem)
{
    SxPropertySet& set = snapshot.set;
    // Done here rather than in the snapshot, so in a windowed save the photo is packed on the
    // worker and not on the message thread.
    if (!snapshot.photo->writeToPropertySet(set, sourceImageKey, false))
    {
        problem = "The photo is too large to be kept in a project.";
        return false;
    }
    // Stored as text under the two keys that readAndReplaceDocument reads back and checks for
    // range.
    set.setStringValue("doc_WidthDPI", SxPropertySet::floatToText(snapshot.resolution.x));
    set.setStringValue("doc_HeightDPI", SxPropertySet::floatToText(snapshot.resolution.y));
    const juce::MemoryBlock preview =
        snapshot.painting != nullptr ? makeStackPreviewJpeg(*snapshot.painting) : juce::MemoryBlock();
    return writeStackFile(file, set, preview, true, problem);
}

// Writes one project on the worker of a modal activity window.
class SaveProjectActivityWindow : public ThreadedActivityWindow
{
  public:
    // The path is taken over, but the snapshot is only referred to: it must outlive the window,
    // and the worker changes its set.
    SaveProjectActivityWindow(juce::File target, ProjectSnapshot& snapshot)
        : ThreadedActivityWindow("Saving Project...", 10000), target(std::move(target)), snapshot(snapshot)
    {
    }
    void run() override
    {
        // Called on the worker before the write when a gate is set, so the file is not touched
        // until it returns.
        if (saveWorkerGate())
            saveWorkerGate()();
        saved = writeProjectSnapshot(target, snapshot, problem);
    }

    const juce::File target;
    ProjectSnapshot& snapshot;
    juce::String problem;
    // Stays false unless the write itself reports success, so a worker that ended early is treated
    // as a failure.
    bool saved = false;
};
} // namespace

ProjectsFeature::ProjectsFeature(ProjectsFeatureHost& h) : host(h) {}

ProjectsFeature::~ProjectsFeature() = default;

// Made on first use and then kept, so saving and opening work on the same history. The reference
// stays owned by this object.
ColorHistoryAddon& ProjectsFeature::getColorHistory()
{
    if (colorHistory == nullptr)
        colorHistory = std::make_unique<ColorHistoryAddon>();
    return *colorHistory;
}

bool ProjectsFeature::isDocumentSaved()
{
    juce::PropertiesFile* settings = host.getSettings();
    // Without a store, or with a store that has no such entry yet, the document counts as saved
    // and no question is asked.
    return settings == nullptr || settings->getBoolValue("freshProject", true);
}

void ProjectsFeature::markDocumentSaved()
{
    juce::PropertiesFile* settings = host.getSettings();
    if (settings == nullptr)
        return;
    // The undo count belongs to the unsaved state, so it goes together with the flag.
    settings->removeValue("freshProjectUndoCount");
    settings->setValue("freshProject", true);
    // Written out at once if anything changed, instead of waiting for a later save of the
    // settings.
    settings->saveIfNeeded();
}

//==== Writing ==========================================================================================

bool ProjectsFeature::writeProject(const juce::File& file, juce::String& problem)
{
    PaintingDocument* document = host.getDocument();
    ProjectSnapshot snapshot;
    if (!takeProjectSnapshot(document, getColorHistory(), snapshot, problem))
        return false;
    // The document cannot be null here, as the snapshot above fails without one. The painting is
    // shared rather than copied, because the write ends before this function returns.
    if (SxImageRgbaBytes* painting = document->renderPreview())
    {
        painting->retain();
        snapshot.painting.reset(painting);
    }
    return writeProjectSnapshot(file, snapshot, problem);
}

// Does the complete save: takes the snapshot while holding the document, lets the worker write it,
// then releases the document, reports a failure or marks the document saved. Returns true only
// once the file has been written.
bool ProjectsFeature::saveProjectTo(const juce::File& file)
{
    PaintingDocument* document = host.getDocument();
    // These cases return false without a box; the box further down is for a save that was really
    // attempted.
    if (document == nullptr || document->getSourceImage() == nullptr || file == juce::File() ||
        host.isDocumentBusy())
        return false;
    host.stopPresetPreviews();
    // The document stays as it is until the file is written: a photo handed
    // over meanwhile waits for the token, and so does another project save.
    DocumentBusyToken::Hold hold = host.holdDocument();
    juce::String problem;
    ProjectSnapshot snapshot;
    // A failed snapshot skips the worker but still passes through the release and the message
    // below.
    bool saved = takeProjectSnapshot(document, getColorHistory(), snapshot, problem);
    if (saved)
    {
        // The painting as shown, copied: the worker reads it while the view may repaint.
        SxImageRgbaBytes* shown = document->getRenderResult();
        // The view has no finished painting yet, so one is rendered here, on the message thread.
        if (shown == nullptr)
            shown = document->renderPreview();
        // The clone arrives with its own reference, which the handle takes over, so retain() is
        // not called.
        snapshot.painting.reset(shown != nullptr ? shown->clone() : nullptr);
        SaveProjectActivityWindow window(file, snapshot);
        window.runThread(5);
        // Needed before the results are read: the worker writes to the window's fields and to the
        // snapshot, and both live on this stack.
        window.stopWorker();
        saved = window.saved;
        problem = window.problem;
    }
    // Released by hand, ahead of the end of the scope, so that the waiting save and the message
    // box below find the document free.
    hold.release();
    startWaitingProjectSave();
    if (!saved)
    {
        host.showMessageBox("Save Project", problem.isNotEmpty() ? problem : "The project could not be written.");
        return false;
    }
    // Reached only after a successful write; a failed one leaves the document marked as unsaved
    // and the user is asked again.
    markDocumentSaved();
    return true;
}

// Picks one of three ways: wait while the document is busy, write straight to the current project
// file, or ask for a location first.
void ProjectsFeature::saveProject(bool loadPendingAfterSave)
{
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || document->getSourceImage() == nullptr)
        return;
    if (host.isDocumentBusy())
    {
        // The stack belongs to the render's worker: the save waits for its
        // end, and the busy box says what comes next.
        projectSaveWaiting = true;
        // Requests made while waiting are merged into one save. A wish to open the pending file
        // survives a later request without it: true followed by false stays true.
        projectSaveWaitingLoadsPending = projectSaveWaitingLoadsPending || loadPendingAfterSave;
        if (host.hasRenderThread())
            host.showActivityOverlay("Saving Project...", true, true);
        return;
    }
    const juce::String extension = host.getProjectExtension();
    juce::PropertiesFile* settings = host.getSettings();
    const juce::File current(settings != nullptr ? settings->getValue("ImagePath") : juce::String());
    // "ImagePath" may name a plain photo, and writing a project over that would destroy it. So
    // only a path with the project extension is saved in place, while one ending in ".jpg" leads
    // to the file chooser.
    if (current.hasFileExtension("." + extension) && juce::File::isAbsolutePath(current.getFullPathName()))
    {
        saveProjectTo(current);
        return;
    }

    const juce::File proposal = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                                    .getChildFile("project." + extension);
    // The chooser answers through a callback, by which time this object may have been destroyed.
    juce::WeakReference<ProjectsFeature> safeThis(this);
    host.chooseProjectFile("Save Project Location", true, proposal,
                           [safeThis, extension, loadPendingAfterSave](const juce::File& chosen) {
                               ProjectsFeature* self = safeThis.get();
                               if (self == nullptr)
                                   return;
                               if (chosen == juce::File())
                               {
                                   // Cancelled: the document stays unsaved and nothing waits to open.
                                   if (juce::PropertiesFile* store = self->host.getSettings())
                                       store->setValue("NeedsToLoadImagePath", "");
                                   return;
                               }
                               // Replaces whatever extension was typed: "trip.jpg" becomes "trip"
                               // with the project extension, so a later save recognises the file
                               // as a project.
                               self->projectFileToSave = chosen.withFileExtension("." + extension);
                               self->loadPendingAfterProjectSave = loadPendingAfterSave;
                               // The write starts from a timer once this callback has returned;
                               // the path and the flag wait in the members until then.
                               self->host.saveChosenProjectLater(75);
                           });
}

void ProjectsFeature::saveChosenProject()
{
    // A render started since the name was chosen: the write waits for it.
    if (host.isDocumentBusy())
    {
        // Tries again every 75 ms until the document is free; the chosen path and the flag are
        // kept meanwhile.
        host.saveChosenProjectLater(75);
        return;
    }
    // The pending file opens only if the write succeeded and the opening was asked for. Otherwise
    // its path is cleared, so that a later save does not open it by surprise.
    if (saveProjectTo(projectFileToSave) && loadPendingAfterProjectSave)
        openPendingFile();
    else if (juce::PropertiesFile* settings = host.getSettings())
        settings->setValue("NeedsToLoadImagePath", "");
    // Valid for one save only; the next chosen location sets it anew.
    loadPendingAfterProjectSave = false;
}

// May be called after any job that held the document, since it does nothing unless a save was put
// off.
void ProjectsFeature::startWaitingProjectSave()
{
    if (!projectSaveWaiting)
        return;
    // After the render's own ending has run; a render started meanwhile makes
    // the save wait again.
    juce::WeakReference<ProjectsFeature> safeThis(this);
    juce::MessageManager::callAsync([safeThis] {
        ProjectsFeature* self = safeThis.get();
        // Checked again because several calls may each have posted a callback: the first one
        // clears the flag and the others find nothing to do.
        if (self == nullptr || !self->projectSaveWaiting || self->host.isShutDown())
            return;
        const bool loadPending = self->projectSaveWaitingLoadsPending;
        // Cleared before saveProject runs, because that call sets both flags again if the document
        // is busy once more. Clearing them afterwards would lose the save.
        self->projectSaveWaiting = self->projectSaveWaitingLoadsPending = false;
        self->saveProject(loadPending);
    });
}

void ProjectsFeature::openPendingFile()
{
    juce::PropertiesFile* settings = host.getSettings();
    if (settings == nullptr)
        return;
    const juce::String path = settings->getValue("NeedsToLoadImagePath");
    // Taken out of the store before it is used, so the file is opened at most once even if opening
    // it fails.
    settings->setValue("NeedsToLoadImagePath", "");
    // "newProject" is a marker rather than a path. The check for an absolute path comes before a
    // juce::File is built, as that class expects one.
    if (path.isEmpty() || path == "newProject" || !juce::File::isAbsolutePath(path))
        return;
    const juce::File file(path);
    if (!file.existsAsFile())
        return;
    // The extension decides: a project replaces the whole document, anything else is handed to the
    // host as an image.
    if (path.endsWith("." + host.getProjectExtension()))
        openProject(file);
    else
        host.openImage(file, false);
}

//==== Reading ==========================================================================================

void ProjectsFeature::showOpenProjectDialog()
{
    juce::WeakReference<ProjectsFeature> safeThis(this);
    // A cancelled chooser is expected to give a file that does not exist, so the same test covers
    // it and a name that was mistyped.
    host.chooseProjectFile("Image Selection", false, juce::File(), [safeThis](const juce::File& chosen) {
        if (ProjectsFeature* self = safeThis.get(); self != nullptr && chosen.existsAsFile())
            self->openProject(chosen);
    });
}

// Opens at once when nothing can be lost; otherwise the answer to the question decides whether to
// save first, go straight on or stop.
void ProjectsFeature::openProject(const juce::File& file)
{
    PaintingDocument* document = host.getDocument();
    if (document == nullptr || host.isDocumentBusy() || host.isShutDown())
        return;
    // No photo means there is nothing to lose, so the unsaved mark does not matter then.
    if (document->getSourceImage() == nullptr || isDocumentSaved())
    {
        readAndReplaceDocument(file);
        return;
    }

    juce::WeakReference<ProjectsFeature> safeThis(this);
    host.askYesNoCancel("Save Image?", "You have unsaved changes. Would you like to save?",
                        [safeThis, file](int answer) {
                            ProjectsFeature* self = safeThis.get();
                            // The answer 0 cancels and 1 saves first; any other answer goes on to
                            // the read below and gives up the changes.
                            if (self == nullptr || answer == 0)
                                return;
                            if (answer == 1)
                            {
                                juce::PropertiesFile* settings = self->host.getSettings();
                                const juce::File current(settings != nullptr ? settings->getValue("ImagePath")
                                                                             : juce::String());
                                // There is no project file to write to yet, so the opening cannot
                                // simply follow here. The path waits in the settings while
                                // saveProject asks for a location, and openPendingFile picks it up
                                // after the write.
                                if (!current.hasFileExtension("." + self->host.getProjectExtension()))
                                {
                                    // Asks for a name; the project opens once it has been written.
                                    if (settings != nullptr)
                                        settings->setValue("NeedsToLoadImagePath", file.getFullPathName());
                                    self->saveProject(true);
                                    return;
                                }
                                // The changes are not on disk, so the open document must not be
                                // replaced. The return value is the only check needed.
                                if (!self->saveProjectTo(current))
                                    return;
                            }
                            self->readAndReplaceDocument(file);
                        });
}

// Replaces the document in two halves: up to the photo check each problem returns with the
// document unchanged, and after it the settings, the photo, the stack and the colours follow in
// that order.
bool ProjectsFeature::readAndReplaceDocument(const juce::File& file)
{
    host.stopPresetPreviews();
    // Returns false so that a check can report and leave in one statement. The host's open problem
    // and the log get the full path, the box just the reason.
    const auto refuse = [this, &file](const juce::String& why) {
        const juce::String problem = "Cannot open " + file.getFullPathName() + ": " + why;
        host.setOpenProblem(problem);
        juce::Logger::writeToLog(problem);
        host.showMessageBox("Open Project", why);
        return false;
    };

    // Everything is read and checked before the open document is touched.
    StackFileContents contents = readStackFile(file);
    if (!contents.isValid())
        return refuse(contents.problem);

    PaintingDocument* document = host.getDocument();
    SxReadStatus status = SxReadStatus::failed;
    SxImageRgbaBytes* source = nullptr;
    // The fallback for xml files, which set no resolution below: the photo then keeps the one of
    // the document being replaced.
    SxPhotoResolution resolution = document->getResolution();
    if (contents.kind == StackFileKind::xml)
    {
        juce::FileInputStream in(file);
        // In an xml file the photo is a chunk of bytes at an offset found by readStackFile.
        // Without a positive offset source stays null and the file is refused below.
        if (contents.imageChunkOffset > 0 && !in.failedToOpen() && in.setPosition(contents.imageChunkOffset))
            source = SxImageRgbaBytes::readImageChunk(in, &status);
    }
    else
    {
        source = SxImageRgbaBytes::createFromPropertySet(contents.set, sourceImageKey, false, &status);
        resolution.x = contents.set.getDoubleValue("doc_WidthDPI", 72.0);
        resolution.y = contents.set.getDoubleValue("doc_HeightDPI", 72.0);
        // Written as a negated range so that a value that is not a number fails too. 300 is kept,
        // while 0, 70000 and NaN become 72.
        if (!(resolution.x >= 1.0 && resolution.x <= 65535.0))
            resolution.x = 72.0;
        if (!(resolution.y >= 1.0 && resolution.y <= 65535.0))
            resolution.y = 72.0;
    }
    // A photo that was read only in part is refused as well, even though an image object exists.
    if (source == nullptr || status != SxReadStatus::complete || source->getWidth() <= 0 ||
        source->getHeight() <= 0)
    {
        // The reader handed over a reference that no document has taken, so it is given back here.
        if (source != nullptr)
            source->release();
        return refuse("\"" + file.getFileName() + "\" holds no readable photo.");
    }

    // Left until the file has passed its checks, since a refused file must not become the current
    // path and be written over by the next save.
    if (juce::PropertiesFile* settings = host.getSettings())
    {
        settings->setValue("ImagePath", file.getFullPathName());
        settings->setValue("freshProject", true);
        settings->removeValue("freshProjectUndoCount");
        settings->saveIfNeeded();
    }
    juce::Component& parent = host.getFeatureParent();
    // A component without a parent is its own top level; the comparison keeps it from being
    // renamed as if it were a window.
    if (auto* window = parent.getTopLevelComponent(); window != nullptr && window != &parent)
        window->setName(document->getCurrentPhotoFile().getFileName());

    host.prepareForProjectPhoto();
    // Raised just for the call that swaps the photo, while the stack that belongs to it is still
    // to be loaded below.
    buildingProjectStack = true;
    document->replacePhoto(source, document->getCurrentPhotoFile(), resolution);
    buildingProjectStack = false;
    // source is still used after the swap and relies on the document keeping it alive. A copy that
    // cannot be kept is logged and the project opens all the same.
    if (!host.keepOriginalCopy(*source))
        juce::Logger::writeToLog("Could not keep a copy of the photo as first opened");

    UnreadLayers unread;
    // A file without "LayerCount" still opens with its photo; no stack is loaded and nothing is
    // reported as unread.
    if (contents.set.containsKey("LayerCount"))
        unread = host.getSession()->loadProjectStack(contents.set);
    getColorHistory().readFromPropertySet(contents.set);
    // The rows are rebuilt once, without the further scroll to the selection.
    host.setUpOpenedProject();
    // Comes last, so the box appears over a project that is already set up.
    reportUnreadLayers("Open Project", file.getFileName(), unread);
    return true;
}

// Builds one message with a line for each unread layer, then sends the same text to the log and to
// the box.
void ProjectsFeature::reportUnreadLayers(const juce::String& title, const juce::String& fileName,
                                         const UnreadLayers& unread)
{
    if (unread.empty())
        return;
    juce::StringArray lines{"Some layers in \"" + fileName + "\" could not be read:"};
    for (const UnreadLayer& layer : unread)
    {
        juce::String line = "Layer " + juce::String(layer.position);
        // The name is quoted only for a layer that was left out: Layer 3 ("Fog") is of an unknown
        // kind, but Layer 3 (Fog) is back at its defaults. Without a name the brackets are
        // dropped.
        if (layer.name.isNotEmpty())
            line << " (" << (layer.outcome == UnreadLayer::Outcome::leftOut ? "\"" + layer.name + "\"" : layer.name)
                 << ")";
        // Each outcome completes the sentence begun above. There is no default case, so a new
        // outcome needs its own ending here or its line stops after the layer.
        switch (layer.outcome)
        {
        case UnreadLayer::Outcome::settingsReset:
            line << " is back at its default settings.";
            break;
        case UnreadLayer::Outcome::partLeftOut:
            line << " lost a part that could not be read.";
            break;
        case UnreadLayer::Outcome::leftOut:
            line << " is of an unknown kind and was left out.";
            break;
        }
        lines.add(line);
    }
    const juce::String text = lines.joinIntoString("\n");
    juce::Logger::writeToLog(title + ": " + text);
    host.showMessageBox(title, text);
}
