#pragma once

// What the layer scenes of the snapshot demo stand their layers on: a flat
// grey area (the panel or the tool bar behind a page) and the main component
// as a layer and the tool strip see it.
#include <cstdint>
#include <vector>

#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolHost.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxInterfaceImages.h"

// A flat area of one grey.
class SnapshotGreyArea : public SxColorComponent
{
public:
    SnapshotGreyArea(int width, int height, std::uint8_t grey)
    {
        setSize(width, height);
        setColor(SxRgbaPixel::fromArgb(255, grey, grey, grey));
    }
};

// The pan tool and the shown layer's tools, switched the way the application
// switches them. It stands in as the tool host while it lives.
class SnapshotStripHost : public LayerCallback, public SxToolHost
{
public:
    explicit SnapshotStripHost(Layer& shownLayer) : layer(shownLayer), previous(SxToolHost::getInstance())
    {
        SxToolHost::setInstance(this);
    }
    ~SnapshotStripHost() override
    {
        if (active != nullptr)
            active->setActive(false);
        SxToolHost::setInstance(previous);
    }

    void setActiveTool(SxTool* tool) override
    {
        if (tool == active)
            return;
        if (active != nullptr)
            active->setActive(false);
        active = tool;
        if (tool != nullptr)
            tool->setActive(true);
    }
    SxTool* getActiveTool() override { return active; }
    void renderRegionNow(const SxFloatRect&, bool) override {}
    bool isRenderInProgress() override { return false; }
    bool isHost(int kind) override { return kind == 0; }
    std::vector<SxTool*> getAppTools() override { return {&panTool}; }
    SxTool* getDefaultTool() override { return &panTool; }
    juce::Component* getMainWindow() override { return nullptr; }
    std::vector<SxTool*> getToolsOfSelectedLayer() override { return layer.getTools(); }
    SxTool* getCurrentToolOfSelectedLayer() override { return layer.getCurrentTool(); }

    SxPanTool panTool{"panTool", sxInterfaceImage("tool_pan-clear"), sxInterfaceImage("tool_pan-hover"),
                      sxInterfaceImage("tool_pan-down")};

private:
    Layer& layer;
    SxToolHost* previous;
    SxTool* active = nullptr;
};
