// The layers panel in the main component: building it, keeping it in step
// with the stack, and the delegate through which it reaches the component.
#include "app/GenericAppComponentLayersPanel.h"

#include "app/GenericAppComponent.h"
#include "app/PaintingDocument.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/LayerController.h"
#include "panels/LayerItem.h"

//==== The panel ==================================================================================================

LayerController* GenericAppComponent::buildLayerPanel()
{
    layersDelegate = std::make_unique<GenericAppLayersPanelDelegate>(*this);
    auto* panel = new LayerController();
    panel->setDelegate(layersDelegate.get());
    if (document != nullptr)
        panel->setLayerManager(&document->getLayerManager());
    panel->setComponentID("layerContainer");
    layerPanel = panel;
    return panel;
}

void GenericAppComponent::updateLayerPanel(bool scroll)
{
    if (layerPanel == nullptr)
        return;
    layerPanel->update();
    if (scroll)
        layerPanel->scrollToSelection();
}

void GenericAppComponent::resetLayersToDefaults()
{
    if (document == nullptr || document->getWorkingImage() == nullptr || isRenderInProgress())
        return;
    documentSetActiveTool(nullptr);
    showLayerControls(nullptr);
    settingUp = true;
    document->setUpNewImage(true);
    setUpOpenedPhoto(false);
    document->getLayerManager().markAllDirty();
    requestRender();
}

void GenericAppComponent::askToResetLayers()
{
    juce::Component::SafePointer<GenericAppComponent> self(this);
    askOkCancel("Reset Layers?", "This will clear your layers and set them to the defaults", [self](bool ok) {
        if (ok && self != nullptr)
            self->resetLayersToDefaults();
    });
}

void GenericAppComponent::refreshLayersPanel()
{
    updateLayerPanel(false);
}

void GenericAppComponent::rebuildLayersPanelList()
{
    if (layerPanel != nullptr)
        layerPanel->updateAddButton();
}

LayerPanelRow* GenericAppComponent::createLayerPanelRow(Layer& layer)
{
    return new LayerItem(&layer);
}

//==== The delegate ===============================================================================================

Layer* GenericAppLayersPanelDelegate::createLayerFromPrototype(Layer* prototype)
{
    return owner.createLayerFromPrototype(prototype);
}

void GenericAppLayersPanelDelegate::showLayerControls(Layer* layer)
{
    owner.showLayerControls(layer);
}

juce::StringArray GenericAppLayersPanelDelegate::listEffectNames() const
{
    return owner.listEffectNames();
}

Layer* GenericAppLayersPanelDelegate::addEffectLayer(int index)
{
    return owner.addEffectLayer(index);
}

void GenericAppLayersPanelDelegate::showLayerPresetSaveDialog()
{
    owner.showSaveLayerPresetDialog();
}

bool GenericAppLayersPanelDelegate::hasWorkingImage()
{
    return owner.getDocument() != nullptr && owner.getDocument()->getWorkingImage() != nullptr;
}

void GenericAppLayersPanelDelegate::recordUndoStep()
{
    owner.documentLayerChanged();
}

int GenericAppLayersPanelDelegate::getMaxLayerCount()
{
    return owner.getMaxLayerCount();
}

bool GenericAppLayersPanelDelegate::supportsStartupDefaults()
{
    return owner.supportsStartupDefaults();
}

void GenericAppLayersPanelDelegate::defineCurrentSettingsAsDefaults()
{
    owner.defineCurrentSettingsAsDefaults();
}

void GenericAppLayersPanelDelegate::suppressNextActivityOverlay()
{
    owner.suppressNextActivityOverlay();
}

void GenericAppLayersPanelDelegate::askToResetLayers()
{
    owner.askToResetLayers();
}
