/*
 * Selects, moves, resizes and rotates the client's placements in place. A press chooses a drag
 * mode through pressSingle or pressGroup, each drag step goes to dragSingle or dragGroup, and the
 * release reports the whole change with the copy made at the press. With several placements
 * selected, groupBox stands in for them and its changes are carried over to the members. Arrow
 * keys take a path of their own, where a timer ends a series of nudges with one committed report.
 * The list is fetched anew for each event, because the client may change it in between.
 */
#include "tools/SxPlacementTool.h"

#include <algorithm>
#include <cmath>

#include "tools/SxCanvasView.h"
#include "tools/SxPlacementToolCallback.h"
#include "tools/SxToolHost.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// View pixels, so the grab area keeps its size at any zoom. It is wider than the drawn disc, whose
// radius is 6.
constexpr float handleRadius = 15.0f;


// Direction from one point to the other with length 1: (0, 0) to (3, 4) gives (0.6, 0.8).
// Coinciding points give (0, 0) instead of a division by zero, and getHandleButtonPosition then
// leaves its buttons on the side's middle.
SxStrokePoint unitVector(const SxStrokePoint& from, const SxStrokePoint& to)
{
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f)
        return sxPlainPoint(0.0f, 0.0f);
    return sxPlainPoint(dx / length, dy / length);
}

// Exact comparison that leaves the selection flag out. The release uses it to report a commit for
// changed geometry, not for a mere click.
bool sameGeometry(const SxTransform& a, const SxTransform& b)
{
    return a.center.x == b.center.x && a.center.y == b.center.y && a.scale.x == b.scale.x &&
           a.scale.y == b.scale.y && a.orientation == b.orientation;
}

// The three handle-button pictures, decoded once.
const juce::Image& buttonImage(int button)
{
    // Index 0 is close, 1 edit and 2 clone, the same order as in getHandleButtonPosition and
    // drawHandleButtons. The pictures load on the first call and are shared by all tools.
    static const juce::Image images[3] = {sxInterfaceImage("butn_close"), sxInterfaceImage("butn_edit"),
                                          sxInterfaceImage("butn_clone")};
    return images[juce::jlimit(0, 2, button)];
}

// A placement's viewed corners, centre and side middles (top, bottom, left, right).
struct ViewedHandles
{
    // Corners 0 and 1 are the ends of the left side, 2 and 3 those of the right; 0 and 2 bound the
    // top, 1 and 3 the bottom. Walking round the shape therefore goes 0, 2, 3, 1.
    SxStrokePoint corners[4];
    SxStrokePoint centre;
    SxStrokePoint sides[4];
};
} // namespace

SxPlacementTool::SxPlacementTool(const juce::String& name, const juce::Image& normalImage,
                                 const juce::Image& hoverImage, const juce::Image& onImage)
    : SxTool(name, normalImage, hoverImage, onImage)
{
}

SxPlacementTool::~SxPlacementTool()
{
    // A nudge series still waiting for its timer ends here without a committed report.
    stopTimer(nudgeTimerId);
}

int& SxPlacementTool::lastToggleIndex(int initialValue)
{
    // The argument counts on the first call alone; later calls return the same index, which all
    // instances share. pressSingle writes through the reference.
    static int index = initialValue;
    return index;
}

//==== Helpers =======================================================================

std::vector<SxPlacement*> SxPlacementTool::fetchPlacements()
{
    return callback != nullptr ? callback->getPlacements(this) : std::vector<SxPlacement*>{};
}

SxStrokePoint SxPlacementTool::defaultSize()
{
    return callback != nullptr ? callback->getDefaultSize() : sxPlainPoint(50.0f, 50.0f);
}

void SxPlacementTool::renderRegion(const SxFloatRect& imageRect, bool interactive)
{
    if (auto* h = host())
        h->renderRegionNow(imageRect, interactive);
}

void SxPlacementTool::repaintImageRect(const SxFloatRect& imageRect)
{
    if (canvasView == nullptr)
        return;
    const auto v = canvasView->imageToViewRect(imageRect);
    canvasView->repaintViewArea({(int)v.left, (int)v.top, (int)(v.right - v.left + 1.0f),
                                 (int)(v.bottom - v.top + 1.0f)});
}

void SxPlacementTool::repaintView()
{
    if (canvasView != nullptr)
        canvasView->repaintView();
}

float SxPlacementTool::zoom() const
{
    return canvasView != nullptr ? canvasView->getZoom() : 1.0f;
}

SxStrokePoint SxPlacementTool::toView(const SxStrokePoint& imagePoint) const
{
    return canvasView != nullptr ? canvasView->imageToViewPoint(imagePoint) : imagePoint;
}

SxStrokePoint SxPlacementTool::toImage(const SxStrokePoint& viewPoint) const
{
    return canvasView != nullptr ? canvasView->viewToImagePoint(viewPoint) : viewPoint;
}

// Compares addresses without following them, so it can also test a remembered pointer whose
// placement has left the list; the answer is then -1.
int SxPlacementTool::indexOf(const std::vector<SxPlacement*>& list, const SxPlacement* placement)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == placement)
            return (int)i;
    return -1;
}

int SxPlacementTool::enabledButtonCount() const
{
    return (showEditButton ? 1 : 0) + (showCloseButton ? 1 : 0) + (showCloneButton ? 1 : 0);
}

void SxPlacementTool::placementEdited(SxPlacement* placement, const SxPlacement& previous, bool committed)
{
    if (callback != nullptr)
        callback->placementChanged(this, placement, previous, committed);
}

// Constraints run in the order they were added, and the first to return true ends the round, so
// those behind it do not see this step.
bool SxPlacementTool::runMoveConstraints(SxPlacement* placement, const SxPlacement& previous)
{
    for (auto* c : constraints)
        if (c->afterMove(placement, previous))
            return true;
    return false;
}

