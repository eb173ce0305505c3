/*
 * Runs pixels through GPU filters and reads the result back. runChain rejects empty work, makes
 * the context current, derives margin and tile edge, and lends build a callback that draws the
 * prepared chain; runPixelsThrough is the upload, draw and read-back for one tile.
 */
#include "gpu/passes/GpuPassSteps.h"

#include <memory>

#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/passes/GpuTileRules.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"

bool runPixelsThrough(const void* pixels, int width, int height, GPUImageInput& first, GPUImageFilter& last,
                      const GpuReadBack& take)
{
    auto input = std::make_unique<GPUImageRawDataInput>();
    bool drawn = input->uploadBytes(pixels, SxStrokePoint(static_cast<float>(width), static_cast<float>(height)));
    if (drawn)
    {
        input->addTarget(&first);
        input->processData();
        int stride = 0;
        const std::uint8_t* rows = last.readPixelsToNewBuffer(stride);
        // Rows may be padded, so a stride above width x 4 is accepted: 100 pixels need at least
        // 400 bytes. take must step by stride.
        drawn = rows != nullptr && stride >= width * 4;
        if (drawn)
            take(rows, stride);
        // Frees the buffer behind rows, so take has to copy what it wants to keep.
        last.freeReadPixelsBuffer();
    }
    input->cleanUp();
    return drawn;
}

bool passHasWork(const SxImageRgbaBytes* image, bool& result)
{
    result = image != nullptr;
    return image != nullptr && image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}

bool runChain(SxImageRgbaBytes* image, const char* name, GpuTilePass pass, double reach,
              const std::function<bool(const GpuChainRun& run)>& build)
{
    if (bool result; !passHasWork(image, result))
        return result;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // The margin is clamped first because the tile edge is then capped to leave room for it.
    const int margin = clampTileMargin(reach, maximum);
    const int tile = gpuTileEdge(pass, getProcessorCount(), maximum, margin);
    const bool ok = build([&](GPUImageOutput* first, GPUImageOutput* last) {
        return runTiledFilterChain(image, first, last, static_cast<float>(margin), tile);
    });
    if (!ok)
        logGpuFailure(juce::String(name) + ": the chain could not be drawn; the image is left unchanged");
    return ok;
}
