/*
 * Owns one document's photo, its working-size copy, the layer stack and the effect groups, and
 * turns them into previews and full-size pictures. Opening a photo clears the old stack, scales
 * the source into the working image, puts the photo layer at the bottom and adds start-up layers
 * from the host or the current effect group. Layers and manager report back here, and their render
 * requests go to the host or, without one, only set a flag. Images are reference counted, so
 * layers have to be removed before the images they use are released, and renders run under the
 * shared stack lock.
 */
#include "app/PaintingDocument.h"
#include "app/StackRenderLock.h"

#include <algorithm>

#include "app/SxPhotoResolution.h"
#include "foundation/SxAppServices.h"
#include "foundation/SxResourceTables.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPhotoLoading.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/StaticImageLayer.h"
#include "widgets/SxInterfaceImages.h"

namespace
{
// The application icon scaled to 128 x 128 for the first group; a null image
// when the executable carries none.
juce::Image makeGroupIcon()
{
    const juce::Image icon = sxApplicationIcon();
    if (!icon.isValid())
        return {};
    return icon.rescaled(128, 128, juce::Graphics::mediumResamplingQuality);
}
} // namespace

PaintingDocument::PaintingDocument() : layerManager(std::make_unique<LayerManager>())
{
    layerManager->setCallback(this);
}

PaintingDocument::~PaintingDocument()
{
    // The layers go first: they may still refer to the photo.
    layerManager->removeAllLayers(true, true);
    layerManager.reset();
    releaseDocumentImages();
}

void PaintingDocument::releaseDocumentImages()
{
    renderResult.reset();
    releaseAndClear(workingImage);
    releaseAndClear(sourceImage);
}

//==== Product switches ==================================================================

SxFloatRect PaintingDocument::getMaxWorkingSize() const
{
    // The bound is counted inclusively, so the longer side of a working image comes out as 1301
    // pixels, not 1300.
    return SxFloatRect(0.0f, 0.0f, 1300.0f, 1300.0f);
}

//==== Opening photos =====================================================================

bool PaintingDocument::openImage(const juce::File& file, SxPhotoProblem* problem)
{
    // Nothing may refer to the old photo once it is released: the stack goes
    // with it, so a file that cannot be read leaves an empty document.
    layerManager->removeAllLayers(true, true);
    releaseDocumentImages();
    // Recorded before loading, so after a failed open getCurrentPhotoFile still names the file
    // that could not be read, while the resolution is back at its default.
    currentPhotoFile = file;
    resolution = {};

    SxImageRgbaBytes* photo = loadImageFile(file, problem);
    if (photo == nullptr)
        return false;
    setPhoto(photo, readPhotoResolution(file));
    return true;
}

void PaintingDocument::replacePhoto(SxImageRgbaBytes* source, const juce::File& file,
                                    SxPhotoResolution newResolution)
{
    currentPhotoFile = file;
    setPhoto(source, newResolution);
}

void PaintingDocument::setPhoto(SxImageRgbaBytes* source, SxPhotoResolution newResolution)
{
    // Handing in the photo already held must not release it, or the rebuild below would read a
    // freed image; in that case only the resolution and the stack are renewed.
    if (source != sourceImage)
    {
        layerManager->removeAllLayers(true, true);
        releaseDocumentImages();
        sourceImage = source;
    }
    resolution = newResolution;
    setUpNewImage(false);
}

void PaintingDocument::fitWorkingSize(int width, int height, const SxFloatRect& bound, int& workingWidth,
                                      int& workingHeight) noexcept
{
    // Inclusive rectangles: a photo of width w spans w - 1, and so does the
    // result, whose size is its span plus one.
    const juce::int64 w = std::max(0, width - 1), h = std::max(0, height - 1);
    const juce::int64 boundW = std::max(0, (int)(bound.right - bound.left));
    const juce::int64 boundH = std::max(0, (int)(bound.bottom - bound.top));
    // With a bound of 1300, a 3000 x 4000 photo has spans 2999 and 3999. Fitting the width would
    // need a height of 3999 * 1300 / 2999 = 1733, over the bound, so the height is fitted: 1300 *
    // 2999 / 3999 = 974, giving 975 x 1301. A span of zero is never divided by: a single row
    // becomes 1301 x 1, a single column 1 x 1301, and a single pixel stays 1 x 1. The products are
    // 64-bit because they are formed before the division.
    juce::int64 fittedW = 0, fittedH = 0;
    if (w > 0 && h * boundW / w <= boundH)
    {
        fittedW = boundW;
        fittedH = h * boundW / w;
    }
    else if (h > 0)
    {
        fittedH = boundH;
        fittedW = boundH * w / h;
    }
    workingWidth = (int)fittedW + 1;
    workingHeight = (int)fittedH + 1;
}

