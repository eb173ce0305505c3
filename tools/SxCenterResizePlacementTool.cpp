/*
 * Turns pointer and arrow-key input into edits of one placement, editedPlacement, which points
 * into the client's list. A press chooses editMode and takes snapshots, drags change the placement
 * in place, and the release reports the whole edit against editedAtPress. Arrow keys follow the
 * same path, but their final report waits for a timer. Drag, release, key and timer code look the
 * pointer up in a freshly fetched list before using it, because the client may have dropped the
 * placement.
 */
#include "tools/SxCenterResizePlacementTool.h"

#include <cmath>

#include "tools/SxCanvasView.h"
#include "tools/SxPlacementToolCallback.h"

SxCenterResizePlacementTool::SxCenterResizePlacementTool(const juce::String& name, const juce::Image& normalImage,
                                                         const juce::Image& hoverImage, const juce::Image& onImage)
    : SxPlacementTool(name, normalImage, hoverImage, onImage)
{
}

SxCenterResizePlacementTool::~SxCenterResizePlacementTool()
{
    // A nudge report still waiting on the timer is dropped here, not sent.
    stopTimer(nudgeTimerId);
}

bool SxCenterResizePlacementTool::groupHandsOff()
{
    return groupEditing && getSelectedPlacements().size() >= 2;
}

void SxCenterResizePlacementTool::showStep(SxFloatRect dirty)
{
    if (callback == nullptr || callback->shouldRenderWhileEditing(this))
        renderRegion(dirty, true);
    else
        repaintImageRect(dirty);
}

void SxCenterResizePlacementTool::setActive(bool shouldBeActive)
{
    const auto list = fetchPlacements();
    // Cleared first so that an empty list leaves no pointer from an earlier activation.
    editedPlacement = nullptr;
    if (!list.empty())
    {
        editedPlacement = list.front();
        selectPlacement(list.front(), false);
    }
    SxPlacementTool::setActive(shouldBeActive);
}

void SxCenterResizePlacementTool::canvasMouseDown(const juce::MouseEvent& e)
{
    if (groupHandsOff())
    {
        SxPlacementTool::canvasMouseDown(e);
        return;
    }
    const int held = heldPointerCount();
    if (held == 2)
    {
        // Stays set until the last finger lifts, so the finger left over from a two-finger gesture
        // cannot start or continue an edit.
        twoFingerGesture = true;
        SxTool::canvasMouseDown(e);
        return;
    }
    if (held != 1 || twoFingerGesture)
        return;

    editMode = 0;
    keyNudgeActive = false;
    const auto list = fetchPlacements();
    if (list.empty())
        return;
    pressViewPoint = sxPlainPoint((float)e.x, (float)e.y);
    pressOffset = toImage(pressViewPoint);
    const auto press = pressOffset;

    // Selected placements are tried first, so a selected one can be grabbed even where another
    // lies over it.
    for (auto* p : list)
    {
        if (!p->isSelected)
            continue;
        p->update();
        editedPlacement = p;
        editedAtPress = *p;
        stepPrevious = *p;
        bool nearCorner = false;
        // Distances are taken in view pixels, which keeps the 15-pixel reach of a corner the same
        // at every zoom. Corners are tested before the inside, because their reach overlaps it.
        for (int k = 0; k < 4; ++k)
            if (toView(p->getHandlePoint(k)).getDistanceFrom(pressViewPoint) < 15.0f)
                nearCorner = true;
        if (nearCorner)
        {
            editMode = 2;
            // The arguments are x then y, so the angle is measured from the y axis.
            // canvasMouseDrag must use the same order, as only the difference between the two
            // angles counts.
            cornerAngle = std::atan2(press.x - p->center.x, press.y - p->center.y);
            cornerRadius = press.getDistanceFrom(p->center);
            cornerOrientation = (float)p->orientation;
            break;
        }
        if (p->contains(press))
        {
            editMode = 1;
            // Keeps the grabbed spot under the pointer: centre (100, 80) pressed at (110, 85)
            // stores (10, 5), and a drag to (130, 95) puts the centre at (120, 90).
            pressOffset = sxPlainPoint(press.x - p->center.x, press.y - p->center.y);
            break;
        }
    }

    if (editMode == 0)
    {
        bool found = false;
        // Walks backwards, so of overlapping placements the last in the list wins. The hit only
        // selects: editMode stays 0, and moving the placement takes another press.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
        {
            (*it)->update();
            if ((*it)->contains(press))
            {
                selectPlacement(*it, false);
                editedPlacement = *it;
                editedAtPress = **it;
                stepPrevious = **it;
                repaintView();
                found = true;
                break;
            }
        }
        if (!found && clickEmptyToggles)
        {
            editedPlacement = nullptr;
            selectPlacement(nullptr, false);
            repaintView();
        }
    }
    if (editedPlacement != nullptr)
    {
        editedPlacement->update();
        editedAtPress = *editedPlacement;
        stepPrevious = *editedPlacement;
    }
}

void SxCenterResizePlacementTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    if (groupHandsOff())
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
    if (held != 1 || twoFingerGesture || editMode == 0 || editedPlacement == nullptr)
        return;
    const auto list = fetchPlacements();
    if (list.empty() || indexOf(list, editedPlacement) < 0)
        return;
    auto* p = editedPlacement;
    const auto cur = toImage(sxPlainPoint((float)e.x, (float)e.y));
    p->update();
    // Taken before the change, so that the area the placement leaves is redrawn along with the one
    // it enters.
    const auto old = p->getBounds();

    if (editMode == 1)
    {
        const auto oldCentre = p->center;
        p->center = sxPlainPoint(cur.x - pressOffset.x, cur.y - pressOffset.y);
        if (keepCentreInImage && canvasView != nullptr)
        {
            const float w = (float)canvasView->getImageWidth();
            const float h = (float)canvasView->getImageHeight();
            // A step that takes the centre outside is refused on both axes, so the placement stops
            // instead of sliding along the edge. With a width of 400, x = 0 is refused and x = 400
            // is accepted.
            if (!(p->center.x > 0.0f && p->center.x <= w && p->center.y > 0.0f && p->center.y <= h))
                p->center = oldCentre;
        }
    }
    else
    {
        const float angle = std::atan2(cur.x - p->center.x, cur.y - p->center.y);
        // Rebuilt from the values at the press, so rounding does not add up over the steps.
        // Dragging from straight along +y (angle 0) to straight along +x (pi/2) adds pi/2. When
        // Shift is released in mid-drag, the placement takes the pointer's full angle at once.
        const float orientation = cornerOrientation - (cornerAngle - angle);
        const double factor = cornerFactor(cur.getDistanceFrom(p->center), cornerRadius, p->scale);
        // One factor for both axes keeps the ratio of the x and y scales.
        p->scale = sxPlainPoint((float)(p->scale.x * factor), (float)(p->scale.y * factor));
        if (!e.mods.isShiftDown())
            p->orientation = (double)orientation;
    }

    p->update();
    if (notifyDuringEdit)
        placementEdited(p, stepPrevious, false);
    stepPrevious = *p;
    auto dirty = p->getBounds();
    dirty.unionWith(old);
    // The margin is 25 view pixels expressed in image pixels: 50 at zoom 0.5.
    dirty.expand(25.0f / zoom());
    showStep(dirty);
}

void SxCenterResizePlacementTool::canvasMouseUp(const juce::MouseEvent& e)
{
    if (groupHandsOff())
    {
        SxPlacementTool::canvasMouseUp(e);
        return;
    }
    const int held = heldPointerCount();
    if (held == 0 && !twoFingerGesture)
    {
        if ((editMode == 1 || editMode == 2) && editedPlacement != nullptr &&
            indexOf(fetchPlacements(), editedPlacement) >= 0)
        {
            // Runs for a press and release without a drag too, since the press alone sets
            // editMode.
            placementEdited(editedPlacement, editedAtPress, true);
            if (canvasView != nullptr)
                renderRegion(SxFloatRect::ofImage(canvasView->getImageWidth(), canvasView->getImageHeight()), false);
            repaintView();
        }
        editMode = 0;
        return;
    }
    if (held == 1)
        SxTool::canvasMouseUp(e);
    if (held == 0)
        twoFingerGesture = false;
}

bool SxCenterResizePlacementTool::canvasKeyPressed(const juce::KeyPress& key)
{
    if (editedPlacement == nullptr)
        return false;
    const auto list = fetchPlacements();
    if (list.empty() || indexOf(list, editedPlacement) < 0)
        return false;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        if (callback != nullptr)
            callback->deleteRequested(this);
        return false;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    if (!arrowKeyDirection(code, dx, dy))
        return false;

    auto* p = editedPlacement;
    ++keyNudgeCount;
    // Key repeats count as steps, so a held key speeds up: 30 steps move 20 x 1 + 10 x 5 = 70
    // image pixels. The release resets the count.
    const float step = keyNudgeCount <= 20 ? 1.0f : 5.0f;
    // Only the first step of a run takes the snapshot. The run outlives the key release until the
    // timer fires, so further arrow presses within that time join the same edit.
    if (!keyNudgeActive)
    {
        editedAtPress = *p;
        stepPrevious = *p;
    }
    const float margin = 25.0f / zoom();
    p->update();
    auto old = p->getBounds();
    old.expand(margin);
    p->center = sxPlainPoint(p->center.x + dx * step, p->center.y + dy * step);
    p->update();
    auto dirty = p->getBounds();
    dirty.expand(margin);
    dirty.unionWith(old);
    if (notifyDuringEdit)
    {
        placementEdited(p, stepPrevious, false);
        stepPrevious = *p;
    }
    showStep(dirty);
    // Holds back the final report while steps still arrive; canvasKeyStateChanged starts the wait
    // again on release.
    stopTimer(nudgeTimerId);
    keyNudgeActive = true;
    return true;
}

bool SxCenterResizePlacementTool::canvasKeyStateChanged(bool isKeyDown)
{
    if (isKeyDown || !keyNudgeActive)
        return false;
    keyNudgeCount = 0;
    startTimer(nudgeTimerId, 1500);
    return true;
}

void SxCenterResizePlacementTool::timerCallback(int timerID)
{
    // JUCE timers repeat until stopped, and this one should fire once per run.
    stopTimer(timerID);
    if (timerID != nudgeTimerId || !keyNudgeActive)
        return;
    keyNudgeActive = false;
    // The client may have dropped the placement meanwhile.
    if (editedPlacement == nullptr || indexOf(fetchPlacements(), editedPlacement) < 0)
        return;
    placementEdited(editedPlacement, editedAtPress, true);
    stepPrevious = *editedPlacement;
}