bool SxPlacementTool::runResizeConstraints(SxPlacement* placement, const SxPlacement& previous)
{
    for (auto* c : constraints)
        if (c->afterResize(placement, previous))
            return true;
    return false;
}

// Size factor for one drag step. radius holds the distance of the step before and is replaced
// here, so the factors multiply up: from 100 to 120 gives 1.2, then 120 to 126 gives 1.05,
// together 1.26.
double SxPlacementTool::cornerFactor(float distance, float& radius, const SxStrokePoint& size) const
{
    // A drag that passed exactly over the centre left no radius: dividing
    // by it would save an infinite size, so that step keeps the size.
    double factor = radius > 0.0f ? (double)(distance / radius) : 1.0;
    radius = distance;
    // Shrinking stops when the longer side would fall below three handle radii in the view. At
    // zoom 0.5 floorSide is 30, so the limit is 90 image pixels: a side of 100 with factor 0.8
    // would reach 80 and keeps its size. Growing is not limited, so a tiny placement can still be
    // enlarged.
    const int floorSide = (int)(handleRadius / zoom());
    if ((double)(3 * floorSide) > (double)std::max(size.x, size.y) * factor && factor < 1.0)
        factor = 1.0;
    return factor;
}

//==== Model =========================================================================

std::vector<SxPlacement*> SxPlacementTool::getSelectedPlacements()
{
    std::vector<SxPlacement*> selected;
    for (auto* p : fetchPlacements())
        if (p->isSelected)
            selected.push_back(p);
    return selected;
}

SxFloatRect SxPlacementTool::getUnionBounds(std::vector<SxPlacement*> placements)
{
    if (placements.empty())
        return {0.0f, 0.0f, 0.0f, 0.0f};
    SxFloatRect bounds;
    for (auto* p : placements)
        bounds.unionWith(p->getBounds());
    return bounds;
}

// Fits an unrotated box round the selected placements and so forgets any turn the group had.
// halfPixel moves the centre by half an image pixel to the upper left: edges 10 and 59 give 34
// instead of 34.5.
void SxPlacementTool::computeGroupBox(bool halfPixel)
{
    SxFloatRect bounds;
    for (auto* p : getSelectedPlacements())
        bounds.unionWith(p->getBounds());
    groupBox.scale = sxPlainPoint((float)(int)(bounds.right - bounds.left + 1.0f), (float)(int)(bounds.bottom - bounds.top + 1.0f));
    const float shift = halfPixel ? 1.0f : 0.0f;
    groupBox.center = sxPlainPoint((bounds.left + bounds.right - shift) / 2.0f, (bounds.top + bounds.bottom - shift) / 2.0f);
    groupBox.orientation = 0.0;
    groupBox.update();
}

void SxPlacementTool::refreshGroupBox()
{
    computeGroupBox();
    if (canvasView != nullptr)
        renderRegion(SxFloatRect::ofImage(canvasView->getImageWidth(), canvasView->getImageHeight()), false);
}

// With toggle the other placements keep their selection; without it they lose it. A null placement
// clears the selection but leaves activeIndex alone, so the callers here set it to -1 first.
void SxPlacementTool::selectPlacement(SxPlacement* placement, bool toggle)
{
    const auto list = fetchPlacements();
    groupBox.center = sxPlainPoint(0.0f, 0.0f);
    groupBox.scale = sxPlainPoint(1.0f, 1.0f);
    groupBox.orientation = 0.0;
    groupBox.isSelected = false;
    groupBox.update();
    if (placement == nullptr)
    {
        for (auto* p : list)
            p->isSelected = false;
        if (callback != nullptr)
            callback->selectionChanged(this, nullptr);
        return;
    }
    if (toggle)
    {
        placement->isSelected = !placement->isSelected;
    }
    else
    {
        for (auto* p : list)
        {
            p->update();
            p->isSelected = false;
        }
        placement->isSelected = true;
    }
    activeIndex = indexOf(list, placement);
    computeGroupBox();
    if (callback != nullptr)
        callback->selectionChanged(this, placement);
}

// Keeps the bare pointer and hands it back. The destructor does not delete it, so the constraint
// has to stay valid for as long as the tool may call it.
SxPlacementConstraint* SxPlacementTool::addPlacementConstraint(SxPlacementConstraint* constraint)
{
    if (constraint == nullptr)
        return nullptr;
    constraints.push_back(constraint);
    constraint->tool = this;
    return constraint;
}

void SxPlacementTool::setActive(bool shouldBeActive)
{
    SxTool::setActive(shouldBeActive);
    if (shouldBeActive)
        computeGroupBox();
}

//==== Geometry of the handles =======================================================

SxStrokePoint SxPlacementTool::getHandleButtonPosition(SxPlacement* placement, int button)
{
    if (placement == nullptr)
        return sxPlainPoint(0.0f, 0.0f);
    // m is the middle of the top side, e points along it towards corner 2 and d down the right
    // side. The offsets are view pixels. For an upright placement with m at (100, 50) and several
    // buttons enabled, close sits at (124, 50), edit at (76, 50) and clone at (100, 74).
    const auto c0 = toView(placement->getHandlePoint(0));
    const auto c2 = toView(placement->getHandlePoint(2));
    const auto c3 = toView(placement->getHandlePoint(3));
    const auto m = sxPlainPoint((c0.x + c2.x) / 2.0f, (c0.y + c2.y) / 2.0f);
    const auto e = unitVector(c0, c2);
    const auto d = unitVector(c2, c3);
    switch (button)
    {
    case 0:
        // As the one enabled button, close moves outside the shape, to (100, 26) in the same
        // example. The count covers the flags, so a group that hides edit and clone does not
        // change the place of close.
        if (enabledButtonCount() == 1)
            return sxPlainPoint(m.x - 24.0f * d.x, m.y - 24.0f * d.y);
        return sxPlainPoint(m.x + 24.0f * e.x, m.y + 24.0f * e.y);
    case 1:
        return sxPlainPoint(m.x - 24.0f * e.x, m.y - 24.0f * e.y);
    case 2:
        return sxPlainPoint(m.x + 24.0f * d.x, m.y + 24.0f * d.y);
    default:
        return m;
    }
}

