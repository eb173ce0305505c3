/*
 * Shows the painting and lets it be zoomed, panned and worked on with tools. Pictures handed in
 * are held by reference and copied into framework images, and painting reads those copies. Where
 * the painting is scaled or has overlays, the composed result is kept in picture, which the
 * setters mark invalid or redraw by rows. The zoom and the two offsets place everything: painting,
 * point conversions and animation share them. The router gets the mouse events, the zoom changes
 * and the tools' drawing. Image setters that touch the copies take the message manager lock first.
 */
#include "app/GenericAppDocument.h"

#include <cmath>

#include "app/GenericAppComponent.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "tools/SxTool.h"
#include "widgets/EaseComponentAnimator.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"
#include "widgets/SxToolkitClock.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitHost.h"

namespace
{
constexpr int placeholderSize = 273;
// The part of the image a zoom or a pan keeps inside the view, in view pixels.
constexpr float visibleMargin = 45.0f;
constexpr int animationInterval = 30;
constexpr int animationDuration = 400;

// The shadow pieces around the painting, decoded once.
enum ShadowPiece
{
    upperLeft,
    upperRight,
    lowerLeft,
    lowerRight,
    top,
    bottom,
    leftSide,
    rightSide
};
const juce::Image& shadowPiece(ShadowPiece piece)
{
    // In the order of ShadowPiece, whose values index this list: the two must be changed together.
    static const juce::Image pieces[] = {
        sxInterfaceImage("doc_shadow-up-L"),   sxInterfaceImage("doc_shadow-up-R"),
        sxInterfaceImage("doc_shadow-low-L"),  sxInterfaceImage("doc_shadow-low-R"),
        sxInterfaceImage("doc_shadow-cntr-T"), sxInterfaceImage("doc_shadow-cntr-B"),
        sxInterfaceImage("doc_shadow-cntr-L"), sxInterfaceImage("doc_shadow-cntr-R")};
    return pieces[piece];
}

// The frame shadow around the displayed rectangle d, each piece drawn at half
// its pixel size.
void drawFrameShadow(juce::Graphics& g, const juce::Rectangle<int>& d)
{
    // The corners lie inside the painting, so the shadow reaches under its edge and leaves no gap.
    // For a painting at x 100 and 200 wide, l is 105 and r is 296, while its last pixel is 299.
    const int l = d.getX() + 5, t = d.getY() + 5, r = d.getRight() - 1 - 3, b = d.getBottom() - 1 - 3;
    g.setOpacity(0.7f);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    auto half = [](ShadowPiece piece) {
        const juce::Image& image = shadowPiece(piece);
        return juce::Point<int>(image.getWidth() / 2, image.getHeight() / 2);
    };
    auto draw = [&g](ShadowPiece piece, int x, int y, int w, int h) {
        const juce::Image& image = shadowPiece(piece);
        // A tiny painting can turn the side lengths negative: at 8 pixels wide r - l is -1, and
        // the top and bottom pieces are left out.
        if (image.isValid() && w > 0 && h > 0)
            g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight());
    };
    const auto ul = half(upperLeft), ur = half(upperRight), ll = half(lowerLeft), lr = half(lowerRight),
               ct = half(top), cb = half(bottom), cl = half(leftSide), cr = half(rightSide);
    draw(upperLeft, l - ul.x, t - ul.y, ul.x, ul.y);
    draw(upperRight, r, t - ur.y, ur.x, ur.y);
    draw(lowerLeft, l - ll.x, b, ll.x, ll.y);
    draw(lowerRight, r, b, lr.x, lr.y);
    draw(top, l, t - ct.y, r - l, ct.y);
    draw(bottom, l, b, r - l, cb.y);
    draw(leftSide, l - cl.x, t, cl.x, b - t);
    draw(rightSide, r, t, cr.x, b - t);
    // The opacity stays set in the graphics context, so without this the painting drawn next would
    // be faint.
    g.setOpacity(1.0f);
}

// Two by two cells of the checkerboard under the painting (8 x 8 pixels each,
// the light one first) over the grey fill, made once: filling with it tiled
// gives the same pixels as the fill and the checkerboard drawn over the whole
// rectangle, at a fraction of the cost.
const juce::Image& checkerTile()
{
    static const juce::Image tile = [] {
        juce::Image image(juce::Image::ARGB, 16, 16, true);
        juce::Graphics g(image);
        // This fill is opaque and makes the whole tile opaque. redrawPictureRows() counts on that
        // when it paints over old pixels without clearing them.
        g.fillAll(juce::Colour(120, 120, 120));
        g.fillCheckerBoard({0.0f, 0.0f, 16.0f, 16.0f}, 8.0f, 8.0f, juce::Colour::fromFloatRGBA(0.9f, 0.9f, 0.9f, 0.4f),
                           juce::Colour::fromFloatRGBA(0.5f, 0.5f, 0.5f, 0.4f));
        return image;
    }();
    return tile;
}

