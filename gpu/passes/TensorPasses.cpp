#include "gpu/passes/TensorPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxGeometry.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/filters/GPUImageTensors.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr int tensorTileLimit = 2000;
}

void getTensorAnglesWorkingSize(int width, int height, int& workingWidth, int& workingHeight) noexcept
{
    SxFloatRect rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    rect.fitCentredInto(SxFloatRect(0.0f, 0.0f, 999.0f, 999.0f));
    workingWidth = std::max(1, static_cast<int>(rect.right - rect.left + 1.0f));
    workingHeight = std::max(1, static_cast<int>(rect.bottom - rect.top + 1.0f));
}

double tensorAnglesMargin(float blurRadius, float tensorBlur, int width, int height) noexcept
{
    const double blur = std::isfinite(tensorBlur) ? std::max(0.0, static_cast<double>(tensorBlur)) : 0.0;
    const double scale = std::max(width, height) / 1024.0;
    float spread = 0.0f;
    int passes = 1;
    GPUImageBlurTensors::settingsFor(static_cast<float>(blur), spread, passes);
    // The Gaussian pass reaches twice its radius; the differences one pixel;
    // the tensor blur 3 spreads a pass; one more for the bilinear taps.
    const double preBlur = blurRadius > 0.0f && std::isfinite(blurRadius) ? 2.0 * blurRadius : 0.0;
    const double reach = preBlur + 1.0 + GPUImageBlurTensors::reach(spread, passes) + 1.0;
    return std::max((blur + blur + 5.0) * scale, std::ceil(reach));
}

bool computeTensorAnglesGpu(SxImageRgbaBytes* image, float blurRadius, float tensorBlur, bool keepSize)
{
    if (image == nullptr)
        return false;
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
    {
        logGpuFailure("computeTensorAnglesGpu: no GPU context");
        return false;
    }

    // The chain works on a copy, so that a failure leaves the image as it was.
    std::unique_ptr<SxImageRgbaBytes> work(image->clone());
    if (!keepSize)
    {
        int w = 0, h = 0;
        getTensorAnglesWorkingSize(image->getWidth(), image->getHeight(), w, h);
        work->resizeTo(w, h, 1);
    }

    if (!std::isfinite(tensorBlur) || tensorBlur < 0.0f)
        tensorBlur = 0.0f;
    std::unique_ptr<GPUImageGaussianBlur> blur;
    if (blurRadius > 0.0f && std::isfinite(blurRadius))
    {
        blur = std::make_unique<GPUImageGaussianBlur>();
        blur->setRadius(blurRadius, 2, false);
    }
    GPUImageGetTensors tensors;
    tensors.useProgramCache = true;
    tensors.init();
    GPUImageBlurTensors blurTensors;
    blurTensors.useProgramCache = true;
    blurTensors.init();
    float spread = 0.0f;
    int passes = 1;
    GPUImageBlurTensors::settingsFor(tensorBlur, spread, passes);
    blurTensors.setBlurSpread(spread);
    blurTensors.setPassCount(passes);
    GPUImageGetTensorsAngle angle;
    angle.init();

    if (blur != nullptr)
        blur->getExitMember()->addTarget(&tensors);
    tensors.addTarget(&blurTensors);
    blurTensors.addTarget(&angle);

    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    const int margin =
        clampTileMargin(tensorAnglesMargin(blurRadius, tensorBlur, work->getWidth(), work->getHeight()), maximum);
    GPUImageOutput* first = blur != nullptr ? static_cast<GPUImageOutput*>(blur->getEntryMember()) : &tensors;
    const bool ok = runTiledFilterChain(work.get(), first, &angle, static_cast<float>(margin), tensorTileLimit);

    angle.cleanUp();
    blurTensors.cleanUp();
    tensors.cleanUp();
    if (blur != nullptr)
        blur->cleanUp();
    if (!ok)
    {
        logGpuFailure("computeTensorAnglesGpu: the tensor chain could not be drawn");
        return false;
    }
    if (work->getWidth() != image->getWidth() || work->getHeight() != image->getHeight())
        image->resizeTo(work->getWidth(), work->getHeight(), 50);
    image->copyPixelsFrom(work.get());
    return true;
}