namespace
{
ViewedHandles viewedHandles(const SxCanvasView* view, SxPlacement& p)
{
    p.update();
    ViewedHandles h;
    for (int k = 0; k < 4; ++k)
        h.corners[k] = view != nullptr ? view->imageToViewPoint(p.getHandlePoint(k)) : p.getHandlePoint(k);
    h.centre = view != nullptr ? view->imageToViewPoint(p.center) : p.center;
    h.sides[0] = h.corners[0].getMidPoint(h.corners[2]);
    h.sides[1] = h.corners[1].getMidPoint(h.corners[3]);
    h.sides[2] = h.corners[0].getMidPoint(h.corners[1]);
    h.sides[3] = h.corners[2].getMidPoint(h.corners[3]);
    return h;
}
} // namespace

// Tells whether a press has anything to grab; canvasMouseDown can start a marquee when it does
// not. Handles are tested against pressViewPoint and not against the argument, so that member must
// be set before the call.
bool SxPlacementTool::hitTestPlacements(SxStrokePoint imagePoint)
{
    const auto list = fetchPlacements();
    for (auto* p : list)
    {
        p->update();
        if (p->contains(imagePoint))
            return true;
    }
    const auto selected = getSelectedPlacements();
    const auto near = [this](const SxStrokePoint& viewPoint) {
        return viewPoint.getDistanceFrom(pressViewPoint) < handleRadius;
    };
    // Handles reach beyond the shapes, so they need tests of their own after the body test above.
    // For a group this covers the gaps between members too, as the whole box can be grabbed.
    if (selected.size() >= 2)
    {
        const auto h = viewedHandles(canvasView, groupBox);
        for (const auto& c : h.corners)
            if (near(c))
                return true;
        if (showCloseButton && near(getHandleButtonPosition(&groupBox, 0)))
            return true;
        if (groupBox.contains(imagePoint))
            return true;
        if (groupBoxAsPlacement)
            for (const auto& s : h.sides)
                if (near(s))
                    return true;
        return false;
    }
    if (selected.size() == 1)
    {
        auto* p = selected.front();
        const auto h = viewedHandles(canvasView, *p);
        for (const auto& c : h.corners)
            if (near(c))
                return true;
        if (sideHandlesEnabled)
            for (const auto& s : h.sides)
                if (near(s))
                    return true;
        const bool enabled[3] = {showCloseButton, showEditButton, showCloneButton};
        for (int b = 0; b < 3; ++b)
            if (enabled[b] && near(getHandleButtonPosition(p, b)))
                return true;
        return p->contains(imagePoint);
    }
    return false;
}

//==== Drawing =======================================================================

void SxPlacementTool::drawPlacementFrame(juce::Graphics& g, const SxFloatRect& area, SxPlacement* placement,
                                         bool withHandles, float alpha)
{
    // An unselected placement gets no frame, which is why paintCanvasOverlay marks groupBox as
    // selected before passing it in.
    if (placement == nullptr || !placement->isSelected)
        return;
    const auto h = viewedHandles(canvasView, *placement);
    const auto outline = outlineOf(h.corners);
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)(int)(alpha * 100.0f)));
    g.strokePath(outline, juce::PathStrokeType(3.0f));
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)(int)(alpha * 255.0f)));
    g.strokePath(outline, juce::PathStrokeType(2.0f));
    if (!withHandles)
        return;
    for (const auto& c : h.corners)
        drawHandleDisc(g, c);
    drawHandleDisc(g, h.centre);
    drawSideHandles(g, area, placement);
}

void SxPlacementTool::drawSideHandles(juce::Graphics& g, const SxFloatRect&, SxPlacement* placement)
{
    if (!sideHandlesEnabled || placement == nullptr)
        return;
    const auto h = viewedHandles(canvasView, *placement);
    for (const auto& s : h.sides)
        drawHandleDisc(g, s);
}

void SxPlacementTool::drawRotationHandle(juce::Graphics& g, const SxFloatRect&, SxPlacement* placement)
{
    if (placement == nullptr)
        return;
    placement->update();
    float s = (float)std::sin(placement->orientation);
    float c = (float)std::cos(placement->orientation);
    const float norm = std::sqrt(s * s + c * c);
    if (norm > 0.0f)
    {
        s /= norm;
        c /= norm;
    }
    // Half the viewed height plus 25 view pixels: a height of 100 at zoom 2 gives 125. With
    // orientation 0 the knob lies straight below the centre.
    const float length = zoom() * placement->scale.y / 2.0f + 25.0f;
    const auto centre = toView(placement->center);
    const auto knob = sxPlainPoint(centre.x + length * s, centre.y + length * c);
    g.setColour(juce::Colours::white);
    g.drawLine(centre.x, centre.y, knob.x, knob.y, 2.0f);
    drawHandleDisc(g, knob);
}

void SxPlacementTool::drawHandleButtons(juce::Graphics& g, const SxFloatRect&, SxPlacement* placement)
{
    if (placement == nullptr)
        return;
    // Edit and clone act on one placement, so a group can show the close button alone.
    const bool single = getSelectedPlacements().size() == 1;
    const bool shown[3] = {showCloseButton, showEditButton && single, showCloneButton && single};
    for (int b = 0; b < 3; ++b)
    {
        if (!shown[b])
            continue;
        const auto& image = buttonImage(b);
        if (!image.isValid())
            continue;
        const auto at = getHandleButtonPosition(placement, b);
        g.setOpacity(1.0f);
        g.drawImage(image, (int)(at.x - 11.0f), (int)(at.y - 11.0f), 23, 23, 0, 0, image.getWidth(),
                    image.getHeight());
    }
}

