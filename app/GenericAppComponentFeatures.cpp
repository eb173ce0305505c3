// The main component's side of its feature objects: what they ask of it, and
// its operations that they carry out.
#include "app/GenericAppComponentFeatures.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "panels/PresetManager.h"
#include "platform/SxOpener.h"

//==== What the features ask of the component ===========================================================

juce::Point<int> GenericAppComponent::Features::getWizardAnchor()
{
    const juce::Component* adjust = component.effectControlComponent;
    const juce::Component* presets = component.presetPanel;
    return {adjust != nullptr ? adjust->getX() : component.getWidth() - 256,
            presets != nullptr ? presets->getY() : component.getHeight()};
}

void GenericAppComponent::Features::runSaveProjectCommand()
{
    component.commandManager->invokeDirectly(GenericAppComponent::saveProjectCommand, false);
}

void GenericAppComponent::Features::runSavePresetCommand()
{
    component.commandManager->invokeDirectly(GenericAppComponent::savePresetCommand, false);
}

void GenericAppComponent::Features::showNormalCursor()
{
    if (component.documentView != nullptr)
        component.documentView->setMouseCursor(juce::MouseCursor::NormalCursor);
}

void GenericAppComponent::Features::prepareForProjectPhoto()
{
    component.releaseOldPhoto();
}

bool GenericAppComponent::Features::keepOriginalCopy(const SxImageRgbaBytes& photo)
{
    return photo.saveRawFile(GenericAppComponent::getOriginalCopyFile().getFileName());
}

juce::File GenericAppComponent::Features::getCurrentPhotoFile()
{
    PaintingDocument* document = component.getDocument();
    return document != nullptr ? document->getCurrentPhotoFile() : juce::File();
}

//==== Sharing ==========================================================================================

void GenericAppComponent::createShareController()
{
    features->share.createControllers();
}

void GenericAppComponent::openSavePopover()
{
    features->share.openSavePopover();
}

void GenericAppComponent::closeShareDialog()
{
    features->share.closeShareDialog();
}

void GenericAppComponent::shareItemChosen(int id)
{
    features->share.shareItemChosen(id);
}

bool GenericAppComponent::openTipsWizard(bool force)
{
    return features->share.openTipsWizard(force);
}

void GenericAppComponent::showStartupTips()
{
    features->share.showStartupTips();
}

void GenericAppComponent::showProductTips()
{
    openTipsWizard(true);
}

SxProShareController* GenericAppComponent::getSharePanel() const noexcept
{
    return features->share.getSharePanel();
}

SxProShareSendToAppController* GenericAppComponent::getSendToController() const noexcept
{
    return features->share.getSendToController();
}

juce::Component* GenericAppComponent::getShareBox() const noexcept
{
    return features->share.getShareBox();
}

SxInfoWizardController* GenericAppComponent::getTipsWizard() const noexcept
{
    return features->share.getTipsWizard();
}

//==== Online services ==================================================================================

juce::String GenericAppComponent::getMakerWebHost() const
{
    return features->online.getMakerWebHost();
}

void GenericAppComponent::startUpdateKit()
{
    features->online.startUpdateKit();
}

void GenericAppComponent::checkForUpdates()
{
    features->online.checkForUpdates();
}

void GenericAppComponent::stopUpdateKit()
{
    features->online.stopUpdateKit();
}

void GenericAppComponent::showEmailSignupDialog()
{
    features->online.showEmailSignupDialog();
}

void GenericAppComponent::submitNewsletterSignup(const juce::String& address)
{
    features->online.submitNewsletterSignup(address);
}

void GenericAppComponent::checkForCrashDumps()
{
    features->online.checkForCrashDumps();
}

void GenericAppComponent::startOnlineContent()
{
    features->online.startOnlineContent();
}

SxNewsController* GenericAppComponent::getNewsController() const
{
    return features->online.getNewsController();
}

void GenericAppComponent::showNewsCount(int total, int unseen)
{
    features->online.showNewsCount(total, unseen);
}

void GenericAppComponent::newsButtonClicked(juce::Component* button)
{
    features->online.newsButtonClicked(button);
}

void GenericAppComponent::checkForNotices()
{
    features->online.checkForNotices();
}

SxAdvertisementClass* GenericAppComponent::getNoticesController() const
{
    return features->online.getNoticesController();
}

juce::Component* GenericAppComponent::getNoticeAnchor() const
{
    return productsButton;
}

void GenericAppComponent::requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

//==== About box, preferences, web pages ================================================================

void GenericAppComponent::showAboutBox()
{
    features->about.showAboutBox();
}

void GenericAppComponent::showPreferences()
{
    features->about.showPreferences();
}

bool GenericAppComponent::handlePreferenceControl(juce::Component* control)
{
    return features->about.handlePreferenceControl(control);
}

void GenericAppComponent::closePreferencesPanel()
{
    features->about.closePreferencesPanel();
}

juce::Component* GenericAppComponent::getAboutBox() const noexcept
{
    return features->about.getAboutBox();
}

juce::Component* GenericAppComponent::getPreferencesPanel() const noexcept
{
    return features->about.getPreferencesPanel();
}

bool GenericAppComponent::openMakerPage(const juce::String& path)
{
    return features->about.openMakerPage(path);
}

void GenericAppComponent::openProductsPage()
{
    openMakerPage("/products.html");
}

bool GenericAppComponent::openUrl(const juce::String& url)
{
    return SxOpener::openUrl(url);
}

juce::File GenericAppComponent::getPresetFolder()
{
    const juce::File folder = SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
    if (!folder.isDirectory())
        folder.createDirectory();
    return folder;
}
