// Project files: writing the document on the "Saving Project..." worker,
// reading it back, and the Save Project / Open Project flows.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "app/SxFileDialog.h"
#include "app/StackFiles.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxActivity.h"

namespace
{
constexpr const char* sourceImageKey = "ORIG_IMAGE";

// A project as it is written, taken from the document on the message thread:
// the stack's settings and the colour history, and references on the photo
// and on the painting the preview is made from. Writing it reads nothing of
// the document, so it may run on a worker.
struct ProjectSnapshot
{
    SxPropertySet set;
    SxHeld<SxImageRgbaBytes> photo;
    SxPhotoResolution resolution;
    SxHeld<SxImageRgbaBytes> painting;
};

// Takes everything but the painting; false, with the reason in problem, when
// there is no photo or a layer cannot be stored.
bool takeProjectSnapshot(PaintingDocument* document, ColorHistoryAddon& colours, ProjectSnapshot& snapshot,
                         juce::String& problem)
{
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
    colours.writeToPropertySet(snapshot.set);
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
    if (!snapshot.photo->writeToPropertySet(set, sourceImageKey, false))
    {
        problem = "The photo is too large to be kept in a project.";
        return false;
    }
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
    SaveProjectActivityWindow(juce::File target, ProjectSnapshot& snapshot)
        : ThreadedActivityWindow("Saving Project...", 10000), target(std::move(target)), snapshot(snapshot)
    {
    }
    void run() override { saved = writeProjectSnapshot(target, snapshot, problem); }

    const juce::File target;
    ProjectSnapshot& snapshot;
    juce::String problem;
    bool saved = false;
};
} // namespace

ColorHistoryAddon& GenericAppComponent::getColorHistory()
{
    if (colorHistory == nullptr)
        colorHistory = std::make_unique<ColorHistoryAddon>();
    return *colorHistory;
}

bool GenericAppComponent::isDocumentSaved()
{
    return settingsStore == nullptr || settingsStore->getBoolValue("freshProject", true);
}

void GenericAppComponent::markDocumentSaved()
{
    if (settingsStore == nullptr)
        return;
    settingsStore->removeValue("freshProjectUndoCount");
    settingsStore->setValue("freshProject", true);
    settingsStore->saveIfNeeded();
}

//==== Writing ==========================================================================================

bool GenericAppComponent::writeProject(const juce::File& file, juce::String& problem)
{
    ProjectSnapshot snapshot;
    if (!takeProjectSnapshot(document.get(), getColorHistory(), snapshot, problem))
        return false;
    if (SxImageRgbaBytes* painting = document->renderPreview())
    {
        painting->retain();
        snapshot.painting.reset(painting);
    }
    return writeProjectSnapshot(file, snapshot, problem);
}

bool GenericAppComponent::saveProjectTo(const juce::File& file)
{
    if (document == nullptr || document->getSourceImage() == nullptr || file == juce::File() ||
        isRenderInProgress())
        return false;
    stopPresetPreviewThread();
    // The document stays as it is until the file is written: a photo handed
    // over meanwhile waits for the token, and so does another project save.
    DocumentBusyToken::Hold hold = busy.hold();
    juce::String problem;
    ProjectSnapshot snapshot;
    bool saved = takeProjectSnapshot(document.get(), getColorHistory(), snapshot, problem);
    if (saved)
    {
        // The painting as shown, copied: the worker reads it while the view may repaint.
        SxImageRgbaBytes* shown = document->getRenderResult();
        if (shown == nullptr)
            shown = document->renderPreview();
        snapshot.painting.reset(shown != nullptr ? shown->clone() : nullptr);
        SaveProjectActivityWindow window(file, snapshot);
        window.runThread(5);
        window.stopWorker();
        saved = window.saved;
        problem = window.problem;
    }
    hold.release();
    startWaitingProjectSave();
    if (!saved)
    {
        showMessageBox("Save Project", problem.isNotEmpty() ? problem : "The project could not be written.");
        return false;
    }
    markDocumentSaved();
    return true;
}

