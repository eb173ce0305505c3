// Soft Paint: the Adjust page, the brush tool row and the dispatch.
#include "layers/EffectControlParts.h"
#include "layers/LayerCallback.h"
#include "layers/OriginalLayer.h"
#include "layers/VelumbraEffect.h"
#include "widgets/GenericImageList.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

// Builds the Adjust page and turns changes on it into new settings and renders. The sliders are
// given pointers to the layer's members. refreshControls then shows each linkable strength through
// either its shared or its own value, and it runs again after each link or strength change. The
// control pointers are null before buildControls and after destroyControls.
void OriginalLayer::buildControls()
{
    Layer::buildControls();
    const auto pages = getTabPages();
    // The pages come from the base class; without one there is nothing to fill, and the control
    // pointers stay as they are.
    if (pages.empty())
        return;
    SxMainTabComponent& page = *pages.front();
    prepareAdjustPage(page);

    layerOpacitySlider = makeEffectSlider("layerOpacitySlider", popupParent, "Layer Opacity", &opacity,
                                          "Adjust to blend layers", this);
    page.addFullWidthRow(layerOpacitySlider, false);

    const EffectLinkRow canvasRow = makeCanvasStrengthRow(popupParent, &canvasDepth, *this);
    canvasStrengthSlider = canvasRow.slider;
    canvasStrengthLinkButton = canvasRow.linkButton;
    page.addRow(canvasRow.holder, false);

    const EffectLinkRow colourRow = makeColorEnhanceRow(popupParent, &saturation, *this);
    colorEnhanceSlider = colourRow.slider;
    colorEnhanceLinkButton = colourRow.linkButton;
    page.addRow(colourRow.holder, false);

    softPaintSlider = makeEffectSlider("softPaintSlider", popupParent, "Soft Paint", &softPaint, {}, this);
    page.addFullWidthRow(softPaintSlider, false);

    const EffectLinkRow finishRow = makeArtisticFinishRow(popupParent, &overlayStrength, *this);
    artisticFinishStrengthSlider = finishRow.slider;
    artisticFinishLinkButton = finishRow.linkButton;
    finishList = makeArtisticFinishList(*finishRow.holder, this, getEffectiveOverlayName());
    page.addRow(finishRow.holder, false);

    page.layoutRows();
    // Needed because the rows above were made with the layer's own values, while a linked setting
    // must show the shared one.
    refreshControls();
}

void OriginalLayer::refreshControls()
{
    // loadState calls this whether or not controls exist, so the list may be null.
    if (finishList != nullptr)
        finishList->selectItemByName(getEffectiveOverlayName());
    showEffectLink(canvasStrengthLinkButton, canvasStrengthSlider, VelumbraEffect::canvasStrengthLinked,
                   &VelumbraEffect::canvasStrengthGlobal, &canvasDepth);
    showEffectLink(colorEnhanceLinkButton, colorEnhanceSlider, VelumbraEffect::colorEnhanceLinked,
                   &VelumbraEffect::colorEnhanceStrengthGlobal, &saturation);
    showEffectLink(artisticFinishLinkButton, artisticFinishStrengthSlider, VelumbraEffect::artisticFinishLinked,
                   &VelumbraEffect::artisticFinishStrengthGlobal, &overlayStrength);
    Layer::refreshControls();
}

void OriginalLayer::destroyControls()
{
    // The pointers are cleared first, so none is left pointing at a control that the base class
    // goes on to destroy.
    forgetControls();
    BrushMaskLayer::destroyControls();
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
    // A linked strength or a link button: every layer renders anew.
    VelumbraEffect::linkedSettingChanged(control->getName(), manager, canvasDepth, saturation, overlayStrength,
                                         overlayTextureFileName);
    // A link button may have switched a slider between the shared and the own value, so the page
    // is brought up to date before the render is requested.
    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void OriginalLayer::imageListItemSelected(GenericImageList* list, int index)
{
    // The list is compared first, so an index from another list never reaches
    // artisticFinishChosen. When that returns false, no callback and no render follow.
    if (list == nullptr || list != finishList
        || !VelumbraEffect::artisticFinishChosen(index, overlayTextureFileName, manager))
        return;
    notifyLayerCallback();
    requestRender(nullptr);
}
