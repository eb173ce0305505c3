/*
 * Chooses the shaders for two-colour dabs and manages the fade texture they read. The batched draw
 * asks for the shader texts, then calls setupUniforms with that program in use, and ends with
 * finishRender. drawsTwoColours gates both the shader choice and the texture, so a program without
 * the fade sampler is not given one. The normal-brush subclass replaces just the two fragment
 * texts and inherits the rest.
 */
#include "gpu/SpriteRenderer2ColorBrush.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "image/SxImageRgbaBytes.h"

SpriteRenderer2ColorBrush::SpriteRenderer2ColorBrush(SpriteSheet* spriteSheet, SxImageAlphaByte* canvasImage,
                                                     float scaleOfCanvas, SxImageRgbaBytes* photo,
                                                     SxImageRgbaBytes* fade, float spillStrength, float azimuth,
                                                     float elevation, float strength, SxRgbaPixel colour)
    : SpriteRendererVBOTextured_Spill(spriteSheet, canvasImage, scaleOfCanvas, photo, spillStrength, azimuth,
                                      elevation, strength, colour),
      fadeImage(fade)
{
    // The second colour is what these renderers are for: without it the
    // shader would mix toward an attribute nobody set.
    setUsesSecondColor(true);
}

bool SpriteRenderer2ColorBrush::drawsTwoColours() const noexcept
{
    // A fade image without pixels or with a zero side counts as absent, so no empty texture is
    // created and the plain shaders are chosen.
    return canvas != nullptr && fadeImage != nullptr && fadeImage->getData() != nullptr
           && fadeImage->getWidth() > 0 && fadeImage->getHeight() > 0;
}

juce::String SpriteRenderer2ColorBrush::getTwoColourFragmentText()
{
    return twoColorBrushFragmentText;
}

juce::String SpriteRenderer2ColorBrush::getTwoColourSpriteFragmentText()
{
    return twoColorBrushUniformFragmentText;
}

// Overriding only this hook keeps the fallback in the base: getFragmentShaderText calls it only
// when drawsTwoColours holds.
juce::String SpriteRenderer2NormalBrush::getTwoColourFragmentText()
{
    return normalBrushFragmentText;
}

juce::String SpriteRenderer2NormalBrush::getTwoColourSpriteFragmentText()
{
    return normalBrushUniformFragmentText;
}

juce::String SpriteRenderer2ColorBrush::getVertexShaderText()
{
    return drawsTwoColours() ? juce::String(spillVertexText) : juce::String(batchedBrushVertexText);
}

juce::String SpriteRenderer2ColorBrush::getFragmentShaderText()
{
    return drawsTwoColours() ? getTwoColourFragmentText() : juce::String(batchedBrushFragmentText);
}

juce::String SpriteRenderer2ColorBrush::getSpriteVertexShaderText()
{
    return brushVertexText;
}

juce::String SpriteRenderer2ColorBrush::getSpriteFragmentShaderText()
{
    return drawsTwoColours() ? getTwoColourSpriteFragmentText() : juce::String(brushFragmentText);
}

void SpriteRenderer2ColorBrush::setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer)
{
    // The base goes first; the fade texture is then added on unit 3, beside the canvas on unit 2
    // and the brush sheet on unit 4.
    SpriteRendererVBOTextured_Spill::setupUniforms(target, createFramebuffer);
    if (program == nullptr || !drawsTwoColours())
        return;
    if (createFramebuffer)
    {
        if (fadeTexture != 0)
            glDeleteTextures(1, &fadeTexture);
        // The channel order is converted in a copy, which leaves the caller's fade image as it
        // was.
        SxImageRgbaBytes copy(fadeImage->getWidth(), fadeImage->getHeight());
        copy.copyPixelsFrom(fadeImage);
        copy.convertToRgbaOrder();
        glActiveTexture(GL_TEXTURE3);
        fadeTexture = createLinearClampedTexture(copy.getWidth(), copy.getHeight(), copy.getData());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Selected again because a pass without createFramebuffer skips the upload and reuses the
    // texture made earlier.
    glActiveTexture(GL_TEXTURE3);
    glUniform1i(program->uniformIndex("u_fadeTextureID"), 3);
    glBindTexture(GL_TEXTURE_2D, fadeTexture);
}

void SpriteRenderer2ColorBrush::finishRender(bool release)
{
    SpriteRendererVBOTextured_Spill::finishRender(release);
    if (release && fadeTexture != 0)
    {
        glDeleteTextures(1, &fadeTexture);
        // Zero marks the texture as gone, so a second finishRender or the next upload does not
        // delete the name twice.
        fadeTexture = 0;
    }
}
