// The main component's side of the plug-in host bridge (PluginHostBridge):
// the steps products and tests replace, the photo set-up, the renders and the
// quitting the bridge asks for.
#include "app/GenericAppComponent.h"

#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "app/GenericAppDocument.h"
#include "app/PluginHostBridge.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"

// Adapter handed to PluginHostBridge as its way back into the component. Forwarding runs in both
// directions: the bridge asks this host for a step such as readActionData, the host calls the
// component's method, and the component's own version further down passes the work to the bridge
// again. The detour lets a derived component put its own step in between. The bridge's version of
// such a step must therefore not ask the host for that same step, or the calls would go round
// without end.
class GenericAppComponent::BridgeHost : public PluginHostBridge::Host
{
  public:
    explicit BridgeHost(GenericAppComponent& owner) : component(owner) {}

    void setHostKind(int kind) override { component.setHostKind(kind); }
    bool isHost(int kind) override { return std::as_const(component).isHost(kind); }
    bool supportsPluginHosts() override { return component.supportsPluginHosts(); }

    void setUpExchangeFilePaths() override { component.setUpExchangeFilePaths(); }
    void checkExchangeFiles() override { component.checkExchangeFiles(); }
    void readActionData() override { component.readActionData(); }
    void refuseHostExchange(const juce::String& reason) override { component.refuseHostExchange(reason); }
    void convertFromHostProfile(SxImageRgbaBytes* image) override { component.convertFromHostProfile(image); }
    void convertToHostProfile(SxImageRgbaBytes* image) override { component.convertToHostProfile(image); }
    void applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source, SxImageAlphaByte* mask) override
    {
        component.applyHostMask(result, source, mask);
    }

    // The component keeps ownership; the bridge gets a bare pointer, which is null while no
    // document exists.
    PaintingDocument* getDocument() override { return component.document.get(); }
    // The bridge gives the photo away here: it is moved on into beginPhotoSetUp, so the holder
    // must not be read afterwards.
    void startNewPhoto(SxHeld<SxImageRgbaBytes> photo) override
    {
        component.beginPhotoSetUp(std::move(photo), {});
    }
    void finishNewPhoto() override { component.setUpOpenedPhoto(false); }
    // session is used without a check here and in suppressRenderRequests, so it must exist before
    // the bridge makes either call; documentView, by contrast, may be missing.
    UnreadLayers loadActionStack(SxPropertySet& set) override
    {
        return component.session->loadHostActionStack(set);
    }
    void fitViewToWindow() override
    {
        if (component.documentView != nullptr)
            component.documentView->fitToWindow(false);
    }
    // One way only: through this class the bridge can suppress renders but not allow them again.
    void suppressRenderRequests() override { component.session->setRendersSuppressed(true); }
    bool isRenderInProgress() override { return component.isRenderInProgress(); }
    SxHeld<SxImageRgbaBytes> renderFullResolution() override { return component.renderFullResolution(); }

    void savePhoto() override { component.savePhoto(); }
    void showMessageBox(const juce::String& title, const juce::String& text) override
    {
        component.showMessageBox(title, text);
    }
    void quitNow() override
    {
        // Set before quitApplication, so that whatever runs during the quitting already finds the
        // flag.
        component.quitting = true;
        component.quitApplication();
    }
    void startTimer(AppTimers::TimerIds id, int milliseconds) override
    {
        component.startTimer(id, milliseconds);
    }
    juce::String getAppName() override { return component.getAppName(); }

  private:
    GenericAppComponent& component;
};

// The bridge owns its BridgeHost, and the BridgeHost holds a plain reference to this component, so
// the bridge must not outlive the component.
std::unique_ptr<PluginHostBridge> GenericAppComponent::makeHostBridge()
{
    return std::make_unique<PluginHostBridge>(std::make_unique<BridgeHost>(*this));
}

//==== Delegations ========================================================================================

void GenericAppComponent::startHostBridge(const juce::String& commandLine)
{
    // Like the other delegations here, this needs hostBridge to be set already; none of them
    // checks it.
    hostBridge->start(commandLine);
}

