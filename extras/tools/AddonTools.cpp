#include "extras/tools/AddonTools.h"

#include <algorithm>
#include <cmath>

#include "image/SxImageRgbaBytes.h"
#include "layers/EffectControlParts.h"
#include "layers/Layer.h"
#include "layers/LayerAppHost.h"
#include "layers/LayerCallback.h"
#include "tools/SxBrushTool.h"
#include "widgets/SxComponent.h"
#include "widgets/SxSlider.h"

SxStrokePoint addonImageSize(const SxImageRgbaBytes& image)
{
    return {(float) image.getWidth(), (float) image.getHeight(), 1.0f, 0.0f, 0.0f, 0.0f};
}

void dropAddonTool(Layer& owner, SxTool* tool)
{
    if (tool == nullptr)
        return;
    owner.removeTool(tool);
    if (auto* host = LayerAppHost::getInstance(); host != nullptr && host->getActiveTool() == tool)
    {
        if (owner.callback != nullptr)
            owner.callback->setActiveTool(nullptr);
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
    for (int row = 1; row <= 2; ++row)
    {
        SxBrushTool& tool = row == 1 ? on : off;
        owner.addTool(&tool);
        tool.maskOverlay = false;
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
    const double step = std::trunc(0.1 * high);
    return (float) std::clamp(key == '[' ? current - step : current + step, low, high);
}
