// The main component as the editor behind a host's plug-in: host detection,
// the exchange files, the host's image read in and written back, the action
// replay and the quit alert of plug-in mode.
#include "app/GenericAppComponent.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "app/GenericAppDocument.h"
#include "app/HostBridge.h"
#include "app/SxPhotoSaving.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerStateOptions.h"
#include "platform/SxPlatformFolders.h"
#include "widgets/SxAlertComponent.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxToolkitCallbacks.h"

struct GenericAppHostBridgeState : public SxControlChangedCallback
{
    explicit GenericAppHostBridgeState(GenericAppComponent& owner) : owner(owner) {}
    ~GenericAppHostBridgeState()
    {
        if (hostMask != nullptr)
            hostMask->release();
        if (incoming != nullptr)
            incoming->release();
    }

    // The quit alert reports here.
    void controlChanged(juce::Component* control) override { owner.controlChanged(control); }

    void setHostMask(SxImageAlphaByte* mask)
    {
        if (hostMask != nullptr)
            hostMask->release();
        hostMask = mask;
    }

    GenericAppComponent& owner;
    juce::File folder;
    HostExchangePaths paths = HostExchangePaths::inFolder(juce::File::getCurrentWorkingDirectory());
    std::string hostString;
    int replayLength = 0;
    HostParameterRecord record;
    std::vector<std::uint8_t> iccProfile;
    std::vector<std::uint8_t> output;
    SxImageAlphaByte* hostMask = nullptr;
    // The host's image between its read and readActionData.
    SxImageRgbaBytes* incoming = nullptr;
    juce::File hostSettingsFile;
    juce::Component::SafePointer<juce::Component> quitAlert;
};

namespace
{
GenericAppHostBridgeState& bridgeState(std::shared_ptr<GenericAppHostBridgeState>& state, GenericAppComponent& owner)
{
    if (state == nullptr)
        state = std::make_shared<GenericAppHostBridgeState>(owner);
    return *state;
}

const std::vector<std::uint8_t>& noBytes()
{
    static const std::vector<std::uint8_t> none;
    return none;
}
} // namespace

//==== Start-up ==========================================================================================

void GenericAppComponent::startHostBridge(const juce::String& commandLine)
{
    if (!supportsPluginHosts())
        return;
    const juce::String hostText = findHostText(commandLine);
    hostKind = hostKindForText(hostText);
    if (!isPluginMode())
        return;
    setUpExchangeFilePaths();
    checkExchangeFiles();
}

void GenericAppComponent::setExchangeFolder(const juce::File& folder)
{
    auto& state = bridgeState(hostBridge, *this);
    state.folder = folder;
    state.paths = HostExchangePaths::inFolder(folder);
}

juce::File GenericAppComponent::getExchangeFolder() const
{
    return hostBridge != nullptr && hostBridge->folder != juce::File() ? hostBridge->folder
                                                                        : SxPlatformFolders::getDataRoot();
}

void GenericAppComponent::setUpExchangeFilePaths()
{
    if (!isPluginMode())
        return;
    // The host's plug-in may still be closing its files.
    juce::Thread::sleep(500);
    auto& state = bridgeState(hostBridge, *this);
    state.paths = HostExchangePaths::inFolder(getExchangeFolder());
}

void GenericAppComponent::checkExchangeFiles()
{
    if (!(isHost(2) || isHost(9) || isHost(10)))
        return;
    auto& state = bridgeState(hostBridge, *this);
    std::FILE* flag = std::fopen(state.paths.flag.getFullPathName().toRawUTF8(), "r+b");
    if (flag == nullptr)
    {
        refuseHostExchange("there is no " + state.paths.flag.getFullPathName());
        return;
    }
    std::fclose(flag);
    juce::String problem;
    if (!readHostImage(state.paths.image, true, problem))
        refuseHostExchange(problem);
}

void GenericAppComponent::startHostImageReload()
{
    if (!isPluginMode())
        return;
    if (isHost(2) || isHost(9) || isHost(10))
    {
        juce::String problem;
        if (!readHostImage(bridgeState(hostBridge, *this).paths.image, true, problem))
        {
            refuseHostExchange(problem);
            return;
        }
    }
    startTimer(reloadHostImageTimer, 325);
}

void GenericAppComponent::refuseHostExchange(const juce::String& reason)
{
    std::cerr << "The host's exchange is refused: " << reason << std::endl;
    std::fflush(nullptr);
    // Nothing is written back: the host keeps its picture.
    _exit(174);
}

//==== Reading the host's image ==========================================================================

void GenericAppComponent::reloadHostImage()
{
    if (!isPluginMode() || !(isHost(2) || isHost(9) || isHost(10)))
        return;
    auto& state = bridgeState(hostBridge, *this);
    juce::String problem;
    if (!readHostImage(state.paths.image, false, problem))
    {
        refuseHostExchange(problem);
        return;
    }
    if (state.replayLength == 0 && documentView != nullptr)
        documentView->fitToWindow(false);
}

