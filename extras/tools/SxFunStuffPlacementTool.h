#pragma once

#include <vector>

#include "extras/tools/SxFunItem.h"
#include "extras/tools/SxFunStuffPlacementToolCallback.h"
#include "tools/SxPlacementTool.h"

// The canvas tool for stickers: outlines, handles and item buttons over the
// items of one owner; presses and drags select, move, scale and rotate them
// and operate their buttons (edit, lock, clone, close, reset). It changes the
// items' placements in place, tells the owner and asks the host to render.
//
// The edited item's index in the owner's list is activeIndex, the placement
// at the press editedAtPress (SxPlacementTool's members).
class SxFunStuffPlacementTool : public SxPlacementTool
{
public:
    enum FunDragMode
    {
        funNone = 0,
        funMove = 1,
        funCorner = 2,
        funEditButton = 10,
        funCloneButton = 11,
        funResetButton = 12,
        funLockButton = 20,
        funCloseButton = 666
    };

    // Hit radius of corners, knob and buttons, view pixels.
    static constexpr float hitRadius = 15.0f;
    // Side of an item button, view pixels.
    static constexpr int buttonSide = 23;
    // An edge shorter than this (view pixels) shows only close and reset.
    static constexpr float sideButtonRoom = 110.0f;

    SxFunStuffPlacementTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                            const juce::Image& onImage);
    ~SxFunStuffPlacementTool() override;

    virtual void bringSelectedToFront();
    virtual void sendSelectedToBack();
    virtual void selectItem(SxFunItem* item);

    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseEnter(const juce::MouseEvent&) override {}
    void canvasMouseExit(const juce::MouseEvent&) override {}
    // The sticker tool has no key handling.
    bool canvasKeyPressed(const juce::KeyPress&) override { return false; }
    bool canvasKeyStateChanged(bool) override { return false; }

    // View position of button index 0 (close), 1 (edit or lock), 2 (clone)
    // or 4 (reset) of an item.
    SxStrokePoint getButtonPosition(SxFunItem* item, SxCanvasView* onView, float spacing, int index) const;
    bool hasRoomForSideButtons(SxFunItem* item, SxCanvasView* onView) const;
    // The owner's list; empty without a callback.
    std::vector<SxFunItem*> items() const;
    // Forgets an item the owner is about to delete.
    void forgetItem(SxFunItem* item);

    // The owner; not owned. Set by the owner.
    SxFunStuffPlacementToolCallback* funCallback = nullptr;
    SxFunItem* activeItem = nullptr;
    SxFunItem* hoverItem = nullptr;
    bool bringsSelectionToFront = false;
    bool outlinesHoveredItem = true;
    bool outlinesAllItems = true;
    bool drawsWhileRendering = true;
    bool cornersRotateAndScale = true;
    // Also report placementChanged (uncommitted) at every drag step.
    bool notifiesWhileDragging = true;
    int activeHandle = 0;
    bool pinchActive = false;
    SxStrokePoint dragAnchor;
    float lastCentreDistance = 0.0f;
    SxStrokePoint pointerViewPoint;

protected:
    // The topmost unlocked item containing p, else the topmost locked one.
    SxFunItem* itemAt(const SxStrokePoint& imagePoint) const;
    void drawItemOutline(juce::Graphics& g, SxFunItem* item, float width, juce::Colour colour) const;
    // The item's buttons (close, clone, lock or edit, reset) as its flags and
    // room allow, at itemButtonPosition.
    void drawItemButtons(juce::Graphics& g, SxFunItem* item);
    // A corner step about the item's centre to image point p: scales by the
    // distance ratio (previousDistance follows p) and, unless kept, turns by
    // the angle swept since the press.
    void turnAndScaleItem(SxFunItem* item, const SxStrokePoint& p, float& previousDistance, bool keepOrientation);
    // Where this tool puts an item's button, and whether the item has room
    // for the side buttons.
    virtual SxStrokePoint itemButtonPosition(SxFunItem* item, int index);
    virtual bool itemHasButtonRoom(SxFunItem* item);
    // Button index 0, 1, 2 or 4 of an item whose top buttons sit on m along
    // the unit vector u, spacing s apart; the reset button on bottomMiddle.
    static SxStrokePoint placeButtonOnEdge(const SxFunItem& item, const SxStrokePoint& m, const SxStrokePoint& u,
                                           float s, int index, bool room, const SxStrokePoint& bottomMiddle);
    // Whether the host asks for renders while editing.
    bool rendersWhileEditing() const;
};
