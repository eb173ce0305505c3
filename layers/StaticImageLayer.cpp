/*
 * Starts a render by passing on the photo uncopied together with a mask, kept between renders and
 * remade when the photo's size changes. The render scale is also derived here from that photo.
 */
#include "layers/StaticImageLayer.h"

#include <algorithm>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/LayerManager.h"

StaticImageLayer::StaticImageLayer() = default;

StaticImageLayer::~StaticImageLayer()
{
    if (dirtyMask != nullptr)
        dirtyMask->release();
}

SxImageRgbaBytes* StaticImageLayer::renderWithCache(LayerRenderParams* params)
{
    setDirty(false);
    // Without a usable photo the params stay as they came, dirty mask included.
    if (photo == nullptr || photo->getWidth() <= 0 || photo->getHeight() <= 0)
        return photo;

    const int width = photo->getWidth();
    const int height = photo->getHeight();
    if (dirtyMask == nullptr || dirtyMask->getWidth() != width || dirtyMask->getHeight() != height)
    {
        if (dirtyMask != nullptr)
            dirtyMask->release();
        dirtyMask = new SxImageAlphaByte(width, height);
    }

    // Clips in place, so whoever reads params afterwards sees the clipped rectangle. If nothing is
    // left of it, the fill below is skipped.
    params->dirtyRect.clipTo(SxFloatRect::ofImage(width, height));
    const SxFloatRect& rect = params->dirtyRect;
    if (rect.right >= rect.left && rect.bottom >= rect.top)
        dirtyMask->fillRect(rect, 0);
    params->dirtyMask = dirtyMask;
    return photo;
}

float getPreviewScale(const LayerManager& manager, const SxImageRgbaBytes* sourceImage)
{
    if (sourceImage == nullptr)
        return 1.0f;
    const StaticImageLayer* photoLayer = manager.getPhotoLayer();
    const SxImageRgbaBytes* photo = photoLayer != nullptr ? photoLayer->getPhoto() : nullptr;
    if (photo == nullptr)
        return 1.0f;
    // A photo of 2048 x 1536 gives 2.0.
    return (float) std::max(photo->getWidth(), photo->getHeight()) / 1024.0f;
}
