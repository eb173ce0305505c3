#pragma once

#include <vector>

#include "extras/tools/SxFunStuffPlacementTool.h"
#include "extras/tools/SxLayerRowSelection.h"

class Layer;
class LayerManager;

// The sticker tool of a layered document: every layer above the photo that
// holds stickers (implements SxFunStuffPlacementToolCallback) is edited at
// once. Picking a sticker selects its layer through the layers panel, so
// several stickers are selected together (Ctrl-click, rubber band) and a group
// box moves, scales and rotates them as one. Free-form stickers get edge
// handles, arrow keys nudge the selection (one undo step a second after the
// last key goes up) and Delete removes the selected stickers' layers.
//
// The selection lives in the layer stack. The tool keeps plain pointers to
// items only between events; layerChanged drops those whose layer has gone.
class SxLayerFunStuffPlacementTool : public SxFunStuffPlacementTool, public LayerChangedDelegate
{
public:
    enum StickerDragMode
    {
        dragLockButton = 103,
        dragResetButton = 104
    };

    SxLayerFunStuffPlacementTool(const juce::String& name, const juce::Image& normalImage,
                                 const juce::Image& hoverImage, const juce::Image& onImage);
    ~SxLayerFunStuffPlacementTool() override;

    //==== Items of the layer stack ============================================
    // View position of an item's button: 0 close, 1 edit or lock, 2 clone,
    // 4 reset; the top ones sit spacing pixels inside the top edge.
    virtual SxStrokePoint getItemButtonPosition(SxFunItem* item, float spacing, int index);
    // The top edge is at least 110 view pixels long.
    virtual bool hasRoomForButtons(SxFunItem* item);
    SxStrokePoint itemButtonPosition(SxFunItem* item, int index) override
    {
        return getItemButtonPosition(item, 34.0f, index);
    }
    bool itemHasButtonRoom(SxFunItem* item) override { return hasRoomForButtons(item); }
    // (0, 0, 0, 0) for an empty list.
    virtual SxFloatRect unionBoundsOf(std::vector<SxFunItem*> items);
    // The sticker layer whose list holds the item; null for none.
    virtual Layer* findLayerOfItem(SxFunItem* item);
    virtual SxFunStuffPlacementToolCallback* findCallbackOfItem(SxFunItem* item);
    virtual bool isOnSelectedLayer(SxFunItem* item);
    // The items of every sticker layer, bottom layer first; none without a
    // layer manager or a panel.
    virtual std::vector<SxFunItem*> collectAllItems();
    virtual Layer* layerOfItem(SxFunItem* item) { return findLayerOfItem(item); }
    virtual void drawItemFrame(juce::Graphics& g, const SxFloatRect& area, SxFunItem* item, bool selectedStyle,
                               bool edgeHandles, bool locked, float alpha);
    // Null clears the selection; with add the item's layer is toggled,
    // otherwise it becomes the only one selected (kept when it already is).
    virtual void selectItemLayer(SxFunItem* itemOrNull, bool add);
    virtual void removeSelectedItems();
    virtual void resetSelectedItems();
    // Reports every selected item's change since the press to its layer;
    // committed records one undo step.
    virtual void commitSelectedItems(bool committed);
    virtual void reportSingleSelection();
    // The same for the items of the arrow-key burst.
    virtual void commitNudge(bool committed);
    // The items on selected layers, in stack order.
    std::vector<SxFunItem*> getSelectedItems();

    //==== SxPlacementTool =====================================================
    std::vector<SxPlacement*> getSelectedPlacements() override;
    bool hitTestPlacements(SxStrokePoint imagePoint) override;
    void bringSelectedToFront() override {}
    void sendSelectedToBack() override {}

    //==== SxTool ==============================================================
    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    bool canvasKeyPressed(const juce::KeyPress& key) override;
    bool canvasKeyStateChanged(bool isKeyDown) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseEnter(const juce::MouseEvent& e) override;
    void canvasMouseExit(const juce::MouseEvent& e) override;
    void timerCallback(int timerID) override;
    void buttonClicked(juce::Button* button) override;

    //==== LayerChangedDelegate ================================================
    void layerChanged(Layer* ignored) override;

    // Set by the owner; not owned.
    LayerManager* layerManager = nullptr;
    SxLayerRowSelection* layerController = nullptr;

    SxFunItem* pressedItem = nullptr;
    SxFunItem* hoveredItem = nullptr;
    bool framesAllItems = false;
    bool framesHoveredItem = true;
    bool paintsWhileRendering = true;
    // Copies of the selected items at the press, index-aligned with
    // getSelectedItems.
    std::vector<SxPlacement> placementsBeforeEdit;
    // Shift-constrained move: 0 undecided, 1 horizontal only, 2 vertical only.
    int axisLock = 0;
    // Press offset from the item centre (one item) or the last pointer image
    // point (group).
    SxStrokePoint lastPoint;
    // Image point of the press.
    SxStrokePoint bandStart;

private:
    bool isOnVisibleLayer(SxFunItem* item);
    bool isListed(SxFunItem* item);
    // The topmost unlocked item under p on a visible layer, else the topmost
    // locked one when lockedToo; null for none.
    SxFunItem* visibleItemAt(const std::vector<SxFunItem*>& all, const SxStrokePoint& p, bool lockedToo);
    void drawFrame(juce::Graphics& g, const SxFloatRect& area, SxPlacement& placement, bool selectedStyle,
                   bool edgeHandles, bool locked, float alpha);
    void pressGroup(const std::vector<SxFunItem*>& all, bool ctrlHeld);
    void pressSingle(SxFunItem* item, const std::vector<SxFunItem*>& all, bool ctrlHeld);
    void searchAndSelect(const std::vector<SxFunItem*>& all, bool ctrlHeld);
    void moveSingle(SxFunItem* item, const SxStrokePoint& p, bool shiftHeld);
    void moveGroup(const std::vector<SxFunItem*>& selected, const SxStrokePoint& p, bool shiftHeld);
    // The option component and the tool row follow the selection count.
    void followSelectionCount();
    void rebuildGroupBox();
    void resetGroupBox();
    bool pointerOverView = false;
};
