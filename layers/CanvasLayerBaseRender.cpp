// The canvas render shared by the canvas layers.
#include <memory>

#include "gpu/ReliefLightPass.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/CanvasLayerBase.h"

void CanvasLayerBase::renderCanvasTexture(SxImageRgbaBytes& target, float textureScale)
{
    SxRgbaPixel colour = canvasColor;
    // The strength replaces the alpha stored in canvasColor. It is truncated, so 1.0 gives 255 and
    // 0.5 gives 127.
    colour.alpha = (std::uint8_t) (int) (canvasColorStrength * 255.0f);
    target.fill(colour);

    SxImageAlphaByte* heightMap = loadCanvasTexture(canvasStyle);
    if (heightMap == nullptr)
        return;
    // Strength 0 still passes 0.25 to the relief, 0.5 passes 2.375 and 1.0 passes 4.5.
    applyReliefLight(&target, heightMap, textureScale, canvasDepth * 4.25f + 0.25f, 1.0f, 1.0f);
    heightMap->release();
}

SxImageRgbaBytes* CanvasLayerBase::renderWithCache(LayerRenderParams* params)
{
    const SxImageRgbaBytes* input = params->inputImage;
    // A null input counts as a miss and goes to process, as does a changed width or height.
    if (!isDirty() && outputImage != nullptr && input != nullptr && outputImage->getWidth() == input->getWidth()
        && outputImage->getHeight() == input->getHeight())
        return outputImage;
    process(params);
    setDirty(false);
    return outputImage;
}