bool GenericAppComponent::readHostImage(const juce::File& file, bool headerOnly, juce::String& problem)
{
    auto& state = bridgeState(hostBridge, *this);
    HostExchangeImage exchange;
    if (!readHostExchangeFile(file, exchange, problem, headerOnly))
        return false;
    state.hostString = exchange.hostString;
    state.replayLength = exchange.replayLength;
    if (headerOnly)
        return true;
    if (!isPluginMode())
    {
        problem = "not started by a host";
        return false;
    }

    const HostParameterRecord& record = exchange.record;
    SxImageRgbaBytes* image = nullptr;
    SxImageAlphaByte* mask = nullptr;
    try
    {
        mask = new SxImageAlphaByte(record.width(), record.height());
        image = hostPixelsToImage(record, exchange.pixels.data(), mask);
    }
    catch (const std::bad_alloc&)
    {
        if (mask != nullptr)
            mask->release();
        problem = "the image of " + juce::String(record.width()) + " x " + juce::String(record.height()) +
                  " pixels is too large";
        return false;
    }
    if (record.maskPresent != 0 && !exchange.mask.empty())
        copyHostMask(record, exchange.mask.data(), *mask);

    state.record = record;
    state.iccProfile = std::move(exchange.iccProfile);
    state.setHostMask(mask);
    convertFromHostProfile(image);
    if (state.incoming != nullptr)
        state.incoming->release();
    state.incoming = image;
    file.deleteFile();
    readActionData();
    return true;
}

void GenericAppComponent::readActionData()
{
    auto& state = bridgeState(hostBridge, *this);
    SxImageRgbaBytes* source = state.incoming;
    state.incoming = nullptr;
    if (source == nullptr || document == nullptr)
    {
        if (source != nullptr)
            source->release();
        return;
    }
    const bool replay = state.replayLength != 0;
    if (replay)
        renderRequestsSuppressed = true;

    // The view lets go of the old painting before the stack that owns it goes.
    if (documentView != nullptr)
        documentView->setImage(nullptr);
    setActiveTool(nullptr);
    settingUp = true;
    document->setPhoto(source, {});

    // The host's selection at the working size, for the previews.
    SxImageRgbaBytes* working = document->getWorkingImage();
    if (state.hostMask != nullptr && working != nullptr)
    {
        auto* workingMask = new SxImageAlphaByte(state.hostMask);
        workingMask->resizeTo(working->getWidth(), working->getHeight(), 1);
        setWorkingHostMask(workingMask);
        workingMask->release();
    }

    if (replay)
    {
        LayerManager& manager = document->getLayerManager();
        for (int i = 1; i < manager.getNumLayers(); ++i)
            if (Layer* layer = manager.getLayer(i))
                layer->destroyControls();
        manager.removeAllLayers(false, true);
        SxPropertySet set;
        readHostActionData(state.paths.actionData, set);
        LayerStateOptions options;
        manager.loadFromPropertySet(set, document.get(), &options, false);
        manager.markAllDirty();
    }
    setUpOpenedPhoto(false);
    if (replay)
        saveReplayWhenIdle();
}

void GenericAppComponent::saveReplayWhenIdle()
{
    // Setting up the photo may have started a preview render; the replay's
    // write-back waits for it instead of being refused by it.
    if (isRenderInProgress())
    {
        juce::Component::SafePointer<GenericAppComponent> self(this);
        juce::Timer::callAfterDelay(50, [self] {
            if (self != nullptr)
                self->saveReplayWhenIdle();
        });
        return;
    }
    savePhoto();
}

//==== Writing back ======================================================================================

void GenericAppComponent::applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source, SxImageAlphaByte* mask)
{
    if (!isPluginMode() || result == nullptr || source == nullptr || mask == nullptr)
        return;
    result->blendThroughMask(source, mask, nullptr);
    result->multiplyAlphaByImageAlpha(source, nullptr);
}

void GenericAppComponent::convertFromHostProfile(SxImageRgbaBytes* image)
{
    if (isPluginMode() && image != nullptr && hostBridge != nullptr)
        convertImageProfile(*image, hostBridge->iccProfile, true);
}

void GenericAppComponent::convertToHostProfile(SxImageRgbaBytes* image)
{
    if (isPluginMode() && image != nullptr && hostBridge != nullptr)
        convertImageProfile(*image, hostBridge->iccProfile, false);
}

bool GenericAppComponent::writeHostResult(SxImageRgbaBytes* result)
{
    if (!isPluginMode() || result == nullptr || document == nullptr)
        return false;
    auto& state = bridgeState(hostBridge, *this);
    SxImageRgbaBytes* source = document->getSourceImage();
    if (state.hostMask != nullptr && source != nullptr)
    {
        auto* copy = new SxImageAlphaByte(state.hostMask);
        if (copy->getWidth() != source->getWidth() || copy->getHeight() != source->getHeight())
            copy->resizeTo(source->getWidth(), source->getHeight(), 1);
        applyHostMask(result, source, copy);
        copy->release();
    }
    convertToHostProfile(result);
    state.output = imageToHostPixels(state.record, *result, state.hostMask);
    return true;
}

