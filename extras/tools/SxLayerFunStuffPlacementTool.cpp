/*
 * Selects, moves, turns, scales, nudges and removes stickers spread over several document layers.
 * The selection is worked out afresh from the layer stack: getSelectedItems filters
 * collectAllItems by the layers' selected flag. A press copies the selected items and settles
 * dragMode through pressGroup or pressSingle, drags change the live items under that mode, and the
 * release reports the result with the copies as the earlier state. Arrow keys take a separate
 * path, where a burst is gathered first and timerCallback commits it. layerChanged must run when
 * layers go, because it prunes the item pointers held between events.
 */
#include "extras/tools/SxLayerFunStuffPlacementTool.h"

#include <algorithm>
#include <cmath>

#include "extras/tools/SxFunItem.h"
#include "extras/tools/SxFunStuffPlacementToolCallback.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"
#include "widgets/SxComponent.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
SxStrokePoint midPoint(const SxStrokePoint& a, const SxStrokePoint& b)
{
    return sxPlainPoint((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
}

// pressGroup and pressSingle store the handle index 0 to 3 directly in dragMode, so this range
// test depends on the corner modes keeping consecutive values in handle order.
bool isCornerMode(int mode)
{
    return mode >= SxPlacementTool::dragCorner0 && mode <= SxPlacementTool::dragCorner3;
}

// Holds only while the four edge modes are numbered consecutively, with dragTop first and dragLeft
// last.
bool isEdgeMode(int mode)
{
    return mode >= SxPlacementTool::dragTop && mode <= SxPlacementTool::dragLeft;
}

// Truncates and then clamps, so 45 * 0.65 = 29.25 becomes 29 and anything above 255 stays at 255
// instead of wrapping round in the byte.
juce::uint8 alphaByte(float value)
{
    return (juce::uint8)juce::jlimit(0, 255, (int)value);
}
} // namespace

SxLayerFunStuffPlacementTool::SxLayerFunStuffPlacementTool(const juce::String& name, const juce::Image& normalImage,
                                                           const juce::Image& hoverImage, const juce::Image& onImage)
    : SxFunStuffPlacementTool(name, normalImage, hoverImage, onImage)
{
    dragMode = dragIdle;
    // Lets a press that hits no sticker and no handle start a rubber band in canvasMouseDown.
    marqueeEnabled = true;
    // Edge handles need both this flag and the item's own isFreeFormAspect before pressSingle will
    // pick one.
    sideHandlesEnabled = true;
    groupBoxAsPlacement = false;
    showEditButton = false;
    showCloseButton = false;
    showCloneButton = false;
    // While this is off, layers hear of a move or nudge once, as a committed change. Switched on,
    // they also get uncommitted reports during the drag or key burst.
    notifiesWhileDragging = false;
    shiftKeepsGroupOrientation = true;
}

SxLayerFunStuffPlacementTool::~SxLayerFunStuffPlacementTool()
{
    // The nudge callback reads this object's burst lists, so the timer must not fire once
    // destruction has begun.
    stopTimer(nudgeTimerId);
}

//==== Items of the layer stack ======================================================

std::vector<SxFunItem*> SxLayerFunStuffPlacementTool::collectAllItems()
{
    std::vector<SxFunItem*> all;
    if (layerController == nullptr || layerManager == nullptr)
        return all;
    // Index 0, the photo, is skipped, and so is a layer that does not implement the sticker
    // callback. The bottom-to-top order matters: visibleItemAt walks the list backwards to find
    // the topmost sticker, and the edit copies are matched to items by position.
    for (int i = 1; i < layerManager->getNumLayers(); ++i)
        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*>(layerManager->getLayer(i)))
            for (auto* item : owner->getItems(this))
                all.push_back(item);
    return all;
}

// Finds the owner by comparing addresses and does not read the item itself. It asks the layers for
// their lists on each call, so the answer follows the current stack.
Layer* SxLayerFunStuffPlacementTool::findLayerOfItem(SxFunItem* item)
{
    if (item == nullptr || layerController == nullptr || layerManager == nullptr)
        return nullptr;
    for (int i = 1; i < layerManager->getNumLayers(); ++i)
    {
        Layer* layer = layerManager->getLayer(i);
        if (auto* owner = dynamic_cast<SxFunStuffPlacementToolCallback*>(layer))
        {
            const auto& items = owner->getItems(this);
            if (std::find(items.begin(), items.end(), item) != items.end())
                return layer;
        }
    }
    return nullptr;
}

SxFunStuffPlacementToolCallback* SxLayerFunStuffPlacementTool::findCallbackOfItem(SxFunItem* item)
{
    // A null layer passes through the cast as null, so callers need only one check for an item
    // that is null or no longer in the stack.
    return dynamic_cast<SxFunStuffPlacementToolCallback*>(findLayerOfItem(item));
}

bool SxLayerFunStuffPlacementTool::isOnSelectedLayer(SxFunItem* item)
{
    Layer* layer = findLayerOfItem(item);
    return layer != nullptr && layer->isSelected();
}

bool SxLayerFunStuffPlacementTool::isOnVisibleLayer(SxFunItem* item)
{
    Layer* layer = findLayerOfItem(item);
    return layer != nullptr && layer->isVisible();
}

bool SxLayerFunStuffPlacementTool::isListed(SxFunItem* item)
{
    const auto all = collectAllItems();
    return std::find(all.begin(), all.end(), item) != all.end();
}

