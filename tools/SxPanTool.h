#pragma once

#include "tools/SxTool.h"

// Moves the view's image by dragging, zooms and pans it with two fingers and
// switches between the fit and a closer zoom with a double click. The one
// application-wide tool: the main component owns it and lists it first in
// the strip. Its pinch needs no host condition. No cursor, no overlay.
class SxPanTool : public SxTool
{
public:
    SxPanTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
              const juce::Image& onImage);

    void setPanEnabled(bool enabled) { panEnabled = enabled; }

    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;

    bool panEnabled = true;
    // Where panning is measured from (view pixels); a zero coordinate means
    // no gesture.
    juce::Point<int> anchor;
    bool panning = false;

private:
    bool anchorSet() const noexcept { return anchor.x != 0 && anchor.y != 0; }
};
