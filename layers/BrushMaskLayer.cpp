// The brushed mask shared by the layers the user paints on and off.
#include "layers/BrushMaskLayer.h"

#include "layers/EffectControlParts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <cstring>
#include <new>

#include "foundation/SxPropertySet.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxRandomNumbers.h"
#include "image/SxResourcePack.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "layers/SharedStrokeMask.h"
#include "image/SxStrokePointStorage.h"
#include "tools/SxBrushLineTool.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxSlider.h"

namespace
{
// The largest diameter a mask brush is built with, whatever asks for more.
constexpr float largestMaskBrushBuilt = 65536.0f;

// A brush of the given diameter with a soft rim, ready to stamp. A diameter
// that is not a number gives the smallest brush. Throws std::bad_alloc when
// the dab cannot be allocated.
SxBrush* makeMaskBrush(float diameter)
{
    // The not-a-number test comes first because std::clamp would pass such a value through, and
    // casting it to int is undefined. An infinite diameter clamps to 65536, and a fraction is cut
    // off: 12.9 builds a brush of 12.
    const float safe = std::isnan(diameter) ? 0.0f : std::clamp(diameter, 0.0f, largestMaskBrushBuilt);
    auto brush = std::make_unique<SxBrush>((int) safe, 1.0f, 1.0f);
    // If building the dab throws, the unique_ptr still frees the brush. The caller owns the
    // pointer returned below.
    brush->buildDab();
    return brush.release();
}

// A usable frame size: both sides positive and finite.
bool isUsableFrame(const SxStrokePoint& size) noexcept
{
    // A side that is not a number fails the comparison with 0, so only infinities are left for the
    // isfinite tests.
    return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y);
}

// A stored brush-mask diameter made safe to build a brush from: at most twice
// the working image's diagonal (a brush that covers the image from anywhere on
// it; a 4096-pixel square stands in while there is no working image), never
// negative; not a number gives 0, the size a missing value reads as.
float clampStoredMaskBrushSize(float size, const SxStrokePoint& working) noexcept
{
    const bool usable = isUsableFrame(working);
    const double width = usable ? (double) working.x : 4096.0;
    const double height = usable ? (double) working.y : 4096.0;
    // A 3000 by 4000 image has a diagonal of 5000, so the limit is 10000.
    const float largest = (float) (2.0 * std::hypot(width, height));
    if (std::isnan(size))
        return 0.0f;
    return std::clamp(size, 0.0f, largest);
}

