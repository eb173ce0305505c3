#include "gpu/passes/BilateralPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/filters/GPUImageBilateralFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"

namespace
{
double finiteSpread(float blurMultiply)
{
    return std::isfinite(blurMultiply) ? std::fabs(static_cast<double>(blurMultiply)) : 0.0;
}
} // namespace

bool bilateralFilterGpu(SxImageRgbaBytes* image, float radius, float rangeSigma, float blurMultiply)
{
    const double taps = std::isfinite(radius) ? std::max(0.0, std::trunc(static_cast<double>(radius))) : 0.0;
    const double reach = 2.0 * (taps * finiteSpread(blurMultiply) + 1.0);
    return runChain(image, "bilateralFilterGpu", GpuTilePass::unsharp, reach, [&](const GpuChainRun& run) {
        GPUImageBilateralFilter filter;
        filter.init();
        filter.setRadius(static_cast<float>(taps));
        filter.setRangeSigma(rangeSigma);
        filter.setBlurMultiply(blurMultiply);
        const bool ok = run(&filter, &filter);
        filter.cleanUp();
        return ok;
    });
}

double bilateralWindowReach(BilateralWindow window, float blurMultiply, int passes)
{
    const double wider = window == BilateralWindow::cartoon || window == BilateralWindow::vectoon ? 1.25 : 1.0;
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
        filter->setPassCount(std::max(passes, 1));
        const bool ok = run(filter.get(), filter.get());
        filter->cleanUp();
        return ok;
    });
}
