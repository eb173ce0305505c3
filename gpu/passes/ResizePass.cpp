#include "gpu/passes/ResizePass.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageContrast.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The source pixels [first, last] that an output span [outFirst, outLast]
// reads at scale (output pixels per source pixel), with the border the
// bilinear taps need, clamped to the source.
void sourceSpan(int outFirst, int outLast, double scale, int sourceSize, int& first, int& last)
{
    first = std::max(0, static_cast<int>(std::floor(outFirst / scale)) - resizeSourceBorder);
    last = std::min(sourceSize - 1, static_cast<int>(std::ceil((outLast + 1) / scale)) + resizeSourceBorder);
}
} // namespace

bool resizeGpu(SxImageRgbaBytes* image, SxStrokePoint newSize, int mode)
{
    if (image == nullptr)
        return false;
    const int sourceWidth = image->getWidth(), sourceHeight = image->getHeight();
    if (!(newSize.x >= 1.0f && newSize.y >= 1.0f) || newSize.x > 1.0e9f || newSize.y > 1.0e9f)
    {
        logGpuFailure("resizeGpu: no picture can be " + juce::String(newSize.x) + " x " + juce::String(newSize.y)
                      + " pixels");
        return false;
    }
    if (image->getData() == nullptr || sourceWidth <= 0 || sourceHeight <= 0)
    {
        logGpuFailure("resizeGpu: the image has no pixels to resample");
        return false;
    }
    const int width = static_cast<int>(newSize.x), height = static_cast<int>(newSize.y);

    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int limit = GPUImageOpenGLESContext::getMaxTextureSize();
    const GpuResizeTiles tiles = resizeTiles(sourceWidth, sourceHeight, width, height, limit);
    const double scaleX = static_cast<double>(width) / sourceWidth;
    const double scaleY = static_cast<double>(height) / sourceHeight;

    SxHeld<SxImageRgbaBytes> output;
    std::vector<std::uint8_t> blank;
    try
    {
        output.reset(new SxImageRgbaBytes(width, height));
        const int edge = std::min(tiles.outputTile, std::max(width, height));
        blank.assign(static_cast<size_t>(std::min(edge, width)) * static_cast<size_t>(std::min(edge, height)) * 4, 0);
    }
    catch (const std::bad_alloc&)
    {
        logGpuFailure("resizeGpu: no memory for a " + juce::String(width) + " x " + juce::String(height) + " picture");
        return false;
    }

    const SxStrokePoint outputSize(static_cast<float>(width), static_cast<float>(height));
    const bool ok = forEachTile(outputSize, tiles.outputTile, 0,
                                [&](const SxFloatRect& rect, int tileWidth, int tileHeight, const SxFloatRect&) {
        const int left = static_cast<int>(rect.left), top = static_cast<int>(rect.top);
        int sx0 = 0, sx1 = 0, sy0 = 0, sy1 = 0;
        sourceSpan(left, left + tileWidth - 1, scaleX, sourceWidth, sx0, sx1);
        sourceSpan(top, top + tileHeight - 1, scaleY, sourceHeight, sy0, sy1);
        const int cutWidth = sx1 - sx0 + 1, cutHeight = sy1 - sy0 + 1;
        if (cutWidth > limit || cutHeight > limit)
        {
            logGpuFailure("resizeGpu: the source of an output tile is larger than the GL limit");
            return false;
        }
        const bool whole = cutWidth == sourceWidth && cutHeight == sourceHeight;
        SxHeld<SxImageRgbaBytes> cut;
        if (!whole)
        {
            cut.reset(new SxImageRgbaBytes(cutWidth, cutHeight));
            cut->copyRectRowsFrom(image, SxFloatRect(float(sx0), float(sy0), float(sx1), float(sy1)),
                                  SxStrokePoint(0.0f, 0.0f));
        }
        auto filter = std::make_unique<GPUImageResize>();
        filter->init();
        filter->setSource(whole ? image->getData() : cut->getData(), cutWidth, cutHeight, mode);
        // The output tile's edges in source pixels, relative to the cut.
        filter->setSourcePixelRegion(left / scaleX - sx0, top / scaleY - sy0, tileWidth / scaleX,
                                     tileHeight / scaleY);
        const bool drawn = runPixelsThrough(blank.data(), tileWidth, tileHeight, *filter, *filter,
                                            [&](const std::uint8_t* rows, int stride) {
                                                output->copyRectFromBuffer(rows, stride, rect);
                                            });
        filter->cleanUp();
        return drawn;
    });
    if (!ok)
    {
        logGpuFailure("resizeGpu: a tile could not be drawn; the image is left unchanged");
        return false;
    }
    image->resizeTo(width, height, 50);
    image->copyPixelsFrom(output.get());
    return true;
}
