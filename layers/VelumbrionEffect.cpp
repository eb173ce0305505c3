// Tache: the angle spread of its strokes, its relief pass, its settings and
// its one control.
#include "layers/VelumbrionEffect.h"

#include <cmath>

#include "gpu/ReliefLightPass.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/EffectControlParts.h"
#include "layers/EffectSprites.h"
#include "layers/LayerKindNames.h"
#include "layers/LayerRenderParams.h"
#include "layers/StrokeTensorField.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

namespace
{
constexpr float tacheQuarterTurn = 1.5707963267948966f;

// A mid grey of the relief: 63 to 191, one draw.
SxRgbaPixel randomReliefGrey()
{
    const auto level = (std::uint8_t) (int) ((nextSharedRandomFloat() * 0.5f + 0.25f) * 255.0f);
    return SxRgbaPixel{255, level, level, level};
}
} // namespace

const LayerSettingsTable<VelumbrionEffect>& VelumbrionEffect::getSettingsTable()
{
    // Built once, on the first call, and shared by all instances. The rows hold member pointers
    // rather than values, so each call passes the layer to work on.
    static const LayerSettingsTable<VelumbrionEffect> table = [] {
        LayerSettingsTable<VelumbrionEffect> t;
        t.add("strokeAngleAdjust", &VelumbrionEffect::strokeAngleAdjust, 0.0f, 0.0f, "strokeAngleSlider");
        // Inherited settings the randomisation sets; Alla Prima stores them.
        t.add("mBrushSize", &VelumbraEffect::brushSize, 0.25f, 0.0f, "brushSizeSlider")
            .add("brushThickness", &VelumbraEffect::brushThickness, 0.75f, 0.0f, "brushThicknessSlider")
            .add("canvasDepth", &VelumbraEffect::canvasDepth, 0.25f, 0.0f, "canvasStrengthSlider")
            .add("bristleDepth", &VelumbraEffect::bristleDepth, 0.35f, 0.0f, "bristleDepthSlider")
            .add("bristleStrength", &VelumbraEffect::bristleStrength, 0.35f, 0.0f, "bristleStrengthSlider")
            .add("brushStyle", &VelumbraEffect::brushStyle, 1, 0, "brushStyleImageList");
        t.randomUniform("mBrushSize", 0.65f, 0.35f)
            .randomUniform("brushThickness", 0.7f, 0.3f)
            .randomUniform("canvasDepth", 0.5f, 0.25f)
            .randomUniform("bristleDepth", 0.5f, 0.5f)
            .randomUniform("bristleStrength", 0.5f, 0.5f)
            .randomFixed("brushStyle", 8.0f)
            .randomUniform("strokeAngleAdjust", -0.15f, 0.3f);
        return t;
    }();
    return table;
}

VelumbrionEffect::VelumbrionEffect()
{
    // Alla Prima's constructor has set and randomised its own settings; a
    // new Tache follows the brush-direction field exactly.
    strokeAngleAdjust = 0.0f;
}

Layer* VelumbrionEffect::createInstance() const
{
    return new VelumbrionEffect();
}

juce::String VelumbrionEffect::getTypeName() const
{
    // The result is used without a test, so the kind names must contain an entry under exactly
    // this class name. The category lookup below depends on the same entry.
    return findLayerKindNames("VelumbrionEffect")->typeName;
}

juce::String VelumbrionEffect::getCategoryName() const
{
    return findLayerKindNames("VelumbrionEffect")->categoryName;
}

//==== Settings ===================================================================

void VelumbrionEffect::initSettings()
{
    strokeAngleAdjust = 0.0f;
    VelumbraEffect::initSettings();
}

void VelumbrionEffect::randomizeSettings()
{
    // The base goes first because the table then overwrites several of the settings it has just
    // randomised. In the reverse order this style's own ranges would be lost.
    VelumbraEffect::randomizeSettings();
    getSettingsTable().randomize(*this);
    // Without pages no controls have been built, so there is nothing to refresh.
    if (!getTabPages().empty())
        refreshControls();
}

void VelumbrionEffect::saveState(SxPropertySet& set, LayerStateOptions* options)
{
    VelumbraEffect::saveState(set, options);
    // Names just the one row this class adds. The inherited rows are in the table for the
    // randomisation and are stored by the base call.
    getSettingsTable().saveRows(*this, set, "strokeAngleAdjust", "strokeAngleAdjust");
}

void VelumbrionEffect::loadState(SxPropertySet& set, LayerStateOptions* options)
{
    // Read before the base call, so whatever the base does while loading already sees the new
    // spread.
    getSettingsTable().loadRows(*this, set, "strokeAngleAdjust", "strokeAngleAdjust");
    VelumbraEffect::loadState(set, options);
}

//==== Strokes ====================================================================

float VelumbrionEffect::adjustStrokeAngle(float angle)
{
    // With a spread of 0.5 and a draw of 0.75 the stroke turns by (0.6 - 0.4) x 0.5 = 0.1. The
    // draw is made at a spread of 0 too, so the random values that follow do not depend on this
    // setting.
    return angle + (nextSharedRandomFloat() * 0.8f - 0.4f) * strokeAngleAdjust;
}

float VelumbrionEffect::getReliefDabSize(int style, float brushSize, float scale) noexcept
{
    // With brushSize 0.5 and scale 1, style 1 gives 27.5, style 6 gives 13.75 and style 8 gives
    // 5.5. Style 9 takes the larger formula and the factor 0.2, which gives 42.5 x 0.2 = 8.5.
    const float styleFactor = (style == 6 || style == 7) ? 0.5f : (style >= 8 && style <= 10) ? 0.2f : 1.0f;
    const bool large = style == 9 || style == 10;
    return (large ? brushSize * 45.0f + 20.0f : brushSize * 25.0f + 15.0f) * scale * styleFactor;
}