// Brings a framework copy of source up to date: only area (inclusive; null
// for all) while the copy has the source's size, else a new copy of it all.
// The copy's listeners hear of the change.
void refreshFrameworkCopy(const SxImageRgbaBytes& source, juce::Image& copy, const SxFloatRect* area)
{
    const int w = source.getWidth(), h = source.getHeight();
    if (w <= 0 || h <= 0)
    {
        // A source without pixels leaves an invalid copy, which the paint code takes as nothing to
        // draw.
        copy = {};
        return;
    }
    SxFloatRect rect = SxFloatRect::ofImage(w, h);
    if (copy.isValid() && copy.getWidth() == w && copy.getHeight() == h)
    {
        if (area != nullptr)
        {
            rect = *area;
            // An empty area means nothing changed, so the copy and its listeners are left alone.
            if (rect.isEmptyValue())
                return;
        }
    }
    else
        copy = juce::Image(juce::Image::ARGB, w, h, true);
    source.copyRectToImage(copy, rect, true);
}

// A reference on image in place of the one held (null: none).
template <typename Image>
void holdReference(SxHeld<Image>& held, Image* image)
{
    // Retained before the old one is let go, so that passing the image already held cannot drop
    // its last reference. The reset takes over this reference and adds none.
    if (image != nullptr)
        image->retain();
    held.reset(image);
}
} // namespace

GenericAppDocument::GenericAppDocument()
{
    setName("GenericAppDocument");
    setWantsKeyboardFocus(true);

    startPlaceholder = std::make_unique<juce::ImageComponent>("startPlaceholder");
    startPlaceholder->setImage(sxInterfaceImage("drag-image-here"), juce::RectanglePlacement::stretchToFit);
    startPlaceholder->setSize(placeholderSize, placeholderSize);
    // Clicks on the placeholder fall through to the view.
    startPlaceholder->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*startPlaceholder);
    setDocumentOverlayTarget(this);
}

GenericAppDocument::~GenericAppDocument()
{
    // Another view may have registered itself since; its registration must stay.
    if (getDocumentOverlayTarget() == this)
        setDocumentOverlayTarget(nullptr);
}

//==== Images =============================================================================

void GenericAppDocument::refreshCopy(const juce::Rectangle<int>& area)
{
    if (shownImage == nullptr)
    {
        imageCache = {};
        return;
    }
    const int w = shownImage->getWidth(), h = shownImage->getHeight();
    // The framework rectangle ends after its last pixel and SxFloatRect ends on it: a width of 100
    // from 0 gives a right edge of 99.
    SxFloatRect rect((float)area.getX(), (float)area.getY(), (float)area.getRight() - 1.0f,
                     (float)area.getBottom() - 1.0f);
    if (!imageCache.isValid() || imageCache.getWidth() != w || imageCache.getHeight() != h)
    {
        imageCache = juce::Image(juce::Image::ARGB, juce::jmax(1, w), juce::jmax(1, h), true);
        // A new copy is blank, so the whole image has to be copied whatever area was asked for.
        rect = SxFloatRect::ofImage(w, h);
    }
    shownImage->copyRectToImage(imageCache, rect, true);
    // The composed picture was made from the old pixels.
    picture.valid = false;
}

bool GenericAppDocument::setImage(SxImageRgbaBytes* image)
{
    // Makes the call possible from a worker thread. If that thread is told to stop while it waits,
    // the lock is not gained and the method returns false with nothing changed.
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    setOverlayImage(nullptr);
    // Goes with the first call, even one that passes null, and does not come back.
    startPlaceholder.reset();
    holdReference(shownImage, image);
    if (image != nullptr)
        refreshCopy({0, 0, image->getWidth(), image->getHeight()});
    else
    {
        imageCache = {};
        // Cleared rather than marked invalid, which also frees its memory.
        picture = {};
    }
    repaint();
    return true;
}

void GenericAppDocument::replaceShownImagePointer(SxImageRgbaBytes* image) noexcept
{
    // Swaps the reference alone: the framework copy stays and nothing is repainted. This suits an
    // image with the same size and pixels as the one shown, such as the clone made for a full-size
    // render.
    holdReference(shownImage, image);
}

bool GenericAppDocument::updateImageRegion(const SxFloatRect& region)
{
    if (shownImage == nullptr)
        return true;
    // A preview overlay would hide the freshly rendered region. When none is set this costs next
    // to nothing.
    if (!setOverlayImage(nullptr))
        return false;
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    const int w = shownImage->getWidth(), h = shownImage->getHeight();
    // Edges are inclusive, so the right one stops at w - 1. A region wholly outside the image ends
    // up with its left beyond its right, and the copy step is skipped.
    const SxFloatRect clipped(juce::jmax(0.0f, region.left), juce::jmax(0.0f, region.top),
                              juce::jmin((float)(w - 1), region.right), juce::jmin((float)(h - 1), region.bottom));
    if (clipped.left <= clipped.right && clipped.top <= clipped.bottom)
    {
        if (imageCache.getWidth() != w || imageCache.getHeight() != h)
            refreshCopy({0, 0, w, h});
        else
        {
            SxFloatRect rect = clipped;
            shownImage->copyRectToImage(imageCache, rect, true);
            // Renews just the affected rows of the composed picture, which keeps small edits quick
            // on a zoomed painting.
            refreshPicture(clipped, h);
        }
    }
    // Turns the region into view pixels, rounded outwards. The added 1 makes the inclusive right
    // edge exclusive: at zoom 2 and offset 10, columns 3 to 6 run from 3 * 2 + 10 = 16 to 7 * 2 +
    // 10 = 24, a width of 8.
    const float x0 = std::floor(region.left) * zoom + offsetX;
    const float y0 = std::floor(region.top) * zoom + offsetY;
    const float x1 = std::ceil(std::ceil(region.right + 1.0f) * zoom + offsetX);
    const float y1 = std::ceil(std::ceil(region.bottom + 1.0f) * zoom + offsetY);
    lastRegionRepainted = {(int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0)};
    repaint(lastRegionRepainted);
    // Paints now instead of waiting for the message loop, so a series of small updates shows as it
    // happens.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
    return true;
}