// Points that are not numbers cannot be stamped anywhere; they are dropped.
void dropNonFinitePoints(SxStrokePointList& points)
{
    points.erase(std::remove_if(points.begin(), points.end(),
                                [](const SxStrokePoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
                 points.end());
}

juce::String maskKey(const char* key, int index)
{
    return juce::String(key) + juce::String(index);
}

// One past the highest index the set holds an indexed point-mask key for
// (0 when none): a stored count never reaches beyond it.
int countStoredPointMasks(const SxPropertySet& set)
{
    static const char* const prefixes[] = {"pointList", "shouldRemove", "brushSize", "brushOpacity"};
    int end = 0;
    // The cast is needed only to reach getAllProperties from a const set; the keys are read and
    // nothing is changed.
    const juce::StringArray& keys = const_cast<SxPropertySet&>(set).getAllProperties().getAllKeys();
    for (const juce::String& key : keys)
        for (const char* prefix : prefixes)
        {
            if (!key.startsWith(prefix))
                continue;
            const juce::String digits = key.substring((int) std::strlen(prefix));
            // At most nine digits keeps getIntValue and the + 1 below within an int. A prefix with
            // nothing after it, or with other text after it, is not an indexed key.
            if (digits.isEmpty() || digits.length() > 9 || !digits.containsOnly("0123456789"))
                continue;
            // Keys may come in any order and with gaps: "brushSize12" alone gives 13.
            end = std::max(end, digits.getIntValue() + 1);
        }
    return end;
}
} // namespace

BrushMaskLayer::~BrushMaskLayer()
{
    // The class's brush set is out of reach here: the tools go without
    // recording which was active.
    deleteMaskTools();
    deleteStrokeBrush();
    releaseBrushMask();
}

SxStrokePoint BrushMaskLayer::getWorkingSize() const
{
    // Without a callback or a working image the size is 0 by 0, which isUsableFrame rejects, so
    // callers can tell that there is nothing to rescale to.
    if (callback != nullptr)
        if (const SxImageRgbaBytes* working = callback->getWorkingImage())
            return {(float) working->getWidth(), (float) working->getHeight()};
    return {0.0f, 0.0f};
}

void BrushMaskLayer::releaseBrushMask() noexcept
{
    if (brushMask != nullptr)
        brushMask->release();
    // Clearing the pointer lets stampDab make a new mask and makes a second call harmless.
    brushMask = nullptr;
}

void BrushMaskLayer::deleteStrokeBrush() noexcept
{
    delete strokeBrush;
    strokeBrush = nullptr;
}

//==== Live strokes ====================================================================

void BrushMaskLayer::stampDab(SxTool* tool, SxStrokePoint point, SxStrokePoint, SxBrush*, bool)
{
    // Before the first render there is no output to take the mask size from, so the dab is
    // dropped.
    if (outputImage == nullptr)
        return;
    const int width = outputImage->getWidth();
    const int height = outputImage->getHeight();
    SxImageAlphaByte* stroke = getSharedStrokeMask(width, height);
    if (brushMask == nullptr)
        brushMask = new SxImageAlphaByte(width, height);

    // The tool's own brush is not used: both tools paint with the class's
    // shared brush size.
    const float size = getMaskBrushSize();
    // The brush is built at the first dab and kept until strokeCommitted deletes it, so a whole
    // stroke is painted with one brush.
    if (strokeBrush == nullptr)
        strokeBrush = makeMaskBrush(size);
    // Dabs go in at full strength. The paint opacity is applied to the stroke as a whole, by
    // combineWithLiveStroke while painting and by strokeCommitted at the end, so it is not
    // compounded where dabs overlap.
    stroke->paintBrushDab(nullptr, point, 255, *strokeBrush);
    // Both flags must be set before renderRegionNow below: getLiveStroke shows the stroke only
    // while it is in progress, and combineWithLiveStroke picks adding or removing from
    // strokeRemoves.
    strokeInProgress = true;
    strokeRemoves = tool != nullptr && tool == brushOffTool;

    // Only the square around this dab is rendered. A size of 40 at (100, 50) gives 80 to 120
    // across and 30 to 70 down, then clipped to the image.
    const float half = size * 0.5f;
    SxFloatRect rect{point.x - half, point.y - half, point.x + half, point.y + half};
    rect.clipTo(SxFloatRect::ofImage(width, height));
    renderRegionNow(rect, false);
}

void BrushMaskLayer::strokeCommitted(SxTool* tool, const SxStrokePointList& points)
{
    strokeInProgress = false;
    const bool remove = tool != nullptr && tool == brushOffTool;
    const float strokeOpacity = remove ? getPaintOffOpacity() : getPaintOnOpacity();
    // The stroke joins the history whether or not it can be merged into the mask image below;
    // renderBrushMask replays it from this record.
    pointMasks.emplace_back(points, getMaskBrushSize(), strokeOpacity, remove);

    SxImageAlphaByte* stroke = peekSharedStrokeMask();
    // The merge works pixel by pixel, so it is skipped when the two masks differ in size.
    if (stroke != nullptr && brushMask != nullptr && stroke->getWidth() == brushMask->getWidth()
        && stroke->getHeight() == brushMask->getHeight())
    {
        std::uint8_t* values = stroke->getData();
        const size_t count = (size_t) stroke->getWidth() * (size_t) stroke->getHeight();
        // The product is cut to a whole number: 255 at opacity 0.5 becomes 127.
        for (size_t i = 0; i < count; ++i)
            if (values[i] != 0)
                values[i] = (std::uint8_t) std::clamp((int) ((float) values[i] * strokeOpacity), 0, 255);
        if (remove)
        {
            // Inverting turns unpainted pixels into 255, which leave the mask as it is when
            // multiplied. A painted 127 becomes 128 and takes a full mask of 255 down to about
            // half.
            stroke->invert();
            brushMask->multiplyBy(*stroke);
        }
        else
        {
            // Screening can only raise the mask: unpainted zeros change nothing, and repeated
            // strokes approach 255 without passing it.
            brushMask->screenWith(*stroke);
        }
    }
    // The stroke mask is shared, so it is emptied here for whichever stroke comes next.
    if (stroke != nullptr)
        stroke->clear();
    // The next stroke then builds its brush from the brush size of that moment.
    deleteStrokeBrush();
    notifyLayerCallback();
}

const SxImageAlphaByte* BrushMaskLayer::getLiveStroke(const LayerRenderParams& params) const noexcept
{
    const SxImageAlphaByte* stroke = peekSharedStrokeMask();
    // The sizes must agree because composeThroughMask reads both masks at the output's
    // coordinates. Memory-saving and preset-preview renders show the committed mask alone.
    const bool live = strokeInProgress && !params.memorySaving && !params.presetPreview && brushMask != nullptr
                      && outputImage != nullptr && stroke != nullptr && stroke->getWidth() == brushMask->getWidth()
                      && stroke->getHeight() == brushMask->getHeight()
                      && brushMask->getWidth() == outputImage->getWidth()
                      && brushMask->getHeight() == outputImage->getHeight();
    return live ? stroke : nullptr;
}

int BrushMaskLayer::combineWithLiveStroke(int m, int k) const noexcept
{
    // This is the screen step of strokeCommitted for one pixel, so the picture does not jump when
    // the stroke ends. With m 100, k 255 and opacity 0.5, the stroke counts 127 and the result is
    // 100 + 155 * 127 / 255 = 177.
    if (!strokeRemoves)
        return m + divideBy255((255 - m) * (int) ((float) k * getPaintOnOpacity()));
    // The same for removal: m 200, k 255 and opacity 0.5 give (255 - 127) * 200 / 255, about 100.
    return divideBy255((255 - (int) ((float) k * getPaintOffOpacity())) * m);
}

void BrushMaskLayer::composeThroughMask(SxImageRgbaBytes* output, const SxImageRgbaBytes* picture,
                                        const LayerRenderParams& params, const SxFloatRect& rect) const
{
    if (output == nullptr || picture == nullptr || rect.isEmptyValue())
        return;
    const SxImageAlphaByte* stroke = getLiveStroke(params);
    if (stroke == nullptr)
    {
        // Without a mask the picture is blended over the whole rect at the layer's opacity.
        if (brushMask != nullptr)
            output->blendThroughMaskWithOpacity(picture, brushMask, opacity, &rect);
        else
            output->blendWithOpacity(picture, opacity, &rect);
        return;
    }

    // The stroke being painted, shown combined with the committed mask
    // without changing it.
    const int left = std::max(0, (int) rect.left);
    // The right and bottom bounds are inclusive, hence the - 1 here and the + 1 where the row
    // range and width are passed on. A rect ending at 120.4 still covers column 120.
    const int right = std::min((int) rect.right, output->getWidth() - 1);
    const int bottom = std::min((int) rect.bottom, output->getHeight() - 1);
    const float layerOpacity = opacity;
    // Each pixel depends only on its own position and each row is written by one task, so rows can
    // run in any order without a lock.
    sxParallelPixelRows(std::max(0, (int) rect.top), bottom + 1, right - left + 1, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            for (int x = left; x <= right; ++x)
            {
                const int combined = combineWithLiveStroke(brushMask->getValue(x, y), stroke->getValue(x, y));
                const auto q = (std::uint8_t) std::clamp((int) ((float) combined * layerOpacity), 0, 255);
                SxRgbaPixel out = output->getData()[x + y * output->getWidth()];
                // The picture is indexed with its own width, so it may be wider than the output,
                // but it must cover the rect from the same top left corner.
                out.blendFrom(picture->getData()[x + y * picture->getWidth()], q);
                output->setPixel(out, x, y);
            }
        }
    });
}

