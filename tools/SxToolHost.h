#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"

class SxTool;
class SxImageRgbaBytes;

// The main component as the canvas tools and the tool strip see it: the one
// way to change the current tool, region renders, the application-wide tools
// and the tools of the selected layer (layers sit above the tools, so the
// strip asks the main component for them). The main component installs itself
// with setInstance at start-up; tests install a fake. Without a host the tools
// skip these steps.
class SxToolHost
{
public:
    virtual ~SxToolHost() = default;

    // Null when nothing is installed.
    static SxToolHost* getInstance() noexcept;
    static void setInstance(SxToolHost* host) noexcept;

    // Makes tool the current tool (null: none); see SxToolSelection.
    virtual void setActiveTool(SxTool* tool) = 0;
    virtual SxTool* getActiveTool() = 0;
    // Renders the image rectangle of the stack at once on this thread and
    // shows it; nothing while a whole-document render runs.
    virtual void renderRegionNow(const SxFloatRect& imageRect, bool interactive) = 0;
    // A preview or full-size render runs: keys do not reach the tools.
    virtual bool isRenderInProgress() = 0;
    // Kind 1: the host kinds 2-4 and 8-10; kind 7: the host kinds 5-7; any
    // other kind: equality with the application's host kind (0 stand-alone).
    virtual bool isHost(int kind) = 0;
    // The application-wide tools (the pan tool), first in the strip.
    virtual std::vector<SxTool*> getAppTools() = 0;
    // The tool made current when nothing else is: the pan tool.
    virtual SxTool* getDefaultTool() = 0;
    // The window holding the main component.
    virtual juce::Component* getMainWindow() = 0;
    // The tool list of the one selected layer, in order; empty unless exactly
    // one layer is selected.
    virtual std::vector<SxTool*> getToolsOfSelectedLayer() = 0;
    // That layer's current tool; null unless exactly one layer is selected.
    virtual SxTool* getCurrentToolOfSelectedLayer() = 0;
    // True when the options of the current tool sit in the tool bar rather
    // than on a page of the controls.
    virtual bool usesToolBarLayout() { return false; }
    // The document's preview-size photo (not the painted result); null
    // without one.
    virtual SxImageRgbaBytes* getWorkingImage() { return nullptr; }
    // Lays the main component's tool strip out again: tab 1 shows the tools
    // of the selected layer, 0 the application's only; showOptions shows the
    // current tool's option panel.
    virtual void rebuildToolRow(int tab, bool showOptions) {}
    // One undo step for a change a tool made to the document's layers.
    virtual void documentLayerChanged() {}
};