//==== Overlays ============================================================================

bool GenericAppDocument::setOverlayImage(SxImageRgbaBytes* image)
{
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    if (image == nullptr)
    {
        // Nothing to take away, so no repaint; updateImageRegion() comes through here on every
        // update.
        if (overlayImage == nullptr)
            return true;
        overlayImage.reset();
        overlayImageCopy = {};
        picture.valid = false;
        repaint();
        return true;
    }
    if (image != overlayImage.get())
        holdReference(overlayImage, image);
    // Copied even if the same image is passed again, since its pixels may have changed.
    refreshFrameworkCopy(*image, overlayImageCopy, nullptr);
    picture.valid = false;
    repaint();
    return true;
}

bool GenericAppDocument::setOverlayAlpha(SxImageRgbaBytes* image, const SxFloatRect* region)
{
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    if (image == nullptr)
    {
        if (overlayAlpha == nullptr)
            return true;
        overlayAlpha.reset();
        overlayAlphaCopy = {};
        picture.valid = false;
    }
    else if (image == overlayAlpha.get() && region != nullptr && overlayAlphaCopy.isValid() &&
             overlayAlphaCopy.getWidth() == image->getWidth() && overlayAlphaCopy.getHeight() == image->getHeight())
    {
        // The quick path, for the image already held with a copy of matching size: just the region
        // is copied and its rows are redrawn. Any other case copies the whole image and marks the
        // composed picture invalid.
        refreshFrameworkCopy(*image, overlayAlphaCopy, region);
        refreshPicture(*region, image->getHeight());
    }
    else
    {
        if (image != overlayAlpha.get())
            holdReference(overlayAlpha, image);
        refreshFrameworkCopy(*image, overlayAlphaCopy, nullptr);
        picture.valid = false;
    }
    repaint();
    return true;
}

bool GenericAppDocument::setMaskImage(SxImageAlphaByte* mask, const SxFloatRect* region)
{
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    if (mask == nullptr)
    {
        maskImage.reset();
        maskTint.reset();
        maskTintCopy = {};
        picture.valid = false;
        repaint();
        return true;
    }
    const int w = mask->getWidth(), h = mask->getHeight();
    auto tintAll = [this, mask] {
        // Cleared before the fill so that no tint from an earlier mask is left behind.
        maskTint->clear();
        maskTint->fillColourThroughMask(maskTintColour(), mask);
        refreshFrameworkCopy(*maskTint, maskTintCopy, nullptr);
        picture.valid = false;
    };
    if (mask != maskImage.get())
    {
        // The tint buffer is reused for a new mask of the same size and made again just when the
        // size differs.
        if (maskTint != nullptr && (maskTint->getWidth() != w || maskTint->getHeight() != h))
            maskTint.reset();
        if (maskTint == nullptr)
            maskTint.reset(new SxImageRgbaBytes(w, h));
        holdReference(maskImage, mask);
        tintAll();
    }
    else if (maskTintCopy.isValid() && maskTintCopy.getWidth() == w && maskTintCopy.getHeight() == h)
    {
        SxFloatRect area = region != nullptr ? *region : SxFloatRect::ofImage(w, h);
        // Clipped to the mask first. If nothing is left, the tint stays as it was.
        area.clipTo(SxFloatRect::ofImage(w, h));
        if (!area.isEmptyValue() && area.left <= area.right && area.top <= area.bottom)
        {
            // The same clear and fill as for the whole mask, limited to the area, so both ways
            // give the same tint.
            maskTint->clearRect(area);
            maskTint->fillColourThroughMask(maskTintColour(), mask, &area);
            maskTint->copyRectToImage(maskTintCopy, area, true);
            refreshPicture(area, h);
        }
    }
    else
        tintAll();
    repaint();
    return true;
}

//==== Geometry ============================================================================

