#pragma once

#include <vector>

#include "foundation/SxSegment.h"
#include "tools/SxTool.h"

// What the segment and crease tools share: the pointer interaction on a list
// of straight segments (end points in image pixels) and the drawing of the
// lines and the selected segment's handles.
//
// End points and midpoint are caught within 25 view pixels (25 / zoom image
// pixels); the body of the selected segment within 25 image pixels. A press
// on the selected segment's end point, midpoint or body drags it; a press on
// another segment only selects it; a drag over more than 10 image pixels from
// a press on nothing creates a segment; a click on nothing suspends editing
// until the next click. Two held pointers pinch the view. Subclasses own the
// list, the buttons and what is reported.
class SxSegmentEditingTool : public SxTool
{
public:
    enum HitMode
    {
        hitIdle,
        hitNone,
        hitDragStart,
        hitDragEnd,
        hitMoveSegment,
        hitDeleteButton,
        hitSelectOnly,
        hitDuplicateButton,
        hitEditButton
    };

    // Hit radius of the body of the selected segment, image pixels.
    static constexpr float bodyRadius = 25.0f;
    // Hit radius of end points and midpoint, view pixels.
    static constexpr float handleRadius = 25.0f;

    using SxTool::SxTool;

    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent&) override {}
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseEnter(const juce::MouseEvent&) override {}
    void canvasMouseExit(const juce::MouseEvent&) override {}

    // Whether the index names a segment of the list.
    bool isValidIndex(int index);

    int selectedIndex = 0;
    int hitMode = hitNone;
    bool editingSuspended = false;
    bool drawWhileRendering = true;
    bool pinchActive = false;
    bool dragged = false;
    SxSegment segmentAtPress;
    SxStrokePoint pressPoint;
    SxStrokePoint lastDragPoint;

protected:
    // The list edited in place.
    virtual std::vector<SxSegment>& segmentList() = 0;
    // Selects with a report to the client.
    virtual void selectSegment(int index) = 0;
    // Tells the client that the selected segment (or the list) changed.
    virtual void reportChanged() = 0;
    // Takes the segment (and anything kept beside it) out of the lists.
    virtual void removeSegmentAt(int index) = 0;
    // A segment created by a drag was appended (derived values computed).
    virtual void segmentCreated() {}
    // The button under the view position around the selected segment's
    // midpoint m (view pixels), as a hit mode; hitNone for none.
    virtual int buttonHitAt(const SxStrokePoint& m, juce::Point<float> viewPosition) = 0;
    virtual void drawButtonsAt(juce::Graphics& g, const SxStrokePoint& m) = 0;
    // Without buttons the midpoint is not a handle and the body is caught
    // within the handle radius only.
    virtual bool buttonsEnabled() const { return true; }
    virtual bool overlayHidden() const = 0;
    // The release on a button other than delete.
    virtual void buttonReleased(int mode) {}

    // The event's position as an image point (pen fields plain).
    SxStrokePoint imagePointOf(const juce::MouseEvent& e) const;
    SxStrokePoint viewPointOf(const SxStrokePoint& imagePoint) const;
    // Handle radius in image pixels at the view's zoom.
    float imageHitRadius() const;
    void repaintWholeView();
    // Removes the selected segment, selects the last one and reports.
    void deleteSelectedWithReport();

private:
    // The view box of two image points from truncated view coordinates,
    // grown for the buttons.
    juce::Rectangle<int> dragArea(const SxStrokePoint& a, const SxStrokePoint& b) const;
    int hitSelected(const SxSegment& s, const SxStrokePoint& p, juce::Point<float> viewPosition);
};

// The line and handle look of the segment overlays (view pixels): dark
// 3-pixel lines under light 1-pixel ones, and white discs with dark rings on
// the selected segment's midpoint and ends.
void sxDrawSegmentLines(juce::Graphics& g, const std::vector<juce::Line<float>>& lines);
void sxDrawSegmentHandles(juce::Graphics& g, const SxStrokePoint& a, const SxStrokePoint& b);
