/*
 * Specialises the Velumbra effect by adding a Spill slider to the first page the base class
 * builds, raising the colour source's saturation by strokeColorShift, and giving each stroke the
 * plain pixel found under its grid position.
 */
#include "layers/AbstractVelumbraEffect.h"

#include <algorithm>

#include "gpu/Sprite.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerKindNames.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

Layer* AbstractVelumbraEffect::createInstance() const
{
    return new AbstractVelumbraEffect();
}

juce::String AbstractVelumbraEffect::getTypeName() const
{
    return findLayerKindNames("AbstractVelumbraEffect")->typeName;
}

juce::String AbstractVelumbraEffect::getCategoryName() const
{
    return findLayerKindNames("AbstractVelumbraEffect")->categoryName;
}

void AbstractVelumbraEffect::buildControls()
{
    VelumbraEffect::buildControls();
    const auto pages = getTabPages();
    // Without a page there is nothing to append to, so the slider is not created.
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();

    auto* spillSlider = new SxLabelSlider("spillSlider", popupParent, "Spill", false);
    spillSlider->bindFloatValue(&spillAmount);
    spillSlider->slider->setTooltip("");
    spillSlider->addListener(this);
    spillSlider->update();
    page.addFullWidthRow(spillSlider, false);

    page.layoutRows();
    refreshControls();
}

float AbstractVelumbraEffect::getColourSourceSaturation() const
{
    return VelumbraEffect::getColourSourceSaturation() + strokeColorShift;
}

void AbstractVelumbraEffect::colourStroke(Sprite& sprite, const StrokeGrid& grid, int x, int y)
{
    const SxImageRgbaBytes& colours = *grid.colours;
    // Grid positions become pixels of the colour image, and the clamp keeps the index inside it:
    // with colourScale 0.5 and a width of 60, x = 50 reads column 25 and x = 130 gives 65, held to
    // 59.
    const int cx = (int) std::clamp((float) x * grid.colourScale, 0.0f, (float) (colours.getWidth() - 1));
    const int cy = (int) std::clamp((float) y * grid.colourScale, 0.0f, (float) (colours.getHeight() - 1));
    sprite.setColor(colours.getData()[cx + cy * colours.getWidth()]);
}

float AbstractVelumbraEffect::getStrokeReliefStrength(const LayerRenderParams& params) const
{
    return 4.0f * params.scale;
}
