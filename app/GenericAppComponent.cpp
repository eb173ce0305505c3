#include "app/GenericAppComponent.h"

#include <iostream>

#include "app/GenericAppComponentFeatures.h"
#include "app/GenericAppDocument.h"
#include "app/KeyboardHome.h"
#include "app/PhotoCropper.h"
#include "app/PluginHostBridge.h"
#include "app/RenderThread.h"
#include "app/SidePanelBounds.h"
#include "app/SxMainLookAndFeel.h"
#include "app/VelumbraProApplication.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/SxInfoWizardController.h"
#include "platform/SxModalAnswer.h"
#include "platform/SxPlatformFolders.h"
#include "widgets/ColorComponent.h"
#include "widgets/ColorHistoryAddon.h"
#include "widgets/SxActivity.h"

namespace
{
GenericAppComponent* componentInstance = nullptr;

// The framework's tooltip window takes the component of the last mouse event
// as the one under the pointer; that goes stale when the window appears or
// its contents move under a still pointer. This one shows a tip only for the
// component the pointer is over now.
class PointerTooltipWindow : public juce::TooltipWindow
{
  public:
    using juce::TooltipWindow::TooltipWindow;

    juce::String getTipFor(juce::Component& component) override
    {
        const juce::Point<int> pointer = juce::Desktop::getMousePosition();
        juce::Component* over = juce::Desktop::getInstance().findComponentAt(pointer);
        if (over == nullptr || (over != &component && !component.isParentOf(over)))
            return {};
        return juce::TooltipWindow::getTipFor(component);
    }
};
} // namespace

GenericAppComponent::GenericAppComponent()
{
    setName("GenericAppComponent");
    componentInstance = this;
    SxToolkitHost::setInstance(this);
    LayerAppHost::setInstance(this);
    SxToolHost::setInstance(this);

    commandManager = std::make_unique<juce::ApplicationCommandManager>();
    commandManager->registerAllCommandsForTarget(this);
    if (auto* application = juce::JUCEApplication::getInstance())
        commandManager->registerAllCommandsForTarget(application);
    // The component is the commands' target whichever component has the
    // focus (or none has), so their keys work wherever the window is.
    commandManager->setFirstCommandTarget(this);
    addKeyListener(commandManager->getKeyMappings());
    setApplicationCommandManagerToWatch(commandManager.get());

    lookAndFeel = std::make_unique<SxMainLookAndFeel>();
    setLookAndFeel(lookAndFeel.get());
    setWantsKeyboardFocus(true);
    // When a dialog, an overlay or a disabled button gives the keyboard up,
    // it comes back here, so that the shortcuts work without a click.
    keyboardHome = std::make_unique<KeyboardHome>(*this, [this] {
        if (shutDown || quitting)
            return;
        if (documentView != nullptr && documentView->isShowing())
            documentView->grabKeyboardFocus();
        else
            grabKeyboardFocus();
    });
    features = std::make_unique<Features>(*this);
    cropper = makePhotoCropper();
    hostBridge = makeHostBridge();
}

GenericAppComponent::~GenericAppComponent()
{
    // Stops every timer and thread and closes the features' boxes.
    shutdownComponent();
    keyboardHome.reset();
    componentAnimator.cancelAllAnimations(false);
    linkedAnimator.cancelAllAnimations(false);
    if (effectControlComponent != nullptr)
        effectControlComponent->removeComponentListener(this);
    tooltipWindow.reset();
    removeActivityOverlay();
    // No tool stays current, and none reaches the view once it is gone.
    toolSelection.allowsToolChange = nullptr;
    toolSelection.setActiveTool(nullptr);
    toolSelection.view = nullptr;
    toolStrip.reset();
    panTool.reset();
    // Positions that name siblings are dropped first, so that no child looks
    // for a sibling already gone. The controls show the layers' pages: they
    // go before the layers do.
    for (juce::Component* child : getChildren())
        child->setPositioner(nullptr);
    deleteAllChildren();
    unplacedButtons.clear();
    // The news and notices controllers, children, call the online services.
    features.reset();
    documentView = nullptr;
    session.reset();
    if (document != nullptr)
        document->setHost(nullptr);
    document.reset();
    setApplicationCommandManagerToWatch(nullptr);
    commandManager->setFirstCommandTarget(nullptr);
    removeKeyListener(commandManager->getKeyMappings());
    commandManager.reset();
    setLookAndFeel(nullptr);
    if (settingsStore != nullptr)
        settingsStore->saveIfNeeded();
    if (SxToolkitHost::getInstance() == this)
        SxToolkitHost::setInstance(nullptr);
    if (LayerAppHost::getInstance() == this)
        LayerAppHost::setInstance(nullptr);
    if (SxToolHost::getInstance() == this)
        SxToolHost::setInstance(nullptr);
    if (componentInstance == this)
        componentInstance = nullptr;
}

