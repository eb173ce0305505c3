/*
 * Lets the pointer edit a list of straight segments and draws them with the handles of the
 * selected one. A press works out what was caught and stores it in hitMode; the drags and the
 * release then act on that mode. Edits go straight into the subclass's list, which each handler
 * fetches anew, and selectedIndex is checked against its current size before it is used. Segment
 * hits are measured in image pixels, buttons and repaint areas in view pixels, so points pass
 * through the view's conversions.
 */
#include "extras/tools/SxSegmentEditingTool.h"

#include <algorithm>

#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"

void sxDrawSegmentLines(juce::Graphics& g, const std::vector<juce::Line<float>>& lines)
{
    // One path per pass: a fill per line costs an edge table each, which
    // made 50 lines several times slower than one fill of all of them.
    juce::Path dark, light;
    for (const auto& line : lines)
    {
        dark.addLineSegment(line, 3.0f);
        light.addLineSegment(line, 1.0f);
    }
    // The dark pass comes first; drawn second, it would dim the light lines.
    g.setColour(juce::Colour((juce::uint8)40, (juce::uint8)40, (juce::uint8)40, (juce::uint8)100));
    g.fillPath(dark);
    g.setColour(juce::Colour((juce::uint8)255, (juce::uint8)255, (juce::uint8)255, (juce::uint8)155));
    g.fillPath(light);
}

void sxDrawSegmentHandles(juce::Graphics& g, const SxStrokePoint& a, const SxStrokePoint& b)
{
    // The midpoint comes first, so on a short segment the end discs lie over it.
    const SxStrokePoint places[3] = {a.getMidPoint(b), a, b};
    g.setColour(juce::Colour((juce::uint8)255, (juce::uint8)255, (juce::uint8)255, (juce::uint8)230));
    for (const auto& p : places)
        g.fillEllipse(p.x - 5.0f, p.y - 5.0f, 10.0f, 10.0f);
    g.setColour(juce::Colour((juce::uint8)40, (juce::uint8)40, (juce::uint8)40, (juce::uint8)75));
    for (const auto& p : places)
        g.drawEllipse(p.x - 5.0f, p.y - 5.0f, 10.0f, 10.0f, 2.0f);
}

bool SxSegmentEditingTool::isValidIndex(int index)
{
    // An empty list rejects every index, also the -1 that results from selecting its last segment.
    return index >= 0 && index < (int)segmentList().size();
}

SxStrokePoint SxSegmentEditingTool::imagePointOf(const juce::MouseEvent& e) const
{
    const SxStrokePoint viewPoint((float)e.x, (float)e.y, 1.0f, 0.0f, 0.0f, 0.0f);
    return canvasView != nullptr ? canvasView->viewToImagePoint(viewPoint) : viewPoint;
}

SxStrokePoint SxSegmentEditingTool::viewPointOf(const SxStrokePoint& imagePoint) const
{
    return canvasView != nullptr ? canvasView->imageToViewPoint(imagePoint) : imagePoint;
}

float SxSegmentEditingTool::imageHitRadius() const
{
    const float zoom = canvasView != nullptr ? canvasView->getZoom() : 1.0f;
    // At zoom 2 the radius is 12.5 image pixels, at zoom 0.5 it is 50. A zoom of zero or less
    // counts as 1, which avoids a division by zero.
    return handleRadius / (zoom > 0.0f ? zoom : 1.0f);
}

void SxSegmentEditingTool::repaintWholeView()
{
    if (canvasView != nullptr)
        canvasView->repaintView();
}

void SxSegmentEditingTool::deleteSelectedWithReport()
{
    if (isValidIndex(selectedIndex))
        removeSegmentAt(selectedIndex);
    // The size is read after the removal: of 4 segments 3 remain and index 2 is selected, while an
    // emptied list gives -1. Selecting before reporting means the report goes out with the new
    // selection in place.
    selectSegment((int)segmentList().size() - 1);
    reportChanged();
}

