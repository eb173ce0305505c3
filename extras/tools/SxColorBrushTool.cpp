/*
 * Paints or erases dabs directly in the colour image supplied by the callback. A press stamps one
 * dab, a drag stamps evenly spaced dabs from lastDab towards the pointer, and a release adds one
 * only if no drag laid any. After stamping, just the touched rectangle is rendered, while
 * dirtyRect gathers the area of the whole stroke. During a stroke the overlay also draws the
 * colour image over the canvas.
 */
#include "extras/tools/SxColorBrushTool.h"

#include <algorithm>
#include <cmath>

#include "extras/tools/CanvasImagePoint.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxBrush.h"
#include "image/SxBrushDabStamping.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolHost.h"
#include "widgets/SxSlider.h"

SxColorBrushTool::SxColorBrushTool(const juce::String& name, const juce::Image& normalImage,
                                   const juce::Image& hoverImage, const juce::Image& onImage, bool erase)
    : SxBrushTool(name, normalImage, hoverImage, onImage, erase)
{
}

void SxColorBrushTool::updateCursorImage()
{
    if (canvasView == nullptr || !active || brush == nullptr)
        return;
    cursorImage = {};
    // The overlay draws the cursor at half its pixel size.
    const float scale = 2.0f * canvasView->getZoom();
    // A dab 40 wide at zoom 0.5 has scale 1 and side 40. The range check rejects broken zoom
    // values, dabs below one pixel and bitmaps too large to build for a cursor.
    const float side = (float)getDabWidth() * scale;
    SxImageAlphaByte* dab = std::isfinite(side) && side >= 1.0f && side <= 8192.0f
                                ? brush->getScaledDab(scale, scale)
                                : nullptr;
    if (dab != nullptr && dab->getWidth() > 0 && dab->getHeight() > 0)
    {
        // Held on the heap: the cursor image keeps its source.
        SxHeld<SxImageRgbaBytes> footprint(new SxImageRgbaBytes(dab->getWidth(), dab->getHeight()));
        for (int y = 0; y < dab->getHeight(); ++y)
        {
            const std::uint8_t* row = dab->getRowPointer(y);
            for (int x = 0; x < dab->getWidth(); ++x)
            {
                const std::uint8_t v = row[x];
                // Dab strength becomes the alpha, and the shade marks the faint rim: strength 200
                // is white, strength 20 is grey 150.
                const std::uint8_t c = v > 25 ? 255 : 150;
                footprint->setPixel(SxRgbaPixel::fromArgb(v, c, c, c), x, y);
            }
        }
        cursorImage = footprint->toImage();
    }
    canvasView->setViewMouseCursor(juce::MouseCursor::NoCursor);
}

void SxColorBrushTool::setActive(bool shouldBeActive)
{
    SxBrushTool::setActive(shouldBeActive);
    // The linked sliders can be used only while this tool is the active one.
    for (SxSlider* slider : linkedComponents)
        if (slider != nullptr)
            slider->setSliderEnabled(shouldBeActive);
}

void SxColorBrushTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea)
{
    SxImageRgbaBytes* image = callback != nullptr ? callback->getColorImage() : nullptr;
    if (image != nullptr && !overlayHidden && strokeActive && canvasView != nullptr)
    {
        // Both image corners are mapped to the view, so the picture follows zoom and scroll. It is
        // drawn before the base overlay, which therefore stays on top.
        const SxStrokePoint tl = canvasView->imageToViewPoint({0.0f, 0.0f});
        const SxStrokePoint br =
            canvasView->imageToViewPoint({(float)image->getWidth(), (float)image->getHeight()});
        g.drawImage(image->toImage(), (int)tl.x, (int)tl.y, (int)(br.x - tl.x), (int)(br.y - tl.y), 0, 0,
                    image->getWidth(), image->getHeight(), false);
    }
    SxBrushTool::paintCanvasOverlay(g, imageArea);
}

