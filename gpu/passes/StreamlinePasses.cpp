#include "gpu/passes/StreamlinePasses.h"

#include <algorithm>
#include <cmath>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageAnisotropicFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxTensorField.h"

double streamlineReach(float amplitude, float precision)
{
    const double length = std::sqrt(2.0 * std::max(0.0, static_cast<double>(amplitude))) * std::fabs(precision);
    return 2.0 * std::max(std::isfinite(length) ? std::ceil(length) : 0.0, 1.0) + 1.0;
}

void tensorFieldToImage(const SxTensorField& field, SxImageRgbaFloat& image)
{
    if (image.getWidth() != field.getWidth() || image.getHeight() != field.getHeight())
        return;
    SxRgbaFloatPixel* pixels = image.getData();
    for (int y = 0; y < field.getHeight(); ++y)
        for (int x = 0; x < field.getWidth(); ++x)
            pixels[x + static_cast<long>(y) * field.getWidth()] = {0.0f, field.a(x, y), field.b(x, y), field.c(x, y)};
}

bool streamlineSmoothGpu(SxImageRgbaBytes* image, const SxImageRgbaFloat* tensor, float amplitude, float angleStep,
                         float precision)
{
    if (bool result; !passHasWork(image, result))
        return result;
    if (tensor == nullptr || tensor->getWidth() != image->getWidth() || tensor->getHeight() != image->getHeight())
    {
        logGpuFailure("streamlineSmoothGpu: the tensor field is missing or not the image's size");
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    const int margin = clampTileMargin(streamlineReach(amplitude, precision), maximum);
    const int tile = gpuTileEdge(GpuTilePass::unsharp, getProcessorCount(), maximum, margin);
    if (tile < 1)
    {
        logGpuFailure("streamlineSmoothGpu: no usable tile size");
        return false;
    }
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));

    // Every tile walks the untouched picture; the copy also restores it after a failure.
    SxHeld<SxImageRgbaBytes> source(image->clone());
    GPUImageAnisotropic filter;
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    const bool ok = forEachTile(size, tile, margin, [&](const SxFloatRect& rect, int width, int height,
                                                       const SxFloatRect& margins) {
        SxImageRgbaBytes cut(width, height);
        cut.copyRectRowsFrom(source.get(), rect, SxStrokePoint(0.0f, 0.0f));
        SxImageRgbaFloat field(width, height);
        const int left = static_cast<int>(rect.left), top = static_cast<int>(rect.top);
        for (int y = 0; y < height; ++y)
            std::copy_n(tensor->getData() + left + static_cast<long>(top + y) * tensor->getWidth(), width,
                        field.getData() + static_cast<long>(y) * width);
        if (!filter.setup(&field, amplitude, 1.0f, angleStep, precision))
            return false;
        filter.setSourceImage(cut.getData(), width, height);
        // The filter adds the smoothed colours to its input: a transparent black one.
        const SxImageRgbaBytes black(width, height);
        return runPixelsThrough(black.getData(), width, height, filter, filter,
                                [&](const std::uint8_t* rows, int stride) {
                                    image->copyTileInteriorFrom(rows, stride, rect, margins);
                                });
    });
    filter.cleanUp();
    if (!ok)
    {
        logGpuFailure("streamlineSmoothGpu: the smoothing could not be drawn; the image is left unchanged");
        image->copyPixelsFrom(source.get());
    }
    return ok;
}
