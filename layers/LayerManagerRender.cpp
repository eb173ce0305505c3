// Rendering the stack bottom-up into one image.
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"
#include "layers/LayerManager.h"
#include "layers/LayerManagerCallback.h"

namespace
{
bool rendersInStack(const Layer& layer)
{
    return layer.isVisible() || layer.alwaysRenders();
}
} // namespace

// Memory saving after layer i: the layer below gives up its cache once layer i
// holds its own result. An image still in use as the running top image is
// never freed, whichever layer it belongs to.
void LayerManager::freeLowerCache(int i, bool finalImages, const SxImageRgbaBytes* inUse)
{
    if (!memorySaving || layers.size() < 3 || i < 2)
        return;
    Layer* below = layers[(size_t) i - 1];
    Layer* current = layers[(size_t) i];
    if (finalImages)
    {
        if (below->getFinalImage() != nullptr && current->getFinalImage() != nullptr
            && below->getFinalImage() != inUse)
            below->freeFinalImage();
        return;
    }
    if (below->getOutputImage() != nullptr && current->getOutputImage() != nullptr && !below->hasFinalPass()
        && below->getOutputImage() != inUse)
        below->freeOutputImage();
}

SxImageRgbaBytes* LayerManager::render(const SxFloatRect* rect, bool fastRender, bool takeOwnership)
{
    LayerRenderParams block;
    block.scale = callback != nullptr ? callback->getPreviewScale() : 1.0f;
    block.memorySaving = memorySaving;
    block.fastRender = fastRender;
    if (pendingParams != nullptr)
    {
        block = *pendingParams;
        pendingParams.reset();
    }

    const int n = (int) layers.size();
    if (n == 0)
        return nullptr;

    if (rect != nullptr)
    {
        block.dirtyRect = *rect;
    }
    else if (SxImageRgbaBytes* photo = layers.front()->renderWithCache(&block))
    {
        block.dirtyRect = SxFloatRect::ofImage(photo->getWidth(), photo->getHeight());
    }

    bool anyFinalPass = false;
    for (int i = 1; i < n; ++i)
        anyFinalPass = anyFinalPass || layers[(size_t) i]->hasFinalPass();

    // A layer that produced nothing is passed over like an invisible one, so
    // the next layer never paints on a missing image.
    int lastRendered = -1;
    for (int i = 0; i < n; ++i)
    {
        Layer* layer = layers[(size_t) i];
        layer->renderParams = block;
        if (i != 0 && !rendersInStack(*layer))
            continue;
        SxImageRgbaBytes* result = layer->renderWithCache(&block);
        if (result == nullptr)
            continue;
        block.inputImage = result;
        lastRendered = i;
        if (i == 0)
            block.baseImage = result;
        freeLowerCache(i, false, block.inputImage);
    }

    if (anyFinalPass)
    {
        for (int i = 1; i < n; ++i)
        {
            Layer* layer = layers[(size_t) i];
            if (!rendersInStack(*layer) || !layer->hasFinalPass())
                continue;
            if (SxImageRgbaBytes* result = layer->renderFinalPass(&block))
                block.inputImage = result;
            freeLowerCache(i, true, block.inputImage);
        }
    }

    SxImageRgbaBytes* top = block.inputImage;
    if (top == nullptr || !takeOwnership)
        return top;
    if (anyFinalPass)
        return top->clone();

    // The caller takes the top layer's own output; the layer renders afresh
    // next time. An image the top layer does not own (the photo, or an image
    // a layer passed through) is copied instead.
    if (lastRendered > 0 && layers[(size_t) lastRendered]->getOutputImage() == top)
        return layers[(size_t) lastRendered]->takeOutputImage();
    return top->clone();
}
