#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "layers/LayerCallback.h"

class Layer;
class SxTool;

// A row of the layers panel for one layer (the panel's LayerItem).
class LayerPanelRow
{
public:
    virtual ~LayerPanelRow() = default;
    virtual void hideVisibilityButton() = 0;
};

// What the layers need of the application's main component beyond their
// callbacks: region renders, the product's limits, the active tool and the
// rows of the layers panel. The main component
// installs itself with setInstance at start-up. Without an instance (tests,
// headless renders) the free functions below answer with the product's
// values and do nothing where a window would be needed.
class LayerAppHost
{
public:
    virtual ~LayerAppHost() = default;

    // Null when no application is installed.
    static LayerAppHost* getInstance() noexcept;
    static void setInstance(LayerAppHost* host) noexcept;

    // Renders rect of the stack at once on the calling thread and shows it.
    virtual void renderRegionNow(const SxFloatRect& rect, bool fastRender) = 0;
    // The most effect layers a stack may hold; -1 for no limit.
    virtual int getMaxLayerCount() = 0;
    // The document's active tool, or null.
    virtual SxTool* getActiveTool() = 0;
    // Forgets the active tool (the component's and the document view's
    // pointers) without deactivating it: the tool is about to be deleted.
    virtual void forgetActiveTool() = 0;
    // The component that hosts the effects' controls.
    virtual juce::Component* getControlsParent() = 0;
    // A new layers-panel row for the layer.
    virtual LayerPanelRow* createLayerPanelRow(Layer& layer) = 0;
};

// The installed host's answers, or the defaults without one.
int getMaxLayerCount();
// Nothing without a host.
void renderRegionNow(const SxFloatRect& rect, bool fastRender);
SxTool* getActiveTool();
