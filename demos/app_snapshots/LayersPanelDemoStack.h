#pragma once

// The layers panel over a stack of small demo layers, with a stand-in of the
// main component that answers every request and does nothing: the set-up of
// the layers panel's snapshot scenes and of its timings.
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerStackEditor.h"
#include "panels/LayerController.h"
#include "panels/LayerControllerDelegate.h"
#include "panels/LayerItem.h"

// A layer that has only a kind name (and may be the canvas).
class PanelDemoLayer : public Layer
{
public:
    explicit PanelDemoLayer(const juce::String& kind, bool canvas = false) : kindName(kind), canvasKind(canvas) {}
    juce::String getClassName() const override { return "PanelDemoLayer"; }
    Layer* createInstance() const override { return new PanelDemoLayer(kindName, canvasKind); }
    juce::String getTypeName() const override { return kindName; }
    bool isCanvasLayer() const override { return canvasKind; }

private:
    juce::String kindName;
    bool canvasKind;
};

// Edits the demo stack and records no undo steps.
class PanelDemoStackEditor : public LayerStackEditor
{
public:
    explicit PanelDemoStackEditor(LayerManager& manager) : LayerStackEditor(manager, nullptr) {}
    void recordUndoStep() override {}
};

class PanelDemoDelegate : public LayerControllerDelegate
{
public:
    explicit PanelDemoDelegate(LayerManager& manager) : editor(manager) {}
    Layer* createLayerFromPrototype(Layer* prototype) override { return prototype->createInstance(); }
    void showLayerControls(Layer*) override {}
    juce::StringArray listEffectNames() const override { return effectNames; }
    Layer* addEffectLayer(int) override { return nullptr; }
    void showLayerPresetSaveDialog() override {}
    bool hasWorkingImage() override { return true; }
    LayerStackEditor* getStackEditor() override { return &editor; }
    int getMaxLayerCount() override { return 10; }
    bool supportsStartupDefaults() override { return true; }
    void defineCurrentSettingsAsDefaults() override {}
    void askToResetLayers() override {}

    // The names the add pop-over lists.
    juce::StringArray effectNames;
    PanelDemoStackEditor editor;
};

// The panel over its own stack, the photo layer (of the given kind) at the
// bottom. The panel is neither sized nor updated.
struct LayersPanelDemoStack
{
    explicit LayersPanelDemoStack(const juce::String& photoKind)
    {
        manager.addLayer(new PanelDemoLayer(photoKind));
        panel.setDelegate(&delegate);
        panel.setLayerManager(&manager);
    }
    ~LayersPanelDemoStack() { panel.setLayerManager(nullptr); }

    LayerManager manager;
    PanelDemoDelegate delegate{manager};
    LayerController panel;
};

// A mouse event of the main mouse source on a component, now at a point of it
// and pressed at down.
inline juce::MouseEvent layersPanelDemoEvent(juce::Component& c, juce::Point<int> at, juce::Point<int> down)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, at.toFloat(), {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                            &c, &c, now, down.toFloat(), now, 1, false);
}
