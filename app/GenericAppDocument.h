#pragma once

#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "foundation/SxGeometry.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxRgbaPixel.h"
#include "layers/DocumentOverlay.h"
#include "tools/SxCanvasView.h"
#include "tools/SxToolRouting.h"

class GenericAppDocumentMouseInterceptCallback;
class SxTool;
class SxImageAlphaByte;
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
// It is also the canvas the tools work on (SxCanvasView): pointer events go to
// the component that has taken over the mouse, or else through the tool
// router to the current tool; the tool draws under and over the image; zoom
// changes rebuild the tool's cursor. Buttons and commands zoom by the steps
// 0.125, 0.25, 0.5, 0.75, 1, 2, 4 and 8; fitting, a pinch and the animated
// zoom around a point use free values. Animations run on timer 100 and read
// the toolkit clock.
//
// Over the painting it shows three passing overlays: a replacement image
// (drawn instead of the painting), an over-image (drawn on top of it; the
// layers reach it as the process's DocumentOverlayTarget while the view
// lives) and a red tint through an alpha mask. Around the painting lies a
// soft frame shadow; under it a grey fill, a checkerboard and the background
// colour of the settings ("backgroundColor.*", transparent white by default),
// which show through the painting's transparent parts. The top bar's
// "zoomInButton" and "zoomOutButton" report to the view (it is their
// listener).
//
// The five image setters may be called from a render worker: they take the
// message-manager lock for the calling thread and skip their work when it
// cannot be had (the message thread is shutting down and waits for that
// worker). Everything else runs on the message thread.
class GenericAppDocument : public juce::Component,
                           public juce::MultiTimer,
                           public juce::Button::Listener,
                           public SxCanvasView,
                           public DocumentOverlayTarget
{
  public:
    GenericAppDocument();
    ~GenericAppDocument() override;

    // Shows image (a reference is held, so the layer that made it may go
    // meanwhile; null: nothing), replacing the placeholder. Copies the whole
    // image into the view's own copy. False when the message-manager lock
    // could not be taken.
    bool setImage(SxImageRgbaBytes* image);
    // Copies region (image pixels, both ends inclusive; clipped to the image)
    // of the shown image into the copy and repaints its view rectangle at
    // once. False when skipped.
    bool updateImageRegion(const SxFloatRect& region);
    // Points the view at another image of the same size (a copy kept while
    // the stack's buffers are reused; a reference is held) without copying
    // pixels.
    void replaceShownImagePointer(SxImageRgbaBytes* image) noexcept;
    SxImageRgbaBytes* getShownImage() const noexcept { return shownImage.get(); }
    const juce::Image& getImageCache() const noexcept { return imageCache; }

    //==== Overlays ==============================================================
    // Shows image (a reference is held) in place of the painting; null
    // removes it (and repaints only when one was shown). setImage and
    // updateImageRegion remove it. False when skipped.
    bool setOverlayImage(SxImageRgbaBytes* image);
    // Shows image (a reference is held) over the painting, stretched over the
    // whole of it; null removes it. The same image again refreshes only
    // region (image pixels, inclusive; null: all of it). False when skipped.
    bool setOverlayAlpha(SxImageRgbaBytes* image, const SxFloatRect* region);
    // DocumentOverlayTarget: the whole image.
    void setOverlayAlpha(SxImageRgbaBytes* image) override { setOverlayAlpha(image, nullptr); }
    // Tints the painting red through mask (a reference is held; each mask
    // value m gives the tint alpha 89 x m / 255); null removes the tint. The
    // same mask again redraws the tint only in region (mask pixels,
    // inclusive; null: all of it). False when skipped.
    bool setMaskImage(SxImageAlphaByte* mask, const SxFloatRect* region = nullptr);
    // The framework copies paint draws (null images when unset).
    const juce::Image& getOverlayImageCopy() const noexcept { return overlayImageCopy; }
    const juce::Image& getOverlayAlphaCopy() const noexcept { return overlayAlphaCopy; }
    const juce::Image& getMaskTintCopy() const noexcept { return maskTintCopy; }
    // The picture of the background and the images that repaints copy
    // (null while none is kept).
    const juce::Image& getKeptPicture() const noexcept { return picture.image; }
    // The tint drawn through the mask, or null.
    const SxImageRgbaBytes* getMaskTint() const noexcept { return maskTint.get(); }
    // The tint colour put through the mask.
    static SxRgbaPixel maskTintColour() noexcept { return SxRgbaPixel::fromArgb(89, 255, 0, 0); }

    // (0, 0, width - 1, height - 1) of the shown image; zeros without one.
    SxFloatRect getImageBounds() const override;
    int getViewWidth() const override { return getWidth(); }
    int getViewHeight() const override { return getHeight(); }
    // The shown image's size; 0 without one.
    int getImageWidth() const override;
    int getImageHeight() const override;
    // The displayed rectangle D in view coordinates; zeros without an image.
    SxFloatRect getImageBoundsInView() const;
    // D as paint draws it (offsets truncated).
    juce::Rectangle<int> getDisplayedRectangle() const;

    //==== Zoom and pan ==========================================================
    // The zoom-in rule: the next step above z (z >= 4 gives 8, z < 0.125 gives
    // 0.125). The zoom-out rule: the next step below z (z > 16 gives 16).
    static float zoomInStep(float z) noexcept;
    static float zoomOutStep(float z) noexcept;
    // One step in or out by the rules, keeping the view centre; no limits.
    void zoomIn();
    void zoomOut();
    // Zooms to the zoom-in rule of zoom (1.0 gives 2.0). Animated: towards
    // the image centred. Otherwise the view centre is kept and at least 45
    // pixels of the image stay inside the view. Nothing without an image.
    void setZoom(float zoom, bool animate) override;
    // Exactly this zoom at once, the view centre kept, the 45-pixel limits
    // applied: the steps of a pinch, which would climb by the rule above.
    void setZoomExactly(float zoom) override;
    // The offsets that keep the image point under the view centre where it is
    // at newZoom (x, y; pressure 1).
    SxStrokePoint getOffsetForZoom(float newZoom) const;
    // Not animated: setZoom(zoom, false). Animated: to exactly zoom, keeping
    // the image point under viewPoint in place for a doubling.
    void zoomAroundPoint(float zoom, const SxStrokePoint& viewPoint, bool animate) override;
    // zoom = min(0.95 x view / image) on both axes, centred. Nothing without
    // an image.
    void fitToWindow(bool animate) override;
    // Zoom 1, centred.
    void showActualSize();
    // Moves the image, keeping at least 45 pixels of it inside the view.
    void panBy(float dx, float dy) override;
    // The same; an axis that met a limit comes back as 0.
    void panByLimited(float& dx, float& dy);
    float getZoom() const noexcept override { return zoom; }
    juce::Point<float> getOffset() const noexcept { return {offsetX, offsetY}; }
    void setZoomAndOffset(float newZoom, juce::Point<float> offset);
    bool isAnimating() const { return isTimerRunning(animationTimer); }

    //==== Conversions ===========================================================
    juce::Point<float> viewToImagePoint(juce::Point<float> viewPoint) const;
    juce::Point<float> imageToViewPoint(juce::Point<float> imagePoint) const;
    // Only x and y move; the pen fields are copied.
    SxStrokePoint imageToViewPoint(const SxStrokePoint& imagePoint) const override;
    SxStrokePoint viewToImagePoint(const SxStrokePoint& viewPoint) const override;
    // The shown image's pixel under a view point; all zero outside it.
    SxRgbaPixel getPixelColourAtViewPoint(juce::Point<float> viewPoint) const;

    //==== Tools =================================================================
    // Takes every pointer event in place of the tool while set; null gives
    // them back. Not owned.
    void setMouseInterceptCallback(GenericAppDocumentMouseInterceptCallback* callback) noexcept
    {
        router.mouseInterceptCallback = callback;
    }
    // The main component's tool selection sets and clears it.
    void setCurrentTool(SxTool* tool) override;
    SxTool* getCurrentTool() const override;
    std::vector<juce::MouseEvent> getHeldMouseEvents() const override { return router.getHeldMouseEvents(); }
    // The view's cursor; made as soon as the view is in a window.
    void setViewMouseCursor(juce::MouseCursor::StandardCursorType cursor) override;
    void setViewMouseCursor(const juce::MouseCursor& cursor) override;
    juce::MouseCursor::StandardCursorType getViewCursorType() const noexcept { return cursorType; }
    void repaintView() override { repaint(); }
    void repaintViewArea(const juce::Rectangle<int>& area) override { repaint(area); }
    void setToolDrawingSuppressed(bool suppressed) noexcept { toolDrawingSuppressed = suppressed; }
    bool isToolDrawingSuppressed() const noexcept { return toolDrawingSuppressed; }
    bool isShowingPlaceholder() const noexcept { return startPlaceholder != nullptr; }
    // The rectangle updateImageRegion last repainted (view pixels).
    juce::Rectangle<int> getLastRegionRepainted() const noexcept { return lastRegionRepainted; }

    // "zoomInButton" zooms in, "zoomOutButton" out; other buttons are ignored.
    void buttonClicked(juce::Button* button) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void parentHierarchyChanged() override;
    void timerCallback(int timerId) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    // Timer ids.
    enum TimerIds
    {
        animationTimer = 100
    };

  private:
    void refreshCopy(const juce::Rectangle<int>& area);
    // Offsets after a change from zoom to newZoom that keep the view centre.
    float keptCentreOffset(float offset, float newZoom, int size) const noexcept;
    // Keeps at least 45 pixels of the image inside the view.
    void limitOffsets();
    // Repaint and the tool's cursor after a zoom change.
    void zoomChanged();
    void applyCursor();
    void startAnimation(float targetZoom, float targetX, float targetY);
    void animationStep();

    struct ZoomAnimation
    {
        float startZoom = 1.0f, startX = 0.0f, startY = 0.0f;
        float zoomChange = 0.0f, xChange = 0.0f, yChange = 0.0f;
        float targetZoom = 1.0f;
        std::int64_t startTime = 0;
        bool started = false;
        int elapsed = 0;
        int duration = 400;
    };

    // The background and the images over it, in the displayed rectangle d:
    // copied from the kept picture when it can be, else drawn.
    void paintPicture(juce::Graphics& g, const juce::Rectangle<int>& d);
    void paintBackground(juce::Graphics& g, const juce::Rectangle<int>& d, juce::Colour background) const;
    void paintImages(juce::Graphics& g, const juce::Rectangle<int>& d) const;
    // The background colour of the settings; transparent white by default.
    juce::Colour getBackgroundColour() const;
    // The part of d the kept picture covers (view pixels): all of d, or the
    // part inside the view when all of d would take too much memory.
    juce::Rectangle<int> pictureAreaFor(const juce::Rectangle<int>& d) const;
    // Draws the rows of the kept picture between view rows top and bottom
    // (exclusive) again; whole rows, because the framework's scaling steps
    // along each row from where it starts.
    void redrawPictureRows(const juce::Rectangle<int>& d, int top, int bottom);
    // Redraws the rows of the kept picture that area (pixels, inclusive) of
    // an image of height sourceHeight, stretched over the displayed
    // rectangle, reaches; drops the picture when it was kept for another one.
    void refreshPicture(const SxFloatRect& area, int sourceHeight);
    void paintSelectedLayer(juce::Graphics& g, const juce::Rectangle<int>& d);

    std::unique_ptr<juce::ImageComponent> startPlaceholder;
    // The image shown, and the view's copy of it that paint draws.
    SxHeld<SxImageRgbaBytes> shownImage;
    juce::Image imageCache;
    // The background and the images over it as paint shows them, kept while
    // the displayed size, the images and the background colour stay: a
    // repaint copies it instead of scaling and blending every image again.
    struct KeptPicture
    {
        juce::Image image;
        // What it shows: the displayed rectangle's size, the part of it kept
        // (relative to its corner) and the background colour.
        juce::Point<int> displayedSize;
        juce::Rectangle<int> part;
        juce::Colour background;
        bool valid = false;
    };
    KeptPicture picture;
    SxHeld<SxImageRgbaBytes> overlayImage;
    juce::Image overlayImageCopy;
    SxHeld<SxImageRgbaBytes> overlayAlpha;
    juce::Image overlayAlphaCopy;
    SxHeld<SxImageAlphaByte> maskImage;
    SxHeld<SxImageRgbaBytes> maskTint;
    juce::Image maskTintCopy;
    SxCanvasToolRouter router{*this};
    ZoomAnimation animation;
    juce::MouseCursor::StandardCursorType cursorType = juce::MouseCursor::NormalCursor;
    // Set by the image form of setViewMouseCursor; a standard cursor clears it.
    std::optional<juce::MouseCursor> customCursor;
    juce::Rectangle<int> lastRegionRepainted;
    juce::Point<int> previousSize;
    // The picture was last fitted to the view (not zoomed or panned since):
    // a resize fits it again.
    bool fitted = false;
    float zoom = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
    bool toolDrawingSuppressed = false;
};
