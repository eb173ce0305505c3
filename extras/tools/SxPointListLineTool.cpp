/*
 * Turns a press, drag and release into a list of image points and draws the growing line over the
 * canvas. The press starts a new list, each drag fills the gap since the last recorded point, and
 * the release adds the end point, resamples the list and calls the client. Painting keeps its own
 * position in the point list, so it relies on the press resetting that position together with the
 * cached paths. A second pointer sets a pinch flag that blocks recording until no pointer is held.
 */
#include "extras/tools/SxPointListLineTool.h"

#include <algorithm>
#include <cmath>

#include "extras/tools/CanvasImagePoint.h"
#include "foundation/SxPointList.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"

namespace
{
const juce::Colour rimGrey(128, 128, 128);
}

SxPointListLineTool::SxPointListLineTool(const juce::String& name, const juce::Image& normalImage,
                                         const juce::Image& hoverImage, const juce::Image& onImage, bool flag)
    : SxTool(name, normalImage, hoverImage, onImage), clientFlag(flag)
{
}

void SxPointListLineTool::setActive(bool shouldBeActive)
{
    SxTool::setActive(shouldBeActive);
    updateCursorImage();
}

SxStrokePoint SxPointListLineTool::imagePointOf(const juce::MouseEvent& e) const
{
    return canvasImagePointAt(*canvasView, e.getPosition());
}

void SxPointListLineTool::renderNow(const SxFloatRect& rect)
{
    if (SxToolHost* h = host())
        h->renderRegionNow(rect, false);
}

void SxPointListLineTool::canvasMouseDown(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    if (held == 2)
    {
        pinchActive = true;
        SxTool::canvasMouseDown(e);
        return;
    }
    // pinchActive outlasts the second finger, so the one left after a pinch cannot start a line.
    if (held != 1 || pinchActive || canvasView == nullptr)
        return;
    drawing = true;
    outlinePath.clear();
    linePath.clear();
    // The index of the first unstroked point belongs with the two cached paths. Reset without the
    // other, either would leave old strokes showing or skip new points.
    nextPointIndex = 0;
    const SxStrokePoint p = imagePointOf(e);
    lastPoint = p;
    points.assign(1, p);
    strokeBounds = {p.x, p.y, p.x, p.y};
    if (liveRender)
        renderNow(strokeBounds);
    else
        canvasView->repaintView();
}

void SxPointListLineTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    if (held == 2)
    {
        SxTool::canvasMouseDrag(e);
        return;
    }
    if (held != 1 || pinchActive || canvasView == nullptr)
        return;
    const SxStrokePoint p = imagePointOf(e);
    const auto lastX = (int)lastPoint.x, lastY = (int)lastPoint.y, px = (int)p.x, py = (int)p.y;
    SxFloatRect step((float)std::min(lastX, px), (float)std::min(lastY, py), (float)std::max(lastX, px),
                     (float)std::max(lastY, py));
    // Moves shorter than one pixel record nothing and leave lastPoint alone, so slow movement adds
    // up until it reaches a full pixel.
    const float d = lastPoint.getDistanceFrom(p);
    if (d >= 1.0f)
    {
        // Unit direction, then one point per whole pixel. From (0, 0) to (3, 4), d is 5 and the
        // points run (0.6, 0.8), (1.2, 1.6) and on to (3, 4).
        const float ux = (p.x - lastPoint.x) / d, uy = (p.y - lastPoint.y) / d;
        const int n = (int)d;
        for (int i = 1; i <= n; ++i)
        {
            // The copy carries over the other fields of lastPoint; only the position is
            // interpolated.
            SxStrokePoint q = lastPoint;
            q.x = lastPoint.x + ux * (float)i;
            q.y = lastPoint.y + uy * (float)i;
            points.push_back(q);
        }
        lastPoint = p;
        strokeBounds.unionWith(step);
    }
    if (liveRender)
    {
        renderNow(step);
        return;
    }
    SxFloatRect area = canvasView->imageToViewRect(step);
    // The margin makes room for the end ring, which reaches 6.5 view pixels from its centre:
    // radius 5 plus half of the 3-pixel stroke.
    area.expand(10.0f);
    canvasView->repaintViewArea(juce::Rectangle<float>(area.left, area.top, area.right - area.left,
                                                       area.bottom - area.top)
                                    .getSmallestIntegerContainer());
}

void SxPointListLineTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    const bool wasDrawing = drawing;
    drawing = false;
    if (held == 1)
        SxTool::canvasMouseUp(e);
    if (held != 0)
        return;
    const bool pinched = pinchActive;
    pinchActive = false;
    if (pinched || !wasDrawing || canvasView == nullptr)
        return;

    const SxStrokePoint p = imagePointOf(e);
    points.push_back(p);
    lastPoint = p;
    strokeBounds.unionWith({p.x, p.y, p.x, p.y});
    const SxStrokePointList line = resamplePointList(points, 10.0f);
    // drawing is already false here, so this repaint takes the overlay line off the view.
    if (!liveRender)
        canvasView->repaintView();
    if (client == nullptr)
        return;
    if (e.mouseWasClicked())
        client->pointClicked(p, clientFlag);
    else
        client->lineDrawn(line, clientFlag);
}

void SxPointListLineTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect&)
{
    if (!drawing || liveRender || pinchActive || canvasView == nullptr || points.empty() ||
        canvasView->getImageWidth() <= 0)
        return;
    auto viewOf = [this](const SxStrokePoint& p) {
        const SxStrokePoint v = canvasView->imageToViewPoint(p);
        return juce::Point<float>(v.x, v.y);
    };

    juce::Path rings;
    for (const auto& end : {points.front(), points.back()})
    {
        const auto c = viewOf(end);
        rings.addEllipse(c.x - 5.0f, c.y - 5.0f, 10.0f, 10.0f);
    }
    g.setColour(rimGrey);
    g.strokePath(rings, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour(juce::Colours::white);
    g.strokePath(rings, juce::PathStrokeType(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const int count = (int)points.size();
    juce::Path piece;
    // Starts at the last point already stroked, so the new piece joins the cached outline. After a
    // paint of 5 points the next piece starts at point 4 and adds from point 5; the max covers the
    // first paint, where the index is 0.
    piece.startNewSubPath(viewOf(points[(size_t)std::max(nextPointIndex - 1, 0)]));
    for (int i = nextPointIndex; i < count; ++i)
        piece.lineTo(viewOf(points[(size_t)i]));
    nextPointIndex = count;
    juce::Path rim, line;
    juce::PathStrokeType(3.0f).createStrokedPath(rim, piece);
    juce::PathStrokeType(2.0f).createStrokedPath(line, piece);
    outlinePath.addPath(rim);
    linePath.addPath(line);

    g.setColour(rimGrey);
    g.fillPath(outlinePath);
    g.setColour(juce::Colours::white);
    g.fillPath(linePath);
}
