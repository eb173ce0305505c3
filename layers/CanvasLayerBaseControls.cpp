// The canvas rows both canvas layer classes put on their "Adjust" page, and
// the first steps of their control changes.
#include "layers/CanvasLayerBase.h"

#include "layers/LayerManager.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLabelColorPickers.h"
#include "widgets/SxLabelSegmentController.h"
#include "widgets/SxMainTabComponent.h"
#include "widgets/SxSlider.h"

SxMainTabComponent* CanvasLayerBase::getAdjustPage() const
{
    // The list is held in a local so that the emptiness test and front() look at the same pages.
    const auto pages = getTabPages();
    return pages.empty() ? nullptr : pages.front();
}

// The slider works directly on the field behind value, so that field must outlive it. The name
// matters too: canvasControlChanged recognises controls by name. The new slider has no parent yet;
// the caller places it on a page.
SxLabelSlider* CanvasLayerBase::makeBoundSlider(const juce::String& name, const juce::String& caption,
                                                float* value, const juce::String& tooltip)
{
    auto* slider = new SxLabelSlider(name, popupParent, caption, false);
    slider->bindFloatValue(value);
    slider->addListener(this);
    slider->slider->setTooltip(tooltip);
    return slider;
}

SxMainTabComponent* CanvasLayerBase::buildCanvasRows()
{
    SxMainTabComponent* page = getAdjustPage();
    if (page == nullptr)
        return nullptr;

    prepareAdjustPage(*page);

    // A controller that has not been laid out yet has width 0, in which case the page's own width
    // is used.
    const int rowWidth = page->controller->getWidth() > 0 ? page->controller->getWidth() : page->getWidth();

    canvasStyleSegment =
        new SxLabelSegmentController("canvasStyleSegment", "Canvas Style", &canvasStyle, false, false);
    canvasStyleSegment->callback = this;
    canvasStyleSegment->setSize(rowWidth, 53);
    canvasStyleSegment->setTooltip("Choose between Canvas or Linen for the Canvas Texture");
    // The order of the segments has to match the style numbers: Canvas comes first for style 0 and
    // Linen second for style 1, as getCanvasTextureName expects.
    canvasStyleSegment->addSegments("Canvas", 1);
    canvasStyleSegment->addSegments("Linen", 1);
    canvasStyleSegment->buildSegments();
    page->appendRow(canvasStyleSegment);
    page->setSpaceAbove(canvasStyleSegment, -3);
    page->setSpaceBelow(canvasStyleSegment, 2);

    canvasSlider = makeBoundSlider("canvasSlider", "Canvas Strength", &canvasDepth,
                                   "Change the opacity of the canvas texture");
    canvasScaleSlider = makeBoundSlider("canvasScaleSlider", "Canvas Scale", &canvasScale,
                                        "Change the scale of the canvas texture");
    page->addPairRow(canvasSlider, canvasScaleSlider, false);

    canvasColorPicker = new SxColorChipSelectionSlider("canvasColorPicker", popupParent, "Canvas Color",
                                                       &canvasColor, false, false);
    canvasColorPicker->bindFloatValue(&canvasColorStrength);
    canvasColorPicker->addListener(this);
    canvasColorPicker->ownerCallback = this;
    canvasColorPicker->slider->setTooltip("Use to change your canvas color background");
    if (canvasColorPicker->chip != nullptr)
        canvasColorPicker->chip->setTooltip("Select a new color");
    page->appendRow(canvasColorPicker);
    return page;
}

// Strength and colour affect this layer alone, so changing them leaves the other layers' results
// valid. A null control yields an empty name, which matches none of the three, but the settings
// are still published.
void CanvasLayerBase::canvasControlChanged(juce::Component* control)
{
    const juce::String name = control != nullptr ? control->getName() : juce::String();
    if (manager != nullptr &&
        (name == "canvasStyleSegment" || name == "canvasScaleSlider" || name == "artisticEdgeSlider"))
        manager->markAllDirty();
    publishCanvasSettings();
}

// Deletes nothing, because the page owns the controls. It has to run when they go away, or these
// pointers would refer to deleted objects.
void CanvasLayerBase::forgetCanvasRows() noexcept
{
    canvasStyleSegment = nullptr;
    canvasSlider = nullptr;
    canvasScaleSlider = nullptr;
    canvasColorPicker = nullptr;
}
