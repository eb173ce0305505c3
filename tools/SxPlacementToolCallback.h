#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "foundation/SxPlacement.h"

class SxTool;
class SxCanvasView;

// Client of a placement tool, which selects, moves, scales and rotates the
// placements its client lists. The layers implement it; the tool calls it and
// passes itself first.
class SxPlacementToolCallback
{
public:
    // placement was edited; previous is its state before the change.
    // committed is false for the steps of a drag or of single arrow presses
    // and true at the end of an edit. After a group edit placement is the
    // tool's group box.
    virtual void placementChanged(SxTool* tool, SxPlacement* placement, SxPlacement previous, bool committed) {}
    // Every placement the tool may edit, in drawing order (the last on top).
    virtual std::vector<SxPlacement*> getPlacements(SxTool* tool) = 0;
    // The selection changed; selectedOrNull is the placement that a press
    // selected, or null for none or for several.
    virtual void selectionChanged(SxTool* tool, SxPlacement* selectedOrNull) {}
    // Whether the tool renders the changed region at every drag step.
    virtual bool shouldRenderWhileEditing(SxTool* tool) { return true; }
    // Draws the client's own overlay over the tool's frames.
    virtual void paintOverlay(SxTool* tool, juce::Graphics& g, SxCanvasView* view) {}
    // Delete or Backspace was pressed.
    virtual void deleteRequested(SxTool* tool) {}
    // The edit button was pressed and released.
    virtual void handleButton0Clicked(SxTool* tool, SxPlacement* placement) {}
    // The close button was pressed and released; null for a group.
    virtual void handleButton1Clicked(SxTool* tool, SxPlacement* placement) {}
    // The clone button was pressed and released.
    virtual void handleButton2Clicked(SxTool* tool, SxPlacement* placement) {}
    // The smallest size the side handles give a placement.
    virtual SxStrokePoint getDefaultSize() { return {50.0f, 50.0f}; }

protected:
    ~SxPlacementToolCallback() = default;
};