void GenericAppComponent::setExchangeFolder(const juce::File& folder)
{
    hostBridge->setExchangeFolder(folder);
}

juce::File GenericAppComponent::getExchangeFolder() const
{
    return hostBridge->getExchangeFolder();
}

void GenericAppComponent::setUpExchangeFilePaths()
{
    hostBridge->setUpExchangeFilePaths();
}

void GenericAppComponent::checkExchangeFiles()
{
    hostBridge->checkExchangeFiles();
}

// Ends the process and does not return, so a caller needs no path for going on after a refusal. A
// replacement that does return lets the caller run on.
void GenericAppComponent::refuseHostExchange(const juce::String& reason)
{
    std::cerr << "The host's exchange is refused: " << reason << std::endl;
    // _exit skips the exit handlers, the static destructors and the flushing of C streams, so
    // buffered output would be lost without this call.
    std::fflush(nullptr);
    // Nothing is written back: the host keeps its picture.
    _exit(174);
}

void GenericAppComponent::reloadHostImage()
{
    hostBridge->reloadHostImage();
}

bool GenericAppComponent::readHostImage(const juce::File& file, bool headerOnly, juce::String& problem)
{
    return hostBridge->readHostImage(file, headerOnly, problem);
}

void GenericAppComponent::readActionData()
{
    hostBridge->readActionData();
}

void GenericAppComponent::applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source,
                                        SxImageAlphaByte* mask)
{
    hostBridge->applyHostMask(result, source, mask);
}

void GenericAppComponent::convertFromHostProfile(SxImageRgbaBytes* image)
{
    hostBridge->convertFromHostProfile(image);
}

void GenericAppComponent::convertToHostProfile(SxImageRgbaBytes* image)
{
    hostBridge->convertToHostProfile(image);
}

bool GenericAppComponent::writeHostResult(SxImageRgbaBytes* result)
{
    return hostBridge->writeHostResult(result);
}

std::string GenericAppComponent::makeActionData()
{
    return hostBridge->makeActionData();
}

void GenericAppComponent::savePhotoForHost()
{
    hostBridge->savePhotoForHost();
}

// controlChanged asks this before it looks at the control's name; true means the click is used up.
bool GenericAppComponent::handlePluginQuitControl(juce::Component* control)
{
    return hostBridge->handleQuitControl(control);
}

juce::Component* GenericAppComponent::getPluginQuitAlert() const
{
    return hostBridge->getQuitAlert();
}

juce::String GenericAppComponent::getHostString() const
{
    return hostBridge->getHostString();
}

int GenericAppComponent::getHostReplayLength() const
{
    return hostBridge->getReplayLength();
}

SxImageAlphaByte* GenericAppComponent::getHostMask() const
{
    return hostBridge->getHostMask();
}

const std::vector<std::uint8_t>& GenericAppComponent::getHostOutput() const
{
    return hostBridge->getOutput();
}

void GenericAppComponent::setHostSettingsFile(const juce::File& file)
{
    hostBridge->setHostSettingsFile(file);
}

//==== The Photos host ====================================================================================

void GenericAppComponent::configureForPhotosHost()
{
    // Kind 8 is the one for which buildTopBar words its tooltip for Photos. It is written straight
    // to the member, without going through setHostKind.
    hostKind = 8;
    auto opaque = [](int r, int g, int b)
    { return SxRgbaPixel::fromArgb(255, (std::uint8_t)r, (std::uint8_t)g, (std::uint8_t)b); };
    // The name savePhotoButton is what controlChanged compares, so a click here takes the same
    // path as the top bar's save button.
    auto* apply = new SxRoundRectangleButton("savePhotoButton", "Apply to Photo", {}, 0, opaque(79, 195, 212),
                                             opaque(129, 129, 129), opaque(39, 39, 39), opaque(49, 49, 49));
    apply->setComponentID("savePhotoButton");
    apply->setTooltip("Apply your image back to Photos.");
    addAndMakeVisible(apply);
    // The four parts are left, top, right and bottom: 15 to 145 across and 5 to 29 down.
    sxSetBounds(*apply, "15, 5, left + 130, top + 24");
    apply->addListener(this);
}
