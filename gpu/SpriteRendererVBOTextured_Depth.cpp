/*
 * Draws batched dabs as lit reliefs by replacing the base renderer's shader texts and adding the
 * light values they read. The choice hangs on canvas: with one, setupUniforms fills the lit texts'
 * light through setupDabLight; without one, the fragment texts are unlit and no light is set.
 * Texts and uniforms must keep testing the same condition, or a program would run on values it was
 * not given.
 */
#include "gpu/SpriteRendererVBOTextured_Depth.h"

#include <algorithm>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured_Spill.h"

SpriteRendererVBOTextured_Depth::SpriteRendererVBOTextured_Depth(SpriteSheet* spriteSheet,
                                                                 SxImageAlphaByte* canvasImage, float scaleOfCanvas,
                                                                 float azimuth, float elevation, float strength,
                                                                 SxRgbaPixel colour)
    : SpriteRendererVBOTextured(spriteSheet, canvasImage, scaleOfCanvas),
      lightAzimuth(azimuth),
      lightElevation(elevation),
      lightStrength(strength),
      lightColor(colour)
{
}

juce::String SpriteRendererVBOTextured_Depth::getVertexShaderText()
{
    // The relief needs each dab's turn, which the spill vertex text passes on.
    return canvas != nullptr ? juce::String(spillVertexText) : SpriteRendererVBOTextured::getVertexShaderText();
}

juce::String SpriteRendererVBOTextured_Depth::getFragmentShaderText()
{
    return canvas != nullptr ? juce::String(depthBrushFragmentText) : SpriteRendererVBOTextured::getFragmentShaderText();
}

juce::String SpriteRendererVBOTextured_Depth::getSpriteVertexShaderText()
{
    return brushVertexText;
}

juce::String SpriteRendererVBOTextured_Depth::getSpriteFragmentShaderText()
{
    // The lit single-dab text; without a photograph its spill is 0.
    return canvas != nullptr ? spillLitFragmentText : brushFragmentText;
}

float SpriteRendererVBOTextured_Depth::normalizedHeightFor(float strength)
{
    // The quotient comes to 10 / (strength x 0.4): strength 0.5 gives 50, strength 1 gives 25. The
    // floor of 0.001 keeps strength 0 from dividing by zero and caps the result at 10000.
    return 2550.0f / std::max(strength * 0.4f, 0.001f) / 255.0f;
}

void SpriteRendererVBOTextured_Depth::setupUniforms(SxImageRgbaBytes* target, bool createFramebuffer)
{
    // The glUniform calls below write to whichever program is in use, so they come after the base
    // setup.
    SpriteRendererVBOTextured::setupUniforms(target, createFramebuffer);
    if (program == nullptr || canvas == nullptr)
        return;
    setupDabLight(program, sheet, normalizedHeightFor(lightStrength), lightAzimuth, lightElevation, lightColor);
    glUniform1f(program->uniformIndex("u_spill"), 0.0f);
}

void SpriteRendererVBOTextured_Depth::prepareSprite(Sprite* sprite)
{
    if (sprite != nullptr && program != nullptr && canvas != nullptr)
        glUniform1f(program->uniformIndex("u_useTexture"), sprite->getTextureStrength());
}
