/*
 * Runs one shader program several times over a frame, swapping two textures between the roles of
 * source and destination. The base class supplies the first texture and framebuffer, and this
 * class adds a second pair that is created and destroyed along with them. The parity of the pass
 * count decides which pair holds the result, and the texture handed to targets and the framebuffer
 * bound for output both follow that same test, so they must change together.
 */
#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"

#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"

bool GPUImageMultiPassTextureSamplingFilter::initWithShadersAndPasses(const juce::String& vertexText,
                                                                      const juce::String& fragmentText, int count)
{
    const bool ready = initWithShaders(vertexText, fragmentText);
    passCount = count;
    currentPass = 0;
    // The uniform can only be looked up in a linked program; otherwise the location stays -1,
    // which glUniform1i silently ignores.
    if (program != nullptr && program->isInitialized())
        filterPassUniform = program->uniformIndex("filterPass");
    return ready;
}

void GPUImageMultiPassTextureSamplingFilter::createOutputTexture()
{
    GPUImageTextureSamplingFilter::createOutputTexture();
    secondTexture = generateOutputTexture(GL_TEXTURE1);
}

void GPUImageMultiPassTextureSamplingFilter::deleteOutputTexture()
{
    GPUImageTextureSamplingFilter::deleteOutputTexture();
    deleteTextureName(secondTexture);
}

GLuint GPUImageMultiPassTextureSamplingFilter::getResultTexture() const noexcept
{
    return lastPassWritesSecond() ? secondTexture : outputTexture;
}

void GPUImageMultiPassTextureSamplingFilter::setTextureForTarget(GPUImageInput* target, int textureIndex)
{
    target->setInputTexture(getResultTexture(), textureIndex);
}

void GPUImageMultiPassTextureSamplingFilter::informTargetsOfNewFrame()
{
    // Targets got their texture when they were added, and the pass count may have changed since.
    // Going from 3 passes to 4 moves the result from outputTexture to secondTexture, so the
    // current one is sent before the targets are told to draw.
    for (size_t i = 0; i < targets.size(); ++i)
        setTextureForTarget(targets[i], targetTextureIndices[i]);
    GPUImageTextureSamplingFilter::informTargetsOfNewFrame();
}

void GPUImageMultiPassTextureSamplingFilter::createFramebuffer(SxStrokePoint size)
{
    GPUImageTextureSamplingFilter::createFramebuffer(size);
    secondFramebufferComplete = createTextureFramebuffer(secondFramebuffer, secondTexture, size);
    // Leaves the first framebuffer bound, whichever one the creation of the second left behind.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GPUImageMultiPassTextureSamplingFilter::destroyFramebuffer()
{
    GPUImageTextureSamplingFilter::destroyFramebuffer();
    deleteFramebufferName(secondFramebuffer);
    secondFramebufferComplete = false;
}

bool GPUImageMultiPassTextureSamplingFilter::bindSecondFramebuffer()
{
    // bindFramebuffer makes both framebuffers (and sets the viewport) when missing.
    if (!bindFramebuffer())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, secondFramebuffer);
    return secondFramebufferComplete;
}

bool GPUImageMultiPassTextureSamplingFilter::bindOutputFramebuffer()
{
    return lastPassWritesSecond() ? bindSecondFramebuffer() : bindFramebuffer();
}

bool GPUImageMultiPassTextureSamplingFilter::renderToTexture(const GLfloat* vertices,
                                                            const GLfloat* textureCoordinates, GLuint texture)
{
    // No new frame is drawn while a read-back is pending, so the textures keep their contents.
    if (readBackPending)
        return false;
    currentPass = 0;
    setIntUniform(0, "filterPass");
    if (!beginQuadDraw(vertices, textureCoordinates, texture, 2))
        return false;
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    for (currentPass = 1; currentPass < passCount; ++currentPass)
    {
        // With 3 passes, pass 0 fills outputTexture, pass 1 reads it into secondTexture, and pass
        // 2 reads that back into outputTexture, which is then the result. A pass must never sample
        // the texture it draws into, as OpenGL ES leaves that undefined.
        const bool odd = currentPass % 2 == 1;
        if (!(odd ? bindSecondFramebuffer() : bindFramebuffer()))
            return false;
        // glUniform calls act on the program in use, so this comes before them and before
        // prepareLaterPass. The quad's vertex arrays are not supplied again, so they must survive
        // from the first pass.
        program->use();
        glUniform1i(filterPassUniform, currentPass);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, odd ? outputTexture : secondTexture);
        glUniform1i(inputImageTextureUniform, 2);
        glUniform1f(texelWidthUniform, texelWidth);
        glUniform1f(texelHeightUniform, texelHeight);
        prepareLaterPass(currentPass);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }
    // Ends as the number of passes drawn: 3 for a count of 3, and 1 for a count of 0 or 1. After a
    // failed bind it stays at the pass that failed.
    currentPass = std::max(passCount, 1);
    glActiveTexture(GL_TEXTURE0);
    return finishQuadDraw();
}
