#pragma once

#include "widgets/SxComponent.h"

// The dark rounded panel behind dialogs: a grey body with a white outline,
// optionally a header band, a footer band and a soft drop shadow around it.
// With the shadow the body lies 30 pixels inside the component's edges (room
// for the shadow), without it 2. The shadow is rendered once, at the first
// size the component gets, and stretched to later sizes.
class SxRoundedComponent : public SxComponent
{
public:
    SxRoundedComponent(const juce::String& name, float cornerSize, bool header, bool topCornersOnly, bool shadow,
                       bool footer);

    void paint(juce::Graphics& g) override;
    void resized() override;
    // Rebuilds the body, header and footer outlines from the current size and
    // renders the shadow when it has not been rendered yet.
    virtual void rebuildPaths();

    const juce::Path& getBodyPath() const noexcept { return bodyPath; }
    const juce::Path& getHeaderPath() const noexcept { return headerPath; }
    const juce::Path& getFooterPath() const noexcept { return footerPath; }
    const juce::Image& getShadowImage() const noexcept { return shadowImage; }

    float outlineThickness = 3.0f;
    int footerHeight = 30;
    // Kept with the component; the outline is always drawn with radius 10.
    int cornerSize = 0;
    bool header = false;
    bool topCornersOnly = false;
    bool footer = false;
    // Draws the body as a plain rectangle.
    bool squareCorners = false;
    bool shadow = false;

private:
    juce::Path bodyPath, headerPath, footerPath;
    juce::Image shadowImage;
};
