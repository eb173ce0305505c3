/*
 * Joins the main component to its five features through one object that implements all five host
 * interfaces, where a single override serves every interface that declares the same function.
 * Calls mostly pass straight to the component, but some go across to another feature, so that the
 * features need not know one another. Work asked for "later" only starts one of the component's
 * numbered timers and is carried out from its timer callback. The features are built inside this
 * object and receive it as their host, so the order of the members at the end matters to any call
 * made during construction or destruction.
 */
#pragma once

#include "app/AboutFeature.h"
#include "app/GenericAppComponent.h"
#include "app/OnlineFeature.h"
#include "app/PresetsFeature.h"
#include "app/ProjectsFeature.h"
#include "app/ShareFeature.h"
#include "image/SxImageRgbaBytes.h"

// The main component's feature objects, and the component's side of the
// interfaces they are given: each feature sees only what its interface
// declares. Made with the component in this order (online services,
// sharing, the about box and preferences, presets, projects), destroyed in
// reverse.
class GenericAppComponent::Features : public OnlineFeatureHost,
                                      public ShareFeatureHost,
                                      public AboutFeatureHost,
                                      public PresetsFeatureHost,
                                      public ProjectsFeatureHost
{
  public:
    explicit Features(GenericAppComponent& owner) : component(owner) {}

    //==== Shared by the features' interfaces =======================================================
    juce::Component& getFeatureParent() override { return component; }
    // The component is itself the toolkit host, so the reference converts without a separate
    // object.
    SxToolkitHost& getToolkitHost() override { return component; }
    juce::PropertiesFile* getSettings() override { return component.getSettings(); }
    juce::String getAppName() override { return component.getAppName(); }
    int getVersionNumber() override { return GenericAppComponent::versionNumber; }
    void showModal(juce::Component* c, bool alertSound) override { component.showModal(c, alertSound); }
    void endModal(juce::Component* c) override { component.endModal(c); }
    PaintingDocument* getDocument() override { return component.getDocument(); }
    DocumentSession* getSession() override { return component.getSession(); }
    // Busy means only that a render is in progress. A missing document does not count here, unlike
    // in the crop host's isRenderBusy, so callers test getDocument for themselves.
    bool isDocumentBusy() override { return component.isRenderInProgress(); }

    //==== OnlineFeatureHost ========================================================================
    juce::String getAppId() override { return component.getAppId(); }
    void requestQuit() override { component.requestQuit(); }
    SxNotifyButton* getNewsButton() override { return component.newsButton; }
    // The same button that GenericAppComponent::getNoticeAnchor returns; the two must stay in
    // step.
    juce::Component* getNoticeAnchor() override { return component.productsButton; }

    //==== ShareFeatureHost =========================================================================
    void showMessageBox(const juce::String& title, const juce::String& text) override
    {
        component.showMessageBox(title, text);
    }
    juce::Component* getSaveButton() override { return component.savePhotoButton; }
    std::pair<juce::String, juce::String> getWizardAnchor() override;
    bool offersSaveProjectInShare() override { return component.offersSaveProjectInShare(); }
    bool hasProductTips() override { return component.hasProductTips(); }
    // Batch and plugin sessions are the two in which savePhoto shows no file dialog of its own.
    bool isInteractiveSession() override { return !component.batchRequested && !component.isPluginMode(); }
    juce::File getSendToProgramFolder() override { return component.sendToProgramFolder; }
    juce::File getSendToPictureFolder() override { return component.sendToPictureFolder; }
    // Starts a 10 ms timer instead of saving at once, so the popover's own handler can return
    // before the save begins.
    void savePhotoAfterPopover() override { component.startTimer(GenericAppComponent::savePopoverTimer, 10); }
    void runSaveProjectCommand() override;
    void runSavePresetCommand() override;
    void showInfo() override { component.showInfo(); }
    void openProductsPage() override { component.openProductsPage(); }
    bool openUrl(const juce::String& url) override { return component.openUrl(url); }
    // Answered by a feature that is built after the sharing one, so ShareFeature must not call
    // this from its constructor.
    bool openMakerPage(const juce::String& path) override { return about.openMakerPage(path); }
    void showEmailSignupDialog() override { online.showEmailSignupDialog(); }
    bool isInterestedInFileDrag(const juce::StringArray& files) override
    {
        return component.isInterestedInFileDrag(files);
    }
    void filesDropped(const juce::StringArray& files, int x, int y) override
    {
        component.filesDropped(files, x, y);
    }
    // The holder gives up the image, so the caller takes over the duty of freeing it. Null means
    // that there is no painting, as savePhotoTo also reads it.
    SxImageRgbaBytes* renderFullResolution() override { return component.renderFullResolution().release(); }
    // The session is used without a test and must exist by the time a feature asks for this hold.
    DocumentBusyToken::Hold holdDocument() override { return component.session->holdStack(); }
    juce::File getCurrentPhotoFile() override;
    void showActivityOverlay(const juce::String& text, bool spinning, bool show) override
    {
        component.showActivityOverlay(text, spinning, show);
    }
    void removeActivityOverlay() override { component.removeActivityOverlay(); }

    //==== AboutFeatureHost =========================================================================
    juce::String getMakerName() override { return component.getMakerName(); }
    // The about box gets the web host from the online feature, which is built before it.
    juce::String getMakerWebHost() override { return online.getMakerWebHost(); }
    void closePreferencesPanelLater(int milliseconds) override
    {
        component.startTimer(GenericAppComponent::preferencesClosedTimer, milliseconds);
    }

    //==== PresetsFeatureHost =======================================================================
    juce::File getUserPresetFolder() override { return component.getUserPresetFolder(); }
    void installFactoryPresets(bool force) override { component.installFactoryPresets(force); }
    int getPresetReinstallVersion() override { return component.getPresetReinstallVersion(); }
    void reloadPresetList() override { component.reloadPresetList(); }
    void forgetPresetPreview(const juce::File& preset) override { component.forgetPresetPreview(preset); }
    // The three arguments are handed through as references, so whatever the component writes into
    // them reaches the presets feature directly.
    bool collectPresetPreviewJob(juce::Array<juce::File>& presetFiles, juce::StringArray& previewedPaths,
                                 std::function<void(const juce::File&, const SxImageRgbaBytes&)>& sink) override
    {
        return component.collectPresetPreviewJob(presetFiles, previewedPaths, sink);
    }
    std::vector<std::pair<juce::String, juce::MemoryBlock>> listRandomPresetEntries() override
    {
        return component.listRandomPresetEntries();
    }
    void askOkCancel(const juce::String& title, const juce::String& text, std::function<void(bool)> answer) override
    {
        component.askOkCancel(title, text, std::move(answer));
    }
    void showTooManyLayersAlert() override { component.showTooManyLayersAlert(); }
    // Presets and projects share one report of layers that could not be read; it lives in the
    // projects feature.
    void reportUnreadLayers(const juce::String& title, const juce::String& fileName,
                            const UnreadLayers& unread) override
    {
        projects.reportUnreadLayers(title, fileName, unread);
    }
    bool isActivityOverlayAllowed() override { return component.isActivityOverlayAllowed(); }
    void showNormalCursor() override;
    const std::vector<EffectGroup>& getEffectGroups() override { return component.getEffectGroups(); }
    int getCurrentGroupIndex() override { return component.getCurrentGroupIndex(); }
    void showEffect(int index, bool requestRenderAfter) override { component.showEffect(index, requestRenderAfter); }
    void showLayerControls(Layer* layer) override { component.showLayerControls(layer); }
    void rebuildLayersPanelList() override { component.rebuildLayersPanelList(); }
    void documentLayerChanged() override { component.documentLayerChanged(); }
    void startWaitingProjectSave() override { projects.startWaitingProjectSave(); }
    // Starting a timer that is already running begins its wait again, so several quick choices end
    // in one application, counted from the last. cancelChosenPreset stops the same timer, and a
    // choice still waiting is then never applied.
    void applyChosenPresetLater(int milliseconds) override
    {
        component.startTimer(GenericAppComponent::presetApplyTimer, milliseconds);
    }
    void cancelChosenPreset() override { component.stopTimer(GenericAppComponent::presetApplyTimer); }
    void reloadPresetListLater(int milliseconds) override
    {
        component.startTimer(GenericAppComponent::presetListTimer, milliseconds);
    }
    // This is the timer that setUpOpenedPhoto starts with 100 ms and that a crop stops; the latest
    // start decides the wait.
    void renderPresetPreviewsLater(int milliseconds) override
    {
        component.startTimer(GenericAppComponent::presetPreviewTimer, milliseconds);
    }
    void showPresetDialogLater(int kind, int milliseconds) override
    {
        // Only kind 1 means the layer preset dialog; any other value brings back the ordinary
        // preset dialog.
        component.startTimer(kind == 1 ? GenericAppComponent::layerPresetDialogAgainTimer
                                       : GenericAppComponent::presetDialogAgainTimer,
                             milliseconds);
    }

    //==== ProjectsFeatureHost ======================================================================
    bool hasRenderThread() override { return component.getActiveRenderThread() != nullptr; }
    // openImage refuses to open a photo once this flag is set.
    bool isShutDown() override { return component.shutDown; }
    juce::String getProjectExtension() override { return component.getProjectExtension(); }
    void chooseProjectFile(const juce::String& title, bool save, const juce::File& start,
                           std::function<void(const juce::File&)> answer) override
    {
        component.chooseProjectFile(title, save, start, std::move(answer));
    }
    void askYesNoCancel(const juce::String& title, const juce::String& text, std::function<void(int)> answer) override
    {
        component.askYesNoCancel(title, text, std::move(answer));
    }
    // The presets feature is built before the projects one and destroyed after it, so this call is
    // valid throughout the life of ProjectsFeature.
    void stopPresetPreviews() override { presets.stopPresetPreviewThread(); }
    bool openImage(const juce::File& file, bool fitLater) override { return component.openImage(file, fitLater); }
    // Writes the field that openImage fills on failure and that runBatchRender passes on as its
    // problem, so a project that fails to open is reported in the same way as a photo.
    void setOpenProblem(const juce::String& problem) override { component.lastOpenProblem = problem; }
    void prepareForProjectPhoto() override;
    bool keepOriginalCopy(const SxImageRgbaBytes& photo) override;
    // The same closing step as for a photo, but without the delayed fit to the window and without
    // scrolling the layer list.
    void setUpOpenedProject() override { component.setUpOpenedPhoto(false, false); }
    void saveChosenProjectLater(int milliseconds) override
    {
        component.startTimer(GenericAppComponent::projectSaveTimer, milliseconds);
    }

    // Must stay above the features: members are initialised in the order of declaration, and a
    // feature that calls its host while being built needs this reference to be bound.
    GenericAppComponent& component;
    OnlineFeature online{*this};
    ShareFeature share{*this};
    AboutFeature about{*this};
    PresetsFeature presets{*this};
    // Built last and destroyed first, so the other four features exist as long as this one does.
    ProjectsFeature projects{*this};
};
