/*
 * Lays dabs into the client's alpha mask along the pointer's path and has the host render what
 * each event touched. The mouse handlers first ask shared helpers whether the event paints or
 * belongs to a two-pointer pinch, which goes to the base class; the flags those helpers keep
 * decide what the release does. Every change of a setting rebuilds the brush, and an active tool
 * with a view also redraws its round cursor. The cursor position, in view pixels, is separate from
 * lastDab, which is in mask coordinates.
 */
#include "tools/SxBrushTool.h"

#include <algorithm>
#include <cmath>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolCallbacks.h"
#include "tools/SxToolHost.h"

SxBrushTool::SxBrushTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                         const juce::Image& onImage, bool erase)
    : SxTool(name, normalImage, hoverImage, onImage), eraseMode(erase)
{
    rebuildBrush();
}

SxBrushTool::~SxBrushTool()
{
    cursorImage = {};
    delete brush;
    brush = nullptr;
}

void SxBrushTool::rebuildBrush()
{
    // The old brush is deleted on every change of a setting, so a pointer obtained earlier from
    // getBrush() must not be kept across one.
    delete brush;
    // The size loses its fraction here: 40.7 builds a brush of 40.
    brush = new SxBrush(static_cast<int>(size), softness, opacity);
    brush->buildDab();
}

void SxBrushTool::setOpacity(float newOpacity)
{
    opacity = newOpacity;
    rebuildBrush();
    if (active && canvasView != nullptr)
        updateCursorImage();
}

void SxBrushTool::setSoftness(float newSoftness)
{
    softness = newSoftness;
    rebuildBrush();
    if (active && canvasView != nullptr)
        updateCursorImage();
}

void SxBrushTool::setBrushSize(float newSize)
{
    const float oldSize = size;
    size = newSize;
    rebuildBrush();
    if (active && canvasView != nullptr)
        updateCursorImage();
    if (cursorShown() && canvasView != nullptr)
    {
        // The larger of the two sizes is used so that shrinking also wipes the old ring: from 40
        // to 20 at zoom 1, r is 21.
        const float r = (std::max(oldSize, newSize) * 0.5f + 1.0f) * canvasView->getZoom();
        canvasView->repaintViewArea(juce::Rectangle<float>(cursorPos.x - r, cursorPos.y - r, 2.0f * r, 2.0f * r)
                                        .getSmallestIntegerContainer());
    }
}

int SxBrushTool::getDabWidth() const
{
    auto* dab = brush != nullptr ? brush->getScaledDab(1.0f, 1.0f) : nullptr;
    // A missing dab counts as 1 wide, which keeps the default spacing above 0.
    return dab != nullptr ? dab->getWidth() : 1;
}

float SxBrushTool::usableSpacing(float spacing, float distance) noexcept
{
    // The negated comparisons also catch NaN. The limit on the quotient keeps the callers' step
    // count within an int: a distance of 100 at a spacing of 0.00001 would be ten million dabs, so
    // it reads as 0.
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !(distance / spacing < 1.0e6f))
        return 0.0f;
    return spacing;
}

//==== Cursor ======================================================================

void SxBrushTool::updateCursorImage()
{
    if (canvasView == nullptr || !active)
        return;
    cursorImage = {};
    // A softer brush gets a smaller ring, by up to 15 percent. The image has twice the shown size:
    // at softness 1 and zoom 1, a size of 41 gives 34.85, cut to 34, so the image is 68 wide and
    // is drawn 34 wide.
    const float a = juce::jlimit(0.0f, 0.15f, softness * 0.15f);
    const float diameter = 2.0f * std::trunc((1.0f - a) * size);
    const float zoomed = diameter * canvasView->getZoom();
    // Settings are not limited: a cursor larger than any screen is not built.
    const int c = std::isfinite(zoomed) ? static_cast<int>(juce::jlimit(0.0f, 8192.0f, zoomed)) : 0;
    if (c > 0)
    {
        cursorImage = juce::Image(juce::Image::ARGB, c, c, true);
        juce::Graphics g(cursorImage);
        // The inset of 3 leaves room for the 4-wide outline, which reaches 2 pixels beyond the
        // ellipse. The white line on top is 2 wide, so a dark edge shows on both sides of it.
        const float side = zoomed - 6.0f;
        g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(100)));
        g.drawEllipse(3.0f, 3.0f, side, side, 4.0f);
        g.setColour(juce::Colours::white);
        g.drawEllipse(3.0f, 3.0f, side, side, 2.0f);
    }
    canvasView->setViewMouseCursor(juce::MouseCursor::NoCursor);
}

