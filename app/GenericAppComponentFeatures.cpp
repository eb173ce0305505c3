// The main component's side of its feature objects: what they ask of it, and
// its operations that they carry out.
#include "app/GenericAppComponentFeatures.h"

#include "app/GenericAppDocument.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "panels/PresetManager.h"
#include "platform/SxOpener.h"

//==== What the features ask of the component ===========================================================

std::pair<juce::String, juce::String> GenericAppComponent::Features::getWizardAnchor()
{
    // The panels by their IDs, so that the wizard follows them as they slide
    // in after start-up.
    const bool adjust = component.findChildWithID("effectControlComponent") != nullptr;
    // The two halves of the anchor fall back separately: with the preset panel present but no
    // effect panel, the result is "parent.width - 256" and "presetControlComponent.top".
    const bool presets = component.findChildWithID("presetControlComponent") != nullptr;
    return {adjust ? "effectControlComponent.left" : "parent.width - 256",
            presets ? "presetControlComponent.top" : "parent.height"};
}

void GenericAppComponent::Features::runSaveProjectCommand()
{
    // The false asks for a direct call instead of a posted one, so the command has run by the time
    // this returns.
    component.commandManager->invokeDirectly(GenericAppComponent::saveProjectCommand, false);
}

void GenericAppComponent::Features::runSavePresetCommand()
{
    component.commandManager->invokeDirectly(GenericAppComponent::savePresetCommand, false);
}

void GenericAppComponent::Features::showNormalCursor()
{
    // Without a view there is no cursor to reset, and the call does nothing.
    if (component.documentView != nullptr)
        component.documentView->setMouseCursor(juce::MouseCursor::NormalCursor);
}

void GenericAppComponent::Features::prepareForProjectPhoto()
{
    // The same release that openImage makes before it gives the document a new photo.
    component.releaseOldPhoto();
}

bool GenericAppComponent::Features::keepOriginalCopy(const SxImageRgbaBytes& photo)
{
    // Only the name of the copy is passed on, not its folder, just as openImage does it; both
    // therefore write the same copy, and the result tells the caller whether it could be kept.
    return photo.saveRawFile(GenericAppComponent::getOriginalCopyFile().getFileName());
}

juce::File GenericAppComponent::Features::getCurrentPhotoFile()
{
    PaintingDocument* document = component.getDocument();
    // An empty file stands for "no photo file"; savePhoto tests the document's answer against the
    // same value.
    return document != nullptr ? document->getCurrentPhotoFile() : juce::File();
}

//==== The feature objects ==============================================================================

OnlineFeature& GenericAppComponent::getOnlineFeature() const noexcept
{
    // The getters hand out references into the Features object, which are valid only as long as
    // the component keeps it. They can be const because the features are reached through a
    // pointer.
    return features->online;
}

ShareFeature& GenericAppComponent::getShareFeature() const noexcept
{
    return features->share;
}

AboutFeature& GenericAppComponent::getAboutFeature() const noexcept
{
    return features->about;
}

PresetsFeature& GenericAppComponent::getPresetsFeature() const noexcept
{
    return features->presets;
}

ProjectsFeature& GenericAppComponent::getProjectsFeature() const noexcept
{
    return features->projects;
}

//==== Sharing ==========================================================================================

void GenericAppComponent::createShareController()
{
    features->share.createControllers();
}

void GenericAppComponent::showProductTips()
{
    features->share.openTipsWizard(true);
}

//==== Online services ==================================================================================

void GenericAppComponent::checkForUpdates()
{
    features->online.checkForUpdates();
}

void GenericAppComponent::checkForNotices()
{
    features->online.checkForNotices();
}

juce::Component* GenericAppComponent::getNoticeAnchor() const
{
    return productsButton;
}

void GenericAppComponent::requestQuit()
{
    // There is no application object when the component runs inside a host, as a plugin does; the
    // request is then dropped. Otherwise the application itself decides how to carry out the quit.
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

void GenericAppComponent::openProductsPage()
{
    features->about.openMakerPage("/products.html");
}

bool GenericAppComponent::openUrl(const juce::String& url)
{
    return SxOpener::openUrl(url);
}

juce::File GenericAppComponent::getPresetFolder()
{
    const juce::File folder = SxAppServices::getUserDataFolder().getChildFile("EffectPresets");
    // Tested on each call, so a folder removed while the program runs is made again the next time
    // it is asked for.
    if (!folder.isDirectory())
        folder.createDirectory();
    return folder;
}