std::string GenericAppComponent::makeActionData()
{
    if (document == nullptr)
        return {};
    LayerManager& manager = document->getLayerManager();
    SxPropertySet set;
    manager.saveToPropertySet(set, nullptr);
    if (manager.getNumLayers() > 1)
        if (Layer* first = manager.getLayer(1))
            set.setValue("EffectName", first->getTypeName());
    return hostActionDataText(set);
}

void GenericAppComponent::savePhotoForHost()
{
    auto& state = bridgeState(hostBridge, *this);
    const bool exchangesFiles = isHost(2) || isHost(9) || isHost(10);
    if (exchangesFiles && state.record.width() <= 0)
        return;
    const juce::File hostFile = document->getCurrentPhotoFile();
    if (!exchangesFiles && hostFile == juce::File())
        return;

    const SxHeld<SxImageRgbaBytes> result = renderFullResolution();
    if (result == nullptr)
        return;
    juce::String problem;
    bool written = false;
    if (exchangesFiles)
    {
        writeHostResult(result.get());
        auto* application = juce::JUCEApplicationBase::getInstance();
        const juce::String name = application != nullptr ? application->getApplicationName() : getAppName();
        written = writeHostExchangeResult(state.paths, name, makeActionData(), state.output, problem);
    }
    else
    {
        written = savePhotoFile(*result, hostFile, document->getResolution(), &problem) == SxPhotoSaveResult::saved;
        if (written && isHost(8) && state.hostSettingsFile != juce::File())
        {
            SxPropertySet set;
            document->getLayerManager().saveToPropertySet(set, nullptr);
            state.hostSettingsFile.deleteFile();
            juce::FileOutputStream out(state.hostSettingsFile, 16384);
            written = out.openedOk() && out.writeInt(0x32524556) && set.writeToStream(out);
            if (!written)
                problem = "Cannot write " + state.hostSettingsFile.getFullPathName();
        }
    }
    if (!written)
    {
        // The host's picture stays as it was; the painting stays open.
        showMessageBox("Apply to Photo", problem);
        return;
    }
    quitting = true;
    quitApplication();
}

//==== Quitting in plug-in mode ===========================================================================

bool GenericAppComponent::pluginQuitRequested()
{
    auto& state = bridgeState(hostBridge, *this);
    if (auto* shown = dynamic_cast<SxPluginAlertComponent*>(state.quitAlert.getComponent()))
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
    state.quitAlert = new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                                                 "Plugin is active, would you like to Quit or Apply?", &state);
    return false;
}

bool GenericAppComponent::handlePluginQuitControl(juce::Component* control)
{
    const juce::String name = control->getName();
    if (name == "pluginQuitAlert")
        return true;
    if (!isPluginMode())
        return false;
    if (name == "pluginQuitAlertApplyButton")
    {
        savePhoto();
        return true;
    }
    if (name == "pluginQuitAlertQuitButton")
    {
        quitting = true;
        quitApplication();
        return true;
    }
    return false;
}

juce::Component* GenericAppComponent::getPluginQuitAlert() const
{
    return hostBridge != nullptr ? hostBridge->quitAlert.getComponent() : nullptr;
}

//==== The rest ===========================================================================================

void GenericAppComponent::configureForPhotosHost()
{
    hostKind = 8;
    auto opaque = [](int r, int g, int b) { return SxRgbaPixel::fromArgb(255, (std::uint8_t)r, (std::uint8_t)g, (std::uint8_t)b); };
    auto* apply = new SxRoundRectangleButton("savePhotoButton", "Apply to Photo", {}, 0, opaque(79, 195, 212),
                                             opaque(129, 129, 129), opaque(39, 39, 39), opaque(49, 49, 49));
    apply->setComponentID("savePhotoButton");
    apply->setTooltip("Apply your image back to Photos.");
    addAndMakeVisible(apply);
    sxSetBounds(*apply, "15, 5, left + 130, top + 24");
    apply->addListener(this);
}

juce::String GenericAppComponent::getHostString() const
{
    return hostBridge != nullptr ? juce::String::fromUTF8(hostBridge->hostString.c_str()) : juce::String();
}

int GenericAppComponent::getHostReplayLength() const
{
    return hostBridge != nullptr ? hostBridge->replayLength : 0;
}

SxImageAlphaByte* GenericAppComponent::getHostMask() const
{
    return hostBridge != nullptr ? hostBridge->hostMask : nullptr;
}

const std::vector<std::uint8_t>& GenericAppComponent::getHostOutput() const
{
    return hostBridge != nullptr ? hostBridge->output : noBytes();
}

void GenericAppComponent::setHostSettingsFile(const juce::File& file)
{
    bridgeState(hostBridge, *this).hostSettingsFile = file;
}
