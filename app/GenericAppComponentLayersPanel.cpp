// The layers panel in the main component: building it, keeping it in step
// with the stack, and the delegate through which it reaches the component.
#include "app/GenericAppComponentLayersPanel.h"

#include "app/GenericAppComponent.h"
#include "app/PaintingDocument.h"
#include "app/PresetsFeature.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/LayerController.h"
#include "panels/LayerItem.h"

//==== The panel ==================================================================================================

LayerController* GenericAppComponent::buildLayerPanel()
{
    // The delegate is made for the first panel and reused for later ones. Its constructor also
    // registers it as the session's host and listener, so a new one for each panel would register
    // again.
    if (layersDelegate == nullptr)
        layersDelegate = std::make_unique<GenericAppLayersPanelDelegate>(*this);
    auto* panel = new LayerController();
    panel->setDelegate(layersDelegate.get());
    // A panel built before there is a document gets its delegate but no layer manager from this
    // method.
    if (document != nullptr)
        panel->setLayerManager(&document->getLayerManager());
    panel->setComponentID("layerContainer");
    layerPanel = panel;
    return panel;
}

// Does nothing until buildLayerPanel has run. The rows are updated before the scroll, so that the
// selection is looked up among the current rows and not the old ones.
void GenericAppComponent::updateLayerPanel(bool scroll)
{
    if (layerPanel == nullptr)
        return;
    layerPanel->update();
    if (scroll)
        layerPanel->scrollToSelection();
}

// Needs an open photo and does nothing while a render is in progress, as the render may still be
// using the layers that the reset replaces.
void GenericAppComponent::resetLayersToDefaults()
{
    if (document == nullptr || document->getWorkingImage() == nullptr || isRenderInProgress())
        return;
    // The active tool and the layer controls are let go before the reset, since either may belong
    // to a layer that is about to disappear.
    documentSetActiveTool(nullptr);
    showLayerControls(nullptr);
    session->beginSetUp();
    session->resetToDefaults();
    setUpOpenedPhoto(false);
    session->renderAll();
}

void GenericAppComponent::askToResetLayers()
{
    // The answer may arrive after the component has been deleted. The safe pointer then reads null
    // and the answer is dropped. The conditions for a reset are tested when it runs, not when the
    // question is asked.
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

// Refreshes the add button only; the rows stay as they are.
void GenericAppComponent::rebuildLayersPanelList()
{
    if (layerPanel != nullptr)
        layerPanel->updateAddButton();
}

LayerPanelRow* GenericAppComponent::createLayerPanelRow(Layer& layer)
{
    return new LayerItem(&layer);
}

// Keeps the rows in step with stack changes made outside the panel. Changes marked as coming from
// the panel are skipped, so it is not updated a second time for its own action.
void GenericAppComponent::sessionStackChanged(const StackChange& change)
{
    if (change.fromLayersPanel || layerPanel == nullptr)
        return;
    // The rows show names and visibility, which settings edits leave alone.
    if (change.kind == StackChange::Kind::edited)
        return;
    // Added layers are shown one by one: a change that adds three layers makes three
    // showAddedLayer calls and no full update, and its scrollToSelection is not read. The other
    // kinds that get this far update the whole list.
    if (change.kind == StackChange::Kind::added)
        for (Layer* layer : change.layers)
            layerPanel->showAddedLayer(layer);
    else
        updateLayerPanel(change.scrollToSelection);
}

// Runs while the old layers are still in the manager, which is the last chance to take down
// controls tied to them. The active tool is dropped only when the whole stack is to be replaced.
void GenericAppComponent::sessionStackWillBeLoaded(bool wholeStack)
{
    if (document == nullptr)
        return;
    if (wholeStack)
        setActiveTool(nullptr);
    LayerManager& manager = document->getLayerManager();
    // Starts at 1, so the layer at index 0 keeps its controls: with four layers, those at 1, 2 and
    // 3 lose theirs.
    for (int i = 1; i < manager.getNumLayers(); ++i)
        if (Layer* layer = manager.getLayer(i))
            layer->destroyControls();
}

//==== The delegate ===============================================================================================

GenericAppLayersPanelDelegate::GenericAppLayersPanelDelegate(GenericAppComponent& component) : owner(component)
{
    // Without a session nothing is registered, and no other method of this class registers later,
    // so the session has to exist before the first panel is built.
    if (DocumentSession* session = owner.getSession())
    {
        session->setHost(this);
        session->addListener(this);
    }
}

GenericAppLayersPanelDelegate::~GenericAppLayersPanelDelegate()
{
    // Undoes both registrations, so that the session keeps no pointer to a deleted delegate.
    if (DocumentSession* session = owner.getSession())
    {
        session->setHost(nullptr);
        session->removeListener(this);
    }
}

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
    owner.getPresetsFeature().showSaveLayerPresetDialog();
}

bool GenericAppLayersPanelDelegate::hasWorkingImage()
{
    return owner.getDocument() != nullptr && owner.getDocument()->getWorkingImage() != nullptr;
}

// The session itself serves as the stack editor. The result is null when the owner has no session.
LayerStackEditor* GenericAppLayersPanelDelegate::getStackEditor()
{
    return owner.getSession();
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


// Returns as soon as the question has been put; the reset follows only if the user agrees.
void GenericAppLayersPanelDelegate::askToResetLayers()
{
    owner.askToResetLayers();
}

void GenericAppLayersPanelDelegate::stackWillBeLoaded(bool wholeStack)
{
    owner.sessionStackWillBeLoaded(wholeStack);
}

void GenericAppLayersPanelDelegate::undoStepRecorded()
{
    owner.undoStepRecorded();
}

void GenericAppLayersPanelDelegate::sessionSuppressesNextOverlay()
{
    owner.suppressNextActivityOverlay();
}

void GenericAppLayersPanelDelegate::stackChanged(const StackChange& change)
{
    owner.sessionStackChanged(change);
}
