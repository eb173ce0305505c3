/*
 * Shows a mask over the document while its placement is dragged. Each drag step redraws a reduced
 * preview image and hands it to the one installed target; the final step removes it and asks the
 * layer for a real render. The target is a process-wide pointer that is not owned here, so it must
 * be reset to null before the view behind it is destroyed.
 */
#include "layers/DocumentOverlay.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "foundation/SxGeometry.h"
#include "foundation/SxPlacement.h"
#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/Layer.h"

namespace
{
std::atomic<DocumentOverlayTarget*> overlayTarget{nullptr};
}

void setDocumentOverlayTarget(DocumentOverlayTarget* target) noexcept
{
    // The release store pairs with the acquire load in the getter, so a thread that reads the
    // pointer also sees the target as it was set up before this call.
    overlayTarget.store(target, std::memory_order_release);
}

DocumentOverlayTarget* getDocumentOverlayTarget() noexcept
{
    return overlayTarget.load(std::memory_order_acquire);
}

void setDocumentOverlayAlpha(SxImageRgbaBytes* image)
{
    if (auto* target = getDocumentOverlayTarget())
        target->setOverlayAlpha(image);
}

void PlacementDragPreview::placementChanged(Layer& layer, SxImageRgbaBytes*& preview, const SxImageAlphaByte* mask,
                                            const SxPlacement& placement, bool committed) const
{
    if (committed)
    {
        // The overlay goes first because the target may hold the image by reference; releasing the
        // preview earlier could leave it showing a deleted image.
        setDocumentOverlayAlpha(nullptr);
        releaseAndClear(preview);
        layer.refreshControls();
        layer.notifyLayerCallback();
        layer.requestRender(nullptr);
        return;
    }
    const SxImageRgbaBytes* output = layer.getOutputImage();
    if (output == nullptr)
        return;
    // The preview is made once and reused for the following steps of the drag. At scale 0.25 an
    // output of 1001 x 50 gives 250 x 12.
    if (preview == nullptr)
    {
        const int w = std::max(1, (int) ((float) output->getWidth() * scale));
        const int h = std::max(1, (int) ((float) output->getHeight() * scale));
        preview = new SxImageRgbaBytes(w, h);
    }
    if (mask != nullptr)
    {
        draw(*preview, *mask, placement);
        setDocumentOverlayAlpha(preview);
    }
}

void PlacementDragPreview::draw(SxImageRgbaBytes& preview, const SxImageAlphaByte& mask,
                                const SxPlacement& placement) const
{
    preview.clear();
    SxPlacement scaled = placement;
    scaled.center = SxStrokePoint(scaled.center.x * scale, scaled.center.y * scale);
    scaled.scale = SxStrokePoint(scaled.scale.x * scale, scaled.scale.y * scale);
    // Centre and scale were changed directly, so update has to run before getBounds and mapToUnit
    // are used.
    scaled.update();
    SxFloatRect bounds = scaled.getBounds();
    bounds.clipTo(SxFloatRect::ofImage(preview.getWidth(), preview.getHeight()));
    if (bounds.isEmptyValue())
        return;
    const int maskWidth = mask.getWidth();
    const int maskHeight = mask.getHeight();
    for (int y = (int) bounds.top; (float) y <= bounds.bottom; ++y)
    {
        for (int x = (int) bounds.left; (float) x <= bounds.right; ++x)
        {
            float u = (float) x;
            float v = (float) y;
            // Going from each preview pixel back to the mask leaves no gaps, however far the mask
            // is enlarged or turned.
            scaled.mapToUnit(u, v);
            // Written so that a placement mapping to no number draws nothing.
            if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f))
                continue;
            // The product can round up to maskWidth when u is just below 1, so the index is held
            // at the last column.
            const int mx = std::min((int) (u * (float) maskWidth), maskWidth - 1);
            const int my = std::min((int) (v * (float) maskHeight), maskHeight - 1);
            // A full mask value of 255 gives exactly the strength as alpha, so strength has to
            // stay within 0 to 255.
            const auto alpha = (std::uint8_t) divideBy255(mask.getValue(mx, my) * strength);
            preview.setPixel(SxRgbaPixel{alpha, 0, 0, 0}, x, y);
        }
    }
}
