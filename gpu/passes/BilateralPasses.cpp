/*
 * Turns a caller's blur settings into filter settings and a tile margin, then runs one bilateral
 * filter over the tiles through runChain. The margin is worked out apart from the filter, so a
 * change to how far a filter reads has to be made in the reach functions too. In both passes the
 * filter lives inside the callback: it is set up, drawn as both ends of the chain and cleaned up
 * there.
 */
#include "gpu/passes/BilateralPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageBilateralFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"

namespace
{
// A NaN or infinite spread counts as 0, and the sign is dropped, so -2 spreads like 2.
double finiteSpread(float blurMultiply)
{
    return std::isfinite(blurMultiply) ? std::fabs(static_cast<double>(blurMultiply)) : 0.0;
}
} // namespace

// Radius 5.7 counts as 5. With spread 0.5 that gives trunc(2.5) = 2 taps at multiply 1; with
// spread 1.5, 5 taps at multiply 1.5. A negative or non-finite radius gives no taps.
void bilateralSpreadSettings(float radius, float spread, float& taps, float& blurMultiply) noexcept
{
    const double whole = std::isfinite(radius) ? std::max(0.0, std::trunc(static_cast<double>(radius))) : 0.0;
    const double apart = finiteSpread(spread);
    // A spread below 1 narrows the window instead of placing taps between texels.
    taps = static_cast<float>(std::trunc(apart < 1.0 ? whole * apart : whole));
    blurMultiply = static_cast<float>(std::max(apart, 1.0));
}

int bilateralFilterMargin(float radius, float spread, int maxTextureSize) noexcept
{
    float taps = 0.0f, multiply = 1.0f;
    bilateralSpreadSettings(radius, spread, taps, multiply);
    // Each pass reaches taps x multiply along its own axis (one more for the
    // bilinear taps of a fractional multiply): the two together reach as far
    // along each axis.
    const double reach = std::ceil(static_cast<double>(taps) * multiply) + 1.0;
    const double whole = std::isfinite(radius) ? std::max(0.0, std::trunc(static_cast<double>(radius))) : 0.0;
    // Radius 5 and spread 1.5 reach ceil(7.5) + 1 = 9, which beats 5; at spread 0.5 the reach is
    // only 3 and the 5 stands.
    return clampTileMargin(std::max(whole, reach), maxTextureSize);
}

bool bilateralFilterGpu(SxImageRgbaBytes* image, float radius, float rangeSigma, float spread)
{
    float taps = 0.0f, multiply = 1.0f;
    bilateralSpreadSettings(radius, spread, taps, multiply);
    const int margin = bilateralFilterMargin(radius, spread, GPUImageOpenGLESContext::getMaxTextureSize());
    return runChain(image, "bilateralFilterGpu", GpuTilePass::unsharp, margin, [&](const GpuChainRun& run) {
        GPUImageBilateralFilter filter;
        filter.init();
        filter.setRadius(taps);
        filter.setRangeSigma(rangeSigma);
        filter.setBlurMultiply(multiply);
        const bool ok = run(&filter, &filter);
        filter.cleanUp();
        return ok;
    });
}

double bilateralWindowReach(BilateralWindow window, float blurMultiply, int passes)
{
    const double wider = window == BilateralWindow::cartoon || window == BilateralWindow::vectoon ? 1.25 : 1.0;
    // Cartoon at multiply 2 over 3 passes gives (12.5 x 1.25 x 2 + 1) x 3 = 96.75 pixels, plain
    // 78.
    return (12.5 * wider * finiteSpread(blurMultiply) + 1.0) * std::max(passes, 1);
}

bool bilateralWindowGpu(SxImageRgbaBytes* image, BilateralWindow window, float rangeSigma, float blurMultiply,
                        int passes)
{
    const double reach = bilateralWindowReach(window, blurMultiply, passes);
    return runChain(image, "bilateralWindowGpu", GpuTilePass::unsharp, reach, [&](const GpuChainRun& run) {
        std::unique_ptr<GPUImageSinglePassBilateralFilter> filter;
        switch (window)
        {
            case BilateralWindow::edge: filter = std::make_unique<GPUImageBilateralEdgeFilter>(); break;
            case BilateralWindow::cartoon: filter = std::make_unique<GPUImageCartoonBilateralFilter>(); break;
            case BilateralWindow::vectoon: filter = std::make_unique<GPUImageVectoonBilateralFilter>(); break;
            case BilateralWindow::plain: filter = std::make_unique<GPUImageSinglePassBilateralFilter>(); break;
        }
        filter->init();
        filter->setRangeSigma(rangeSigma);
        filter->setBlurMultiply(blurMultiply);
        // The same floor of one pass as in bilateralWindowReach, so the margin matches the draw.
        filter->setPassCount(std::max(passes, 1));
        const bool ok = run(filter.get(), filter.get());
        filter->cleanUp();
        return ok;
    });
}
