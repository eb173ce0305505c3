// Aged Paint: settings, saved state and the brush mask's history.
#include "layers/AgedPaint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxPointList.h"
#include "foundation/SxPropertySet.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerCallback.h"
#include "layers/SxStrokePointStorage.h"

float AgedPaint::sharedBrushSize = 120.0f;
float AgedPaint::paintOnOpacity = 0.75f;
float AgedPaint::paintOffOpacity = 1.0f;
bool AgedPaint::brushOnToolWasActive = true;
bool AgedPaint::brushOffToolWasActive = false;

namespace
{
juce::String agedIndexed(const char* key, int index)
{
    return juce::String(key) + juce::String(index);
}

bool agedUsableSize(const SxStrokePoint& size) noexcept
{
    return size.x > 0.0f && size.y > 0.0f && std::isfinite(size.x) && std::isfinite(size.y);
}

float agedClamp01(float v) noexcept
{
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// A stored stroke diameter made safe to build a brush from: never negative,
// at most twice the working image's diagonal (a 4096-pixel square without
// one); not a number gives 0.
float agedStoredBrushSize(float size, const SxStrokePoint& working) noexcept
{
    const bool usable = agedUsableSize(working);
    const double w = usable ? (double) working.x : 4096.0;
    const double h = usable ? (double) working.y : 4096.0;
    if (std::isnan(size))
        return 0.0f;
    return std::clamp(size, 0.0f, (float) (2.0 * std::hypot(w, h)));
}

float agedStoredOpacity(float opacity) noexcept
{
    return agedClamp01(opacity);
}
} // namespace

const LayerSettingsTable<AgedPaint>& AgedPaint::settingsTable()
{
    static const LayerSettingsTable<AgedPaint> table = [] {
        LayerSettingsTable<AgedPaint> t;
        // Rows in the order they are stored; the crack colour is written
        // between "shadowColorStrength" and "variation".
        t.add("crackStyle", &AgedPaint::crackStyle, 0, 0, "crackStyleSegmentController")
            .add("spacing", &AgedPaint::spacing, 0.5f, 0.0f, "spacingSlider")
            .add("branching", &AgedPaint::branching, 0.5f, 0.0f, "branchingSlider")
            .add("irregularity", &AgedPaint::irregularity, 0.5f, 0.0f, "irregularitySlider")
            .add("alignment", &AgedPaint::alignment, 0.5f, 0.0f, "allignmentSlider")
            .add("paintSensitivity", &AgedPaint::paintSensitivity, 0.5f, 0.0f, "paintSensitivitySlider")
            .add("depth", &AgedPaint::depth, 0.5f, 0.0f, "depthSlider")
            .add("shadowColorStrength", &AgedPaint::shadowColorStrength, 0.2f, 0.0f, "shadowColorPicker")
            .add("variation", &AgedPaint::variation, 0.0f, 0.0f, "variationSlider")
            .add("direction", &AgedPaint::direction, 1.5707964f, 0.0f, "directionSlider");
        t.randomUniform("crackStyle", 0.0f, 2.0f)
            .randomUniform("spacing", 0.2f, 0.5f)
            .randomUniform("branching", 0.2f, 0.5f)
            .randomUniform("irregularity", 0.2f, 0.5f)
            .randomUniform("alignment", 0.2f, 0.5f)
            .randomUniform("paintSensitivity", 0.2f, 0.5f)
            .randomUniform("depth", 0.2f, 0.5f)
            .randomUniform("shadowColorStrength", 0.2f, 0.5f)
            .randomUniform("variation", 0.0f, 1.0f);
        return t;
    }();
    return table;
}

AgedPaint::AgedPaint()
{
    rerenderWhenLowerLayersChange = false;
    settingsTable().initialise(*this);
    shadowColor = SxRgbaPixel{255, 255, 255, 255};
    initialFill = true;
    randomizeSettings();
}

AgedPaint::~AgedPaint()
{
    deleteRenderImages();
    deleteStrokeBrush();
    delete brushMask;
}

void AgedPaint::initSettings()
{
    randomizeSettings();
}

void AgedPaint::randomizeSettings()
{
    settingsTable().randomize(*this);
    crackStyle = std::clamp(crackStyle, 0, 1);
    if (!getTabPages().empty())
        refreshControls();
}

SxStrokePoint AgedPaint::getWorkingSize() const
{
    if (callback != nullptr)
        if (const SxImageRgbaBytes* working = callback->getWorkingImage())
            return {(float) working->getWidth(), (float) working->getHeight()};
    return {0.0f, 0.0f};
}

void AgedPaint::clampSettings() noexcept
{
    // "branching" above 1 makes the cracks' lives practically endless and
    // "variation" beyond the range overflows the seeds: every 0..1 setting
    // from a file is held to its range.
    for (float* v : {&spacing, &branching, &irregularity, &alignment, &paintSensitivity, &depth, &variation,
                     &shadowColorStrength})
        *v = agedClamp01(*v);
    if (!std::isfinite(direction))
        direction = 0.0f;
    crackStyle = std::clamp(crackStyle, 0, 1);
}

void AgedPaint::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    Layer::saveState(set, options);
    const auto& table = settingsTable();
    table.saveRows(*this, set, "crackStyle", "shadowColorStrength");
    set.setIntValue("shadowColor.red", shadowColor.red);
    set.setIntValue("shadowColor.green", shadowColor.green);
    set.setIntValue("shadowColor.blue", shadowColor.blue);
    set.setIntValue("shadowColor.alpha", shadowColor.alpha);
    table.saveRows(*this, set, "variation", "direction");
    set.setIntValue("initialFill", initialFill ? 1 : 0);

