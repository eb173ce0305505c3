#pragma once

// The layers panel over the layer core's stub layers: a stack with a photo
// layer, a fake main component that counts undo steps, and the toolkit's
// fake host. Rows are made by an application stand-in that answers with
// the panel's own rows.
#include <memory>
#include <vector>

#include "layers/LayerStackEditor.h"
#include "layers/SubLayer.h"
#include "panels/LayerController.h"
#include "panels/LayerControllerDelegate.h"
#include "panels/LayerItem.h"
#include "tests/layers/StubLayers.h"
#include "tests/widgets/FakeToolkitHost.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxScroller.h"

// The one sub-layer kind of the tests; counts its changes and deletions.
class StubDetailSubLayer : public SubLayer
{
public:
    explicit StubDetailSubLayer(int* deletions = nullptr) : deletionCounter(deletions) {}
    ~StubDetailSubLayer() override
    {
        if (deletionCounter != nullptr)
            ++*deletionCounter;
    }
    juce::String getClassName() const override { return "StubDetailSubLayer"; }
    Layer* createInstance() const override { return new StubDetailSubLayer(); }
    juce::String getTypeName() const override { return "Detail"; }
    void subLayerChanged() override { ++changes; }
    int changes = 0;
    int* deletionCounter;
};

// The application stand-in: rows are the panel's LayerItem.
class LayersPanelAppHost : public StubHost
{
public:
    LayerPanelRow* createLayerPanelRow(Layer& layer) override { return new LayerItem(&layer); }
};

// The stack editor over the fixture's stack: counts its undo steps and the
// renders it shows without the busy overlay; while held, it refuses changes
// (as the document's session does while a render reads the stack).
class CountingStackEditor : public LayerStackEditor
{
public:
    explicit CountingStackEditor(LayerManager& manager) : LayerStackEditor(manager, nullptr) {}
    void recordUndoStep() override { ++undoSteps; }
    bool mayChangeStack() override { return !held; }
    void suppressNextActivityOverlay() override { overlaySuppressed = true; }
    int undoSteps = 0;
    bool overlaySuppressed = false;
    bool held = false;
};

class FakeLayersDelegate : public LayerControllerDelegate
{
public:
    explicit FakeLayersDelegate(LayerManager& manager) : editor(manager) {}
    Layer* createLayerFromPrototype(Layer* prototype) override { return prototype->createInstance(); }
    void showLayerControls(Layer* layer) override { shownLayers.push_back(layer); }
    juce::StringArray listEffectNames() const override { return {"Stub", "Other"}; }
    Layer* addEffectLayer(int index) override
    {
        chosenEffects.push_back(index);
        Layer* layer = index == 0 ? (Layer*)new StubEffect() : (Layer*)new OtherStubEffect();
        if (panel != nullptr)
            panel->addLayerRow(layer, -1);
        return layer;
    }
    void showLayerPresetSaveDialog() override { ++presetDialogs; }
    bool hasWorkingImage() override { return workingImage; }
    LayerStackEditor* getStackEditor() override { return &editor; }
    int getMaxLayerCount() override { return maxLayers; }
    bool supportsStartupDefaults() override { return startupDefaults; }
    void defineCurrentSettingsAsDefaults() override { ++defaultsStored; }
    void askToResetLayers() override { ++resetQuestions; }

    LayerController* panel = nullptr;
    std::vector<Layer*> shownLayers;
    std::vector<int> chosenEffects;
    int presetDialogs = 0;
    bool workingImage = true;
    int maxLayers = 10;
    bool startupDefaults = true;
    int defaultsStored = 0;
    int resetQuestions = 0;
    CountingStackEditor editor;
};

class RecordingRowsListener : public LayerControllerListener
{
public:
    void layerRowsChanged(Layer* layer) override { layers.push_back(layer); }
    std::vector<Layer*> layers;
};

// A mouse event on component at a point of it, pressed at downAt.
inline juce::MouseEvent layersPanelEvent(juce::Component& component, juce::Point<int> at, juce::Point<int> downAt,
                                         juce::ModifierKeys mods = {})
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, at.toFloat(), mods, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f,
                            0.0f, &component, &component, now, downAt.toFloat(), now, 1, false);
}

struct LayersPanelFixture
{
    explicit LayersPanelFixture(int panelHeight = 540, int maxLayers = 10)
    {
        delegate.maxLayers = maxLayers;
        delegate.panel = &panel;
        panel.setDelegate(&delegate);
        panel.setLayerManager(&stack.manager);
        panel.setSize(256, panelHeight);
        panel.update();
    }

    ~LayersPanelFixture() { panel.setLayerManager(nullptr); }

    // Named stub effects on top of the stack, then the rows rebuilt.
    void addLayers(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            stack.add<StubEffect>()->name = name;
        panel.update();
    }

    // Everything in place: running animations finished.
    void settle()
    {
        panel.getAnimator().cancelAllAnimations(true);
        for (auto* row : panel.getRows())
            row->getAnimator().cancelAllAnimations(true);
    }

    // The rows' layer names, bottom first.
    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (auto* row : panel.getRows())
            names.add(row->getLayer()->getName());
        return names;
    }

    // The stack's layer names above the photo, bottom first.
    juce::StringArray stackNames() const
    {
        juce::StringArray names;
        for (int i = 1; i < stack.manager.getNumLayers(); ++i)
            names.add(stack.manager.getLayer(i)->getName());
        return names;
    }

    LayerItem* row(int index) const { return panel.getRows()[(size_t)index]; }

    // A plain click on a row's background.
    void click(LayerItem* target, juce::ModifierKeys mods = {})
    {
        const juce::Point<int> at(230, 30);
        panel.mouseDown(layersPanelEvent(*target, at, at, mods));
        target->mouseUp(layersPanelEvent(*target, at, at, mods));
        panel.mouseUp(layersPanelEvent(*target, at, at, mods));
    }

    ScopedStubRegistry registry;
    LayersPanelAppHost appHost;
    FakeToolkitHost toolkit;
    StackFixture stack;
    FakeLayersDelegate delegate{stack.manager};
    LayerController panel;
};
