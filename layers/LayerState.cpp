// Saving and loading a layer's own settings, and copying one layer into another.
#include "foundation/SxPropertySet.h"
#include "layers/AddonCallback.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"

// Moves a layer's name, opacity and visibility to and from a property set, and copies one layer
// into another through such a set. Addons store and read their share before the layer's own
// values. copySettingsFrom runs the other layer's saveState and this layer's loadState back to
// back, so whatever a subclass stores is copied too, and then rebuilds the sublayers by class
// name.
void Layer::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    // Walks a copy of the list, so an addon that adds or removes entries during the call cannot
    // invalidate the loop.
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->saveState(set, options);
    set.setStringValue("layerName", name);
    set.setFloatValue("layerOpacity", opacity);
    set.setBoolValue("visible", visible);
}

void Layer::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    freePreviewImage();
    for (auto* addon : std::vector<AddonCallback*>(addons))
        addon->loadState(set, options);
    name = set.getValue("layerName", {});
    opacity = (float) set.getDoubleValue("layerOpacity", 1.0);
    visible = set.getIntValue("visible", 1) != 0;
    setDirty(true);
}

void Layer::copySettingsFrom(Layer& other)
{
    LayerStateOptions options;
    SxPropertySet state;
    other.saveState(state, &options);

    const auto& otherSubs = other.getSubLayers();
    state.setIntValue("SubLayerCount", (int) otherSubs.size());
    for (size_t j = 0; j < otherSubs.size(); ++j)
    {
        // Numbers the keys from zero: the first sublayer uses "SubLayerClassNameSub0". The loading
        // loop below must build the same suffix.
        const juce::String suffix = "Sub" + juce::String((int) j);
        SxPropertySet subState;
        otherSubs[j]->saveState(subState, &options);
        state.setStringValue("SubLayerClassName" + suffix, otherSubs[j]->getClassName());
        state.setPropertySetValue("SubLayerEffectDictionary" + suffix, subState);
    }

    setSelected(false);
    setDirty(true);
    includeInLayerPresets = other.includeInLayerPresets;
    manager = other.manager;
    callback = other.callback;

    loadState(state, &options);

    const int count = (int) otherSubs.size();
    for (int j = 0; j < count; ++j)
    {
        const juce::String suffix = "Sub" + juce::String(j);
        Layer* sub = LayerManager::createLayerByClassName(state.getValue("SubLayerClassName" + suffix, {}));
        if (sub == nullptr)
            continue;
        sub->parent = this;
        const juce::String key = "SubLayerEffectDictionary" + suffix;
        if (!state.containsKey(key))
        {
            // Not yet handed to addSubLayer, so it has to be deleted here.
            delete sub;
            continue;
        }
        SxPropertySet subState = state.getPropertySetValue(key);
        sub->loadState(subState, &options);
        sub->manager = manager;
        sub->setSelected(false);
        sub->setDirty(true);
        addSubLayer(sub);
    }
}
