/*
 * Draws the frames, handles and buttons of an owner's stickers and turns presses and drags on them
 * into selection, placement changes and button actions. A press picks one dragMode and records the
 * starting placement, angle and distance; drag steps read those values, and the release commits
 * the change or runs the button. The items belong to the owner behind funCallback, so activeItem
 * and hoverItem are plain pointers that forgetItem must clear before an item is deleted. List
 * order is stacking order: the last item is searched first and so counts as topmost. Button hit
 * tests and button drawing both rest on getButtonPosition.
 */
#include <map>
#include "extras/tools/SxFunStuffPlacementTool.h"

#include <algorithm>
#include <cmath>

#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
float distance(const SxStrokePoint& a, const SxStrokePoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The amount is a distance only if direction has length 1; both callers' directions, the edge
// vector and the sine/cosine pair, keep to that.
SxStrokePoint offsetBy(const SxStrokePoint& p, const SxStrokePoint& direction, float amount)
{
    return SxStrokePoint(p.x + direction.x * amount, p.y + direction.y * amount);
}

// Gives -1 for a null item as well as for one not in the list, so callers can treat both as no
// selection.
int indexIn(const std::vector<SxFunItem*>& list, const SxFunItem* item)
{
    const auto it = std::find(list.begin(), list.end(), item);
    return item == nullptr || it == list.end() ? -1 : (int)(it - list.begin());
}

// Grey for a locked item, white otherwise.
juce::uint8 frameValue(const SxFunItem* item)
{
    return item->isCurrentlyLocked ? 150 : 255;
}
} // namespace

SxFunStuffPlacementTool::SxFunStuffPlacementTool(const juce::String& name, const juce::Image& normalImage,
                                                 const juce::Image& hoverImage, const juce::Image& onImage)
    : SxPlacementTool(name, normalImage, hoverImage, onImage)
{
    dragMode = funNone;
    activeIndex = 0;
}

SxFunStuffPlacementTool::~SxFunStuffPlacementTool() = default;

// Returns a copy of the owner's vector, so a loop over it survives the owner reordering or
// shrinking its list, though not the deletion of an item. Code that must change the order or
// append calls getItems itself and works on the reference.
std::vector<SxFunItem*> SxFunStuffPlacementTool::items() const
{
    return funCallback != nullptr ? funCallback->getItems(const_cast<SxFunStuffPlacementTool*>(this))
                                  : std::vector<SxFunItem*>{};
}

// Compares addresses only. The owner must call it before the item is deleted, as later pointer
// events would otherwise use the stale activeItem or hoverItem.
void SxFunStuffPlacementTool::forgetItem(SxFunItem* item)
{
    if (item == nullptr)
        return;
    if (activeItem == item)
        activeItem = nullptr;
    if (hoverItem == item)
        hoverItem = nullptr;
}

bool SxFunStuffPlacementTool::rendersWhileEditing() const
{
    // Without an owner the answer is true, so rendering during a gesture is the default.
    return funCallback == nullptr || funCallback->shouldRenderWhileEditing();
}

//==== Selection ======================================================================================

void SxFunStuffPlacementTool::selectItem(SxFunItem* item)
{
    if (funCallback == nullptr)
        return;
    // The whole list is deselected before the new item is marked, which keeps a single selection;
    // a null item therefore just clears it.
    for (auto* each : funCallback->getItems(this))
    {
        each->update();
        each->isSelected = false;
    }
    if (item != nullptr)
        item->isSelected = true;
    // The index has to be known before bringSelectedToFront, which moves the entry it names and
    // then updates it.
    activeIndex = indexIn(funCallback->getItems(this), item);
    if (bringsSelectionToFront)
        bringSelectedToFront();
    // The owner is told last, when flags, index and order are final. An item that is not in the
    // list has index -1 and is reported as null.
    funCallback->selectionChanged(this, activeIndex == -1 ? nullptr : item);
}

