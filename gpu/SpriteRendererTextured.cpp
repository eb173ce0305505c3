/*
 * Adds canvas grain to the renderer that draws one sprite at a time. setupUniforms binds the
 * canvas and looks up the strength uniform, prepareSprite then sets that uniform for a sprite, and
 * finishRender frees the texture.
 */
#include "gpu/SpriteRendererTextured.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRendererVBOTextured.h"

SpriteRendererTextured::SpriteRendererTextured(SpriteSheet* spriteSheet, SxImageAlphaByte* canvasImage,
                                               float scaleOfCanvas)
    : SpriteRenderer(spriteSheet), canvas(canvasImage), canvasScale(scaleOfCanvas)
{
}

juce::String SpriteRendererTextured::getVertexShaderText()
{
    return canvas != nullptr ? texturedBrushVertexText : brushVertexText;
}

juce::String SpriteRendererTextured::getFragmentShaderText()
{
    return canvas != nullptr ? texturedBrushFragmentText : brushFragmentText;
}

void SpriteRendererTextured::setupUniforms(SxImageRgbaBytes*, bool createFramebuffer)
{
    // Reset before the early return, so a location from an earlier program is not used by
    // prepareSprite when this render has no canvas.
    useTextureUniform = -1;
    if (canvas == nullptr || program == nullptr)
        return;
    setupCanvasTexture(program, canvas, canvasScale, canvasTexture, createFramebuffer);
    useTextureUniform = program->uniformIndex("u_useTexture");
}

void SpriteRendererTextured::prepareSprite(Sprite* sprite)
{
    // A negative location means no grain is active, and the sprite needs no extra uniform.
    if (sprite != nullptr && useTextureUniform >= 0)
        glUniform1f(useTextureUniform, sprite->getTextureStrength());
}

void SpriteRendererTextured::finishRender(bool release)
{
    // Without release the texture stays for a later pass, which can call setupUniforms with
    // createFramebuffer false and bind it again.
    if (release && canvasTexture != 0)
    {
        glDeleteTextures(1, &canvasTexture);
        canvasTexture = 0;
    }
}