// Selection belongs to the layer, not the sticker: if a selected layer holds three stickers, all
// three are returned. The list is built anew on each call, so an event handler should fetch it
// again after changing the selection.
std::vector<SxFunItem*> SxLayerFunStuffPlacementTool::getSelectedItems()
{
    std::vector<SxFunItem*> selected;
    for (auto* item : collectAllItems())
        if (isOnSelectedLayer(item))
            selected.push_back(item);
    return selected;
}

// Supplies the base class with the selection as plain placements. Every pointer here is really an
// SxFunItem, which is what allows commitNudge and timerCallback to cast back.
std::vector<SxPlacement*> SxLayerFunStuffPlacementTool::getSelectedPlacements()
{
    const auto items = getSelectedItems();
    return std::vector<SxPlacement*>(items.begin(), items.end());
}

// Each item is updated before the union is taken, so a centre, scale or angle changed just before
// the call is brought up to date first.
SxFloatRect SxLayerFunStuffPlacementTool::unionBoundsOf(std::vector<SxFunItem*> items)
{
    for (auto* item : items)
        item->update();
    return getUnionBounds(std::vector<SxPlacement*>(items.begin(), items.end()));
}

bool SxLayerFunStuffPlacementTool::hasRoomForButtons(SxFunItem* item)
{
    item->update();
    // Handles 0 and 2 are the ends of the top edge. They are measured in view pixels, so the
    // result changes with zoom: an edge 60 image pixels long fails at zoom 1 but passes at zoom 2,
    // where it measures 120.
    return toView(item->getHandlePoint(0)).getDistanceFrom(toView(item->getHandlePoint(2))) >= 110.0f;
}

// Steps from the middle of the top edge into the sticker and lets placeButtonOnEdge spread the
// buttons along that edge. With orientation 0, spacing 34 and a top middle at (100, 40), the base
// point is (100, 74) and the edge direction (1, 0). At a quarter turn the step becomes (34, 0) and
// the direction (0, -1), so the buttons turn with the sticker. The last argument is the middle of
// the bottom edge.
SxStrokePoint SxLayerFunStuffPlacementTool::getItemButtonPosition(SxFunItem* item, float spacing, int index)
{
    item->update();
    SxStrokePoint c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = toView(item->getHandlePoint(k));
    const float sinA = (float)std::sin(item->orientation);
    const float cosA = (float)std::cos(item->orientation);
    const auto top = midPoint(c[0], c[2]);
    const auto m = sxPlainPoint(top.x + spacing * sinA, top.y + spacing * cosA);
    return placeButtonOnEdge(*item, m, sxPlainPoint(cosA, -sinA), spacing, index, hasRoomForButtons(item),
                             midPoint(c[1], c[3]));
}

//==== Selection and commands ========================================================

void SxLayerFunStuffPlacementTool::resetGroupBox()
{
    // Scale goes back to 1 rather than 0, leaving an unturned box of neutral size at the origin
    // until computeGroupBox fills it in.
    groupBox.center = sxPlainPoint(0.0f, 0.0f);
    groupBox.scale = sxPlainPoint(1.0f, 1.0f);
    groupBox.orientation = 0.0;
    groupBox.update();
}

// The reset comes first so that a selection of fewer than two stickers does not keep the box of an
// earlier group.
void SxLayerFunStuffPlacementTool::rebuildGroupBox()
{
    resetGroupBox();
    if (getSelectedItems().size() >= 2)
        computeGroupBox();
}

// Goes through the layers panel, so the layer's selected flag stays the one record of the
// selection. The group box is dropped before the change and computed again from whatever is
// selected afterwards.
void SxLayerFunStuffPlacementTool::selectItemLayer(SxFunItem* item, bool add)
{
    resetGroupBox();
    if (layerController == nullptr)
        return;
    if (item == nullptr)
    {
        layerController->selectLayerRow(nullptr, add);
    }
    else if (Layer* layer = findLayerOfItem(item))
    {
        // A plain pick on a layer that is already selected changes nothing, so clicking one member
        // of a group does not break the group up. Only add reaches the panel for a selected layer,
        // and there it toggles the layer off.
        if (!layer->isSelected())
            layerController->selectLayerRow(layer, add);
        else if (add)
            layerController->selectLayerRow(layer, true);
    }
    if (!getSelectedItems().empty())
        computeGroupBox();
}

void SxLayerFunStuffPlacementTool::removeSelectedItems()
{
    if (layerController == nullptr)
        return;
    // The layers are gathered before the first removal, because looking items up while rows
    // disappear would work on a changing stack. The search keeps a layer with several selected
    // stickers from being listed, and removed, more than once.
    std::vector<Layer*> layers;
    for (auto* item : getSelectedItems())
        if (Layer* layer = findLayerOfItem(item); std::find(layers.begin(), layers.end(), layer) == layers.end())
            layers.push_back(layer);
    // Each removal tells layerChanged, which forgets the removed items.
    for (Layer* layer : layers)
        layerController->removeLayerRow(layer);
}

void SxLayerFunStuffPlacementTool::resetSelectedItems()
{
    // The owner is looked up separately for each item, so an item that an earlier reset took out
    // of the stack finds no owner and is skipped.
    for (auto* item : getSelectedItems())
        if (auto* owner = findCallbackOfItem(item))
            owner->resetRequested(item);
}

