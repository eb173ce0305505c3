// The older canvas layer's page: the canvas rows and its edge strength.
#include "layers/CanvasEffect.h"

#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

void CanvasEffect::buildControls()
{
    Layer::buildControls();
    // Without a page from buildCanvasRows no slider is made, and artisticEdgeSlider stays null.
    if (SxMainTabComponent* page = buildCanvasRows())
    {
        artisticEdgeSlider =
            makeBoundSlider("artisticEdgeSlider", "Painted Edge", &artisticEdge,
                            "Increase to see a painted edge around the painting or decrease to remove it");
        page->appendRow(artisticEdgeSlider);
        page->layoutRows();
    }
    refreshControls();
}

void CanvasEffect::destroyControls()
{
    // The page owns the slider, so the pointers are forgotten before the base class takes the
    // controls down.
    artisticEdgeSlider = nullptr;
    forgetCanvasRows();
    Layer::destroyControls();
}

void CanvasEffect::controlChanged(juce::Component* control)
{
    if (control == nullptr)
        return;
    // The result is not looked at: any control that is not null leads to a refresh, an undo step
    // and a render.
    canvasControlChanged(control);
    refreshControls();
    notifyLayerCallback();
    requestRender(nullptr);
}

void CanvasEffect::imageListItemChosen(GenericImageList*, int)
{
    notifyLayerCallback();
    requestRender(nullptr);
}
