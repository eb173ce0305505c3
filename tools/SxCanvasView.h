#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"

class SxTool;

// The document view as the canvas tools see it. The application's document
// view implements it; tests use a small fake. The tools work in image
// pixels and receive view pixels: the conversions move x and y only and copy
// the pen fields.
class SxCanvasView
{
public:
    virtual ~SxCanvasView() = default;

    // View pixels per image pixel.
    virtual float getZoom() const = 0;
    // (x * zoom + offsetX, y * zoom + offsetY), pen fields copied.
    virtual SxStrokePoint imageToViewPoint(const SxStrokePoint& imagePoint) const = 0;
    // ((x - offsetX) / zoom, (y - offsetY) / zoom), pen fields copied.
    virtual SxStrokePoint viewToImagePoint(const SxStrokePoint& viewPoint) const = 0;
    // Both corners converted.
    virtual SxFloatRect imageToViewRect(const SxFloatRect& imageRect) const;
    // (0, 0, width - 1, height - 1) of the displayed image.
    virtual SxFloatRect getImageBounds() const = 0;
    virtual int getViewWidth() const = 0;
    virtual int getViewHeight() const = 0;
    // The displayed image's size; 0 without an image.
    virtual int getImageWidth() const = 0;
    virtual int getImageHeight() const = 0;

    // A copy of the pointers held down on the view, one event per input
    // source (see SxCanvasToolRouter for the rules).
    virtual std::vector<juce::MouseEvent> getHeldMouseEvents() const = 0;
    // The view's pointer to the current tool.
    virtual SxTool* getCurrentTool() const = 0;
    virtual void setCurrentTool(SxTool* tool) = 0;

    // Snaps to the view's zoom steps (0.125 ... 8) by the zoom-in rule;
    // buttons and commands use it.
    virtual void setZoom(float zoom, bool animate) = 0;
    // Sets exactly this zoom at once, keeping the view's centre and at least
    // 45 pixels of the image inside the view: the steps of a pinch.
    virtual void setZoomExactly(float zoom) = 0;
    virtual void zoomAroundPoint(float zoom, const SxStrokePoint& viewPoint, bool animate) = 0;
    // zoom = min(0.95 x view / image) on both axes, centred.
    virtual void fitToWindow(bool animate) = 0;
    // Moves the image, keeping at least 45 pixels of it inside the view.
    virtual void panBy(float dx, float dy) = 0;

    // The tools use the normal and the invisible cursor only.
    virtual void setViewMouseCursor(juce::MouseCursor::StandardCursorType cursor) = 0;
    // A cursor made from an image (the eyedropper's); a view that shows only
    // the standard cursors ignores it.
    virtual void setViewMouseCursor(const juce::MouseCursor& cursor) { juce::ignoreUnused(cursor); }
    virtual void repaintView() = 0;
    virtual void repaintViewArea(const juce::Rectangle<int>& area) = 0;
};
