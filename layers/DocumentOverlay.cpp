#include "layers/DocumentOverlay.h"

#include <atomic>

namespace
{
std::atomic<DocumentOverlayTarget*> overlayTarget{nullptr};
}

void setDocumentOverlayTarget(DocumentOverlayTarget* target) noexcept
{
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