// Sorts the two corners, so the drag may run in any direction: (80, 60) to (20, 90) gives left 20,
// top 60, right 80 and bottom 90.
SxFloatRect SxPlacementTool::marqueeSpan() const
{
    return SxFloatRect(std::min(marqueeAnchor.x, marqueeCorner.x), std::min(marqueeAnchor.y, marqueeCorner.y),
                       std::max(marqueeAnchor.x, marqueeCorner.x), std::max(marqueeAnchor.y, marqueeCorner.y));
}

void SxPlacementTool::paintMarquee(juce::Graphics& g)
{
    if (canvasView == nullptr)
        return;
    auto v = canvasView->imageToViewRect(marqueeSpan());
    const auto rectOf = [](const SxFloatRect& r) {
        return juce::Rectangle<float>(r.left, r.top, (float)(int)(r.right - r.left + 1.0f),
                                      (float)(int)(r.bottom - r.top + 1.0f));
    };
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)85));
    g.fillRect(rectOf(v));
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)55));
    g.drawRect(rectOf(v), 1.0f);
    v.expand(1.0f);
    g.setColour(juce::Colours::white);
    g.drawRect(rectOf(v), 1.0f);
    v.expand(1.0f);
    g.setColour(juce::Colours::black.withAlpha((juce::uint8)55));
    g.drawRect(rectOf(v), 1.0f);
}

void SxPlacementTool::drawHandleDisc(juce::Graphics& g, const SxStrokePoint& p)
{
    g.setColour(juce::Colour(128, 128, 128));
    g.fillEllipse(p.x - 6.0f, p.y - 6.0f, 12.0f, 12.0f);
    g.setColour(juce::Colours::white);
    g.fillEllipse(p.x - 5.0f, p.y - 5.0f, 10.0f, 10.0f);
}

void SxPlacementTool::paintGroupBox(juce::Graphics& g)
{
    const auto h = viewedHandles(canvasView, groupBox);
    const auto outline = outlineOf(h.corners);
    g.setColour(juce::Colour(40, 40, 40).withAlpha((juce::uint8)100));
    g.strokePath(outline, juce::PathStrokeType(3.0f));
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)225));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
    for (const auto& c : h.corners)
        drawHandleDisc(g, c);
    drawHandleDisc(g, h.centre);
}

void SxPlacementTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& area)
{
    // Later layers cover earlier ones: frames, hover outline, marquee, then whatever the client
    // paints. With an empty list none of them is drawn.
    const auto list = fetchPlacements();
    if (list.empty())
        return;
    const auto selected = getSelectedPlacements();
    if (selected.size() <= 1)
    {
        for (auto* p : selected)
        {
            drawPlacementFrame(g, area, p, true, 1.0f);
            drawHandleButtons(g, area, p);
        }
    }
    else
    {
        if (showGroupMembers)
            for (auto* member : selected)
                drawPlacementFrame(g, area, member, false, 0.65f);
        if (groupBoxAsPlacement)
        {
            groupBox.isSelected = true;
            drawPlacementFrame(g, area, &groupBox, true, 1.0f);
        }
        else
        {
            paintGroupBox(g);
        }
        drawHandleButtons(g, area, &groupBox);
    }
    if (hoverOutline)
    {
        for (auto* p : list)
        {
            p->update();
            if (p->isSelected || p != hoveredPlacement)
                continue;
            const auto h = viewedHandles(canvasView, *p);
            g.setColour(juce::Colours::white.withAlpha((juce::uint8)150));
            g.strokePath(outlineOf(h.corners), juce::PathStrokeType(1.1f));
        }
    }
    if (dragMode == dragMarquee)
        paintMarquee(g);
    if (callback != nullptr)
        callback->paintOverlay(this, g, canvasView);
}

//==== Pointer =======================================================================

void SxPlacementTool::canvasMouseMove(const juce::MouseEvent& e)
{
    const auto list = fetchPlacements();
    if (list.empty())
        return;
    const auto point = toImage(sxPlainPoint((float)e.x, (float)e.y));
    auto* previous = hoveredPlacement;
    hoveredPlacement = nullptr;
    // Runs from the back, so that the placement later in the list wins where several overlap, as
    // in the press handlers.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        (*it)->update();
        if ((*it)->contains(point))
        {
            hoveredPlacement = *it;
            break;
        }
    }
    if (hoveredPlacement == previous)
        return;
    SxFloatRect area;
    // The previous placement may have left the client's list meanwhile.
    if (previous != nullptr && indexOf(list, previous) >= 0)
        area.unionWith(previous->getBounds());
    if (hoveredPlacement != nullptr)
        area.unionWith(hoveredPlacement->getBounds());
    if (area.isEmpty())
        return;
    area.expand(5.0f * zoom());
    repaintImageRect(area);
}

void SxPlacementTool::canvasMouseDown(const juce::MouseEvent& e)
{
    dragMode = dragIdle;
    const auto held = heldPointerCount();
    if (held == 2)
    {
        // Stays set until no pointer is held, so the finger left over from a pinch cannot edit.
        pinching = true;
        SxTool::canvasMouseDown(e);
    }
    else if (held == 1 && !pinching)
    {
        const auto list = fetchPlacements();
        pressViewPoint = sxPlainPoint((float)e.x, (float)e.y);
        pressImagePoint = toImage(pressViewPoint);
        if (marqueeEnabled && !hitTestPlacements(pressImagePoint))
        {
            dragMode = dragMarquee;
            marqueeAnchor = pressImagePoint;
            marqueeCorner = pressImagePoint;
            return;
        }
        const bool ctrlHeld = e.mods.isCommandDown();
        const auto selectedCount = getSelectedPlacements().size();
        // A group press needs two selected placements, or one when the command key is held, since
        // that press may add the second. With the key held and nothing selected, pressSingle
        // handles it.
        const bool groupBranch = groupEditing && ((!ctrlHeld && selectedCount >= 2) || (ctrlHeld && selectedCount >= 1));
        if (groupBranch)
            pressGroup(list, ctrlHeld);
        else
            pressSingle(list, ctrlHeld);
    }
    // Taken after the press handlers, because they may change the selection. dragGroup pairs these
    // copies with the selected placements by index.
    selectionAtPress.clear();
    for (auto* p : getSelectedPlacements())
        selectionAtPress.push_back(*p);
}

