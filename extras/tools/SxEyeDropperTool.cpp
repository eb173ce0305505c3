/*
 * Shows the colour under the pointer and reports a picked point to the client. A mouse move stores
 * the position and repaints the affected area; the overlay pass then converts that position to an
 * image point, asks the client for its colour and draws the swatch. A mouse-up takes its point
 * from its own event instead. Without a client or canvas view, neither drawing nor picking
 * happens.
 */
#include "extras/tools/SxEyeDropperTool.h"

#include <algorithm>

#include "extras/tools/CanvasImagePoint.h"
#include "image/SxImageRgbaBytes.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// The square of 81 view pixels around a position, both ends inclusive.
SxFloatRect swatchSquareAround(juce::Point<int> p)
{
    // Big enough for the swatch and its outline while the pointer is inside the view: the circle
    // ends at x + 40, and its outline one pixel further.
    return {(float)(p.x - 40), (float)(p.y - 40), (float)(p.x + 40), (float)(p.y + 40)};
}
} // namespace

void SxEyeDropperToolCallback::paintOverlay(SxEyeDropperTool*, juce::Graphics&, SxCanvasView*, const SxFloatRect&) {}

// Without a host or working image it returns before touching p. Otherwise -3 becomes 0, and the
// casts drop fractions, so 12.9 reads column 12.
SxRgbaPixel SxEyeDropperToolCallback::sampleColor(SxEyeDropperTool*, SxStrokePoint& p)
{
    SxToolHost* host = SxToolHost::getInstance();
    SxImageRgbaBytes* image = host != nullptr ? host->getWorkingImage() : nullptr;
    if (image == nullptr)
        return {};
    p.x = std::max(std::min(p.x, (float)image->getWidth()), 0.0f);
    p.y = std::max(std::min(p.y, (float)image->getHeight()), 0.0f);
    return image->getPixel((int)p.x, (int)p.y);
}

SxEyeDropperTool::SxEyeDropperTool(const juce::String& name, const juce::Image& normalImage,
                                   const juce::Image& hoverImage, const juce::Image& onImage,
                                   SxEyeDropperToolCallback* client)
    : SxTool(name, normalImage, hoverImage, onImage), callback(client)
{
}

void SxEyeDropperTool::setActive(bool shouldBeActive)
{
    // Decoded once, kept for the run.
    static const juce::Image cursorImage = sxInterfaceImage("eyedropper_cursor");
    SxTool::setActive(shouldBeActive);
    if (!shouldBeActive || canvasView == nullptr || !cursorImage.isValid())
        return;
    // An image cursor is a platform cursor, which opens the display: it is
    // made only for a view shown in a window.
    auto* viewComponent = dynamic_cast<juce::Component*>(canvasView);
    if (viewComponent == nullptr || viewComponent->getPeer() == nullptr)
        return;
    // Half the image height less one, rounded down: 48 pixels give 23.
    const int hotSpotY = (int)((float)cursorImage.getHeight() * 0.5f - 1.0f);
    // Drawn at twice the pixels it covers on screen.
    canvasView->setViewMouseCursor(juce::MouseCursor(juce::ScaledImage(cursorImage, 2.0), {1, hotSpotY}));
}

// Repaints the old and new squares together, so the swatch left at the previous position is
// erased. Moving from (100, 100) to (110, 100) covers x 60 to 150 and y 60 to 140, which is 91 by
// 81 pixels with both ends counted.
void SxEyeDropperTool::canvasMouseMove(const juce::MouseEvent& e)
{
    if (canvasView == nullptr)
        return;
    const juce::Point<int> position = e.getPosition();
    SxFloatRect area = swatchSquareAround(position);
    area.unionWith(swatchSquareAround(lastMousePosition));
    canvasView->repaintViewArea({(int)area.left, (int)area.top, (int)(area.right - area.left + 1.0f),
                                 (int)(area.bottom - area.top + 1.0f)});
    // Stored only now, because the union above still needs the previous position.
    lastMousePosition = position;
}

void SxEyeDropperTool::canvasMouseUp(const juce::MouseEvent& e)
{
    if (callback == nullptr || canvasView == nullptr)
        return;
    // Uses the event's position because drags do not update lastMousePosition, which may be stale
    // by the time the button is released.
    callback->pointPicked(this, canvasImagePointAt(*canvasView, e.getPosition()), e.mods.isShiftDown());
}

void SxEyeDropperTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea)
{
    if (callback == nullptr || canvasView == nullptr)
        return;
    callback->paintOverlay(this, g, canvasView, imageArea);

    const juce::Point<int> m = lastMousePosition;
    SxStrokePoint p = canvasImagePointAt(*canvasView, m);
    const SxFloatRect bounds = canvasView->getImageBounds();
    const int w = (int)(bounds.right - bounds.left + 1.0f);
    const int h = (int)(bounds.bottom - bounds.top + 1.0f);
    // The bounds include both ends, so 0 to 799 makes w 800. Written as a negated test, it also
    // rejects a point that is not a number.
    if (!(p.x > 0.0f && p.y > 0.0f && p.x < (float)w && p.y < (float)h))
        return;

    // Keeps the swatch inside the view at the top and right. A pointer at y 20 gives top 4 instead
    // of -10; at x 480 in a view 500 wide, left is 464 instead of 490.
    const int top = std::max(m.y - 30, 4);
    const int left = std::min(m.x + 10, canvasView->getViewWidth() - 36);
    // The client may move p while clamping it; the swatch is placed from m, so its position does
    // not change.
    const SxRgbaPixel c = callback->sampleColor(this, p);

    juce::Graphics::ScopedSaveState saved(g);
    g.setOpacity(1.0f);
    g.setColour(juce::Colour(c.red, c.green, c.blue, c.alpha));
    g.fillEllipse((float)left, (float)top, 30.0f, 30.0f);
    g.setColour(juce::Colour(0xFFFFFFFFu));
    g.drawEllipse((float)left, (float)top, 30.0f, 30.0f, 2.0f);
}
