#pragma once

// Small layer kinds for the tests: an effect that fills its output with one
// colour and counts its renders, a compositing layer, a canvas layer with a
// final pass, callbacks that record what they are asked, and a keeper of the
// process-wide values a test changes.
#include <functional>
#include <vector>

#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"
#include "layers/LayerRegistry.h"
#include "layers/StaticImageLayer.h"
#include "tools/SxTool.h"

// Puts the variables it is given (the process-wide settings a test changes)
// back to the values they had when it was made.
class RestoredOnExit
{
public:
    template <typename... T>
    explicit RestoredOnExit(T&... variables)
    {
        (keep(variables), ...);
    }
    ~RestoredOnExit()
    {
        for (auto& restore : restorers)
            restore();
    }
    RestoredOnExit(const RestoredOnExit&) = delete;
    RestoredOnExit& operator=(const RestoredOnExit&) = delete;

private:
    template <typename T>
    void keep(T& variable)
    {
        restorers.push_back([&variable, value = variable] { variable = value; });
    }
    std::vector<std::function<void()>> restorers;
};

// Paints its output in one colour; its output does not depend on the layers
// below (like the painting effects).
class StubEffect : public Layer
{
public:
    StubEffect()
    {
        rerenderWhenLowerLayersChange = false;
        ++constructions;
    }
    juce::String getClassName() const override { return "StubEffect"; }
    Layer* createInstance() const override { return new StubEffect(); }
    juce::String getTypeName() const override { return "Stub"; }

    void process(LayerRenderParams* params) override
    {
        Layer::process(params);
        ++processCount;
        lastScale = params->scale;
        if (outputImage != nullptr)
            outputImage->fill(colour);
    }

    void saveState(SxPropertySet& set, LayerStateOptions* options) override
    {
        Layer::saveState(set, options);
        set.setIntValue("strength", strength);
    }
    void loadState(SxPropertySet& set, LayerStateOptions* options) override
    {
        Layer::loadState(set, options);
        strength = set.getIntValue("strength", 0);
        ++loadCount;
    }

    SxRgbaPixel colour{255, 10, 20, 30};
    int strength = 0;
    int processCount = 0;
    int loadCount = 0;
    float lastScale = 0.0f;
    // Stub effects of both classes made so far in the process: tells a stack
    // that was rebuilt from one whose layers were kept.
    static inline int constructions = 0;
};

// A second effect class, to tell classes apart in saved stacks.
class OtherStubEffect : public StubEffect
{
public:
    juce::String getClassName() const override { return "OtherStubEffect"; }
    Layer* createInstance() const override { return new OtherStubEffect(); }
};

// Composites over the image below (keeps rerenderWhenLowerLayersChange set):
// its output is a copy of its input.
class StubCompositor : public Layer
{
public:
    juce::String getClassName() const override { return "StubCompositor"; }
    Layer* createInstance() const override { return new StubCompositor(); }
    void process(LayerRenderParams* params) override
    {
        Layer::process(params);
        ++processCount;
        if (outputImage != nullptr && params->inputImage != nullptr)
            outputImage->copyPixelsFrom(params->inputImage);
    }
    int processCount = 0;
};

// A canvas layer that is never written into layer presets and has a final
// pass, which paints its final image in one colour.
class StubCanvas : public StubCompositor
{
public:
    StubCanvas() { includeInLayerPresets = false; }
    juce::String getClassName() const override { return "StubCanvas"; }
    Layer* createInstance() const override { return new StubCanvas(); }
    bool isCanvasLayer() const override { return true; }
    bool hasFinalPass() const override { return withFinalPass; }
    SxImageRgbaBytes* renderFinalPass(LayerRenderParams* params) override
    {
        allocateFinalImage(params);
        if (finalImage != nullptr)
            finalImage->fill(SxRgbaPixel{255, 1, 2, 3});
        return finalImage;
    }
    bool withFinalPass = false;
};

class RecordingManagerCallback : public LayerManagerCallback
{
public:
    void renderRequested(bool showOverlay, const SxFloatRect* rect) override
    {
        ++renderRequests;
        lastRectWasNull = rect == nullptr;
    }
    float getPreviewScale() override { return scale; }
    void layerSelectionChanged() override { ++selectionChanges; }

    float scale = 1.0f;
    int renderRequests = 0;
    int selectionChanges = 0;
    bool lastRectWasNull = false;
};

// Registers the stub classes for one test and empties the registry after it.
struct ScopedStubRegistry
{
    ScopedStubRegistry()
    {
        createLayerRegistry();
        registerLayerPrototype(new StubEffect());
        registerLayerPrototype(new OtherStubEffect());
        registerLayerPrototype(new StubCompositor());
        registerLayerPrototype(new StubCanvas());
    }
    ~ScopedStubRegistry() { destroyLayerRegistry(); }
};

// A manager holding a photo layer over an owned photo of the given size.
struct StackFixture
{
    explicit StackFixture(int width = 8, int height = 6) : photo(new SxImageRgbaBytes(width, height))
    {
        photo->fill(SxRgbaPixel{255, 100, 100, 100});
        photoLayer = new StaticImageLayer();
        photoLayer->setPhoto(photo.get());
        manager.addLayer(photoLayer);
        manager.setCallback(&managerCallback);
    }

