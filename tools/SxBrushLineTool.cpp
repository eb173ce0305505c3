/*
 * Turns a pointer's path, or positions passed in by code, into spaced image points that go to the
 * client one by one and again as a full list when the stroke ends. A press only sets the anchor,
 * lastDab; drags measure from it, add the points that are due and move it on, and the release
 * commits the list. The code-driven calls share the same anchor, list and dirty area but stamp
 * their first point at once and need the order begin, continue, end.
 */
#include "tools/SxBrushLineTool.h"

#include <algorithm>
#include <cmath>

#include "tools/SxCanvasView.h"
#include "tools/SxToolCallbacks.h"
#include "tools/SxToolHost.h"

namespace
{
SxStrokePoint withPen(SxStrokePoint p, const SxStrokePoint& pen)
{
    p.pressure = pen.pressure;
    p.orientation = pen.orientation;
    p.tiltX = pen.tiltX;
    p.tiltY = pen.tiltY;
    return p;
}
} // namespace

SxBrushLineTool::SxBrushLineTool(const juce::String& name, const juce::Image& normalImage,
                                 const juce::Image& hoverImage, const juce::Image& onImage, bool erase)
    : SxBrushTool(name, normalImage, hoverImage, onImage, erase)
{
}

SxStrokePoint SxBrushLineTool::imagePointOf(float viewX, float viewY) const
{
    const auto p = canvasView->viewToImagePoint({viewX, viewY});
    return {p.x, p.y};
}

SxFloatRect SxBrushLineTool::pointRect(const SxStrokePoint& p) const
{
    // Half the dab, cut to a whole number, plus three pixels of margin: a dab 41 wide gives 20 + 3
    // = 23 on each side of the point.
    const float half = static_cast<float>(getDabWidth() / 2 + 3);
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

float SxBrushLineTool::spacing() const
{
    const float width = static_cast<float>(getDabWidth());
    // Without a client the spacing is a fifth of the dab, so 40 wide gives 8.
    return client != nullptr ? client->getDabSpacing(width) : width / 5.0f;
}

bool SxBrushLineTool::rerenders() const
{
    return client != nullptr && client->shouldRerenderDirtyArea();
}

void SxBrushLineTool::render(const SxFloatRect& rect) const
{
    if (rerenders())
        if (auto* h = host())
            h->renderRegionNow(rect, false);
}

void SxBrushLineTool::stamp(const SxStrokePoint& point, const SxStrokePoint& previous)
{
    if (client != nullptr)
        client->stampDab(this, point, previous, brush, eraseMode);
}

void SxBrushLineTool::advanceTo(const SxStrokePoint& q, const SxStrokePoint& pen, SxFloatRect& segment)
{
    const float d = lastDab.getDistanceFrom(q);
    const float s = usableSpacing(spacing(), d);
    // Only whole steps count. With d = 25 and s = 10, points fall at 10 and 20, lastDab stops at
    // 20, and the remaining 5 count towards the next drag, which keeps the spacing even across
    // events.
    const int n = s > 0.0f ? static_cast<int>(d / s) : 0;
    if (s > 0.0f && n >= 1)
    {
        // Here d is at least s and so above 0, which makes the division valid.
        const float ux = (q.x - lastDab.x) / d, uy = (q.y - lastDab.y) / d;
        const SxStrokePoint start = lastDab;
        SxStrokePoint previous = start;
        for (int i = 1; i <= n; ++i)
        {
            // Each point is measured from the fixed start, so rounding errors do not add up along
            // the segment.
            const auto p = withPen({start.x + ux * s * i, start.y + uy * s * i}, pen);
            stamp(p, previous);
            stroke.push_back(p);
            segment.unionWith(pointRect(p));
            previous = p;
        }
        lastDab = previous;
    }
    else if (s <= 0.0f)
    {
        const auto p = withPen(q, pen);
        stamp(p, lastDab);
        stroke.push_back(p);
        lastDab = p;
    }
}

void SxBrushLineTool::canvasMouseDown(const juce::MouseEvent& e)
{
    if (!pressStartsStroke(e))
        return;
    // Nothing is stamped yet: the first point waits for a drag that reaches the spacing, or for
    // the release, so its pressure can still rise.
    lastDab = withPen(imagePointOf(e.position.x, e.position.y), penPoint(e));
    stroke.clear();
    dirtyRect = pointRect(lastDab);
    render(dirtyRect);
}

void SxBrushLineTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    if (!dragPaints(e))
        return;
    const auto pen = penPoint(e);
    cursorPos = withPen(cursorPos, pen);
    const auto q = imagePointOf(e.position.x, e.position.y);
    const float d = lastDab.getDistanceFrom(q);
    const float s = usableSpacing(spacing(), d);
    auto segment = pointRect(q);
    if (s <= 0.0f || d >= s)
    {
        // The first drag to reach the spacing stamps only the press point and leaves lastDab
        // there. With a spacing of 10, a drag to 30 stamps the anchor, and the next one to 35 adds
        // points at 10, 20 and 30.
        if (!dabbedSinceDown)
        {
            stamp(lastDab, lastDab);
            stroke.push_back(lastDab);
        }
        else
            advanceTo(q, pen, segment);
        dirtyRect.unionWith(segment);
        dabbedSinceDown = true;
    }
    else if (!dabbedSinceDown && strokeActive)
    {
        // The first point carries the firmest pressure of the stroke's start.
        lastDab.pressure = std::max(lastDab.pressure, pen.pressure);
        lastDab.orientation = pen.orientation;
        lastDab.tiltX = pen.tiltX;
        lastDab.tiltY = pen.tiltY;
    }
    render(segment);
}

