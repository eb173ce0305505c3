// Reordering the layers by dragging their rows.
#include <algorithm>
#include <cstdlib>

#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "panels/LayerControllerDelegate.h"
#include "panels/LayerController.h"

#include "layers/LayerStackEditor.h"
#include "panels/LayerItem.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxScroller.h"

namespace
{
// The grip of a row: the dots at the top centre of its background.
constexpr int gripLeft = 88, gripRight = 163, gripTop = 2, gripBottom = 10;
// Farther than this from the press, a drag scrolls the list or moves rows.
constexpr int dragThreshold = 8;

// Takes the height from getRowHeight, not from the component, so a row whose sub-rows were just
// shown or hidden also slides to its new height.
void slideRowTo(EaseComponentAnimator& animator, LayerItem* row, int y)
{
    animator.animateComponent(row, {0, y, row->getWidth(), row->getRowHeight()}, 1.0f, 150, false, 0.5, 0.5, 0);
}

// rows holds the bottom row at index 0 and the top row last, so a higher index is higher on
// screen. A row that isn't in the list, such as a sub-row, gives -1.
int indexOf(const std::vector<LayerItem*>& rows, const LayerItem* row)
{
    const auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : (int)(found - rows.begin());
}
} // namespace

// Events come from labels, images and buttons inside the rows, each with its own origin; in the
// container's coordinates their positions can be compared from one event to the next.
juce::Point<int> LayerController::pointInRows(const juce::MouseEvent& e) const
{
    if (rowContainer == nullptr || e.eventComponent == nullptr)
        return {};
    return rowContainer->getLocalPoint(e.eventComponent, e.getPosition());
}

void LayerController::mouseDown(const juce::MouseEvent& e)
{
    // Clears a shadow left by a drag that got no mouseUp; deleting null does nothing.
    delete dragShadow.getComponent();
    if (!hasWorkingImage() || rowContainer == nullptr)
        return;
    // 1000 stands for no row moved yet: mouseDrag lowers it with std::min, and mouseUp starts the
    // render timer only when it is below 1000.
    lowestMovedRow = 1000;
    dragging = false;

    juce::Component* pressed = e.eventComponent;
    juce::Component* parent = pressed != nullptr ? pressed->getParentComponent() : nullptr;
    LayerItem* row = nullptr;
    // The press may land on a name item, on its label, on another direct child of a row or on the
    // row itself. Something nested deeper, such as the text editor in a label, gives no row.
    if (auto* name = dynamic_cast<LayerCenterItem*>(pressed))
        row = name->row;
    else if (auto* holder = dynamic_cast<LayerCenterItem*>(parent))
        row = holder->row;
    else if (auto* parentRow = dynamic_cast<LayerItem*>(parent))
        row = parentRow;
    else
        row = dynamic_cast<LayerItem*>(pressed);
    // Sub-rows keep their place under their row.
    if (row != nullptr && indexOf(rows, row) < 0)
        row = nullptr;

    // The canvas row can't be dragged; with grabbedRow null, the mouseDrag calls that follow move
    // nothing.
    if (row == nullptr || row->isCanvasRow())
    {
        grabbedRow = nullptr;
        return;
    }
    grabbedRow = row;
    row->moved = false;
    armed = false;
    pressPoint = pointInRows(e);
    lastY = pressPoint.y;
    grabbedRowTop = row->getY();
    startTimer(armTimer, 400);
    if (scroller != nullptr)
        scroller->mouseDown(e.getEventRelativeTo(scroller));
}