// Pairs item j with the copy made at the press, so it must run before the selection changes;
// otherwise an item would be reported with another one's earlier state. If the lengths differ,
// only the common part is reported: three items and two copies give two reports. All reports carry
// the same union rectangle.
void SxLayerFunStuffPlacementTool::commitSelectedItems(bool committed)
{
    const auto selected = getSelectedItems();
    const auto dirty = unionBoundsOf(selected);
    for (size_t j = 0; j < selected.size() && j < placementsBeforeEdit.size(); ++j)
        if (auto* owner = findCallbackOfItem(selected[j]))
            owner->placementChanged(this, selected[j], placementsBeforeEdit[j], dirty, committed);
    // The host is told once for the whole selection, after the layers have received their reports,
    // and not at all for intermediate changes.
    if (committed)
        if (auto* h = host())
            h->documentLayerChanged();
}

// Works on the lists captured for the burst rather than on the current selection, so selecting
// something else before the timer fires does not change which stickers are reported. The downcast
// relies on the placements having come from getSelectedPlacements.
void SxLayerFunStuffPlacementTool::commitNudge(bool committed)
{
    std::vector<SxFunItem*> items;
    for (auto* placement : nudgePlacements)
        items.push_back(static_cast<SxFunItem*>(placement));
    const auto dirty = unionBoundsOf(items);
    for (size_t j = 0; j < items.size() && j < nudgeStartStates.size(); ++j)
        if (auto* owner = findCallbackOfItem(items[j]))
            owner->placementChanged(this, items[j], nudgeStartStates[j], dirty, committed);
    if (committed)
        if (auto* h = host())
            h->documentLayerChanged();
}

void SxLayerFunStuffPlacementTool::reportSingleSelection()
{
    const auto selected = getSelectedItems();
    if (selected.size() == 1)
        if (auto* owner = findCallbackOfItem(selected.front()))
            owner->selectionChanged(this, selected.front());
}

// Exactly one selected sticker shows the options; none or several hide them. Alpha 0 makes the
// component invisible without removing it.
void SxLayerFunStuffPlacementTool::followSelectionCount()
{
    const bool single = getSelectedItems().size() == 1;
    if (toolUIComponent != nullptr)
        toolUIComponent->setAlpha(single ? 1.0f : 0.0f);
    if (auto* h = host())
        if (h->usesToolBarLayout())
            h->rebuildToolRow(single ? 1 : 0, single);
}

// The layer argument is ignored; the whole stack is read again and the held pointers are compared
// with it by address, without following them. Clearing must stay ahead of the repaint and the
// group box, which use the remaining items.
void SxLayerFunStuffPlacementTool::layerChanged(Layer*)
{
    // Layers may have been removed with their items: forget what is gone
    // before anything reads it.
    const auto all = collectAllItems();
    const auto listed = [&all](const SxPlacement* p) {
        return p != nullptr && std::find(all.begin(), all.end(), p) != all.end();
    };
    if (!listed(pressedItem))
        pressedItem = nullptr;
    if (!listed(hoveredItem))
        hoveredItem = nullptr;
    if (!listed(activeItem))
        activeItem = nullptr;
    if (!listed(hoverItem))
        hoverItem = nullptr;
    if (!listed(hoveredPlacement))
        hoveredPlacement = nullptr;
    std::vector<SxPlacement*> keptItems;
    std::vector<SxPlacement> keptStates;
    // An item and its start state are kept or dropped together, since commitNudge matches them by
    // index. If B goes from A, B, C, the lists become A, C with the first and third states.
    for (size_t j = 0; j < nudgePlacements.size(); ++j)
        if (listed(nudgePlacements[j]) && j < nudgeStartStates.size())
        {
            keptItems.push_back(nudgePlacements[j]);
            keptStates.push_back(nudgeStartStates[j]);
        }
    nudgePlacements = keptItems;
    nudgeStartStates = keptStates;

    repaintView();
    followSelectionCount();
    rebuildGroupBox();
}

void SxLayerFunStuffPlacementTool::setActive(bool shouldBeActive)
{
    SxPlacementTool::setActive(shouldBeActive);
    // The selection lives in the layer stack and may have changed since the box was last computed,
    // so it is rebuilt on switching on as well as off.
    rebuildGroupBox();
    if (shouldBeActive)
        reportSingleSelection();
}

void SxLayerFunStuffPlacementTool::buttonClicked(juce::Button* button)
{
    // The button is recognised by its component name, so renaming it elsewhere would send the
    // click to the base class instead.
    if (button != nullptr && button->getName() == "resetToolButton")
        resetSelectedItems();
    else
        SxPlacementTool::buttonClicked(button);
}

//==== Drawing =======================================================================

void SxLayerFunStuffPlacementTool::drawItemFrame(juce::Graphics& g, const SxFloatRect& area, SxFunItem* item,
                                                 bool selectedStyle, bool edgeHandles, bool locked, float alpha)
{
    if (item != nullptr)
        drawFrame(g, area, *item, selectedStyle, edgeHandles, locked, alpha);
}

