#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxPlacement.h"

class SxCanvasView;
class SxFunItem;
class SxTool;

// The owner of sticker items as the sticker tools see it. The tools change
// the items' placements in place and report here; the owner draws, renders,
// saves and deletes the items.
class SxFunStuffPlacementToolCallback
{
public:
    // During a drag (committed false) and when a move, corner drag or clone
    // ends (committed true); dirty is in image pixels.
    virtual void placementChanged(SxTool* tool, SxFunItem* item, SxPlacement previous, SxFloatRect dirty,
                                  bool committed) = 0;
    // The owner's ordered list; the tools may append to it and reorder it.
    virtual std::vector<SxFunItem*>& getItems(SxTool* tool) = 0;
    // The close button: the owner may delete the item.
    virtual void closeRequested(SxFunItem* item) = 0;
    virtual void selectionChanged(SxTool* tool, SxFunItem* item) = 0;
    virtual void resetRequested(SxFunItem* item) = 0;
    virtual bool shouldRenderWhileEditing() = 0;
    virtual void paintOverlay(SxTool* tool, juce::Graphics& g, SxCanvasView* view) = 0;

protected:
    ~SxFunStuffPlacementToolCallback() = default;
};