//==== The history ======================================================================

void BrushMaskLayer::rebuildBrushMask(int width, int height, LayerRenderParams* params)
{
    // The old mask is let go first, so two full-size masks are not held at once and the pointer is
    // null if the allocation below throws.
    releaseBrushMask();
    brushMask = new SxImageAlphaByte(width, height);
    renderBrushMask(brushMask, params);
}

void BrushMaskLayer::renderBrushMask(SxImageAlphaByte* mask, LayerRenderParams*)
{
    if (mask == nullptr)
        return;
    // The fill is the state before the first recorded stroke; an empty history leaves it as the
    // whole mask.
    mask->fill(initialFill ? 255 : 0);
    if (pointMasks.empty())
        return;

    const int width = mask->getWidth();
    const int height = mask->getHeight();
    // An empty mask has to stop here, because the clamps to width - 1 and height - 1 below need an
    // upper bound that is not negative.
    if (width <= 0 || height <= 0)
        return;
    // One scratch mask serves all strokes, so each pass of the loop must leave it empty for the
    // next.
    SxImageAlphaByte scratch(width, height);
    // A brush never needs to be larger than twice the mask's diagonal.
    const float largest = 2.0f * std::hypot((float) width, (float) height);
    // The order of the records matters: painting and then removing at the same spot does not give
    // the same mask as the reverse.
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
            // Only this stroke is left out; the later ones are still replayed.
            continue;
        }
        SxFloatRect rect;
        // Half the brush plus a margin of 3 pixels, so the rect covers every pixel a dab may
        // touch: a size of 40 reaches 23 from the point.
        const float reach = record.brushSize * 0.5f + 3.0f;
        for (const SxStrokePoint& p : record.points)
        {
            scratch.paintBrushDab(nullptr, p, 255, *brush);
            rect.extendToInclude({p.x - reach, p.y - reach});
            rect.extendToInclude({p.x + reach, p.y + reach});
        }
        if (rect.isEmpty())
        {
            // A record without points has painted nothing, so combining over the whole image
            // leaves the mask unchanged in either mode.
            rect = SxFloatRect::ofImage(width, height);
        }
        else
        {
            // The limits are pixel indices, so the last column is width - 1. A stroke wholly
            // outside the image collapses onto the nearest border instead of giving a range beyond
            // it.
            rect.left = std::clamp(rect.left, 0.0f, (float) (width - 1));
            rect.right = std::clamp(rect.right, 0.0f, (float) (width - 1));
            rect.top = std::clamp(rect.top, 0.0f, (float) (height - 1));
            rect.bottom = std::clamp(rect.bottom, 0.0f, (float) (height - 1));
        }

        // The argument is the part taken away: opacity 0.25 fades by 0.75, and opacity 1 by
        // nothing. This must precede the inversion, or the unpainted 255s would fade too and the
        // whole rect of the mask would darken.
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
        // After an inversion the unpainted part of the rect holds 255, so the whole rect is
        // cleared, not just the dabs.
        scratch.fillRect(rect, 0);
    }
}