    // The strokes are in the working image's coordinates.
    const SxStrokePoint working = getWorkingSize();
    set.setFloatValue("docSize.x", working.x);
    set.setFloatValue("docSize.y", working.y);
    set.setIntValue("pointMaskListCount", (int) pointMasks.size());
    for (int i = 0; i < (int) pointMasks.size(); ++i)
    {
        const SxPointMask& mask = pointMasks[(size_t) i];
        saveStrokePoints(mask.points, set, agedIndexed("pointList", i));
        set.setIntValue(agedIndexed("shouldRemove", i), mask.shouldRemove ? 1 : 0);
        set.setFloatValue(agedIndexed("brushSize", i), mask.brushSize);
        set.setFloatValue(agedIndexed("brushOpacity", i), mask.brushOpacity);
    }
}

void AgedPaint::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    const auto& table = settingsTable();
    table.loadRows(*this, set, "crackStyle", "shadowColorStrength");
    const auto channel = [&set](const char* key) {
        return (std::uint8_t) std::clamp(set.getIntValue(key, 0), 0, 255);
    };
    shadowColor = SxRgbaPixel{channel("shadowColor.alpha"), channel("shadowColor.red"), channel("shadowColor.green"),
                              channel("shadowColor.blue")};
    table.loadRows(*this, set, "variation", "direction");
    clampSettings();
    initialFill = set.getIntValue("initialFill", 0) != 0;

    // The strokes, rescaled from the working size they were saved at. The
    // stored count comes from the file: it never reaches beyond the keys the
    // set holds, and a list missing inside it loads empty in its place.
    const SxStrokePoint docSize{(float) set.getDoubleValue("docSize.x", 0.0),
                                (float) set.getDoubleValue("docSize.y", 0.0)};
    const SxStrokePoint working = getWorkingSize();
    const bool rescale = agedUsableSize(docSize) && agedUsableSize(working);
    const int keyCount = set.getAllProperties().size();
    const int count = std::clamp(set.getIntValue("pointMaskListCount", 0), 0, keyCount);
    pointMasks.clear();
    for (int i = 0; i < count; ++i)
    {
        SxStrokePointList points;
        loadStrokePoints(points, set, agedIndexed("pointList", i));
        float size = (float) set.getDoubleValue(agedIndexed("brushSize", i), 0.0);
        const float maskOpacity = (float) set.getDoubleValue(agedIndexed("brushOpacity", i), 0.0);
        const bool remove = set.getIntValue(agedIndexed("shouldRemove", i), 0) != 0;
        if (rescale)
        {
            rescalePointList(points, working, docSize, rescaleStretch);
            size *= working.x / docSize.x;
        }
        points.erase(std::remove_if(points.begin(), points.end(),
                                    [](const SxStrokePoint& p) { return !std::isfinite(p.x) || !std::isfinite(p.y); }),
                     points.end());
        pointMasks.emplace_back(std::move(points), agedStoredBrushSize(size, working), agedStoredOpacity(maskOpacity),
                                remove);
    }

    if (!getTabPages().empty())
        refreshControls();
    Layer::loadState(set, options);
}

//==== The brush mask ======================================================================

void AgedPaint::renderBrushMask(SxImageAlphaByte* mask, LayerRenderParams*)
{
    if (mask == nullptr)
        return;
    mask->fill(initialFill ? 255 : 0);
    const int width = mask->getWidth();
    const int height = mask->getHeight();
    if (pointMasks.empty() || width <= 0 || height <= 0)
        return;
    SxImageAlphaByte scratch(width, height);
    const float largest = 2.0f * std::hypot((float) width, (float) height);
    for (const SxPointMask& record : pointMasks)
    {
        const float diameter = std::isnan(record.brushSize) ? 0.0f : std::clamp(record.brushSize, 0.0f, largest);
        SxBrush brush((int) diameter, 1.0f, 1.0f);
        brush.buildDab();
        SxFloatRect rect;
        const float reach = record.brushSize * 0.5f + 3.0f;
        for (const SxStrokePoint& p : record.points)
        {
            scratch.paintBrushDab(nullptr, p, 255, brush);
            rect.extendToInclude({p.x - reach, p.y - reach});
            rect.extendToInclude({p.x + reach, p.y + reach});
        }
        if (rect.isEmpty())
            rect = SxFloatRect::ofImage(width, height);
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

void AgedPaint::invertBrushMask()
{
    initialFill = !initialFill;
    for (auto& record : pointMasks)
        record.shouldRemove = !record.shouldRemove;
}

void AgedPaint::deleteStrokeBrush() noexcept
{
    delete strokeBrush;
    strokeBrush = nullptr;
}
