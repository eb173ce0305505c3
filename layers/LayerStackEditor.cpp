/*
 * Turns each edit of the stack into one command that changes the LayerManager, records the undo
 * step, marks what must be painted again and tells the listeners. The undo snapshot comes after
 * the change, so it holds the new state. A drag is split in two: arrangeLayers may run many times
 * and only reorders, then layersMoved records, renders and notifies once for the whole move. Layer
 * pointers are checked against the stack's positions, where 0 is the photo layer and effect layers
 * start at 1.
 */
#include "layers/LayerStackEditor.h"

#include <algorithm>

#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/SubLayer.h"

LayerStackEditor::LayerStackEditor(LayerManager& manager, LayerCallback* callback)
    : stack(manager), layerCallback(callback)
{
}

LayerStackEditor::~LayerStackEditor() = default;

void LayerStackEditor::addListener(StackChangeListener* listener)
{
    // Removing first keeps a listener from being entered twice; adding one again moves it to the
    // end of the calling order.
    removeListener(listener);
    if (listener != nullptr)
        listeners.push_back(listener);
}

void LayerStackEditor::removeListener(StackChangeListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void LayerStackEditor::notify(StackChange change)
{
    change.fromLayersPanel = change.fromLayersPanel || panelEditing;
    // Iterates over a copy, so a listener may add or remove listeners from inside stackChanged.
    // One removed during the round is still called from the copy and must stay alive until the
    // round ends.
    for (auto* listener : std::vector<StackChangeListener*>(listeners))
        listener->stackChanged(change);
}

void LayerStackEditor::adopt(Layer& layer)
{
    layer.manager = &stack;
    if (layerCallback != nullptr)
        layer.callback = layerCallback;
}

//==== Adding =================================================================================

void LayerStackEditor::addLayers(const std::vector<Layer*>& layers, Place place)
{
    if (!mayChangeStack())
    {
        // The caller has already given the layers away, so a refusal has to delete them here or
        // they would leak. Null entries are harmless to delete.
        for (Layer* layer : layers)
            delete layer;
        return;
    }
    LayerManager& manager = stack;
    std::vector<Layer*> added;
    for (Layer* layer : layers)
    {
        if (layer == nullptr)
            continue;
        adopt(*layer);
        if (place == Place::onTop)
            manager.addLayer(layer);
        else
            manager.addLayerAboveSelected(layer);
        // The next one goes above this one.
        manager.selectLayer(layer, true);
        // Each layer lands above the one before it, so added runs bottom first: A, B, C added
        // above a selected X gives X, A, B, C. That makes added.front() the lowest new layer, and
        // marking from it covers the others.
        added.push_back(layer);
    }
    if (added.empty())
        return;
    recordUndoStep();
    manager.markDirtyFrom(added.front(), true);
    StackChange change;
    change.kind = StackChange::Kind::added;
    change.layers = added;
    notify(change);
}

void LayerStackEditor::insertLayer(Layer* layer, int index)
{
    if (layer == nullptr)
        return;
    if (!mayChangeStack())
    {
        delete layer;
        return;
    }
    LayerManager& manager = stack;
    adopt(*layer);
    manager.insertLayer(layer, index);
    manager.selectLayer(layer, true);
    recordUndoStep();
    manager.markDirtyFrom(layer, true);
    StackChange change;
    change.kind = StackChange::Kind::added;
    change.layers = {layer};
    notify(change);
}

//==== Removing ===============================================================================

void LayerStackEditor::removeLayers(const std::vector<Layer*>& layers, Layer* selectAfter)
{
    if (!mayChangeStack())
        return;
    LayerManager& manager = stack;
    bool removed = false;
    for (Layer* layer : layers)
    {
        const int position = manager.findLayer(layer);
        // The position is looked up afresh for each entry, since every deletion shifts the layers
        // above. Anything below 1 is the photo layer or no effect layer of this stack, and is
        // skipped before the layer is touched.
        if (layer == nullptr || position < 1 || position >= manager.getNumLayers() || layer == selectAfter)
            continue;
        layer->destroyControls();
        manager.deleteLayer(layer);
        removed = true;
    }
    if (!removed)
        return;
    manager.selectLayer(manager.findLayer(selectAfter) >= 1 ? selectAfter : nullptr, true);
    recordUndoStep();
    manager.requestRender(nullptr);
    // The layers list stays empty here because the removed layers are already deleted and
    // listeners could not use the pointers.
    StackChange change;
    change.kind = StackChange::Kind::removed;
    notify(change);
}

void LayerStackEditor::removeSubLayer(Layer* parent, Layer* subLayer)
{
    if (parent == nullptr || subLayer == nullptr || !mayChangeStack())
        return;
    parent->removeSubLayer(subLayer);
    // Out of its parent's list nobody else owns it.
    delete subLayer;
    recordUndoStep();
    stack.markDirtyFrom(parent, true);
    StackChange change;
    change.kind = StackChange::Kind::removed;
    notify(change);
}

void LayerStackEditor::subLayerAdded(SubLayer* subLayer)
{
    if (subLayer == nullptr)
        return;
    subLayer->subLayerChanged();
    recordUndoStep();
    StackChange change;
    change.kind = StackChange::Kind::edited;
    notify(change);
}

//==== Moving =================================================================================

void LayerStackEditor::arrangeLayers(const std::vector<Layer*>& order)
{
    if (!mayChangeStack())
        return;
    LayerManager& manager = stack;
    // Only a reordering of the same layers is taken.
    std::vector<Layer*> current;
    for (int i = 1; i < manager.getNumLayers(); ++i)
        current.push_back(manager.getLayer(i));
    // Both length and content must match: with A, B, C in the stack, the order C, A, B passes,
    // while A, B or A, A, B returns with nothing changed. Past this point the stack is emptied, so
    // a layer missing from the order would drop out of it and a repeated one would go in twice.
    if (!std::is_permutation(order.begin(), order.end(), current.begin(), current.end()))
        return;
    // The same pointers are added back just below, so this call has to detach the layers without
    // deleting them.
    manager.removeAllLayers(false, false);
    for (Layer* layer : order)
        manager.addLayer(layer);
}

void LayerStackEditor::layersMoved(Layer* lowestMoved)
{
    if (!mayChangeStack())
        return;
    LayerManager& manager = stack;
    // Without a known effect layer to start from, the whole stack is marked dirty.
    if (lowestMoved != nullptr && manager.findLayer(lowestMoved) >= 1)
        manager.markDirtyFrom(lowestMoved, false);
    else
        manager.markAllDirty();
    recordUndoStep();
    manager.requestRender(nullptr);
    StackChange change;
    change.kind = StackChange::Kind::moved;
    notify(change);
}

//==== Editing ================================================================================

void LayerStackEditor::setLayerVisible(Layer* layer, bool visible)
{
    if (layer == nullptr || !mayChangeStack())
        return;
    LayerManager& manager = stack;
    layer->setVisible(visible);
    // Runs after setVisible because the test below reads the new visibility. With nothing dirty
    // above, hiding a layer skips the overlay, while showing one that is still dirty keeps it. The
    // suppression applies to the next render request, so it must come before requestRender.
    const bool dirtyAbove = manager.markDirtyAbove(layer, false);
    // Nothing needs painting again but the composite: no busy overlay.
    if (!dirtyAbove && (!layer->isVisible() || !layer->isDirty()))
        suppressNextActivityOverlay();
    recordUndoStep();
    manager.requestRender(nullptr);
    StackChange change;
    change.kind = StackChange::Kind::edited;
    change.layers = {layer};
    notify(change);
}

void LayerStackEditor::randomizeLayer(Layer* layer)
{
    if (!mayChangeStack())
        return;
    LayerManager& manager = stack;
    if (layer != nullptr && manager.findLayer(layer) >= 1)
    {
        // The new settings go in before recordUndoStep, so the snapshot includes them; a layer
        // outside the stack's effect layers keeps its settings.
        layer->randomizeSettings();
        manager.markDirtyFrom(layer, false);
    }
    recordUndoStep();
    if (layer != nullptr)
        manager.requestRender(nullptr);
    StackChange change;
    change.kind = StackChange::Kind::edited;
    notify(change);
}