SxFloatRect GenericAppDocument::getImageBounds() const
{
    if (shownImage == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return SxFloatRect::ofImage(shownImage->getWidth(), shownImage->getHeight());
}

namespace
{
// The image's inclusive rectangle fitted, aspect kept and centred, into the
// zoomed rectangle, in integers; before the offsets.
juce::Rectangle<int> fittedRectangle(int w, int h, float zoom)
{
    // Works with spans, last pixel minus first. An image of 101 x 51 at zoom 2 has spans 100 and
    // 50 in a box of 201 and 101; the height becomes 50 * 201 / 100 = 100, which fits, and the
    // result is 202 x 101 at 0, 0.
    const int spanW = w - 1, spanH = h - 1;
    const int boxW = (int)((float)w * zoom) - 1, boxH = (int)((float)h * zoom) - 1;
    int fitW = boxW, fitH = boxH;
    // An image one pixel wide or high has a span of 0 and would divide by it, so it just fills the
    // box.
    if (spanW > 0 && spanH > 0)
    {
        // The products are taken in 64 bits, as a large image at a high zoom would overflow an
        // int.
        if ((juce::int64)spanH * boxW / spanW <= boxH)
            fitH = (int)((juce::int64)spanH * boxW / spanW);
        else
            fitW = (int)((juce::int64)spanW * boxH / spanH);
    }
    const int left = (boxW - fitW) / 2, top = (boxH - fitH) / 2;
    // Inclusive right and bottom: the rectangle is one larger than the span.
    return {left, top, fitW + 1, fitH + 1};
}
} // namespace

SxFloatRect GenericAppDocument::getImageBoundsInView() const
{
    if (shownImage == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const auto d = fittedRectangle(shownImage->getWidth(), shownImage->getHeight(), zoom);
    // Inclusive edges with the fraction of the offsets kept, unlike getDisplayedRectangle().
    return {(float)d.getX() + offsetX, (float)d.getY() + offsetY, (float)(d.getRight() - 1) + offsetX,
            (float)(d.getBottom() - 1) + offsetY};
}

juce::Rectangle<int> GenericAppDocument::getDisplayedRectangle() const
{
    if (shownImage == nullptr)
        return {};
    // The casts cut the offsets toward zero, 10.7 to 10 and -10.7 to -10, so the painting is drawn
    // on whole pixels.
    return fittedRectangle(shownImage->getWidth(), shownImage->getHeight(), zoom)
        .translated((int)offsetX, (int)offsetY);
}

int GenericAppDocument::getImageWidth() const
{
    return shownImage != nullptr ? shownImage->getWidth() : 0;
}

int GenericAppDocument::getImageHeight() const
{
    return shownImage != nullptr ? shownImage->getHeight() : 0;
}

void GenericAppDocument::setZoomAndOffset(float newZoom, juce::Point<float> offset)
{
    // Takes both values as they come, without limits and without telling the router. The zoom must
    // not be 0, because the point conversions divide by it.
    fitted = false;
    zoom = newZoom;
    offsetX = offset.x;
    offsetY = offset.y;
    repaint();
}

juce::Point<float> GenericAppDocument::viewToImagePoint(juce::Point<float> viewPoint) const
{
    // The exact reverse of imageToViewPoint(): at zoom 2 and offset 10, view 30 gives 15 - 5 = 10,
    // and 10 * 2 + 10 leads back to 30.
    return {viewPoint.x / zoom - offsetX / zoom, viewPoint.y / zoom - offsetY / zoom};
}

juce::Point<float> GenericAppDocument::imageToViewPoint(juce::Point<float> imagePoint) const
{
    return {imagePoint.x * zoom + offsetX, imagePoint.y * zoom + offsetY};
}

SxStrokePoint GenericAppDocument::imageToViewPoint(const SxStrokePoint& imagePoint) const
{
    // Copied first so that whatever else the stroke point carries goes along unchanged.
    SxStrokePoint p = imagePoint;
    p.x = imagePoint.x * zoom + offsetX;
    p.y = imagePoint.y * zoom + offsetY;
    return p;
}

SxStrokePoint GenericAppDocument::viewToImagePoint(const SxStrokePoint& viewPoint) const
{
    SxStrokePoint p = viewPoint;
    p.x = viewPoint.x / zoom - offsetX / zoom;
    p.y = viewPoint.y / zoom - offsetY / zoom;
    return p;
}

//==== Zoom and pan ===========================================================================

float GenericAppDocument::zoomInStep(float z) noexcept
{
    // Gives the next step above z: 0.6 leads to 0.75 and 1 to 2. From 4 on the answer is 8, and
    // below 0.125 it is 0.125.
    if (z >= 4.0f)
        return 8.0f;
    if (z >= 2.0f)
        return 4.0f;
    if (z >= 1.0f)
        return 2.0f;
    if (z >= 0.75f)
        return 1.0f;
    if (z >= 0.5f)
        return 0.75f;
    if (z >= 0.25f)
        return 0.5f;
    if (z >= 0.125f)
        return 0.25f;
    return 0.125f;
}

float GenericAppDocument::zoomOutStep(float z) noexcept
{
    // Gives the next step below z: 3 leads to 2 and 1 to 0.75. At 0.25 and under the answer stays
    // 0.125.
    if (z <= 0.25f)
        return 0.125f;
    if (z <= 0.5f)
        return 0.25f;
    if (z <= 0.75f)
        return 0.5f;
    if (z <= 1.0f)
        return 0.75f;
    if (z <= 2.0f)
        return 1.0f;
    if (z <= 4.0f)
        return 2.0f;
    if (z <= 8.0f)
        return 4.0f;
    if (z <= 16.0f)
        return 8.0f;
    return 16.0f;
}

float GenericAppDocument::keptCentreOffset(float offset, float newZoom, int size) const noexcept
{
    const float half = (float)size / 2.0f;
    // Keeps the image point at the middle of the view where it is. With a size of 400, offset 50
    // and zoom going from 1 to 2, the result is (50 - 200) * 2 + 200 = -100; image point 150 lies
    // at view 200 both before and after.
    return (offset - half) / zoom * newZoom + half;
}

SxStrokePoint GenericAppDocument::getOffsetForZoom(float newZoom) const
{
    return {keptCentreOffset(offsetX, newZoom, getWidth()), keptCentreOffset(offsetY, newZoom, getHeight())};
}

void GenericAppDocument::limitOffsets()
{
    const float w = (float)getWidth(), h = (float)getHeight();
    const float iw = (float)getImageWidth() * zoom, ih = (float)getImageHeight() * zoom;
    // Keeps a strip of the image within reach. In a view 800 wide offsetX ends at 755 at most; an
    // image 300 wide on screen can go no further left than 45 - 300 = -255.
    if (offsetX >= w - visibleMargin)
        offsetX = w - visibleMargin;
    if (iw + offsetX <= visibleMargin)
        offsetX = visibleMargin - iw;
    if (offsetY >= h - visibleMargin)
        offsetY = h - visibleMargin;
    if (ih + offsetY <= visibleMargin)
        offsetY = visibleMargin - ih;
}

void GenericAppDocument::zoomChanged()
{
    // The methods that change the zoom set the offsets first and call this afterwards, so the
    // router sees the finished position.
    router.zoomChanged();
}

void GenericAppDocument::zoomIn()
{
    fitted = false;
    // Has to be worked out while zoom still holds the old value, which keptCentreOffset() divides
    // by.
    const SxStrokePoint kept = getOffsetForZoom(zoomInStep(zoom));
    zoom = zoomInStep(zoom);
    offsetX = kept.x;
    offsetY = kept.y;
    zoomChanged();
}

void GenericAppDocument::zoomOut()
{
    fitted = false;
    const SxStrokePoint kept = getOffsetForZoom(zoomOutStep(zoom));
    zoom = zoomOutStep(zoom);
    offsetX = kept.x;
    offsetY = kept.y;
    zoomChanged();
}

void GenericAppDocument::setZoom(float newZoom, bool animate)
{
    if (shownImage == nullptr)
        return;
    fitted = false;
    // Goes to the step above the value passed, not to the value itself: 0.75 leads to 1 and 1 to
    // 2. setZoomExactly() takes a value as it is.
    const float target = zoomInStep(newZoom);
    if (animate)
    {
        // The animated way ends with the image centred in the view; the direct way keeps the point
        // at the view's centre instead.
        startAnimation(target, ((float)getWidth() - (float)getImageWidth() * target) / 2.0f,
                       ((float)getHeight() - (float)getImageHeight() * target) / 2.0f);
        return;
    }
    setZoomExactly(target);
}

void GenericAppDocument::setZoomExactly(float newZoom)
{
    // Written as a negated comparison so that NaN is turned away as well as 0 and negative values.
    if (shownImage == nullptr || !(newZoom > 0.0f) || !std::isfinite(newZoom))
        return;
    fitted = false;
    const SxStrokePoint kept = getOffsetForZoom(newZoom);
    zoom = newZoom;
    offsetX = kept.x;
    offsetY = kept.y;
    // Comes after the new zoom is set, because the limits depend on the image's size on screen.
    limitOffsets();
    zoomChanged();
}

void GenericAppDocument::zoomAroundPoint(float newZoom, const SxStrokePoint& viewPoint, bool animate)
{
    if (!animate)
    {
        setZoom(newZoom, false);
        return;
    }
    if (shownImage == nullptr || !(newZoom > 0.0f) || !std::isfinite(newZoom))
        return;
    fitted = false;
    const SxStrokePoint kept = getOffsetForZoom(newZoom);
    // Moves the point toward the middle of the view. Going from zoom 1 to 2 the factor is 1: in a
    // view 800 wide, a point at 300 would land at 200 with the centre kept, and the shift of 100
    // puts it back at 300.
    const float factor = newZoom / zoom * 0.5f;
    startAnimation(newZoom, kept.x + factor * ((float)(getWidth() / 2) - viewPoint.x),
                   kept.y + factor * ((float)(getHeight() / 2) - viewPoint.y));
}

void GenericAppDocument::fitToWindow(bool animate)
{
    if (shownImage == nullptr)
        return;
    const float w = (float)shownImage->getWidth(), h = (float)shownImage->getHeight();
    // The tighter side decides, with a twentieth of the view left free. An image of 2000 x 1000 in
    // a view of 1000 x 800 gives 0.475 and 0.76, so 0.475 is used, and the offsets become 25 and
    // 162.5.
    const float fit = juce::jmin(0.95f * (float)getWidth() / w, 0.95f * (float)getHeight() / h);
    const float x = ((float)getWidth() - w * fit) / 2.0f;
    const float y = ((float)getHeight() - h * fit) / 2.0f;
    if (animate)
    {
        startAnimation(fit, x, y);
        // Set although the animation is still under way: a resize in the meantime then stops it
        // and fits the picture directly.
        fitted = true;
        return;
    }
    zoom = fit;
    offsetX = x;
    offsetY = y;
    zoomChanged();
    fitted = true;
}

void GenericAppDocument::showActualSize()
{
    if (shownImage == nullptr)
        return;
    fitted = false;
    zoom = 1.0f;
    offsetX = ((float)getWidth() - (float)shownImage->getWidth()) / 2.0f;
    offsetY = ((float)getHeight() - (float)shownImage->getHeight()) / 2.0f;
    zoomChanged();
}

void GenericAppDocument::panBy(float dx, float dy)
{
    // The parameters are copies, so the caller does not see which direction was stopped;
    // panByLimited() tells it.
    panByLimited(dx, dy);
}

// Moves the image and reports back through dx and dy, which are set to 0 in a direction where the
// image met its limit.
void GenericAppDocument::panByLimited(float& dx, float& dy)
{
    if (shownImage == nullptr)
        return;
    const float w = (float)getWidth(), h = (float)getHeight();
    const float iw = (float)getImageWidth() * zoom, ih = (float)getImageHeight() * zoom;
    // In a view 800 wide the limit is 755. From offsetX 740 a dx of 30 would reach 770, so the
    // image is put at 755 and dx becomes 0.
    if (dx + offsetX >= w - visibleMargin)
    {
        dx = 0.0f;
        offsetX = w - visibleMargin;
    }
    if (iw + dx + offsetX <= visibleMargin)
    {
        dx = 0.0f;
        offsetX = visibleMargin - iw;
    }
    if (dy + offsetY >= h - visibleMargin)
    {
        dy = 0.0f;
        offsetY = h - visibleMargin;
    }
    if (ih + dy + offsetY <= visibleMargin)
    {
        dy = 0.0f;
        offsetY = visibleMargin - ih;
    }
    offsetX += dx;
    offsetY += dy;
    // A pan that moved nothing leaves a fitted picture fitted.
    if (dx != 0.0f || dy != 0.0f)
        fitted = false;
    repaint();
}

void GenericAppDocument::startAnimation(float targetZoom, float targetX, float targetY)
{
    // Starts from the position shown now, so a new animation can take over from a running one
    // without a jump.
    animation.startZoom = zoom;
    animation.startX = offsetX;
    animation.startY = offsetY;
    animation.zoomChange = targetZoom - zoom;
    animation.xChange = targetX - offsetX;
    animation.yChange = targetY - offsetY;
    animation.targetZoom = targetZoom;
    animation.startTime = 0;
    animation.started = false;
    animation.elapsed = 0;
    animation.duration = animationDuration;
    startTimer(animationTimer, animationInterval);
}

void GenericAppDocument::animationStep()
{
    // The timer is used for one step at a time and started again at the end, so slow steps do not
    // follow each other without a pause.
    stopTimer(animationTimer);
    const std::int64_t now = SxToolkitClock::now();
    if (!animation.started)
    {
        animation.started = true;
        // Time counts from the first step rather than from startAnimation(), so a delay before it
        // does not shorten the movement.
        animation.startTime = now;
    }
    // Kept between 0 and the duration, so a late step ends exactly on the target and a clock set
    // back cannot give a negative time.
    animation.elapsed = (int)juce::jlimit<std::int64_t>(0, animation.duration, now - animation.startTime);
    const auto t = (float)animation.elapsed, d = (float)animation.duration;
    const bool last = animation.elapsed >= animation.duration;
    // Sine out; the last step lands on the target itself.
    zoom = last ? animation.targetZoom : computeEasing(1, t, animation.startZoom, animation.zoomChange, d);
    // Offsets are cut to whole pixels in every step, the last one included.
    offsetX = std::trunc(computeEasing(1, t, animation.startX, animation.xChange, d));
    offsetY = std::trunc(computeEasing(1, t, animation.startY, animation.yChange, d));
    zoomChanged();
    if (!last)
        startTimer(animationTimer, animationInterval);
}

SxRgbaPixel GenericAppDocument::getPixelColourAtViewPoint(juce::Point<float> viewPoint) const
{
    if (shownImage == nullptr)
        return {};
    const auto p = viewToImagePoint(viewPoint);
    // Checked before the casts, which would turn -0.5 into 0 and give the edge pixel for a point
    // outside.
    if (p.x < 0.0f || p.y < 0.0f || p.x >= (float)shownImage->getWidth() || p.y >= (float)shownImage->getHeight())
        return {};
    return shownImage->getPixel((int)p.x, (int)p.y);
}

//==== Framework ============================================================================

void GenericAppDocument::resized()
{
    if (fitted && shownImage != nullptr && !getLocalBounds().isEmpty())
    {
        // A fitted picture fits the space the view has now (the side panels
        // slid in or out, the window was resized).
        stopTimer(animationTimer);
        fitToWindow(false);
    }
    else if (previousSize.x != 0 || previousSize.y != 0)
    {
        // Half of the growth on each side keeps the same image point in the middle: from 800 to
        // 900 wide the offset grows by 50. The first sizing is left out, as there is no earlier
        // size to compare with.
        offsetX += (float)(getWidth() - previousSize.x) / 2.0f;
        offsetY += (float)(getHeight() - previousSize.y) / 2.0f;
    }
    previousSize = {getWidth(), getHeight()};
    if (startPlaceholder != nullptr)
        startPlaceholder->setTopLeftPosition(getWidth() / 2 - placeholderSize / 2,
                                             getHeight() / 2 - placeholderSize / 2);
}

void GenericAppDocument::timerCallback(int timerId)
{
    if (timerId == animationTimer)
        animationStep();
    else
        stopTimer(timerId);
}

void GenericAppDocument::setCurrentTool(SxTool* tool)
{
    router.currentTool = tool;
}

SxTool* GenericAppDocument::getCurrentTool() const
{
    return router.currentTool.getComponent();
}

void GenericAppDocument::setViewMouseCursor(juce::MouseCursor::StandardCursorType cursor)
{
    cursorType = cursor;
    // applyCursor() prefers a custom cursor, so an old one has to go before the standard one can
    // show.
    customCursor.reset();
    applyCursor();
}

void GenericAppDocument::setViewMouseCursor(const juce::MouseCursor& cursor)
{
    cursorType = juce::MouseCursor::NormalCursor;
    customCursor = cursor;
    applyCursor();
}

void GenericAppDocument::applyCursor()
{
    // Any cursor but the normal one is a platform cursor, which opens the
    // display: it is made once the view is in a window.
    if (customCursor.has_value())
    {
        // Without a window the cursor just stays stored; parentHierarchyChanged() applies it
        // later.
        if (getPeer() != nullptr)
            setMouseCursor(*customCursor);
    }
    else if (cursorType == juce::MouseCursor::NormalCursor || getPeer() != nullptr)
        setMouseCursor(juce::MouseCursor(cursorType));
}

void GenericAppDocument::parentHierarchyChanged()
{
    applyCursor();
}

void GenericAppDocument::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;
    // The buttons are known by their names, so renaming one cuts it off from its action.
    if (button->getName() == "zoomInButton")
        zoomIn();
    else if (button->getName() == "zoomOutButton")
        zoomOut();
}

juce::Colour GenericAppDocument::getBackgroundColour() const
{
    // These defaults hold when there is no host or no settings. With alpha 0 the colour comes out
    // transparent and the checkerboard stays visible.
    int red = 255, green = 255, blue = 255, alpha = 0;
    if (auto* host = SxToolkitHost::getInstance())
        if (auto* settings = host->getSettings())
        {
            red = settings->getIntValue("backgroundColor.red", 255);
            green = settings->getIntValue("backgroundColor.green", 255);
            blue = settings->getIntValue("backgroundColor.blue", 255);
            alpha = settings->getIntValue("backgroundColor.alpha", 0);
        }
    if (alpha <= 0)
        return juce::Colours::transparentWhite;
    return juce::Colour::fromFloatRGBA((float)red / 255.0f, (float)green / 255.0f, (float)blue / 255.0f,
                                       (float)alpha / 255.0f);
}

void GenericAppDocument::paintBackground(juce::Graphics& g, const juce::Rectangle<int>& d,
                                         juce::Colour background) const
{
    const juce::Graphics::ScopedSaveState state(g);
    // The tiles start at the painting's corner, so the pattern moves along with it when it is
    // panned.
    g.setTiledImageFill(checkerTile(), d.getX(), d.getY(), 1.0f);
    g.fillRect(d);
    if (background.getAlpha() == 0)
        return; // nothing to cover the checkerboard with
    g.setColour(background);
    g.fillRect(d);
}

void GenericAppDocument::paintImages(juce::Graphics& g, const juce::Rectangle<int>& d) const
{
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    auto drawInto = [&g, &d](const juce::Image& image) {
        g.drawImage(image, d.getX(), d.getY(), d.getWidth(), d.getHeight(), 0, 0, image.getWidth(),
                    image.getHeight());
    };
    // The overlay image stands in for the painting, while the alpha overlay and the mask tint are
    // laid over whichever was drawn, in that order.
    drawInto(overlayImageCopy.isValid() ? overlayImageCopy : imageCache);
    if (overlayAlphaCopy.isValid())
        drawInto(overlayAlphaCopy);
    if (maskTintCopy.isValid())
        drawInto(maskTintCopy);
}

namespace
{
// The largest picture the view keeps of a zoomed-in painting (64 MB); past
// it only the part inside the view is kept.
constexpr juce::int64 maxKeptPicturePixels = 4096 * 4096;
} // namespace

juce::Rectangle<int> GenericAppDocument::pictureAreaFor(const juce::Rectangle<int>& d) const
{
    // The product is taken in 64 bits. An image of 2000 x 1500 at zoom 4 covers 48 million pixels,
    // above the limit of about 16.8 million, so just the part inside the view is kept.
    if ((juce::int64)d.getWidth() * d.getHeight() <= maxKeptPicturePixels)
        return d;
    return d.getIntersection(getLocalBounds());
}

void GenericAppDocument::redrawPictureRows(const juce::Rectangle<int>& d, int top, int bottom)
{
    const juce::Rectangle<int> area = pictureAreaFor(d);
    const auto rows = juce::Rectangle<int>(area.getX(), top, area.getWidth(), bottom - top).getIntersection(area);
    if (rows.isEmpty())
        return;
    juce::Graphics g(picture.image);
    // The kept image begins at the area's corner. With the origin shifted, the drawing below can
    // use view coordinates, and the clip confines it to the rows asked for.
    g.setOrigin(-area.getPosition());
    g.reduceClipRegion(rows);
    // The background is opaque: what lay under it does not show.
    paintBackground(g, d, picture.background);
    paintImages(g, d);
}

void GenericAppDocument::refreshPicture(const SxFloatRect& area, int sourceHeight)
{
    if (!picture.valid || sourceHeight <= 0)
        return;
    const juce::Rectangle<int> d = getDisplayedRectangle();
    const juce::Rectangle<int> kept = pictureAreaFor(d);
    // The kept picture belongs to another size or part of the painting, so redrawing a few rows
    // would mix the two. It is marked invalid, and the next paint makes it whole.
    if (picture.displayedSize != juce::Point<int>(d.getWidth(), d.getHeight()) ||
        picture.part != kept - d.getPosition())
    {
        picture.valid = false;
        return;
    }
    // The rows of the area's pixels and of the neighbours the scaling reads.
    const float sy = (float)d.getHeight() / (float)sourceHeight;
    // At a scale of 2, rows 10 to 12 give floor(9 * 2) - 1 = 17 and ceil(14 * 2) + 1 = 29.
    // redrawPictureRows() cuts off what lies beyond the kept area.
    const int y0 = (int)std::floor((area.top - 1.0f) * sy) - 1;
    const int y1 = (int)std::ceil((area.bottom + 2.0f) * sy) + 1;
    redrawPictureRows(d, d.getY() + y0, d.getY() + y1);
}

void GenericAppDocument::paintPicture(juce::Graphics& g, const juce::Rectangle<int>& d)
{
    const juce::Colour background = getBackgroundColour();
    // Animation steps change the size every time, and a scaled context scales
    // the picture once more: those draw everything directly. So does a
    // painting shown at its size with nothing over it, which costs no more.
    const bool scaled = d.getWidth() != imageCache.getWidth() || d.getHeight() != imageCache.getHeight();
    const bool overlaid = overlayImageCopy.isValid() || overlayAlphaCopy.isValid() || maskTintCopy.isValid();
    if (isAnimating() || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f || d.isEmpty() ||
        !(scaled || overlaid))
    {
        // Lets go of the kept image, which would be out of date by the time it could be used
        // again.
        picture = {};
        paintBackground(g, d, background);
        paintImages(g, d);
        return;
    }
    const juce::Rectangle<int> area = pictureAreaFor(d);
    if (area.isEmpty())
        return;
    const juce::Point<int> size(d.getWidth(), d.getHeight());
    // The part is measured from the painting's corner, so panning a painting that is kept whole
    // changes nothing here and costs one image draw. Where just the visible part is kept, panning
    // changes the part and has it drawn anew.
    if (!picture.valid || picture.displayedSize != size || picture.part != area - d.getPosition() ||
        picture.background != background)
    {
        if (picture.image.getWidth() != area.getWidth() || picture.image.getHeight() != area.getHeight())
            picture.image = {}; // the old one goes before the new one is made
        // Left uncleared, since the full redraw below covers each pixel with the opaque
        // background. An image of the right size is used again.
        if (!picture.image.isValid())
            picture.image = juce::Image(juce::Image::ARGB, area.getWidth(), area.getHeight(), false);
        picture.displayedSize = size;
        picture.part = area - d.getPosition();
        picture.background = background;
        picture.valid = true;
        redrawPictureRows(d, area.getY(), area.getBottom());
    }
    g.drawImageAt(picture.image, area.getX(), area.getY());
}

void GenericAppDocument::paintSelectedLayer(juce::Graphics& g, const juce::Rectangle<int>& d)
{
    auto* component = GenericAppComponent::getInstance();
    auto* document = component != nullptr ? component->getDocument() : nullptr;
    if (document == nullptr)
        return;
    const std::vector<Layer*> selected = document->getLayerManager().getSelectedLayers();
    // With none or several layers selected nothing is drawn. The last rectangle is the view with
    // inclusive edges, hence the - 1.
    if (selected.size() == 1 && selected.front() != nullptr)
        selected.front()->paintOnCanvas(g, this, d.toFloat(), {0, 0, getWidth() - 1, getHeight() - 1});
}

void GenericAppDocument::paint(juce::Graphics& g)
{
    if (shownImage == nullptr || !imageCache.isValid())
        return;
    // The order decides what covers what: the tools' underlay, the shadow, the painting, the
    // selected layer's drawing, and the tools' overlay on top. The suppressed flag goes to both
    // router calls.
    router.paintUnderlay(g, toolDrawingSuppressed);
    const juce::Rectangle<int> d = getDisplayedRectangle();
    drawFrameShadow(g, d);
    paintPicture(g, d);
    paintSelectedLayer(g, d);
    const SxFloatRect area((float)d.getX(), (float)d.getY(), (float)(d.getRight() - 1), (float)(d.getBottom() - 1));
    router.paintOverlay(g, area, toolDrawingSuppressed);
}

void GenericAppDocument::mouseDown(const juce::MouseEvent& e)
{
    // The position is made relative to this view first, as an event may come from another
    // component. The other mouse methods do the same, so the router gets view coordinates
    // throughout.
    router.mouseDown(e.getEventRelativeTo(this));
}

void GenericAppDocument::mouseDrag(const juce::MouseEvent& e)
{
    router.mouseDrag(e.getEventRelativeTo(this));
}

void GenericAppDocument::mouseUp(const juce::MouseEvent& e)
{
    router.mouseUp(e.getEventRelativeTo(this));
}

void GenericAppDocument::mouseMove(const juce::MouseEvent& e)
{
    router.mouseMove(e.getEventRelativeTo(this));
}

void GenericAppDocument::mouseEnter(const juce::MouseEvent& e)
{
    router.mouseEnter(e.getEventRelativeTo(this));
}

void GenericAppDocument::mouseExit(const juce::MouseEvent& e)
{
    router.mouseExit(e.getEventRelativeTo(this));
}