void BrushMaskLayer::invertBrushMask()
{
    // Flipping the fill and every record gives the exact opposite mask on replay, because the
    // inverse of screening with a stroke is multiplying the inverted mask by the inverted stroke.
    // Only the history changes here; invertBrushMaskImage also flips the image.
    initialFill = !initialFill;
    for (auto& record : pointMasks)
        record.shouldRemove = !record.shouldRemove;
}

void BrushMaskLayer::fillBrushMask()
{
    resetBrushMask(true);
}

void BrushMaskLayer::clearBrushMask()
{
    resetBrushMask(false);
}

void BrushMaskLayer::resetBrushMask(bool filled)
{
    // The image and the history are reset together: with no records left, a rebuild from
    // initialFill gives this same flat mask.
    if (brushMask != nullptr)
        brushMask->fill(filled ? 255 : 0);
    initialFill = filled;
    pointMasks.clear();
    repaintAll(false);
    notifyLayerCallback();
}

void BrushMaskLayer::invertBrushMaskImage()
{
    // The image is flipped directly, which spares a replay of all strokes, and the history is
    // flipped with it so that a later rebuild agrees.
    if (brushMask != nullptr)
        brushMask->invert();
    invertBrushMask();
    repaintAll(false);
    notifyLayerCallback();
}

//==== Storage and rescaling ===============================================================

