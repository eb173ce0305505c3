#include "layers/EffectControlParts.h"

#include "widgets/SxSlider.h"

SxLabelSlider* makeEffectSlider(const juce::String& name, juce::Component* popupParent, const juce::String& caption,
                                float* bound, const juce::String& tooltip, juce::Slider::Listener* listener)
{
    auto* slider = new SxLabelSlider(name, popupParent, caption, false);
    slider->bindFloatValue(bound);
    slider->slider->setTooltip(tooltip);
    slider->addListener(listener);
    slider->update();
    return slider;
}