void SxFunStuffPlacementTool::bringSelectedToFront()
{
    if (funCallback == nullptr)
        return;
    auto& list = funCallback->getItems(this);
    // Rejects an index of -1 or one left over from a longer list; with fewer than two items there
    // is nothing to reorder.
    if (activeIndex < 0 || activeIndex >= (int)list.size() || list.size() < 2)
        return;
    // Moves one entry to the end and keeps the others in order. With A B C D and activeIndex 1,
    // the range B C D becomes C D B, giving A C D B and index 3.
    std::rotate(list.begin() + activeIndex, list.begin() + activeIndex + 1, list.end());
    activeIndex = (int)list.size() - 1;
}

void SxFunStuffPlacementTool::sendSelectedToBack()
{
    if (funCallback == nullptr)
        return;
    auto& list = funCallback->getItems(this);
    if (activeIndex < 0 || activeIndex >= (int)list.size() || list.size() < 2)
        return;
    // The mirror case: with A B C D and activeIndex 2, the range A B C becomes C A B, giving C A B
    // D and index 0.
    std::rotate(list.begin(), list.begin() + activeIndex, list.begin() + activeIndex + 1);
    activeIndex = 0;
}

void SxFunStuffPlacementTool::setActive(bool shouldBeActive)
{
    SxPlacementTool::setActive(shouldBeActive);
    // A non-empty list also proves that funCallback is set, which the call in the loop below
    // relies on.
    const auto list = items();
    if (!shouldBeActive || list.empty())
        return;
    for (auto* item : list)
        if (item->isSelected)
        {
            // An existing selection is kept and only reported again, so the owner learns of it
            // without selectItem touching flags or order.
            funCallback->selectionChanged(this, item);
            return;
        }
    // With nothing selected, the first item of the list, the bottom one in stacking order, becomes
    // the selection.
    selectItem(list.front());
}

//==== Geometry =======================================================================================

bool SxFunStuffPlacementTool::hasRoomForSideButtons(SxFunItem* item, SxCanvasView* onView) const
{
    if (item == nullptr || onView == nullptr)
        return false;
    // Handles 0 and 2 are the ends of the edge that carries the buttons. The length is taken in
    // view pixels, so the same item can gain or lose its side buttons as the zoom changes.
    return distance(onView->imageToViewPoint(item->getHandlePoint(2)),
                    onView->imageToViewPoint(item->getHandlePoint(0))) >= sideButtonRoom;
}

SxStrokePoint SxFunStuffPlacementTool::getButtonPosition(SxFunItem* item, SxCanvasView* onView, float s,
                                                         int index) const
{
    if (item == nullptr || onView == nullptr)
        return {};
    SxStrokePoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = onView->imageToViewPoint(item->getHandlePoint(i));
    // The middle of the button edge; the unit vector u then runs from handle 0 towards handle 2,
    // so the row of buttons turns with the item.
    const SxStrokePoint m((p[0].x + p[2].x) * 0.5f, (p[0].y + p[2].y) * 0.5f);
    const float edge = distance(p[2], p[0]);
    // An edge of zero length has no direction; the horizontal fallback avoids a division by zero.
    const SxStrokePoint u = edge > 0.0f ? SxStrokePoint((p[2].x - p[0].x) / edge, (p[2].y - p[0].y) / edge)
                                        : SxStrokePoint(1.0f, 0.0f);
    return placeButtonOnEdge(*item, m, u, s, index, hasRoomForSideButtons(item, onView),
                             SxStrokePoint((p[1].x + p[3].x) * 0.5f, (p[1].y + p[3].y) * 0.5f));
}

