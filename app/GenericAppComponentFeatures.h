#pragma once

#include "app/AboutFeature.h"
#include "app/GenericAppComponent.h"
#include "app/OnlineFeature.h"
#include "app/ShareFeature.h"

// The main component's feature objects, and the component's side of the
// interfaces they are given: each feature sees only what its interface
// declares. Made with the component in this order (online services,
// sharing, the about box and preferences), destroyed in reverse.
class GenericAppComponent::Features : public OnlineFeatureHost,
                                      public ShareFeatureHost,
                                      public AboutFeatureHost
{
  public:
    explicit Features(GenericAppComponent& owner) : component(owner) {}

    //==== Shared by the features' interfaces =======================================================
    juce::Component& getFeatureParent() override { return component; }
    SxToolkitHost& getToolkitHost() override { return component; }
    juce::PropertiesFile* getSettings() override { return component.getSettings(); }
    juce::String getAppName() override { return component.getAppName(); }
    int getVersionNumber() override { return GenericAppComponent::versionNumber; }
    void showModal(juce::Component* c, bool alertSound) override { component.showModal(c, alertSound); }
    void endModal(juce::Component* c) override { component.endModal(c); }

    //==== OnlineFeatureHost ========================================================================
    juce::String getAppId() override { return component.getAppId(); }
    void requestQuit() override { component.requestQuit(); }
    SxNotifyButton* getNewsButton() override { return component.newsButton; }
    juce::Component* getNoticeAnchor() override { return component.productsButton; }

    //==== ShareFeatureHost =========================================================================
    void showMessageBox(const juce::String& title, const juce::String& text) override
    {
        component.showMessageBox(title, text);
    }
    juce::Component* getSaveButton() override { return component.savePhotoButton; }
    juce::Point<int> getWizardAnchor() override;
    bool offersSaveProjectInShare() override { return component.offersSaveProjectInShare(); }
    bool hasProductTips() override { return component.hasProductTips(); }
    bool isInteractiveSession() override { return !component.batchRequested && !component.isPluginMode(); }
    juce::File getSendToProgramFolder() override { return component.sendToProgramFolder; }
    juce::File getSendToPictureFolder() override { return component.sendToPictureFolder; }
    void savePhotoAfterPopover() override { component.startTimer(GenericAppComponent::savePopoverTimer, 10); }
    void runSaveProjectCommand() override;
    void runSavePresetCommand() override;
    void showInfo() override { component.showInfo(); }
    void openProductsPage() override { component.openProductsPage(); }
    void openUrl(const juce::String& url) override { component.openUrl(url); }
    bool openMakerPage(const juce::String& path) override { return component.openMakerPage(path); }
    void showEmailSignupDialog() override { component.showEmailSignupDialog(); }
    bool isInterestedInFileDrag(const juce::StringArray& files) override
    {
        return component.isInterestedInFileDrag(files);
    }
    void filesDropped(const juce::StringArray& files, int x, int y) override
    {
        component.filesDropped(files, x, y);
    }
    SxImageRgbaBytes* renderFullResolution() override { return component.renderFullResolution().release(); }
    DocumentBusyToken::Hold holdDocument() override { return component.busy.hold(); }
    juce::File getCurrentPhotoFile() override;
    void showActivityOverlay(const juce::String& text, bool spinning, bool show) override
    {
        component.showActivityOverlay(text, spinning, show);
    }
    void removeActivityOverlay() override { component.removeActivityOverlay(); }

    //==== AboutFeatureHost =========================================================================
    juce::String getMakerName() override { return component.getMakerName(); }
    juce::String getMakerWebHost() override { return component.getMakerWebHost(); }
    void closePreferencesPanelLater(int milliseconds) override
    {
        component.startTimer(GenericAppComponent::preferencesClosedTimer, milliseconds);
    }

    GenericAppComponent& component;
    OnlineFeature online{*this};
    ShareFeature share{*this};
    AboutFeature about{*this};
};
