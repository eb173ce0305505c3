/*
 * Carries one painting between a host's plug-in and the document. Start-up settles the host kind
 * and the exchange paths, then a header-only read checks the files; a later timer leads to the
 * whole read, which leaves image, mask and colour profile in members for the photo set-up. The
 * write-back renders at full size, converts with the same record, mask and profile, and quits.
 * Several steps go through the Host interface instead of straight to the methods here, so a
 * replaced step takes effect in the whole sequence.
 */
#include "app/PluginHostBridge.h"

#include <cstdio>

#include "app/PaintingDocument.h"
#include "app/SxPhotoSaving.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerStateOptions.h"
#include "platform/SxPlatformFolders.h"
#include "widgets/SxAlertComponent.h"

PluginHostBridge::PluginHostBridge(std::unique_ptr<Host> hostToUse) : host(std::move(hostToUse))
{
    jassert(host != nullptr);
}

PluginHostBridge::~PluginHostBridge()
{
    // Runs before the members are destroyed, because the alert holds a pointer to this bridge. A
    // second shutdown does no harm: the SafePointer is null once the alert is gone, and deleting
    // null does nothing.
    shutdown();
}

void PluginHostBridge::shutdown()
{
    // Set first so that a save request arriving from here on returns early in saveWhenIdle and
    // cannot start the timer again.
    shutDown = true;
    stopTimer();
    // The alert is the main component's child; it reports here, so it goes first.
    delete quitAlert.getComponent();
}

//==== Start-up ==========================================================================================

void PluginHostBridge::start(const juce::String& commandLine)
{
    if (!host->supportsPluginHosts())
        return;
    // The kind must be set before the next test, since isPluginMode asks the host for it.
    host->setHostKind(hostKindForText(findHostText(commandLine)));
    if (!isPluginMode())
        return;
    host->setUpExchangeFilePaths();
    host->checkExchangeFiles();
}

void PluginHostBridge::setExchangeFolder(const juce::File& folderToUse)
{
    folder = folderToUse;
    paths = HostExchangePaths::inFolder(folder);
}

juce::File PluginHostBridge::getExchangeFolder() const
{
    return folder != juce::File() ? folder : SxPlatformFolders::getDataRoot();
}

void PluginHostBridge::setUpExchangeFilePaths()
{
    if (!isPluginMode())
        return;
    // The host's plug-in may still be closing its files.
    juce::Thread::sleep(500);
    paths = HostExchangePaths::inFolder(getExchangeFolder());
}

void PluginHostBridge::checkExchangeFiles()
{
    if (!exchangesFiles())
        return;
    // Mode r+b opens an existing file for reading and writing and never creates one, so a missing
    // flag file and a write-protected one both end in the refusal.
    std::FILE* flag = std::fopen(paths.flag.getFullPathName().toRawUTF8(), "r+b");
    if (flag == nullptr)
    {
        host->refuseHostExchange("there is no " + paths.flag.getFullPathName());
        return;
    }
    std::fclose(flag);
    juce::String problem;
    // Header-only, so no pixels are converted and the file stays for the whole read, but on
    // success hostString and replayLength are already set.
    if (!readHostImage(paths.image, true, problem))
        host->refuseHostExchange(problem);
}

void PluginHostBridge::startImageReload()
{
    if (!isPluginMode())
        return;
    if (exchangesFiles())
    {
        juce::String problem;
        if (!readHostImage(paths.image, true, problem))
        {
            host->refuseHostExchange(problem);
            return;
        }
    }
    // Hosts that exchange no files get the timer too; for them reloadHostImage returns at once.
    host->startTimer(AppTimers::reloadHostImageTimer, 325);
}

//==== Reading the host's image ==========================================================================

void PluginHostBridge::reloadHostImage()
{
    if (!isPluginMode() || !exchangesFiles())
        return;
    juce::String problem;
    if (!readHostImage(paths.image, false, problem))
    {
        host->refuseHostExchange(problem);
        return;
    }
    if (replayLength == 0)
        host->fitViewToWindow();
}

bool PluginHostBridge::readHostImage(const juce::File& file, bool headerOnly, juce::String& problem)
{
    HostExchangeImage exchange;
    if (!readHostExchangeFile(file, exchange, problem, headerOnly))
        return false;
    // Kept even for a header-only read, because replayLength decides later whether readActionData
    // replays and whether the view is fitted.
    hostString = exchange.hostString;
    replayLength = exchange.replayLength;
    if (headerOnly)
        return true;
    if (!isPluginMode())
    {
        problem = "not started by a host";
        return false;
    }

    const HostParameterRecord& read = exchange.record;
    SxHeld<SxImageRgbaBytes> image;
    SxHeld<SxImageAlphaByte> mask;
    try
    {
        // Both go into local holders, so running out of memory leaves the previous record, profile
        // and mask untouched. The mask is made first because the pixel conversion receives it.
        mask.reset(new SxImageAlphaByte(read.width(), read.height()));
        image.reset(hostPixelsToImage(read, exchange.pixels.data(), mask.get()));
    }
    catch (const std::bad_alloc&)
    {
        problem = "the image of " + juce::String(read.width()) + " x " + juce::String(read.height()) +
                  " pixels is too large";
        return false;
    }
    if (read.maskPresent != 0 && !exchange.mask.empty())
        copyHostMask(read, exchange.mask.data(), *mask);

    // No failure is reported from here on, so the members change together. The profile has to be
    // stored before convertFromHostProfile, which reads it from the member, and incoming before
    // readActionData, which takes it.
    record = read;
    iccProfile = std::move(exchange.iccProfile);
    hostMask = std::move(mask);
    host->convertFromHostProfile(image.get());
    incoming = std::move(image);
    // The contents are in memory by now. The file goes before readActionData because a replay may
    // go on to the write-back from inside that call.
    file.deleteFile();
    host->readActionData();
    return true;
}