SxStrokePoint SxFunStuffPlacementTool::placeButtonOnEdge(const SxFunItem& item, const SxStrokePoint& m,
                                                         const SxStrokePoint& u, float s, int index, bool room,
                                                         const SxStrokePoint& bottomMiddle)
{
    // Counts the places in the row: close has one in any case, clone may add one, and edit and
    // lock share one.
    const int n = 1 + (item.cloneButton ? 1 : 0) + (item.editButton || item.lockButton ? 1 : 0);
    switch (index)
    {
    case 0:
        // With two places the pair is centred on m. For s = 34 and a clone button, close sits at
        // -17 and clone at +17; with edit or lock instead, that button sits at -17 and close at
        // +17. Without room the side buttons are not shown, so close stays in the middle.
        if (n == 2 && room)
            return offsetBy(m, u, item.cloneButton ? -s * 0.5f : s * 0.5f);
        return m;
    case 1:
        // With three places the row is -34, 0, +34 for s = 34: edit or lock, close, clone. The
        // position is computed even if the item lacks the button, so callers must check the flags
        // and the room themselves.
        return offsetBy(m, u, n == 3 ? -s : -s * 0.5f);
    case 2:
        return offsetBy(m, u, n == 3 ? s : s * 0.5f);
    case 4:
        return bottomMiddle;
    default:
        return m;
    }
}

SxFunItem* SxFunStuffPlacementTool::itemAt(const SxStrokePoint& imagePoint) const
{
    // Walks from the end of the list, so the topmost item is met first. A locked hit is only
    // remembered while the search goes on, which lets an unlocked item win even when it lies under
    // a locked one.
    const auto list = items();
    SxFunItem* locked = nullptr;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        (*it)->update();
        if (!(*it)->contains(imagePoint))
            continue;
        if (!(*it)->isCurrentlyLocked)
            return *it;
        if (locked == nullptr)
            locked = *it;
    }
    return locked;
}

//==== Painting =======================================================================================

void SxFunStuffPlacementTool::drawItemOutline(juce::Graphics& g, SxFunItem* item, float width,
                                              juce::Colour colour) const
{
    // The handles are converted to view points before stroking, so the line width is in view
    // pixels and does not grow with the zoom.
    SxStrokePoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = toView(item->getHandlePoint(i));
    g.setColour(colour);
    g.strokePath(outlineOf(p), juce::PathStrokeType(width));
}

void SxFunStuffPlacementTool::turnAndScaleItem(SxFunItem* item, const SxStrokePoint& p, float& previousDistance,
                                               bool keepOrientation)
{
    // The arguments are x then y, so the angle is measured from the positive y axis. This matches
    // an orientation o whose downward direction is (sin o, cos o), as canvasMouseDown uses it.
    const float angle = std::atan2(p.x - item->center.x, p.y - item->center.y);
    // The shared corner step: ratio 1 after a step through the centre, no
    // shrinking below three handle radii on the longer side.
    const double factor = cornerFactor(distance(p, item->center), previousDistance, item->scale);
    // One factor for both axes keeps the item's proportions. Scaling builds up step by step
    // through previousDistance, whereas the rotation below is worked out afresh from the press.
    item->scale = SxStrokePoint((float)(item->scale.x * factor), (float)(item->scale.y * factor));
    // Adds the angle swept since the press to the starting orientation: starting at 0.2 with the
    // press at angle 0.5 and the pointer now at 0.8, the result is 0.2 - (0.5 - 0.8) = 0.5.
    if (!keepOrientation)
        item->orientation = (double)(startOrientation - (startAngle - angle));
}

SxStrokePoint SxFunStuffPlacementTool::itemButtonPosition(SxFunItem* item, int index)
{
    // The spacing of 34 view pixels is also written out in canvasMouseDown's hit tests; change
    // both together or presses will miss the drawn buttons.
    return getButtonPosition(item, canvasView, 34.0f, index);
}

bool SxFunStuffPlacementTool::itemHasButtonRoom(SxFunItem* item)
{
    return hasRoomForSideButtons(item, canvasView);
}

