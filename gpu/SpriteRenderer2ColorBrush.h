#pragma once

#include "gpu/SpriteRendererVBOTextured_Spill.h"

// The lit spill renderer for dabs of two colours: a fade image, laid over the
// brush sheet, mixes each dab's first colour (fade 0) into its second (fade
// 1). Spill compares the photograph with the mixed colour's own brightness;
// the relief is the brush's red channel. The renderer sends each sprite's
// second colour to the GPU. Without a canvas or a fade image the dabs are
// drawn in their first colour as by the plain batched renderer.
class SpriteRenderer2ColorBrush : public SpriteRendererVBOTextured_Spill
{
public:
    SpriteRenderer2ColorBrush(SpriteSheet* sheet, SxImageAlphaByte* canvas, float canvasScale,
                              SxImageRgbaBytes* photoImage, SxImageRgbaBytes* fadeImage, float spill,
                              float lightAzimuth, float lightElevation, float lightStrength, SxRgbaPixel lightColor);

    juce::String getVertexShaderText() override;
    juce::String getFragmentShaderText() override;
    juce::String getSpriteVertexShaderText() override;
    juce::String getSpriteFragmentShaderText() override;
    void setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer) override;
    void finishRender(bool release) override;

protected:
    bool drawsTwoColours() const noexcept;
    virtual juce::String getTwoColourFragmentText();
    virtual juce::String getTwoColourSpriteFragmentText();

private:
    SxImageRgbaBytes* fadeImage = nullptr;
    GLuint fadeTexture = 0;
};

// As the two-colour renderer, with the brush image read as a normal map (red
// and green 0.5 plus the slope, in brush directions) in place of the relief,
// and no canvas grain.
class SpriteRenderer2NormalBrush : public SpriteRenderer2ColorBrush
{
public:
    using SpriteRenderer2ColorBrush::SpriteRenderer2ColorBrush;

protected:
    juce::String getTwoColourFragmentText() override;
    juce::String getTwoColourSpriteFragmentText() override;
};
