/*
 * Pans and zooms the view from pointer input. A press stores an anchor, each drag step moves the
 * view by the way from the anchor and then moves the anchor up, and a release settles the zoom and
 * clears the gesture state.
 */
#include "tools/SxPanTool.h"

#include <algorithm>
#include <cmath>

#include "tools/SxCanvasView.h"

namespace
{
juce::Point<int> wholeMidpoint(const juce::MouseEvent& a, const juce::MouseEvent& b)
{
    const auto p = a.getPosition();
    const auto q = b.getPosition();
    return {(p.x + q.x) / 2, (p.y + q.y) / 2};
}
} // namespace

SxPanTool::SxPanTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                     const juce::Image& onImage)
    : SxTool(name, normalImage, hoverImage, onImage)
{
}

void SxPanTool::canvasMouseDown(const juce::MouseEvent& e)
{
    anchor = {};
    const auto held = canvasView->getHeldMouseEvents();
    if (held.size() == 2)
    {
        anchor = wholeMidpoint(held[0], held[1]);
        pinchDistance = held[0].mouseDownPosition.getDistanceFrom(held[1].mouseDownPosition);
    }
    else if (panEnabled && held.size() == 1)
        anchor = e.getPosition();
}

void SxPanTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    const auto held = canvasView->getHeldMouseEvents();
    juce::Point<int> next;
    // Nothing moves within 8 pixels of the press; once under way, panning stays on even back
    // inside them.
    if (anchorSet() && panEnabled && (e.getDistanceFromDragStart() > 8 || panning) && held.size() == 1)
    {
        panning = true;
        next = e.getPosition();
    }
    else if (anchorSet() && held.size() == 2 && e.source.getIndex() == 0)
    {
        const float d = held[0].position.getDistanceFrom(held[1].position);
        // Fingers that started on one spot give no ratio: pan only.
        if (pinchDistance > 0.0f)
        {
            // Relative to the last step: fingers going from 100 to 150 apart at zoom 1 give 1.5.
            const float z = d / pinchDistance * canvasView->getZoom();
            canvasView->setZoomExactly(z > 3.0f ? 3.0f : std::max(0.125f, z));
        }
        pinchDistance = d;
        next = wholeMidpoint(held[0], held[1]);
    }
    else
        return;
    canvasView->panBy(static_cast<float>(next.x - anchor.x), static_cast<float>(next.y - anchor.y));
    anchor = next;
}

void SxPanTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const float iw = static_cast<float>(std::max(1, canvasView->getImageWidth()));
    const float ih = static_cast<float>(std::max(1, canvasView->getImageHeight()));
    // The zoom at which the image fills at most 85 percent of the view: a 2000 x 1000 image in a
    // 1000 x 800 view gives min(0.425, 0.68) = 0.425.
    const float fit = std::min(canvasView->getViewWidth() * 0.85f / iw, canvasView->getViewHeight() * 0.85f / ih);
    const float zoom = canvasView->getZoom();
    if (e.getNumberOfClicks() >= 2)
    {
        if (zoom >= fit + 0.1f || zoom <= fit - 0.1f)
            canvasView->fitToWindow(true);
        else
            canvasView->zoomAroundPoint(2.0f * fit, {e.position.x, e.position.y}, true);
    }
    else if (anchorSet() && canvasView->getHeldMouseEvents().size() == 1)
    {
        // One pointer of the gesture is still held: an image no larger than the fit returns to it.
        if (fit >= zoom)
            canvasView->fitToWindow(true);
    }
    pinchDistance = 0.0f;
    panning = false;
    anchor = {};
}
