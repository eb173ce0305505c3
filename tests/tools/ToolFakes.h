#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/tools/ZoomedCanvasView.h"
#include "tools/SxTool.h"
#include "tools/SxToolHost.h"
#include "tools/SxToolRouting.h"

// A document view for the tools: a plain component showing an image of a
// given size at a zoom and offset, routing its pointer events through the
// tool router, and counting what the tools ask of it. Zoom changes set the
// value they are given; the view's own zoom rules belong to the application.
class FakeCanvasView : public ZoomedCanvasView
{
public:
    FakeCanvasView(int viewWidth = 1000, int viewHeight = 800) : ZoomedCanvasView("documentView")
    {
        setSize(viewWidth, viewHeight);
    }

    std::vector<juce::MouseEvent> getHeldMouseEvents() const override
    {
        return givenHeld.empty() ? router.getHeldMouseEvents() : givenHeld;
    }

    void setZoom(float z, bool animate) override
    {
        zoom = z;
        ++zoomCalls;
    }
    void setZoomExactly(float z) override
    {
        zoom = z;
        zoomSteps.push_back(z);
    }
    void zoomAroundPoint(float z, const SxStrokePoint& p, bool animate) override
    {
        zoom = z;
        zoomPoints.push_back(p);
    }
    void fitToWindow(bool animate) override
    {
        zoom = std::min(0.95f * getWidth() / imageWidth, 0.95f * getHeight() / imageHeight);
        ++fits;
    }
    void panBy(float dx, float dy) override
    {
        offset += {dx, dy};
        pans.push_back({dx, dy});
    }
    void setViewMouseCursor(juce::MouseCursor::StandardCursorType cursor) override { cursorStandard = cursor; }
    void setViewMouseCursor(const juce::MouseCursor&) override { ++imageCursors; }
    void repaintView() override { ++fullRepaints; }
    void repaintViewArea(const juce::Rectangle<int>& area) override { repaintAreas.push_back(area); }

    void mouseDown(const juce::MouseEvent& e) override { router.mouseDown(e.getEventRelativeTo(this)); }
    void mouseDrag(const juce::MouseEvent& e) override { router.mouseDrag(e.getEventRelativeTo(this)); }
    void mouseUp(const juce::MouseEvent& e) override { router.mouseUp(e.getEventRelativeTo(this)); }
    void mouseMove(const juce::MouseEvent& e) override { router.mouseMove(e.getEventRelativeTo(this)); }
    void mouseEnter(const juce::MouseEvent& e) override { router.mouseEnter(e.getEventRelativeTo(this)); }
    void mouseExit(const juce::MouseEvent& e) override { router.mouseExit(e.getEventRelativeTo(this)); }

    // Two fingers: JUCE makes no second input source on Linux (no touch), so
    // the pinch tests give the held list directly; empty: the router's.
    std::vector<juce::MouseEvent> givenHeld;
    std::vector<float> zoomSteps;
    std::vector<SxStrokePoint> zoomPoints;
    std::vector<juce::Point<float>> pans;
    int zoomCalls = 0;
    int fits = 0;
    int fullRepaints = 0;
    std::vector<juce::Rectangle<int>> repaintAreas;
    juce::MouseCursor::StandardCursorType cursorStandard = juce::MouseCursor::NormalCursor;
    int imageCursors = 0;
};

// A main component for the tools: the tool selection over the fake view,
// the application-wide tools, the selected layer's tools, and the region
// renders asked for. Installed for the lifetime of the object.
class FakeToolHost : public SxToolHost
{
public:
    explicit FakeToolHost(FakeCanvasView& view) { selection.view = &view; SxToolHost::setInstance(this); }
    ~FakeToolHost() override { SxToolHost::setInstance(nullptr); }

    void setActiveTool(SxTool* tool) override { selection.setActiveTool(tool); }
    SxTool* getActiveTool() override { return selection.getActiveTool(); }
    void renderRegionNow(const SxFloatRect& rect, bool interactive) override { renders.push_back(rect); }
    bool isRenderInProgress() override { return renderInProgress; }
    bool isHost(int kind) override { return kind == 7 ? basePinchAllowed : kind == 0; }
    std::vector<SxTool*> getAppTools() override { return appTools; }
    SxTool* getDefaultTool() override { return appTools.empty() ? nullptr : appTools.front(); }
    juce::Component* getMainWindow() override { return nullptr; }
    std::vector<SxTool*> getToolsOfSelectedLayer() override { return layerSelected ? layerTools : std::vector<SxTool*>{}; }
    SxTool* getCurrentToolOfSelectedLayer() override { return layerSelected ? layerCurrent : nullptr; }
    SxImageRgbaBytes* getWorkingImage() override { return workingImage; }
    void rebuildToolRow(int tab, bool showOptions) override { toolRowRebuilds.push_back({tab, showOptions}); }
    void documentLayerChanged() override { ++undoSteps; }

