/*
 * Edits the client's ellipses with the pointer and paints them over the view. A press compares the
 * pointer with the handles of the selected ellipses and stores the result as dragMode; each drag
 * step then changes the ellipse inside the client's list, and the release compares it with the
 * copy taken at the press before telling the client. Press, drag and release share dragMode,
 * pressed and pinching, so they must arrive in that order. Shapes live in image pixels, while
 * handle distances are measured in view pixels.
 */
#include "tools/SxEllipseTool.h"

#include <algorithm>
#include <cmath>

#include "tools/SxCanvasView.h"
#include "tools/SxToolCallbacks.h"

namespace
{
constexpr double pi = 3.14159265358979323846;

// Exact comparison with the selection flag left out: a drag that ends on the shape it began with
// sends no notice.
bool sameShape(const SxDetailEllipse& a, const SxDetailEllipse& b)
{
    return a.center.x == b.center.x && a.center.y == b.center.y && a.radii.x == b.radii.x &&
           a.radii.y == b.radii.y && a.orientation == b.orientation;
}
} // namespace

SxEllipseTool::SxEllipseTool(const juce::String& name, const juce::Image& normalImage,
                             const juce::Image& hoverImage, const juce::Image& onImage)
    : SxTool(name, normalImage, hoverImage, onImage)
{
}

void SxEllipseTool::addEllipse(SxDetailEllipse& ellipse)
{
    if (client == nullptr)
        return;
    auto& list = client->getEllipses();
    if (static_cast<int>(list.size()) >= maxEllipses)
        return;
    for (auto& each : list)
        each.selected = false;
    ellipse.selected = true;
    list.push_back(ellipse);
    client->ellipsesChanged();
}

void SxEllipseTool::removeSelectedEllipses(bool allowEmpty)
{
    if (client == nullptr)
        return;
    auto& list = client->getEllipses();
    if (list.empty() || (list.size() == 1 && !allowEmpty))
        return;
    list.erase(std::remove_if(list.begin(), list.end(), [](const SxDetailEllipse& e) { return e.selected; }),
               list.end());
    // The erase took out every selected ellipse, so marking the front leaves exactly one selected.
    // With nothing selected beforehand the list keeps its length, yet the front is still selected
    // and the client told.
    if (!list.empty())
        list.front().selected = true;
    client->ellipsesChanged();
}

void SxEllipseTool::setActive(bool shouldBeActive)
{
    // Compared before the base class gets the new value. Setting the state it already has leaves
    // hidden outlines hidden; a real switch shows them again.
    if (shouldBeActive != active)
        outlinesHidden = false;
    SxTool::setActive(shouldBeActive);
}

SxDetailEllipse* SxEllipseTool::editedEllipse()
{
    if (client == nullptr)
        return nullptr;
    auto& list = client->getEllipses();
    SxDetailEllipse* edited = nullptr;
    // No break here, so with several selected the last one wins. The result points into the
    // client's list: fetch it anew for each event instead of keeping it.
    for (auto& each : list)
        if (each.selected)
            edited = &each;
    if (edited == nullptr && !list.empty())
        edited = &list.front();
    return edited;
}

//==== Drawing =====================================================================

void SxEllipseTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect&)
{
    if (outlinesHidden || client == nullptr || canvasView == nullptr)
        return;
    auto& list = client->getEllipses();
    const juce::PathStrokeType outerLine(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square);
    const juce::PathStrokeType innerLine(2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::square);
    for (const auto& ellipse : list)
    {
        // Path::addEllipse takes an upright box, so a copy with orientation 0 supplies the view
        // extents and the finished outline is turned about the centre. Handles at x 100 and 300
        // give a width of 200.
        auto upright = ellipse;
        upright.orientation = 0.0;
        upright.updateTransform();
        const auto top = canvasView->imageToViewPoint(upright.getHandlePoint(0));
        const auto right = canvasView->imageToViewPoint(upright.getHandlePoint(1));
        const auto bottom = canvasView->imageToViewPoint(upright.getHandlePoint(2));
        const auto left = canvasView->imageToViewPoint(upright.getHandlePoint(3));
        const auto centre = canvasView->imageToViewPoint(ellipse.center);
        juce::Path outline;
        outline.addEllipse(left.x, top.y, right.x - left.x, bottom.y - top.y);
        outline.applyTransform(juce::AffineTransform::rotation(static_cast<float>(ellipse.orientation), centre.x,
                                                               centre.y));
        g.setColour(juce::Colour(128, 128, 128).withAlpha(static_cast<juce::uint8>(150)));
        g.strokePath(outline, outerLine);
        g.setColour(juce::Colours::white.withAlpha(static_cast<juce::uint8>(150)));
        g.strokePath(outline, innerLine);
    }
    for (auto ellipse : list)
    {
        if (!ellipse.selected)
            continue;
        ellipse.updateTransform();
        for (int i = 0; i <= 4; ++i)
        {
            const auto p = canvasView->imageToViewPoint(i < 4 ? ellipse.getHandlePoint(i) : ellipse.center);
            g.setColour(juce::Colour(128, 128, 128));
            g.fillEllipse(p.x - 8.0f, p.y - 8.0f, 16.0f, 16.0f);
            g.setColour(juce::Colours::white);
            g.fillEllipse(p.x - 7.0f, p.y - 7.0f, 14.0f, 14.0f);
        }
    }
}

//==== Pointer =====================================================================