void GenericAppComponent::saveProject(bool loadPendingAfterSave)
{
    if (document == nullptr || document->getSourceImage() == nullptr)
        return;
    if (isRenderInProgress())
    {
        // The stack belongs to the render's worker: the save waits for its
        // end, and the busy box says what comes next.
        projectSaveWaiting = true;
        projectSaveWaitingLoadsPending = projectSaveWaitingLoadsPending || loadPendingAfterSave;
        if (activeRenderThread != nullptr)
            showActivityOverlay("Saving Project...", true, true);
        return;
    }
    const juce::String extension = getProjectExtension();
    const juce::File current(settingsStore != nullptr ? settingsStore->getValue("ImagePath") : juce::String());
    if (current.hasFileExtension("." + extension) && juce::File::isAbsolutePath(current.getFullPathName()))
    {
        saveProjectTo(current);
        return;
    }

    const juce::File proposal = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory)
                                    .getChildFile("project." + extension);
    chooseProjectFile("Save Project Location", true, proposal,
                      [this, extension, loadPendingAfterSave](const juce::File& chosen) {
                          if (chosen == juce::File())
                          {
                              // Cancelled: the document stays unsaved and nothing waits to open.
                              if (settingsStore != nullptr)
                                  settingsStore->setValue("NeedsToLoadImagePath", "");
                              return;
                          }
                          projectFileToSave = chosen.withFileExtension("." + extension);
                          loadPendingAfterProjectSave = loadPendingAfterSave;
                          startTimer(projectSaveTimer, 75);
                      });
}

void GenericAppComponent::startWaitingProjectSave()
{
    if (!projectSaveWaiting)
        return;
    // After the render's own ending has run; a render started meanwhile makes
    // the save wait again.
    juce::Component::SafePointer<GenericAppComponent> self(this);
    juce::MessageManager::callAsync([self] {
        if (self == nullptr || !self->projectSaveWaiting || self->shutDown)
            return;
        const bool loadPending = self->projectSaveWaitingLoadsPending;
        self->projectSaveWaiting = self->projectSaveWaitingLoadsPending = false;
        self->saveProject(loadPending);
    });
}

void GenericAppComponent::openPendingFile()
{
    if (settingsStore == nullptr)
        return;
    const juce::String path = settingsStore->getValue("NeedsToLoadImagePath");
    settingsStore->setValue("NeedsToLoadImagePath", "");
    if (path.isEmpty() || path == "newProject" || !juce::File::isAbsolutePath(path))
        return;
    const juce::File file(path);
    if (!file.existsAsFile())
        return;
    if (path.endsWith("." + getProjectExtension()))
        openProject(file);
    else
        openImage(file, false);
}

//==== Reading ==========================================================================================

void GenericAppComponent::showOpenProjectDialog()
{
    chooseProjectFile("Image Selection", false, juce::File(), [this](const juce::File& chosen) {
        if (chosen.existsAsFile())
            openProject(chosen);
    });
}

void GenericAppComponent::openProject(const juce::File& file)
{
    if (document == nullptr || isRenderInProgress() || shutDown)
        return;
    if (document->getSourceImage() == nullptr || isDocumentSaved())
    {
        readAndReplaceDocument(file);
        return;
    }

    juce::Component::SafePointer<GenericAppComponent> safeThis(this);
    askYesNoCancel("Save Image?", "You have unsaved changes. Would you like to save?", [safeThis, file](int answer) {
        GenericAppComponent* self = safeThis.getComponent();
        if (self == nullptr || answer == 0)
            return;
        if (answer == 1)
        {
            const juce::File current(self->settingsStore != nullptr ? self->settingsStore->getValue("ImagePath")
                                                                     : juce::String());
            if (!current.hasFileExtension("." + self->getProjectExtension()))
            {
                // Asks for a name; the project opens once it has been written.
                if (self->settingsStore != nullptr)
                    self->settingsStore->setValue("NeedsToLoadImagePath", file.getFullPathName());
                self->saveProject(true);
                return;
            }
            if (!self->saveProjectTo(current))
                return;
        }
        self->readAndReplaceDocument(file);
    });
}

