#pragma once

#include "image/SxRgbaPixel.h"
#include "tools/SxTool.h"

class SxEyeDropperTool;

// The client of the eyedropper: what a pick means and where the swatch's
// colour comes from.
class SxEyeDropperToolCallback
{
public:
    virtual ~SxEyeDropperToolCallback() = default;

    // At mouse-up, with the image point under the pointer (also outside the
    // image) and whether Shift was held.
    virtual void pointPicked(SxEyeDropperTool* tool, const SxStrokePoint& imagePoint, bool shiftHeld) = 0;
    // Extra drawing before the swatch; nothing by default.
    virtual void paintOverlay(SxEyeDropperTool* tool, juce::Graphics& g, SxCanvasView* view, const SxFloatRect& area);
    // The colour at the image point, clamped into 0..width and 0..height in
    // place: the main component's working image (transparent black at
    // x = width, y = height, or without a working image).
    virtual SxRgbaPixel sampleColor(SxEyeDropperTool* tool, SxStrokePoint& imagePoint);
};

// Points at the photo and picks a place in it: an eyedropper cursor, a round
// swatch of the colour under the pointer beside it, and the pick reported to
// the client at mouse-up. Changes nothing itself; no pinch while current.
class SxEyeDropperTool : public SxTool
{
public:
    SxEyeDropperTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                     const juce::Image& onImage, SxEyeDropperToolCallback* callback);

    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;
    void canvasMouseMove(const juce::MouseEvent& e) override;
    void canvasMouseDown(const juce::MouseEvent&) override {}
    void canvasMouseDrag(const juce::MouseEvent&) override {}

    // The pointer as the last move event gave it, view pixels; the swatch
    // follows it.
    juce::Point<int> getLastMousePosition() const noexcept { return lastMousePosition; }

private:
    SxEyeDropperToolCallback* callback;
    juce::Point<int> lastMousePosition;
};
