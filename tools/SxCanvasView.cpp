/*
 * Derives a view rectangle from an image rectangle by sending two opposite corners through the
 * subclass's imageToViewPoint.
 */
#include "tools/SxCanvasView.h"

SxFloatRect SxCanvasView::imageToViewRect(const SxFloatRect& imageRect) const
{
    const auto topLeft = imageToViewPoint({imageRect.left, imageRect.top});
    const auto bottomRight = imageToViewPoint({imageRect.right, imageRect.bottom});
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}
