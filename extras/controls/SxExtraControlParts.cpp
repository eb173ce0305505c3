#include "extras/controls/SxExtraControlParts.h"

#include "widgets/SxInterfaceImages.h"

SxImageButton* sxMakeImageButton(const juce::String& name, const juce::String& image, const juce::String& bounds,
                                 const juce::String& tooltip, bool keepProportions, const juce::String& downImage)
{
    auto* button = new SxImageButton(name);
    const auto normal = sxInterfaceImage(image);
    const auto down = sxInterfaceImage(downImage.isEmpty() ? image + "_down" : downImage);
    button->setImages(false, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    sxSetBounds(*button, bounds);
    button->setTooltip(tooltip);
    return button;
}
