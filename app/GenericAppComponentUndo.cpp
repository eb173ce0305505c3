#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "panels/LayerController.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/PresetManager.h"

//==== Undo and redo ======================================================================================

SxPropertySet GenericAppComponent::makeUndoSnapshot()
{
    SxPropertySet snapshot;
    LayerManager& manager = document->getLayerManager();
    LayerStateOptions options;
    options.nested = true;
    manager.saveToPropertySet(snapshot, &options);
    if (manager.getSelectedLayers().size() == 1)
        snapshot.setIntValue("ActiveUndoLayer", manager.getSelectedIndex());
    return snapshot;
}

void GenericAppComponent::documentLayerChanged()
{
    if (document == nullptr || document->getWorkingImage() == nullptr)
        return;
    undoStore.push(makeUndoSnapshot());
    if (settingsStore == nullptr)
        return;
    const int count = settingsStore->getIntValue("freshProjectUndoCount", 0);
    settingsStore->setValue("freshProjectUndoCount", count + 1);
    if (count > 0)
        settingsStore->setValue("freshProject", juce::var(juce::String()));
}

void GenericAppComponent::loadUndoSnapshot(SxPropertySet& snapshot)
{
    documentSetActiveTool(nullptr);
    LayerManager& manager = document->getLayerManager();
    for (int i = 1; i < manager.getNumLayers(); ++i)
        if (Layer* layer = manager.getLayer(i))
            layer->destroyControls();
    LayerStateOptions options;
    options.nested = true;
    manager.loadFromPropertySet(snapshot, document.get(), &options, true);
    updateLayerPanel(true);
    showLayerControls(manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr);
}

void GenericAppComponent::undo()
{
    if (document == nullptr || document->getWorkingImage() == nullptr || isRenderInProgress())
        return;
    SxPropertySet snapshot = undoStore.undo();
    if (snapshot.getPairs().size() == 0)
        return;
    loadUndoSnapshot(snapshot);
}

void GenericAppComponent::redo()
{
    if (document == nullptr || document->getWorkingImage() == nullptr || isRenderInProgress())
        return;
    SxPropertySet snapshot = undoStore.redo();
    if (snapshot.getPairs().size() == 0)
        return;
    loadUndoSnapshot(snapshot);
}

//==== Effects ============================================================================================

const std::vector<EffectGroup>& GenericAppComponent::getEffectGroups() const
{
    static const std::vector<EffectGroup> none;
    return document != nullptr ? document->getEffectGroups() : none;
}

int GenericAppComponent::getCurrentGroupIndex() const
{
    return document != nullptr ? document->getCurrentGroupIndex() : -1;
}

juce::String GenericAppComponent::getCurrentGroupName() const
{
    EffectGroup* group = document != nullptr ? document->getCurrentEffectGroup() : nullptr;
    return group != nullptr ? group->name : juce::String();
}

juce::Image GenericAppComponent::getCurrentGroupIcon() const
{
    EffectGroup* group = document != nullptr ? document->getCurrentEffectGroup() : nullptr;
    return group != nullptr ? group->icon : juce::Image();
}

juce::StringArray GenericAppComponent::listEffectNames() const
{
    juce::StringArray names;
    const std::vector<EffectGroup>& groups = getEffectGroups();
    if (!groups.empty())
        for (Layer* prototype : groups.front().prototypes)
            names.add(prototype->getTypeName());
    return names;
}

Layer* GenericAppComponent::createLayerFromPrototype(Layer* prototype)
{
    return document != nullptr ? document->createLayerFromPrototype(prototype) : nullptr;
}

Layer* GenericAppComponent::addLayer(Layer* layer, bool select)
{
    return document != nullptr ? document->addLayer(layer, select) : nullptr;
}

void GenericAppComponent::showEffect(int index, bool requestRenderAfter)
{
    if (document == nullptr)
        return;
    LayerManager& manager = document->getLayerManager();
    if (manager.getPhotoLayer() == nullptr)
        return;
    if (Layer* selected = manager.getSelectedLayer())
        selected->destroyControls();
    const int layersBefore = manager.getNumLayers();
    document->showEffect(index, requestRenderAfter);
    updateLayerPanel(false);
    if (manager.getNumLayers() == layersBefore)
        return;
    // The new layer's pages and tools in the control panel and the tool row,
    // and its presets in the browser.
    showLayerControls(manager.getSelectedLayer());
    if (presetPanel != nullptr && manager.getSelectedLayer() != nullptr)
        presetPanel->selectCategoryByName(manager.getSelectedLayer()->getTypeName());
}

Layer* GenericAppComponent::addEffectLayer(int index)
{
    const std::vector<EffectGroup>& groups = getEffectGroups();
    if (document == nullptr || document->getWorkingImage() == nullptr || groups.empty() || index < 0 ||
        index >= (int)groups.front().prototypes.size())
        return nullptr;
    Layer* layer = createLayerFromPrototype(groups.front().prototypes[(size_t)index]);
    if (layerPanel != nullptr)
        layerPanel->addLayerRow(layer, -1);
    else
        document->getLayerManager().addLayerAboveSelected(layer);
    layer->requestRender(nullptr);
    if (isShowing())
        grabKeyboardFocus();
    return layer;
}