void SxFunStuffPlacementTool::drawItemButtons(juce::Graphics& g, SxFunItem* item)
{
    const bool room = itemHasButtonRoom(item);
    auto drawIcon = [&](const char* name, int index) {
        // The cache is static, so all tools share it and each picture is looked up once. An
        // invalid picture is kept too: it is skipped at each paint and not looked up again.
        static std::map<juce::String, juce::Image> pictures;
        auto found = pictures.find(name);
        if (found == pictures.end())
            found = pictures.emplace(name, sxInterfaceImage(name)).first;
        if (!found->second.isValid())
            return;
        const auto at = itemButtonPosition(item, index);
        // drawImage takes its opacity from the graphics context, so it is reset here rather than
        // inherited from earlier drawing.
        g.setOpacity(1.0f);
        g.drawImage(found->second,
                    juce::Rectangle<float>(at.x - 11.0f, at.y - 11.0f, (float)buttonSide, (float)buttonSide),
                    juce::RectanglePlacement::stretchToFit);
    };
    // Close and reset need no room on the edge: close falls back to the middle and reset sits on
    // the opposite edge. The side buttons are drawn only with room, the same condition the press
    // code applies.
    if (item->closeButton)
        drawIcon("butn_close", 0);
    if (room && item->cloneButton)
        drawIcon("butn_clone", 2);
    if (room && item->lockButton)
        drawIcon(item->isCurrentlyLocked ? "butn_lock" : "butn_unlock", 1);
    else if (room && item->editButton)
        drawIcon("butn_edit", 1);
    if (item->resetButton)
        drawIcon("butn_reset", 4);
}

void SxFunStuffPlacementTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea)
{
    auto* h = host();
    if (!drawsWhileRendering && h != nullptr && h->isRenderInProgress())
        return;
    const auto list = items();
    if (list.empty())
        return;

    // The selected item is set aside and drawn after the loop, so its frame, buttons and handles
    // lie over the other outlines.
    SxFunItem* selected = nullptr;
    for (auto* item : list)
    {
        item->update();
        if (item->isSelected)
        {
            selected = item;
            continue;
        }
        const auto v = frameValue(item);
        if (outlinesAllItems)
            drawItemOutline(g, item, 2.0f, juce::Colour(v, v, v));
        else if (item == hoverItem && outlinesHoveredItem)
            drawItemOutline(g, item, 1.1f, juce::Colour(v, v, v, (juce::uint8)150));
    }
    // The index is derived again from the selection flag at each paint that gets here, so it
    // follows an owner that has reordered its list. With nothing selected it becomes 0, not -1.
    activeIndex = selected != nullptr ? indexIn(list, selected) : 0;

    if (selected != nullptr)
    {
        const auto v = frameValue(selected);
        drawItemOutline(g, selected, 2.0f, juce::Colour(v, v, v));
        if (!cornersRotateAndScale)
            drawRotationHandle(g, imageArea, selected);
        drawItemButtons(g, selected);
        // Four corners and the centre. Each gets a grey disc of radius 8 and a lighter one of
        // radius 7 on top, which leaves a one-pixel rim visible on any picture.
        SxStrokePoint points[5];
        for (int i = 0; i < 4; ++i)
            points[i] = toView(selected->getHandlePoint(i));
        points[4] = toView(selected->center);
        g.setColour(juce::Colour(128, 128, 128));
        for (const auto& p : points)
            g.fillEllipse(p.x - 8.0f, p.y - 8.0f, 16.0f, 16.0f);
        g.setColour(juce::Colour(v, v, v));
        for (const auto& p : points)
            g.fillEllipse(p.x - 7.0f, p.y - 7.0f, 14.0f, 14.0f);
    }

    // The owner paints last, over the tool's own drawing, and is not called when its list is empty
    // because of the early return above.
    if (funCallback != nullptr)
        funCallback->paintOverlay(this, g, canvasView);
}

//==== Pointer ========================================================================================