bool GenericAppComponent::readAndReplaceDocument(const juce::File& file)
{
    stopPresetPreviewThread();
    const auto refuse = [this, &file](const juce::String& why) {
        lastOpenProblem = "Cannot open " + file.getFullPathName() + ": " + why;
        juce::Logger::writeToLog(lastOpenProblem);
        showMessageBox("Open Project", why);
        return false;
    };

    // Everything is read and checked before the open document is touched.
    StackFileContents contents = readStackFile(file);
    if (!contents.isValid())
        return refuse(contents.problem);

    SxReadStatus status = SxReadStatus::failed;
    SxImageRgbaBytes* source = nullptr;
    SxPhotoResolution resolution = document->getResolution();
    if (contents.kind == StackFileKind::xml)
    {
        juce::FileInputStream in(file);
        if (contents.imageChunkOffset > 0 && !in.failedToOpen() && in.setPosition(contents.imageChunkOffset))
            source = SxImageRgbaBytes::readImageChunk(in, &status);
    }
    else
    {
        source = SxImageRgbaBytes::createFromPropertySet(contents.set, sourceImageKey, false, &status);
        resolution.x = contents.set.getDoubleValue("doc_WidthDPI", 72.0);
        resolution.y = contents.set.getDoubleValue("doc_HeightDPI", 72.0);
        if (!(resolution.x >= 1.0 && resolution.x <= 65535.0))
            resolution.x = 72.0;
        if (!(resolution.y >= 1.0 && resolution.y <= 65535.0))
            resolution.y = 72.0;
    }
    if (source == nullptr || status != SxReadStatus::complete || source->getWidth() <= 0 ||
        source->getHeight() <= 0)
    {
        if (source != nullptr)
            source->release();
        return refuse("\"" + file.getFileName() + "\" holds no readable photo.");
    }

    if (settingsStore != nullptr)
    {
        settingsStore->setValue("ImagePath", file.getFullPathName());
        settingsStore->setValue("freshProject", true);
        settingsStore->removeValue("freshProjectUndoCount");
        settingsStore->saveIfNeeded();
    }
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setName(document->getCurrentPhotoFile().getFileName());

    if (documentView != nullptr)
        documentView->setImage(nullptr);
    setActiveTool(nullptr);

    settingUp = true;
    buildingProjectStack = true;
    document->replacePhoto(source, document->getCurrentPhotoFile(), resolution);
    buildingProjectStack = false;
    if (!source->saveRawFile(getOriginalCopyFile().getFileName()))
        juce::Logger::writeToLog("Could not keep a copy of the photo as first opened");

    UnreadLayers unread;
    if (contents.set.containsKey("LayerCount"))
        unread = session->loadProjectStack(contents.set);
    getColorHistory().readFromPropertySet(contents.set);
    // The rows are rebuilt once, without the further scroll to the selection.
    setUpOpenedPhoto(false, false);
    reportUnreadLayers("Open Project", file.getFileName(), unread);
    return true;
}

void GenericAppComponent::reportUnreadLayers(const juce::String& title, const juce::String& fileName,
                                             const UnreadLayers& unread)
{
    if (unread.empty())
        return;
    juce::StringArray lines{"Some layers in \"" + fileName + "\" could not be read:"};
    for (const UnreadLayer& layer : unread)
    {
        juce::String line = "Layer " + juce::String(layer.position);
        if (layer.name.isNotEmpty())
            line << " (" << (layer.outcome == UnreadLayer::Outcome::leftOut ? "\"" + layer.name + "\"" : layer.name)
                 << ")";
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
    showMessageBox(title, text);
}

//==== Dialogs ==========================================================================================

void GenericAppComponent::chooseProjectFile(const juce::String& title, bool save, const juce::File& start,
                                            std::function<void(const juce::File&)> answer)
{
    if (SxFileDialog::findShownOver(*this) != nullptr)
        return;
    const juce::String extension = getProjectExtension();
    SxFileDialog::show(*this, title, save ? SxFileDialog::Mode::save : SxFileDialog::Mode::open, start,
                       save ? SxFileDialog::projectSaveFilter(extension)
                            : SxFileDialog::projectOpenFilter("." + extension),
                       std::move(answer));
}

void GenericAppComponent::askYesNoCancel(const juce::String& title, const juce::String& text,
                                         std::function<void(int)> answer)
{
    juce::AlertWindow::showYesNoCancelBox(juce::MessageBoxIconType::QuestionIcon, title, text, "Yes", "No",
                                          "Cancel", this,
                                          juce::ModalCallbackFunction::create(std::move(answer)));
}

void GenericAppComponent::askOkCancel(const juce::String& title, const juce::String& text,
                                      std::function<void(bool)> answer)
{
    juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, title, text, "OK", "Cancel", this,
                                       juce::ModalCallbackFunction::create(
                                           [answer = std::move(answer)](int result) { answer(result != 0); }));
}
