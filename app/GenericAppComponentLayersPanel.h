#pragma once

#include "app/DocumentSession.h"
#include "panels/LayerControllerDelegate.h"

class GenericAppComponent;

// The main component's side of the layers panel and of the document session:
// the panel's requests turned into the main component's operations, its stack
// edits into the session's commands, and the session's notices into the
// panel's rows. Made with the session, which it outlives.
class GenericAppLayersPanelDelegate : public LayerControllerDelegate,
                                      public DocumentSessionHost,
                                      public StackChangeListener
{
public:
    explicit GenericAppLayersPanelDelegate(GenericAppComponent& component);
    ~GenericAppLayersPanelDelegate() override;

    Layer* createLayerFromPrototype(Layer* prototype) override;
    void showLayerControls(Layer* layer) override;
    juce::StringArray listEffectNames() const override;
    Layer* addEffectLayer(int index) override;
    void showLayerPresetSaveDialog() override;
    bool hasWorkingImage() override;
    LayerStackEditor* getStackEditor() override;
    int getMaxLayerCount() override;
    bool supportsStartupDefaults() override;
    void defineCurrentSettingsAsDefaults() override;
    void askToResetLayers() override;

    // DocumentSessionHost
    void stackWillBeLoaded(bool wholeStack) override;
    void undoStepRecorded() override;
    void sessionSuppressesNextOverlay() override;
    // StackChangeListener
    void stackChanged(const StackChange& change) override;

private:
    GenericAppComponent& owner;
};
