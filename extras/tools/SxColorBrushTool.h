#pragma once

#include "image/SxRgbaPixel.h"
#include "tools/SxBrushTool.h"
#include "tools/SxToolCallbacks.h"

class SxImageRgbaBytes;
class SxSlider;

// The client of the colour brush: the brush client's point mapping and dab
// spacing, and the colour image to paint into.
class SxColorBrushToolCallback : public SxBrushToolCallback
{
public:
    // Not owned by the tool; null: no dab is laid and nothing is shown.
    virtual SxImageRgbaBytes* getColorImage() = 0;
};

// Paints soft dabs of one colour into its client's colour image, or lowers its
// alpha in erase mode, spaced along the pointer's path; renders each touched
// rectangle at once and shows the colour image over the canvas while the
// button is held. Counts pointers, pinches and spaces dabs as SxBrushTool does
// and, like it, draws its brush footprint over the canvas in place of the
// system cursor.
class SxColorBrushTool : public SxBrushTool
{
public:
    SxColorBrushTool(const juce::String& name, const juce::Image& normalImage, const juce::Image& hoverImage,
                     const juce::Image& onImage, bool eraseMode);

    void setColor(SxRgbaPixel newColor) noexcept { color = newColor; }
    SxRgbaPixel getColor() const noexcept { return color; }

    // The brush footprint at the view's zoom: white, grey where faint.
    void updateCursorImage() override;
    void setActive(bool shouldBeActive) override;
    void paintCanvasOverlay(juce::Graphics& g, const SxFloatRect& imageArea) override;
    void canvasMouseDown(const juce::MouseEvent& e) override;
    void canvasMouseDrag(const juce::MouseEvent& e) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;

    // Set by the owner before the tool is made current; not owned.
    SxColorBrushToolCallback* callback = nullptr;
    // The colour image is not drawn over the canvas.
    bool overlayHidden = false;
    // Option sliders enabled only while the tool is active; not owned.
    SxSlider* linkedComponents[2] = {nullptr, nullptr};

private:
    SxStrokePoint imagePointOf(const juce::MouseEvent& e) const;
    // Stamps one dab; false (nothing laid) without a colour image.
    bool stampAt(const SxStrokePoint& p);
    SxFloatRect dabRect(const SxStrokePoint& p) const;
    void renderNow(const SxFloatRect& rect);

    SxRgbaPixel color = SxRgbaPixel::fromArgb(255, 255, 0, 0);
};
