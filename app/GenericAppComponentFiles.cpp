/*
 * Opens and saves photos for the main component. A file that was chosen or dropped passes through
 * openImageTellingWhy to openImage, which decodes it, puts it into the document and ends in
 * setUpOpenedPhoto, where cropped photos and projects join the path. Saving splits in savePhoto
 * into host, batch and dialog; the last two, like runBatchRender, end in savePhotoTo, which
 * renders and writes. Both sides share the "ImagePath" setting: opening stores it, and saving
 * takes names and endings from it. Failures travel as text, with lastOpenReason meant for people
 * and lastOpenProblem for the log and the batch.
 */
#include "app/GenericAppComponent.h"

#include "app/GenericAppComponentFeatures.h"
#include "app/GenericAppDocument.h"
#include "app/SxPhotoResolution.h"
#include "app/SxFileDialog.h"
#include "app/SxPhotoSaving.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/PresetManager.h"
#include "platform/SxOsPath.h"

namespace
{
// The endings a dropped file may have (no dot needed, any case).
bool hasOpenableEnding(const juce::String& path)
{
    for (const char* ending : {"dvz", "jpg", "png", "jpeg", "tif", "tiff"})
        if (path.endsWithIgnoreCase(ending))
            return true;
    return false;
}

// The first free name of out, out (1), out (2), ... keeping the ending.
juce::File firstFreeName(const juce::File& output)
{
    // Only a name with nothing at all behind it is free; a folder of that name blocks it too.
    const auto isFree = [](const juce::File& file) { return SxOsPath::getKind(file) == SxOsPath::Kind::missing; };
    if (isFree(output))
        return output;
    const juce::String extension = output.getFileExtension();
    const juce::File folder = output.getParentDirectory();
    const juce::String stem = output.getFileNameWithoutExtension();
    // With out.png and out (1).png taken, the second round returns out (2).png.
    for (int n = 1;; ++n)
    {
        const juce::File candidate = folder.getChildFile(stem + " (" + juce::String(n) + ")" + extension);
        if (isFree(candidate))
            return candidate;
    }
}
} // namespace

//==== Opening ==========================================================================================

void GenericAppComponent::getPhoto()
{
    // One dialog at a time (Ctrl+O stays on while it is shown without a photo).
    if (SxFileDialog::findShownOver(*this) != nullptr)
        return;
    SxFileDialog::show(*this, "Image Selection", SxFileDialog::Mode::open, juce::File(),
                       SxFileDialog::photoOpenFilter(), [this](const juce::File& chosen) {
                           if (chosen == juce::File())
                               return;
                           // The dialog lists names through the framework, which keeps
                           // a name's bytes as they came: read them as bytes.
                           const juce::File file = SxOsPath::fromFrameworkFile(chosen);
                           // A name that leads to a folder or to nothing is passed over without a
                           // message.
                           if (SxOsPath::getKind(file) == SxOsPath::Kind::file)
                               openImageTellingWhy(file, false);
                           // With useImageLocation set, the path follows the chosen photo, even
                           // one that did not open; savePhotoTo then leaves it alone.
                           if (useImageLocation && settingsStore != nullptr)
                               settingsStore->setValue("ImagePath", file.getFullPathName());
                       });
}

bool GenericAppComponent::openImage(const juce::File& file, bool fitLater)
{
    // Cleared first, so that openImageTellingWhy cannot show the reason of an earlier call when
    // this one returns early.
    lastOpenReason = {};
    if (document == nullptr)
        return false;
    // Paths for people and the log show a byte outside UTF-8 as U+FFFD.
    const juce::String shownPath = SxOsPath::forDisplay(file.getFullPathName());
    if (isRenderInProgress() || shutDown)
    {
        lastOpenProblem = "Not opening " + shownPath + " while a render runs or the program quits";
        lastOpenReason = "Cannot open the photo \"" + shownPath + "\" while a painting is being rendered.";
        juce::Logger::writeToLog(lastOpenProblem);
        return false;
    }

    // Decoded first: a file that cannot be read leaves the open document as it was.
    SxPhotoProblem problem;
    SxImageRgbaBytes* photo = loadImageFile(file, &problem);
    if (photo == nullptr)
    {
        lastOpenReason = problem.describe(file);
        lastOpenProblem = "Cannot open " + shownPath + ": " + lastOpenReason;
        juce::Logger::writeToLog(lastOpenProblem);
        return false;
    }

    // Reached only after decoding has succeeded, so a failed open leaves the stored path and the
    // project marks untouched.
    if (settingsStore != nullptr)
    {
        settingsStore->setValue("ImagePath", file.getFullPathName());
        settingsStore->setValue("freshProject", true);
        settingsStore->removeValue("freshProjectUndoCount");
        settingsStore->setValue("NeedsToLoadImagePath", "");
    }
    // A component without a parent is its own top-level component; it is not renamed.
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setName(SxOsPath::forDisplay(file.getFileName()));

    releaseOldPhoto();
    // The photo is read again just below, so replacePhoto must keep this very object alive.
    document->replacePhoto(photo, file, readPhotoResolution(file));
    // Opening goes on without the copy; the failure is only logged.
    if (!photo->saveRawFile(getOriginalCopyFile().getFileName()))
        juce::Logger::writeToLog("Could not keep a copy of the photo as first opened");
    setUpOpenedPhoto(fitLater);
    return true;
}

