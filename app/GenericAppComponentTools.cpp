// The main component as the tools' host: the current tool, the pan tool and
// the tool strip, and keys to the layer and the tool.
#include "app/GenericAppComponent.h"

#include "app/GenericAppDocument.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolTabController.h"
#include "widgets/SxInterfaceImages.h"

void GenericAppComponent::buildTools()
{
    // Can be called again: the view pointer is renewed each time, while the pan tool and the strip
    // are built once and kept.
    toolSelection.view = documentView;
    // The layer is looked up when the question is asked, so a later change of selection counts.
    // Without a layer any change is allowed.
    toolSelection.allowsToolChange = [this](SxTool* tool) {
        Layer* layer = getKeyLayer();
        return layer == nullptr || layer->allowsToolChange(tool);
    };
    if (panTool == nullptr)
    {
        // It sits in the tool bar: the move cross.
        panTool = std::make_unique<SxPanTool>("panTool", sxInterfaceImage("tool_move"),
                                              sxInterfaceImage("tool_move_active"),
                                              sxInterfaceImage("tool_move_active"));
        panTool->setTooltip("Use this to move the image within the app.");
    }
    // A plain pointer; this component owns the tool and has to keep it as long as the selection
    // uses it.
    toolSelection.panTool = panTool.get();
    // The main interface places the strip and rebuilds it as layers are shown.
    if (toolStrip == nullptr)
        toolStrip = std::make_unique<SxToolTabController>(this);
}

Layer* GenericAppComponent::getKeyLayer() const
{
    if (document == nullptr)
        return nullptr;
    LayerManager& manager = document->getLayerManager();
    // Where the layer stack is not in use, keys go to the first effect layer whatever is selected.
    // Either call may give null, which callers check.
    return usesLayerStack() ? manager.getSelectedLayer() : manager.getFirstEffectLayer();
}

Layer* GenericAppComponent::getOnlySelectedLayer() const
{
    if (document == nullptr)
        return nullptr;
    LayerManager& manager = document->getLayerManager();
    // With several layers selected there is no single answer, so the layer's tools and current
    // tool both come back empty.
    if (manager.getSelectedLayers().size() != 1)
        return nullptr;
    return manager.getSelectedLayer();
}

void GenericAppComponent::setActiveTool(SxTool* tool)
{
    toolSelection.setActiveTool(tool);
}

void GenericAppComponent::documentSetActiveTool(SxTool* tool)
{
    setActiveTool(tool);
}

void GenericAppComponent::forgetActiveTool()
{
    toolSelection.forgetActiveTool();
}

std::vector<SxTool*> GenericAppComponent::getAppTools()
{
    if (panTool == nullptr)
        return {};
    return {panTool.get()};
}

SxTool* GenericAppComponent::getDefaultTool()
{
    // Null until buildTools() has run.
    return panTool.get();
}

std::vector<SxTool*> GenericAppComponent::getToolsOfSelectedLayer()
{
    if (Layer* layer = getOnlySelectedLayer())
        return layer->getTools();
    return {};
}

SxTool* GenericAppComponent::getCurrentToolOfSelectedLayer()
{
    if (Layer* layer = getOnlySelectedLayer())
        return layer->getCurrentTool();
    return nullptr;
}

SxImageRgbaBytes* GenericAppComponent::getWorkingImage()
{
    return document != nullptr ? document->getWorkingImage() : nullptr;
}

void GenericAppComponent::rebuildToolRow(int tab, bool showOptions)
{
    // Any tab but 0 counts as true: 0 gives false, 1 and 2 both give true.
    if (toolStrip != nullptr)
        toolStrip->rebuildToolRow(tab != 0, showOptions);
}

//==== Keys ==========================================================================================

bool GenericAppComponent::isSpaceBarDown() const
{
    return juce::KeyPress::isKeyCurrentlyDown(juce::KeyPress::spaceKey);
}

// Gathers what the tool selection needs to judge a key. The two kinds of event differ in two
// fields: what counts as a modal window, and whether the space bar is read.
SxToolKeyContext GenericAppComponent::makeKeyContext(bool forPress) const
{
    SxToolKeyContext context;
    context.imageShown = documentView != nullptr && documentView->getShownImage() != nullptr;
    // A key press is held back just when a modal component blocks the view itself. For a key state
    // change any modal component counts, wherever it is.
    if (forPress)
        context.modalUp = documentView != nullptr && documentView->isCurrentlyBlockedByAnotherModalComponent();
    else
        context.modalUp = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    context.renderInProgress = isRenderInProgress();
    // With nothing focused the cast gets null and gives null, so the field is false.
    context.textEditorFocused =
        dynamic_cast<juce::TextEditor*>(juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    // Stays false for a key press, even while the bar is held down; its state comes with
    // keyStateChanged().
    context.spaceDown = !forPress && isSpaceBarDown();
    return context;
}

bool GenericAppComponent::keyPressed(const juce::KeyPress& key)
{
    SxToolKeyContext context = makeKeyContext(true);
    // The key is captured by reference, so the context must not be kept beyond this call. Whether
    // and when the layer is asked is up to the tool selection.
    context.layerTakesKey = [this, &key] {
        Layer* layer = getKeyLayer();
        return layer != nullptr && layer->keyPressed(key);
    };
    return toolSelection.keyPressed(key, context);
}

bool GenericAppComponent::keyStateChanged(bool isKeyDown)
{
    SxToolKeyContext context = makeKeyContext(false);
    // The layer is looked up anew here too, and gets the key change just when the tool selection
    // offers it.
    context.layerTakesKey = [this, isKeyDown] {
        Layer* layer = getKeyLayer();
        return layer != nullptr && layer->keyStateChanged(isKeyDown);
    };
    return toolSelection.keyStateChanged(isKeyDown, context);
}
