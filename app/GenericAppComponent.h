#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/AppTimers.h"
#include "app/DocumentBusyToken.h"
#include "app/PaintingDocument.h"
#include "app/DocumentSession.h"
#include "app/GenericAppComponentLayersPanel.h"
#include "app/ShareFeature.h"
#include "app/SxUndo.h"
#include "foundation/SxSmartPtr.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerManager.h"
#include "panels/PresetBrowserHost.h"
#include "panels/PresetManagerCallback.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolHost.h"
#include "tools/SxToolRouting.h"
#include "tools/SxToolTabController.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/SxNamingDialog.h"
#include "widgets/SxToolkitHost.h"

class CropController;
class PhotoCropper;
class PluginHostBridge;
class SxInfoWizardController;
class SxProShareController;
class SxProShareSendToAppController;
class SxNewsController;
class SxAdvertisementClass;
class GenericAppDocument;
class RenderThread;
class KeyboardHome;
class SxImageAlphaByte;
class SxActivityContainer;
class SxColorComponent;
class SxComponent;
class SxMainLookAndFeel;
class SxMainTabController;
class SxNotifyButton;
class SxTabSegmentController;
class PresetManager;
class GenericAppComponentStretchableLayoutResizerBar;
class LayerController;
class ColorHistoryAddon;
class OnlineFeature;
class AboutFeature;
class PresetsFeature;
class ProjectsFeature;

