#pragma once

#include <vector>

#include "foundation/SxPlacement.h"

class SxTool;

// Client of a placement tool, which selects, moves, scales and rotates the
// placements its client lists. The layers implement it; the tool calls it.
class SxPlacementToolCallback
{
public:
    // An edit of placement while the user drags (committed false) and once
    // more when the drag ends (committed true); previous is the placement as
    // it was before the edit.
    virtual void placementChanged(SxTool* tool, SxPlacement* placement, SxPlacement previous, bool committed) {}
    // The placements the tool edits, in place.
    virtual std::vector<SxPlacement*> getPlacements(SxTool* tool) = 0;
    virtual void selectionChanged(SxTool* tool) {}
    // Whether the document is rendered while a drag is in progress.
    virtual bool shouldRenderWhileEditing(SxTool* tool) { return true; }
    virtual void deleteRequested(SxTool* tool) {}
    // The size of a new placement; (0, 0) lets the tool choose.
    virtual SxStrokePoint getDefaultSize(SxTool* tool) { return {0.0f, 0.0f}; }

protected:
    ~SxPlacementToolCallback() = default;
};
