/*
 * Builds a picture button and the caption laid over one; the caption is added to its button here,
 * while the caller must add the returned button to a parent.
 */
#include "extras/controls/SxExtraControlParts.h"

#include "widgets/SxInterfaceImages.h"

SxImageButton* sxMakeImageButton(const juce::String& name, const juce::String& image, const juce::String& bounds,
                                 const juce::String& tooltip, bool keepProportions, const juce::String& downImage)
{
    auto* button = new SxImageButton(name);
    const auto normal = sxInterfaceImage(image);
    const auto down = sxInterfaceImage(downImage.isEmpty() ? image + "_down" : downImage);
    // The first argument stops the button from taking the picture's size, since the bounds
    // expression decides it.
    button->setImages(false, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    sxSetBounds(*button, bounds);
    button->setTooltip(tooltip);
    return button;
}

juce::Label* sxAddButtonCaption(juce::Component& button, const juce::String& name, const juce::String& text,
                                float relativeY)
{
    auto* label = new juce::Label(name, text);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    button.addAndMakeVisible(label);
    // Subtracting 95 and 11, about half the label's size, centres it on the point. The button
    // needs its size by now: 200 x 100 with 0.45 puts the label at (5, 34).
    label->setBounds(juce::roundToInt(button.getWidth() * 0.5f) - 95, juce::roundToInt(button.getHeight() * relativeY) - 11,
                     190, 23);
    return label;
}