void SxBrushTool::setActive(bool shouldBeActive)
{
    SxTool::setActive(shouldBeActive);
    // Follows the base call because it tests active; settings changed while the tool was inactive
    // reach the cursor here.
    updateCursorImage();
}

void SxBrushTool::paintCanvasOverlay(juce::Graphics& g, const SxFloatRect&)
{
    if (!cursorImage.isValid() || !cursorShown())
        return;
    const float w = static_cast<float>(cursorImage.getWidth());
    const float side = std::trunc(w / 2.0f);
    // A quarter of the image width is half the drawn width, which centres the ring on the pointer.
    g.drawImage(cursorImage, juce::Rectangle<float>(cursorPos.x - w / 4.0f, cursorPos.y - w / 4.0f, side, side));
}

void SxBrushTool::moveCursorTo(const juce::MouseEvent& e)
{
    if (canvasView == nullptr)
        return;
    // Half the drawn ring plus one pixel: a 68-pixel image gives 18.
    const float r = cursorImage.getWidth() / 4.0f + 1.0f;
    auto square = [r](float x, float y) { return juce::Rectangle<float>(x - r, y - r, 2.0f * r + 1.0f, 2.0f * r + 1.0f); };
    auto area = square(e.position.x, e.position.y);
    // The old square is added before cursorPos changes, so the old ring is wiped. A hidden cursor
    // is left out, as its -1000 would stretch the union far outside the view.
    if (cursorShown())
        area = area.getUnion(square(cursorPos.x, cursorPos.y));
    canvasView->repaintViewArea(area.getSmallestIntegerContainer());
    cursorPos.x = e.position.x;
    cursorPos.y = e.position.y;
}

void SxBrushTool::canvasMouseMove(const juce::MouseEvent& e)
{
    moveCursorTo(e);
}

void SxBrushTool::canvasMouseEnter(const juce::MouseEvent&)
{
    if (canvasView != nullptr)
        canvasView->setViewMouseCursor(juce::MouseCursor::NoCursor);
}

void SxBrushTool::canvasMouseExit(const juce::MouseEvent&)
{
    if (canvasView == nullptr)
        return;
    if (cursorShown())
    {
        const float r = cursorImage.getWidth() / 4.0f + 1.0f;
        canvasView->repaintViewArea(juce::Rectangle<float>(cursorPos.x - r, cursorPos.y - r, 2.0f * r + 1.0f,
                                                           2.0f * r + 1.0f)
                                        .getSmallestIntegerContainer());
    }
    // Hides the ring; the repaint above needs the old position, so the reset comes after it.
    cursorPos.x = cursorPos.y = -1000.0f;
    canvasView->setViewMouseCursor(juce::MouseCursor::NormalCursor);
}

//==== Strokes =====================================================================

SxStrokePoint SxBrushTool::maskPointOf(const juce::MouseEvent& e)
{
    const auto image = canvasView->viewToImagePoint({e.position.x, e.position.y});
    const SxStrokePoint plain(image.x, image.y);
    // The point carries no pen data from the event; pressure reaches stampAt separately.
    return client != nullptr ? client->mapPoint(plain) : plain;
}

SxFloatRect SxBrushTool::dabRect(const SxStrokePoint& p) const
{
    const float half = static_cast<float>(getDabWidth() / 2 + 1);
    return {p.x - half, p.y - half, p.x + half, p.y + half};
}

void SxBrushTool::stampAt(const SxStrokePoint& p, float pressure)
{
    auto* mask = client != nullptr ? client->getMaskImage() : nullptr;
    if (mask == nullptr || brush == nullptr)
        return;
    if (eraseMode)
        mask->eraseBrushDab(nullptr, p, *brush, getEraseStrength(pressure));
    else
        mask->paintBrushDab(nullptr, p, getPaintStrength(pressure), *brush);
}