void PluginHostBridge::readActionData()
{
    // Taking the image empties incoming, so a second call finds nothing and returns.
    SxHeld<SxImageRgbaBytes> source = std::move(incoming);
    PaintingDocument* document = host->getDocument();
    if (source == nullptr || document == nullptr)
        return;
    const bool replay = replayLength != 0;
    if (replay)
        host->suppressRenderRequests();

    // A replay needs its recorded stack whole: an action file that cannot be
    // read, or layers of it that this version cannot read, would write back
    // a different painting as if it were the recorded one.
    SxPropertySet recorded;
    // Comes before startNewPhoto, so an unreadable action is refused before the document gives up
    // its present painting.
    if (replay && !readHostActionData(paths.actionData, recorded))
    {
        host->refuseHostExchange("the recorded action " + paths.actionData.getFullPathName() + " cannot be read");
        return;
    }

    host->startNewPhoto(std::move(source));

    // The host's selection at the working size, for the previews.
    SxImageRgbaBytes* working = document->getWorkingImage();
    if (hostMask != nullptr && working != nullptr)
    {
        // Resized as a copy because writeHostResult still needs hostMask at full size. For a 4000
        // x 3000 mask and a 1000 x 750 working image, the copy shrinks to 1000 x 750.
        workingMask.reset(new SxImageAlphaByte(hostMask.get()));
        workingMask->resizeTo(working->getWidth(), working->getHeight(), 1);
    }

    if (replay)
    {
        const UnreadLayers unread = host->loadActionStack(recorded);
        if (!unread.empty())
        {
            juce::StringArray names;
            for (const auto& layer : unread)
                names.add(layer.name.isNotEmpty() ? layer.name : "layer " + juce::String(layer.position));
            host->refuseHostExchange("the recorded action holds layers this version cannot read: " +
                                     names.joinIntoString(", "));
            return;
        }
    }
    host->finishNewPhoto();
    if (replay)
        saveWhenIdle();
}

void PluginHostBridge::saveWhenIdle()
{
    if (shutDown)
        return;
    // A preview render may be running (setting up the photo starts one, and
    // so does the user's last change); the write-back waits for it instead of
    // being refused by it.
    if (host->isRenderInProgress())
    {
        startTimer(50);
        return;
    }
    host->savePhoto();
}

void PluginHostBridge::timerCallback()
{
    // JUCE timers repeat, so this one is stopped first; saveWhenIdle starts it again only if a
    // render still runs. Without the stop, a save would be requested again every 50 ms.
    stopTimer();
    saveWhenIdle();
}

//==== The previews =======================================================================================

void PluginHostBridge::setWorkingMask(SxImageAlphaByte* mask)
{
    // The holder takes over one reference, so it gets its own here and the caller keeps the one it
    // has.
    if (mask != nullptr)
        mask->retain();
    workingMask.reset(mask);
}

void PluginHostBridge::applyWorkingMask(SxImageRgbaBytes* result, SxImageRgbaBytes* working,
                                        const SxFloatRect* rect)
{
    if (result == nullptr || working == nullptr || workingMask == nullptr || !exchangesFiles())
        return;
    if (rect == nullptr)
    {
        result->blendThroughMask(working, workingMask.get(), nullptr);
        return;
    }
    // Bounds are inclusive, hence width minus 1. On a working image 300 pixels wide, left -5 and
    // right 400 become 0 and 299; a region starting at 310 gives left 310 and right 299, and the
    // test below skips it.
    SxFloatRect clipped(juce::jmax(0.0f, rect->left), juce::jmax(0.0f, rect->top),
                        juce::jmin((float)(working->getWidth() - 1), rect->right),
                        juce::jmin((float)(working->getHeight() - 1), rect->bottom));
    if (clipped.left <= clipped.right && clipped.top <= clipped.bottom)
        result->blendThroughMask(working, workingMask.get(), &clipped);
}

//==== Writing back ======================================================================================

void PluginHostBridge::applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source,
                                     SxImageAlphaByte* mask)
{
    if (!isPluginMode() || result == nullptr || source == nullptr || mask == nullptr)
        return;
    result->blendThroughMask(source, mask, nullptr);
    result->multiplyAlphaByImageAlpha(source, nullptr);
}