// Strokes a wide dark outline first and a narrower light one over it, so the frame shows on bright
// and dark images alike. For a hovered sticker with alpha 0.65 the dark stroke gets 45 * 0.65, cut
// to 29, and the light one 165. Only the selected style goes on to draw handles. It takes a plain
// placement so that the group box can share it with stickers.
void SxLayerFunStuffPlacementTool::drawFrame(juce::Graphics& g, const SxFloatRect& area, SxPlacement& placement,
                                             bool selectedStyle, bool edgeHandles, bool locked, float alpha)
{
    placement.update();
    SxStrokePoint c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = toView(placement.getHandlePoint(k));
    // Locked stickers get a darker grey frame.
    const juce::uint8 e = locked ? 140 : 200;
    g.setColour(juce::Colour(0, 0, 0).withAlpha(alphaByte((selectedStyle ? 100.0f : 45.0f) * alpha)));
    g.strokePath(outlineOf(c), juce::PathStrokeType(3.0f));
    g.setColour(juce::Colour(e, e, e).withAlpha(alphaByte(255.0f * alpha)));
    g.strokePath(outlineOf(c), juce::PathStrokeType(selectedStyle ? 2.0f : 1.0f));
    if (!selectedStyle)
        return;
    for (const auto& corner : c)
        drawHandleDisc(g, corner);
    drawHandleDisc(g, toView(placement.center));
    if (edgeHandles)
        drawSideHandles(g, area, &placement);
}

void SxLayerFunStuffPlacementTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& area)
{
    if (!paintsWhileRendering)
        if (auto* h = host(); h != nullptr && h->isRenderInProgress())
            return;
    const auto all = collectAllItems();
    const auto selected = getSelectedItems();
    // Frames of unselected stickers are drawn first, so that those of the selection end up on top
    // where they overlap.
    for (auto* item : all)
    {
        item->update();
        if (isOnSelectedLayer(item))
            continue;
        // The hover frame is left out when all items are framed anyway, otherwise the two
        // translucent outlines would add up on the hovered sticker.
        if (item == hoveredItem && !framesAllItems && framesHoveredItem && pointerOverView)
            drawItemFrame(g, area, item, false, false, item->isCurrentlyLocked, 0.65f);
        if (framesAllItems)
            drawItemFrame(g, area, item, false, false, item->isCurrentlyLocked, 0.5f);
    }
    // With several selected, members get only thin frames and the handles belong to the group box,
    // matching pressGroup, which tests the box and not the single stickers' handles or buttons.
    if (selected.size() >= 2)
    {
        for (auto* item : selected)
            drawItemFrame(g, area, item, false, false, item->isCurrentlyLocked, 0.5f);
        drawFrame(g, area, groupBox, true, false, false, 1.0f);
    }
    else
    {
        for (auto* item : selected)
        {
            drawItemFrame(g, area, item, true, item->isFreeFormAspect, item->isCurrentlyLocked, 1.0f);
            drawItemButtons(g, item);
        }
    }
    if (dragMode == dragMarquee)
        paintMarquee(g);
}

//==== Pointer =======================================================================

bool SxLayerFunStuffPlacementTool::hitTestPlacements(SxStrokePoint imagePoint)
{
    // Locked stickers and those on hidden layers count as hits too. A press on one therefore does
    // not start a rubber band, although visibleItemAt may then refuse to select it.
    for (auto* item : collectAllItems())
    {
        item->update();
        if (item->contains(imagePoint))
            return true;
    }
    // The group box, or the one selected item's corners, edges and body.
    return SxPlacementTool::hitTestPlacements(imagePoint);
}

// Searches from the top down and returns the first unlocked match, so an unlocked sticker wins
// even when a locked one covers it. The topmost locked match is only remembered for the end.
// Presses pass false for lockedToo and hovering passes true, so a locked sticker can be framed but
// not picked.
SxFunItem* SxLayerFunStuffPlacementTool::visibleItemAt(const std::vector<SxFunItem*>& all, const SxStrokePoint& p,
                                                bool lockedToo)
{
    SxFunItem* lockedHit = nullptr;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
    {
        auto* item = *it;
        item->update();
        if (!item->contains(p) || !isOnVisibleLayer(item))
            continue;
        if (!item->isCurrentlyLocked)
            return item;
        if (lockedHit == nullptr)
            lockedHit = item;
    }
    return lockedToo ? lockedHit : nullptr;
}

// Only changes the selection and leaves dragMode alone. In a press that reaches this point the
// mode is still idle, so picking a sticker does not move it; that takes another press.
void SxLayerFunStuffPlacementTool::searchAndSelect(const std::vector<SxFunItem*>& all, bool ctrlHeld)
{
    if (auto* item = visibleItemAt(all, pressImagePoint, false))
    {
        selectItemLayer(item, ctrlHeld);
    }
    else
    {
        pressedItem = nullptr;
        selectItemLayer(nullptr, ctrlHeld);
    }
    repaintView();
}