void SxPlacementTool::pressSingle(const std::vector<SxPlacement*>& list, bool)
{
    // Handles of selected placements come first, even where another placement lies on top. The
    // loop ends at the first one that yields a mode.
    for (auto it = list.rbegin(); it != list.rend() && dragMode == dragIdle; ++it)
    {
        auto* p = *it;
        if (!p->isSelected)
            continue;
        p->update();
        editedAtPress = *p;
        editedPrevious = editedAtPress;
        const auto h = viewedHandles(canvasView, *p);
        const auto near = [this](const SxStrokePoint& v, float radius) {
            return v.getDistanceFrom(pressViewPoint) < radius;
        };
        const auto closeAt = getHandleButtonPosition(p, 0);
        // The order settles overlaps. Close is tried twice: within 7.5 pixels it beats corners and
        // sides, further out they beat it. With close as the one button, 24 pixels from the top
        // middle, a press 10 from it and 14 from the side handle there resizes.
        if (near(h.centre, handleRadius))
            dragMode = dragMove;
        else if (showCloseButton && near(closeAt, 7.5f))
            dragMode = dragCloseButton;
        else if (near(h.corners[0], handleRadius))
            dragMode = dragCorner0;
        else if (near(h.corners[2], handleRadius))
            dragMode = dragCorner2;
        else if (near(h.corners[3], handleRadius))
            dragMode = dragCorner3;
        else if (near(h.corners[1], handleRadius))
            dragMode = dragCorner1;
        else if (sideHandlesEnabled && near(h.sides[0], handleRadius))
            dragMode = dragTop;
        else if (sideHandlesEnabled && near(h.sides[1], handleRadius))
            dragMode = dragBottom;
        else if (sideHandlesEnabled && near(h.sides[2], handleRadius))
            dragMode = dragLeft;
        else if (sideHandlesEnabled && near(h.sides[3], handleRadius))
            dragMode = dragRight;
        else if (showCloseButton && near(closeAt, handleRadius))
            dragMode = dragCloseButton;
        else if (showEditButton && near(getHandleButtonPosition(p, 1), handleRadius))
            dragMode = dragEditButton;
        else if (showCloneButton && near(getHandleButtonPosition(p, 2), handleRadius))
            dragMode = dragCloneButton;
        else if (p->contains(pressImagePoint))
            dragMode = dragMove;

        startOrientation = (float)p->orientation;
        startAngle = std::atan2(pressViewPoint.x - h.centre.x, pressViewPoint.y - h.centre.y);
        grabOffset = sxPlainPoint(p->center.x - pressImagePoint.x, p->center.y - pressImagePoint.y);
        lastRadius = pressImagePoint.getDistanceFrom(p->center);
        if (dragMode != dragIdle)
            activeIndex = indexOf(list, p);
    }
    if (dragMode != dragIdle)
        return;

    // No handle was hit. This press just selects: dragMode stays idle, so the drag that follows
    // moves nothing.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        if ((*it)->contains(pressImagePoint))
        {
            selectPlacement(*it, false);
            editedAtPress = **it;
            editedPrevious = editedAtPress;
            repaintView();
            return;
        }
    }
    if (!clickEmptyToggles)
        return;
    // A click on empty canvas clears the selection and the next one brings it back. With index 2
    // active the first stores 2 and sets activeIndex to -1; the second selects entry 2 again, or
    // entry 0 when the list no longer has an entry 2.
    auto& toggleIndex = lastToggleIndex(activeIndex);
    if (activeIndex >= 0)
    {
        toggleIndex = activeIndex;
        activeIndex = -1;
        selectPlacement(nullptr, false);
    }
    else if (!list.empty())
    {
        const int index = (toggleIndex >= 0 && toggleIndex < (int)list.size()) ? toggleIndex : 0;
        activeIndex = index;
        selectPlacement(list[(size_t)index], false);
    }
    repaintView();
}

