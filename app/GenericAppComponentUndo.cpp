/*
 * Ties undo, redo and the effects list to the document and its session. A layer change asks the
 * session to record a step; undo and redo have it load one, then refresh the buttons and rebuild
 * the layer controls from the new selection. The effect methods read the document's groups and
 * turn prototypes into layers, which the session puts into the stack. Where the document or
 * session they need is missing, queries give empty values and actions do nothing.
 */
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "panels/LayerController.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/PresetManager.h"

//==== Undo and redo ======================================================================================

void GenericAppComponent::documentLayerChanged()
{
    if (session != nullptr)
        session->recordUndoStep();
}

void GenericAppComponent::undoStepRecorded()
{
    updateButtonStates();
    if (settingsStore == nullptr)
        return;
    // Holds the count before this step. The first step finds 0 and stores 1, leaving
    // "freshProject" alone; the second finds 1, stores 2 and overwrites it, as does each later
    // step.
    const int count = settingsStore->getIntValue("freshProjectUndoCount", 0);
    settingsStore->setValue("freshProjectUndoCount", count + 1);
    if (count > 0)
        settingsStore->setValue("freshProject", juce::var(juce::String()));
}

void GenericAppComponent::undo()
{
    // A running render works on the same layer stack, so no step may be loaded under it.
    if (session == nullptr || isRenderInProgress())
        return;
    const bool loaded = session->undo();
    updateButtonStates();
    // The buttons are refreshed either way, but if no step was loaded the layers are unchanged and
    // their controls can stay.
    if (!loaded)
        return;
    LayerManager& manager = document->getLayerManager();
    // Read from the manager after the load, since the step may have brought a different selection.
    // With none or several selected, null is passed.
    showLayerControls(manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr);
}

void GenericAppComponent::redo()
{
    // The same conditions and order as in undo().
    if (session == nullptr || isRenderInProgress())
        return;
    const bool loaded = session->redo();
    updateButtonStates();
    if (!loaded)
        return;
    LayerManager& manager = document->getLayerManager();
    showLayerControls(manager.getSelectedLayers().size() == 1 ? manager.getSelectedLayer() : nullptr);
}

//==== Effects ============================================================================================

const std::vector<EffectGroup>& GenericAppComponent::getEffectGroups() const
{
    // Static, so the reference returned without a document stays valid after the call.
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
    // Names from the first group alone, in prototype order, so a position in this list is the
    // index addEffectLayer() takes.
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
    return session != nullptr ? session->addLayer(layer, select) : nullptr;
}

void GenericAppComponent::showEffect(int index, bool requestRenderAfter)
{
    if (session == nullptr)
        return;
    LayerManager& manager = document->getLayerManager();
    if (manager.getPhotoLayer() == nullptr)
        return;
    // Done while the old layer is still the selected one: after the session's change the manager
    // may return another.
    if (Layer* selected = manager.getSelectedLayer())
        selected->destroyControls();
    if (!session->showEffect(index, requestRenderAfter, false))
    {
        updateLayerPanel(false);
        return;
    }
    // The new layer's pages and tools in the control panel and the tool row,
    // and its presets in the browser.
    showLayerControls(manager.getSelectedLayer());
    if (presetPanel != nullptr && manager.getSelectedLayer() != nullptr)
        presetPanel->selectCategoryByName(manager.getSelectedLayer()->getTypeName());
}

Layer* GenericAppComponent::addEffectLayer(int index)
{
    const std::vector<EffectGroup>& groups = getEffectGroups();
    // The index counts the first group's prototypes: with five of them 0 to 4 are accepted.
    // Anything else gives null, as does a document without a working image.
    if (session == nullptr || document->getWorkingImage() == nullptr || groups.empty() || index < 0 ||
        index >= (int)groups.front().prototypes.size())
        return nullptr;
    // The panel, when there is one, shows the new row on the session's notice.
    Layer* layer = createLayerFromPrototype(groups.front().prototypes[(size_t)index]);
    // Goes in above the current selection; the other layers stay in the stack.
    session->addLayers({layer}, DocumentSession::Place::aboveSelection);
    // JUCE expects a component to be showing when it is asked to take the focus.
    if (isShowing())
        grabKeyboardFocus();
    return layer;
}
