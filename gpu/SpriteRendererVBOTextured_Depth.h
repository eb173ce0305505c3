#pragma once

#include "gpu/SpriteRendererVBOTextured.h"
#include "image/SxRgbaPixel.h"

// The batched canvas renderer with each dab lit as a relief whose height is
// its brush alpha, under one light (azimuth and elevation in degrees,
// strength, colour), without spill. The relief's flatness does not depend on
// the picture's size. Without a canvas the dabs are drawn as by the plain
// batched renderer, unlit.
class SpriteRendererVBOTextured_Depth : public SpriteRendererVBOTextured
{
public:
    SpriteRendererVBOTextured_Depth(SpriteSheet* sheet, SxImageAlphaByte* canvas, float canvasScale,
                                    float lightAzimuth, float lightElevation, float lightStrength,
                                    SxRgbaPixel lightColor);

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    juce::String getSpriteVertexShaderText() override;
    juce::String getSpriteFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;
    void prepareSprite(Sprite* sprite) override;

    // The relief flatness the shader gets: 10 / max(lightStrength x 0.4, 0.001).
    static float normalizedHeightFor(float lightStrength);

private:
    float lightAzimuth;
    float lightElevation;
    float lightStrength;
    SxRgbaPixel lightColor;
};