void SxLayerFunStuffPlacementTool::canvasMouseDown(const juce::MouseEvent& e)
{
    // The burst's start states are still waiting for their commit, so no new edit may begin on top
    // of them. timerCallback clears the flag.
    if (nudgeActive)
    {
        // An open arrow-key burst finishes first.
        dragMode = dragIdle;
        return;
    }
    // Each press chooses its Shift axis anew.
    axisLock = 0;
    const int held = heldPointerCount();
    if (held == 2)
    {
        // Stays set until the last pointer is lifted, so the finger left over from a pinch cannot
        // begin to drag a sticker.
        pinchActive = true;
        SxTool::canvasMouseDown(e);
    }
    if (held != 1 || pinchActive)
    {
        bandStart = lastPoint;
        return;
    }
    dragMode = dragIdle;
    // The copies are made before the press can change the selection. A press that picks or toggles
    // something leaves dragMode idle, so copies that no longer match the selection are not
    // committed on release.
    placementsBeforeEdit.clear();
    for (auto* item : getSelectedItems())
        placementsBeforeEdit.push_back(*item);
    const auto all = collectAllItems();
    if (all.empty())
        return;
    const bool ctrlHeld = e.mods.isCommandDown();
    // Both forms of the press are kept: distances to handles are compared in view pixels, so the
    // grab radius is the same at any zoom, while containment and movement use image coordinates.
    pressViewPoint = sxPlainPoint((float)e.x, (float)e.y);
    pointerViewPoint = pressViewPoint;
    pressImagePoint = toImage(pressViewPoint);
    lastPoint = pressImagePoint;
    bandStart = pressImagePoint;

    if (marqueeEnabled && !hitTestPlacements(pressImagePoint))
    {
        dragMode = dragMarquee;
        marqueeAnchor = pressImagePoint;
        marqueeCorner = pressImagePoint;
        return;
    }
    const auto selected = getSelectedItems();
    if (selected.size() >= 2 && !ctrlHeld)
    {
        pressGroup(all, ctrlHeld);
    }
    else if (ctrlHeld && !selected.empty())
    {
        // Ctrl looks among the selected stickers before searching the stack, so it deselects a
        // selected sticker under the pointer even if an unselected one lies above it.
        SxFunItem* toggled = nullptr;
        for (auto* item : selected)
            if (!item->isCurrentlyLocked && item->contains(pressImagePoint) && isOnVisibleLayer(item))
            {
                toggled = item;
                break;
            }
        if (toggled != nullptr)
            selectItemLayer(toggled, true);
        else
            searchAndSelect(all, ctrlHeld);
    }
    else if (selected.size() == 1)
    {
        pressSingle(selected.front(), all, ctrlHeld);
    }
    else
    {
        searchAndSelect(all, ctrlHeld);
    }

    if (pressedItem != nullptr && (isCornerMode(dragMode) || dragMode == dragMove || isEdgeMode(dragMode)))
        if (canvasView != nullptr)
            renderRegion(canvasView->getImageBounds(), true);
}

// Corners come first, then the body of the box, and a press outside both falls back to selecting
// by the stickers. The caller guarantees at least two selected items, so front() is valid here.
void SxLayerFunStuffPlacementTool::pressGroup(const std::vector<SxFunItem*>& all, bool ctrlHeld)
{
    groupBox.update();
    groupBoxPrevious = groupBox;
    groupBoxAtPress = groupBox;
    SxStrokePoint c[4];
    float nearest = 5000.0f;
    for (int k = 0; k < 4; ++k)
    {
        c[k] = toView(groupBox.getHandlePoint(k));
        nearest = std::min(nearest, c[k].getDistanceFrom(pressViewPoint));
    }
    // On a small box the corner radii can cover the whole area. Letting the centre compete keeps
    // it movable: in a 20 by 20 box, a press on the centre makes nearest 0, the corners at about
    // 14 lose, and the press becomes a move.
    if (c[0].getDistanceFrom(c[3]) < 50.0f)
        nearest = std::min(nearest, toView(groupBox.center).getDistanceFrom(pressViewPoint));
    for (int k : {0, 2, 3, 1})
    {
        const float d = c[k].getDistanceFrom(pressViewPoint);
        if (d < hitRadius && d <= nearest)
        {
            dragMode = k;
            // x is passed before y, so the angle is measured from the downward axis. Code that
            // turns the box from startAngle has to use the same argument order.
            startAngle = std::atan2(pressImagePoint.x - groupBox.center.x, pressImagePoint.y - groupBox.center.y);
            lastRadius = pressImagePoint.getDistanceFrom(groupBox.center);
            startOrientation = (float)groupBox.orientation;
            pressedItem = getSelectedItems().front();
            return;
        }
    }
    if (groupBox.contains(pressImagePoint))
    {
        dragMode = dragMove;
        // For a group, the pointer position itself is stored, because moveGroup works with the
        // step since the last event.
        lastPoint = pressImagePoint;
        pressedItem = getSelectedItems().front();
        return;
    }
    searchAndSelect(all, ctrlHeld);
}

