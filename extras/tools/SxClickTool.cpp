/*
 * Turns a release on the canvas into one callback with its image point, unless a pinch has ended
 * since the last press.
 */
#include "extras/tools/SxClickTool.h"

#include "extras/tools/CanvasImagePoint.h"

SxClickTool::SxClickTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                         const juce::Image& onImage, SxClickToolCallback* client)
    : SxTool(name, normalImage, hoverImage, onImage), callback(client)
{
}

void SxClickTool::canvasMouseDown(const juce::MouseEvent& e)
{
    gestureSeen = false;
    SxTool::canvasMouseDown(e);
}

void SxClickTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const bool pinching = pinchCentre.x != 0.0f && pinchCentre.y != 0.0f;
    if (pinching && heldPointerCount() > 0)
    {
        SxTool::canvasMouseUp(e);
        // Set while another finger is still down, so that this last finger's release, which finds
        // none held, stops at the check below.
        gestureSeen = true;
        return;
    }
    if (gestureSeen || callback == nullptr || canvasView == nullptr)
        return;
    callback->toolClicked(this, canvasImagePointAt(*canvasView, e.getPosition()), e.mods.isShiftDown());
}
