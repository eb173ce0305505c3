#include "app/GenericAppDocument.h"

#include <cmath>

#include "image/SxImageRgbaBytes.h"
#include "widgets/GenericAppDocumentMouseInterceptCallback.h"
#include "widgets/SxInterfaceImages.h"
#include "widgets/SxToolkitHost.h"

namespace
{
GenericAppDocument* viewInstance = nullptr;
constexpr int placeholderSize = 273;

// The shadow pieces around the painting, drawn at half their pixel size.
void drawFrameShadow(juce::Graphics& g, const juce::Rectangle<int>& d)
{
    const int l = d.getX() + 5, t = d.getY() + 5, r = d.getRight() - 1 - 3, b = d.getBottom() - 1 - 3;
    g.setOpacity(0.7f);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    auto piece = [&g](const char* name, int x, int y, int w, int h) {
        const juce::Image image = sxInterfaceImage(name);
        if (image.isValid() && w > 0 && h > 0)
            g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight());
    };
    auto half = [](const char* name) {
        const juce::Image image = sxInterfaceImage(name);
        return juce::Point<int>(image.getWidth() / 2, image.getHeight() / 2);
    };
    const auto ul = half("doc_shadow-up-L"), ur = half("doc_shadow-up-R"), ll = half("doc_shadow-low-L"),
               lr = half("doc_shadow-low-R"), ct = half("doc_shadow-cntr-T"), cb = half("doc_shadow-cntr-B"),
               cl = half("doc_shadow-cntr-L"), cr = half("doc_shadow-cntr-R");
    piece("doc_shadow-up-L", l - ul.x, t - ul.y, ul.x, ul.y);
    piece("doc_shadow-up-R", r, t - ur.y, ur.x, ur.y);
    piece("doc_shadow-low-L", l - ll.x, b, ll.x, ll.y);
    piece("doc_shadow-low-R", r, b, lr.x, lr.y);
    piece("doc_shadow-cntr-T", l, t - ct.y, r - l, ct.y);
    piece("doc_shadow-cntr-B", l, b, r - l, cb.y);
    piece("doc_shadow-cntr-L", l - cl.x, t, cl.x, b - t);
    piece("doc_shadow-cntr-R", r, t, cr.x, b - t);
    g.setOpacity(1.0f);
}
} // namespace

GenericAppDocument::GenericAppDocument()
{
    setName("GenericAppDocument");
    viewInstance = this;
    setWantsKeyboardFocus(true);

    startPlaceholder = std::make_unique<juce::ImageComponent>("startPlaceholder");
    startPlaceholder->setImage(sxInterfaceImage("drag-image-here"), juce::RectanglePlacement::stretchToFit);
    startPlaceholder->setSize(placeholderSize, placeholderSize);
    startPlaceholder->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*startPlaceholder);
}

GenericAppDocument::~GenericAppDocument()
{
    if (viewInstance == this)
        viewInstance = nullptr;
}

GenericAppDocument* GenericAppDocument::getInstance() noexcept
{
    return viewInstance;
}

//==== Images =============================================================================

void GenericAppDocument::refreshCopy(const juce::Rectangle<int>& area)
{
    if (workingImage == nullptr)
    {
        imageCache = {};
        return;
    }
    const int w = workingImage->getWidth(), h = workingImage->getHeight();
    SxFloatRect rect((float)area.getX(), (float)area.getY(), (float)area.getRight() - 1.0f,
                     (float)area.getBottom() - 1.0f);
    if (!imageCache.isValid() || imageCache.getWidth() != w || imageCache.getHeight() != h)
    {
        imageCache = juce::Image(juce::Image::ARGB, juce::jmax(1, w), juce::jmax(1, h), true);
        rect = SxFloatRect::ofImage(w, h);
    }
    workingImage->copyRectToImage(imageCache, rect, true);
}

bool GenericAppDocument::setImage(SxImageRgbaBytes* image)
{
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    startPlaceholder.reset();
    workingImage = image;
    if (image != nullptr)
        refreshCopy({0, 0, image->getWidth(), image->getHeight()});
    else
        imageCache = {};
    repaint();
    return true;
}

bool GenericAppDocument::updateImageRegion(const SxFloatRect& region)
{
    if (workingImage == nullptr)
        return true;
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return false;
    const int w = workingImage->getWidth(), h = workingImage->getHeight();
    const SxFloatRect clipped(juce::jmax(0.0f, region.left), juce::jmax(0.0f, region.top),
                              juce::jmin((float)(w - 1), region.right), juce::jmin((float)(h - 1), region.bottom));
    if (clipped.left <= clipped.right && clipped.top <= clipped.bottom)
    {
        if (imageCache.getWidth() != w || imageCache.getHeight() != h)
            refreshCopy({0, 0, w, h});
        else
        {
            SxFloatRect rect = clipped;
            workingImage->copyRectToImage(imageCache, rect, true);
        }
    }
    const float x0 = std::floor(region.left) * zoom + offsetX;
    const float y0 = std::floor(region.top) * zoom + offsetY;
    const float x1 = std::ceil(std::ceil(region.right + 1.0f) * zoom + offsetX);
    const float y1 = std::ceil(std::ceil(region.bottom + 1.0f) * zoom + offsetY);
    lastRegionRepainted = {(int)x0, (int)y0, (int)(x1 - x0), (int)(y1 - y0)};
    repaint(lastRegionRepainted);
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
    return true;
}

//==== Geometry ============================================================================

