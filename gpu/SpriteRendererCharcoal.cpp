/*
 * Sets up the charcoal variant of the spill renderer: it picks the charcoal shaders when there is
 * a canvas and sends them the canvas offset. The lighting arguments of the base are fixed at zero
 * with a white colour.
 */
#include "gpu/SpriteRendererCharcoal.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"

SpriteRendererCharcoal::SpriteRendererCharcoal(SpriteSheet* spriteSheet, SxImageAlphaByte* canvasImage,
                                               float scaleOfCanvas, const SxStrokePoint& offset,
                                               SxImageRgbaBytes* photo, float spillStrength)
    : SpriteRendererVBOTextured_Spill(spriteSheet, canvasImage, scaleOfCanvas, photo, spillStrength, 0.0f, 0.0f,
                                      0.0f, SxRgbaPixel::fromWord(0xffffffffu)),
      canvasOffset(offset)
{
}

juce::String SpriteRendererCharcoal::getVertexShaderText()
{
    // Without a canvas the call names SpriteRendererVBOTextured directly, passing over the spill
    // class; with canvas null that function returns the plain batched text. The fragment shader
    // makes the same choice, so the two stages match.
    return canvas != nullptr ? juce::String(charcoalVertexText) : SpriteRendererVBOTextured::getVertexShaderText();
}

juce::String SpriteRendererCharcoal::getFragmentShaderText()
{
    return canvas != nullptr ? juce::String(charcoalFragmentText) : SpriteRendererVBOTextured::getFragmentShaderText();
}

juce::String SpriteRendererCharcoal::getSpriteVertexShaderText()
{
    return brushVertexText;
}

juce::String SpriteRendererCharcoal::getSpriteFragmentShaderText()
{
    return canvas != nullptr ? charcoalUniformFragmentText : brushFragmentText;
}

void SpriteRendererCharcoal::setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer)
{
    SpriteRendererVBOTextured_Spill::setupUniforms(target, createFramebuffer);
    // canvasOffset is sent only under the condition that selected the charcoal shaders.
    if (program != nullptr && canvas != nullptr)
        glUniform2f(program->uniformIndex("canvasOffset"), canvasOffset.x, canvasOffset.y);
}
