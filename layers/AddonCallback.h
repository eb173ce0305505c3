#pragma once

namespace juce
{
class Component;
}

class Layer;
class SxImageRgbaBytes;
class SxPropertySet;
struct LayerRenderParams;
struct LayerStateOptions;

// An object that attaches itself to a layer and receives the layer's events.
// It adds itself to its owner when made and removes itself when destroyed;
// the layer deletes the add-ons it still holds when it is destroyed, each
// once even when it was registered twice. The layer calls every entry of its
// list in order, so an add-on registered twice hears every event twice.
class AddonCallback
{
public:
    explicit AddonCallback(Layer& owner);
    virtual ~AddonCallback();

    AddonCallback(const AddonCallback&) = delete;
    AddonCallback& operator=(const AddonCallback&) = delete;

    virtual void refresh() {}
    // Whether the add-on handled the change.
    virtual bool controlChanged(juce::Component* control) = 0;
    virtual void createTools() {}
    virtual void buildControls(Layer* owner) = 0;
    virtual void loadState(SxPropertySet& set, LayerStateOptions* options) = 0;
    virtual void saveState(SxPropertySet& set, LayerStateOptions* options) = 0;
    virtual void imageChanged(SxImageRgbaBytes* image, bool flag) = 0;
    virtual void controlsClosed() = 0;
    virtual void rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to) = 0;
    virtual void restoreScale(SxImageRgbaBytes* from, SxImageRgbaBytes* to) = 0;
    virtual void process(LayerRenderParams* params) {}

    Layer& getOwner() const noexcept { return owner; }

    // While set, add-ons that put tools on the owner's panel build none in
    // buildControls. Nothing in the interface sets it.
    bool suppressControls = false;

private:
    Layer& owner;
};
