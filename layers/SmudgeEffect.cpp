// Background Paint: the smear pass, then the Alla Prima render with the smear
// as its colour source.
#include "layers/SmudgeEffect.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxSmartPtr.h"
#include "foundation/SxTiming.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"
#include "gpu/SpriteSheet.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "layers/EffectSprites.h"
#include "layers/LayerKindNames.h"
#include "layers/LayerRenderParams.h"
#include "layers/StrokeTensorField.h"
#include "widgets/SxLayoutController.h"
#include "widgets/SxMainTabComponent.h"

namespace
{
constexpr float smearQuarterTurn = 1.5707963267948966f;

// Searches depth first below root, testing a child before that child's own descendants. The root
// itself is not tested, and null means no component has the name.
juce::Component* findSmudgeControl(juce::Component& root, const juce::String& name)
{
    for (auto* child : root.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findSmudgeControl(*child, name))
            return found;
    }
    return nullptr;
}
} // namespace

SmudgeEffect::SmudgeEffect()
{
    // The base constructor has already set this to true and run initSettings. That method leaves
    // initialFill alone, so false also survives later resets of the settings.
    initialFill = false;
}

Layer* SmudgeEffect::createInstance() const
{
    return new SmudgeEffect();
}

juce::String SmudgeEffect::getTypeName() const
{
    return findLayerKindNames("SmudgeEffect")->typeName;
}

juce::String SmudgeEffect::getCategoryName() const
{
    return findLayerKindNames("SmudgeEffect")->categoryName;
}

void SmudgeEffect::buildControls()
{
    VelumbraEffect::buildControls();
    const auto pages = getTabPages();
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    juce::Component* conform = findSmudgeControl(page, "strokeConformSlider");
    juce::Component* seedSlider = findSmudgeControl(page, "seedSlider");
    if (conform == nullptr)
        return;
    // "Stroke Variation" takes the whole third row.
    if (seedSlider != nullptr && seedSlider->getParentComponent() == conform->getParentComponent())
        sxSetBounds(*seedSlider, "0, 0, parent.width, top + " + juce::String(seedSlider->getHeight()));
    // Nothing may reload the slider once it is gone.
    if (auto* widget = dynamic_cast<SxUpdateComponent*>(conform))
    {
        // The pointer is held in two lists, the page's and the layer's. Both must drop it before
        // the delete below, or a later refresh would call into a destroyed slider.
        auto& tracked = page.trackedWidgets;
        tracked.erase(std::remove(tracked.begin(), tracked.end(), widget), tracked.end());
        updatables.erase(std::remove(updatables.begin(), updatables.end(), widget), updatables.end());
    }
    delete conform;
    // Deleting a JUCE component also takes it out of its parent, so the rows are laid out again
    // afterwards to match the controls that are left.
    if (page.controller != nullptr)
        page.controller->layoutRows();
    refreshControls();
}

SxImageRgbaBytes* SmudgeEffect::getSourceImage(LayerRenderParams* params)
{
    // While a smear exists it replaces the base class's source. This is how the second pass in
    // process gets its colours without being told about the first.
    return paintImage != nullptr ? paintImage : VelumbraEffect::getSourceImage(params);
}