void SxPlacementTool::pressGroup(const std::vector<SxPlacement*>& list, bool ctrlHeld)
{
    // With the command key held, a press on a selected placement takes it out of the selection.
    // Elsewhere clickSelect toggles what it hits, which adds an unselected one. Neither sets a
    // drag mode.
    if (ctrlHeld)
    {
        for (auto* p : getSelectedPlacements())
        {
            p->update();
            if (p->contains(pressImagePoint))
            {
                selectPlacement(p, true);
                return;
            }
        }
        clickSelect(list, ctrlHeld);
        return;
    }

    groupBox.update();
    // groupBoxAtPress stays fixed for the commit and for side drags; groupBoxPrevious follows step
    // by step for corner drags.
    groupBoxAtPress = groupBox;
    groupBoxPrevious = groupBox;
    const auto h = viewedHandles(canvasView, groupBox);
    const auto closeAt = getHandleButtonPosition(&groupBox, 0);
    float nearest = 5000.0f;
    for (const auto& c : h.corners)
        nearest = std::min(nearest, c.getDistanceFrom(pressViewPoint));
    // Corners 0 and 3 are opposite, so their distance is the diagonal. With a diagonal of 40, the
    // centre 8 away and the nearest corner 13, the corner is passed over and the press can become
    // a move.
    const float centreDistance = h.centre.getDistanceFrom(pressViewPoint);
    // A small box: its corners crowd the centre, so the nearer one wins.
    const bool nearestIsCorner = !(h.corners[0].getDistanceFrom(h.corners[3]) < 50.0f && centreDistance < nearest);

    const int cornerOrder[4] = {0, 2, 3, 1};
    // This index is stored as the drag mode itself, so dragCorner0 to dragCorner3 have to equal 0
    // to 3.
    int corner = -1;
    for (int k : cornerOrder)
        if (h.corners[k].getDistanceFrom(pressViewPoint) < handleRadius)
        {
            corner = k;
            break;
        }
    const int sideModes[4] = {dragTop, dragBottom, dragLeft, dragRight};
    int side = -1;
    if (sideHandlesEnabled && groupBoxAsPlacement)
        for (int s = 0; s < 4; ++s)
            if (h.sides[s].getDistanceFrom(pressViewPoint) < handleRadius)
            {
                side = sideModes[s];
                break;
            }
    const float closeDistance = closeAt.getDistanceFrom(pressViewPoint);

    // As in pressSingle, close wins at short range and comes after corners and sides further out.
    // What is left inside the box moves the group.
    if (showCloseButton && closeDistance < 7.0f)
        dragMode = dragCloseButton;
    else if (corner >= 0 && nearestIsCorner)
        dragMode = corner;
    else if (side >= 0)
        dragMode = side;
    else if (showCloseButton && closeDistance < handleRadius)
        dragMode = dragCloseButton;
    else if (groupBox.contains(pressImagePoint))
        dragMode = dragMove;

    if (dragMode <= dragCorner3)
    {
        startAngle = std::atan2(pressImagePoint.x - groupBox.center.x, pressImagePoint.y - groupBox.center.y);
        lastRadius = pressImagePoint.getDistanceFrom(groupBox.center);
        startOrientation = (float)groupBox.orientation;
    }
    // A press that grabs nothing acts like a plain click, which can replace the group by one
    // placement or clear it.
    if (dragMode == dragIdle)
        clickSelect(list, false);
}

void SxPlacementTool::clickSelect(const std::vector<SxPlacement*>& list, bool ctrlHeld)
{
    for (auto it = list.rbegin(); it != list.rend(); ++it)
    {
        (*it)->update();
        if ((*it)->contains(pressImagePoint))
        {
            selectPlacement(*it, ctrlHeld);
            repaintView();
            return;
        }
    }
    if (!ctrlHeld && clickEmptyToggles)
    {
        activeIndex = -1;
        selectPlacement(nullptr, false);
        repaintView();
    }
}

void SxPlacementTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    const auto held = heldPointerCount();
    if (held != 1 || pinching)
    {
        if (held == 2)
            SxTool::canvasMouseDrag(e);
        return;
    }
    const auto list = fetchPlacements();
    const auto selected = getSelectedPlacements();
    const auto cur = toImage(sxPlainPoint((float)e.x, (float)e.y));
    const float margin = 50.0f / zoom();

    if (dragMode == dragMarquee)
    {
        // The spans before and after the step are both repainted, or the old frame would stay
        // visible where the marquee shrinks.
        auto area = marqueeSpan();
        area.expand(margin);
        marqueeCorner = cur;
        auto now = marqueeSpan();
        now.expand(margin);
        area.unionWith(now);
        repaintImageRect(area);
        return;
    }
    if (selected.size() == 1)
        dragSingle(list, selected, cur, e.mods.isShiftDown());
    else if (selected.size() >= 2)
        dragGroup(selected, cur, e.mods.isShiftDown());
}

void SxPlacementTool::dragSingle(const std::vector<SxPlacement*>& list, const std::vector<SxPlacement*>& selected,
                                 const SxStrokePoint& cur, bool shiftHeld)
{
    if (activeIndex == -1)
        return;
    if (dragMode == dragIdle)
    {
        repaintView();
        return;
    }
    auto* p = selected.back();
    activeIndex = indexOf(list, p);
    p->update();
    const auto old = p->getBounds();
    const SxPlacement before = *p;

    if (dragMode <= dragCorner3)
    {
        const float angle = std::atan2(cur.x - p->center.x, cur.y - p->center.y);
        // The turn is measured from the press and not from the last step, so errors do not add up:
        // a start orientation of 0.2 with the pointer going from angle 1.0 to 1.3 gives 0.5.
        const float orientation = startOrientation - (startAngle - angle);
        p->orientation = (double)orientation;
        // Called with Shift held too, so lastRadius keeps up with the pointer and the size does
        // not jump when Shift is let go.
        const double factor = cornerFactor(cur.getDistanceFrom(p->center), lastRadius, p->scale);
        if (!shiftHeld)
            p->scale = sxPlainPoint((float)(p->scale.x * factor), (float)(p->scale.y * factor));
        runResizeConstraints(p, before);
        p->update();
    }
    else if (dragMode == dragMove)
    {
        // Set from the pointer each time, so a correction by a constraint does not carry over into
        // the next step.
        p->center = sxPlainPoint(cur.x + grabOffset.x, cur.y + grabOffset.y);
        runMoveConstraints(p, before);
    }
    else if (dragMode >= dragTop && dragMode <= dragLeft)
    {
        const int handle = edgeHandleOf(dragMode);
        p->dragHandle(handle, cur, shiftHeld, false, defaultSize());
        runResizeConstraints(p, before);
    }
    else
    {
        return; // handle buttons: nothing moves
    }

    p->update();
    auto dirty = p->getBounds();
    // Old and new place together, so the trace of the last step is cleared. The margin is in view
    // pixels because handles and buttons are drawn at a fixed view size.
    dirty.unionWith(old);
    dirty.expand(50.0f / zoom());
    placementEdited(p, editedPrevious, false);
    editedPrevious = *p;
    if (callback == nullptr || callback->shouldRenderWhileEditing(this))
        renderRegion(dirty, true);
    repaintImageRect(dirty);
}