void LayerController::mouseDrag(const juce::MouseEvent& e)
{
    if (!hasWorkingImage() || rowContainer == nullptr)
        return;
    const juce::Point<int> p = pointInRows(e);
    bool onGrip = false;
    if (!dragging && !armed)
    {
        // With the row's top at 82 when pressed, a pointer at x 120, y 88 gives dy 6, inside 2 to
        // 10, and x is inside 88 to 163: the drag is armed at once and skips the distance test
        // below.
        const int dy = p.y - grabbedRowTop;
        onGrip = p.x >= gripLeft && p.x <= gripRight && dy >= gripTop && dy <= gripBottom;
        armed = onGrip;
    }
    // Once dragging, the distance no longer counts; otherwise the row would stop following
    // whenever the pointer came back within 8 pixels of the press.
    const bool farEnough = p.getDistanceFrom(pressPoint) > dragThreshold;
    if (!(farEnough || dragging || onGrip) || grabbedRow == nullptr)
        return;
    startTimer(armTimer, 400);

    if (!armed)
    {
        // Marks the row so that its own mouseUp and its name item's don't take the end of a scroll
        // for a click.
        grabbedRow->moved = true;
        if (scroller != nullptr)
            scroller->mouseDrag(e.getEventRelativeTo(scroller));
        return;
    }

    // The rows that move: every selected row, or the grabbed row alone when
    // it is not selected; top first.
    std::vector<LayerItem*> set;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        LayerItem* row = *it;
        if (row == grabbedRow && !row->getLayer()->isSelected())
        {
            // Drops the selected rows gathered so far: with A selected above an unselected grabbed
            // row B, the set held A and now holds just B.
            set.assign(1, row);
            row->moved = true;
            break;
        }
        if (row->getLayer()->isSelected())
        {
            row->moved = true;
            set.push_back(row);
        }
    }
    if (set.empty())
        set.push_back(grabbedRow);

    // Made on the first move of a drag and kept until the release. For a row 40 high the shadow is
    // 55 high and its picture fills 40 to 55, just below the row.
    if (dragShadow == nullptr)
    {
        auto* shadow = new SxComponent();
        shadow->setSize(grabbedRow->getWidth(), grabbedRow->getHeight() + 15);
        shadow->setInterceptsMouseClicks(false, false);
        auto* picture = new juce::ImageComponent();
        picture->setComponentID("topBarShadow");
        picture->setImage(sxInterfaceImage("layers_drag_shadow"), juce::RectanglePlacement::stretchToFit);
        picture->setInterceptsMouseClicks(false, false);
        rowContainer->addAndMakeVisible(shadow);
        shadow->addAndMakeVisible(picture);
        sxSetBounds(*picture, "0, parent.height - 15, left + parent.width, top + 15");
        dragShadow = shadow;
    }
    dragging = true;
    // Worked out before the row moves: the event's component may sit in the grabbed row, and the
    // same conversion afterwards would be off by the distance moved.
    const juce::Point<int> q = scroller != nullptr ? scroller->getLocalPoint(e.eventComponent, e.getPosition())
                                                   : juce::Point<int>();
    // On the first move lastY still holds the press, so the row catches up with the distance the
    // threshold held back.
    const int dy = p.y - lastY;

    int target = 0;
    if (set.size() == 1)
    {
        target = nearestRowIndex(grabbedRow);
        // Detaches the row from a bounds expression that an earlier group drag may have left on
        // it, so that the position set next holds.
        grabbedRow->setPositioner(nullptr);
        grabbedRow->setTopLeftPosition(grabbedRow->getX(), grabbedRow->getY() + dy);
        dragShadow->toFront(false);
        grabbedRow->toFront(false);
        dragShadow->setTopLeftPosition(grabbedRow->getPosition());
        const int index = indexOf(rows, grabbedRow);
        if (index != target)
            lowestMovedRow = std::min({lowestMovedRow, index, target});
    }
    else
    {
        if (groupDragComponent == nullptr)
        {
            groupDragComponent = std::make_unique<SxComponent>("layerDragComponent");
            groupDragComponent->setInterceptsMouseClicks(false, false);
            groupDragComponent->setSize(grabbedRow->getWidth(),
                                        (int)set.size() * (set.front()->getRowHeight() + 1));
        }
        for (auto* row : set)
            row->toFront(false);
        grabbedRow->setPositioner(nullptr);
        grabbedRow->setTopLeftPosition(grabbedRow->getX(), grabbedRow->getY() + dy);
        dragShadow->toFront(false);
        dragShadow->setTopLeftPosition(grabbedRow->getPosition());
        // For a group the target serves only to update lowestMovedRow; moveDraggedRows finds the
        // group's place from the grabbed row's position instead.
        LayerItem* lowest = set.back();
        target = nearestRowIndex(lowest);
        const int index = indexOf(rows, lowest);
        if (index != target)
            lowestMovedRow = std::min({lowestMovedRow, index, target});
    }
    lastY = p.y;
    moveDraggedRows(target, set, grabbedRow);

    // The auto-repeat keeps drag events coming every 50 ms while the pointer rests near the edge,
    // so the list scrolls on without mouse movement.
    if (scroller != nullptr && scroller->autoScroll(q.x, q.y, 15, 30))
        beginDragAutoRepeat(50);
}