// Decides what a press near the one selected sticker means, in the order corners, edge handles,
// buttons, body. What fits none of these goes to searchAndSelect and may pick another sticker.
void SxLayerFunStuffPlacementTool::pressSingle(SxFunItem* item, const std::vector<SxFunItem*>& all, bool ctrlHeld)
{
    pressedItem = item;
    item->update();
    // moveSingle takes the fixed coordinate of a Shift move from this copy, and the release
    // compares against it to tell a click from a move.
    editedAtPress = *item;
    SxStrokePoint c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = toView(item->getHandlePoint(k));
    const auto centre = toView(item->center);
    // Edge middles: top, bottom, left, right.
    const SxStrokePoint edges[4] = {midPoint(c[0], c[2]), midPoint(c[1], c[3]), midPoint(c[0], c[1]),
                                    midPoint(c[2], c[3])};
    const auto distance = [this](const SxStrokePoint& v) { return v.getDistanceFrom(pressViewPoint); };
    const bool freeForm = item->isFreeFormAspect && sideHandlesEnabled;
    const bool room = hasRoomForButtons(item);
    const float dClose = distance(getItemButtonPosition(item, 34.0f, 0));
    const float dEdit = distance(getItemButtonPosition(item, 34.0f, 1));
    const float dClone = distance(getItemButtonPosition(item, 34.0f, 2));
    const float dReset = distance(getItemButtonPosition(item, 34.0f, 4));

    // Collects the distance of the closest target, and a handle is taken only if nothing is
    // closer. Edge middles count even if the sticker is not free-form, so a press closer to one of
    // them than to a corner does not start a corner drag.
    float nearest = std::min(5000.0f, dClose);
    bool cornerNear = false;
    for (const auto& corner : c)
    {
        nearest = std::min(nearest, distance(corner));
        cornerNear = cornerNear || distance(corner) < hitRadius;
    }
    bool edgeNear = false;
    for (const auto& edge : edges)
    {
        nearest = std::min(nearest, distance(edge));
        edgeNear = edgeNear || (freeForm && distance(edge) < hitRadius);
    }
    if (c[0].getDistanceFrom(c[3]) < 50.0f)
        nearest = std::min(nearest, distance(centre));
    // The close and reset buttons work at any size; edit, lock and clone need a top edge long
    // enough to hold them. Without this test, a button lying outside the frame would be treated as
    // a press on empty space.
    const bool buttonNear = (item->closeButton && dClose < hitRadius) ||
                            (room && (item->editButton || item->lockButton) && dEdit < hitRadius) ||
                            (room && item->cloneButton && dClone < hitRadius) ||
                            (item->resetButton && dReset < hitRadius);
    if (!cornerNear && !edgeNear && !buttonNear && !item->contains(pressImagePoint))
    {
        searchAndSelect(all, ctrlHeld);
        return;
    }

    // A locked sticker skips its handles but can still reach the button tests below, which is how
    // it gets unlocked.
    if (!item->isCurrentlyLocked)
    {
        const int cornerOrder[4] = {0, 2, 3, 1};
        for (int k : cornerOrder)
            if (distance(c[k]) < hitRadius && distance(c[k]) <= nearest)
            {
                dragMode = k;
                break;
            }
        const int edgeModes[4] = {dragTop, dragBottom, dragLeft, dragRight};
        // The idle check stops the loop at the first match and also keeps an edge from replacing a
        // corner chosen above.
        for (int s = 0; s < 4 && dragMode == dragIdle && freeForm; ++s)
            if (distance(edges[s]) < hitRadius && distance(edges[s]) <= nearest)
                dragMode = edgeModes[s];
        if (dragMode != dragIdle)
        {
            startAngle = std::atan2(pressImagePoint.x - item->center.x, pressImagePoint.y - item->center.y);
            lastRadius = pressImagePoint.getDistanceFrom(item->center);
            startOrientation = (float)item->orientation;
            return;
        }
    }
    // Edit and lock share position 1, and edit is tested first, so it wins if a sticker has both
    // flags.
    if (item->closeButton && dClose < hitRadius && dClose <= nearest)
        dragMode = dragCloseButton;
    else if (item->editButton && dEdit < hitRadius && room)
        dragMode = dragEditButton;
    else if (item->cloneButton && dClone < hitRadius && room)
        dragMode = dragCloneButton;
    else if (item->lockButton && dEdit < hitRadius && room)
        dragMode = dragLockButton;
    else if (dReset < hitRadius && (item->isCurrentlyLocked || item->resetButton))
    {
        // On a locked sticker the reset position does not reset; the press looks for an unlocked
        // sticker there instead.
        if (item->isCurrentlyLocked)
            searchAndSelect(all, ctrlHeld);
        else
            dragMode = dragResetButton;
    }
    else if (item->isCurrentlyLocked || !item->contains(pressImagePoint))
        searchAndSelect(all, ctrlHeld);
    else
    {
        dragMode = dragMove;
        // The offset from the centre is kept so that the sticker does not jump to the pointer.
        // Pressing at (110, 90) on a centre of (100, 80) stores (10, 10), and dragging to (150,
        // 95) then puts the centre at (140, 85).
        lastPoint = sxPlainPoint(pressImagePoint.x - item->center.x, pressImagePoint.y - item->center.y);
    }
}

void SxLayerFunStuffPlacementTool::moveSingle(SxFunItem* item, const SxStrokePoint& p, bool shiftHeld)
{
    auto centre = sxPlainPoint(p.x - lastPoint.x, p.y - lastPoint.y);
    if (shiftHeld)
    {
        const float dx = std::abs(centre.x - editedAtPress.center.x);
        const float dy = std::abs(centre.y - editedAtPress.center.y);
        // Movement stays free until one direction has covered 10 image pixels, and the larger one
        // then wins until the next press. Offsets of 12 and 4 choose horizontal, and the centre
        // returns to its starting y.
        if (axisLock == 0 && (dx >= 10.0f || dy >= 10.0f))
            axisLock = dx > dy ? 1 : 2;
        if (axisLock == 1)
            centre.y = editedAtPress.center.y;
        else if (axisLock == 2)
            centre.x = editedAtPress.center.x;
    }
    // Without a canvas view both sizes are 0, so the range test fails and the centre is left
    // unchanged.
    const float width = canvasView != nullptr ? (float)canvasView->getImageWidth() : 0.0f;
    const float height = canvasView != nullptr ? (float)canvasView->getImageHeight() : 0.0f;
    // A centre off the image is refused: the sticker stays where it was.
    if (centre.x > 0.0f && centre.x <= width && centre.y > 0.0f && centre.y <= height)
        item->center = centre;
    item->update();
}

