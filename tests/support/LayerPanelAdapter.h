#pragma once

// The layers panel behind the row interface of the layer sticker tool: what a
// layered document would hand the tool, for the tests and the scenes.
#include "extras/tools/SxLayerRowSelection.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/LayerController.h"
#include "widgets/SxImageButton.h"

class LayerPanelAdapter : public SxLayerRowSelection, public LayerControllerListener
{
public:
    // Listens to the panel until destroyed; changes go to the delegate when
    // one is set.
    explicit LayerPanelAdapter(LayerController& panelToUse) : panel(panelToUse) { panel.addRowListener(this); }
    ~LayerPanelAdapter() override { panel.removeRowListener(this); }
    LayerPanelAdapter(const LayerPanelAdapter&) = delete;
    LayerPanelAdapter& operator=(const LayerPanelAdapter&) = delete;

    void selectLayerRow(Layer* layer, bool add) override
    {
        if (layer != nullptr)
        {
            panel.selectLayer(layer, add);
            return;
        }
        // The panel tells nobody when its selection is cleared.
        panel.clearSelection();
        layerRowsChanged(nullptr);
    }

    void removeLayerRow(Layer* layer) override { panel.removeLayer(layer); }

    // Through the panel's own remove button when it is built (one undo step),
    // else layer by layer.
    void removeSelectedLayerRows() override
    {
        if (auto* button = panel.getRemoveButton())
        {
            panel.controlChanged(button);
            return;
        }
        auto* manager = panel.getLayerManager();
        if (manager == nullptr)
            return;
        for (Layer* layer : manager->getSelectedLayers())
            panel.removeLayer(layer);
    }

    void layerRowsChanged(Layer* layer) override
    {
        if (delegate != nullptr)
            delegate->layerChanged(layer);
    }

    LayerChangedDelegate* delegate = nullptr;

private:
    LayerController& panel;
};