void PaintingDocument::setUpNewImage(bool resetFlag)
{
    // The photo layer shows the working image, so the stack is emptied before that image is
    // released. Without a source photo the document stays empty.
    layerManager->removeAllLayers(true, true);
    renderResult.reset();
    releaseAndClear(workingImage);
    if (sourceImage == nullptr)
        return;

    int width = 0, height = 0;
    fitWorkingSize(sourceImage->getWidth(), sourceImage->getHeight(), getMaxWorkingSize(), width, height);
    workingImage = new SxImageRgbaBytes(width, height);
    workingImage->drawScaled(sourceImage, sourceImage->getBounds(), workingImage->getBounds(),
                             usesAreaAverageScaling() ? 3 : 1);
    if (sharpensWorkingImage())
        workingImage->unsharpMask(workingImage, 0.65, 0.65);

    auto* photoLayer = new StaticImageLayer();
    photoLayer->setPhoto(workingImage);
    photoLayer->callback = this;
    layerManager->addLayer(photoLayer);
    for (EffectGroup& group : effectGroups)
        for (Layer* prototype : group.prototypes)
            prototype->callback = this;

    // A host that returns true has already filled the stack, so the default layer is added only
    // without a host or when it declines.
    if (host == nullptr || !host->documentAddStartupLayers())
        addDefaultLayer();
}

void PaintingDocument::addDefaultLayer()
{
    // showEffect is told not to request a render, so the single request comes from the next line.
    // It is made even when the group has no effect to add, and the bare photo is still rendered.
    showEffect(0, false);
    requestRender();
}

//==== Effect groups and layers ============================================================

void PaintingDocument::addEffectGroup(const juce::String& name, const juce::Image& icon)
{
    EffectGroup group;
    group.name = name;
    group.icon = icon;
    effectGroups.push_back(std::move(group));
    currentGroup = (int)effectGroups.size() - 1;
}

void PaintingDocument::registerEffect(Layer* prototype)
{
    if (prototype == nullptr)
        return;
    // Groups are never removed and an added group becomes current, so once one exists the current
    // group cannot be null below.
    if (effectGroups.empty())
        addEffectGroup(getAppName(), makeGroupIcon());
    getCurrentEffectGroup()->prototypes.push_back(prototype);
}

// The pointer goes into the vector of groups, so adding a group can invalidate it; fetch it again
// afterwards.
EffectGroup* PaintingDocument::getCurrentEffectGroup() noexcept
{
    if (currentGroup < 0 || currentGroup >= (int)effectGroups.size())
        return nullptr;
    return &effectGroups[(size_t)currentGroup];
}

SxImageRgbaBytes* PaintingDocument::keepRenderResult(SxImageRgbaBytes* result)
{
    // The new reference is taken before the old one is dropped: a render may return the very image
    // already held, which could otherwise be destroyed in between.
    if (result != nullptr)
        result->retain();
    renderResult.reset(result);
    return result;
}

void PaintingDocument::giveLayerToDocument(Layer& layer)
{
    layer.manager = layerManager.get();
    layer.callback = this;
}

Layer* PaintingDocument::createLayerFromPrototype(Layer* prototype)
{
    if (prototype == nullptr)
        return nullptr;
    Layer* layer = prototype->createInstance();
    giveLayerToDocument(*layer);
    layer->randomizeSettings();
    layer->sourceImageChanged(workingImage, false);
    layer->setDirty(true);
    return layer;
}

Layer* PaintingDocument::addLayer(Layer* layer, bool select)
{
    if (layer == nullptr || layerManager->getPhotoLayer() == nullptr)
        return nullptr;
    Layer* added = layer->createInstance();
    giveLayerToDocument(*added);
    added->randomizeSettings();
    layerManager->addLayer(added);
    added->sourceImageChanged(workingImage, false);
    added->setDirty(true);
    layerManager->markDirtyFrom(added, select);
    return added;
}

