#pragma once

class Layer;

// The layers panel as the layer sticker tool reaches it: the panel lies above
// the extra tools, so the document that owns both hands the tool an object of
// this kind. Selecting and removing rows goes through the panel, which keeps
// its rows, the stack and the undo steps in step.
class SxLayerRowSelection
{
public:
    virtual ~SxLayerRowSelection() = default;

    // Null clears the selection. With add, a selected layer's row is
    // deselected and any other row added to the selection; without it the
    // layer becomes the only one selected.
    virtual void selectLayerRow(Layer* layerOrNull, bool add) = 0;
    // Removes the layer's row and the layer itself.
    virtual void removeLayerRow(Layer* layer) = 0;
    // Removes every selected layer.
    virtual void removeSelectedLayerRows() = 0;
};

// Told when the layer selection or the stack has changed.
class LayerChangedDelegate
{
public:
    virtual ~LayerChangedDelegate() = default;
    // The argument is the changed layer when the panel names one; the layer
    // sticker tool reads the stack again and ignores it.
    virtual void layerChanged(Layer* changedLayer) = 0;
};