GenericAppComponent* GenericAppComponent::getInstance() noexcept
{
    return componentInstance;
}

//==== Start-up and quitting ========================================================================

void GenericAppComponent::initialiseComponent()
{
    juce::PropertiesFile::Options options;
    options.applicationName = getAppName();
    options.folderName = getAppName();
    options.filenameSuffix = "plist";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    settingsStore =
        std::make_unique<juce::PropertiesFile>(SxPlatformFolders::getSettingsFile(getAppName()), options);

    useImageLocation = settingsStore->getBoolValue("useImageLocation", true);
    previousVersionNumber = settingsStore->getIntValue("lastVersionNumber", 0);
    settingsStore->setValue("lastVersionNumber", versionNumber);
    features->online.startUpdateKit();

    document = createDocument();
    document->setHost(this);
    session = std::make_unique<DocumentSession>(*document, undoStore);
    session->setRenderHost(this);
    layersDelegate = std::make_unique<GenericAppLayersPanelDelegate>(*this);
    document->registerEffects();

    features->projects.getColorHistory().loadHistory();
    if (getDataResetVersion() != -1 && previousVersionNumber < getDataResetVersion())
        resetAppDataFolder();
    features->presets.installFactoryPresetsForPreviousVersion(previousVersionNumber);

    documentView = new GenericAppDocument();
    addAndMakeVisible(documentView);
    sxSetBounds(*documentView, "30, 34, left+parent.width - 300, top+parent.height - 150");
    buildTools();

    if (auto* application = juce::JUCEApplicationBase::getInstance())
        startHostBridge(application->getCommandLineParameters());
}

std::unique_ptr<PaintingDocument> GenericAppComponent::createDocument()
{
    return std::make_unique<PaintingDocument>();
}

void GenericAppComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(120, 120, 120));
}

void GenericAppComponent::resized()
{
    // The children follow their position expressions; the right-hand panel's
    // parts follow the splitter, whose sizes are kept for the next start.
    layOutControlPanel(true);
}

void GenericAppComponent::onStartupComplete()
{
    if (!batchRequested)
        features->online.startOnlineContent();
    startTimer(startupCompleteTimer, 100);
    if (!batchRequested)
        createShareController();
    hostBridge->startImageReload();
}

void GenericAppComponent::startupStep()
{
    if (isShowing())
    {
        grabKeyboardFocus();
        if (auto* parent = getTopLevelComponent(); parent != nullptr && parent != this)
            parent->toFront(true);
    }
    restoreSidePanels();
    if (!batchRequested)
    {
        features->share.showStartupTips();
        return;
    }

    juce::String problem;
    runBatchRender(problem);
    if (onBatchFinished)
    {
        onBatchFinished(problem);
        return;
    }
    if (problem.isNotEmpty())
    {
        std::cerr << problem << std::endl;
        if (auto* application = juce::JUCEApplicationBase::getInstance())
            application->setApplicationReturnValue(1);
    }
    quitApplication();
}

void GenericAppComponent::quitApplication()
{
    // The plug-in write-back quits right after the full-size render's busy
    // window: the application's quit also wakes the loop that window leaves asleep.
    if (auto* application = GenericApplication::getApplication())
        application->quitMessageLoop();
    else if (juce::JUCEApplicationBase::getInstance() != nullptr)
        juce::JUCEApplicationBase::quit();
}

bool GenericAppComponent::quitRequested()
{
    if (isPluginMode())
        return hostBridge->quitRequested();
    // Stand-alone, quitting always goes ahead; the flag is set only then, so
    // that call-out boxes keep working when a quit is turned down.
    getOriginalCopyFile().deleteFile();
    quitting = true;
    return true;
}

juce::File GenericAppComponent::getOriginalCopyFile()
{
    return SxAppServices::getUserDataFolder().getChildFile("origBeforeEdit.tmp");
}

void GenericAppComponent::shutdownComponent()
{
    // No render starts any more, and nothing deferred runs.
    shutDown = true;
    stopAllTimers();
    features->online.stopUpdateKit();
    // The share panel's box and the tips wizard are children owned by the
    // sharing feature: they go before the component's children do.
    features->share.closeWindows();
    features->about.stop();
    features->presets.stop();
    features->projects.stop();
    if (session != nullptr)
        session->stopRenders();
    if (activityOverlay != nullptr)
    {
        endModal(activityOverlay.get());
        removeActivityOverlay();
    }
    // The features in the reverse order of their making: their boxes and
    // alerts go now, while the component is whole.
    hostBridge->shutdown();
    cropper->shutdown();
}

