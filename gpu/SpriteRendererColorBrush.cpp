/*
 * Pairs the colour-brush shaders with the sepia strength they need, with one shader pair for a
 * canvas and another without; batching, tiling and the canvas texture come from the base class.
 */
#include "gpu/SpriteRendererColorBrush.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"

SpriteRendererColorBrush::SpriteRendererColorBrush(SpriteSheet* sheet, float sepiaStrength, SxImageAlphaByte* canvas,
                                                   float canvasScale)
    : SpriteRendererVBOTextured(sheet, canvas, canvasScale), sepiaStrength(sepiaStrength)
{
}

juce::String SpriteRendererColorBrush::getVertexShaderText()
{
    return canvas != nullptr ? colorBrushCanvasVertexText : colorBrushVertexText;
}

juce::String SpriteRendererColorBrush::getFragmentShaderText()
{
    return canvas != nullptr ? colorBrushCanvasFragmentText : colorBrushFragmentText;
}

void SpriteRendererColorBrush::setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer)
{
    SpriteRendererVBOTextured::setupUniforms(target, createFramebuffer);
    // Set outside any canvas test: the base returns early when there is no canvas, yet the tint
    // applies in both cases.
    if (program != nullptr)
        glUniform1f(program->uniformIndex("sepiaStrength"), sepiaStrength);
}
