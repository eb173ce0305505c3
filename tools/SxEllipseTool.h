#pragma once

#include "foundation/SxDetailEllipse.h"
#include "tools/SxTool.h"

class SxEllipseToolCallback;

// Shows the detail ellipses of its client over the image and lets the user
// select one, move it, and drag one of its four side handles to rotate it and
// set that radius (Shift keeps the ratio). The ellipses live in the client's
// list, edited in place; the client hears of every change. Keeps the system
// cursor.
class SxEllipseTool : public SxTool
{
public:
    enum DragMode
    {
        dragTop = 0,
        dragRight = 1,
        dragBottom = 2,
        dragLeft = 3,
        dragMove = 5,
        dragNothing = 10,
        selectionChanged = 12
    };

    SxEllipseTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                  const juce::Image& onImage);

    // Appends a copy, selected alone (ellipse is marked selected too), while
    // fewer than maxEllipses are listed; otherwise nothing.
    void addEllipse(SxDetailEllipse& ellipse);
    // Removes the selected ellipses and selects the first one left; never the
    // last one unless allowEmpty.
    void removeSelectedEllipses(bool allowEmpty);

    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;

    // Set by the owning effect; not owned.
    SxEllipseToolCallback* client = nullptr;
    int maxEllipses = 4;
    // Nothing is drawn while set; a click on empty canvas toggles it.
    bool outlinesHidden = false;
    int dragMode = dragNothing;
    bool pinching = false;
    bool pressed = false;
    SxDetailEllipse ellipseAtPress;
    // View pixels; (0, 0) when idle.
    SxStrokePoint pressPoint;
    // Ellipse centre minus the press point, image pixels.
    SxStrokePoint grabOffset;

private:
    // The last selected ellipse (the first when none is); null without one.
    SxDetailEllipse* editedEllipse();
};
