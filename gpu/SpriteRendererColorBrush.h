#pragma once

#include "gpu/SpriteRendererVBOTextured.h"

// Draws brush images in their own colours, tinted toward each dab's colour by
// the sepia strength (0: the brush's colours, 1: the dab colour through the
// brush's alpha), with the canvas grain when a canvas is given. The dab's
// opacity scales the brush alpha; the dab colour's own alpha is not used.
// There is no grey-mask render: greyScale is ignored.
class SpriteRendererColorBrush : public SpriteRendererVBOTextured
{
public:
    SpriteRendererColorBrush(SpriteSheet* sheet, float sepiaStrength, SxImageAlphaByte* canvas, float canvasScale);

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;

    float getSepiaStrength() const noexcept { return sepiaStrength; }

private:
    float sepiaStrength = 0.0f;
};
