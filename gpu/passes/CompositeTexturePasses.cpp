/*
 * Each blend picks a tile edge and a maker for its filter and leaves the work to
 * applyCompositeTextureGpu. The maker is a callback that returns a composite ready to draw, and
 * the mask blend is the one that uses the mask it is handed. The GL limit is read in a context
 * scope of its own before that call, because the tile edge is passed as an argument.
 */
#include "gpu/passes/CompositeTexturePasses.h"

#include <algorithm>
#include <memory>

#include "foundation/SxAppServices.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/OverlayTexturePass.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageBlendComposites.h"

namespace
{
// A maker of an initialised, cached composite of that class.
template <typename Composite>
CompositeMaker makerOf()
{
    // The mask parameter is there to fit CompositeMaker; these blends use none. The cache flag is
    // set before init so that it already holds when the program is set up.
    return [](const SxImageAlphaByte*) {
        auto composite = std::make_unique<Composite>();
        composite->useProgramCache = true;
        composite->init();
        return std::unique_ptr<GPUImageComposite>(std::move(composite));
    };
}

int maximumTextureSize()
{
    const ScopedGpuContext context;
    return GPUImageOpenGLESContext::getMaxTextureSize();
}
} // namespace

int vividLightTileEdge(int maxTextureSize, int processorCount)
{
    // Fewer than 2 includes a count of 0. The middle argument is the margin, 0 because these tiles
    // have none.
    return capTileEdge(processorCount < 2 ? 2000 : 4000, 0, maxTextureSize);
}

bool applyOverlayMultiplyTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength)
{
    return applyCompositeTextureGpu(image, texture, strength, maximumTextureSize(), makerOf<GPUImageOverlayMultiply>(),
                                    nullptr, "applyOverlayMultiplyTextureGpu");
}

bool applyLightenTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength)
{
    return applyCompositeTextureGpu(image, texture, strength, getTileEdge(maximumTextureSize()),
                                    makerOf<GPUImageLightenMode>(), nullptr, "applyLightenTextureGpu");
}

bool applyVividLightColorBurnTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength)
{
    return applyCompositeTextureGpu(image, texture, strength,
                                    vividLightTileEdge(maximumTextureSize(), getProcessorCount()),
                                    makerOf<GPUImageVividLightColorBurn>(), nullptr,
                                    "applyVividLightColorBurnTextureGpu");
}

bool applyMaskBlendGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* source, const SxImageAlphaByte* mask,
                       float strength)
{
    return applyCompositeTextureGpu(
        image, source, strength, getTileEdge(maximumTextureSize()),
        [](const SxImageAlphaByte* maskTile) {
            auto blend = std::make_unique<GPUImageMaskBlend>();
            blend->useProgramCache = true;
            blend->init();
            // The mask comes in through the argument, not a capture, so the blend gets the piece
            // that belongs to its tile.
            blend->setMask(maskTile);
            return std::unique_ptr<GPUImageComposite>(std::move(blend));
        },
        mask, "applyMaskBlendGpu");
}

bool applyHandTintGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* source, float strength)
{
    return applyCompositeTextureGpu(
        image, source, strength, getTileEdge(maximumTextureSize()),
        [](const SxImageAlphaByte*) {
            auto tint = std::make_unique<GPUImageHandTintComposite>();
            tint->useProgramCache = true;
            // Set up with initWithMode in place of init, which is why makerOf does not serve here.
            tint->initWithMode(0);
            return std::unique_ptr<GPUImageComposite>(std::move(tint));
        },
        nullptr, "applyHandTintGpu");
}