SxStrokePoint SxColorBrushTool::imagePointOf(const juce::MouseEvent& e) const
{
    // Dereferences canvasView unchecked, so callers test it first, as the three mouse methods do.
    const SxStrokePoint p = canvasImagePointAt(*canvasView, e.getPosition());
    return callback != nullptr ? callback->mapPoint(p) : p;
}

SxFloatRect SxColorBrushTool::dabRect(const SxStrokePoint& p) const
{
    // Half the dab plus 3 pixels of margin, so a dab 40 wide reaches 23 pixels each way.
    const float h = (float)(getDabWidth() / 2 + 3);
    return {p.x - h, p.y - h, p.x + h, p.y + h};
}

bool SxColorBrushTool::stampAt(const SxStrokePoint& p)
{
    SxImageRgbaBytes* target = callback != nullptr ? callback->getColorImage() : nullptr;
    // False means nothing was painted, and callers then skip the rendering.
    if (target == nullptr || brush == nullptr)
        return false;
    if (eraseMode)
        target->stampBrushDab(nullptr, p, *brush);
    else
        stampColorBrushDab(*target, nullptr, p, color, *brush, 1.0f);
    return true;
}

void SxColorBrushTool::renderNow(const SxFloatRect& rect)
{
    if (SxToolHost* h = host())
        h->renderRegionNow(rect, false);
}

void SxColorBrushTool::canvasMouseDown(const juce::MouseEvent& e)
{
    if (!pressStartsStroke(e) || canvasView == nullptr)
        return;
    lastDab = imagePointOf(e);
    if (!stampAt(lastDab))
        return;
    dirtyRect = dabRect(lastDab);
    renderNow(dirtyRect);
}

void SxColorBrushTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    if (!dragPaints(e) || canvasView == nullptr)
        return;
    const SxStrokePoint cur = imagePointOf(e);
    const float distance = lastDab.getDistanceFrom(cur);
    const float width = (float)getDabWidth();
    const float wanted = callback != nullptr ? callback->getDabSpacing(width) : width / 5.0f;
    const float s = usableSpacing(wanted, distance);
    // lastDab is left alone here, so short moves add up until they reach one spacing.
    if (distance < s)
        return;
    SxFloatRect run = dabRect(cur);
    // With spacing 10 and distance 35, n is 3 and the dabs land at 10, 20 and 30. A spacing of 0
    // gives n = 0 and a single dab at the pointer, which also avoids dividing by a zero distance.
    const int n = s > 0.0f ? (int)(distance / s) : 0;
    bool laid = false;
    if (n > 0)
    {
        const float ux = (cur.x - lastDab.x) / distance, uy = (cur.y - lastDab.y) / distance;
        for (int i = 1; i <= n; ++i)
        {
            const SxStrokePoint p(lastDab.x + ux * s * (float)i, lastDab.y + uy * s * (float)i);
            laid = stampAt(p);
            run.unionWith(dabRect(p));
        }
    }
    else
        laid = stampAt(cur);
    // The next run starts from the pointer, not from the last dab laid.
    lastDab = cur;
    if (!laid)
        return;
    dirtyRect.unionWith(run);
    dabbedSinceDown = true;
    // Only this run is rendered, not the whole dirtyRect, which keeps the cost of a drag step from
    // growing with the stroke.
    renderNow(run);
}

void SxColorBrushTool::canvasMouseUp(const juce::MouseEvent& e)
{
    // Cleared before any rendering below, so the overlay no longer draws the colour image.
    strokeActive = false;
    const int held = heldPointerCount();
    if (held == 0 && !pinching && !dabbedSinceDown && canvasView != nullptr)
    {
        const SxStrokePoint p = imagePointOf(e);
        if (stampAt(p))
        {
            dirtyRect.unionWith(dabRect(p));
            renderNow(dabRect(p));
        }
    }
    releaseEndsPinch(e, held);
}
