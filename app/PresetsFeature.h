#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/DocumentBusyToken.h"
#include "app/EffectGroup.h"
#include "layers/LayerManager.h"
#include "widgets/SxNamingDialog.h"

class DocumentSession;
class Layer;
class PaintingDocument;
class PresetPreviewThread;
class SxImageRgbaBytes;
class SxPropertySet;

// What the presets need of the main component. Everything is called on the
// message thread.
class PresetsFeatureHost
{
  public:
    virtual ~PresetsFeatureHost() = default;

    // The settings store; null before the component is initialised.
    virtual juce::PropertiesFile* getSettings() = 0;
    // 65536 x major + 256 x minor + patch.
    virtual int getVersionNumber() = 0;
    // The document and the one way to change its stack; null before the
    // component is initialised.
    virtual PaintingDocument* getDocument() = 0;
    virtual DocumentSession* getSession() = 0;
    // A job reads the document off the message thread; the token such a job holds.
    virtual bool isDocumentBusy() = 0;
    virtual DocumentBusyToken::Hold holdDocument() = 0;

    // The product's preset folder and factory presets.
    virtual juce::File getUserPresetFolder() = 0;
    virtual void installFactoryPresets(bool force) = 0;
    virtual int getPresetReinstallVersion() = 0;

    // The preset browser: its list read again, a preset's preview forgotten,
    // and what the preview thread renders (false: nothing).
    virtual void reloadPresetList() = 0;
    virtual void forgetPresetPreview(const juce::File& preset) = 0;
    virtual bool collectPresetPreviewJob(juce::Array<juce::File>& presets, juce::StringArray& previewedPaths,
                                         std::function<void(const juce::File&, const SxImageRgbaBytes&)>& sink) = 0;
    // The entries the random look picks from.
    virtual std::vector<std::pair<juce::String, juce::MemoryBlock>> listRandomPresetEntries() = 0;

    // Boxes and questions.
    virtual void showMessageBox(const juce::String& title, const juce::String& text) = 0;
    virtual void askOkCancel(const juce::String& title, const juce::String& text,
                             std::function<void(bool)> answer) = 0;
    virtual void showTooManyLayersAlert() = 0;
    // Tells which layers of a read file could not be read as they were written.
    virtual void reportUnreadLayers(const juce::String& title, const juce::String& fileName,
                                    const UnreadLayers& unread) = 0;
    // The busy overlay ("Loading Preset").
    virtual bool isActivityOverlayAllowed() = 0;
    virtual void showActivityOverlay(const juce::String& text, bool spinning, bool show) = 0;
    virtual void removeActivityOverlay() = 0;
    // The document view shows the normal mouse cursor.
    virtual void showNormalCursor() = 0;

    // The effects and the panels that show the stack.
    virtual const std::vector<EffectGroup>& getEffectGroups() = 0;
    virtual int getCurrentGroupIndex() = 0;
    virtual void showEffect(int index, bool requestRenderAfter) = 0;
    virtual void showLayerControls(Layer* layer) = 0;
    virtual void rebuildLayersPanelList() = 0;
    virtual void documentLayerChanged() = 0;

    // A preset save has let go of the document: a project save that waited runs next.
    virtual void startWaitingProjectSave() = 0;

    // The main component's timers: 300 applies the chosen preset, 500 reads
    // the preset list again, 3005 renders the previews, 512 / 513 show the
    // naming dialog of a preset / a layer preset again.
    virtual void applyChosenPresetLater(int milliseconds) = 0;
    virtual void cancelChosenPreset() = 0;
    virtual void reloadPresetListLater(int milliseconds) = 0;
    virtual void renderPresetPreviewsLater(int milliseconds) = 0;
    virtual void showPresetDialogLater(int kind, int milliseconds) = 0;
};

// The presets: the naming dialogs and the preset writes (at once, or on the
// "Saving Preset..." worker from a snapshot of the document), applying a
// picked preset through the document session, the random look, the factory
// presets and the data-folder reset, the preset browser's requests and the
// preview thread.
class PresetsFeature : private SxNamingDialogCallback
{
  public:
    explicit PresetsFeature(PresetsFeatureHost& host);
    ~PresetsFeature();

    //==== Folders and factory presets ==============================================================
    // "Layer_Presets" beside the user preset folder.
    juce::File getLayerPresetFolder();
    void installFactoryPresetsForPreviousVersion(int previousVersion);
    void rebuildDefaultPresets();
    bool resetAppDataFolder();

    //==== Saving ===================================================================================
    void showSavePresetDialog();
    void showSaveLayerPresetDialog();
    SxNamingDialog* getCurrentNamingDialog() const noexcept { return currentNamingDialog.getComponent(); }
    // The naming dialog's answer: kind 0 ".pre", 1 ".prel"; a name in use asks
    // first.
    void presetNameEntered(const juce::String& name, SxNamingDialog* dialog);
    // Writes the preset on the "Saving Preset..." worker; a failure is shown.
    bool runSavePresetWindow(const juce::String& name, int kind);
    // Writes the preset at once.
    bool writePreset(const juce::String& name, int kind, juce::String& problem);

    //==== Applying =================================================================================
    void presetChosen(const juce::File& file);
    const juce::File& getChosenPresetFile() const noexcept { return chosenPresetFile; }
    bool applyPresetFile(const juce::File& file);
    void applyRandomPreset(juce::Random* random);
    // The "Layer_Presets" group of the resource pack, names and bytes.
    static std::vector<std::pair<juce::String, juce::MemoryBlock>> readRandomPresetEntries();

    //==== The preset browser's requests ===========================================================
    void presetsChanged();
    void randomizeCurrentEffect();
    void effectChosen(int index);
    juce::Array<juce::Image> getCategoryIcons();
    juce::StringArray getCategoryNames();
    void categoryChosen(int index, int effectIndex, bool requestRenderAfter);
    void categoryChosenByName(const juce::String& name, int effectIndex, bool requestRenderAfter);
    void presetPreviewsInvalidated();

    //==== The preview thread =======================================================================
    void startPresetPreviewThread();
    // Waits for the preset being rendered; safe more than once.
    void stopPresetPreviewThread();
    bool hasPresetPreviewThread() const noexcept { return presetPreviewThread != nullptr; }
    // The main component shuts down: the preview thread ends.
    void stop() { stopPresetPreviewThread(); }

  private:
    void nameEntered(juce::String text, SxNamingDialog* dialog) override { presetNameEntered(text, dialog); }
    bool writePresetWithPreview(const juce::String& name, int kind, bool inActivityWindow, juce::String& problem);
    // fileName names the preset in messages.
    bool applyPresetSet(SxPropertySet& set, bool add, const juce::String& fileName);

    PresetsFeatureHost& host;
    std::unique_ptr<PresetPreviewThread> presetPreviewThread;
    juce::Component::SafePointer<SxNamingDialog> currentNamingDialog;
    juce::File chosenPresetFile;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetsFeature)
};
