#pragma once

#include "gpu/SpriteRenderer.h"

class SxImageAlphaByte;

// The sprite-by-sprite renderer with canvas grain: each dab's alpha is shaped
// by the canvas texture (an alpha image repeated over the picture, one texel
// per canvasScale picture pixels) by the sprite's texture strength. Without a
// canvas (null) the dabs are drawn as by the base renderer, without grain.
class SpriteRendererTextured : public SpriteRenderer
{
public:
    SpriteRendererTextured(SpriteSheet* sheet, SxImageAlphaByte* canvas, float canvasScale);

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;
    void prepareSprite(Sprite* sprite) override;
    void finishRender(bool release) override;

private:
    SxImageAlphaByte* canvas = nullptr;
    float canvasScale = 1.0f;
    GLuint canvasTexture = 0;
    GLint useTextureUniform = -1;
};