// Compares the row's centre with slot centres added up from the row heights, because the
// components themselves may be in mid-slide. Three rows 40 high have slots at 21, 62 and 103; a
// row dragged to y 50 has its centre at 70, nearest to 62, which gives index 1. On a tie the upper
// slot wins.
int LayerController::nearestRowIndex(LayerItem* row) const
{
    int answer = indexOf(rows, row);
    if (answer < 0)
        return answer;
    int best = 10000;
    const int centre = row->getY() + row->getHeight() / 2;
    int above = 0;
    for (int i = (int)rows.size() - 1; i >= 0; --i)
    {
        const int height = rows[(size_t)i]->getRowHeight();
        const int slot = height / 2 + 1 + above;
        const int distance = std::abs(slot - centre);
        if (distance < best)
        {
            best = distance;
            answer = i;
        }
        above += height + 1;
    }
    return answer;
}

// The result is top first and leaves out the grabbed row itself.
std::vector<LayerItem*> LayerController::collectSelectedRowsAbove(LayerItem* grabbed) const
{
    std::vector<LayerItem*> found;
    const int index = indexOf(rows, grabbed);
    for (int i = (int)rows.size() - 1; i > index; --i)
        if (rows[(size_t)i]->getLayer()->isSelected())
            found.push_back(rows[(size_t)i]);
    return found;
}

// Starts right under the grabbed row and goes down; a row that isn't in the list gives an empty
// result.
std::vector<LayerItem*> LayerController::collectSelectedRowsBelow(LayerItem* grabbed) const
{
    std::vector<LayerItem*> found;
    for (int i = indexOf(rows, grabbed) - 1; i >= 0; --i)
        if (rows[(size_t)i]->getLayer()->isSelected())
            found.push_back(rows[(size_t)i]);
    return found;
}

void LayerController::moveDraggedRows(int target, const std::vector<LayerItem*>& set, LayerItem* grabbed)
{
    if (layerManager == nullptr || grabbed == nullptr || set.empty())
        return;
    if (set.size() == 1)
    {
        LayerItem* row = set.front();
        const int index = indexOf(rows, row);
        // While the row is still nearest to its own slot nothing happens, so a single row's drag
        // rearranges the stack just when the order changes.
        if (index < 0 || index == target || target < 0 || target >= (int)rows.size())
            return;
        // target is the index after the removal, so it needs no correction: moving a from 0 to 2
        // in a, b, c, d leaves b, c, d and then b, c, a, d.
        rows.erase(rows.begin() + index);
        rows.insert(rows.begin() + target, row);
        // The stack follows the rows.
        rebuildStackInRowOrder();
        int y = 0;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        {
            // The dragged row follows the pointer and isn't animated, but its height still counts,
            // which leaves a gap for it.
            if (*it != row)
                slideRowTo(animator, *it, y);
            y += (*it)->getRowHeight() + 1;
        }
        return;
    }

    // The bounds expressions below find the grabbed row by its component ID, so no other row may
    // still carry that ID.
    for (auto* row : rows)
        row->setComponentID({});
    grabbed->setComponentID("draggingLayer");
    reorderForGroupDrag(set, grabbed);
    const std::vector<LayerItem*> above = collectSelectedRowsAbove(grabbed);
    // With rows 40 high and two selected rows above the grabbed one, these get the offsets -82 and
    // -41; selected rows below it get 41, then 82.
    int aboveOffset = (int)above.size() * (grabbed->getRowHeight() + 1);
    int belowOffset = grabbed->getRowHeight() + 1;
    bool pastGrabbed = false;
    int y = 0;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        LayerItem* row = *it;
        if (row == grabbed)
            pastGrabbed = true;
        else if (!row->getLayer()->isSelected())
            slideRowTo(animator, row, y);
        else
        {
            // Selected rows hang on the grabbed row as one block.
            animator.cancelAnimation(row, false);
            const juce::String size = ", left + " + juce::String(row->getWidth()) + ", top + " +
                                      juce::String(row->getRowHeight());
            if (!pastGrabbed)
            {
                sxSetBounds(*row, "0, draggingLayer.top - " + juce::String(aboveOffset) + size);
                aboveOffset -= row->getRowHeight() + 1;
            }
            else
            {
                sxSetBounds(*row, "0, draggingLayer.top + " + juce::String(belowOffset) + size);
                belowOffset += row->getRowHeight() + 1;
            }
        }
        y += row->getRowHeight() + 1;
    }
}