void SxPlacementTool::dragGroup(const std::vector<SxPlacement*>& selected, const SxStrokePoint& cur, bool shiftHeld)
{
    groupBox.update();
    auto old = groupBox.getBounds();
    std::vector<SxPlacement> before;
    for (auto* p : selected)
    {
        p->update();
        old.unionWith(p->getBounds());
        before.push_back(*p);
    }
    const SxPlacement boxBefore = groupBox;
    const auto runGroup = [&](bool move) {
        for (auto* c : constraints)
            if (move ? c->afterGroupMove(selected, before, &groupBox, boxBefore)
                     : c->afterGroupResize(selected, before, &groupBox, boxBefore))
                break;
    };

    if (dragMode == dragMove)
    {
        // Each step moves by the way since the last one, as pressImagePoint is moved up below:
        // from 100 to 103 adds 3, then to 104 adds 1. A constraint's correction therefore stays in
        // the positions, unlike in dragSingle.
        const float dx = cur.x - pressImagePoint.x;
        const float dy = cur.y - pressImagePoint.y;
        for (auto* p : selected)
        {
            p->center = sxPlainPoint(p->center.x + dx, p->center.y + dy);
            p->update();
        }
        groupBox.center = sxPlainPoint(groupBox.center.x + dx, groupBox.center.y + dy);
        runGroup(true);
        groupBox.update();
        pressImagePoint = cur;
    }
    else if (dragMode <= dragCorner3)
    {
        const float angle = std::atan2(cur.x - groupBox.center.x, cur.y - groupBox.center.y);
        const float orientation = startOrientation - (startAngle - angle);
        const double factor = cornerFactor(cur.getDistanceFrom(groupBox.center), lastRadius, groupBox.scale);
        // Shift locks one of two things: the orientation when shiftKeepsGroupOrientation is set,
        // otherwise the size.
        const bool keepSize = shiftHeld && !shiftKeepsGroupOrientation;
        const bool keepOrientation = shiftHeld && shiftKeepsGroupOrientation;
        if (!keepSize)
            groupBox.scale = sxPlainPoint((float)(groupBox.scale.x * factor), (float)(groupBox.scale.y * factor));
        if (!keepOrientation)
            groupBox.orientation = (double)orientation;
        groupBox.update();
        groupBoxPrevious.update();
        for (auto* p : selected)
        {
            p->orientation += groupBox.orientation - groupBoxPrevious.orientation;
            if (!keepSize)
                p->scale = sxPlainPoint(p->scale.x * (float)factor, p->scale.y * (float)factor);
            // The centre is expressed relative to the old box and read back through the new one,
            // so each member keeps its relative place while the box turns and grows.
            float u = p->center.x;
            float v = p->center.y;
            groupBoxPrevious.mapToUnit(u, v);
            groupBox.mapFromUnit(u, v);
            p->center = sxPlainPoint(u, v);
            p->update();
        }
        runGroup(false);
    }
    else if (dragMode >= dragTop && dragMode <= dragLeft)
    {
        const int handle = edgeHandleOf(dragMode);
        groupBox.dragHandle(handle, cur, shiftHeld, false, defaultSize());
        groupBox.update();
        groupBoxPrevious.update();
        // Worked from the copies made at the press, so repeated steps do not add up rounding
        // errors. The second bound matters when the client changes the selection during the drag.
        for (size_t i = 0; i < selected.size() && i < selectionAtPress.size(); ++i)
        {
            auto carried = selectionAtPress[i];
            carried.remap(groupBox, groupBoxAtPress);
            selected[i]->scale = carried.scale;
            selected[i]->center = carried.center;
            selected[i]->orientation = carried.orientation;
            selected[i]->update();
        }
        runGroup(false);
    }

    auto dirty = groupBox.getBounds();
    for (auto* p : selected)
        dirty.unionWith(p->getBounds());
    dirty.unionWith(old);
    dirty.expand(95.0f / zoom());
    // The client gets no step report for a group; the release reports groupBox once.
    if (callback == nullptr || callback->shouldRenderWhileEditing(this))
        renderRegion(dirty, true);
    else
        repaintImageRect(dirty);
    groupBoxPrevious = groupBox;
}

void SxPlacementTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const auto held = heldPointerCount();
    // Pointers are still down or a pinch is ending: nothing is committed, and a drag under way is
    // dropped with its edits left in place.
    if (held > 0 || pinching)
    {
        if (held == 1)
            SxTool::canvasMouseUp(e);
        if (held == 0)
            pinching = false;
        dragMode = dragIdle;
        return;
    }
    const auto list = fetchPlacements();
    const auto selected = getSelectedPlacements();

    if (dragMode == dragIdle)
    {
        repaintView();
    }
    else if (dragMode == dragMarquee)
    {
        const auto span = marqueeSpan();
        const bool ctrlHeld = e.mods.isCommandDown();
        for (auto* p : list)
        {
            p->update();
            // Intersecting the marquee is enough. Without the command key the placements outside
            // lose their selection; with it they keep it.
            if (p->intersectsRect(span))
                p->isSelected = true;
            else if (!ctrlHeld)
                p->isSelected = false;
        }
        computeGroupBox();
        const auto now = getSelectedPlacements();
        // Null means no single placement: it is sent for several selected ones as well as for
        // none.
        if (callback != nullptr)
            callback->selectionChanged(this, now.size() == 1 ? now.front() : nullptr);
        repaintView();
    }
    else if (selected.size() >= 2)
    {
        repaintView();
        if (dragMode == dragCloseButton)
        {
            if (callback != nullptr)
                callback->handleButton1Clicked(this, nullptr);
        }
        else if (dragMode != dragEditButton && dragMode != dragCloneButton)
        {
            groupBox.update();
            // The client receives groupBox itself as the changed placement, together with its
            // state at the press, and not the members one by one.
            if (!sameGeometry(groupBox, groupBoxAtPress))
                placementEdited(&groupBox, groupBoxAtPress, true);
            renderRegion(groupBox.getBounds(), false);
        }
    }
    else if (selected.empty())
    {
        // The client dropped the selection during the drag: nothing to commit.
        repaintView();
    }
    else
    {
        auto* p = selected.back();
        activeIndex = indexOf(list, p);
        // Buttons act on release, wherever the pointer then is, because the mode was set by the
        // press. The callback counts edit as 0 and close as 1, the reverse of the button index
        // used for positions and pictures.
        if (dragMode == dragEditButton)
        {
            if (callback != nullptr)
                callback->handleButton0Clicked(this, p);
        }
        else if (dragMode == dragCloseButton)
        {
            if (callback != nullptr)
                callback->handleButton1Clicked(this, p);
        }
        else if (dragMode == dragCloneButton)
        {
            if (callback != nullptr)
                callback->handleButton2Clicked(this, p);
        }
        else
        {
            repaintView();
            p->update();
            if (!sameGeometry(*p, editedAtPress))
                placementEdited(p, editedAtPress, true);
            renderRegion(p->getBounds(), false);
        }
    }
    dragMode = dragIdle;
    if (heldPointerCount() == 0)
        pinching = false;
}