void SmudgeEffect::paintSmear(LayerRenderParams* params)
{
    SxImageRgbaBytes* input = params->inputImage;
    SxImageRgbaBytes* base = params->baseImage != nullptr ? params->baseImage : input;
    // Declared ahead of the sheet, the dabs and the renderer: locals are destroyed in reverse
    // order, so this scope outlives them all.
    const ScopedGpuRender gpu;
    prepareRender();
    markTimingStart();

    const int width = input->getWidth();
    const int height = input->getHeight();
    const float s = params->scale;
    const bool preview = params->presetPreview;

    // The photo's colours at the working size (its own size in previews).
    int colourWidth = width;
    int colourHeight = height;
    if (!preview)
        getColourSourceSize(width, height, colourWidth, colourHeight);
    SxHeld<SxImageRgbaBytes> colours(new SxImageRgbaBytes(colourWidth, colourHeight));
    colours->drawScaled(base, SxFloatRect::ofImage(base->getWidth(), base->getHeight()),
                        SxFloatRect::ofImage(colourWidth, colourHeight), 3);
    // Factor from painting pixels to pixels of the colour copy. With a painting 1000 wide and a
    // copy 500 wide it is 0.5, so a dab at x = 400 takes its colour from column 200.
    const float c = preview ? 1.0f : (float) colourWidth / (float) width;

    releaseAndClear(paintImage);
    paintImage = new SxImageRgbaBytes(width, height);

    float d = 1.0f;
    float f = 1.0f;
    float t = 1.0f;
    juce::String atlasText;
    // The sprite sheet takes the sheet image over.
    SxImageRgbaBytes* sheetImage = selectBrushSheet(d, f, t, atlasText, params);
    // Cleared before the early return, so a pass without a sheet reports no dabs instead of the
    // previous count.
    lastSmearDabCount = 0;
    if (sheetImage == nullptr)
        return;
    d *= brushThickness * 0.9f + 0.4f;
    f *= 2.0f;
    const float textureStrength = (bristleStrength * 0.75f + 0.25f) * t;

    SpriteSheet sheet;
    sheet.load(sheetImage, atlasText, preview ? 0.25f : 1.0f);

    // Dab size in painting pixels. With brushSize 0.25, scale 1 and f doubled from 1 to 2 it is
    // (7.5 + 25) * 1 * 2 = 65.
    const float o = (brushSize * 30.0f + 25.0f) * s * f;
    const float extent = sheet.getSmallestFittedExtent({o, o});
    const int seedValue = (int) std::lround(seed);
    // Seeding comes before the first dab is placed, so the pass starts from the same generator
    // state for the same seed. The seed is rounded: 12.6 and 13.0 both give 13.
    seedSharedRandom(seedValue);
    const float v = textureStrength * 0.25f + 1.2f;
    const int cols = gridCellCount(width, extent, v * d);
    const int rows = gridCellCount(height, extent, v * d);
    const SxTensorField& field = getStrokeTensorField();
    const int cw = colours->getWidth();
    const int ch = colours->getHeight();

    OwnedSprites dabs;
    // Both loops below include their upper bound, which makes rows + 2 by cols + 2 dabs. With
    // width 1000 and 10 columns, column 10 starts at the right edge and column 11 at 1100, before
    // jitter.
    dabs.list.reserve((size_t) (rows + 2) * (size_t) (cols + 2));
    for (int row = 0; row <= rows + 1; ++row)
    {
        for (int col = 0; col <= cols + 1; ++col)
        {
            const int x = jitterAround((int) ((float) col * (float) width / (float) cols), o);
            const int y = jitterAround((int) ((float) row * (float) height / (float) rows), o);
            Sprite* dab = makeSheetDab(sheet, 0.0f, o, 0.2f, variation, x, y);
            // Jitter and the extra row and column can put a dab's centre outside the painting.
            // Clamping gives it the nearest edge colour and keeps the read inside the pixel
            // buffer.
            const int cx = (int) std::clamp((float) x * c, 0.0f, (float) (cw - 1));
            const int cy = (int) std::clamp((float) y * c, 0.0f, (float) (ch - 1));
            dab->setColor(colours->getData()[cx + cy * cw]);
            dab->setOpacity(1.0f);
            // The field is read in painting coordinates, not colour-copy ones, as
            // getStrokeFieldAngle does its own scaling. The quarter turn is needed because the
            // marks run down the sheet frames.
            dab->setOrientation(adjustStrokeAngle(getStrokeFieldAngle(field, x, y, width, height)) + smearQuarterTurn);
            keepDabIfVisible(dabs.list, dab);
        }
    }
    // Up to here the list is in grid order, row by row; shuffling removes that regular order
    // before the dabs are drawn.
    shuffleSprites(dabs.list);
    // Each dab has its colour by now, so the working copy can go before the rendering starts.
    colours.reset();
    {
        SpriteRendererVBOTextured renderer(&sheet, nullptr, 0.0f);
        renderer.renderSprites(paintImage, &dabs.list, width, height, true, nullptr, true, true, 0.0f, 1.0f, false);
    }
    lastSmearDabCount = (int) dabs.list.size();
    // Leaves the generator in a state that depends on the seed alone, not on how many draws this
    // pass made. Seed 12 continues from 1012.
    seedSharedRandom(seedValue + 1000);
}

void SmudgeEffect::process(LayerRenderParams* params)
{
    Layer::process(params);
    if (outputImage == nullptr || params->inputImage == nullptr)
        return;
    // The smear must be finished before the base render, which fetches it through getSourceImage.
    paintSmear(params);
    VelumbraEffect::process(params);
}
