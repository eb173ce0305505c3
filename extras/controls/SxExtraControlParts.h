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

// The framework colour of a pixel.
inline juce::Colour sxToColour(SxRgbaPixel p)
{
    return juce::Colour(p.red, p.green, p.blue, p.alpha);
}
