/*
 * Handles the button side of a canvas tool and the steps of a two-finger pinch. A click changes no
 * state by itself: it asks the host, and the change happens when setActive is called, which tells
 * the listeners, then swaps the images, then lets go of the view. The pinch carries a midpoint and
 * a distance from event to event: a press sets them, a drag measures against them and replaces
 * them, a release clears them.
 */
#include "tools/SxTool.h"

#include <algorithm>
#include <cmath>

#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"
#include "widgets/SxComponent.h"

SxTool::SxTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
               const juce::Image& onImage)
    : juce::ImageButton(name)
{
    toolUIComponent = new SxComponent("toolUIComponent");
    toolUIComponent->setBounds(juce::String("0, 0, left + parent.width, top + parent.height"));
    images[0] = normalImage;
    images[1] = hoverImage;
    images[2] = onImage;
    setName(name);
    installImages();
    addListener(this);
}

SxTool::~SxTool()
{
    toolCallback = nullptr;
    secondToolCallback = nullptr;
    removeListener(this);
    // The option panel may still be shown in the strip: it leaves its parent
    // as it goes.
    delete toolUIComponent;
    toolUIComponent = nullptr;
    sxDeleteChildrenLastFirst(*this);
    for (auto& image : images)
        image = {};
}

void SxTool::installImages()
{
    // While active, the on image fills all three button states, so hovering does not make the
    // current tool look switched off.
    const auto clear = juce::Colours::transparentBlack;
    if (active)
        setImages(false, true, true, images[2], 1.0f, clear, images[2], 1.0f, clear, images[2], 1.0f, clear, 0.0f);
    else
        setImages(false, true, true, images[0], 1.0f, clear, images[1], 1.0f, clear, images[2], 1.0f, clear, 0.0f);
}

void SxTool::setActive(bool shouldBeActive)
{
    // The earlier state is kept because the view's current tool is released only on a real change
    // from active to inactive. The comparison with getCurrentTool spares another tool that is
    // already current there.
    const bool wasActive = active;
    active = shouldBeActive;
    if (toolCallback != nullptr)
        toolCallback->toolActivated(this, shouldBeActive);
    if (secondToolCallback != nullptr)
        secondToolCallback->toolActivated(this, shouldBeActive);
    installImages();
    if (canvasView != nullptr && wasActive && !shouldBeActive && canvasView->getCurrentTool() == this)
        canvasView->setCurrentTool(nullptr);
    if (!shouldBeActive && canvasView != nullptr)
        canvasView->setViewMouseCursor(juce::MouseCursor::NormalCursor);
}

void SxTool::updateToolUI()
{
    if (toolUIComponent == nullptr)
        return;
    for (auto* child : toolUIComponent->getChildren())
        if (auto* updatable = dynamic_cast<SxUpdateComponent*>(child))
            updatable->update();
}

void SxTool::repaintCanvas()
{
    if (canvasView != nullptr)
        canvasView->repaintView();
}

void SxTool::buttonClicked(juce::Button*)
{
    if (auto* h = host())
        h->setActiveTool(active ? nullptr : this);
}

SxToolHost* SxTool::host() noexcept
{
    return SxToolHost::getInstance();
}

float SxTool::penPressure(const juce::MouseEvent& e) noexcept
{
    const float p = e.pressure;
    // 0.4 stays 0.4, while 0 and 1.5 become 1; NaN fails both comparisons and becomes 1 too.
    return (p > 0.0f && p <= 1.0f) ? p : 1.0f;
}

SxStrokePoint SxTool::penPoint(const juce::MouseEvent& e) noexcept
{
    return {e.position.x, e.position.y, penPressure(e), e.orientation, e.tiltX, e.tiltY};
}

int SxTool::heldPointerCount() const
{
    return canvasView != nullptr ? static_cast<int>(canvasView->getHeldMouseEvents().size()) : 0;
}

//==== The base pinch ===========================================================

void SxTool::canvasMouseDown(const juce::MouseEvent&)
{
    auto* h = host();
    if (h == nullptr || !h->isHost(7) || canvasView == nullptr)
        return;
    // Reset before the count is tested, so a third finger ends the pinch until a press brings the
    // count to two again.
    pinchCentre = {};
    pinchDistance = 0.0f;
    const auto held = canvasView->getHeldMouseEvents();
    if (held.size() != 2)
        return;
    const SxStrokePoint a(held[0].position.x, held[0].position.y);
    const SxStrokePoint b(held[1].position.x, held[1].position.y);
    pinchCentre = a.getMidPoint(b);
    pinchDistance = held[0].mouseDownPosition.getDistanceFrom(held[1].mouseDownPosition);
}

void SxTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    auto* h = host();
    if (h == nullptr || !h->isHost(7) || canvasView == nullptr)
        return;
    const auto held = canvasView->getHeldMouseEvents();
    if (held.size() != 2 || e.source.getIndex() != 0 || pinchCentre.x == 0.0f || pinchCentre.y == 0.0f)
        return;
    const SxStrokePoint a(held[0].position.x, held[0].position.y);
    const SxStrokePoint b(held[1].position.x, held[1].position.y);
    const float d = a.getDistanceFrom(b);
    // Fingers that started on one spot give no ratio: pan only.
    if (pinchDistance > 0.0f && canvasView->getImageWidth() > 0 && canvasView->getImageHeight() > 0)
    {
        // Fingers 100 pixels apart that move to 150 at zoom 1 give 1.5.
        const float z = d / pinchDistance * canvasView->getZoom();
        // The scale at which the whole image fits the view; half of it is the lower zoom limit. A
        // view of 800 x 600 and an image of 4000 x 2000 give min(0.2, 0.3) = 0.2, so the zoom
        // stays between 0.1 and 3.
        const float fit = std::min(static_cast<float>(canvasView->getViewWidth()) / canvasView->getImageWidth(),
                                   static_cast<float>(canvasView->getViewHeight()) / canvasView->getImageHeight());
        canvasView->setZoomExactly(z > 3.0f ? 3.0f : std::max(0.5f * fit, z));
    }
    // Stored even when the zoom was skipped, so fingers that started on one spot can zoom from the
    // next drag on.
    pinchDistance = d;
    // The midpoint is in whole pixels: x at 10.8 and 21.2 gives 15. From a press midpoint of 12.5
    // that pans by 2, the half being cut off.
    const int midX = (static_cast<int>(a.x) + static_cast<int>(b.x)) / 2;
    const int midY = (static_cast<int>(a.y) + static_cast<int>(b.y)) / 2;
    canvasView->panBy(std::trunc(midX - pinchCentre.x), std::trunc(midY - pinchCentre.y));
    pinchCentre = {static_cast<float>(midX), static_cast<float>(midY)};
}

void SxTool::canvasMouseUp(const juce::MouseEvent&)
{
    auto* h = host();
    if (h == nullptr || !h->isHost(7))
        return;
    pinchCentre = {};
    pinchDistance = 0.0f;
}
