// Alla Prima: the brush mask (live strokes, committed strokes and their
// replayable history) and the detail ellipses.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/SharedStrokeMask.h"
#include "layers/VelumbraEffect.h"

namespace
{
// The largest diameter a mask brush is built with, whatever asks for more.
constexpr float largestMaskBrush = 65536.0f;

// A brush of the given diameter with a soft rim, ready to stamp. A diameter
// that is not a number gives the smallest brush. Throws std::bad_alloc when
// the dab cannot be allocated.
SxBrush* makeMaskBrush(float diameter)
{
    const float safe = std::isnan(diameter) ? 0.0f : std::clamp(diameter, 0.0f, largestMaskBrush);
    auto brush = std::make_unique<SxBrush>((int) safe, 1.0f, 1.0f);
    brush->buildDab();
    return brush.release();
}
} // namespace

//==== Live strokes ====================================================================

void VelumbraEffect::stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint, SxBrush*, bool)
{
    if (outputImage == nullptr)
        return;
    const int width = outputImage->getWidth();
    const int height = outputImage->getHeight();
    SxImageAlphaByte* stroke = getSharedStrokeMask(width, height);
    if (brushMask == nullptr)
        brushMask = new SxImageAlphaByte(width, height);

    // The tool's own brush is not used: both tools paint with the family's
    // shared brush size.
    if (strokeBrush == nullptr)
        strokeBrush = makeMaskBrush(sharedBrushSize);
    stroke->paintBrushDab(nullptr, point, 255, *strokeBrush);
    strokeInProgress = true;
    strokeRemoves = tool != nullptr && tool == brushOffTool;

    const float half = sharedBrushSize * 0.5f;
    SxFloatRect rect{point.x - half, point.y - half, point.x + half, point.y + half};
    rect.clipTo(SxFloatRect::ofImage(width, height));
    renderRegionNow(rect, false);
}

void VelumbraEffect::strokeCommitted(SxTool* tool, const SxStrokePointList& points)
{
    strokeInProgress = false;
    const bool remove = tool != nullptr && tool == brushOffTool;
    const float strokeOpacity = remove ? paintOffOpacity : paintOnOpacity;
    pointMasks.emplace_back(points, sharedBrushSize, strokeOpacity, remove);

    SxImageAlphaByte* stroke = peekSharedStrokeMask();
    if (stroke != nullptr && brushMask != nullptr && stroke->getWidth() == brushMask->getWidth()
        && stroke->getHeight() == brushMask->getHeight())
    {
        std::uint8_t* values = stroke->getData();
        const size_t count = (size_t) stroke->getWidth() * (size_t) stroke->getHeight();
        for (size_t i = 0; i < count; ++i)
            if (values[i] != 0)
                values[i] = (std::uint8_t) std::clamp((int) ((float) values[i] * strokeOpacity), 0, 255);
        if (remove)
        {
            stroke->invert();
            brushMask->multiplyBy(*stroke);
        }
        else
        {
            brushMask->screenWith(*stroke);
        }
    }
    if (stroke != nullptr)
        stroke->clear();
    delete strokeBrush;
    strokeBrush = nullptr;
    notifyLayerCallback();
}

//==== The history ======================================================================

void VelumbraEffect::renderBrushMask(SxImageAlphaByte* mask, LayerRenderParams*)
{
    if (mask == nullptr)
        return;
    mask->fill(initialFill ? 255 : 0);
    if (pointMasks.empty())
        return;

    const int width = mask->getWidth();
    const int height = mask->getHeight();
    if (width <= 0 || height <= 0)
        return;
    SxImageAlphaByte scratch(width, height);
    // A brush never needs to be larger than twice the mask's diagonal.
    const float largest = 2.0f * std::hypot((float) width, (float) height);
    for (const SxPointMask& record : pointMasks)
    {
        std::unique_ptr<SxBrush> brush;
        try
        {
            brush.reset(makeMaskBrush(std::min(record.brushSize, largest)));
        }
        catch (const std::bad_alloc&)
        {
            juce::Logger::writeToLog("A brush-mask stroke of size " + juce::String(record.brushSize)
                                     + " could not be drawn: its brush does not fit in memory");
            continue;
        }
        SxFloatRect rect;
        const float reach = record.brushSize * 0.5f + 3.0f;
        for (const SxStrokePoint& p : record.points)
        {
            scratch.paintBrushDab(nullptr, p, 255, *brush);
            rect.extendToInclude({p.x - reach, p.y - reach});
            rect.extendToInclude({p.x + reach, p.y + reach});
        }
        if (rect.isEmpty())
        {
            rect = SxFloatRect::ofImage(width, height);
        }
        else
        {
            rect.left = std::clamp(rect.left, 0.0f, (float) (width - 1));
            rect.right = std::clamp(rect.right, 0.0f, (float) (width - 1));
            rect.top = std::clamp(rect.top, 0.0f, (float) (height - 1));
            rect.bottom = std::clamp(rect.bottom, 0.0f, (float) (height - 1));
        }

        scratch.fade(1.0f - record.brushOpacity, &rect);
        if (record.shouldRemove)
        {
            scratch.invert(&rect);
            mask->multiplyBy(scratch, &rect);
        }
        else
        {
            mask->screenWith(scratch, &rect);
        }
        scratch.fillRect(rect, 0);
    }
}

void VelumbraEffect::invertBrushMask()
{
    initialFill = !initialFill;
    for (auto& record : pointMasks)
        record.shouldRemove = !record.shouldRemove;
}

void VelumbraEffect::fillBrushMask()
{
    resetBrushMask(true);
}

void VelumbraEffect::clearBrushMask()
{
    resetBrushMask(false);
}

void VelumbraEffect::resetBrushMask(bool filled)
{
    if (brushMask != nullptr)
        brushMask->fill(filled ? 255 : 0);
    initialFill = filled;
    pointMasks.clear();
    repaintAll(false);
    notifyLayerCallback();
}

void VelumbraEffect::invertBrushMaskImage()
{
    if (brushMask != nullptr)
        brushMask->invert();
    invertBrushMask();
    repaintAll(false);
    notifyLayerCallback();
}

//==== Detail ellipses ===================================================================

void VelumbraEffect::deselectAllEllipses()
{
    for (auto& e : detailEllipses)
        e.selected = false;
}

void VelumbraEffect::ellipsesChanged()
{
    refreshControls();
    notifyLayerCallback();
}

SxDetailEllipse VelumbraEffect::makeDefaultEllipse()
{
    SxStrokePoint size = getWorkingSize();
    if (size.x <= 0.0f && outputImage != nullptr)
        size = {(float) outputImage->getWidth(), (float) outputImage->getHeight()};
    const int w = (int) size.x;
    const int h = (int) size.y;

    SxDetailEllipse e;
    e.center = SxStrokePoint((float) (w / 2), (float) (h / 2), 1.0f, 0.0f, 0.0f, 0.0f);
    e.radii = SxStrokePoint((float) (w / 5), (float) (h / 5), 1.0f, 0.0f, 0.0f, 0.0f);
    e.orientation = systemRandomFloat() * 0.2 - 0.1;
    e.feather = 0.4;
    e.selected = true;
    e.updateTransform();
    return e;
}