void SxBrushLineTool::canvasMouseUp(const juce::MouseEvent& e)
{
    // Both flags are cleared for the next stroke, so their old values are kept for the tests
    // below.
    const bool wasActive = strokeActive;
    const bool wasDabbed = dabbedSinceDown;
    strokeActive = false;
    dabbedSinceDown = false;
    const int held = heldPointerCount();
    if (held == 0 && !pinching && (wasActive || wasDabbed))
    {
        // The release point takes its pen fields from the last point, not from the release event.
        const auto up = withPen(imagePointOf(e.position.x, e.position.y), lastDab);
        lastDab = up;
        // A tap, or a drag shorter than the spacing, becomes a single point at the release
        // position.
        if (!wasDabbed)
        {
            stamp(up, up);
            stroke.push_back(up);
        }
        dirtyRect.unionWith(pointRect(up));
        if (client != nullptr)
            client->strokeCommitted(this, stroke);
        render(pointRect(up));
    }
    // This comes last because it clears pinching; done earlier, the last finger of a pinch would
    // commit a stroke.
    releaseEndsPinch(e, held);
}

void SxBrushLineTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea)
{
    // The client draws first, so the cursor ring lies on top.
    if (client != nullptr)
        client->paintOverlay(this, g, canvasView, imageArea);
    SxBrushTool::paintCanvasOverlay(g, imageArea);
}

//==== Strokes driven by code ==========================================================

void SxBrushLineTool::beginStrokeAt(int viewX, int viewY)
{
    strokeActive = true;
    dabbedSinceDown = false;
    lastDab = imagePointOf(static_cast<float>(viewX), static_cast<float>(viewY));
    stroke.assign(1, lastDab);
    stamp(lastDab, lastDab);
    dirtyRect = pointRect(lastDab);
    render(dirtyRect);
}

void SxBrushLineTool::continueStrokeTo(int viewX, int viewY)
{
    cursorPos = {static_cast<float>(viewX), static_cast<float>(viewY)};
    const auto q = imagePointOf(static_cast<float>(viewX), static_cast<float>(viewY));
    const float d = lastDab.getDistanceFrom(q);
    const float s = usableSpacing(spacing(), d);
    auto segment = pointRect(q);
    if (s <= 0.0f || d >= s)
    {
        advanceTo(q, SxStrokePoint(), segment);
        dirtyRect.unionWith(segment);
        dabbedSinceDown = true;
    }
    render(segment);
}

void SxBrushLineTool::endStrokeAt(int viewX, int viewY)
{
    // The end position adds no point to the list; it only extends the dirty area.
    strokeActive = false;
    dabbedSinceDown = false;
    lastDab = imagePointOf(static_cast<float>(viewX), static_cast<float>(viewY));
    dirtyRect.unionWith(pointRect(lastDab));
    if (client != nullptr)
        client->strokeCommitted(this, stroke);
    render(pointRect(lastDab));
}
