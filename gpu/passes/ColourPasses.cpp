/*
 * Sends pictures through a GPU filter and writes the result back over them, in tiles for the Lab
 * conversions and in one draw for the plain copy. Both routes let passHasWork settle images that
 * need no drawing, make sure a context is current, and hand the pixels to runPixelsThrough, whose
 * callback stores the rows it gets. The tiled route writes each tile as it is done and so keeps a
 * copy to go back to; the single draw needs none. The darkness measure is plain arithmetic on the
 * CPU.
 */
#include "gpu/passes/ColourPasses.h"

#include <cmath>
#include <memory>

#include "foundation/SxAppServices.h"
#include "generated/ShaderTexts.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageColorConversion.h"
#include "gpu/filters/GPUImageContrastFilter.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Converts the image in place tile by tile through a new filter of the kind
// per tile. The tiles do not overlap, so each is read and written in place;
// a failed tile puts the picture back.
template <typename Conversion>
bool convertInTiles(SxImageRgbaBytes* image, const char* what)
{
    // passHasWork also fills in the value to return when there is nothing to draw.
    if (bool result; !passHasWork(image, result))
        return result;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int tile = gpuTileEdge(GpuTilePass::lab, getProcessorCount(),
                                 GPUImageOpenGLESContext::getMaxTextureSize(), 0);
    // Taken before the first tile, as finished tiles are already in the image when a later one
    // fails.
    SxHeld<SxImageRgbaBytes> before(image->clone());
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    const bool ok = forEachTile(size, tile, 0, [&](const SxFloatRect& rect, int width, int height, const SxFloatRect&) {
        // One tile is the image itself; others are cut out.
        SxHeld<SxImageRgbaBytes> cut;
        if (width != image->getWidth() || height != image->getHeight())
        {
            cut.reset(new SxImageRgbaBytes(width, height));
            cut->copyRectRowsFrom(image, rect, SxStrokePoint(0.0f, 0.0f));
        }
        auto filter = std::make_unique<Conversion>();
        filter->init();
        // cut stays empty when the tile covers the whole image, which saves a second copy of the
        // pixels.
        const bool drawn = runPixelsThrough(cut != nullptr ? cut->getData() : image->getData(), width, height,
                                            *filter, *filter,
                                            [&](const std::uint8_t* rows, int stride) {
                                                image->copyRectFromBuffer(rows, stride, rect);
                                            });
        // Runs after a failed draw too, while the context is still current.
        filter->cleanUp();
        return drawn;
    });
    if (!ok)
    {
        logGpuFailure(juce::String(what) + ": a tile could not be converted; the image is left unchanged");
        image->copyPixelsFrom(before.get());
    }
    return ok;
}
} // namespace

bool convertRgbToLabGpu(SxImageRgbaBytes* image)
{
    return convertInTiles<GPUImageRGBToLabColorConversion>(image, "convertRgbToLabGpu");
}

bool convertLabToRgbGpu(SxImageRgbaBytes* image)
{
    return convertInTiles<GPUImageLabToRGBColorConversion>(image, "convertLabToRgbGpu");
}

bool copyThroughGpu(SxImageRgbaBytes* image)
{
    if (bool result; !passHasWork(image, result))
        return result;
    // The lock is taken before the context, and the reverse order of destruction lets the context
    // go first.
    const ScopedGpuRender render;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int limit = GPUImageOpenGLESContext::getMaxTextureSize();
    // This pass does not tile, so each side has to fit in one texture.
    if (image->getWidth() > limit || image->getHeight() > limit)
    {
        logGpuFailure("copyThroughGpu: the " + juce::String(image->getWidth()) + " x "
                      + juce::String(image->getHeight()) + " image is larger than the GL limit");
        return false;
    }
    // The contrast filter's program is not loaded: it runs the plain copy.
    auto filter = std::make_unique<GPUImageContrastFilter>();
    filter->initWithShaders(defaultVertexText, copyFragmentText);
    const bool ok = runPixelsThrough(image->getData(), image->getWidth(), image->getHeight(), *filter, *filter,
                                     [&](const std::uint8_t* rows, int stride) { image->copyRowsFromBuffer(rows, stride); });
    filter->cleanUp();
    if (!ok)
        logGpuFailure("copyThroughGpu: the image could not be sent through the GPU; it is left unchanged");
    return ok;
}

float pixelDarkness(const std::uint8_t* pixel)
{
    const float r = static_cast<float>(pixel[1]) / 255.0f;
    const float g = static_cast<float>(pixel[2]) / 255.0f;
    const float b = static_cast<float>(pixel[3]) / 255.0f;
    // The weights add up to 1. Pure green comes out at about 0.17, pure red at 0.51 and pure blue
    // at 0.74.
    const double weighted = 0.241 * static_cast<double>(r) * r + 0.691 * static_cast<double>(g) * g
                            + 0.068 * static_cast<double>(b) * b;
    return static_cast<float>(1.0 - std::sqrt(weighted));
}
