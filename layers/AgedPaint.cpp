// Aged Paint: settings, saved state and the brush mask's history.
#include "layers/AgedPaint.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"

// getBrushSet hands out the addresses of these statics, so a change made through one layer's brush
// holds for the others too.
float AgedPaint::sharedBrushSize = 120.0f;
float AgedPaint::paintOnOpacity = 0.75f;
float AgedPaint::paintOffOpacity = 1.0f;
bool AgedPaint::brushOnToolWasActive = true;
bool AgedPaint::brushOffToolWasActive = false;

namespace
{
float agedClamp01(float v) noexcept
{
    // std::clamp passes NaN through because its comparisons are false, so NaN is turned into 0
    // first.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
} // namespace

const LayerSettingsTable<AgedPaint>& AgedPaint::settingsTable()
{
    // Built once, on first use. The row order matters: saveState and loadState address runs of
    // rows by their first and last key.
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
    // The table's defaults come first because randomizeSettings has no row for direction, which
    // therefore keeps 1.5707964.
    settingsTable().initialise(*this);
    shadowColor = SxRgbaPixel{255, 255, 255, 255};
    initialFill = true;
    randomizeSettings();
}

AgedPaint::~AgedPaint()
{
    deleteRenderImages();
}

void AgedPaint::initSettings()
{
    randomizeSettings();
}

void AgedPaint::randomizeSettings()
{
    settingsTable().randomize(*this);
    // The draw for the style goes up to 2 while the styles are 0 and 1, so a 2 becomes 1.
    crackStyle = std::clamp(crackStyle, 0, 1);
    // The constructor also comes through here, before there are pages to refresh.
    if (!getTabPages().empty())
        refreshControls();
}

void AgedPaint::clampSettings() noexcept
{
    // "branching" above 1 makes the cracks' lives practically endless and
    // "variation" beyond the range overflows the seeds: every 0..1 setting
    // from a file is held to its range.
    for (float* v : {&spacing, &branching, &irregularity, &alignment, &paintSensitivity, &depth, &variation,
                     &shadowColorStrength})
        *v = agedClamp01(*v);
    // Any finite angle is accepted because it only feeds a cosine and a sine; infinity or NaN
    // would spoil every crack's direction.
    if (!std::isfinite(direction))
        direction = 0.0f;
    crackStyle = std::clamp(crackStyle, 0, 1);
}

void AgedPaint::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    // Goes straight to Layer; the brush strokes are written by savePointMasks at the end.
    Layer::saveState(set, options);
    const auto& table = settingsTable();
    table.saveRows(*this, set, "crackStyle", "shadowColorStrength");
    set.setIntValue("shadowColor.red", shadowColor.red);
    set.setIntValue("shadowColor.green", shadowColor.green);
    set.setIntValue("shadowColor.blue", shadowColor.blue);
    set.setIntValue("shadowColor.alpha", shadowColor.alpha);
    table.saveRows(*this, set, "variation", "direction");
    set.setIntValue("initialFill", initialFill ? 1 : 0);

    savePointMasks(set);
}

void AgedPaint::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    const auto& table = settingsTable();
    table.loadRows(*this, set, "crackStyle", "shadowColorStrength");
    // A missing key reads 0. Clamping before the cast keeps a stored 300 at 255 instead of
    // wrapping to 44.
    const auto channel = [&set](const char* key) {
        return (std::uint8_t) std::clamp(set.getIntValue(key, 0), 0, 255);
    };
    // The pixel's initialiser takes alpha first, unlike the order in which saveState writes the
    // channels.
    shadowColor = SxRgbaPixel{channel("shadowColor.alpha"), channel("shadowColor.red"), channel("shadowColor.green"),
                              channel("shadowColor.blue")};
    table.loadRows(*this, set, "variation", "direction");
    // Must follow both loadRows calls, so that no unbounded value reaches the controls or the
    // simulation.
    clampSettings();
    // A set without this key loads as not filled, although a new layer starts filled.
    initialFill = set.getIntValue("initialFill", 0) != 0;

    // The strokes; an opacity missing from the set reads 0.
    loadPointMasks(set, 0.0f);

    if (!getTabPages().empty())
        refreshControls();
    Layer::loadState(set, options);
}