// The main window's content: it holds the painting document (the photo, its
// layer stack and the effect groups, shared with the painting command), the
// document view that shows it, the settings store, the undo store and the
// command manager, and shows the stack's renders.
//
// Whole-document renders run on the session's one RenderThread at a time
// (DocumentSession schedules them) behind a modal "Rendering..." overlay;
// region renders after an interactive edit run at once on the calling
// thread; the full-size render for saving runs on the worker of a modal
// activity window; preset and project saves write a snapshot of the document
// on such a worker. Each of these jobs holds the session's busy token while
// it runs: new photos are then refused (drops) or wait (paths handed over by
// a second start, see isHandOffHeld), and the session refuses changes of
// the stack, so nothing frees an image a worker reads.
//
// It is also the tools' host (SxToolHost): it holds the one current tool of
// the application, owns the pan tool ("panTool") and the tool strip, and hands
// keys to the selected layer and the current tool, with the space bar
// selecting the pan tool while it is held.
//
// Everything runs on the message thread unless said otherwise. Tests build it
// without a window: initialiseComponent, then openImage and the rest.
class GenericAppComponent : public juce::Component,
                            public SxToolkitHost,
                            public LayerAppHost,
                            public PresetBrowserHost,
                            public PresetManagerCallback,
                            public SxToolHost,
                            public PaintingDocumentHost,
                            private DocumentRenderHost,
                            public AppTimers,
                            public juce::FileDragAndDropTarget,
                            public juce::ApplicationCommandTarget,
                            public juce::MenuBarModel,
                            public juce::Button::Listener,
                            public juce::ComponentListener
{
  public:
    // The running version, 65536 x major + 256 x minor + patch (1.8.14).
    static constexpr int versionNumber = 67598;

    // The timer ids are AppTimers' (AppTimers.h).

    // Command ids.
    enum CommandIds
    {
        getPhotoCommand = 0x2011,
        openProjectCommand = 0x5000,
        savePresetCommand = 0x2000,
        savePhotoCommand = 0x2001,
        saveProjectCommand = 0x5001,
        newProjectCommand = 0x5002,
        preferencesCommand = 0x2010,
        printCommand = 0x2012,
        undoCommand = 0x2002,
        redoCommand = 0x2003,
        cutCommand = 0x2004,
        copyCommand = 0x2005,
        pasteCommand = 0x2006,
        pasteAndMatchStyleCommand = 0x2007,
        deleteCommand = 0x2008,
        selectAllCommand = 0x2009,
        zoomInCommand = 0x3001,
        zoomOutCommand = 0x3002,
        fitInWindowCommand = 0x3003,
        actualSizeCommand = 0x3004,
        hidePanelsCommand = 0x3005,
        aboutCommand = 0x4008,
        makerInfoCommand = 0x4001,
        productTipsCommand = 0x4004,
        secondProductTipsCommand = 0x4007,
        productsPageCommand = 0x4002,
        checkForUpdatesCommand = 0x4005,
        revealPresetFolderCommand = 0x4006,
        defineDefaultsCommand = 0x4101,
        resetDefaultsCommand = 0x4102,
        penGestureCommand = 0x11101
    };

    GenericAppComponent();
    ~GenericAppComponent() override;

    // The one main component of the process (null before the first is made
    // and after it is gone).
    static GenericAppComponent* getInstance() noexcept;

    //==== Start-up and quitting ===================================================================
    // Opens the settings store, records the version, makes the document and
    // its effect groups and the document view. Run once, before the window
    // shows the component.
    virtual void initialiseComponent();
    // The main window's first pass of the message loop: starts timer 1000,
    // whose action runs startupStep (focus, then the batch render when one
    // was asked for).
    virtual void onStartupComplete();
    // Stand-alone: removes "origBeforeEdit.tmp" and sets the quitting flag;
    // true (quitting goes ahead).
    virtual bool quitRequested();
    // Waits for a running render to end (asking it to stop first) and
    // releases what the document holds; safe to call more than once.
    virtual void shutdownComponent();

    //==== Batch render ============================================================================
    // Asks for the batch render of input into output, run by the start-up
    // step instead of the interactive start.
    void setBatchRequest(const juce::File& input, const juce::File& output);
    bool isBatchRequested() const noexcept { return batchRequested; }
    // Opens the input with the stored start-up settings and saves the
    // painting to the output at full size. False, with a sentence in problem,
    // when the photo cannot be read or the painting cannot be written.
    virtual bool runBatchRender(juce::String& problem);
    // Called by the start-up step after a batch render with its problem (empty
    // on success). Without one the step quits the application, with exit code
    // 1 and the problem on stderr on failure.
    std::function<void(const juce::String& problem)> onBatchFinished;

    //==== Product ==================================================================================
    virtual juce::String getAppName() const { return "Velumbra App"; }
    virtual juce::String getMakerName() const { return "Dovomar"; }
    virtual bool usesLayerStack() const { return true; }
    virtual bool appliesStartupSettings() const { return false; }
    // The main interface's switches, at this product's values: only these
    // forms of the interface are built.
    virtual bool hasToolBar() const { return true; }
    virtual bool allowsRandomizeWithLayers() const { return true; }
    virtual bool hasCropButton() const { return true; }
    virtual bool hasOriginalButton() const { return true; }
    virtual bool hasManualRenderMode() const { return false; }
    virtual bool usesPresetCategories() const { return false; }
    virtual bool hasFullHeightControlPanel() const { return false; }
    // The document the component holds; the product's kind of document.
    virtual std::unique_ptr<PaintingDocument> createDocument();

    //==== Plug-in hosts =============================================================================
    // 0 stand-alone; 2 Photoshop, 3 Aperture, 4 Lightroom, 8 Photos, 9
    // PaintShop, 10 Affinity Photo. Only the online-host bridge changes it.
    void setHostKind(int kind) noexcept { hostKind = kind; }
    int getHostKind() const noexcept { return hostKind; }
    // Kind 1 asks for any plug-in host, kind 7 for kinds 5 and 6; any other
    // kind compares equal.
    bool isHost(int kind) const noexcept;
    bool isHost(int kind) override { return std::as_const(*this).isHost(kind); }
    bool isPluginMode() const noexcept { return isHost(1); }
    // The host's selection at the working size (the component keeps a
    // reference; null for none). For Photoshop, PaintShop and Affinity Photo
    // the photo shows through it unpainted.
    void setWorkingHostMask(SxImageAlphaByte* mask);

    //==== Settings =================================================================================
    // The store "<app name>.plist" in the settings folder; null before
    // initialiseComponent. Tests may point it elsewhere before initialising.
    juce::PropertiesFile* getSettings() override;
    // Stores the current stack as the layers every new photo starts with.
    virtual void defineCurrentSettingsAsDefaults();

    //==== Photos ===================================================================================
    // Shows the open dialog; the chosen photo is opened.
    virtual void getPhoto();
    // Opens a photo: decoded first, so a file that cannot be read leaves the
    // document as it was (false, logged). Refused (false) while a render
    // runs. fitLater: the view fits the photo again 1500 ms later.
    virtual bool openImage(const juce::File& file, bool fitLater);
    // Why the last photo or project that could not be opened was refused.
    const juce::String& getLastOpenProblem() const noexcept { return lastOpenProblem; }
    // openImage for a photo the user named (Get Photo, a drop, the command
    // line, a second start): a file that is there and cannot be read is told
    // in the window with the reason; a missing path only goes to the log.
    bool openImageTellingWhy(const juce::File& file, bool fitLater);
    // Interactive: the save dialog, then the full-size render and the write;
    // failures show a message box. Batch: writes the batch output.
    virtual void savePhoto();
    // Renders at full size and writes file in the format its ending names; a
    // name without an ending takes the opened photo's.
    virtual bool savePhotoTo(const juce::File& file, juce::String& problem);
    // The save dialog's answer: savePhotoTo, and a message box when it fails.
    void saveChosenFile(const juce::File& file);
    // After a photo's layers are set up: undo reset and the first snapshot.
    virtual void onImageReady();

    //==== Rendering ================================================================================
    virtual void requestRender();
    // Collects and shows the result of a finished whole-document render.
    virtual void onRenderComplete();
    // The full-size render on a modal activity window's worker, handed over
    // (null without a photo).
    virtual SxHeld<SxImageRgbaBytes> renderFullResolution();
    virtual void logRenderComplete();
    void showImage(SxImageRgbaBytes* image);
    // A job reads the document off the message thread: a whole-document or
    // full-size render, a preset or project save, or send-to (the document's
    // busy token is held).
    bool isRenderInProgress() const noexcept { return session != nullptr && session->isBusy(); }
    bool isRenderInProgress() override { return session != nullptr && session->isBusy(); }
    // A photo or project handed over by a second start waits while this is
    // true: a job holds the document, or the user is in the middle of
    // something whose answer acts on the open document (a dialog, question,
    // pop-over or menu other than the tips tour is open, its answer has not
    // run yet, or a step chosen in it waits on its timer).
    bool isHandOffHeld() const;
    // The whole-document render's worker, or null.
    RenderThread* getActiveRenderThread() const noexcept
    {
        return session != nullptr ? session->getRenderThread() : nullptr;
    }
    void setRenderRequestsSuppressed(bool suppressed) noexcept
    {
        if (session != nullptr)
            session->setRendersSuppressed(suppressed);
    }
    // One-shot: the next render shows no overlay.
    void suppressNextActivityOverlay() noexcept { nextOverlaySuppressed = true; }
    virtual bool isActivityOverlayAllowed();
    void showActivityOverlay(const juce::String& text, bool spinning, bool show);
    SxActivityContainer* getActivityOverlay() const noexcept { return activityOverlay.get(); }

    //==== Undo =====================================================================================
    virtual void undo();
    virtual void redo();
    SxUndo& getUndoStore() noexcept { return undoStore; }
    // Undo, redo and the layers panel's "+" follow the document: undo and
    // redo are on only while the controls are and there is a step to take,
    // "+" while the stack is under the layer limit.
    void updateButtonStates();

    //==== Effects ==================================================================================
    const std::vector<EffectGroup>& getEffectGroups() const;
    int getCurrentGroupIndex() const;
    juce::String getCurrentGroupName() const;
    juce::Image getCurrentGroupIcon() const;
    // The type names of the current group's effects, in order.
    juce::StringArray listEffectNames() const;
    Layer* createLayerFromPrototype(Layer* prototype);
    Layer* addLayer(Layer* layer, bool select);
    // Adds effect index of the current group as a new selected layer.
    void showEffect(int index, bool requestRenderAfter);
    Layer* addEffectLayer(int index);
    // Fills the control panel with the layer's pages ("ADJUST : " and its
    // type name over them) and the tool strip with its tools; null empties
    // the panel. Nothing before the interface is built.
    void showLayerControls(Layer* layer);

    //==== Parts ====================================================================================
    PaintingDocument* getDocument() const noexcept { return document.get(); }
    // The one way to change the document's stack; null before initialiseComponent.
    DocumentSession* getSession() const noexcept { return session.get(); }
    GenericAppDocument* getDocumentViewComponent() const noexcept { return documentView; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return *commandManager; }
    bool isQuitting() const noexcept { return quitting; }
    // The main controls are on (an image is shown and nothing is modal).
    bool areControlsEnabled() const noexcept { return controlsEnabled; }
    bool getBeepOnClickOutsideModal() const noexcept { return beepOnClickOutsideModal; }
    void setBeepOnClickOutsideModal(bool beep) noexcept { beepOnClickOutsideModal = beep; }

    //==== SxToolkitHost ===========================================================================
    juce::Component* getMainComponent() override { return this; }
    juce::Component* getMainWindow() override { return getTopLevelComponent(); }
    juce::Component* getDocumentView() override;
    void showModal(juce::Component* component, bool alertSound) override;
    void endModal(juce::Component* component) override;
    bool isQuitInProgress() override { return quitting; }
    void controlChanged(juce::Component* control) override;
    void removeActivityOverlay() override;
    float getZoom() override;
    juce::Point<float> viewToImagePoint(juce::Point<float> viewPoint) override;
    SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float> viewPoint) override;
    juce::Point<int> getRenderedImageSize() override;
    void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* callback) override;
    void rebuildDefaultPresets() override;
    void showTooltips() override;
    void hideTooltips() override;
    bool hasTooltipWindow() const noexcept { return tooltipWindow != nullptr; }
    bool getUseImageLocation() override { return useImageLocation; }
    void setUseImageLocation(bool use) override;
    void focusDocumentView() override;
    // The right-hand panel ("effectControlComponent"); null before the
    // interface is built.
    juce::Component* getPanelArea() override;

    //==== The preset browser's view (GenericAppComponentPresetBrowser.cpp) ========================
    bool hasWorkingImage() override;
    juce::File getUserDataFolder() override;
    juce::Array<PresetBrowserHost::Effect> getCurrentEffects() override;
    juce::String getFirstEffectCategoryName() override;
    bool isTouchConfiguration() override { return isHost(7); }
    bool hidesAppBar() override { return isHost(2) || isHost(9) || isHost(10); }
    // The preset browser ("presetControlComponent"); null before the interface is built.
    PresetManager* getPresetBrowser() const noexcept { return presetPanel; }
    // The category browser's project save: the project written at once.
    void saveProjectFile(const juce::File& file) override;

    //==== LayerAppHost ============================================================================
    void renderRegionNow(const SxFloatRect& rect, bool fastRender) override;
    int getMaxLayerCount() override { return defaultMaxLayerCount; }
    SxTool* getActiveTool() override { return toolSelection.getActiveTool(); }
    void forgetActiveTool() override;
    // The effect-controls area once the interface is built, else this.
    juce::Component* getControlsParent() override;
    // A row of the layers panel (GenericAppComponentLayersPanel.cpp).
    LayerPanelRow* createLayerPanelRow(Layer& layer) override;

    //==== SxToolHost ==============================================================================
    // The one way to change the current tool (null: none); the selected layer
    // may refuse.
    void setActiveTool(SxTool* tool) override;
    std::vector<SxTool*> getAppTools() override;
    SxTool* getDefaultTool() override;
    // Empty / null unless exactly one layer is selected.
    std::vector<SxTool*> getToolsOfSelectedLayer() override;
    SxTool* getCurrentToolOfSelectedLayer() override;
    // The document's working image; null without a document.
    SxImageRgbaBytes* getWorkingImage() override;
    // Tab 1: the selected layer's tools; documentLayerChanged (below) is
    // also the tools' undo step.
    void rebuildToolRow(int tab, bool showOptions) override;
    SxPanTool* getPanTool() const noexcept { return panTool.get(); }
    // Built with the component; placed by the main interface.
    SxToolTabController* getToolStrip() const noexcept { return toolStrip.get(); }
    bool isTemporaryPanActive() const noexcept { return toolSelection.isTemporaryPanActive(); }

    //==== PaintingDocumentHost ====================================================================
    void documentRenderRequested(bool showOverlay, const SxFloatRect* rect) override;
    void documentRepaint() override;
    void documentLayerChanged() override;
    void documentSetActiveTool(SxTool* tool) override;
    bool documentAddStartupLayers() override;

    //==== Framework ================================================================================
    // Clicks of the main interface's buttons go to controlChanged.
    void buttonClicked(juce::Button* button) override;
    // The right-hand panel resized: its three parts are laid out again.
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback(int timerId) override;
    // Keys go to the selected layer, then the current tool; the space bar
    // pans while it is held.
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands(juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo(juce::CommandID commandId, juce::ApplicationCommandInfo& result) override;
    bool perform(const InvocationInfo& info) override;
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int, int) override {}
    // A closed menu leaves the keyboard with the document view.
    void menuBarActivated(bool isActive) override;

    // The copy of the photo as first opened, in the data folder.
    static juce::File getOriginalCopyFile();

    //==== Main interface (GenericAppComponentInterface.cpp) =========================================
    // Builds the top bar, tool bar, control panel, preset and layers places
    // and the pan tool, once, after initialiseComponent.
    virtual void buildUserInterface();
    // Builds the preset browser below the bottom edge (closed) and fills it.
    void buildPresetBrowser();
    // Enables the browser's tabs and buttons with the main controls.
    void setPresetBrowserEnabled(bool enabled);
    // The product's tooltips of the top bar; after buildUserInterface.
    virtual void setTooltips();
    // The main controls on (only with an image and no overlay tool) or off
    // ("getPhotoButton" stays on); the menu bar is told.
    void enableControls();
    void disableControls();
    // Shows the unpainted working image (true) or the painting (false).
    // While a whole-document render runs, false only clears the flag: the
    // view keeps its picture until the render's result replaces it.
    void showOriginal(bool show);
    bool isShowingOriginal() const noexcept { return showingOriginal; }
    // Hide Panels: both side panels in when both are hidden, else the shown
    // ones out.
    void toggleSidePanels();
    // A side panel or an arrow is still moving (or about to be laid out at
    // the end of its slide).
    bool areSidePanelsSliding() const;
    // Ctrl+A: with a layer stack the layers panel selects all its layers.
    virtual void selectAll();

    //==== Layers panel (GenericAppComponentLayersPanel.cpp) =========================================
    // The "LAYERS" panel, built with the control panel when the document is
    // a layer stack; null before.
    LayerController* getLayerPanel() const noexcept { return layerPanel; }
    // The panel's rows rebuilt from the stack; scroll: the selection is
    // brought into view.
    void updateLayerPanel(bool scroll);
    // "Save Layers as Defaults" is offered.
    virtual bool supportsStartupDefaults() const { return true; }
    // "Reset Layers?"; on OK the photo is set up again with the start-up
    // layers and the undo history starts over.
    void askToResetLayers();
    void resetLayersToDefaults();
    // The session's notices: the layers panel shows a change it did not make
    // itself; before layers are loaded their controls (and with wholeStack
    // the current tool) go.
    void sessionStackChanged(const StackChange& change);
    void sessionStackWillBeLoaded(bool wholeStack);
    // An undo step was recorded: the edits since the last save are counted
    // ("freshProjectUndoCount"); past the first the document is unsaved.
    void undoStepRecorded();

    //==== About box, preferences, web pages (AboutFeature.cpp) =====================================
    void showAboutBox();
    void showPreferences();
    void openProductsPage();
    // Opens an address in the system's default browser.
    bool openUrl(const juce::String& url);
    // The product's information page ("Dovomar Info"); nothing in the base.
    virtual void showInfo() {}
    // The product's tips wizard, whenever asked (ShareFeature.cpp).
    virtual void showProductTips();
    // The folder "Reveal Preset Folder" shows: "EffectPresets" in the user
    // data folder (created when missing).
    static juce::File getPresetFolder();

    //==== Menus and commands (GenericAppComponentCommands.cpp) =====================================
    // The product's switches of the menus.
    virtual bool hasProjectCommands() const { return false; }
    virtual bool offersNewProject() const { return false; }
    virtual bool hasProductTips() const { return false; }
    virtual bool offersSecondProductTips() const { return false; }
    virtual bool offersPresetFolder() const { return false; }

    //==== Crop (GenericAppComponentCrop.cpp) ========================================================
    // Opens the crop panel on the photo as first opened, in a call-out box
    // pointing at the crop button.
    void openCropPanel();
    // The crop button, the crop panel's apply button and the dismissed crop
    // call-out box; true when control was one of them.
    bool handleCropControl(juce::Component* control);
    // The open crop panel, or null.
    CropController* getCropPanel() const noexcept;
    // The rectangle (fractions of the photo, clamped to 0..1) and mode of the
    // last applied crop, which the next crop panel starts with; all zero and
    // 0 before the first.
    SxFloatRect getLastCropRect() const noexcept;
    int getLastCropMode() const noexcept;

  private:
    // The component's sides of the crop panel and of the plug-in host bridge
    // (GenericAppComponentCrop.cpp, GenericAppComponentHostBridge.cpp).
    class CropHost;
    class BridgeHost;
    std::unique_ptr<PhotoCropper> makePhotoCropper();
    std::unique_ptr<PluginHostBridge> makeHostBridge();
    // A photo made here (a crop, the host's image) replaces the document's:
    // the view lets go of the old painting, the old stack's tools go and the
    // document takes the photo; renders wait for setUpOpenedPhoto.
    void beginPhotoSetUp(SxHeld<SxImageRgbaBytes> photo, SxPhotoResolution resolution);
    // Its first step, for every new photo: the view shows nothing, no tool is
    // current, and renders wait for setUpOpenedPhoto.
    void releaseOldPhoto();
    // The feature objects, made with the component in this order;
    // shutdownComponent stops them in the reverse order while the children
    // they put into the component are still there, and they are deleted in
    // that order with the members.
    std::unique_ptr<PhotoCropper> cropper;
    std::unique_ptr<PluginHostBridge> hostBridge;

  public:
    //==== Projects (ProjectsFeature.cpp) ===========================================================
    // The project file's extension, without its dot.
    virtual juce::String getProjectExtension() const { return "dvz"; }
    // Writes the document (stack, colour history, full-size photo, resolution
    // and a preview) to file at once. The old file stays when anything fails;
    // problem says why.
    bool writeProject(const juce::File& file, juce::String& problem);
    // Asks about unsaved changes, then opens the project. A file that cannot
    // be read, or holds no photo, changes nothing and is reported.
    void openProject(const juce::File& file);
    // The open dialog for projects.
    void showOpenProjectDialog();
    // Saves in place when the document is a project, else asks for a name;
    // loadPendingAfterSave: then opens the file waiting in
    // "NeedsToLoadImagePath". Asked while a render runs, the save happens
    // when the render has ended.
    void saveProject(bool loadPendingAfterSave);

    //==== Presets (PresetsFeature.cpp) =============================================================
    // The naming dialogs of "Save Preset" and "Save selected Layer(s) as Preset".
    void showSavePresetDialog();
    void presetNameEntered(const juce::String& name, SxNamingDialog* dialog);
    // Writes the preset (kind 0 ".pre" the whole stack, 1 ".prel" the
    // selected layers) into the user preset folder at once. The other kind's
    // file and an old ".jpg" beside it go only after the new file is in place.
    bool writePreset(const juce::String& name, int kind, juce::String& problem);
    // The folder presets are written to: "EffectPresets" in the user data folder.
    virtual juce::File getUserPresetFolder() const;
    // Copies the factory presets into the preset folder, in install order,
    // when it is missing or force is set.
    virtual void installFactoryPresets(bool force);
    virtual int getPresetReinstallVersion() const { return -1; }
    virtual int getDataResetVersion() const { return -1; }
    // Deletes the contents of the application's user data folder (never
    // following links, never outside it); false when refused or incomplete.
    bool resetAppDataFolder();
    // The top bar's random look.
    void randomize();
    // Applies a random look of the "Layer_Presets" group; random picks with
    // the generator when given (repeatable), else the system's.
    void applyRandomPreset(juce::Random* random = nullptr);

    // The preset browser's requests (isRenderInProgress above answers it too).
    void presetChosen(const juce::File& file);
    void presetsChanged();
    void randomizeCurrentEffect();
    void effectChosen(int index);
    juce::Array<juce::Image> getCategoryIcons();
    juce::StringArray getCategoryNames();
    void categoryChosen(int index, int effectIndex, bool requestRenderAfter);
    void categoryChosenByName(const juce::String& name, int effectIndex, bool requestRenderAfter);
    void presetPreviewsInvalidated(int, int, bool);

    // The preview thread (never started in this product).
    virtual bool rendersPresetPreviews() const { return false; }

  protected:
    // The dialogs and boxes of projects and presets; tests answer them.
    virtual void chooseProjectFile(const juce::String& title, bool save, const juce::File& start,
                                   std::function<void(const juce::File&)> answer);
    // 1 Yes, 2 No, 0 Cancel.
    virtual void askYesNoCancel(const juce::String& title, const juce::String& text, std::function<void(int)> answer);
    virtual void askOkCancel(const juce::String& title, const juce::String& text, std::function<void(bool)> answer);
    // The panels' side of stack changes (the layers panel and the preset
    // browser connect them).
    // The layers panel's rows rebuilt (GenericAppComponentLayersPanel.cpp).
    virtual void refreshLayersPanel();
    // The layers panel's add button follows the new layer count.
    virtual void rebuildLayersPanelList();
    // The preset browser's list read again; a preset's preview forgotten
    // (GenericAppComponentPresetBrowser.cpp).
    virtual void reloadPresetList();
    virtual void forgetPresetPreview(const juce::File& preset);
    virtual void showLayerPresetDialogAgain();
    // What the preview thread renders: the browser's presets of its current
    // category, those already previewed, and where the images go. False:
    // nothing to render.
    virtual bool collectPresetPreviewJob(juce::Array<juce::File>& presets, juce::StringArray& previewedPaths,
                                         std::function<void(const juce::File&, const SxImageRgbaBytes&)>& sink);
    // The entries the random look picks from: names and bytes of the
    // "Layer_Presets" group of the resource pack.
    virtual std::vector<std::pair<juce::String, juce::MemoryBlock>> listRandomPresetEntries();
    // The alert of a refused layer preset.
    virtual void showTooManyLayersAlert();

  public:
    //==== Sharing (ShareFeature.cpp) ================================================================
    // When start-up completes: the send-to scan and the (empty) share panel.
    void createShareController();
    // The product offers "Save Project" in the share panel.
    virtual bool offersSaveProjectInShare() const { return false; }
    // The settings of the social page (an https address) and the support
    // e-mail address; empty by default.
    static constexpr const char* socialPageKey = ShareFeature::socialPageKey;
    static constexpr const char* supportAddressKey = ShareFeature::supportAddressKey;
    // Where send-to looks for programs and writes pictures (tests point them elsewhere).
    juce::File sendToProgramFolder{"/opt/Dovomar Software"};
    juce::File sendToPictureFolder{
        juce::File::getSpecialLocation(juce::File::userPicturesDirectory).getChildFile("Dovomar")};
    //==== Online services (OnlineFeature.cpp) ======================================================
    // "Check for Updates": a new "CheckingforUpdateThread" asks the kit for
    // an interactive check.
    void checkForUpdates();
    // Asks the application to quit (systemRequestedQuit, so quitRequested
    // decides); the update kit's shutdown request arrives here, posted to
    // the message thread.
    virtual void requestQuit();
    // The product's reverse-domain identifier, which the news and notices
    // lists name ("com.dovomar.velumbrapro" for Velumbra Pro).
    virtual juce::String getAppId() const { return "com.dovomar." + getAppName().removeCharacters(" ").toLowerCase(); }
    // A new image is set up: a notice check, when the setting
    // "currentSaveCount_v2" is above 5 and the notices controller exists.
    void checkForNotices();
    juce::Component* getNoticeAnchor() const;

    // The feature objects (online services, sharing, the about box and
    // preferences, presets, projects), for callers that use one.
    OnlineFeature& getOnlineFeature() const noexcept;
    ShareFeature& getShareFeature() const noexcept;
    AboutFeature& getAboutFeature() const noexcept;
    PresetsFeature& getPresetsFeature() const noexcept;
    ProjectsFeature& getProjectsFeature() const noexcept;

  private:
    // The feature objects (online services, sharing, the about box and
    // preferences, presets, projects) and the component's side of their interfaces
    // (GenericAppComponentFeatures.h). Made with the component; they go after
    // its children.
    class Features;
    std::unique_ptr<Features> features;

  public:
    //==== Plug-in host bridge (GenericAppComponentHostBridge.cpp) ===================================
    // The component's side of the bridge; the work is PluginHostBridge's.
    // Host detection runs only when true.
    virtual bool supportsPluginHosts() const { return true; }
    // Start-up (initialiseComponent): the host kind from the parent process
    // (or the command line), then, in plug-in mode, the exchange paths and the
    // check of the exchange files.
    void startHostBridge(const juce::String& commandLine);
    // Plug-in mode: the four exchange files in the data folder.
    virtual void setUpExchangeFilePaths();
    // Hosts that exchange files (2, 9, 10): the flag file and the image file
    // with a sound header must be there, else the exchange is refused.
    virtual void checkExchangeFiles();
    // Timer 8300's action (started 325 ms after start-up completes): hosts
    // that exchange files hand their image over (a damaged or missing
    // exchange is refused); the view is fitted unless an action replays.
    virtual void reloadHostImage();
    // Reads ".DovoImg.dat" (header only: the host string and the replay
    // length); the whole read makes the photo, the host mask and the profile,
    // deletes the file and goes on with readActionData. False, with the
    // reason in problem, when the file is missing or damaged.
    bool readHostImage(const juce::File& file, bool headerOnly, juce::String& problem);
    // After the host's image is read: the normal start, or the replay of the
    // recorded action, which renders at full size, writes back and quits.
    virtual void readActionData();
    // Converts the full-size result into the host's layout (the host mask
    // and the colour profile applied); the bytes wait in getHostOutput.
    bool writeHostResult(SxImageRgbaBytes* result);
    // The host's colour profile to sRGB and back; nothing without one.
    virtual void convertFromHostProfile(SxImageRgbaBytes* image);
    virtual void convertToHostProfile(SxImageRgbaBytes* image);
    // The source shows through the mask unpainted and keeps its transparency.
    virtual void applyHostMask(SxImageRgbaBytes* result, SxImageRgbaBytes* source, SxImageAlphaByte* mask);
    // The stack's settings and "EffectName" as XML text for the host.
    std::string makeActionData();
    // Nothing calls it: makes the component the editor of the Photos host.
    void configureForPhotosHost();
    // The folder of the exchange files; tests use their own.
    void setExchangeFolder(const juce::File& folder);
    juce::File getExchangeFolder() const;
    juce::String getHostString() const;
    int getHostReplayLength() const;
    // The host's selection at full size (inverted), or null.
    SxImageAlphaByte* getHostMask() const;
    const std::vector<std::uint8_t>& getHostOutput() const;
    // The Photos host's settings file (nothing in the application sets it).
    void setHostSettingsFile(const juce::File& file);
    // The quit alert while it is shown, else null.
    juce::Component* getPluginQuitAlert() const;

  protected:
    // Ends the process at once with exit code 174, reason on stderr; tests
    // override it.
    virtual void refuseHostExchange(const juce::String& reason);

  private:
    // Save Photo in plug-in mode: the write-back or the overwrite of the
    // host's file, then quitting.
    void savePhotoForHost();
    bool handlePluginQuitControl(juce::Component* control);

  protected:
    // Timer 1000's action: focus, then the batch render when asked for.
    virtual void startupStep();
    // The framework's message box (tests count them instead).
    virtual void showMessageBox(const juce::String& title, const juce::String& text);
    // The same box telling of a success: the information icon in place of the warning sign.
    void showNotice(const juce::String& title, const juce::String& text);
    // Ends the program (after a batch render): the framework's quit.
    virtual void quitApplication();
    // Whether the space bar is held now (tests answer for the keyboard).
    virtual bool isSpaceBarDown() const;

  private:
    // The session's whole-document renders: the overlay, then the result.
    void renderStarting(bool showOverlay) override;
    void renderFinished() override;
    void renderEnded() override;
    // scrollLayers: the layers panel is brought to the selection once more
    // after its rows were rebuilt (an opened project is not).
    void setUpOpenedPhoto(bool fitLater, bool scrollLayers = true);
    void applyHostMask(SxImageRgbaBytes* result, const SxFloatRect* rect);
    // The layer keys and tool changes are asked of: the selected layer, or
    // the first effect layer without a layer stack.
    Layer* getKeyLayer() const;
    // Exactly one selected layer, or null.
    Layer* getOnlySelectedLayer() const;
    SxToolKeyContext makeKeyContext(bool forPress) const;
    void buildTools();
    // The top bar and its buttons (buildUserInterface).
    void buildTopBar();
    void buildControlPanel();
    // Lays out the layers place, the splitter bar and the effect controls in
    // the right-hand panel; store: keep the sizes in the settings.
    void layOutControlPanel(bool store);
    // The "arrowRightButton" and "leftArrowButton" clicks.
    void closeControlPanel();
    void openControlPanel();
    bool isControlPanelHidden() const;
    bool isPresetPanelHidden() const;
    // Hands the preset panel a temporary button of that name.
    void clickPresetPanel(const juce::String& buttonName);
    // Start-up: the side panels as they were left.
    void restoreSidePanels();
    // Makes the layers panel and its delegate.
    LayerController* buildLayerPanel();

    // The top bar's crop button (built by buildUserInterface; a child of the
    // top bar, or owned here when the product shows none).
    juce::Button* cropButton = nullptr;
    // The main interface (children, deleted with them; getPhotoButton and
    // cropButton may be held in unplacedButtons instead).
    SxColorComponent* topBar = nullptr;
    juce::Component* topBarShadow = nullptr;
    juce::Button* getPhotoButton = nullptr;
    juce::Button* savePhotoButton = nullptr;
    juce::Button* undoButton = nullptr;
    juce::Button* redoButton = nullptr;
    juce::Button* zoomInButton = nullptr;
    juce::Button* zoomOutButton = nullptr;
    juce::Button* originalButton = nullptr;
    juce::Button* infoButton = nullptr;
    juce::Button* productsButton = nullptr;
    juce::Button* randomizeButton = nullptr;
    SxNotifyButton* newsButton = nullptr;
    PresetManager* presetPanel = nullptr;
    SxColorComponent* effectControlComponent = nullptr;
    juce::Component* layerContainer = nullptr;
    LayerController* layerPanel = nullptr; // the layerContainer place when the stack has a panel
    std::unique_ptr<GenericAppLayersPanelDelegate> layersDelegate;
    SxComponent* effectControlArea = nullptr;
    juce::Label* effectTitleLabel = nullptr;
    juce::Button* randomizeEffectButton = nullptr;
    SxTabSegmentController* effectTabBar = nullptr;
    SxMainTabController* effectTabController = nullptr;
    GenericAppComponentStretchableLayoutResizerBar* splitterBar = nullptr;
    juce::Button* arrowRightButton = nullptr;
    juce::Button* leftArrowButton = nullptr;
    SxColorComponent* subToolBarComp = nullptr;
    juce::Component* subToolInsideControlComponent = nullptr;
    juce::Component* newsController = nullptr;
    juce::Component* noticeController = nullptr;
    std::vector<std::unique_ptr<juce::Component>> unplacedButtons;
    juce::StretchableLayoutManager splitterLayout;
    EaseComponentAnimator componentAnimator;
    EaseComponentAnimatorLinkedBottomToTopComponent linkedAnimator;
    std::unique_ptr<PaintingDocument> document;
    // After the document, so that it goes first.
    std::unique_ptr<DocumentSession> session;
    GenericAppDocument* documentView = nullptr; // a child, deleted with the children
    std::unique_ptr<juce::PropertiesFile> settingsStore;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<SxMainLookAndFeel> lookAndFeel;
    std::unique_ptr<SxActivityContainer> activityOverlay;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    // The icon of the next message box (showNotice asks for the information icon).
    juce::MessageBoxIconType messageBoxIcon = juce::MessageBoxIconType::WarningIcon;
    // Takes the keyboard back to the document view when nothing holds it.
    std::unique_ptr<KeyboardHome> keyboardHome;
    SxUndo undoStore;
    SxToolSelection toolSelection;
    // Declared after the pan tool, so the strip (which gives back the tools it
    // shows) goes first.
    std::unique_ptr<SxPanTool> panTool;
    std::unique_ptr<SxToolTabController> toolStrip;
    int hostKind = 0;
    juce::File batchInput, batchOutput;
    juce::String lastOpenProblem;
    // The same for people: one sentence naming the file and the reason.
    juce::String lastOpenReason;
    juce::Rectangle<int> lastRegionUpdated;
    int previousVersionNumber = 0;
    bool batchRequested = false;
    bool useImageLocation = true;
    bool nextOverlaySuppressed = false;
    bool quitting = false;
    bool beepOnClickOutsideModal = true;
    bool controlsEnabled = false;
    bool showingOriginal = false;
    bool imageSetUp = false;
    bool shutDown = false;
};