void PluginHostBridge::convertFromHostProfile(SxImageRgbaBytes* image)
{
    if (isPluginMode() && image != nullptr)
        convertImageProfile(*image, iccProfile, true);
}

void PluginHostBridge::convertToHostProfile(SxImageRgbaBytes* image)
{
    if (isPluginMode() && image != nullptr)
        convertImageProfile(*image, iccProfile, false);
}

bool PluginHostBridge::writeHostResult(SxImageRgbaBytes* result)
{
    PaintingDocument* document = host->getDocument();
    if (!isPluginMode() || result == nullptr || document == nullptr)
        return false;
    SxImageRgbaBytes* source = document->getSourceImage();
    // The mask is applied before the profile conversion because the source was already converted
    // from the host's profile on reading; blending afterwards would mix two colour spaces. The
    // copy lets hostMask keep its own size for imageToHostPixels.
    if (hostMask != nullptr && source != nullptr)
    {
        SxHeld<SxImageAlphaByte> copy(new SxImageAlphaByte(hostMask.get()));
        if (copy->getWidth() != source->getWidth() || copy->getHeight() != source->getHeight())
            copy->resizeTo(source->getWidth(), source->getHeight(), 1);
        host->applyHostMask(result, source, copy.get());
    }
    host->convertToHostProfile(result);
    output = imageToHostPixels(record, *result, hostMask.get());
    return true;
}

std::string PluginHostBridge::makeActionData()
{
    PaintingDocument* document = host->getDocument();
    if (document == nullptr)
        return {};
    LayerManager& manager = document->getLayerManager();
    SxPropertySet set;
    manager.saveToPropertySet(set, nullptr);
    // Index 1 exists only with two or more layers, so a stack of one gets no EffectName.
    if (manager.getNumLayers() > 1)
        if (Layer* first = manager.getLayer(1))
            set.setValue("EffectName", first->getTypeName());
    return hostActionDataText(set);
}

void PluginHostBridge::savePhotoForHost()
{
    PaintingDocument* document = host->getDocument();
    if (document == nullptr)
        return;
    const bool writesExchange = exchangesFiles();
    // The record gets its width from a whole read; without one there is no layout to convert into.
    // Both guards stand before the full-size render so that it is not done for nothing.
    if (writesExchange && record.width() <= 0)
        return;
    const juce::File hostFile = document->getCurrentPhotoFile();
    if (!writesExchange && hostFile == juce::File())
        return;

    SxHeld<SxImageRgbaBytes> result = host->renderFullResolution();
    if (result == nullptr)
        return;
    juce::String problem;
    bool written = false;
    if (writesExchange)
    {
        writeHostResult(result.get());
        auto* application = juce::JUCEApplicationBase::getInstance();
        const juce::String name =
            application != nullptr ? application->getApplicationName() : host->getAppName();
        written = writeHostExchangeResult(paths, name, makeActionData(), output, problem);
    }
    else
    {
        written =
            savePhotoFile(*result, hostFile, document->getResolution(), &problem) == SxPhotoSaveResult::saved;
        if (written && host->isHost(8) && hostSettingsFile != juce::File())
        {
            SxPropertySet set;
            document->getLayerManager().saveToPropertySet(set, nullptr);
            // FileOutputStream appends to an existing file, so the old one is deleted first.
            hostSettingsFile.deleteFile();
            juce::FileOutputStream out(hostSettingsFile, 16384);
            written = out.openedOk() && out.writeInt(0x32524556) && set.writeToStream(out);
            if (!written)
                problem = "Cannot write " + hostSettingsFile.getFullPathName();
        }
    }
    result.reset();
    if (!written)
    {
        // The host's picture stays as it was; the painting stays open.
        host->showMessageBox("Apply to Photo", problem);
        return;
    }
    host->quitNow();
}

//==== Quitting in plug-in mode ===========================================================================

bool PluginHostBridge::quitRequested()
{
    // The cast gives null both when no alert was made and when the last one was deleted, because
    // the SafePointer clears itself.
    if (auto* shown = dynamic_cast<SxPluginAlertComponent*>(quitAlert.getComponent()))
    {
        if (!shown->isClosing())
        {
            shown->toFront(false);
            return false;
        }
        // Apply or Quit was chosen and did not end the program (a write-back
        // that failed): that alert has slid away, a new one asks again.
        delete shown;
    }
    // Not quitting yet: the flag stays clear, so call-out boxes keep working
    // when the user cancels.
    quitAlert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                           "Plugin is active, would you like to Quit or Apply?", this);
    return false;
}

bool PluginHostBridge::handleQuitControl(juce::Component* control)
{
    const juce::String name = control->getName();
    // Components are told apart by name. The alert itself counts as handled in any mode and
    // triggers nothing; its buttons act only in plug-in mode.
    if (name == "pluginQuitAlert")
        return true;
    if (!isPluginMode())
        return false;
    if (name == "pluginQuitAlertApplyButton")
    {
        // The alert has gone: the answer is kept even when a render runs.
        saveWhenIdle();
        return true;
    }
    if (name == "pluginQuitAlertQuitButton")
    {
        host->quitNow();
        return true;
    }
    return false;
}
