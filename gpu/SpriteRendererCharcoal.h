#pragma once

#include "gpu/SpriteRendererVBOTextured_Spill.h"
#include "foundation/SxGeometry.h"

// Charcoal dabs: the canvas grain, placed by a fixed offset, scales each dab's
// alpha by min(grain x (0.1 + 0.9 x texture strength) / 0.35, 1), and spill
// fades it against its reference brightness (its first option), with the
// photograph stretched over the target and tiled as by the spill renderer.
// Unlit. Without a canvas the dabs are drawn as by the plain batched renderer.
class SpriteRendererCharcoal : public SpriteRendererVBOTextured_Spill
{
public:
    SpriteRendererCharcoal(SpriteSheet* sheet, SxImageAlphaByte* canvas, float canvasScale,
                           const SxStrokePoint& canvasOffset, SxImageRgbaBytes* photoImage, float spill);

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    juce::String getSpriteVertexShaderText() override;
    juce::String getSpriteFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;

private:
    SxStrokePoint canvasOffset;
};
