#pragma once

#include <vector>

#include "tools/SxToolHost.h"
#include "tools/SxToolRouting.h"

// The main component of a tool scene: the pan tool, the tools of one
// selected layer, and the selection that makes one of them current.
class SnapshotToolHost : public SxToolHost
{
public:
    void setActiveTool(SxTool* tool) override { selection.setActiveTool(tool); }
    SxTool* getActiveTool() override { return selection.getActiveTool(); }
    void renderRegionNow(const SxFloatRect&, bool) override {}
    bool isRenderInProgress() override { return false; }
    bool isHost(int kind) override { return kind == 0; }
    std::vector<SxTool*> getAppTools() override { return {panTool}; }
    SxTool* getDefaultTool() override { return panTool; }
    juce::Component* getMainWindow() override { return nullptr; }
    std::vector<SxTool*> getToolsOfSelectedLayer() override { return layerTools; }
    SxTool* getCurrentToolOfSelectedLayer() override { return layerTools.empty() ? nullptr : layerTools.front(); }

    SxToolSelection selection;
    SxTool* panTool = nullptr;
    std::vector<SxTool*> layerTools;
};
