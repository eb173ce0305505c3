/*
 * Records brush work as a list of strokes instead of pixels and replays it into a mask on request.
 * stampDab extends the stroke in progress and renders the touched region; strokeCommitted clears
 * that working state and appends a finished stroke. renderStrokes picks what to draw by mode, with
 * strokeInProgress deciding whether the unfinished stroke counts. The list does not depend on the
 * panel, so closing the controls keeps it.
 */
#include "extras/tools/BrushPointListAddon.h"

#include <algorithm>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"

BrushPointListAddon::BrushPointListAddon(Layer& owner, bool filled) : AddonCallback(owner), filled(filled) {}

BrushPointListAddon::~BrushPointListAddon() = default;

int BrushPointListAddon::styleOf(const SxTool* tool) const noexcept
{
    // The null test keeps a null tool from matching brushes.off, which is null too while the panel
    // is closed. Style 1 is the brush-off tool; anything else gives 0.
    return tool != nullptr && tool == brushes.off ? 1 : 0;
}

//==== The line tools' callback ======================================================

void BrushPointListAddon::stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint previous, SxBrush* brush,
                                   bool eraseMode)
{
    strokeInProgress = true;
    currentStroke.opacity = sharedOpacity;
    currentStroke.diameter = sharedBrushSize;
    currentStroke.strokeStyle = styleOf(tool);

    // Half the diameter plus one pixel of margin: size 120 gives 61, so a dab at (200, 200)
    // renders 139 to 261 both ways before clipping.
    const SxFloatRect rect = addonDabRect(getOwner(), point, sharedBrushSize * 0.5f + 1.0f);
    // Both lists get the point before the region renders, so that a replay during that render
    // already includes this dab.
    currentStroke.line.push_back(point);
    pendingPoints.push_back(point);
    renderRegionNow(rect, false);

    if (delegate != nullptr)
        delegate->stampDab(tool, point, previous, brush, eraseMode);
}

void BrushPointListAddon::strokeCommitted(SxTool* tool, const SxStrokePointList& points)
{
    strokeInProgress = false;
    // Emptied so that the next stroke starts without these points; the finished stroke is built
    // from points instead.
    currentStroke.line.clear();
    pendingPoints.clear();

    SxStrokePointList line(points);
    SxStroke stroke(line, sharedStrokeColour, sharedOpacity);
    stroke.diameter = sharedBrushSize;
    stroke.softness = 1.0f;
    stroke.strokeStyle = styleOf(tool);
    // Stored before the delegate and the render request, so both find the stroke in the list.
    strokes.push_back(std::move(stroke));

    if (delegate != nullptr)
        delegate->strokeCommitted(tool, points);
    if (renderAfterCommit)
        getOwner().requestRender(nullptr);
}

//==== Own operations ===================================================================

SxStrokePointList BrushPointListAddon::takePendingPoints()
{
    SxStrokePointList taken;
    // The swap hands over the points and leaves the list empty, so each point is taken once. A
    // replay in mode 1 or 2 empties the same list.
    taken.swap(pendingPoints);
    return taken;
}

void BrushPointListAddon::invertStrokes()
{
    // Base and strokes flip together, since the strokes alone would leave the unpainted area as it
    // was. With styles 0 and 1, inverting twice restores the start.
    filled = !filled;
    for (auto& stroke : strokes)
        stroke.strokeStyle = stroke.strokeStyle == 1 ? 0 : 1;
}

void BrushPointListAddon::renderStrokes(SxImageAlphaByte& mask, int which)
{
    SxStrokeList replay;
    // For an unknown mode the mask is not touched. The replay holds strokes only; filled is not
    // read here.
    if (!chooseAddonReplay(which, strokes, currentStroke, strokeInProgress, pendingPoints, replay))
        return;
    mask.paintStrokeList(replay);
}

bool BrushPointListAddon::keyPressed(int key)
{
    // A stroke has one diameter, taken from the shared size at each dab and again at the commit. A
    // change halfway would also resize the dabs already drawn.
    if (strokeInProgress)
        return false;
    return brushes.stepSize(sharedBrushSize, key);
}

//==== The add-on ===========================================================================

bool BrushPointListAddon::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return false;
    // Only the sliders of a shown panel count: a closed one's died with its tools.
    if (SxSlider* slider = brushes.sliderOf(control))
    {
        sharedBrushSize = (float) slider->slider->getValue();
        brushes.showSize(sharedBrushSize);
        return false;
    }
    const juce::String name = control->getName();
    if (name == "fillButton1" || name == "fillButton2")
    {
        // A fill is the base flag with an empty list, so no stroke is needed to cover the image.
        // Clear does the same with the flag off.
        filled = true;
        strokes.clear();
    }
    else if (name == "invertButton1" || name == "invertButton2")
        invertStrokes();
    else if (name == "clearButton1" || name == "clearButton2")
    {
        filled = false;
        strokes.clear();
    }
    return false;
}

void BrushPointListAddon::buildControls(Layer* owner)
{
    // With controls suppressed no tools are built here, so other methods must cope with null tools
    // and sliders.
    if (suppressControls)
        return;
    brushes.build(owner != nullptr ? *owner : getOwner(), sharedSoftness, &sharedBrushSize,
                  "Increase the size of the brush strokes");
    brushes.on->client = this;
    brushes.off->client = this;
}

void BrushPointListAddon::imageChanged(SxImageRgbaBytes*, bool)
{
    // Recorded strokes are kept when the image changes; only an active tool's cursor is refreshed.
    SxBrushLineTool* tool = brushes.on != nullptr && brushes.on->isActive() ? brushes.on : brushes.off;
    if (tool != nullptr && tool->isActive())
        tool->updateCursorImage();
}

void BrushPointListAddon::controlsClosed()
{
    brushes.drop(getOwner());
}

void BrushPointListAddon::rescaleToImage(SxImageRgbaBytes* from, SxImageRgbaBytes* to)
{
    // The originals are copied to savedStrokes even when the sizes do not allow scaling, so the
    // matching restoreScale always has a list to put back.
    rescaleAddonStrokes(strokes, savedStrokes, from, to);
}

void BrushPointListAddon::restoreScale(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
    // Needs a rescaleToImage before it. The kept list is moved back, so a second restore in a row
    // would leave no strokes, and strokes added between the two calls are lost.
    restoreAddonStrokes(strokes, savedStrokes);
}