void PaintingDocument::showEffect(int index, bool requestRenderAfter)
{
    EffectGroup* group = getCurrentEffectGroup();
    if (layerManager->getPhotoLayer() == nullptr || group == nullptr || index < 0 ||
        index >= (int)group->prototypes.size())
        return;

    // The prototypes of every group let go of their images, not just those of the current group.
    for (const EffectGroup& each : effectGroups)
        for (Layer* prototype : each.prototypes)
            prototype->releaseImages();
    setActiveTool(nullptr);

    Layer* layer = group->prototypes[(size_t)index]->createInstance();
    giveLayerToDocument(*layer);
    layer->randomizeSettings();
    layerManager->addLayer(layer);
    layer->sourceImageChanged(workingImage, false);
    layerManager->selectLayer(layer, true);
    layer->setDirty(true);
    layerManager->markDirtyFrom(layer, requestRenderAfter);
}

//==== Rendering ===========================================================================

void PaintingDocument::requestRender()
{
    renderRequested(true, nullptr);
}

// Without a host the rectangle and overlay flag are dropped, and several requests collapse into
// one pending flag that renderPreview clears by rendering the whole stack.
void PaintingDocument::renderRequested(bool showOverlay, const SxFloatRect* rect)
{
    if (host != nullptr)
        host->documentRenderRequested(showOverlay, rect);
    else
        renderPending = true;
}

void PaintingDocument::repaintDocument()
{
    if (host != nullptr)
        host->documentRepaint();
}

void PaintingDocument::layerChanged()
{
    if (host != nullptr)
        host->documentLayerChanged();
}

void PaintingDocument::setActiveTool(SxTool* tool)
{
    if (host != nullptr)
        host->documentSetActiveTool(tool);
}

void PaintingDocument::renderRequestedUnlessManual(bool showOverlay, const SxFloatRect* rect)
{
    renderRequested(showOverlay, rect);
}

float PaintingDocument::getPreviewScale()
{
    // The leading :: is needed because this member hides the free function of the same name.
    return ::getPreviewScale(*layerManager, sourceImage);
}

SxImageRgbaBytes* PaintingDocument::renderPreview()
{
    const juce::ScopedLock exclusive(stackRenderLock());
    // Cleared before rendering, so a request raised by a layer during the render stays pending.
    renderPending = false;
    layerManager->setMemorySaving(false);
    return keepRenderResult(layerManager->render(nullptr, false, false));
}

// Leaves the pending flag alone: a rectangle brought up to date does not answer a request for the
// whole document.
SxImageRgbaBytes* PaintingDocument::renderRegionNow(const SxFloatRect& rect, bool fastRender)
{
    const juce::ScopedLock exclusive(stackRenderLock());
    layerManager->setMemorySaving(false);
    return keepRenderResult(layerManager->render(&rect, fastRender, false));
}

SxImageRgbaBytes* PaintingDocument::renderFullResolution(bool renderPreviewAfter)
{
    StaticImageLayer* photoLayer = layerManager->getPhotoLayer();
    if (sourceImage == nullptr || photoLayer == nullptr)
        return nullptr;

    const juce::ScopedLock exclusive(stackRenderLock());
    layerManager->setMemorySaving(true);
    Layer* firstEffect = layerManager->getFirstEffectLayer();
    // The first effect may supply its own full-size image in place of the source; only such a
    // substitute is released at the end, as the source stays with the document.
    SxImageRgbaBytes* full =
        firstEffect != nullptr ? firstEffect->prepareFullSizeSource(sourceImage) : sourceImage;
    photoLayer->setPhoto(full);
    layerManager->rescaleAllToImage(workingImage, full);
    // The previous preview lives in the layers' caches, which this render replaces.
    renderResult.reset();

    SxImageRgbaBytes* result = layerManager->render(nullptr, false, true);

    // Scales are restored while the full-size image still exists, and the photo layer is switched
    // back to the working image before a substitute is released.
    layerManager->restoreAllScales(workingImage, full);
    layerManager->setMemorySaving(false);
    photoLayer->setPhoto(workingImage);
    if (full != sourceImage && full != nullptr)
        full->release();
    // renderPreview takes the same lock again, which works because the lock is re-entrant on one
    // thread. When the preview is skipped, getRenderResult stays null until the next render.
    if (renderPreviewAfter)
        renderPreview();
    return result;
}
