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
