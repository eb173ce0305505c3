#pragma once

#include "image/SxRgbaPixel.h"
#include "widgets/SxComponent.h"

// Fills itself with a framework colour (transparent black until an owner
// assigns one); panels use it for their dark well.
class ColorComponent : public SxComponent
{
public:
    ColorComponent() = default;
    void paint(juce::Graphics& g) override;

    juce::Colour colour{0x00000000};
};

// Fills itself with one pixel colour (opaque white at first): the title bars
// and backgrounds of the main window's areas.
class SxColorComponent : public SxComponent
{
public:
    SxColorComponent() = default;
    // Stores the colour; the caller repaints.
    virtual void setColor(SxRgbaPixel colour) { pixel = colour; }
    SxRgbaPixel getColor() const { return pixel; }
    void paint(juce::Graphics& g) override;

private:
    SxRgbaPixel pixel = SxRgbaPixel::fromArgb(255, 255, 255, 255);
};

// The framework colour of a pixel, byte for byte.
juce::Colour sxColour(SxRgbaPixel pixel);
