/*
 * Sets up composite filters that share one vertex text and differ in their fragment text. The mask
 * blend also takes a mask image, which it checks before drawing, then turns into a grey texture
 * bound beside the composite's own inputs.
 */
#include "gpu/filters/GPUImageBlendComposites.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPULog.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

void GPUImageOverlayMultiply::init()
{
    initWithShaders(compositeVertexText, overlayMultiplyFragmentText);
}

void GPUImageLightenMode::init()
{
    initWithShaders(compositeVertexText, lightenFragmentText);
}

void GPUImageVividLightColorBurn::init()
{
    initWithShaders(compositeVertexText, vividLightColorBurnFragmentText);
}

void GPUImageMaskBlend::init()
{
    initWithShaders(compositeVertexText, maskBlendFragmentText);
    // The location belongs to this program, so it is looked up once the program is ready and again
    // after each init.
    if (program != nullptr && program->isInitialized())
        maskImageTextureUniform = program->uniformIndex("maskImageTexture");
}

void GPUImageMaskBlend::deleteOutputTexture()
{
    GPUImageComposite::deleteOutputTexture();
    deleteTextureName(maskTexture);
}

// This check must come before the base render, because bindExtraTextures reads the mask without
// testing it.
bool GPUImageMaskBlend::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture)
{
    if (mask == nullptr || mask->getData() == nullptr || mask->getWidth() <= 0 || mask->getHeight() <= 0)
    {
        logGpuFailure(programName + ": drawn without a mask");
        return false;
    }
    return GPUImageComposite::renderToTexture(vertices, textureCoordinates, texture);
}

void GPUImageMaskBlend::bindExtraTextures()
{
    // Grey pixels (alpha 255, red = green = blue = mask): the text reads the mask in red.
    SxHeld<SxImageRgbaBytes> grey(new SxImageRgbaBytes(mask->getWidth(), mask->getHeight()));
    grey->copyFromAlpha(mask);
    glActiveTexture(GL_TEXTURE4);
    // The texture is replaced at each binding, so edits to the mask show in the next draw and the
    // previous name is not leaked.
    if (maskTexture != 0)
        glDeleteTextures(1, &maskTexture);
    maskTexture = createLinearClampedTexture(grey->getWidth(), grey->getHeight(), grey->getData());
    // The 4 names the same unit as GL_TEXTURE4 above; the two must change together.
    glUniform1i(maskImageTextureUniform, 4);
}

void GPUImageHandTintComposite::initWithMode(int mode)
{
    // Mode 0 selects the hand tint text; another value builds no program.
    if (mode == 0)
        initWithShaders(compositeVertexText, handTintFragmentText);
}
