/*
 * Blurs a picture in tiles by steps that depend on each other: the GL limit bounds the margin, and
 * limit and margin together give the tile edge. runTiledBlur keeps that order and takes the margin
 * rule and the draw as callbacks, since the limit is read only once a context is current. The mask
 * form has no draw of its own: it goes through the picture form on a grey copy.
 */
#include "gpu/passes/GpuBlurPasses.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "foundation/SxAppServices.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageBoxBlur.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// The frame of every blur pass: the GL limit read under the context, the
// margin the blur reaches and the tile edge that leaves room for it, then the
// blur's own tiled run; its failure logged under the pass's name.
bool runTiledBlur(SxImageRgbaBytes* image, const char* name, const std::function<int(int maximum)>& marginFor,
                  const std::function<bool(int margin, int tile)>& run)
{
    if (image == nullptr)
        return false;
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    const int margin = marginFor(maximum);
    if (run(margin, gaussianBlurTileEdge(maximum, getProcessorCount(), margin)))
        return true;
    logGpuFailure(juce::String(name) + ": the blur could not be drawn");
    return false;
}
} // namespace

int gaussianBlurTileEdge(int maxTextureSize, int processorCount, int margin)
{
    // With a limit of 1024 the wanted edge is 1024, not 2000; capTileEdge then makes room for the
    // margin.
    const int wanted = processorCount < 2 ? 768 : static_cast<int>(std::min(2000.0f, float(maxTextureSize)));
    return capTileEdge(wanted, margin, maxTextureSize);
}

int gaussianBlurMargin(float radius, int maxTextureSize)
{
    return clampTileMargin(static_cast<double>(radius) * 2.0, maxTextureSize);
}

int boxBlurMargin(float radius, int passes, int maxTextureSize)
{
    // Radius 5 makes ceil(2.5) = 3 pairs, 6 pixels a pass, so 2 passes need a margin of 12.
    const double pairs = std::ceil(std::clamp(static_cast<double>(radius), 0.0, 12.0) * 0.5);
    return clampTileMargin(pairs * 2.0 * std::max(passes, 1), maxTextureSize);
}

bool gaussianBlurGpu(SxImageRgbaBytes* image, float radius, bool premultiplied)
{
    return runTiledBlur(
        image, "gaussianBlurGpu", [&](int maximum) { return gaussianBlurMargin(radius, maximum); },
        [&](int margin, int tile) {
            // The blur is built and cleaned up inside the callback, where the context of
            // runTiledBlur is still current.
            GPUImageGaussianBlur blur;
            blur.setRadius(radius, 2, premultiplied);
            const bool ok =
                runTiledFilterChain(image, blur.getEntryMember(), blur.getExitMember(), float(margin), tile);
            blur.cleanUp();
            return ok;
        });
}

bool gaussianBlurGpu(SxImageAlphaByte* mask, float radius, bool premultiplied)
{
    if (mask == nullptr)
        return false;
    if (mask->getData() == nullptr || mask->getWidth() <= 0 || mask->getHeight() <= 0)
        return true;
    // Opaque grey: the alpha-weighted form then weights every pixel alike
    // instead of dividing by an alpha of 0.
    SxHeld<SxImageRgbaBytes> grey(new SxImageRgbaBytes(mask->getWidth(), mask->getHeight()));
    grey->copyFromAlpha(mask);
    if (!gaussianBlurGpu(grey.get(), radius, premultiplied))
        return false;
    // The mask is written only after the blur has worked, so a failure leaves it untouched. One
    // channel is enough, since the picture was grey.
    grey->extractChannel(mask, 1);
    return true;
}

bool boxBlurGpu(SxImageRgbaBytes* image, float radius, int passes)
{
    return runTiledBlur(
        image, "boxBlurGpu", [&](int maximum) { return boxBlurMargin(radius, passes, maximum); },
        [&](int margin, int tile) {
            GPUImageBoxBlur blur;
            // std::clamp lets NaN through, so it is made 0 first. The range 0 to 12 and the floor
            // of one pass are also in boxBlurMargin and have to change together.
            blur.setupBoxBlur(std::clamp(std::isnan(radius) ? 0.0f : radius, 0.0f, 12.0f), 1.0f,
                              std::max(passes, 1), false);
            const bool ok = runTiledFilterChain(image, &blur, &blur, float(margin), tile);
            blur.cleanUp();
            return ok;
        });
}
