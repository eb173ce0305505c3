/*
 * Building blocks shared by the brush add-ons: they put a pair of tools with option rows on a
 * layer, lay out the tab page's tool row, step and read brush sizes, and take tools down again.
 * The sliders and buttons are built into each tool's option component, so pointers to them are
 * good only until dropAddonTool deletes that tool. Controls report to the owner layer, which has
 * to outlive them.
 */
#include "extras/tools/AddonTools.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "extras/controls/SxExtraControlParts.h"
#include "foundation/SxPropertySet.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/EffectControlParts.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxComponent.h"
#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxLayoutComponent.h"
#include "widgets/SxSlider.h"

SxStrokePoint addonImageSize(const SxImageRgbaBytes& image)
{
    return {(float) image.getWidth(), (float) image.getHeight(), 1.0f, 0.0f, 0.0f, 0.0f};
}

SxFloatRect addonDabRect(const Layer& owner, const SxStrokePoint& point, float half)
{
    // A dab at (10, 50) with half 61 spans -51 to 71 across and -11 to 111 down; clipping raises
    // left and top to 0. The far edges are inclusive, so an image 100 wide limits right to 99. A
    // dab wholly outside the image comes back with left > right or top > bottom, which callers
    // must take as empty.
    SxFloatRect rect{point.x - half, point.y - half, point.x + half, point.y + half};
    if (const SxImageRgbaBytes* output = owner.getOutputImage())
    {
        rect.left = std::max(rect.left, 0.0f);
        rect.top = std::max(rect.top, 0.0f);
        rect.right = std::min(rect.right, (float) output->getWidth() - 1);
        rect.bottom = std::min(rect.bottom, (float) output->getHeight() - 1);
    }
    return rect;
}

void dropAddonTool(Layer& owner, SxTool* tool)
{
    if (tool == nullptr)
        return;
    // The order matters: the owner's list and the application give up the pointer before the tool
    // is deleted, so neither is left with a dangling one.
    owner.removeTool(tool);
    if (auto* host = LayerAppHost::getInstance(); host != nullptr && host->getActiveTool() == tool)
    {
        if (owner.callback != nullptr)
            owner.callback->setActiveTool(nullptr);
        // Asked again because the owner may have no callback, or the host may still hold the tool
        // after the call.
        if (host->getActiveTool() == tool)
            host->forgetActiveTool();
    }
    delete tool;
}

AddonBrushSizeSliders addAddonBrushTools(Layer& owner, SxBrushTool& on, SxBrushTool& off, float* sharedSize,
                                         const juce::String& onSizeTooltip)
{
    const MaskFillButtonTexts texts{"Fill in the stroke mask. Will put paint on the entire image.",
                                    "Clear the stroke mask. Will clear any paint strokes off the image.",
                                    "Invert the strokes in the image.", 65, 65};
    AddonBrushSizeSliders sliders{nullptr, nullptr};
    // Row 1 is the brush-on tool and row 2 the brush-off tool. The number ends the label names
    // ("strokesLabel1", "strokesLabel2") and also goes to the button builder.
    for (int row = 1; row <= 2; ++row)
    {
        SxBrushTool& tool = row == 1 ? on : off;
        owner.addTool(&tool);
        tool.maskOverlay = false;
        // Each tool must already have its option component here, as it is used without a null
        // check.
        juce::Component& options = *tool.toolUIComponent;
        const juce::String n(row);
        (row == 1 ? sliders.on : sliders.off) =
            addBrushSizeRow(options, row, nullptr, sharedSize, 5.0, 250.0, 5,
                            row == 1 ? onSizeTooltip : juce::String("Changes the diameter of the brush."), &owner);
        auto* maskLabel = makeMaskRowLabel(options, "strokesLabel" + n, "Mask:", "strokesLabel" + n);
        sxSetBounds(*maskLabel, "220, 3, left + 42, top + 23");
        addMaskFillButtons(options, row, texts, &owner, cyanMaskButtonColours());
    }
    return sliders;
}

float steppedBrushSize(const SxSlider* slider, float current, int key)
{
    if (slider == nullptr || (key != '[' && key != ']'))
        return current;
    const double low = slider->slider->getMinimum(), high = slider->slider->getMaximum();
    // With a maximum of 250 the step is 25: ']' at 240 gives 265, held to 250, and '[' at 20 gives
    // -5, held to the minimum of 5. At a limit the result equals current, which
    // AddonBrushPair::stepSize reports as false.
    const double step = std::trunc(0.1 * high);
    return (float) std::clamp(key == '[' ? current - step : current + step, low, high);
}

float storedBoundedFloat(const SxPropertySet& set, const char* key, float fallback, float low, float high)
{
    const double value = set.getDoubleValue(key, fallback);
    // The finite test has to come first, since clamping a NaN gives a NaN. A stored 400 with the
    // range 5 to 250 reads as 250. A fallback used for a missing key is clamped too, but one used
    // for a non-finite value is not, so pass one within the range.
    return std::isfinite(value) ? (float) std::clamp(value, (double) low, (double) high) : fallback;
}

SxImageButton* makeAddonResetButton(Layer& owner, const juce::String& tooltip)
{
    auto* reset = sxMakeImageButton("resetToolButton", "icon_Mtab_reset", "0, 0, left + 24, top + 24", tooltip, true,
                                    "icon_Mtab_reset_active");
    // The caller holds a raw pointer until addAddonToolRow hands the button to its row.
    reset->addListener(&owner);
    return reset;
}

namespace
{
// Deletes the reset button together with the row; the tools placed in the same row stay with their
// own owner.
class AddonToolRow : public SxImageComponent
{
public:
    explicit AddonToolRow(SxImageButton* resetButton) : reset(resetButton) {}
    std::unique_ptr<SxImageButton> reset;
};
} // namespace

void addAddonToolRow(SxLayoutComponent& page, const juce::String& dividerImage, SxImageButton* reset,
                     std::initializer_list<AddonToolPlace> places)
{
    auto* caption = new juce::Label("toolsLabel", "Brushes");
    caption->setFont(juce::Font(12.0f));
    caption->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    page.addRow(caption, false);
    caption->setBounds(2, 0, 190, 23);
    caption->setJustificationType(juce::Justification::centredLeft);
    caption->setInterceptsMouseClicks(false, false);
    // The negative space draws the next row up over the 23 pixel caption, which lets mouse clicks
    // through.
    page.setSpaceBelow(caption, -22);

    auto* row = new AddonToolRow(reset);
    row->setImage(sxInterfaceImage(dividerImage), juce::RectanglePlacement::stretchToFit);
    sxSetBounds(*row, "-3, 15, left + 251, top + 47");
    // Only components listed in places are shown. The reset button must be among them as well,
    // otherwise the row owns it but never displays it. Entries must not be null.
    for (const auto& place : places)
    {
        row->addAndMakeVisible(place.component);
        sxSetBounds(*place.component, place.bounds);
    }
    page.addRow(row, true);
    page.setSpaceAbove(row, 14);
}