void SxFunStuffPlacementTool::canvasMouseDown(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    // A second pointer turns the gesture into a pinch for the base tool. pinchActive stays set
    // until the last pointer is lifted, so the finger that remains cannot go on dragging an item.
    if (held == 2)
    {
        pinchActive = true;
        SxTool::canvasMouseDown(e);
        return;
    }
    if (held != 1 || pinchActive)
        return;
    dragMode = funNone;
    const auto list = items();
    if (list.empty())
        return;

    const SxStrokePoint P(e.position.x, e.position.y);
    pointerViewPoint = P;
    const auto p = toImage(P);
    dragAnchor = p;
    activeItem = nullptr;
    for (auto* item : list)
        if (item->isSelected)
        {
            activeItem = item;
            break;
        }

    const float z = zoom();
    bool resolved = false;
    // Selected items are tried first, because their handles and buttons can lie outside their own
    // area, where a plain containment search would not find them.
    for (auto* item : list)
    {
        if (!item->isSelected)
            continue;
        item->update();
        activeItem = item;
        // Keeps only the SxPlacement part of the item, as it was before the gesture. It is later
        // handed to the owner as the previous placement.
        editedAtPress = *item;
        float d[4];
        SxStrokePoint corner[4];
        for (int i = 0; i < 4; ++i)
        {
            corner[i] = toView(item->getHandlePoint(i));
            d[i] = distance(P, corner[i]);
        }
        const auto c = toView(item->center);
        const float dC = distance(P, c);
        const SxStrokePoint down((float)std::sin(item->orientation), (float)std::cos(item->orientation));
        // The rotation knob sits 25 view pixels beyond the bottom edge, along the item's own
        // downward direction. At zoom 2 and scale.y 100 it is 2 * 100 * 0.5 + 25 = 125 pixels from
        // the centre.
        const float dK = distance(P, offsetBy(c, down, z * item->scale.y * 0.5f + 25.0f));
        const float dClose = distance(P, getButtonPosition(item, canvasView, 34.0f, 0));
        const float dEdit = distance(P, getButtonPosition(item, canvasView, 34.0f, 1));
        const float dClone = distance(P, getButtonPosition(item, canvasView, 34.0f, 2));
        const float dReset = distance(P, getButtonPosition(item, canvasView, 34.0f, 4));
        const bool knob = !cornersRotateAndScale;
        const bool nearCorner = std::min({d[0], d[1], d[2], d[3]}) < hitRadius;
        // A broad first test that ignores button flags, room and lock; the chain below checks
        // those and may still end in funNone.
        const bool hit = nearCorner || dClose < hitRadius || dEdit < hitRadius || dClone < hitRadius ||
                         dReset < hitRadius || item->contains(p) || (knob && dK < hitRadius);
        if (!hit)
            continue;

        // Settles overlaps between corners and the close button: with a corner 12 pixels away and
        // close 9 away, close wins. nearest is a copy of one of these values, so the ==
        // comparisons below are exact.
        float nearest = std::min({5000.0f, d[0], d[2], d[1], d[3], dClose});
        // On a small item the corners' hit circles cover most of its area. Letting the centre
        // compete means a press closer to the centre than to the corners can still move the item
        // instead of scaling it.
        if (distance(corner[0], corner[3]) < 50.0f)
            nearest = std::min(nearest, dC);
        if (knob)
            nearest = std::min(nearest, dK);
        const bool room = hasRoomForSideButtons(item, canvasView);
        const bool cornerNearest = nearest == d[0] || nearest == d[1] || nearest == d[2] || nearest == d[3] ||
                                   (knob && nearest == dK);

        // Corners and knob come first, but only when one of them is nearest, and never on a locked
        // item, which can still be closed, edited, cloned or unlocked.
        if (!item->isCurrentlyLocked && (nearCorner || (knob && dK < hitRadius)) && cornerNearest)
        {
            dragMode = funCorner;
            // These values are the baseline for the drag steps: angle and orientation stay fixed
            // for the gesture, while lastCentreDistance moves on with the pointer.
            startAngle = std::atan2(p.x - item->center.x, p.y - item->center.y);
            lastCentreDistance = distance(p, item->center);
            startOrientation = (float)item->orientation;
            // Takes the first corner within the radius, in the order 0, 2, 3, 1. The value 4 means
            // the knob, reached only when no corner is in range.
            activeHandle = d[0] < hitRadius   ? 0
                           : d[2] < hitRadius ? 2
                           : d[3] < hitRadius ? 3
                           : d[1] < hitRadius ? 1
                                              : 4;
        }
        else if (item->closeButton && dClose < hitRadius && nearest == dClose)
            dragMode = funCloseButton;
        else if (dEdit < hitRadius && item->editButton && room)
            dragMode = funEditButton;
        else if (dClone < hitRadius && item->cloneButton && room)
            dragMode = funCloneButton;
        else if (dEdit < hitRadius && item->lockButton && room)
            dragMode = funLockButton;
        else if (dReset < hitRadius && item->resetButton && !item->isCurrentlyLocked)
            dragMode = funResetButton;
        else if (!item->isCurrentlyLocked && item->contains(p))
        {
            dragMode = funMove;
            // From here dragAnchor is the offset from the centre to the press, so the item does
            // not jump under the pointer. Pressing (120, 80) with the centre at (100, 70) stores
            // (20, 10); dragging to (150, 90) then puts the centre at (130, 80).
            dragAnchor = SxStrokePoint(p.x - item->center.x, p.y - item->center.y);
        }
        else
            dragMode = funNone; // a locked item's reset, or nothing of its own: the search below
        resolved = dragMode != funNone;
        break;
    }

    if (!resolved)
    {
        // dragMode is still funNone here, so the press that selects an item does not also drag it;
        // that takes another press. A press on empty canvas finds null and clears the selection.
        activeItem = itemAt(p);
        selectItem(activeItem);
        repaintView();
    }

    // Renders the full image once at the start of a move or corner drag; later steps render only
    // the changed area.
    if (activeItem != nullptr && (dragMode == funMove || dragMode == funCorner) && rendersWhileEditing() &&
        canvasView != nullptr)
        renderRegion(canvasView->getImageBounds(), true);
}

void SxFunStuffPlacementTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    if (held == 2)
    {
        SxTool::canvasMouseDrag(e);
        return;
    }
    if (held != 1 || pinchActive || dragMode == funNone || activeItem == nullptr || items().empty())
        return;

    auto* item = activeItem;
    const auto p = toImage(SxStrokePoint(e.position.x, e.position.y));
    const bool shift = e.mods.isShiftDown();
    item->update();
    // The bounds before the step, needed below so that the area the item leaves is redrawn too.
    const auto old = item->getBounds();
    auto turnedTo = [&] {
        const float angle = std::atan2(p.x - item->center.x, p.y - item->center.y);
        return (double)(startOrientation - (startAngle - angle));
    };

    if (dragMode == funMove)
    {
        const SxStrokePoint centre(p.x - dragAnchor.x, p.y - dragAnchor.y);
        const float w = canvasView != nullptr ? (float)canvasView->getImageWidth() : 0.0f;
        const float h = canvasView != nullptr ? (float)canvasView->getImageHeight() : 0.0f;
        // A centre outside the image is refused as a whole, not clamped per axis, so the item
        // stays at its last accepted place. Without a view both limits are 0 and nothing moves.
        if (centre.x > 0.0f && centre.x <= w && centre.y > 0.0f && centre.y <= h)
            item->center = centre;
    }
    else if (dragMode == funCorner && cornersRotateAndScale)
    {
        turnAndScaleItem(item, p, lastCentreDistance, shift);
    }
    else if (dragMode == funCorner)
    {
        // Without combined corners, handles 0 to 3 resize through dragHandle and only the knob,
        // handle 4, rotates.
        if (activeHandle < 4)
            item->dragHandle(activeHandle, p, shift, false, SxStrokePoint(hitRadius, hitRadius));
        else
            item->orientation = turnedTo();
    }
    else
    {
        return; // button modes move nothing
    }

    item->update();
    auto dirty = item->getBounds();
    dirty.unionWith(old);
    // The margin covers handles and buttons drawn outside the bounds, and more when the knob is in
    // use. It is given in view pixels and divided by the zoom: 75 at zoom 2 is 37.5 image pixels.
    dirty.expand((cornersRotateAndScale ? 25.0f : 75.0f) / zoom());
    if (funCallback != nullptr && notifiesWhileDragging)
        funCallback->placementChanged(this, item, editedAtPress, dirty, false);
    if (activeItem == nullptr)
        return; // the owner dropped it
    if (rendersWhileEditing())
        renderRegion(dirty, true);
    else
        repaintImageRect(dirty);
}

void SxFunStuffPlacementTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    // While another pointer is down, or after a pinch, the release commits nothing and triggers no
    // button. Only the last release ends the pinch state.
    if (held != 0 || pinchActive)
    {
        if (held == 1)
            SxTool::canvasMouseUp(e);
        if (held == 0)
            pinchActive = false;
        dragMode = funNone;
        return;
    }
    // Buttons act on release, and only if the pointer was not dragged, so sliding away from a
    // button cancels it.
    const bool click = !e.mouseWasDraggedSinceMouseDown();
    auto* item = activeItem;
    const auto wholeImage = canvasView != nullptr ? canvasView->getImageBounds() : SxFloatRect();

    if (item == nullptr || funCallback == nullptr)
    {
        dragMode = funNone;
        return;
    }
    switch (dragMode)
    {
    case funCloseButton:
        if (click)
        {
            // The owner may delete it: forgotten first.
            forgetItem(item);
            activeIndex = -1;
            // The local item pointer must not be used after this call, since the owner may have
            // deleted it.
            funCallback->closeRequested(item);
        }
        return;
    case funEditButton:
        if (click)
            item->showEditor();
        return;
    case funResetButton:
        if (click)
            funCallback->resetRequested(item);
        return;
    case funCloneButton:
        if (click)
        {
            // Cleared before copying so that the original does not stay selected next to its
            // clone; the clone's own flag is set after copyFrom, which would overwrite it.
            item->isSelected = false;
            SxFunItem* clone = item->createInstance();
            clone->copyFrom(*item);
            clone->isSelected = true;
            // The shift of 30 image pixels on both axes keeps the clone from hiding the original
            // exactly.
            clone->center = SxStrokePoint(clone->center.x + 30.0f, clone->center.y + 30.0f);
            clone->update();
            // The reference, not the copy from items(), is needed here: appending to it puts the
            // clone in the owner's list, and the owner is then responsible for deleting it.
            auto& list = funCallback->getItems(this);
            list.push_back(clone);
            activeIndex = (int)list.size() - 1;
            funCallback->selectionChanged(this, clone);
            // A clone has no earlier placement, so its own is passed as the previous one.
            funCallback->placementChanged(this, clone, *clone, clone->getBounds(), true);
            renderRegion(clone->getBounds(), false);
            if (auto* h = host())
                h->documentLayerChanged();
            repaintView();
        }
        return;
    case funLockButton:
        if (click)
        {
            item->toggleLocked();
            repaintView();
        }
        return;
    case funMove:
        // A click that left the centre within 10 image pixels of its place at the press opens the
        // inline editor instead of reporting a move. Anything else falls through to the commit.
        if (click && distance(item->center, editedAtPress.center) < 10.0f)
        {
            item->showInlineEditor(e);
            renderRegion(wholeImage, false);
            break;
        }
        [[fallthrough]];
    case funCorner:
        // The committed report carries the placement from the press, not from the last drag step,
        // so the owner sees the whole gesture as one change.
        funCallback->placementChanged(this, item, editedAtPress, item->getBounds(), true);
        renderRegion(wholeImage, false);
        break;
    default:
        break;
    }
    dragMode = funNone;
}

void SxFunStuffPlacementTool::canvasMouseMove(const juce::MouseEvent& e)
{
    if (items().empty())
        return;
    pointerViewPoint = SxStrokePoint(e.position.x, e.position.y);
    dragAnchor = toImage(pointerViewPoint);
    auto* now = itemAt(dragAnchor);
    // Most pointer moves stay over the same item or over none, so nothing is repainted until the
    // hovered item changes.
    if (now == hoverItem)
        return;
    SxFloatRect dirty;
    // Both the item left and the item entered are repainted, because the hover outline disappears
    // from one and appears on the other.
    if (hoverItem != nullptr)
        dirty = hoverItem->getBounds();
    if (now != nullptr)
        dirty.unionWith(now->getBounds());
    hoverItem = now;
    dirty.expand(5.0f * zoom());
    repaintImageRect(dirty);
}