SxFloatRect GenericAppDocument::getImageBounds() const
{
    if (workingImage == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return SxFloatRect::ofImage(workingImage->getWidth(), workingImage->getHeight());
}

namespace
{
// The image's inclusive rectangle fitted, aspect kept and centred, into the
// zoomed rectangle, in integers; before the offsets.
juce::Rectangle<int> fittedRectangle(int w, int h, float zoom)
{
    const int spanW = w - 1, spanH = h - 1;
    const int boxW = (int)((float)w * zoom) - 1, boxH = (int)((float)h * zoom) - 1;
    int fitW = boxW, fitH = boxH;
    if (spanW > 0 && spanH > 0)
    {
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
    if (workingImage == nullptr)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    const auto d = fittedRectangle(workingImage->getWidth(), workingImage->getHeight(), zoom);
    return {(float)d.getX() + offsetX, (float)d.getY() + offsetY, (float)(d.getRight() - 1) + offsetX,
            (float)(d.getBottom() - 1) + offsetY};
}

juce::Rectangle<int> GenericAppDocument::getDisplayedRectangle() const
{
    if (workingImage == nullptr)
        return {};
    return fittedRectangle(workingImage->getWidth(), workingImage->getHeight(), zoom)
        .translated((int)offsetX, (int)offsetY);
}

void GenericAppDocument::fitToWindow()
{
    if (workingImage == nullptr)
        return;
    const float w = (float)workingImage->getWidth(), h = (float)workingImage->getHeight();
    const float fit = juce::jmin(0.95f * (float)getWidth() / w, 0.95f * (float)getHeight() / h);
    zoom = fit;
    offsetX = ((float)getWidth() - w * fit) / 2.0f;
    offsetY = ((float)getHeight() - h * fit) / 2.0f;
    repaint();
}

void GenericAppDocument::setZoomAndOffset(float newZoom, juce::Point<float> offset)
{
    zoom = newZoom;
    offsetX = offset.x;
    offsetY = offset.y;
    repaint();
}

juce::Point<float> GenericAppDocument::viewToImagePoint(juce::Point<float> viewPoint) const
{
    return {viewPoint.x / zoom - offsetX / zoom, viewPoint.y / zoom - offsetY / zoom};
}

juce::Point<float> GenericAppDocument::imageToViewPoint(juce::Point<float> imagePoint) const
{
    return {imagePoint.x * zoom + offsetX, imagePoint.y * zoom + offsetY};
}

SxRgbaPixel GenericAppDocument::getPixelColourAtViewPoint(juce::Point<float> viewPoint) const
{
    if (workingImage == nullptr)
        return {};
    const auto p = viewToImagePoint(viewPoint);
    if (p.x < 0.0f || p.y < 0.0f || p.x >= (float)workingImage->getWidth() || p.y >= (float)workingImage->getHeight())
        return {};
    return workingImage->getPixel((int)p.x, (int)p.y);
}

//==== Framework ============================================================================

void GenericAppDocument::resized()
{
    if (previousSize.x != 0 || previousSize.y != 0)
    {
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
    stopTimer(timerId);
}

void GenericAppDocument::paint(juce::Graphics& g)
{
    if (workingImage == nullptr || !imageCache.isValid())
        return;
    const juce::Rectangle<int> d = getDisplayedRectangle();
    drawFrameShadow(g, d);
    {
        juce::Graphics::ScopedSaveState state(g);
        g.setColour(juce::Colour(120, 120, 120));
        g.fillRect(d);
        g.fillCheckerBoard(d.toFloat(), 8.0f, 8.0f, juce::Colour::fromFloatRGBA(0.9f, 0.9f, 0.9f, 0.4f),
                           juce::Colour::fromFloatRGBA(0.5f, 0.5f, 0.5f, 0.4f));
        juce::Colour background((juce::uint8)255, (juce::uint8)255, (juce::uint8)255, (juce::uint8)0);
        if (auto* host = SxToolkitHost::getInstance())
            if (auto* settings = host->getSettings())
                background = juce::Colour((juce::uint8)settings->getIntValue("backgroundColor.red", 255),
                                          (juce::uint8)settings->getIntValue("backgroundColor.green", 255),
                                          (juce::uint8)settings->getIntValue("backgroundColor.blue", 255),
                                          (juce::uint8)settings->getIntValue("backgroundColor.alpha", 0));
        g.setColour(background);
        g.fillRect(d);
    }
    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    g.drawImage(imageCache, d.getX(), d.getY(), d.getWidth(), d.getHeight(), 0, 0, imageCache.getWidth(),
                imageCache.getHeight());
}

void GenericAppDocument::mouseDown(const juce::MouseEvent& e)
{
    if (mouseIntercept != nullptr)
        mouseIntercept->mouseDown(e);
}

void GenericAppDocument::mouseDrag(const juce::MouseEvent& e)
{
    if (mouseIntercept != nullptr)
        mouseIntercept->mouseDrag(e);
}

void GenericAppDocument::mouseUp(const juce::MouseEvent& e)
{
    if (mouseIntercept != nullptr)
        mouseIntercept->mouseUp(e);
}

void GenericAppDocument::mouseMove(const juce::MouseEvent& e)
{
    if (mouseIntercept != nullptr)
        mouseIntercept->mouseMove(e);
}

void GenericAppDocument::mouseEnter(const juce::MouseEvent& e)
{
    if (mouseIntercept != nullptr)
        mouseIntercept->mouseEnter(e);
}

void GenericAppDocument::mouseExit(const juce::MouseEvent& e)
{
    if (mouseIntercept != nullptr)
        mouseIntercept->mouseExit(e);
}