bool GenericAppComponent::openImageTellingWhy(const juce::File& file, bool fitLater)
{
    if (openImage(file, fitLater))
        return true;
    // A missing document gives no reason, and a path that is not a plain file gets no message
    // either, so both fail silently.
    if (SxOsPath::getKind(file) == SxOsPath::Kind::file && lastOpenReason.isNotEmpty())
        showMessageBox("Get Photo", lastOpenReason);
    return false;
}

// The last step for opened, cropped and project photos alike. The document must already hold the
// new photo, and both document and session must exist, since neither is tested.
void GenericAppComponent::setUpOpenedPhoto(bool fitLater, bool scrollLayers)
{
    if (documentView != nullptr)
    {
        // The view gets the image before the fit, so that the fit is worked out for the new
        // photo's size.
        documentView->setImage(document->getWorkingImage());
        documentView->fitToWindow(false);
    }
    session->startUndoHistory();
    // A new photo: the browser leaves edit mode and forgets its previews.
    if (presetPanel != nullptr)
        presetPanel->closePresetList(true);
    LayerManager& manager = document->getLayerManager();
    updateLayerPanel(scrollLayers);
    // Controls are shown for exactly one selected layer; with none or several, null is passed.
    showLayerControls(manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr);

    // Runs for the first photo only, so later ones neither take the keyboard focus nor bring up
    // the start-up tips again.
    if (!imageSetUp)
    {
        imageSetUp = true;
        onImageReady();
    }
    startTimer(presetPreviewTimer, 100);
    if (fitLater)
        startTimer(fitToWindowTimer, 1500);
    checkForNotices();

    // Comes last because it closes the session's set-up; a return added above would leave that
    // open.
    session->endSetUp();
}

bool GenericAppComponent::documentAddStartupLayers()
{
    // A project brings its own layers: the photo starts bare.
    if (features->projects.isBuildingProjectStack())
        return true;
    // From here on, false means that no start-up layers were added.
    if (!appliesStartupSettings() || settingsStore == nullptr || document == nullptr)
        return false;
    const std::unique_ptr<juce::XmlElement> xml = settingsStore->getXmlValue("startupLayerSettings");
    if (xml == nullptr)
        return false;
    SxPropertySet set;
    set.restoreFromXml(*xml);
    // Stored settings without a single entry count as having none.
    if (set.getPairs().size() == 0)
        return false;
    return session != nullptr && session->loadStartupLayers(set);
}

void GenericAppComponent::onImageReady()
{
    enableControls();
    // JUCE gives the keyboard focus only to a component that is on screen.
    if (isShowing())
        grabKeyboardFocus();
    if (documentView != nullptr)
        documentView->repaint();
    features->share.showStartupTips();
}

bool GenericAppComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (isRenderInProgress())
        return false;
    // One openable name among several is enough to accept the drag.
    for (const juce::String& path : files)
        if (hasOpenableEnding(SxOsPath::fromFrameworkText(path)))
            return true;
    return false;
}

void GenericAppComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // The framework delivers a drop later than it asked isInterestedInFileDrag:
    // a render may have started meanwhile.
    // The framework keeps a dropped name's bytes as they came: read them as bytes.
    const juce::String path = files.isEmpty() ? juce::String() : SxOsPath::fromFrameworkText(files[0]);
    // Only the first name counts: dropping a.jpg and b.png opens a.jpg.
    if (path.isEmpty() || !hasOpenableEnding(path))
        return;
    // openImage tests for a render again, and its refusal is then shown to the user.
    openImageTellingWhy(juce::File(path), false);
}

