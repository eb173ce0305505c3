#include "layers/LayerManager.h"

#include <algorithm>

#include "layers/Layer.h"
#include "layers/LayerManagerCallback.h"
#include "layers/StaticImageLayer.h"

LayerManager::LayerManager() = default;

LayerManager::~LayerManager()
{
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        delete *it;
    layers.clear();
}

//==== Every layer ====================================================================

void LayerManager::initAllLayers()
{
    for (auto* layer : layers)
        layer->initSettings();
}

void LayerManager::randomizeAllLayers()
{
    for (auto* layer : layers)
        layer->randomizeSettings();
}

void LayerManager::shuffleAllLayers()
{
    for (auto* layer : layers)
        layer->shuffleSettings();
}

void LayerManager::rescaleAllToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* layer : layers)
        layer->rescaleToImage(from, to);
}

void LayerManager::restoreAllScales(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    for (auto* layer : layers)
        layer->restoreScale(from, to);
}

//==== The stack ========================================================================

Layer* LayerManager::getLayer(int index) const noexcept
{
    return index >= 0 && index < (int) layers.size() ? layers[(size_t) index] : nullptr;
}

int LayerManager::findLayer(const Layer* layer) const
{
    if (layer == nullptr)
        return 0;
    const auto found = std::find(layers.begin(), layers.end(), layer);
    return (int) (found - layers.begin());
}

void LayerManager::insertAt(Layer* layer, int position)
{
    layer->manager = this;
    position = juce::jlimit(0, (int) layers.size(), position);
    layers.insert(layers.begin() + position, layer);
}

void LayerManager::addLayerAboveSelected(Layer* layer)
{
    Layer* selected = getSelectedLayer();
    if (selected != nullptr && selected->parent != nullptr)
        selected = selected->parent;
    const int position = selected != nullptr ? findLayer(selected) : (int) layers.size();
    if (position >= (int) layers.size())
        insertAt(layer, (int) layers.size());
    else
        insertAt(layer, position + 1);
}

void LayerManager::addLayer(Layer* layer)
{
    insertAt(layer, (int) layers.size());
}

void LayerManager::insertLayer(Layer* layer, int index)
{
    insertAt(layer, index + 1);
}

void LayerManager::insertLayerBefore(Layer* layer, Layer* existing)
{
    const int position = findLayer(existing);
    if (existing == nullptr || position >= (int) layers.size())
        return;
    insertAt(layer, position);
}

void LayerManager::replaceLayer(Layer* layer, Layer* old)
{
    insertLayerBefore(layer, old);
    deleteLayer(old);
}

void LayerManager::replaceEffectLayer(Layer* layer, bool deleteOld)
{
    if (layers.size() >= 2)
    {
        if (deleteOld)
            deleteLayer(layers[1]);
        else
            layers.erase(layers.begin() + 1);
    }
    addLayer(layer);
    layer->setDirty(true);
}

void LayerManager::deleteLayer(Layer* layer)
{
    int position = 0;
    const int found = findLayer(layer);
    if (layer != nullptr && found < (int) layers.size())
    {
        position = found;
        markDirtyFrom(layer, false);
        layers.erase(layers.begin() + found);
        delete layer;
    }
    for (int i = (int) layers.size() - 1; i >= position; --i)
        if (layers[(size_t) i]->rerenderWhenLowerLayersChange)
            layers[(size_t) i]->setDirty(true);
}

void LayerManager::detachLayer(Layer* layer)
{
    const auto found = std::find(layers.begin(), layers.end(), layer);
    if (layer != nullptr && found != layers.end())
        layers.erase(found);
}

void LayerManager::removeAllLayers(bool includePhoto, bool deleteThem)
{
    if (includePhoto)
    {
        while (!layers.empty())
        {
            if (deleteThem)
                deleteLayer(layers.front());
            else
                layers.erase(layers.begin());
        }
        return;
    }
    while (layers.size() > 1)
    {
        Layer* top = layers.back();
        layers.pop_back();
        if (deleteThem)
            delete top;
    }
}

