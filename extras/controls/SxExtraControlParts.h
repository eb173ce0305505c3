#pragma once

#include "image/SxRgbaPixel.h"
#include "widgets/SxImageButton.h"

// Small parts the extra controls build alike.

// An image button of interface pictures: image for normal and hover,
// downImage (image + "_down" when empty) while pressed, full opacity,
// rescaled with the button; placed by a bounds expression.
SxImageButton* sxMakeImageButton(const juce::String& name, const juce::String& image, const juce::String& bounds,
                                 const juce::String& tooltip, bool keepProportions,
                                 const juce::String& downImage = {});

// A caption on a picture button: a 190 x 23 label of the text, 12 high in
// (250, 250, 250), centred at half the button's width and relativeY of its
// height, letting clicks through to the button.
juce::Label* sxAddButtonCaption(juce::Component& button, const juce::String& name, const juce::String& text,
                                float relativeY = 0.45f);

// The framework colour of a pixel.
inline juce::Colour sxToColour(SxRgbaPixel p)
{
    return juce::Colour(p.red, p.green, p.blue, p.alpha);
}