    SxToolSelection selection;
    // Every tool-row rebuild asked for: (tab, showOptions).
    std::vector<std::pair<int, bool>> toolRowRebuilds;
    // Undo steps recorded through documentLayerChanged.
    int undoSteps = 0;
    std::vector<SxFloatRect> renders;
    std::vector<SxTool*> appTools;
    std::vector<SxTool*> layerTools;
    SxTool* layerCurrent = nullptr;
    bool layerSelected = false;
    bool renderInProgress = false;
    bool basePinchAllowed = false;
    SxImageRgbaBytes* workingImage = nullptr;
};

// A mouse event of the main mouse source on the view (input source 0).
inline juce::MouseEvent canvasEvent(juce::Component& view, juce::Point<float> position, float pressure = 0.0f,
                                    juce::Point<float> downAt = {-1.0f, -1.0f}, int clicks = 1,
                                    juce::ModifierKeys mods = {}, float orientation = 0.0f)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto down = downAt.x < 0.0f ? position : downAt;
    return juce::MouseEvent(source, position, mods, pressure, orientation, 0.0f, 0.0f, 0.0f, &view, &view, now, down,
                            now, clicks, down != position);
}

// A client of the placement tools: owns its placements and records every
// call the tool makes, in order.
#include "tools/SxPlacementToolCallback.h"

// A placement as the user tells it apart on the canvas: its center, size and
// orientation; "none" for no placement.
inline juce::String placeOf(const SxPlacement* placement)
{
    if (placement == nullptr)
        return "none";
    return juce::String(placement->center.x) + ", " + juce::String(placement->center.y) + " size " +
           juce::String(placement->scale.x) + " x " + juce::String(placement->scale.y) + " turned " +
           juce::String(placement->orientation);
}

struct FakePlacementClient : SxPlacementToolCallback
{
    struct Change
    {
        SxPlacement* placement;
        SxPlacement previous;
        bool committed;
    };

    // Adds a placement (not selected) and returns its index.
    int add(float cx, float cy, float w, float h, double orientation = 0.0)
    {
        placements.push_back(std::make_unique<SxPlacement>(SxStrokePoint(cx, cy), SxStrokePoint(w, h), orientation));
        return static_cast<int>(placements.size()) - 1;
    }
    SxPlacement& at(int i) { return *placements[static_cast<size_t>(i)]; }

    void placementChanged(SxTool*, SxPlacement* p, SxPlacement previous, bool committed) override
    {
        changes.push_back({p, previous, committed});
        calls.push_back(committed ? "commit" : "step");
    }
    std::vector<SxPlacement*> getPlacements(SxTool*) override
    {
        std::vector<SxPlacement*> list;
        for (auto& p : placements)
            list.push_back(p.get());
        return list;
    }
    void selectionChanged(SxTool*, SxPlacement* selected) override
    {
        selections.push_back(selected);
        calls.push_back("selection");
    }
    bool shouldRenderWhileEditing(SxTool*) override { return renderWhileEditing; }
    void paintOverlay(SxTool*, juce::Graphics&, SxCanvasView*) override { ++overlays; }
    void deleteRequested(SxTool*) override { calls.push_back("delete"); }
    void handleButton0Clicked(SxTool*, SxPlacement*) override { calls.push_back("edit"); }
    void handleButton1Clicked(SxTool*, SxPlacement* p) override { calls.push_back(p ? "close" : "close-group"); }
    void handleButton2Clicked(SxTool*, SxPlacement*) override { calls.push_back("clone"); }

    std::vector<std::unique_ptr<SxPlacement>> placements;
    std::vector<Change> changes;
    std::vector<SxPlacement*> selections;
    std::vector<std::string> calls;
    bool renderWhileEditing = true;
    int overlays = 0;
};