Layer* LayerManager::getFirstEffectLayer() const
{
    return layers.size() >= 2 ? layers[1] : nullptr;
}

StaticImageLayer* LayerManager::getPhotoLayer() const
{
    return layers.empty() ? nullptr : dynamic_cast<StaticImageLayer*>(layers.front());
}

//==== Selection ==========================================================================

void LayerManager::selectLayer(Layer* layer, bool exclusive)
{
    const auto apply = [layer, exclusive](Layer* each) {
        if (each == layer)
            each->setSelected(true);
        else if (exclusive)
            each->setSelected(false);
    };
    for (auto* each : layers)
    {
        apply(each);
        for (auto* sub : each->getSubLayers())
            apply(sub);
    }
    if (callback != nullptr)
        callback->layerSelectionChanged();
}

void LayerManager::updateSelection(Layer* layer, bool exclusive)
{
    if (!exclusive)
    {
        if (layer != nullptr)
            layer->setSelected(false);
        return;
    }
    for (auto* each : layers)
        if (each != layer)
            each->setSelected(false);
}

Layer* LayerManager::getSelectedLayer() const
{
    for (auto* layer : layers)
    {
        if (layer->isSelected())
            return layer;
        for (auto* sub : layer->getSubLayers())
            if (sub->isSelected())
                return sub;
    }
    return nullptr;
}

int LayerManager::getSelectedIndex() const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->isSelected())
            return (int) i;
    return 0;
}

std::vector<Layer*> LayerManager::getSelectedLayers() const
{
    std::vector<Layer*> selected;
    for (auto* layer : layers)
        if (layer->isSelected())
            selected.push_back(layer);
    return selected;
}

Layer* LayerManager::getCanvasLayer() const
{
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->isCanvasLayer())
            return layers[i];
    return nullptr;
}

void LayerManager::moveCanvasLayerToBottom()
{
    if (layers.size() >= 2 && layers[1]->isCanvasLayer())
        return;
    for (size_t i = 2; i < layers.size(); ++i)
    {
        if (layers[i]->isCanvasLayer())
        {
            Layer* canvas = layers[i];
            layers.erase(layers.begin() + (std::ptrdiff_t) i);
            layers.insert(layers.begin() + 1, canvas);
            return;
        }
    }
}

bool LayerManager::isAnyLayerAboveVisible(const Layer* layer) const
{
    if (layer != nullptr && layer->parent != nullptr)
        layer = layer->parent;
    for (size_t i = (size_t) findLayer(layer) + 1; i < layers.size(); ++i)
        if (layers[i]->isVisible())
            return true;
    return false;
}

//==== Dirtiness ============================================================================

void LayerManager::markAllDirty()
{
    for (auto* layer : layers)
        layer->setDirty(true);
}

void LayerManager::markDirtyFrom(Layer* layer, bool render)
{
    const int position = findLayer(layer);
    for (int i = (int) layers.size() - 1; i >= position; --i)
    {
        Layer* each = layers[(size_t) i];
        if (each == layer || each->rerenderWhenLowerLayersChange)
            each->setDirty(true);
    }
    if (layer != nullptr)
        layer->setDirty(true);
    if (render)
        requestRender(nullptr);
}

bool LayerManager::markDirtyAbove(Layer* layer, bool render)
{
    const int position = findLayer(layer);
    bool anyDirty = false;
    for (int i = (int) layers.size() - 1; i > position; --i)
    {
        Layer* each = layers[(size_t) i];
        if (each->rerenderWhenLowerLayersChange)
        {
            each->setDirty(true);
            anyDirty = true;
        }
        else if (each->isDirty())
        {
            anyDirty = true;
        }
    }
    if (render)
        requestRender(nullptr);
    return anyDirty;
}

void LayerManager::requestRender(const SxFloatRect* rect)
{
    if (callback != nullptr)
        callback->renderRequested(true, rect);
}

void LayerManager::setNextRenderParams(const LayerRenderParams& params)
{
    pendingParams = std::make_unique<LayerRenderParams>(params);
}
