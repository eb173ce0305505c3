// Soft Paint: the Adjust page, the brush tool row and the dispatch.
#include "foundation/SxProcessGlobals.h"
#include "image/SxResourcePack.h"
#include "layers/EffectControlParts.h"
#include "layers/LayerCallback.h"
#include "layers/LayerManager.h"
#include "layers/OriginalLayer.h"
#include "layers/VelumbraEffect.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

void OriginalLayer::buildControls()
{
    Layer::buildControls();
    const auto pages = getTabPages();
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    prepareAdjustPage(page);

    layerOpacitySlider = makeEffectSlider("layerOpacitySlider", popupParent, "Layer Opacity", &opacity,
                                          "Adjust to blend layers", this);
    page.addFullWidthRow(layerOpacitySlider, false);

    auto* canvasHolder = makeEffectLinkHolder(48);
    canvasStrengthSlider = makeEffectSlider("canvasStrengthSlider", popupParent, "Canvas Strength", &canvasDepth,
                                            "Adjust the amount of canvas seen in the paint", this);
    canvasStrengthLinkButton = makeEffectLinkButton("canvasStrengthLinkButton", this);
    placeInEffectLinkHolder(*canvasHolder, *canvasStrengthSlider, "0, 0, parent.width - 32, top + 40",
                            *canvasStrengthLinkButton);
    page.addRow(canvasHolder, false);

    auto* colourHolder = makeEffectLinkHolder(48);
    colorEnhanceSlider = makeEffectSlider("colorEnhanceSlider", popupParent, "Color Enhance", &saturation,
                                          "Increase to make the painting bright and colorful", this);
    colorEnhanceLinkButton = makeEffectLinkButton("colorEnhanceLinkButton", this);
    placeInEffectLinkHolder(*colourHolder, *colorEnhanceSlider, "0, 0, parent.width - 32, top + 40",
                            *colorEnhanceLinkButton);
    page.addRow(colourHolder, false);

    softPaintSlider = makeEffectSlider("softPaintSlider", popupParent, "Soft Paint", &softPaint, {}, this);
    page.addFullWidthRow(softPaintSlider, false);

    auto* finishHolder = makeEffectLinkHolder(52);
    artisticFinishStrengthSlider =
        makeEffectSlider("artisticFinishStrengthSlider", popupParent, "Artistic Finish", &overlayStrength,
                         "Adds mottled light and color to the painting", this);
    artisticFinishLinkButton = makeEffectLinkButton("artisticFinishLinkButton", this);
    placeInEffectLinkHolder(*finishHolder, *artisticFinishStrengthSlider, "0, 4, left + parent.width - 88, top + 40",
                            *artisticFinishLinkButton);

    finishList = makeArtisticFinishList(*finishHolder, this, getEffectiveOverlayName());
    page.addRow(finishHolder, false);

    page.layoutRows();
    refreshControls();
}

juce::Component* OriginalLayer::buildToolButtons()
{
    Layer::buildToolButtons();
    buildMaskToolRow();
    return nullptr;
}

void OriginalLayer::refreshControls()
{
    if (finishList != nullptr)
        finishList->selectItemByName(getEffectiveOverlayName());
    showEffectLinkState(canvasStrengthLinkButton, VelumbraEffect::canvasStrengthLinked);
    showEffectLinkState(colorEnhanceLinkButton, VelumbraEffect::colorEnhanceLinked);
    showEffectLinkState(artisticFinishLinkButton, VelumbraEffect::artisticFinishLinked);
    if (canvasStrengthSlider != nullptr)
        canvasStrengthSlider->bindFloatValue(VelumbraEffect::canvasStrengthLinked ? &VelumbraEffect::canvasStrengthGlobal
                                                                                  : &canvasDepth);
    if (colorEnhanceSlider != nullptr)
        colorEnhanceSlider->bindFloatValue(VelumbraEffect::colorEnhanceLinked
                                               ? &VelumbraEffect::colorEnhanceStrengthGlobal
                                               : &saturation);
    if (artisticFinishStrengthSlider != nullptr)
        artisticFinishStrengthSlider->bindFloatValue(VelumbraEffect::artisticFinishLinked
                                                         ? &VelumbraEffect::artisticFinishStrengthGlobal
                                                         : &overlayStrength);
    Layer::refreshControls();
}

void OriginalLayer::destroyControls()
{
    forgetControls();
    destroyMaskToolRow();
    Layer::destroyControls();
}

void OriginalLayer::forgetControls() noexcept
{
    layerOpacitySlider = canvasStrengthSlider = colorEnhanceSlider = softPaintSlider = nullptr;
    artisticFinishStrengthSlider = nullptr;
    canvasStrengthLinkButton = colorEnhanceLinkButton = artisticFinishLinkButton = nullptr;
    finishList = nullptr;
}

void OriginalLayer::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // The reset button, the tool row (the brush: no render, no undo step; the
    // mask buttons) and the layer opacity.
    if (brushedLayerControlChanged(control))
        return;
    const juce::String name = control->getName();

    if ((name == "canvasStrengthSlider" && VelumbraEffect::canvasStrengthLinked)
        || (name == "colorEnhanceSlider" && VelumbraEffect::colorEnhanceLinked)
        || (name == "artisticFinishStrengthSlider" && VelumbraEffect::artisticFinishLinked))
    {
        if (manager != nullptr)
            manager->markAllDirty();
    }
    else if (name == "canvasStrengthLinkButton")
    {
        VelumbraEffect::canvasStrengthLinked = !VelumbraEffect::canvasStrengthLinked;
        if (VelumbraEffect::canvasStrengthLinked)
            VelumbraEffect::canvasStrengthGlobal = canvasDepth;
    }
    else if (name == "colorEnhanceLinkButton")
    {
        VelumbraEffect::colorEnhanceLinked = !VelumbraEffect::colorEnhanceLinked;
        if (VelumbraEffect::colorEnhanceLinked)
            VelumbraEffect::colorEnhanceStrengthGlobal = saturation;
    }
    else if (name == "artisticFinishLinkButton")
    {
        VelumbraEffect::artisticFinishLinked = !VelumbraEffect::artisticFinishLinked;
        if (VelumbraEffect::artisticFinishLinked)
        {
            VelumbraEffect::artisticFinishStrengthGlobal = overlayStrength;
            setSharedArtisticFinishName(overlayTextureFileName);
        }
    }

    if (name.endsWith("LinkButton") && manager != nullptr)
        manager->markAllDirty();

    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void OriginalLayer::imageListItemSelected(GenericImageList* list, int index)
{
    if (list == nullptr || list != finishList)
        return;
    const juce::StringArray names = getResourcePackEntryNames("Artistic_Overlay", false);
    if (index < 0 || index >= names.size())
        return;
    const juce::String chosen = names[index];
    if (chosen == getEffectiveOverlayName())
        return;
    if (VelumbraEffect::artisticFinishLinked)
    {
        setSharedArtisticFinishName(chosen);
        if (manager != nullptr)
            manager->markAllDirty();
    }
    else
    {
        overlayTextureFileName = chosen;
    }
    notifyLayerCallback();
    requestRender(nullptr);
}
