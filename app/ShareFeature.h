#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/DocumentBusyToken.h"
#include "panels/ShareHost.h"
#include "widgets/SxComponent.h"

class SxCallOutBox;
class SxImageRgbaBytes;
class SxInfoWizardController;
class SxProShareController;
class SxProShareSendToAppController;

// What sharing needs of the main component. Everything is called on the
// message thread.
class ShareFeatureHost
{
  public:
    virtual ~ShareFeatureHost() = default;

    // The main component: the parent of the share panel's box and of the
    // tips wizard.
    virtual juce::Component& getFeatureParent() = 0;
    // The settings store; null before the component is initialised.
    virtual juce::PropertiesFile* getSettings() = 0;
    virtual juce::String getAppName() = 0;
    // Modal display without a modal loop (the main controls are off meanwhile).
    virtual void showModal(juce::Component* component, bool alertSound) = 0;
    virtual void endModal(juce::Component* component) = 0;
    virtual void showMessageBox(const juce::String& title, const juce::String& text) = 0;

    // The stand-alone save button the share panel's box points at, or null.
    virtual juce::Component* getSaveButton() = 0;
    // The left edge of the adjust panel and the top edge of the preset
    // browser, as terms of a bounds expression: the tips wizard centres
    // itself on them.
    virtual std::pair<juce::String, juce::String> getWizardAnchor() = 0;
    // The product's switches.
    virtual bool offersSaveProjectInShare() = 0;
    virtual bool hasProductTips() = 0;
    // Neither a batch render nor a plug-in host's editing session.
    virtual bool isInteractiveSession() = 0;
    // Where send-to looks for programs and writes pictures.
    virtual juce::File getSendToProgramFolder() = 0;
    virtual juce::File getSendToPictureFolder() = 0;

    // What the share panel's entries do.
    // Save Photo once the panel's box has gone (timer 1100).
    virtual void savePhotoAfterPopover() = 0;
    virtual void runSaveProjectCommand() = 0;
    virtual void runSavePresetCommand() = 0;
    virtual void showInfo() = 0;
    virtual void openProductsPage() = 0;
    // False when the address could not be handed to the desktop opener.
    virtual bool openUrl(const juce::String& url) = 0;
    virtual bool openMakerPage(const juce::String& path) = 0;
    virtual void showEmailSignupDialog() = 0;

    // Files dropped on the tips wizard go to the main component.
    virtual bool isInterestedInFileDrag(const juce::StringArray& files) = 0;
    virtual void filesDropped(const juce::StringArray& files, int x, int y) = 0;

    // Send-to: the painting at full size (the caller owns it; null without a
    // photo), the opened photo's file, and the busy overlay.
    virtual SxImageRgbaBytes* renderFullResolution() = 0;
    virtual juce::File getCurrentPhotoFile() = 0;
    virtual void showActivityOverlay(const juce::String& text, bool spinning, bool show) = 0;
    virtual void removeActivityOverlay() = 0;
    // A share of the document's busy token: the document stays as it is while
    // send-to writes the painting.
    virtual DocumentBusyToken::Hold holdDocument() = 0;
};

// Sharing from the main component: the save pop-over of the stand-alone save
// button (the share panel in a call-out box), what its entries do, send-to
// (the maker's other installed programs) and the product tips wizard.
//
// The share panel is built and filled each time it opens and reset when it
// closes (a choice, Escape or the box dismissed). Addresses open through the
// shell's opener: pages on the maker's web host as https:// + "makerWebHost"
// + path; the social page ("makerSocialPage", a full https address) and the
// support address ("makerSupportAddress") are settings, empty by default, and
// their entries then open nothing.
class ShareFeature : private ShareHost, private SxProShareDialogCallback, private SxControlChangedCallback
{
  public:
    // The settings of the social page (an https address) and the support
    // e-mail address; empty by default.
    static constexpr const char* socialPageKey = "makerSocialPage";
    static constexpr const char* supportAddressKey = "makerSupportAddress";

    explicit ShareFeature(ShareFeatureHost& host);
    ~ShareFeature() override;

    // Send-to's scan and the (empty) share panel, once.
    void createControllers();
    // The share panel, built and filled, in a call-out box at the save button.
    void openSavePopover();
    // Resets the share panel and closes its box.
    void closeShareDialog() override;
    // An entry of the share panel: closes it, then 0 Save Photo, 1 Save
    // Project, 2 Save Preset, 4 the information page, 5 the products page,
    // 8 the social page, 9 the newsletter page, 10 the support e-mail, 11
    // the newsletter sign-up dialog, 100-199 send-to; other ids nothing.
    void shareItemChosen(int id) override;
    // The tips wizard; without force only when it has not been shown before.
    // True when it is open.
    bool openTipsWizard(bool force);
    // The tips once, only in the stand-alone application on the screen.
    void showStartupTips();
    // The box and the wizard are children of the main component: they go
    // before its children do, and nothing of them stays modal.
    void closeWindows();

    SxProShareController* getSharePanel() const noexcept { return panel.get(); }
    SxProShareSendToAppController* getSendToController() const noexcept { return sendTo.get(); }
    juce::Component* getShareBox() const noexcept;
    SxInfoWizardController* getTipsWizard() const noexcept { return wizard.get(); }

  private:
    //==== ShareHost ==================================================================================
    juce::PropertiesFile* getShareSettings() override { return host.getSettings(); }
    juce::String getShareAppName() override { return host.getAppName(); }
    juce::Component* getWizardParent() override { return &host.getFeatureParent(); }
    std::pair<juce::String, juce::String> getWizardAnchor() override { return host.getWizardAnchor(); }
    void showShareModal(juce::Component* c, bool flag) override { host.showModal(c, flag); }
    void endShareModal(juce::Component* c) override { host.endModal(c); }
    void showProductInfo() override { host.showInfo(); }
    void openAddress(const juce::String& url) override { host.openUrl(url); }
    bool isInterestedInDroppedFiles(const juce::StringArray& files) override
    {
        return host.isInterestedInFileDrag(files);
    }
    void dropFiles(const juce::StringArray& files, int x, int y) override { host.filesDropped(files, x, y); }
    void wizardClosed(SxInfoWizardController* closed) override;
    SxImageRgbaBytes* renderPictureAtFullSize() override { return host.renderFullResolution(); }
    juce::String getPhotoBaseName() override
    {
        return host.getCurrentPhotoFile().getFileNameWithoutExtension();
    }
    void showSavingOverlay(bool show) override;
    // Said in the window and written to the log.
    void tellUser(const juce::String& title, const juce::String& text) override
    {
        juce::Logger::writeToLog(title + ": " + text);
        host.showMessageBox(title, text);
    }

    //==== The share panel ============================================================================
    // The call-out box was dismissed.
    void controlChanged(juce::Component* control) override;

    ShareFeatureHost& host;
    std::unique_ptr<SxProShareSendToAppController> sendTo;
    std::unique_ptr<SxProShareController> panel;
    std::unique_ptr<SxCallOutBox> box;
    std::unique_ptr<SxInfoWizardController> wizard;
    DocumentBusyToken::Hold sendToBusy;
};
