// The older canvas layer's own render: the lit canvas as its output.
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/CanvasEffect.h"

void CanvasEffect::process(LayerRenderParams* params)
{
    Layer::process(params);
    if (outputImage == nullptr)
        return;
    const ScopedGpuRender gpu;
    renderCanvasTexture(*outputImage, 0.25f * params->scale);
}

SxImageRgbaBytes* CanvasEffect::renderWithCache(LayerRenderParams* params)
{
    const SxImageRgbaBytes* input = params->inputImage;
    if (!isDirty() && outputImage != nullptr && input != nullptr && outputImage->getWidth() == input->getWidth()
        && outputImage->getHeight() == input->getHeight())
        return outputImage;
    process(params);
    setDirty(false);
    return outputImage;
}