void BrushMaskLayer::savePointMasks(SxPropertySet& set) const
{
    // The point masks are in the working image's coordinates.
    const SxStrokePoint working = getWorkingSize();
    // Without a working image both sides are stored as 0, and loadPointMasks then takes the points
    // unscaled.
    set.setFloatValue("docSize.x", working.x);
    set.setFloatValue("docSize.y", working.y);
    set.setIntValue("pointMaskListCount", (int) pointMasks.size());
    for (int i = 0; i < (int) pointMasks.size(); ++i)
    {
        const SxPointMask& mask = pointMasks[(size_t) i];
        saveStrokePoints(mask.points, set, maskKey("pointList", i));
        set.setIntValue(maskKey("shouldRemove", i), mask.shouldRemove ? 1 : 0);
        set.setFloatValue(maskKey("brushSize", i), mask.brushSize);
        set.setFloatValue(maskKey("brushOpacity", i), mask.brushOpacity);
    }
}

void BrushMaskLayer::loadPointMasks(const SxPropertySet& set, float missingOpacity)
{
    // Stored in the coordinates of the working image of the time. A state
    // without that size (older or damaged) cannot be rescaled; its points are
    // taken as they are.
    const SxStrokePoint docSize{(float) set.getDoubleValue("docSize.x", 0.0), (float) set.getDoubleValue("docSize.y", 0.0)};
    const SxStrokePoint working = getWorkingSize();
    const bool rescaleMasks = isUsableFrame(docSize) && isUsableFrame(working);
    const int stored = set.getIntValue("pointMaskListCount", 0);
    // A damaged count cannot reach past the stored keys: a count of 1000 with 2 as the highest
    // index loads 3 records. Zero or a negative count loads none.
    const int count = stored > 0 ? std::min(stored, countStoredPointMasks(set)) : 0;
    pointMasks.clear();
    pointMasks.reserve((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        SxStrokePointList points;
        loadStrokePoints(points, set, maskKey("pointList", i));
        float size = (float) set.getDoubleValue(maskKey("brushSize", i), 0.0);
        // missingOpacity stands in both for an absent value and for one that is not finite; other
        // values are limited to 0..1.
        const double storedOpacity = set.getDoubleValue(maskKey("brushOpacity", i), missingOpacity);
        const float maskOpacity = std::isfinite(storedOpacity) ? (float) std::clamp(storedOpacity, 0.0, 1.0)
                                                               : missingOpacity;
        const bool remove = set.getIntValue(maskKey("shouldRemove", i), 0) != 0;
        if (rescaleMasks)
        {
            rescalePointList(points, working, docSize, rescaleStretch);
            // The diameter follows the width alone: from a 2000 pixel wide image to one of 1000, a
            // size of 40 becomes 20. rescaleMasks has already ruled out a zero width.
            size *= working.x / docSize.x;
        }
        // Stored sizes and points come from files: a size far beyond the
        // image would build a brush of gigabytes.
        dropNonFinitePoints(points);
        // The limit is applied after rescaling, because it is measured against the present working
        // image and the scaling itself can push a size beyond it.
        size = clampStoredMaskBrushSize(size, working);
        pointMasks.emplace_back(std::move(points), size, maskOpacity, remove);
    }
}

void BrushMaskLayer::rescalePointMasks(const SxStrokePoint& newSize, const SxStrokePoint& oldSize)
{
    for (auto& mask : pointMasks)
    {
        // The old width is a divisor and is not tested here, so callers must pass a usable old
        // size. The mask image is left alone and needs a rebuild to match the new records.
        mask.brushSize *= newSize.x / oldSize.x;
        rescalePointList(mask.points, newSize, oldSize, rescaleStretch);
    }
}

//==== The tool row ==========================================================================

void BrushMaskLayer::buildMaskToolRow()
{
    // Tools of an earlier build that was never taken down go first.
    destroyMaskToolRow();

    const BrushOnOffTools tools = addBrushOnOffTools(
        "Add back the effect that was removed", "Remove the effect on specific parts of the image", 1.0f, builtMaskTools);
    buildMaskOptionRow(*tools.on, 1);
    buildMaskOptionRow(*tools.off, 2);
    // Activation comes last because it refreshes the size sliders that the two option rows have
    // just created.
    activateMaskTools();
}

BrushOnOffTools BrushMaskLayer::addBrushOnOffTools(const juce::String& onTooltip, const juce::String& offTooltip,
                                                   float softness, std::vector<SxTool*>& built)
{
    const BrushOnOffTools tools = makeBrushOnOffTools(onTooltip, offTooltip);
    for (auto* tool : {tools.on, tools.off})
    {
        tool->setSoftness(softness);
        tool->client = this;
        // The list decides who frees the tools: buildMaskToolRow passes builtMaskTools, whose
        // entries deleteMaskTools deletes.
        built.push_back(tool);
        addTool(tool);
    }
    brushOnTool = tools.on;
    brushOffTool = tools.off;
    return tools;
}

bool BrushMaskLayer::activateMaskTools()
{
    // The tools get the stored size and opacities before either becomes active.
    applyMaskBrushSettings();
    if (callback != nullptr)
    {
        callback->setActiveTool(nullptr);
        callback->setActiveTool(brushOnTool);
    }
    const BrushSet set = getBrushSet();
    // The flags are those rememberActiveMaskTool stored when the tools were last taken down. If
    // both are set the paint-on tool wins; if neither is, the result is false and no tool is made
    // current through makeMaskToolCurrent.
    if (*set.brushOnToolWasActive)
        makeMaskToolCurrent(brushOnTool);
    else if (*set.brushOffToolWasActive)
        makeMaskToolCurrent(brushOffTool);
    else
        return false;
    return true;
}

juce::Component* BrushMaskLayer::buildToolButtons()
{
    Layer::buildToolButtons();
    buildMaskToolRow();
    return nullptr;
}

void BrushMaskLayer::destroyControls()
{
    destroyMaskToolRow();
    Layer::destroyControls();
}

void BrushMaskLayer::buildMaskOptionRow(SxTool& tool, int row)
{
    SxComponent& options = *tool.toolUIComponent;
    const juce::String n(row);
    const bool on = row == 1;
    const BrushSet set = getBrushSet();

    // Both rows edit the same set.size, while each has its own opacity, so a size change has to be
    // carried over to the other row's slider.
    auto* size = addBrushSizeRow(options, row, popupParent, set.size, smallestMaskBrush, largestMaskBrush, 6,
                                 "Changes the diameter of the brush", this);
    (on ? maskOnSizeSlider : maskOffSizeSlider) = size;

    auto* opacitySlider = addMaskOpacityAndFillControls(
        options, row, "brushOpacityLabel" + n,
        on ? "manualBrushOpacitySliderPaintOn" : "manualBrushOpacitySliderPaintOff", popupParent,
        on ? set.paintOnOpacity : set.paintOffOpacity, this, this);
    (on ? maskOnOpacitySlider : maskOffOpacitySlider) = opacitySlider;

    // Sliders listed here must be taken out again before their tool is deleted, which
    // deleteMaskTools does.
    updatables.push_back(size);
    updatables.push_back(opacitySlider);
}

BrushMaskLayer::MaskRowSliders BrushMaskLayer::getMaskRowSliders() const
{
    return {maskOnSizeSlider, maskOffSizeSlider, maskOnOpacitySlider, maskOffOpacitySlider};
}

SxTool* BrushMaskLayer::getToolOfKey(juce::juce_wchar code) const
{
    // Only upper-case letters match; keyPressed converts the key code first.
    return code == 'B' ? brushOnTool : code == 'E' ? brushOffTool : nullptr;
}

void BrushMaskLayer::applyMaskBrushSettings()
{
    const BrushSet set = getBrushSet();
    const MaskRowSliders sliders = getMaskRowSliders();
    // The cast gives null for a missing tool as well as for one of another type, so this can run
    // before the tools exist.
    if (auto* on = dynamic_cast<SxBrushLineTool*>(brushOnTool))
    {
        on->setBrushSize(*set.size);
        on->setOpacity(*set.paintOnOpacity);
    }
    if (auto* off = dynamic_cast<SxBrushLineTool*>(brushOffTool))
    {
        off->setBrushSize(*set.size);
        off->setOpacity(*set.paintOffOpacity);
    }
    // Both size sliders show one shared value, so moving either, or pressing a bracket key, must
    // refresh the two.
    for (auto* slider : {sliders.onSize, sliders.offSize})
        if (slider != nullptr)
            slider->update();
}

void BrushMaskLayer::makeMaskToolCurrent(SxTool* tool)
{
    if (tool == nullptr)
        return;
    if (callback != nullptr)
        callback->setActiveTool(tool);
    tool->updateCursorImage();
    setCurrentTool(tool);
}

void BrushMaskLayer::destroyMaskToolRow()
{
    // Cleared even when there are no tools to remove, since a stroke cut short by the teardown
    // never reaches strokeCommitted.
    strokeInProgress = false;
    if (builtMaskTools.empty())
        return;
    // The tools are asked whether they are active, so this must run before they are deleted.
    rememberActiveMaskTool();
    deleteMaskTools();
}

void BrushMaskLayer::rememberActiveMaskTool()
{
    const BrushSet set = getBrushSet();
    if (brushOnTool != nullptr)
        *set.brushOnToolWasActive = brushOnTool->isActive();
    if (brushOffTool != nullptr)
        *set.brushOffToolWasActive = brushOffTool->isActive();
}

void BrushMaskLayer::deleteMaskTools()
{
    // An empty list makes a second call harmless, as when the destructor runs after the controls
    // were already destroyed.
    if (builtMaskTools.empty())
        return;
    // The option rows go with their tools: no control of theirs may stay listed.
    for (SxUpdateComponent* slider : std::initializer_list<SxUpdateComponent*>{
             maskOnSizeSlider, maskOffSizeSlider, maskOnOpacitySlider, maskOffOpacitySlider})
        updatables.erase(std::remove(updatables.begin(), updatables.end(), slider), updatables.end());
    maskOnSizeSlider = maskOffSizeSlider = nullptr;
    maskOnOpacitySlider = maskOffOpacitySlider = nullptr;

    auto* host = LayerAppHost::getInstance();
    for (auto* tool : builtMaskTools)
    {
        // The tool leaves the layer and the host's active slot before it is deleted; otherwise
        // either could keep a pointer to freed memory.
        removeTool(tool);
        if (host != nullptr && host->getActiveTool() == tool)
            host->forgetActiveTool();
        delete tool;
    }
    builtMaskTools.clear();
    // Null pointers keep getToolOfKey and the comparisons in stampDab and strokeCommitted from
    // using a deleted tool.
    brushOnTool = brushOffTool = nullptr;
}

bool BrushMaskLayer::maskControlChanged(juce::Component* control)
{
    if (control == nullptr)
        return false;
    const BrushSet set = getBrushSet();
    const MaskRowSliders sliders = getMaskRowSliders();
    const bool onSize = isControlOfSlider(control, sliders.onSize);
    if (onSize || isControlOfSlider(control, sliders.offSize))
    {
        *set.size = (float) (onSize ? sliders.onSize : sliders.offSize)->slider->getValue();
        applyMaskBrushSettings();
        return true;
    }
    if (isControlOfSlider(control, sliders.onOpacity) || isControlOfSlider(control, sliders.offOpacity))
    {
        if (isControlOfSlider(control, sliders.onOpacity))
            *set.paintOnOpacity = (float) sliders.onOpacity->slider->getValue();
        else
            *set.paintOffOpacity = (float) sliders.offOpacity->slider->getValue();
        applyMaskBrushSettings();
        return true;
    }
    // Each option row has its own set of buttons, told apart by the row number, but there is one
    // mask, so both rows do the same thing.
    const juce::String name = control->getName();
    if (name == "fillButton1" || name == "fillButton2")
        fillBrushMask();
    else if (name == "clearButton1" || name == "clearButton2")
        clearBrushMask();
    else if (name == "invertButton1" || name == "invertButton2")
        invertBrushMaskImage();
    else
        return false;
    return true;
}

bool BrushMaskLayer::keyPressed(const juce::KeyPress& key)
{
    // A new size in mid-stroke would not reach the brush already built, while the repaint rect and
    // the recorded stroke would use it.
    if (strokeInProgress)
        return false;

    const auto modifiers = key.getModifiers();
    const juce::juce_wchar code = juce::CharacterFunctions::toUpperCase((juce::juce_wchar) key.getKeyCode());
    // Modifiers block only the tool letters; the bracket keys below work with or without them.
    if (!modifiers.isCommandDown() && !modifiers.isCtrlDown() && !modifiers.isAltDown())
    {
        // A tool's letter is reported as not handled.
        if (SxTool* tool = getToolOfKey(code); tool != nullptr && !tool->isActive())
            makeMaskToolCurrent(tool);
    }

    if (code != '[' && code != ']')
        return false;
    double lowest = smallestMaskBrush, highest = largestMaskBrush;
    // The slider's own range counts once it is built; the constants serve until then.
    if (const SxSlider* sizeSlider = getMaskRowSliders().onSize)
    {
        lowest = sizeSlider->slider->getMinimum();
        highest = sizeSlider->slider->getMaximum();
    }
    // A step is 5% of the largest size, cut to a whole number: a maximum of 200 gives 10. With a
    // minimum of 1, pressing '[' at size 5 asks for -5 and gets 1.
    const int step = (int) (0.05 * highest);
    // This refers to the shared brush set itself, so the assignment below changes the size for
    // both tools.
    float& size = *getBrushSet().size;
    const double wanted = size + (code == ']' ? step : -step);
    const float changed = (float) juce::jlimit(lowest, highest, wanted);
    // At either end of the range nothing changes, so the key counts as not handled and no
    // notification goes out.
    if (changed == size)
        return false;
    size = changed;
    applyMaskBrushSettings();
    notifyLayerCallback();
    return true;
}

bool BrushMaskLayer::brushedLayerControlChanged(juce::Component* control)
{
    // The name is read before maskControlChanged makes its null test, so control must not be null
    // here.
    const juce::String name = control->getName();
    if (name == "resetButton")
    {
        resetRequested();
        return true;
    }
    if (maskControlChanged(control))
        return true;
    if (name == "layerOpacitySlider")
    {
        repaintAll(false);
        notifyLayerCallback();
        return true;
    }
    return false;
}

void BrushMaskLayer::randomizeArtisticFinish(bool linked, juce::String& fileName, float& strength)
{
    // Drawn before the test of linked, so a call takes three random numbers in either case.
    const float entryDraw = systemRandomFloat();
    if (!linked)
    {
        const juce::StringArray names = getResourcePackEntryNames("Artistic_Overlay", false);
        // With 10 names a draw of 0.37 picks index 3. The clamp covers a draw of exactly 1, which
        // would otherwise give index 10.
        if (!names.isEmpty())
            fileName = names[std::clamp((int) (entryDraw * (float) names.size()), 0, names.size() - 1)];
    }
    // The strength lies between 0.2 and 0.5, but it is kept only when the next draw is above 0.7;
    // otherwise the finish is switched off with 0.
    strength = 0.2f + 0.3f * systemRandomFloat();
    if (!(systemRandomFloat() > 0.7f))
        strength = 0.0f;
}

bool BrushMaskLayer::processWhenStale(LayerRenderParams* params, const SxImageRgbaBytes* kept, SxFloatRect& rect)
{
    const SxImageRgbaBytes* input = params->inputImage;
    const auto hasInputSize = [input](const SxImageRgbaBytes* image) {
        return image != nullptr && image->getWidth() == input->getWidth() && image->getHeight() == input->getHeight();
    };
    // The layer is processed again when it is dirty or when either image is missing or not of the
    // input's size, so a change of input size is noticed even without the dirty flag.
    // params->inputImage must not be null.
    if (isDirty() || !hasInputSize(outputImage) || !hasInputSize(kept))
    {
        process(params);
        setDirty(false);
    }
    // Processing may still leave no output; rect is then not written and the caller must not use
    // it.
    if (outputImage == nullptr)
        return false;
    rect = params->dirtyRect;
    rect.clipTo(SxFloatRect::ofImage(outputImage->getWidth(), outputImage->getHeight()));
    return true;
}