void GenericAppComponent::releaseOldPhoto()
{
    // The view lets go of the old painting before the stack that owns it goes,
    // and the old stack's tools go with it.
    if (documentView != nullptr)
        documentView->setImage(nullptr);
    setActiveTool(nullptr);
    session->beginSetUp();
}

void GenericAppComponent::beginPhotoSetUp(SxHeld<SxImageRgbaBytes> photo, SxPhotoResolution resolution)
{
    releaseOldPhoto();
    document->setPhoto(photo.release(), resolution);
}

//==== Batch render ==================================================================================

void GenericAppComponent::setBatchRequest(const juce::File& input, const juce::File& output)
{
    batchRequested = true;
    batchInput = input;
    batchOutput = output;
}

//==== Settings =======================================================================================

juce::PropertiesFile* GenericAppComponent::getSettings()
{
    return settingsStore.get();
}

void GenericAppComponent::setUseImageLocation(bool use)
{
    useImageLocation = use;
    if (settingsStore != nullptr)
    {
        settingsStore->setValue("useImageLocation", use);
        settingsStore->saveIfNeeded();
    }
}

void GenericAppComponent::defineCurrentSettingsAsDefaults()
{
    if (document == nullptr || settingsStore == nullptr)
        return;
    SxPropertySet set;
    document->getLayerManager().saveToPropertySet(set, nullptr);
    const std::unique_ptr<juce::XmlElement> xml = set.createXml();
    if (xml == nullptr)
        return;
    settingsStore->setValue("startupLayerSettings", xml.get());
    settingsStore->saveIfNeeded();
    startTimer(defaultsSavedTimer, 200);
}

//==== Timers =========================================================================================

void GenericAppComponent::timerCallback(int timerId)
{
    stopTimer(timerId);
    switch (timerId)
    {
    case startupCompleteTimer:
        startupStep();
        break;
    case reloadHostImageTimer:
        reloadHostImage();
        break;
    case presetPreviewTimer:
        // Never in this product: no class renders preset previews.
        if (!rendersPresetPreviews())
            break;
        if (document != nullptr && document->getWorkingImage() != nullptr && controlsEnabled && !isRenderInProgress())
            features->presets.startPresetPreviewThread();
        else
            startTimer(presetPreviewTimer, 100);
        break;
    case defaultsSavedTimer:
        showNotice("Default Settings",
                   "Your current layers and effects have been saved as a default setting. The next time you "
                   "open an image these settings will be applied automatically");
        break;
    case fitToWindowTimer:
        if (documentView != nullptr)
            documentView->fitToWindow(false);
        break;
    case closedPanelLayoutTimer:
        // The right-hand panel has slid out: it stays beyond the right edge.
        if (effectControlComponent != nullptr)
        {
            linkedAnimator.cancelAnimation(effectControlComponent, true);
            sxSetBounds(*effectControlComponent, SidePanelBounds::closed);
            componentAnimator.fadeIn(leftArrowButton, 300);
            leftArrowButton->setEnabled(true);
            sxSetBounds(*leftArrowButton, SidePanelBounds::leftArrow);
        }
        break;
    case openPanelLayoutTimer:
        if (effectControlComponent != nullptr)
        {
            linkedAnimator.cancelAnimation(effectControlComponent, true);
            sxSetBounds(*effectControlComponent, SidePanelBounds::open);
            arrowRightButton->setAlpha(1.0f);
        }
        break;
    case focusViewTimer:
        focusDocumentView();
        break;
    case preferencesClosedTimer:
        features->about.closePreferencesPanel();
        break;
    case presetApplyTimer:
        // The chosen preset waits while a render or a save holds the stack.
        if (isRenderInProgress())
            startTimer(presetApplyTimer, 100);
        else
            features->presets.applyPresetFile(features->presets.getChosenPresetFile());
        break;
    case projectSaveTimer:
        features->projects.saveChosenProject();
        break;
    case presetListTimer:
        reloadPresetList();
        break;
    case presetDialogAgainTimer:
        showSavePresetDialog();
        break;
    case layerPresetDialogAgainTimer:
        showLayerPresetDialogAgain();
        break;
    case savePopoverTimer:
        savePhoto();
        break;
    default:
        break;
    }
}

void GenericAppComponent::showMessageBox(const juce::String& title, const juce::String& text)
{
    // Once the box has gone, the keyboard goes back where it was, so that the
    // window's shortcuts work again.
    juce::AlertWindow::showMessageBoxAsync(messageBoxIcon, title, text, "OK", this, sxModalAnswer([](int) {}));
}

