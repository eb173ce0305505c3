#pragma once

#include "image/SxRgbaPixel.h"
#include "widgets/SxComponent.h"

// Components that only paint a frame, a line or a badge, and the containers
// that exist for their children's sake. Each deletes its children, last
// first, when it is destroyed.

// A black 1-pixel frame one pixel inside the edges, inside an outer 1-pixel
// frame in frameColour.
class SxBorderComponent : public SxComponent
{
public:
    explicit SxBorderComponent(juce::Colour frameColour);
    void paint(juce::Graphics& g) override;

    juce::Colour frameColour;
};

// The highlight of a chosen image-list tile: white outside, turquoise inside.
class WhiteTurquoiseBorderComponent : public SxComponent
{
public:
    explicit WhiteTurquoiseBorderComponent(const juce::String& name);
    void paint(juce::Graphics& g) override;
};

// The same highlight with 2-pixel frames (the preset list).
class WhiteTurquoiseThickBorderComponent : public SxComponent
{
public:
    explicit WhiteTurquoiseThickBorderComponent(const juce::String& name);
    void paint(juce::Graphics& g) override;
};

// A plain container that deletes its children, last first, when destroyed.
class SxDeleteChildrenComponent : public juce::Component
{
public:
    explicit SxDeleteChildrenComponent(const juce::String& name);
    ~SxDeleteChildrenComponent() override;
};

// A container whose update() reloads every descendant that can be reloaded.
class SxUIComponent : public SxComponent
{
public:
    explicit SxUIComponent(const juce::String& name);
    // Gathers the descendants (the children last to first, then each child's
    // descendants in the same order, child by child from the last) and calls
    // update() on each one that is an SxUpdateComponent.
    void update() override;
};

class SxPaintComponent;

// Paints an SxPaintComponent on its behalf.
class SxPaintComponentCallback
{
public:
    virtual ~SxPaintComponentCallback() = default;
    virtual void paintComponent(SxPaintComponent* component, juce::Graphics& g) {}
};

// A component painted by its callback.
class SxPaintComponent : public SxComponent
{
public:
    SxPaintComponent(const juce::String& name, SxPaintComponentCallback* painter);
    void paint(juce::Graphics& g) override;

    SxPaintComponentCallback* painter = nullptr;
};

// A 1-pixel vertical line in one colour (opaque white at first).
class ScColorVerticalBar : public SxComponent
{
public:
    ScColorVerticalBar();
    // Stores the colour; the caller repaints.
    virtual void setColor(SxRgbaPixel colour);
    void paint(juce::Graphics& g) override;

private:
    SxRgbaPixel colour = SxRgbaPixel::fromArgb(255, 255, 255, 255);
};

// A red badge with the count "13+" fitted into it, over a background colour
// (opaque white at first) that fills the whole component.
class SxNotificationCircleComponent : public SxComponent
{
public:
    SxNotificationCircleComponent();
    // Stores the background colour; the caller repaints.
    virtual void setColor(SxRgbaPixel colour);
    void paint(juce::Graphics& g) override;

private:
    SxRgbaPixel background = SxRgbaPixel::fromArgb(255, 255, 255, 255);
};

// The framework colour of a pixel, byte by byte.
juce::Colour sxColourOf(SxRgbaPixel pixel);

// Draws a white 1-pixel frame on the edges of the area and a black one inside
// it, with the graphics state saved and restored around it.
void sxPaintWhiteBlackFrame(juce::Graphics& g, int width, int height);

// The largest font height for text on one line inside box: heights from 3550
// down, each 0.95 times the one before, until the text is narrower than 95 %
// of the box and lower than 95 % of it, or the next height would be 7 or less.
float sxFittedFontHeight(const juce::String& text, const juce::Font& font, juce::Rectangle<float> box);

// Shows text in white in a bubble beside target (at its place in the main
// component plus offset) that fades in and out over 150 ms and goes away
// after milliseconds or on a click. Nothing happens without a main component.
void showBubbleMessage(juce::Component* target, const juce::AttributedString& text, juce::Point<float> offset,
                       int milliseconds);