std::uint8_t SxBrushTool::getPaintStrength(float pressure) const noexcept
{
    // Opacity 0.5 at full pressure gives 127.5, cut to 127. The limits below keep the value within
    // a byte, and a negative or NaN strength becomes 0.
    const float strength = std::trunc(opacity * 255.0f * pressure);
    return static_cast<std::uint8_t>(strength > 0.0f ? std::min(strength, 255.0f) : 0.0f);
}

bool SxBrushTool::pressStartsStroke(const juce::MouseEvent& e)
{
    strokeActive = true;
    dabbedSinceDown = false;
    const int held = heldPointerCount();
    if (held == 1 && !pinching)
        return true;
    if (held == 2)
    {
        // Stays set until no pointer is held, so the finger left over from a pinch does not start
        // painting.
        pinching = true;
        SxTool::canvasMouseDown(e);
    }
    return false;
}

bool SxBrushTool::dragPaints(const juce::MouseEvent& e)
{
    const int held = heldPointerCount();
    if (held == 2)
    {
        SxTool::canvasMouseDrag(e);
        return false;
    }
    if (held != 1 || pinching)
        return false;
    moveCursorTo(e);
    return true;
}

void SxBrushTool::releaseEndsPinch(const juce::MouseEvent& e, int held)
{
    // The caller passes the count it has already used, so both decisions rest on the same number.
    if (held == 1)
        SxTool::canvasMouseUp(e);
    if (held == 0)
        pinching = false;
}

void SxBrushTool::canvasMouseDown(const juce::MouseEvent& e)
{
    if (!pressStartsStroke(e))
        return;
    const auto p = maskPointOf(e);
    lastDab = p;
    stampAt(p, penPressure(e));
    dirtyRect = dabRect(p);
    if (client != nullptr)
        if (auto* h = host())
            h->renderRegionNow(dirtyRect, false);
}

void SxBrushTool::canvasMouseDrag(const juce::MouseEvent& e)
{
    if (!dragPaints(e))
        return;
    const auto q = maskPointOf(e);
    const float dist = lastDab.getDistanceFrom(q);
    const float wanted = client != nullptr ? client->getDabSpacing(static_cast<float>(getDabWidth()))
                                           : getDabWidth() / 5.0f;
    const float s = usableSpacing(wanted, dist);
    // lastDab stays put on a short move, so small moves add up: at a spacing of 8, straight drags
    // of 3 pixels stamp on the third, at 9.
    if (s > 0.0f && dist < s)
        return;
    const float pressure = penPressure(e);
    auto segment = dabRect(q);
    // With a distance of 25 and a spacing of 10, dabs fall at 10 and 20. A spacing of 0 gives n =
    // 0 and a single dab at q.
    const int n = s > 0.0f ? static_cast<int>(dist / s) : 0;
    if (n >= 1)
    {
        const float ux = (q.x - lastDab.x) / dist, uy = (q.y - lastDab.y) / dist;
        for (int i = 1; i <= n; ++i)
        {
            const SxStrokePoint p(lastDab.x + ux * s * i, lastDab.y + uy * s * i);
            stampAt(p, pressure);
            segment.unionWith(dabRect(p));
        }
    }
    else
        stampAt(q, pressure);
    // The anchor moves to the pointer, not to the last dab, so the next distance is measured from
    // q.
    lastDab = q;
    dirtyRect.unionWith(segment);
    dabbedSinceDown = true;
    if (client != nullptr)
        if (auto* h = host())
            h->renderRegionNow(segment, false);
}

void SxBrushTool::canvasMouseUp(const juce::MouseEvent& e)
{
    strokeActive = false;
    const int held = heldPointerCount();
    if (held == 0 && !pinching)
    {
        // Only a drag that stamped sets this flag, so a press released before reaching the spacing
        // gets a dab at the release point too.
        if (!dabbedSinceDown)
        {
            const auto p = maskPointOf(e);
            stampAt(p, penPressure(e));
            dirtyRect.unionWith(dabRect(p));
            if (client != nullptr)
                if (auto* h = host())
                    h->renderRegionNow(dabRect(p), false);
        }
        if (client != nullptr)
            client->strokeFinished(this);
    }
    // Runs after the test above because it clears pinching; otherwise the end of a pinch would be
    // taken for the end of a stroke.
    releaseEndsPinch(e, held);
}