void GenericAppComponent::showNotice(const juce::String& title, const juce::String& text)
{
    const juce::ScopedValueSetter<juce::MessageBoxIconType> icon(messageBoxIcon, juce::MessageBoxIconType::InfoIcon);
    showMessageBox(title, text);
}

//==== Modal display ==================================================================================

void GenericAppComponent::showModal(juce::Component* component, bool alertSound)
{
    beepOnClickOutsideModal = alertSound;
    if (component != nullptr)
        component->enterModalState(false, nullptr, false);
    disableControls();
}

void GenericAppComponent::endModal(juce::Component* component)
{
    if (component != nullptr && component->isCurrentlyModal(false))
        component->exitModalState(1);
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0)
    {
        beepOnClickOutsideModal = true;
        enableControls();
        if (keyboardHome != nullptr)
            keyboardHome->reclaimIfLost();
    }
    else
        beepOnClickOutsideModal = false;
}

bool GenericAppComponent::isHandOffHeld() const
{
    // Opened behind a save dialog, a handed photo would be what the dialog
    // then saves under the name chosen for the painting it was opened over.
    if (isRenderInProgress() || sxModalAnswersWaiting() > 0 || isChosenStepWaiting())
        return true;
    // The tips tour, which a first start shows by itself, asks nothing: a
    // photo opens behind it.
    auto* modals = juce::ModalComponentManager::getInstance();
    for (int i = 0; i < modals->getNumModalComponents(); ++i)
        if (dynamic_cast<SxInfoWizardController*>(modals->getModalComponent(i)) == nullptr)
            return true;
    return false;
}

//==== Activity overlay ===============================================================================

bool GenericAppComponent::isActivityOverlayAllowed()
{
    const bool allowed = !nextOverlaySuppressed;
    nextOverlaySuppressed = false;
    return allowed;
}

void GenericAppComponent::showActivityOverlay(const juce::String& text, bool spinning, bool show)
{
    const bool created = activityOverlay == nullptr;
    if (created)
        activityOverlay = std::make_unique<SxActivityContainer>();
    if (!show)
        return;
    if (documentView != nullptr)
    {
        if (created || activityOverlay->getParentComponent() != documentView)
            documentView->addAndMakeVisible(*activityOverlay);
        activityOverlay->setCentrePosition(documentView->getWidth() / 2, documentView->getHeight() / 2);
    }
    activityOverlay->setTitle(text);
    activityOverlay->setSpinnerStyle(!spinning);
    if (spinning)
        activityOverlay->startSpinner();
}

void GenericAppComponent::removeActivityOverlay()
{
    if (activityOverlay == nullptr)
        return;
    if (auto* parent = activityOverlay->getParentComponent())
        parent->removeChildComponent(activityOverlay.get());
    activityOverlay.reset();
}

//==== Tooltips, focus and the view =====================================================================

void GenericAppComponent::showTooltips()
{
    if (settingsStore != nullptr && !settingsStore->getBoolValue("showToolTips", true))
        return;
    if (tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<PointerTooltipWindow>(nullptr, 800);
        tooltipWindow->setLookAndFeel(lookAndFeel.get());
    }
}

void GenericAppComponent::hideTooltips()
{
    tooltipWindow.reset();
}

void GenericAppComponent::focusDocumentView()
{
    if (documentView != nullptr && documentView->isShowing())
        documentView->grabKeyboardFocus();
}

juce::Component* GenericAppComponent::getDocumentView()
{
    return documentView;
}

float GenericAppComponent::getZoom()
{
    return documentView != nullptr ? documentView->getZoom() : 1.0f;
}

juce::Point<float> GenericAppComponent::viewToImagePoint(juce::Point<float> viewPoint)
{
    return documentView != nullptr ? documentView->viewToImagePoint(viewPoint) : viewPoint;
}

SxRgbaPixel GenericAppComponent::getPixelColourAtViewPoint(juce::Point<float> viewPoint)
{
    return documentView != nullptr ? documentView->getPixelColourAtViewPoint(viewPoint) : SxRgbaPixel();
}

juce::Point<int> GenericAppComponent::getRenderedImageSize()
{
    SxImageRgbaBytes* result = document != nullptr ? document->getRenderResult() : nullptr;
    if (result == nullptr)
        return {};
    return {result->getWidth(), result->getHeight()};
}

void GenericAppComponent::setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* callback)
{
    if (documentView != nullptr)
        documentView->setMouseInterceptCallback(callback);
}

void GenericAppComponent::documentRepaint()
{
    if (documentView != nullptr)
        documentView->repaint();
}