//==== Keys ==========================================================================

bool SxPlacementTool::canvasKeyPressed(const juce::KeyPress& key)
{
    // The result is true for arrow keys alone; delete and select all act and still return false.
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
    {
        if (callback != nullptr)
            callback->deleteRequested(this);
        return false;
    }
    if (groupEditing && key == juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0))
    {
        const auto list = fetchPlacements();
        if (list.empty())
            return false;
        for (auto* p : list)
            p->isSelected = true;
        computeGroupBox(true);
        if (callback != nullptr)
            callback->selectionChanged(this, nullptr);
        repaintView();
        return false;
    }
    float dx = 0.0f;
    float dy = 0.0f;
    if (!arrowKeyDirection(code, dx, dy))
        return false;

    const auto selected = getSelectedPlacements();
    if (selected.empty())
        return true;
    // Holding a key speeds it up: the first 20 steps are 1 image pixel, later ones 5, so 22 steps
    // cover 20 + 10 = 30. canvasKeyStateChanged resets the count.
    ++nudgeCount;
    const float step = nudgeCount <= 20 ? 1.0f : 5.0f;
    // The first step of a series stores the placements and their start states, which the later
    // steps and the final commit go by.
    if (!nudgeActive)
    {
        nudgePlacements = selected;
        nudgeStartStates.clear();
        for (auto* p : selected)
            nudgeStartStates.push_back(*p);
    }
    const auto old = getUnionBounds(nudgePlacements);
    for (auto* p : nudgePlacements)
    {
        const SxPlacement before = *p;
        p->center = sxPlainPoint(p->center.x + dx * step, p->center.y + dy * step);
        p->update();
        runMoveConstraints(p, before);
    }
    auto dirty = getUnionBounds(nudgePlacements);
    dirty.unionWith(old);
    dirty.expand(95.0f / zoom());
    placementEdited(nudgePlacements.front(), nudgeStartStates.front(), false);
    renderRegion(dirty, true);
    // An arrow key pressed within the second after a release keeps the series open, so both runs
    // end in one commit.
    stopTimer(nudgeTimerId);
    nudgeActive = true;
    return true;
}

bool SxPlacementTool::arrowKeyDirection(int keyCode, float& dx, float& dy)
{
    // y grows downwards, so down is +1. A key that is no arrow leaves both at 0 and returns false.
    dx = keyCode == juce::KeyPress::rightKey ? 1.0f : keyCode == juce::KeyPress::leftKey ? -1.0f : 0.0f;
    dy = keyCode == juce::KeyPress::downKey ? 1.0f : keyCode == juce::KeyPress::upKey ? -1.0f : 0.0f;
    return dx != 0.0f || dy != 0.0f;
}

bool SxPlacementTool::canvasKeyStateChanged(bool isKeyDown)
{
    if (isKeyDown || !nudgeActive)
        return false;
    // A release brings back the small steps but leaves the series open; it is committed 1000 ms
    // later unless another arrow key stops the timer.
    nudgeCount = 0;
    startTimer(nudgeTimerId, 1000);
    return true;
}

void SxPlacementTool::timerCallback(int timerID)
{
    // The timer would otherwise fire again every second, while a series ends once.
    stopTimer(timerID);
    if (timerID != nudgeTimerId || !nudgeActive)
        return;
    nudgeActive = false;
    if (nudgePlacements.empty())
        return;
    // The client may have dropped the placement within the second.
    const auto list = fetchPlacements();
    // The first placement is the one reported, so without it the series ends with no commit.
    if (indexOf(list, nudgePlacements.front()) < 0)
    {
        nudgePlacements.clear();
        nudgeStartStates.clear();
        return;
    }
    placementEdited(nudgePlacements.front(), nudgeStartStates.front(), true);
    // Bounds are read from the placements themselves, so those no longer listed are sorted out
    // first.
    std::vector<SxPlacement*> stillListed;
    for (auto* p : nudgePlacements)
        if (indexOf(list, p) >= 0)
            stillListed.push_back(p);
    renderRegion(getUnionBounds(stillListed), false);
}

juce::Path SxPlacementTool::outlineOf(const SxStrokePoint corners[4])
{
    // The order 0, 1, 2, 3 would cross the shape, because 1 and 2 are opposite corners.
    juce::Path path;
    path.startNewSubPath(corners[0].x, corners[0].y);
    path.lineTo(corners[2].x, corners[2].y);
    path.lineTo(corners[3].x, corners[3].y);
    path.lineTo(corners[1].x, corners[1].y);
    path.closeSubPath();
    return path;
}

int SxPlacementTool::edgeHandleOf(int mode)
{
    // Any mode other than the first three gives 7, the right side, so callers check for a side
    // mode first.
    return mode == dragTop ? 4 : mode == dragBottom ? 5 : mode == dragLeft ? 6 : 7;
}
