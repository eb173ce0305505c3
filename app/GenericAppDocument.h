#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "image/SxRgbaPixel.h"

class GenericAppDocumentMouseInterceptCallback;
class LayerTool;
class SxImageRgbaBytes;

// The canvas of the main window: shows the rendered painting on a framed,
// checkered background at a zoom and offset, and hands the mouse to a
// component that has taken it over (the colour chip). It never renders: the
// main component hands it whole images (setImage) and changed rectangles
// (updateImageRegion).
//
// A view point is image point x zoom + offset. Until the first image it shows
// the "drag-image-here" placeholder in its middle.
//
// setImage and updateImageRegion may be called from a render worker: they
// take the message-manager lock for the calling thread and skip their work
// when it cannot be had (the message thread is shutting down and waits for
// that worker). Everything else runs on the message thread.
class GenericAppDocument : public juce::Component, public juce::MultiTimer
{
  public:
    GenericAppDocument();
    ~GenericAppDocument() override;

    // The view of the running application, or null.
    static GenericAppDocument* getInstance() noexcept;

    // Shows image (not owned, no reference taken; null: nothing), replacing
    // the placeholder. Copies the whole image into the view's own copy.
    // False when the message-manager lock could not be taken.
    bool setImage(SxImageRgbaBytes* image);
    // Copies region (image pixels, both ends inclusive; clipped to the image)
    // of the shown image into the copy and repaints its view rectangle at
    // once. False when skipped.
    bool updateImageRegion(const SxFloatRect& region);
    // Points the view at another image of the same size (a copy kept while
    // the stack's buffers are reused) without copying pixels.
    void replaceShownImagePointer(SxImageRgbaBytes* image) noexcept { workingImage = image; }
    SxImageRgbaBytes* getShownImage() const noexcept { return workingImage; }
    const juce::Image& getImageCache() const noexcept { return imageCache; }

    // (0, 0, width - 1, height - 1) of the shown image; zeros without one.
    SxFloatRect getImageBounds() const;
    // The displayed rectangle D in view coordinates; zeros without an image.
    SxFloatRect getImageBoundsInView() const;
    // D as paint draws it (offsets truncated).
    juce::Rectangle<int> getDisplayedRectangle() const;

    // Fits the image into 95 % of the view, centred. Without animation.
    void fitToWindow();
    float getZoom() const noexcept { return zoom; }
    juce::Point<float> getOffset() const noexcept { return {offsetX, offsetY}; }
    void setZoomAndOffset(float newZoom, juce::Point<float> offset);
    juce::Point<float> viewToImagePoint(juce::Point<float> viewPoint) const;
    juce::Point<float> imageToViewPoint(juce::Point<float> imagePoint) const;
    // The shown image's pixel under a view point; all zero outside it.
    SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float> viewPoint) const;

    void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* callback) noexcept
    {
        mouseIntercept = callback;
    }
    void setCurrentTool(LayerTool* tool) noexcept { currentTool = tool; }
    LayerTool* getCurrentTool() const noexcept { return currentTool; }
    void setToolDrawingSuppressed(bool suppressed) noexcept { toolDrawingSuppressed = suppressed; }
    bool isToolDrawingSuppressed() const noexcept { return toolDrawingSuppressed; }
    bool isShowingPlaceholder() const noexcept { return startPlaceholder != nullptr; }
    // The rectangle updateImageRegion last repainted (view pixels).
    juce::Rectangle<int> getLastRegionRepainted() const noexcept { return lastRegionRepainted; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback(int timerId) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

  private:
    void refreshCopy(const juce::Rectangle<int>& area);

    std::unique_ptr<juce::ImageComponent> startPlaceholder;
    SxImageRgbaBytes* workingImage = nullptr;
    juce::Image imageCache;
    LayerTool* currentTool = nullptr;
    GenericAppDocumentMouseInterceptCallback* mouseIntercept = nullptr;
    juce::Rectangle<int> lastRegionRepainted;
    juce::Point<int> previousSize;
    float zoom = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool toolDrawingSuppressed = false;
};