// The vector is a copy but its sprites are the caller's: they are recoloured grey here and not
// deleted, so their own colours must have been used before this call.
void VelumbrionEffect::paintStrokes(SxImageRgbaBytes* painting, std::vector<Sprite*> strokes, SpriteSheet* sheet,
                                    LayerRenderParams* params, int)
{
    if (painting == nullptr || sheet == nullptr || params == nullptr || sheet->getFrameCount() == 0)
        return;

    const int w = painting->getWidth();
    const int h = painting->getHeight();
    const float s = params->scale;
    const float d = getReliefDabSize(getValidBrushStyle(), brushSize, s);
    const float extent = sheet->getSmallestFittedExtent({d, d});
    const float density = params->presetPreview ? 0.65f : 1.0f;
    // A painting thinner than one cell still gets one row and one column.
    const int rows = gridCellCount(h, extent, 1.65f * density);
    const int cols = gridCellCount(w, extent, 1.65f * density);
    const float cellHeight = (float) h / (float) rows;
    const float cellWidth = (float) w / (float) cols;
    const SxTensorField& field = getStrokeTensorField();

    OwnedSprites grid;
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            const int x = jitterAround((int) ((float) col * cellWidth), d);
            const int y = jitterAround((int) ((float) row * cellHeight), d);
            // A dab centred outside is dropped before it is made, so the field can be read at x
            // and y without clamping.
            if (x < 0 || x >= w || y < 0 || y >= h)
                continue;
            Sprite* sprite = makeSheetDab(*sheet, 0.0f, d, 0.2f, variation, x, y);
            // Partly transparent dabs let overlaps build up intermediate heights instead of flat
            // steps.
            sprite->setOpacity(0.4f);
            sprite->setColor(randomReliefGrey());
            sprite->setOrientation(getStrokeFieldAngle(field, x, y, w, h) + tacheQuarterTurn);
            // A sprite is freed here unless it enters the grid, which then owns it. Anything under
            // one pixel in either direction is left out.
            if (sprite->width >= 1.0f && sprite->height >= 1.0f)
                grid.list.push_back(sprite);
            else
                delete sprite;
        }
    }

    // The painted strokes take part in grey, each its own level.
    for (auto* stroke : strokes)
        stroke->setColor(randomReliefGrey());
    shuffleSprites(grid.list);

    SxImageRgbaBytes drawn(w, h);
    SpriteRendererVBOTextured renderer(sheet, nullptr, 0.0f);
    // A failed render, here or below, returns before the painting is touched, so it stays unlit.
    if (!renderer.renderSprites(&drawn, &grid.list, w, h, false, nullptr, true, true, 0.0f, 1.0f, false))
        return;
    // The heights are taken out now, because the second render reuses the same image.
    SxImageAlphaByte heights(drawn);
    // The renderer replaces what the image held.
    if (!renderer.renderSprites(&drawn, &strokes, w, h, false, nullptr, true, true, 0.0f, 1.0f, false))
        return;
    const SxImageAlphaByte strokeHeights(drawn);
    heights.mixWith(strokeHeights, 0.45f);
    // A bristleDepth of 0 still gives strength 1, so the relief does not vanish, and 0.35 gives
    // 4.85.
    applyReliefLight(painting, &heights, 1.0f, bristleDepth * 11.0f + 1.0f, 1.0f, 1.0f);
}

//==== Controls ===================================================================

void VelumbrionEffect::buildControls()
{
    // The base call creates the pages, and the slider goes at the end of the first one. With no
    // pages the slider is not made.
    VelumbraEffect::buildControls();
    const auto pages = getTabPages();
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    // Set before the slider is made, since the slider receives the address of this field rather
    // than of the signed setting.
    strokeAngleShown = std::abs(strokeAngleAdjust);
    strokeAngleSlider = makeEffectSlider("strokeAngleSlider", popupParent, "Stroke Angle", &strokeAngleShown,
                                         "Move left to make strokes follow image closer and right for abstract ones",
                                         this);
    page.addFullWidthRow(strokeAngleSlider, false);
    page.layoutRows();
    refreshControls();
}

void VelumbrionEffect::refreshControls()
{
    // The spread is symmetric: the slider shows its size.
    strokeAngleShown = std::abs(strokeAngleAdjust);
    // The base refresh comes after the value is updated, so the controls are redrawn from the new
    // one.
    VelumbraEffect::refreshControls();
}

void VelumbrionEffect::destroyControls()
{
    // Cleared before the base removes the controls, so controlChanged cannot compare against a
    // slider that is gone.
    strokeAngleSlider = nullptr;
    VelumbraEffect::destroyControls();
}

void VelumbrionEffect::controlChanged(juce::Component* control)
{
    // The change may be reported by the labelled control or by the slider inside it, so both are
    // accepted. With a spread of -0.1 and the slider at 0.3 the setting becomes -0.3. At 0 it
    // becomes -0.0, which still carries the side for the next move.
    if (control != nullptr && strokeAngleSlider != nullptr
        && (control == strokeAngleSlider || control == strokeAngleSlider->slider))
    {
        // A mirrored spread keeps its side, so moving the slider changes the
        // spread's size only.
        strokeAngleAdjust = std::copysign(strokeAngleShown, strokeAngleAdjust);
    }
    // Passed on for every control, this slider included, and only once the new spread is stored.
    VelumbraEffect::controlChanged(control);
}