//==== Saving ===========================================================================================

bool GenericAppComponent::savePhotoTo(const juce::File& target, juce::String& problem)
{
    juce::File file = target;
    if (file.getFileExtension().isEmpty())
    {
        const juce::String imagePath =
            settingsStore != nullptr ? settingsStore->getValue("ImagePath") : juce::String();
        // A target without an ending borrows one: out becomes out.jpg when "ImagePath" is an
        // absolute path to cat.jpg. An empty or relative path is never made into a juce::File; the
        // current photo's ending is used instead.
        const juce::File reference = imagePath.isNotEmpty() && juce::File::isAbsolutePath(imagePath)
                                         ? juce::File(imagePath)
                                         : document->getCurrentPhotoFile();
        file = file.withFileExtension(reference.getFileExtension());
    }
    // Tested before the render, so that an unusable name does not cost a full-resolution pass.
    if (getPhotoFormatForName(file.getFullPathName()) == SxPhotoFormat::unknown)
    {
        problem = "Cannot save " + file.getFileName() + ": its name must end in png, tif, tiff, jpg or jpeg.";
        return false;
    }
    const SxHeld<SxImageRgbaBytes> result = renderFullResolution();
    if (result == nullptr)
    {
        problem = "There is no painting to save.";
        return false;
    }
    const SxPhotoSaveResult saved = savePhotoFile(*result, file, document->getResolution(), &problem);
    if (saved != SxPhotoSaveResult::saved)
        return false;
    // Without useImageLocation, the path follows the last saved file instead of the last chosen
    // one.
    if (!useImageLocation && settingsStore != nullptr)
        settingsStore->setValue("ImagePath", file.getFullPathName());
    return true;
}

void GenericAppComponent::savePhoto()
{
    if (document == nullptr || document->getSourceImage() == nullptr || isRenderInProgress())
        return;
    // Tested before the batch flag, so the host's way of saving wins if both are set.
    if (isPluginMode())
    {
        savePhotoForHost();
        return;
    }
    if (batchRequested)
    {
        juce::String problem;
        // The batch never asks, so it moves on to a free name where the dialog would let the user
        // choose.
        savePhotoTo(firstFreeName(batchOutput), problem);
        return;
    }

    juce::File proposal(settingsStore != nullptr ? settingsStore->getValue("ImagePath") : juce::String());
    // Folder and name come from "ImagePath", the ending from the current photo: cat.png and a
    // current dog.JPG propose cat.JPG.
    if (document->getCurrentPhotoFile() != juce::File())
        proposal = proposal.withFileExtension(document->getCurrentPhotoFile().getFileExtension());
    const juce::String extension = proposal.getFileExtension().toLowerCase();
    // Lower case serves the comparison only, so .JPG is kept, while an ending that cannot be
    // saved, such as .dvz, becomes .png.
    if (!juce::StringArray{".tiff", ".tif", ".jpg", ".jpeg", ".png"}.contains(extension))
        proposal = proposal.withFileExtension(".png");

    if (SxFileDialog::findShownOver(*this) != nullptr)
        return;
    SxFileDialog::show(*this, "Save Image Location", SxFileDialog::Mode::save, proposal,
                       SxFileDialog::photoSaveFilter(), [this](const juce::File& file) {
                           if (file != juce::File())
                               saveChosenFile(file);
                       });
}

void GenericAppComponent::saveChosenFile(const juce::File& file)
{
    juce::String problem;
    if (!savePhotoTo(file, problem))
        showMessageBox("Save Photo", problem);
}

bool GenericAppComponent::runBatchRender(juce::String& problem)
{
    // Switched on before the photo is opened, so that it already holds during the set-up, and not
    // switched back here.
    session->setRendersSuppressed(true);
    // Calls openImage directly, because the message box of openImageTellingWhy would have nobody
    // to close it in a batch.
    if (!openImage(batchInput, false))
    {
        problem = lastOpenProblem;
        return false;
    }
    juce::File output = batchOutput;
    // The ending is added before the search for a free name, so that the name tested is the one
    // written: out with an input of cat.tif is tested as out.tif.
    if (output.getFileExtension().isEmpty())
        output = output.withFileExtension(batchInput.getFileExtension());
    output = firstFreeName(output);
    if (!savePhotoTo(output, problem))
    {
        // Makes sure that a failed save reaches the caller with some text.
        if (problem.isEmpty())
            problem = "Cannot write " + output.getFullPathName();
        return false;
    }
    return true;
}