// Adds the step since the last event to each member, so distances within the group are preserved.
// Unlike moveSingle, it does not hold the centres inside the image.
void SxLayerFunStuffPlacementTool::moveGroup(const std::vector<SxFunItem*>& selected, const SxStrokePoint& p,
                                             bool shiftHeld)
{
    float dx = p.x - lastPoint.x;
    float dy = p.y - lastPoint.y;
    if (shiftHeld)
    {
        // The axis is chosen from the total distance since the press, because single steps are
        // often too short to reach 10 pixels.
        const float fx = std::abs(p.x - bandStart.x);
        const float fy = std::abs(p.y - bandStart.y);
        if (axisLock == 0 && (fx >= 10.0f || fy >= 10.0f))
            axisLock = fx > fy ? 1 : 2;
        // Before the axis was settled the stickers may have drifted a few pixels the other way;
        // this puts that coordinate back to its value at the press. It depends on the copies
        // having the same order as selected.
        for (size_t j = 0; j < selected.size() && j < placementsBeforeEdit.size() && axisLock != 0; ++j)
        {
            if (axisLock == 1)
                selected[j]->center.y = placementsBeforeEdit[j].center.y;
            else
                selected[j]->center.x = placementsBeforeEdit[j].center.x;
        }
        if (axisLock == 1)
            dy = 0.0f;
        else if (axisLock == 2)
            dx = 0.0f;
    }
    for (auto* item : selected)
    {
        item->center = sxPlainPoint(item->center.x + dx, item->center.y + dy);
        item->update();
    }
    groupBox.center = sxPlainPoint(groupBox.center.x + dx, groupBox.center.y + dy);
    groupBox.update();
    // The next event measures from here. Leaving the old point would apply the same distance again
    // with each event.
    lastPoint = p;
}

void SxLayerFunStuffPlacementTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    if (dragMode == dragMarquee)
    {
        SxPlacementTool::canvasMouseDrag(e);
        return;
    }
    const int held = heldPointerCount();
    if (held == 2)
    {
        SxTool::canvasMouseDrag(e);
        return;
    }
    // Compares by number: dragEditButton and the modes above it, including lock and reset, belong
    // to buttons, which act on release and do not drag.
    if (held != 1 || pinchActive || dragMode == dragIdle || dragMode >= dragEditButton)
        return;
    const auto selected = getSelectedItems();
    if (selected.empty())
        return;
    pressedItem = selected.front();
    // Taken before the items change and joined with the new bounds below, so the area the stickers
    // have left is rendered again too.
    const auto old = unionBoundsOf(selected);
    const auto p = toImage(sxPlainPoint((float)e.x, (float)e.y));
    const bool shiftHeld = e.mods.isShiftDown();

    if (dragMode == dragMove)
    {
        if (selected.size() == 1)
            moveSingle(selected.front(), p, shiftHeld);
        else
            moveGroup(selected, p, shiftHeld);
        if (notifiesWhileDragging)
            commitSelectedItems(false);
    }
    else if (isCornerMode(dragMode) && selected.size() >= 2)
    {
        // The group box turns and scales about its centre and carries the
        // stickers with it; it renders its own region.
        SxPlacementTool::canvasMouseDrag(e);
        return;
    }
    else if (isCornerMode(dragMode))
    {
        turnAndScaleItem(selected.front(), p, lastRadius, shiftHeld);
        selected.front()->update();
    }
    else if (isEdgeMode(dragMode) && selected.size() == 1)
    {
        selected.front()->dragHandle(edgeHandleOf(dragMode), p, shiftHeld, false, sxPlainPoint(50.0f, 50.0f));
        selected.front()->update();
    }
    else
    {
        return;
    }
    auto dirty = unionBoundsOf(selected);
    dirty.unionWith(old);
    const bool wide = selected.size() >= 2 || selected.front()->isFreeFormAspect;
    // The margin is meant in view pixels while the rectangle is in image pixels, hence the
    // division: 25 at zoom 2 adds 12.5 image pixels, and 95 at zoom 0.5 adds 190.
    dirty.expand((wide ? 95.0f : 25.0f) / zoom());
    renderRegion(dirty, true);
}