void SxEllipseTool::canvasMouseDown(const juce::MouseEvent& e)
{
    const int held = static_cast<int>(canvasView->getHeldMouseEvents().size());
    if (held == 2)
    {
        // Stays set until the last pointer is up, so the finger that remains after a pinch does
        // not start dragging an ellipse.
        pinching = true;
        SxTool::canvasMouseDown(e);
        return;
    }
    if (held != 1 || pinching || client == nullptr)
        return;
    pressed = true;
    pressPoint = {e.position.x, e.position.y};
    dragMode = dragNothing;
    const auto pressImage = canvasView->viewToImagePoint(pressPoint);
    auto& list = client->getEllipses();
    for (auto& ellipse : list)
    {
        if (!ellipse.selected)
        {
            dragMode = dragNothing;
            continue;
        }
        ellipseAtPress = ellipse;
        ellipse.updateTransform();
        float distances[5];
        for (int i = 0; i < 4; ++i)
            distances[i] = pressPoint.getDistanceFrom(canvasView->imageToViewPoint(ellipse.getHandlePoint(i)));
        distances[4] = pressPoint.getDistanceFrom(canvasView->imageToViewPoint(ellipse.center));
        // The start value lies far above the grab limit of 30. With distances 12, 80, 90, 85 and
        // 40 the nearest is 12, the first entry, and dragTop results.
        float nearest = 5000.0f;
        for (float d : distances)
            nearest = std::min(nearest, d);
        if (nearest < 30.0f)
        {
            // Ties go to top, right, bottom, left, then the centre.
            static constexpr int modes[5] = {dragTop, dragRight, dragBottom, dragLeft, dragMove};
            for (int i = 0; i < 5; ++i)
                if (distances[i] == nearest)
                {
                    dragMode = modes[i];
                    break;
                }
        }
        else
            dragMode = ellipse.contains(pressImage) ? dragMove : dragNothing;
        // Keeps the centre from jumping to the pointer: a press at (190, 140) in an ellipse
        // centred on (200, 150) gives (10, 10), and a drag to (250, 160) puts the centre at (260,
        // 170).
        grabOffset = {ellipse.center.x - pressImage.x, ellipse.center.y - pressImage.y};
        if (dragMode != dragNothing)
            break;
    }
    if (dragMode != dragNothing)
        return;
    for (auto& found : list)
    {
        if (!found.contains(pressImage))
            continue;
        for (auto& other : list)
            if (&other != &found && other.selected)
            {
                other.selected = false;
                // This press took the selection from another ellipse. The mode keeps the following
                // drag from moving anything and the release from counting as a click on empty
                // canvas.
                dragMode = selectionChanged;
            }
        found.selected = true;
        ellipseAtPress = found;
        break;
    }
}

void SxEllipseTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    const int held = static_cast<int>(canvasView->getHeldMouseEvents().size());
    if (held == 2)
        return SxTool::canvasMouseDrag(e);
    if (held != 1 || pinching || !pressed)
        return;
    auto* ellipse = editedEllipse();
    if (dragMode == dragNothing || dragMode == selectionChanged || ellipse == nullptr)
        return canvasView->repaintView();
    const SxStrokePoint p(e.position.x, e.position.y);
    const auto pi_ = canvasView->viewToImagePoint(p);
    const auto c = canvasView->imageToViewPoint(ellipse->center);
    const double dx = p.x - c.x, dy = p.y - c.y;
    const bool keepRatio = e.mods.isShiftDown();
    if (dragMode == dragMove)
    {
        ellipse->center = {pi_.x + grabOffset.x, pi_.y + grabOffset.y};
        pressPoint = p;
    }
    else
    {
        const bool sideways = dragMode == dragRight || dragMode == dragLeft;
        // atan2(dx, dy) is 0 straight below the centre and pi / 2 to its right. The right handle
        // pulled straight right thus gives pi / 2 - pi / 2 = 0; the left one pulled straight left
        // gives pi / 2 + pi / 2 + pi = 2 pi, which is again no turn.
        double angle = sideways ? pi / 2.0 - std::atan2(dx, dy) : -std::atan2(dx, dy);
        if (dragMode == dragLeft || dragMode == dragBottom)
            angle += pi;
        const float r = pi_.getDistanceFrom(ellipse->center);
        float& dragged = sideways ? ellipse->radii.x : ellipse->radii.y;
        float& other = sideways ? ellipse->radii.y : ellipse->radii.x;
        // Within 20 image pixels only the angle follows; the other radius
        // follows the dragged one only when that one changed.
        if (r > 20.0f)
        {
            // Old radius over new, read before the old one is overwritten. From 100 to 200 the
            // ratio is 0.5, and with Shift another radius of 50 becomes 50 / 0.5 = 100. An old
            // radius of 0 gives ratio 0 and skips the division.
            const float ratio = dragged / r;
            dragged = r;
            if (keepRatio && ratio > 0.0f)
                other /= ratio;
        }
        ellipse->orientation = angle;
    }
    ellipse->updateTransform();
    canvasView->repaintView();
}

void SxEllipseTool::canvasMouseUp(const juce::MouseEvent& e)
{
    const int held = static_cast<int>(canvasView->getHeldMouseEvents().size());
    if (held == 0 && !pinching && pressed)
    {
        // A click has to end exactly where it began. With nothing grabbed it toggles the outlines;
        // any other release shows them again.
        const bool click = e.position.x == pressPoint.x && e.position.y == pressPoint.y;
        if (dragMode == dragNothing && click)
            outlinesHidden = !outlinesHidden;
        else
            outlinesHidden = false;
        canvasView->repaintView();
        if (dragMode != dragNothing && dragMode != selectionChanged)
        {
            // editedEllipse returns null without a client, so this test also guards the call on
            // client.
            if (auto* ellipse = editedEllipse(); ellipse != nullptr && !sameShape(*ellipse, ellipseAtPress))
                client->ellipsesChanged();
            pressPoint = {};
        }
    }
    else if (held == 1)
        SxTool::canvasMouseUp(e);
    if (held == 0)
        pinching = false;
    pressed = false;
}