    template <typename T>
    T* add()
    {
        auto* layer = new T();
        manager.addLayer(layer);
        return layer;
    }

    SxHeld<SxImageRgbaBytes> photo;
    StaticImageLayer* photoLayer;
    RecordingManagerCallback managerCallback;
    LayerManager manager;
};

// A tool that only knows whether it is active; counts its deletions.
class StubTool : public SxTool
{
public:
    explicit StubTool(int* deletions = nullptr, const juce::String& name = "stubTool")
        : SxTool(name, {}, {}, {}), deletionCounter(deletions)
    {
    }
    ~StubTool() override
    {
        if (deletionCounter != nullptr)
            ++*deletionCounter;
    }
    int* deletionCounter;
};

class RecordingLayerCallback : public LayerCallback
{
public:
    void setActiveTool(SxTool* tool) override
    {
        activeToolRequests.push_back(tool);
    }
    void layerChanged() override { ++changes; }
    SxFloatRect getMaxWorkingSize() const override { return maxWorkingSize; }
    std::vector<SxTool*> activeToolRequests;
    int changes = 0;
    SxFloatRect maxWorkingSize = defaultMaxWorkingSize;
};

// Whether the layer reaches this callback: it answers the layer's question
// for the document's limits with a size of its own for the time of the call.
inline bool reachesCallback(const Layer& layer, RecordingLayerCallback& callback)
{
    const SxFloatRect kept = callback.maxWorkingSize;
    callback.maxWorkingSize = SxFloatRect(0.0f, 0.0f, 321.0f, 123.0f);
    const bool reached = layer.getMaxWorkingSize() == callback.maxWorkingSize;
    callback.maxWorkingSize = kept;
    return reached;
}

// Whether the layer works for the manager with this callback: a render the
// layer asks for arrives there. Leaves the layer dirty and counts the request.
inline bool rendersThrough(Layer& layer, const RecordingManagerCallback& managerCallback)
{
    const int before = managerCallback.renderRequests;
    layer.requestRender(nullptr);
    return managerCallback.renderRequests == before + 1;
}

// The layers as the user tells them apart: by their names.
inline juce::StringArray namesOf(const std::vector<Layer*>& layers)
{
    juce::StringArray names;
    for (const Layer* layer : layers)
        names.add(layer != nullptr ? layer->getName() : juce::String("none"));
    return names;
}

// An application stand-in, installed for the lifetime of the object.
class StubHost : public LayerAppHost
{
public:
    StubHost() { LayerAppHost::setInstance(this); }
    ~StubHost() override { LayerAppHost::setInstance(nullptr); }

    void renderRegionNow(const SxFloatRect& rect, bool fastRender) override { regionRenders.push_back(rect); }
    int getMaxLayerCount() override { return maxLayers; }
    SxTool* getActiveTool() override { return activeTool; }
    void forgetActiveTool() override
    {
        activeTool = nullptr;
        ++forgetCalls;
    }
    juce::Component* getControlsParent() override { return nullptr; }
    LayerPanelRow* createLayerPanelRow(Layer& layer) override { return nullptr; }

    std::vector<SxFloatRect> regionRenders;
    SxTool* activeTool = nullptr;
    int forgetCalls = 0;
    int maxLayers = 10;
};

// The application as the layers' controls see it while no window exists,
// installed for the lifetime of the object: the product's limits, no region
// renders, no controls parent and no panel rows; it keeps the active tool and
// forgets it when asked.
class QuietAppHost : public LayerAppHost
{
public:
    QuietAppHost() { LayerAppHost::setInstance(this); }
    ~QuietAppHost() override { LayerAppHost::setInstance(nullptr); }

    void renderRegionNow(const SxFloatRect&, bool) override {}
    int getMaxLayerCount() override { return defaultMaxLayerCount; }
    SxTool* getActiveTool() override { return active; }
    void forgetActiveTool() override { active = nullptr; }
    juce::Component* getControlsParent() override { return nullptr; }
    LayerPanelRow* createLayerPanelRow(Layer&) override { return nullptr; }

    SxTool* active = nullptr;
};

// The main component as the layers see it: it switches tools the way the
// application does (the old one off, the new one on), counts undo steps and
// document repaints, and records region renders.
class ToolSwitchingHost : public LayerCallback, public QuietAppHost
{
public:
    SxImageRgbaBytes* getWorkingImage() override { return &working; }
    void repaintDocument() override { ++documentRepaints; }
    void layerChanged() override { ++undoSteps; }
    void setActiveTool(SxTool* tool) override
    {
        if (tool == active)
            return;
        if (active != nullptr)
            active->setActive(false);
        active = tool;
        if (tool != nullptr)
            tool->setActive(true);
    }

    void renderRegionNow(const SxFloatRect& rect, bool) override { regionRenders.push_back(rect); }

    SxImageRgbaBytes working{200, 100};
    int undoSteps = 0;
    int documentRepaints = 0;
    std::vector<SxFloatRect> regionRenders;
};