void SxLayerFunStuffPlacementTool::canvasMouseUp(const juce::MouseEvent& e)
{
    followSelectionCount();
    const bool ctrlHeld = e.mods.isCommandDown();
    if (dragMode == dragMarquee)
    {
        // A plain band replaces the selection; with Ctrl held the earlier selection stays and the
        // band adds to it.
        if (!ctrlHeld)
            selectItemLayer(nullptr, false);
        const auto band = marqueeSpan();
        for (auto* item : collectAllItems())
        {
            item->update();
            // A layer holding two stickers in the band is added once, not
            // toggled back off by its second sticker.
            if (item->intersectsRect(band) && !isOnSelectedLayer(item))
                selectItemLayer(item, true);
        }
        // Must precede the repaint, since paintCanvasOverlay draws the band for as long as this
        // mode is set.
        dragMode = dragIdle;
        followSelectionCount();
        repaintView();
        if (canvasView != nullptr)
            renderRegion(canvasView->getImageBounds(), false);
        return;
    }
    const int held = heldPointerCount();
    if (held == 0 && !pinchActive)
    {
        const auto selected = getSelectedItems();
        pressedItem = selected.empty() ? nullptr : selected.front();
        // Buttons act only if the pointer was not dragged between press and release, so dragging
        // away from one cancels it.
        const bool click = !e.mouseWasDraggedSinceMouseDown();
        const auto renderAll = [this]() {
            if (canvasView != nullptr)
                renderRegion(canvasView->getImageBounds(), false);
        };
        if (dragMode == dragCloseButton && click)
            removeSelectedItems();
        else if (dragMode == dragEditButton && click && selected.size() == 1)
            selected.front()->showEditor();
        else if (dragMode == dragResetButton && click)
            resetSelectedItems();
        else if (dragMode == dragLockButton && click && pressedItem != nullptr)
        {
            pressedItem->toggleLocked();
            repaintView();
        }
        else if (dragMode == dragMove && selected.size() == 1)
        {
            auto* item = selected.front();
            // A click that left the centre within 5 image pixels of its start opens the inline
            // editor and records no change. A real drag is committed even if it ends where it
            // began.
            if (click && item->center.getDistanceFrom(editedAtPress.center) <= 5.0f)
                item->showInlineEditor(e);
            else
                commitSelectedItems(true);
            renderAll();
        }
        else if (dragMode == dragMove && selected.size() >= 2)
        {
            // The first sticker stands for the group, as all members receive the same steps. A
            // move of 2 image pixels or less is taken for a click and not reported.
            if (!placementsBeforeEdit.empty() &&
                selected.front()->center.getDistanceFrom(placementsBeforeEdit.front().center) > 2.0f)
                commitSelectedItems(true);
            renderAll();
        }
        else if ((isCornerMode(dragMode) || isEdgeMode(dragMode)) && !selected.empty())
        {
            commitSelectedItems(true);
            renderAll();
        }
    }
    else if (held == 1)
    {
        SxTool::canvasMouseUp(e);
    }
    // Cleared only when no pointer is left, which ends the block that canvasMouseDown set up for a
    // pinch.
    if (held == 0)
        pinchActive = false;
    dragMode = dragIdle;
}

void SxLayerFunStuffPlacementTool::canvasMouseMove(const juce::MouseEvent& e)
{
    const auto all = collectAllItems();
    if (all.empty())
        return;
    pointerViewPoint = sxPlainPoint((float)e.x, (float)e.y);
    lastPoint = toImage(pointerViewPoint);
    auto* previous = hoveredItem;
    // Locked stickers are included here, so they show a hover frame even though a press will not
    // select them.
    hoveredItem = visibleItemAt(all, lastPoint, true);
    if (hoveredItem == previous)
        return;
    // Only the sticker just left and the one just entered need repainting, and nothing is drawn
    // while the pointer stays on the same one.
    SxFloatRect dirty;
    if (previous != nullptr)
        dirty.unionWith(previous->getBounds());
    if (hoveredItem != nullptr)
        dirty.unionWith(hoveredItem->getBounds());
    if (dirty.isEmpty())
        return;
    dirty.expand(5.0f * zoom());
    repaintImageRect(dirty);
}

void SxLayerFunStuffPlacementTool::canvasMouseEnter(const juce::MouseEvent&)
{
    // Allows the hover frame. hoveredItem keeps its value when the pointer leaves, so this flag is
    // what hides the frame outside the view.
    pointerOverView = true;
    repaintView();
}

void SxLayerFunStuffPlacementTool::canvasMouseExit(const juce::MouseEvent&)
{
    pointerOverView = false;
    repaintView();
}

//==== Keys ==========================================================================

bool SxLayerFunStuffPlacementTool::canvasKeyPressed(const juce::KeyPress& key)
{
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        // Removal goes through the panel's selected rows instead of removeSelectedItems. The key
        // is reported as unhandled in either case.
        if (layerController != nullptr)
            layerController->removeSelectedLayerRows();
        return false;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    // The direction serves only to recognise arrow keys; the base class receives the key itself
    // and works out the step.
    if (!arrowKeyDirection(code, dx, dy))
        return false;
    // The placement tool's burst: one pixel per press, five after twenty,
    // over the selected stickers (getSelectedPlacements).
    const bool handled = SxPlacementTool::canvasKeyPressed(key);
    if (notifiesWhileDragging && nudgeActive)
        commitNudge(false);
    return handled;
}

bool SxLayerFunStuffPlacementTool::canvasKeyStateChanged(bool isKeyDown)
{
    return SxPlacementTool::canvasKeyStateChanged(isKeyDown);
}

void SxLayerFunStuffPlacementTool::timerCallback(int timerID)
{
    if (timerID != nudgeTimerId)
    {
        SxFunStuffPlacementTool::timerCallback(timerID);
        return;
    }
    // The timer would otherwise keep repeating; one firing ends the burst.
    stopTimer(timerID);
    if (!nudgeActive)
        return;
    nudgeActive = false;
    // layerChanged may have emptied the list if the nudged stickers' layers were removed before
    // the timer fired; there is then nothing to report.
    if (!nudgePlacements.empty())
    {
        commitNudge(true);
        std::vector<SxFunItem*> items;
        for (auto* placement : nudgePlacements)
            items.push_back(static_cast<SxFunItem*>(placement));
        renderRegion(unionBoundsOf(items), false);
    }
    // Cleared last, because both the commit and the final render read these lists.
    nudgePlacements.clear();
    nudgeStartStates.clear();
}
