// Saving and loading the layer stack and layer presets as flat keys of one
// property set. Stacks come from files made elsewhere: every count read from
// a set only bounds a walk over the keys the set really holds.
#include <algorithm>

#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"

namespace
{
juce::String number(int n)
{
    return juce::String(n);
}

// The numbers n from first to last (inclusive) for which the set holds the key
// prefix + n + suffix, ascending. Walks the set's keys, never the range, so a
// huge stored count costs nothing.
std::vector<int> findNumberedKeys(const SxPropertySet& set, const juce::String& prefix, const juce::String& suffix,
                                  int first, int last)
{
    std::vector<int> found;
    const auto& keys = set.getPairs().getAllKeys();
    for (const auto& key : keys)
    {
        if (!key.startsWith(prefix) || !key.endsWith(suffix) || key.length() <= prefix.length() + suffix.length())
            continue;
        const auto digits = key.substring(prefix.length(), key.length() - suffix.length());
        if (!digits.containsOnly("0123456789") || digits.length() > 9)
            continue;
        const int n = digits.getIntValue();
        if (number(n) == digits && n >= first && n <= last)
            found.push_back(n);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// Stores a layer's settings under key: nested in memory, XML text otherwise.
bool storeState(SxPropertySet& set, const juce::String& key, const SxPropertySet& state, bool nested)
{
    if (nested)
    {
        set.addPropertySet(state, key);
        return true;
    }
    return set.setPropertySetValue(key, state);
}

bool writeSubLayers(SxPropertySet& set, const Layer& layer, const juce::String& layerNumber,
                    LayerStateOptions* options)
{
    bool complete = true;
    const auto& subs = layer.getSubLayers();
    set.setIntValue("SubLayerCount" + layerNumber, (int) subs.size());
    for (size_t j = 0; j < subs.size(); ++j)
    {
        const juce::String suffix = layerNumber + "Sub" + number((int) j);
        SxPropertySet subState;
        subs[j]->saveState(subState, options);
        set.setStringValue("SubLayerClassName" + suffix, subs[j]->getClassName());
        complete = set.setPropertySetValue("SubLayerEffectDictionary" + suffix, subState) && complete;
    }
    return complete;
}

// The key's value parsed as XML, when it holds any.
bool holdsXml(const SxPropertySet& set, const juce::String& key)
{
    return set.getXmlValue(key) != nullptr;
}

// A new layer of the class stored under the key, attached to the manager and
// the callback; null for a missing or unknown class.
Layer* createStoredLayer(const SxPropertySet& set, const juce::String& classKey, LayerManager* manager,
                         LayerCallback* layerCallback)
{
    Layer* layer = LayerManager::createLayerByClassName(set.getValue(classKey, {}));
    if (layer != nullptr)
    {
        layer->manager = manager;
        layer->callback = layerCallback;
    }
    return layer;
}
// The entry of a stored layer that could not be read as written.
UnreadLayer unreadEntry(int position, const juce::String& name, UnreadLayer::Outcome outcome)
{
    UnreadLayer entry;
    entry.position = position;
    entry.name = name;
    entry.outcome = outcome;
    return entry;
}
} // namespace

bool LayerManager::saveToPropertySet(SxPropertySet& set, LayerStateOptions* options)
{
    const bool nested = options != nullptr && options->nested;
    bool complete = true;
    set.setIntValue("LayerCount", (int) layers.size() - 1);
    set.setIntValue("SelectedLayer", getSelectedIndex());
    for (int i = 1; i < (int) layers.size(); ++i)
    {
        Layer* layer = layers[(size_t) i];
        const juce::String n = number(i);
        set.setStringValue("ClassName" + n, layer->getClassName());
        SxPropertySet state;
        layer->saveState(state, options);
        complete = storeState(set, "EffectDictionary" + n, state, nested) && complete;
        complete = writeSubLayers(set, *layer, n, options) && complete;
    }
    return complete;
}

bool LayerManager::loadSubLayers(SxPropertySet& set, Layer& layer, const juce::String& layerNumber,
                                 LayerCallback* layerCallback, LayerStateOptions* options)
{
    bool complete = true;
    const int count = set.getIntValue("SubLayerCount" + layerNumber, 0);
    const juce::String prefix = "SubLayerClassName" + layerNumber + "Sub";
    for (int j : findNumberedKeys(set, prefix, {}, 0, count - 1))
    {
        const juce::String suffix = layerNumber + "Sub" + number(j);
        Layer* sub = createStoredLayer(set, "SubLayerClassName" + suffix, this, layerCallback);
        if (sub == nullptr)
        {
            complete = false;
            continue;
        }
        sub->parent = &layer;
        const juce::String key = "SubLayerEffectDictionary" + suffix;
        if (!holdsXml(set, key))
        {
            delete sub;
            complete = false;
            continue;
        }
        SxPropertySet state = set.getPropertySetValue(key);
        sub->loadState(state, options);
        layer.addSubLayer(sub);
    }
    return complete;
}

bool LayerManager::tryUndoFastPath(SxPropertySet& set, LayerStateOptions* options, int selected, int count)
{
    if (options == nullptr || !options->nested || count + 1 != (int) layers.size() || selected != getSelectedIndex())
        return false;
    const int active = set.getIntValue("ActiveUndoLayer", -1);
    if (active < 0 || active >= (int) layers.size())
        return false;
    for (int i = 1; i <= count; ++i)
        if (set.getValue("ClassName" + number(i), {}) != layers[(size_t) i]->getClassName())
            return false;

    SxPropertySet state = set.getPropertySet("EffectDictionary" + number(active));
    layers[(size_t) active]->loadState(state, options);
    if (callback != nullptr)
        callback->renderRequested(true, nullptr);
    return true;
}

UnreadLayers LayerManager::loadFromPropertySet(SxPropertySet& set, LayerCallback* layerCallback,
                                               LayerStateOptions* options, bool requestRenderAfter)
{
    const int selected = set.getIntValue("SelectedLayer", -1);
    const int count = set.getIntValue("LayerCount", 0);
    if (tryUndoFastPath(set, options, selected, count))
        return {};

    const bool nested = options != nullptr && options->nested;
    while (layers.size() > 1)
    {
        Layer* top = layers.back();
        layers.pop_back();
        delete top;
    }

    UnreadLayers unread;
    for (int i : findNumberedKeys(set, "ClassName", {}, 1, count))
    {
        const juce::String n = number(i);
        Layer* layer = createStoredLayer(set, "ClassName" + n, this, layerCallback);
        if (layer == nullptr)
        {
            unread.push_back(unreadEntry(i, set.getValue("ClassName" + n, {}), UnreadLayer::Outcome::leftOut));
            continue;
        }
        const juce::String key = "EffectDictionary" + n;
        // Nested sets are in-memory snapshots, and a layer stored without
        // settings has its defaults: only stored text can be damaged.
        const bool readable = nested || !set.containsKey(key) || holdsXml(set, key);
        SxPropertySet state = nested ? set.getPropertySet(key) : set.getPropertySetValue(key);
        layer->loadState(state, options);
        const bool subLayersRead = loadSubLayers(set, *layer, n, layerCallback, options);
        if (!readable)
            unread.push_back(unreadEntry(i, layer->getName(), UnreadLayer::Outcome::settingsReset));
        else if (!subLayersRead)
            unread.push_back(unreadEntry(i, layer->getName(), UnreadLayer::Outcome::partLeftOut));
        addLayer(layer);
    }

    if (getSelectedLayer() == nullptr && layers.size() >= 2)
    {
        // A stored selection beyond the loaded stack (entries were skipped)
        // selects the top layer.
        const int top = (int) layers.size() - 1;
        const int position = selected < 1 || selected > top ? top : selected;
        selectLayer(layers[(size_t) position], true);
    }

    if (requestRenderAfter)
        requestRender(nullptr);
    return unread;
}

bool LayerManager::saveSelectedToPropertySet(SxPropertySet& set)
{
    LayerStateOptions options;
    std::vector<Layer*> written;
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->isSelected() && layers[i]->includeInLayerPresets)
            written.push_back(layers[i]);

    bool complete = true;
    set.setIntValue("LayerCount", (int) written.size());
    for (size_t k = 0; k < written.size(); ++k)
    {
        const juce::String n = number((int) k);
        set.setStringValue("ClassName" + n, written[k]->getClassName());
        SxPropertySet state;
        written[k]->saveState(state, &options);
        complete = set.setPropertySetValue("EffectDictionary" + n, state) && complete;
        complete = writeSubLayers(set, *written[k], n, &options) && complete;
    }
    return complete;
}

bool LayerManager::appendFromPropertySet(SxPropertySet& set, LayerCallback* layerCallback, UnreadLayers* unread)
{
    LayerStateOptions options;
    const int count = set.getIntValue("LayerCount", 0);
    const int limit = getMaxLayerCount();
    if (limit != -1 && (juce::int64) layers.size() - 1 + count > limit)
        return false;

    const auto report = [unread](int k, const juce::String& name, UnreadLayer::Outcome outcome) {
        if (unread != nullptr)
            unread->push_back(unreadEntry(k + 1, name, outcome));
    };
    for (int k : findNumberedKeys(set, "ClassName", {}, 0, count - 1))
    {
        const juce::String n = number(k);
        Layer* layer = createStoredLayer(set, "ClassName" + n, this, layerCallback);
        if (layer == nullptr)
        {
            report(k, set.getValue("ClassName" + n, {}), UnreadLayer::Outcome::leftOut);
            continue;
        }
        const juce::String key = "EffectDictionary" + n;
        if (holdsXml(set, key))
        {
            SxPropertySet state = set.getPropertySetValue(key);
            layer->loadState(state, &options);
            if (!loadSubLayers(set, *layer, n, layerCallback, &options))
                report(k, layer->getName(), UnreadLayer::Outcome::partLeftOut);
        }
        else if (set.containsKey(key))
            report(k, layer->getName(), UnreadLayer::Outcome::settingsReset);
        addLayer(layer);
    }

    if (layers.size() >= 2)
        selectLayer(layers.back(), true);
    requestRender(nullptr);
    return true;
}