// Gathers the selected rows into one block and places it among the unselected ones, both keeping
// their own order. With the grabbed row at y 130, rows 40 high and one selected row above, the
// block's top is 90 and the slot (20 + 90) / 40, cut to 2: two unselected rows stay above the
// block.
void LayerController::reorderForGroupDrag(const std::vector<LayerItem*>&, LayerItem* grabbed)
{
    const std::vector<LayerItem*> display(rows.rbegin(), rows.rend());
    const std::vector<LayerItem*> above = collectSelectedRowsAbove(grabbed);
    const int n = (int)above.size();
    const int h0 = above.empty() ? 0 : above.front()->getRowHeight();
    const int blockTop = grabbed->getY() - n * h0;
    const int h = juce::jmax(1, grabbed->getRowHeight());
    const int slot = (int)((float)(h / 2 + blockTop) / (float)h);

    std::vector<LayerItem*> unselected, selected;
    for (auto* row : display)
        (row->getLayer()->isSelected() ? selected : unselected).push_back(row);
    // A block dragged past the top gives slot 0 or less and goes first; one dragged past the end
    // is held to the number of unselected rows.
    const size_t lead = slot < 1 ? 0 : std::min(unselected.size(), (size_t)slot);
    std::vector<LayerItem*> order(unselected.begin(), unselected.begin() + (std::ptrdiff_t)lead);
    order.insert(order.end(), selected.begin(), selected.end());
    order.insert(order.end(), unselected.begin() + (std::ptrdiff_t)lead, unselected.end());
    rows.assign(order.rbegin(), order.rend());
    rebuildStackInRowOrder();
}

void LayerController::rebuildStackInRowOrder()
{
    if (LayerStackEditor* editor = getStackEditor())
    {
        // The scope object lives to the end of the block and so covers the whole arrangeLayers
        // call.
        LayerStackEditor::PanelScope fromPanel(*editor);
        editor->arrangeLayers(rowLayers());
    }
}

void LayerController::mouseUp(const juce::MouseEvent& e)
{
    // Done before the early return, so the shadow goes even when the image was closed during the
    // drag.
    groupDragComponent.reset();
    delete dragShadow.getComponent();
    if (scroller == nullptr || !hasWorkingImage())
        return;
    juce::Component* pressed = e.eventComponent;
    SubLayerItem* subRow = pressed != nullptr ? dynamic_cast<SubLayerItem*>(pressed->getParentComponent()) : nullptr;

    for (auto* row : rows)
        row->moved = false;
    scroller->mouseUp(e.getEventRelativeTo(scroller));

    if (dragging && grabbedRow != nullptr && layerManager != nullptr)
    {
        Layer* canvas = layerManager->getCanvasLayer();
        LayerItem* canvasRow = canvas != nullptr ? findRow(canvas) : nullptr;
        // Dragging a to the bottom of canvas, a, b gives a, canvas, b; the release turns it back
        // into canvas, a, b.
        if (canvasRow != nullptr && rows.front() != canvasRow)
        {
            // The canvas stays directly above the photo.
            lowestMovedRow = 1;
            rows.erase(std::find(rows.begin(), rows.end(), canvasRow));
            rows.insert(rows.begin(), canvasRow);
        }
        rebuildStackInRowOrder();
        // The wait is slightly longer than the 150 ms slide of a row.
        if (lowestMovedRow < 1000)
            startTimer(dropRenderTimer, 160);
        if (subRow != nullptr)
        {
            if (subRow->parentRow == nullptr)
                return;
            subRow->parentRow->layoutSubRows();
        }
        else
            layoutRows();
        for (auto* row : rows)
            row->setComponentID({});
    }
    // A sub-row's background image takes the clicks itself, so the release is handed on to the
    // sub-row here.
    if (subRow != nullptr && dynamic_cast<juce::ImageComponent*>(pressed) != nullptr)
        subRow->mouseUp(e);
}
