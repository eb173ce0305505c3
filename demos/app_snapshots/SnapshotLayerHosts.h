#pragma once

// What the layer scenes of the snapshot demo stand their layers on: a flat
// grey area (the panel or the tool bar behind a page), the main component
// as a layer and the tool strip see it, and the pictures of a layer's page
// and of the tool strip.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "demos/app_snapshots/AppSnapshots.h"
#include "layers/Layer.h"
#include "layers/LayerCallback.h"
#include "tools/SxPanTool.h"
#include "tools/SxToolHost.h"
#include "tools/SxToolTabController.h"
#include "widgets/ColorComponent.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxMainTabComponent.h"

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

// A layer's first page (its controls built), laid out on the panel grey at
// 256 wide and as tall as its rows and a margin of 12, and written.
inline int writeLayerPageSnapshot(Layer& layer, const juce::File& folder, const juce::String& name)
{
    SxMainTabComponent& page = *layer.getTabPages().front();
    const int height = page.controller->totalHeight + 12;
    SnapshotGreyArea panel(256, height, 53);
    panel.addAndMakeVisible(page);
    page.setBounds(0, 0, 256, height);
    page.layoutRows();
    const int failed = writeAppSnapshot(panel, folder, name);
    panel.removeChildComponent(&page);
    return failed;
}

// The tool strip on the tool bar grey (1024 x 30) with each named tool of the
// layer made current in turn and written as prefix + name; beforeEach (when
// given) runs once the tool is current. No tool is current afterwards.
inline int writeToolRowSnapshots(Layer& layer, SnapshotStripHost& host, const juce::File& folder,
                                 const juce::String& prefix, std::initializer_list<const char*> names,
                                 const std::function<void(const juce::String&)>& beforeEach = {})
{
    int failed = 0;
    SnapshotGreyArea area(1024, 30, 66);
    SxToolTabController strip(&host);
    area.addAndMakeVisible(strip);
    strip.setBounds(8, 0, 1016, 30);
    strip.rebuildToolRow(true, true);
    for (const char* name : names)
    {
        for (auto* tool : layer.getTools())
            if (tool->getName() == name)
                host.setActiveTool(tool);
        if (beforeEach)
            beforeEach(name);
        failed += writeAppSnapshot(area, folder, prefix + name);
    }
    host.setActiveTool(nullptr);
    area.removeChildComponent(&strip);
    return failed;
}
