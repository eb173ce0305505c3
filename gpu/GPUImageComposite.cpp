/*
 * Draws an input texture together with an image from main memory, sent to the GPU afresh for each
 * draw. Sizes, strength and region are kept as stored uniforms, which beginQuadDraw applies, while
 * the texel steps are uploaded when the framebuffer is made. The pixels are read only inside
 * renderToTexture, so the image pointer has to be valid then as well as at set-up.
 */
#include "gpu/GPUImageComposite.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "image/SxImageRgbaBytes.h"

void GPUImageComposite::init()
{
    initWithShaders(compositeVertexText, compositeFragmentText);
}

void GPUImageComposite::deleteOutputTexture()
{
    // cleanUp reaches the source texture through this override. Both names are zeroed whether or
    // not the context was acquired, so a second call finds nothing to delete.
    if ((outputTexture != 0 || srcTexture != 0) && GPUImageOpenGLESContext::acquire())
    {
        if (outputTexture != 0)
            glDeleteTextures(1, &outputTexture);
        if (srcTexture != 0)
            glDeleteTextures(1, &srcTexture);
    }
    outputTexture = 0;
    srcTexture = 0;
}

bool GPUImageComposite::initWithShaders(const juce::String& vertexText, const juce::String& fragmentText)
{
    const bool ready = GPUImageFilter::initWithShaders(vertexText, fragmentText);
    if (program != nullptr && program->isInitialized())
    {
        srcImageTextureUniform = program->uniformIndex("srcImageTexture");
        texelWidthUniform = program->uniformIndex("texelWidth");
        texelHeightUniform = program->uniformIndex("texelHeight");
        srcWidthUniform = program->uniformIndex("srcWidth");
        srcHeightUniform = program->uniformIndex("srcHeight");
        strengthUniform = program->uniformIndex("strength");
    }
    strength = 1.0f;
    setSrcRegion(SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f));
    return ready;
}

void GPUImageComposite::setSrcRegion(SxStrokePoint origin, SxStrokePoint extent)
{
    // An origin of (0.5, 0) with an extent of (0.5, 1) picks the half of the source with the
    // larger s coordinates.
    setPointUniform(origin, "srcOrigin");
    setPointUniform(extent, "srcScale");
}

void GPUImageComposite::setupForSize(SxStrokePoint)
{
    // The size passed in is ignored: the steps come from the source image, so 200 x 100 gives
    // 0.005 and 0.01. Without an image they keep their earlier values.
    if (srcImage == nullptr || srcImage->getWidth() <= 0 || srcImage->getHeight() <= 0)
        return;
    texelWidthValue = static_cast<float>(1.0 / static_cast<double>(srcImage->getWidth()));
    texelHeightValue = static_cast<float>(1.0 / static_cast<double>(srcImage->getHeight()));
    if (program == nullptr || !GPUImageOpenGLESContext::acquire())
        return;
    program->use();
    glUniform1f(texelWidthUniform, texelWidthValue);
    glUniform1f(texelHeightUniform, texelHeightValue);
}

void GPUImageComposite::setStrength(float value)
{
    strength = value;
    setFloatUniform(value, "strength");
}

void GPUImageComposite::setSrcImage(const SxImageRgbaBytes* image)
{
    srcImage = image;
    // Clearing the image leaves the stored sizes alone; renderToTexture refuses to draw without
    // one.
    if (image == nullptr)
        return;
    setFloatUniform(static_cast<float>(image->getWidth()), "srcWidth");
    setFloatUniform(static_cast<float>(image->getHeight()), "srcHeight");
}

bool GPUImageComposite::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture)
{
    if (readBackPending)
        return false;
    // Without a source image there is nothing to combine with: no frame.
    if (srcImage == nullptr || srcImage->getData() == nullptr || srcImage->getWidth() <= 0
        || srcImage->getHeight() <= 0)
    {
        logGpuFailure(programName + ": drawn without a source image");
        return false;
    }
    if (!beginQuadDraw(vertices, textureCoordinates, texture, 0))
        return false;

    // beginQuadDraw has made the context current and the program active, which the upload and
    // glUniform1i need. Unit 3 is selected first because the new texture is bound to the active
    // unit.
    glActiveTexture(GL_TEXTURE3);
    if (srcTexture != 0)
        glDeleteTextures(1, &srcTexture);
    srcTexture = createLinearClampedTexture(srcImage->getWidth(), srcImage->getHeight(), srcImage->getData());
    glUniform1i(srcImageTextureUniform, 3);
    bindExtraTextures();

    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The upload, or a subclass's bindExtraTextures, leaves another unit active.
    glActiveTexture(GL_TEXTURE0);

    return finishQuadDraw();
}