juce::Rectangle<int> SxSegmentEditingTool::dragArea(const SxStrokePoint& a, const SxStrokePoint& b) const
{
    const auto va = viewPointOf(a), vb = viewPointOf(b);
    const int ax = (int)va.x, ay = (int)va.y, bx = (int)vb.x, by = (int)vb.y;
    constexpr int grow = 22 + 5;
    const int left = std::min(ax, bx) - grow, top = std::min(ay, by) - grow;
    const int right = std::max(ax, bx) + grow, bottom = std::max(ay, by) + grow;
    // Both edges are inclusive, hence the added 1: ends at x 100 and 140 give left 73, right 167
    // and width 95.
    return {left, top, right - left + 1, bottom - top + 1};
}

// The first match wins, so the order sets the priority: buttons, start, end, midpoint, body. Where
// both ends are in reach, as on a very short segment, the start is taken. Only the button test
// uses the view position.
int SxSegmentEditingTool::hitSelected(const SxSegment& s, const SxStrokePoint& p, juce::Point<float> viewPosition)
{
    const float r = imageHitRadius();
    if (!buttonsEnabled())
    {
        if (p.getDistanceFrom(s.mPt1) < r)
            return hitDragStart;
        if (p.getDistanceFrom(s.mPt2) < r)
            return hitDragEnd;
        return s.getDistanceToPoint(p) < r ? hitMoveSegment : hitNone;
    }
    const int button = buttonHitAt(viewPointOf(s.mPt1.getMidPoint(s.mPt2)), viewPosition);
    if (button != hitNone)
        return button;
    if (p.getDistanceFrom(s.mPt1) < r)
        return hitDragStart;
    if (p.getDistanceFrom(s.mPt2) < r)
        return hitDragEnd;
    if (p.getDistanceFrom(s.mPt1.getMidPoint(s.mPt2)) < r)
        return hitMoveSegment;
    return s.getDistanceToPoint(p) < bodyRadius ? hitMoveSegment : hitNone;
}

void SxSegmentEditingTool::canvasMouseDown(const juce::MouseEvent& e)
{
    const auto held = heldPointerCount();
    if (held != 1 || pinchActive)
    {
        if (held == 2)
        {
            pinchActive = true;
            SxTool::canvasMouseDown(e);
        }
        repaintWholeView();
        return;
    }
    hitMode = hitNone;
    dragged = false;
    const auto p = imagePointOf(e);
    pressPoint = lastDragPoint = p;
    // The press still leaves hitMode at hitNone while editing is suspended, so the release lands
    // in the hitNone case and ends the suspension.
    if (editingSuspended)
        return;

    auto& list = segmentList();
    if (isValidIndex(selectedIndex))
    {
        segmentAtPress = list[(size_t)selectedIndex];
        hitMode = hitSelected(segmentAtPress, p, e.position);
        if (hitMode == hitDeleteButton || hitMode == hitDuplicateButton || hitMode == hitEditButton)
            return;
    }
    // Other segments are tried only when the selected one was missed, so it wins where they
    // overlap. Among the others the lowest index within reach wins. hitSelectOnly matches no
    // branch of the drag handler, so the press that selects a segment cannot also move it.
    if (hitMode == hitNone)
    {
        const float r = imageHitRadius();
        for (int j = 0; j < (int)list.size(); ++j)
        {
            list[(size_t)j].update();
            if (list[(size_t)j].getDistanceToPoint(p) < r)
            {
                selectSegment(j);
                hitMode = hitSelectOnly;
                break;
            }
        }
    }
    repaintWholeView();
}

void SxSegmentEditingTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    // A button press stays one however far the pointer moves; the release tests no position again.
    // dragged stays false, so the buttons remain drawn.
    if (hitMode == hitDeleteButton || hitMode == hitDuplicateButton || hitMode == hitEditButton)
        return;
    dragged = true;
    const auto held = heldPointerCount();
    if (held != 1 || pinchActive)
    {
        if (held == 2)
            SxTool::canvasMouseDrag(e);
        return;
    }
    const auto p = imagePointOf(e);
    auto& list = segmentList();
    // Taken before the edit, so that the repaint below also covers the place the segment leaves.
    const auto oldArea = isValidIndex(selectedIndex)
                             ? dragArea(list[(size_t)selectedIndex].mPt1, list[(size_t)selectedIndex].mPt2)
                             : dragArea(pressPoint, p);
    // The dragging branch below indexes the list with selectedIndex, so an index that no longer
    // fits must end the step here.
    if (editingSuspended || (hitMode != hitNone && !isValidIndex(selectedIndex)))
        return;

    if (hitMode == hitNone)
    {
        // From a press at (100, 100), a move to (106, 108) is exactly 10 away and creates nothing;
        // (107, 108) does.
        if (pressPoint.getDistanceFrom(p) > 10.0f)
        {
            SxSegment created(pressPoint, p);
            created.update();
            list.push_back(created);
            // Set directly, so selectSegment and its report do not run here. Switching to
            // hitDragEnd below makes further drags pull the second end, and the release then
            // reports the new segment.
            selectedIndex = (int)list.size() - 1;
            segmentCreated();
            hitMode = hitDragEnd;
        }
    }
    else if (hitMode == hitDragStart || hitMode == hitDragEnd || hitMode == hitMoveSegment)
    {
        auto& s = list[(size_t)selectedIndex];
        if (hitMode == hitDragStart)
        {
            s.mPt1 = p;
        }
        else if (hitMode == hitDragEnd)
        {
            s.mPt2 = p;
        }
        else
        {
            // The shift is relative to the previous drag event, which is why lastDragPoint must
            // advance below. Both ends move by the same amount, so length and direction stay as
            // they were.
            const float dx = p.x - lastDragPoint.x, dy = p.y - lastDragPoint.y;
            s.mPt1.x += dx;
            s.mPt1.y += dy;
            s.mPt2.x += dx;
            s.mPt2.y += dy;
        }
        s.update();
    }

    if (isValidIndex(selectedIndex))
    {
        const auto& s = segmentList()[(size_t)selectedIndex];
        if (canvasView != nullptr)
            canvasView->repaintViewArea(oldArea.getUnion(dragArea(s.mPt1, s.mPt2)));
        lastDragPoint = p;
    }
}

void SxSegmentEditingTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const auto held = heldPointerCount();
    if (held > 0 || pinchActive)
    {
        if (held == 1)
            SxTool::canvasMouseUp(e);
    }
    else
    {
        const auto p = imagePointOf(e);
        switch (hitMode)
        {
        case hitNone:
            // Reached when the press caught nothing and no drag created a segment, so a movement
            // of 10 image pixels or less still counts as a click.
            editingSuspended = !editingSuspended;
            repaintWholeView();
            return;
        case hitDragStart:
        case hitDragEnd:
            reportChanged();
            break;
        case hitMoveSegment:
            // A plain click on the selected segment's body ends here too, so a report needs a
            // release at least 5 image pixels from the press.
            if (p.getDistanceFrom(pressPoint) >= 5.0f)
                reportChanged();
            break;
        case hitDeleteButton:
            deleteSelectedWithReport();
            break;
        case hitDuplicateButton:
        case hitEditButton:
            buttonReleased(hitMode);
            break;
        default:
            break;
        }
    }
    // Cleared only when the last pointer is up, so the finger left over from a pinch cannot begin
    // an edit.
    if (heldPointerCount() == 0)
        pinchActive = false;
    // Unlike hitNone, hitIdle matches no branch of the drag or release handlers, so a drag without
    // a new press creates nothing.
    hitMode = hitIdle;
    dragged = false;
    repaintWholeView();
}

void SxSegmentEditingTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect&)
{
    if (canvasView == nullptr || overlayHidden())
        return;
    if (!drawWhileRendering)
        if (auto* h = host(); h != nullptr && h->isRenderInProgress())
            return;
    juce::Graphics::ScopedSaveState saved(g);
    const auto& list = segmentList();
    std::vector<juce::Line<float>> lines;
    lines.reserve(list.size());
    for (const auto& s : list)
    {
        const auto a = viewPointOf(s.mPt1), b = viewPointOf(s.mPt2);
        lines.emplace_back(a.x, a.y, b.x, b.y);
    }
    sxDrawSegmentLines(g, lines);
    // The selected segment's handles and buttons over every line.
    if (isValidIndex(selectedIndex))
    {
        const auto a = viewPointOf(list[(size_t)selectedIndex].mPt1), b = viewPointOf(list[(size_t)selectedIndex].mPt2);
        sxDrawSegmentHandles(g, a, b);
        // The buttons are left out during a drag and return with the repaint at the release.
        if (!dragged)
            drawButtonsAt(g, a.getMidPoint(b));
    }
}
