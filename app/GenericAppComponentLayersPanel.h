#pragma once

#include "panels/LayerControllerDelegate.h"

class GenericAppComponent;

// The main component's side of the layers panel: the panel's requests turned
// into the main component's operations.
class GenericAppLayersPanelDelegate : public LayerControllerDelegate
{
public:
    explicit GenericAppLayersPanelDelegate(GenericAppComponent& component) : owner(component) {}

    Layer* createLayerFromPrototype(Layer* prototype) override;
    void showLayerControls(Layer* layer) override;
    juce::StringArray listEffectNames() const override;
    Layer* addEffectLayer(int index) override;
    void showLayerPresetSaveDialog() override;
    bool hasWorkingImage() override;
    void recordUndoStep() override;
    int getMaxLayerCount() override;
    bool supportsStartupDefaults() override;
    void defineCurrentSettingsAsDefaults() override;
    void suppressNextActivityOverlay() override;
    void askToResetLayers() override;

private:
    GenericAppComponent& owner;
};
