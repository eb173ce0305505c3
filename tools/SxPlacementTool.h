#pragma once

#include <vector>

#include "foundation/SxPlacement.h"
#include "tools/SxTool.h"

class SxPlacementTool;
class SxPlacementToolCallback;

// A point of the placement geometry (a position or a size): pressure 1, no
// tilt or time.
inline SxStrokePoint sxPlainPoint(float x, float y)
{
    return SxStrokePoint(x, y, 1.0f, 0.0f, 0.0f, 0.0f);
}

// A rule the placement tool consults after each geometry step; it may change
// the placement it receives. Returning true stops the remaining rules for
// that step. The tool neither owns nor deletes its rules.
class SxPlacementConstraint
{
public:
    virtual ~SxPlacementConstraint() = default;

    // After a side or corner step on a single placement.
    virtual bool afterResize(SxPlacement* placement, SxPlacement previous) { return false; }
    // After a single move step and after each placement of an arrow step.
    virtual bool afterMove(SxPlacement* placement, SxPlacement previous) { return false; }
    // After a side or corner step on a group.
    virtual bool afterGroupResize(std::vector<SxPlacement*> selected, std::vector<SxPlacement> previous,
                                  SxPlacement* groupBox, SxPlacement groupBoxPrevious)
    {
        return false;
    }
    // After a group move step.
    virtual bool afterGroupMove(std::vector<SxPlacement*> selected, std::vector<SxPlacement> previous,
                                SxPlacement* groupBox, SxPlacement groupBoxPrevious)
    {
        return false;
    }

    // Set by SxPlacementTool::addPlacementConstraint.
    SxPlacementTool* tool = nullptr;
};

// Selects, moves, scales, rotates and resizes the placements its client
// lists (the painted edge of the canvas layer, the signature). It never keeps
// the client's placements: it asks for the list at every event, edits the
// records in place, draws their frames and handles over the document view and
// reports every change to the client, which renders, records undo steps and
// saves. Several selected placements form a group, edited through a group box
// that encloses them.
//
// Corners of a placement are those of SxTransform (0 top-left, 1 bottom-left,
// 2 top-right, 3 bottom-right before rotation); side handles sit on the
// middles of the viewed corners. Hit radii are view pixels.
class SxPlacementTool : public SxTool
{
public:
    enum PlacementDragMode
    {
        dragCorner0 = 0,
        dragCorner1 = 1,
        dragCorner2 = 2,
        dragCorner3 = 3,
        dragMove = 5,
        dragIdle = 10,
        dragTop = 20,
        dragBottom = 21,
        dragRight = 22,
        dragLeft = 23,
        dragMarquee = 50,
        dragEditButton = 100,
        dragCloseButton = 101,
        dragCloneButton = 102
    };

    // The nudge commit, 1000 ms after the last arrow key goes up.
    static constexpr int nudgeTimerId = 10081;

    SxPlacementTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                    const juce::Image& onImage);
    ~SxPlacementTool() override;

    //==== Model, drawing and hit testing ======================================
    // Recomputes the group box, then renders the whole working image at once.
    virtual void refreshGroupBox();
    // Outline (black at 3 px, white at 2 px, alphas scaled by alpha) of a
    // selected placement; with handles, the corner, centre and side discs.
    virtual void drawPlacementFrame(juce::Graphics& g, const SxFloatRect& area, SxPlacement* placement,
                                    bool withHandles, float alpha);
    virtual void drawSideHandles(juce::Graphics& g, const SxFloatRect& area, SxPlacement* placement);
    // A knob on a line from the centre; the placement tool never draws it.
    virtual void drawRotationHandle(juce::Graphics& g, const SxFloatRect& area, SxPlacement* placement);
    virtual void drawHandleButtons(juce::Graphics& g, const SxFloatRect& area, SxPlacement* placement);
    // View position of handle button 0 (close), 1 (edit) or 2 (clone).
    virtual SxStrokePoint getHandleButtonPosition(SxPlacement* placement, int button);
    // Null deselects everything; toggle inverts the placement's flag and
    // leaves the others, otherwise it becomes the only one selected.
    virtual void selectPlacement(SxPlacement* placementOrNull, bool toggle);
    virtual std::vector<SxPlacement*> getSelectedPlacements();
    // (0, 0, 0, 0) for an empty list.
    virtual SxFloatRect getUnionBounds(std::vector<SxPlacement*> placements);
    // Whether a press at this image point (measured from pressViewPoint)
    // would hit a placement, a handle or a button.
    virtual bool hitTestPlacements(SxStrokePoint imagePoint);
    virtual SxPlacementConstraint* addPlacementConstraint(SxPlacementConstraint* constraint);

    //==== SxTool ==============================================================
    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    bool canvasKeyPressed(const juce::KeyPress& key) override;
    bool canvasKeyStateChanged(bool isKeyDown) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseEnter(const juce::MouseEvent& e) override {}
    void canvasMouseExit(const juce::MouseEvent& e) override {}
    void timerCallback(int timerID) override;
    void buttonClicked(juce::Button* button) override { SxTool::buttonClicked(button); }

    //==== Options (set by the client after construction) ======================
    bool showEditButton = false;
    bool showCloseButton = false;
    bool showCloneButton = false;
    bool marqueeEnabled = false;
    // The marquee's moving corner, image pixels.
    SxStrokePoint marqueeCorner;
    bool groupEditing = true;
    // Shift on a group corner: false keeps the group's size (it only turns),
    // true keeps its orientation (it only scales).
    bool shiftKeepsGroupOrientation = false;
    bool groupBoxAsPlacement = false;

    //==== Interaction state ===================================================
    SxPlacement groupBox{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    SxPlacement groupBoxPrevious{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    SxPlacement groupBoxAtPress{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    bool sideHandlesEnabled = true;
    bool hoverOutline = false;
    SxPlacement* hoveredPlacement = nullptr;
    bool showGroupMembers = true;
    // The edited placement's index in the client's list; -1 for none.
    int activeIndex = 0;
    SxStrokePoint pressImagePoint;
    SxStrokePoint pressViewPoint;
    SxStrokePoint marqueeAnchor;
    // Centre minus press point, image pixels.
    SxStrokePoint grabOffset;
    float lastRadius = 0.0f;
    float startOrientation = 0.0f;
    float startAngle = 0.0f;
    int dragMode = dragIdle;
    bool clickEmptyToggles = false;
    bool pinching = false;
    SxPlacement editedAtPress{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    SxPlacement editedPrevious{SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f)};
    std::vector<SxTransform> selectionAtPress;
    // Set by the client before the tool is used; not owned.
    SxPlacementToolCallback* callback = nullptr;
    bool nudgeActive = false;
    int nudgeCount = 0;
    std::vector<SxPlacement> nudgeStartStates;
    std::vector<SxPlacement*> nudgePlacements;
    std::vector<SxPlacementConstraint*> constraints;

    // The index the empty-canvas toggle reselects, one for every placement
    // tool of the process; taken from the first user's activeIndex.
    static int& lastToggleIndex(int initialValue);

protected:
    // The closed outline 0 -> 2 -> 3 -> 1 of a placement's corners.
    static juce::Path outlineOf(const SxStrokePoint corners[4]);
    // The SxTransform handle (4 top, 5 bottom, 6 left, 7 right) a side mode drags.
    static int edgeHandleOf(int dragMode);
    // The unit step of an arrow key (x right, y down); false for other keys.
    static bool arrowKeyDirection(int keyCode, float& dx, float& dy);
    // The client's list; empty without a callback.
    std::vector<SxPlacement*> fetchPlacements();
    SxStrokePoint defaultSize();
    // The group box from the integer bounds of the selection; halfPixel
    // moves its centre half a pixel up and to the left (select all).
    void computeGroupBox(bool halfPixel = false);
    // Renders an image rectangle through the host, when there is one.
    void renderRegion(const SxFloatRect& imageRect, bool interactive);
    // Repaints the view rectangle over an image rectangle.
    void repaintImageRect(const SxFloatRect& imageRect);
    void repaintView();
    float zoom() const;
    SxStrokePoint toView(const SxStrokePoint& imagePoint) const;
    SxStrokePoint toImage(const SxStrokePoint& viewPoint) const;
    void placementEdited(SxPlacement* placement, const SxPlacement& previous, bool committed);
    bool runMoveConstraints(SxPlacement* placement, const SxPlacement& previous);
    bool runResizeConstraints(SxPlacement* placement, const SxPlacement& previous);
    // The factor of a corner step; keeps the size when the radius was 0 and
    // stops shrinking at three times 15 view pixels on the longest side.
    double cornerFactor(float distance, float& radius, const SxStrokePoint& size) const;
    static int indexOf(const std::vector<SxPlacement*>& list, const SxPlacement* placement);
    // The marquee's rectangle between its anchor and moving corner, image
    // pixels; paintMarquee draws it over the view.
    SxFloatRect marqueeSpan() const;
    void paintMarquee(juce::Graphics& g);
    // A handle: a grey disc of 12 view pixels under a white one of 10.
    static void drawHandleDisc(juce::Graphics& g, const SxStrokePoint& viewPoint);
    int enabledButtonCount() const;

private:
    void pressSingle(const std::vector<SxPlacement*>& list, bool ctrlHeld);
    void pressGroup(const std::vector<SxPlacement*>& list, bool ctrlHeld);
    void clickSelect(const std::vector<SxPlacement*>& list, bool ctrlHeld);
    void dragSingle(const std::vector<SxPlacement*>& list, const std::vector<SxPlacement*>& selected,
                    const SxStrokePoint& cur, bool shiftHeld);
    void dragGroup(const std::vector<SxPlacement*>& selected, const SxStrokePoint& cur, bool shiftHeld);
    void paintGroupBox(juce::Graphics& g);
};
