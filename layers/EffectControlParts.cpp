#include "layers/EffectControlParts.h"

#include "widgets/SxImageButton.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxMainTabComponent.h"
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

SxImageButton* makeEffectLinkButton(const juce::String& name, juce::Button::Listener* listener)
{
    auto* button = new SxImageButton(name);
    button->setTooltip("Link all layers to this setting");
    button->addListener(listener);
    return button;
}

void showEffectLinkState(SxImageButton* button, bool linked)
{
    if (button == nullptr)
        return;
    const juce::Image lit = sxInterfaceImage("layer_link-active");
    const juce::Image normal = linked ? lit : sxInterfaceImage("layer_link");
    button->setImages(false, true, true, normal, 1.0f, {}, lit, 1.0f, {}, lit, 1.0f, {});
}

SxLayoutComponent* makeEffectLinkHolder(int height)
{
    auto* holder = new SxLayoutComponent(false, false);
    holder->setName("canvasStrengthHolder");
    holder->setBounds("0, 0, parent.width, " + juce::String(height));
    return holder;
}

void placeInEffectLinkHolder(SxLayoutComponent& holder, juce::Component& slider, const juce::String& sliderBounds,
                             juce::Component& linkButton)
{
    holder.addAndMakeVisible(slider);
    sxSetBounds(slider, sliderBounds);
    holder.addAndMakeVisible(linkButton);
    sxSetBounds(linkButton, "parent.width - 24, 16, left + 20, top + 20");
}
