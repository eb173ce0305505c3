/*
 * Draws each frame twice: the first program fills outputTexture, and the second reads that and
 * fills secondOutputTexture, the one handed to targets. The overrides for textures, framebuffers
 * and clean-up let the base handle the first pass and then do the same for the second. Set-up runs
 * through initWithShaderPair, and secondProgramUsable, set at its end, is required for drawing.
 * The texture-sampling subclass works out a texel step for each pass in setupForSize and writes
 * the steps again whenever uniforms are applied.
 */
#include "gpu/GPUImageTwoPassFilter.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/ProgramCache.h"

bool GPUImageTwoPassFilter::initWithShaders(const juce::String& firstFragmentText,
                                            const juce::String& secondFragmentText)
{
    return initWithShaderPair(defaultVertexText, firstFragmentText, defaultVertexText, secondFragmentText);
}

bool GPUImageTwoPassFilter::initWithShaderPair(const juce::String& firstVertexText,
                                               const juce::String& firstFragmentText,
                                               const juce::String& secondVertexText,
                                               const juce::String& secondFragmentText)
{
    // Cleared first, so that a repeated set-up that fails leaves the filter refusing to draw
    // instead of using old attribute locations.
    secondProgramUsable = false;
    const bool firstReady = GPUImageFilter::initWithShaders(firstVertexText, firstFragmentText);
    if (!GPUImageOpenGLESContext::acquire())
        return false;

    GLProgram* second = getOrCreateSecondProgram(secondVertexText, secondFragmentText);
    // Attributes are added only ahead of linking; a program that comes already linked from the
    // cache skips this.
    if (!second->isInitialized())
    {
        second->addAttribute("position");
        second->addAttribute("inputTextureCoordinate");
    }
    if (!linkSecondProgramIfNeeded())
    {
        // Taken out of the cache so that a later filter of the same name is not handed the program
        // that failed to link.
        if (useProgramCache)
            getProgramCache().removeProgram(secondProgram);
        return false;
    }
    secondPositionAttribute = second->attributeIndex("position");
    secondTextureCoordinateAttribute = second->attributeIndex("inputTextureCoordinate");
    secondInputImageTextureUniform = second->uniformIndex("inputImageTexture");
    secondInputImageTexture2Uniform = second->uniformIndex("inputImageTexture2");
    second->use();
    secondProgramUsable = true;
    // A first-pass failure is reported only here, so the second program is set up and marked
    // usable even then.
    return firstReady;
}

GLProgram* GPUImageTwoPassFilter::getOrCreateSecondProgram(const juce::String& vertexText,
                                                           const juce::String& fragmentText)
{
    if (programName.isEmpty())
        programName = getDefaultProgramName();
    // The prefix keeps the two passes apart in the cache: the default name gives
    // "secondProgramGPUImageTwoPassFilter". The name has to be settled before this, or filters of
    // different classes would share one key.
    secondProgram = selectProgram("secondProgram" + programName, vertexText, fragmentText);
    return secondProgram.get();
}

bool GPUImageTwoPassFilter::linkSecondProgramIfNeeded()
{
    if (secondProgram == nullptr)
        return false;
    // A program that is already linked, perhaps by another filter sharing it, is not linked again.
    return secondProgram->isInitialized() || secondProgram->link();
}

void GPUImageTwoPassFilter::deleteSecondProgramUnlessCached()
{
    if (secondProgram == nullptr)
        return;
    // The context is made current before the reset because dropping the last reference destroys
    // the program. While another shared_ptr holds it, the program lives on.
    GPUImageOpenGLESContext::acquire();
    secondProgram.reset();
    secondProgramUsable = false;
}

void GPUImageTwoPassFilter::cleanUp()
{
    GPUImageFilter::cleanUp();
    deleteSecondProgramUnlessCached();
}

void GPUImageTwoPassFilter::createOutputTexture()
{
    GPUImageFilter::createOutputTexture();
    secondOutputTexture = generateOutputTexture(GL_TEXTURE0);
}

void GPUImageTwoPassFilter::setTextureForTarget(GPUImageInput* target, int textureIndex)
{
    target->setInputTexture(secondOutputTexture, textureIndex);
}

void GPUImageTwoPassFilter::deleteOutputTexture()
{
    GPUImageFilter::deleteOutputTexture();
    deleteTextureName(secondOutputTexture);
}

void GPUImageTwoPassFilter::createFramebuffer(SxStrokePoint size)
{
    GPUImageFilter::createFramebuffer(size);
    secondFramebufferComplete = createTextureFramebuffer(secondFramebuffer, secondOutputTexture, size);
    // A frame needs both draws, so one incomplete framebuffer makes the whole filter incomplete.
    framebufferComplete = framebufferComplete && secondFramebufferComplete;
    // The first pass draws next: leave its framebuffer bound, as the base does.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void GPUImageTwoPassFilter::destroyFramebuffer()
{
    GPUImageFilter::destroyFramebuffer();
    deleteFramebufferName(secondFramebuffer);
    secondFramebufferComplete = false;
}

bool GPUImageTwoPassFilter::bindOutputFramebuffer()
{
    // The first framebuffer has to bind successfully before the second, which holds the finished
    // picture, takes its place.
    if (!bindFramebuffer())
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, secondFramebuffer);
    return secondFramebufferComplete;
}

bool GPUImageTwoPassFilter::renderSecondPass(const GLfloat* vertices)
{
    if (!secondProgramUsable || secondFramebuffer == 0 || !secondFramebufferComplete)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, secondFramebuffer);
    // Nothing else in this method selects a program, so the sampler uniform and the draw below
    // rely on this call leaving secondProgram in use. An override has to keep that true.
    applySecondUniforms();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE3);
    // This texture can be sampled here because the bound framebuffer draws into the other one; GL
    // leaves the result undefined when a draw samples its own target.
    glBindTexture(GL_TEXTURE_2D, outputTexture);
    glUniform1i(secondInputImageTextureUniform, 3);

    glEnableVertexAttribArray(static_cast<GLuint>(secondPositionAttribute));
    glEnableVertexAttribArray(static_cast<GLuint>(secondTextureCoordinateAttribute));
    glVertexAttribPointer(static_cast<GLuint>(secondPositionAttribute), 2, GL_FLOAT, GL_FALSE, 0, vertices);
    // Rotation 0, since the first pass has already turned the picture; applying the mode again
    // would turn it twice.
    glVertexAttribPointer(static_cast<GLuint>(secondTextureCoordinateAttribute), 2, GL_FLOAT, GL_FALSE, 0,
                          textureCoordinatesForRotation(0));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glActiveTexture(GL_TEXTURE0);
    return finishQuadDraw();
}

bool GPUImageTwoPassFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                            GLuint texture)
{
    // Checked before the first pass, so that outputTexture is not overwritten when the second pass
    // could not follow.
    if (readBackPending || !secondProgramUsable)
        return false;
    if (!GPUImageFilter::renderToTexture(vertices, textureCoordinates, texture))
        return false;
    return renderSecondPass(vertices);
}

bool GPUImageTwoPassFilter::renderRounds(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                         GLuint texture, int rounds)
{
    // The qualified call bypasses overrides, so a subclass can call renderRounds from its own
    // renderToTexture without recursing.
    if (!GPUImageTwoPassFilter::renderToTexture(vertices, textureCoordinates, texture))
        return false;
    // Counting starts at 1 because one round is already drawn. With rounds = 3, the first reads
    // texture and the other two read secondOutputTexture, which is free to be sampled while the
    // first pass draws into outputTexture. A failed round ends the loop, leaving the later ones
    // undrawn.
    for (int round = 1; round < rounds; ++round)
        if (!GPUImageTwoPassFilter::renderToTexture(vertices, textureCoordinatesForRotation(0), secondOutputTexture))
            return false;
    return true;
}

void GPUImageTwoPassFilter::setSecondIntUniform(int value, const juce::String& name)
{
    // The value waits in the store until applySecondUniforms uploads it during a second pass; the
    // float and point setters work the same way.
    storeUniform(secondIntUniforms, name, value);
}

void GPUImageTwoPassFilter::setSecondFloatUniform(float value, const juce::String& name)
{
    storeUniform(secondFloatUniforms, name, value);
}

void GPUImageTwoPassFilter::setSecondPointUniform(SxStrokePoint point, const juce::String& name)
{
    storeUniform(secondPointUniforms, name, point);
}

void GPUImageTwoPassFilter::applySecondUniforms()
{
    if (secondProgram == nullptr || !GPUImageOpenGLESContext::acquire())
        return;
    // Only the second stores are passed, so a uniform both passes need has to be set once for
    // each.
    uploadUniforms(*secondProgram, secondIntUniforms, secondFloatUniforms, secondPointUniforms);
}

//==============================================================================

bool GPUImageTwoPassTextureSamplingFilter::initWithShaderPair(const juce::String& firstVertexText,
                                                              const juce::String& firstFragmentText,
                                                              const juce::String& secondVertexText,
                                                              const juce::String& secondFragmentText)
{
    // The base's two-text initWithShaders also arrives here through the virtual call, so the
    // offsets are found whichever way set-up starts. Each program is asked separately because one
    // name can have different locations in two programs.
    const bool ready =
        GPUImageTwoPassFilter::initWithShaderPair(firstVertexText, firstFragmentText, secondVertexText, secondFragmentText);
    if (program != nullptr && program->isInitialized())
    {
        firstTexelWidthOffsetUniform = program->uniformIndex("texelWidthOffset");
        firstTexelHeightOffsetUniform = program->uniformIndex("texelHeightOffset");
    }
    if (secondProgram != nullptr && secondProgram->isInitialized())
    {
        secondTexelWidthOffsetUniform = secondProgram->uniformIndex("texelWidthOffset");
        secondTexelHeightOffsetUniform = secondProgram->uniformIndex("texelHeightOffset");
    }
    return ready;
}

void GPUImageTwoPassTextureSamplingFilter::setupForSize(SxStrokePoint size)
{
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    const float acrossX = static_cast<float>(1.0 / static_cast<double>(size.x));
    const float acrossY = static_cast<float>(1.0 / static_cast<double>(size.y));
    // The first pass samples the unturned input, so on an exchanged input a vertical step in the
    // output runs along the input's x axis. For 200 x 100 the first offsets are (0, 0.01), or
    // (0.01, 0) when exchanged; the second are (0.005, 0) either way, as that pass reads a picture
    // already turned.
    const bool exchanged = rotation == 1 || rotation == 2 || rotation == 5;
    firstOffsets = exchanged ? SxStrokePoint(acrossY, 0.0f) : SxStrokePoint(0.0f, acrossY);
    secondOffsets = SxStrokePoint(acrossX, 0.0f);
    // The offsets are stored before this check, so without a context they are kept and can still
    // be written when uniforms are next applied.
    if (!GPUImageOpenGLESContext::acquire())
        return;
    if (program != nullptr && program->isInitialized())
    {
        program->use();
        glUniform1f(firstTexelWidthOffsetUniform, firstOffsets.x);
        glUniform1f(firstTexelHeightOffsetUniform, firstOffsets.y);
    }
    if (secondProgram != nullptr && secondProgram->isInitialized())
    {
        secondProgram->use();
        glUniform1f(secondTexelWidthOffsetUniform, secondOffsets.x);
        glUniform1f(secondTexelHeightOffsetUniform, secondOffsets.y);
    }
}

void GPUImageTwoPassTextureSamplingFilter::applyUniforms()
{
    GPUImageTwoPassFilter::applyUniforms();
    if (program != nullptr && program->isInitialized())
    {
        // Written after the base call, which has to leave program in use, since glUniform1f
        // affects only the current program.
        glUniform1f(firstTexelWidthOffsetUniform, firstOffsets.x);
        glUniform1f(firstTexelHeightOffsetUniform, firstOffsets.y);
    }
}

void GPUImageTwoPassTextureSamplingFilter::applySecondUniforms()
{
    // renderSecondPass reaches this override before its draw, so each round of renderRounds also
    // gets these offsets.
    GPUImageTwoPassFilter::applySecondUniforms();
    if (secondProgram != nullptr && secondProgram->isInitialized())
    {
        glUniform1f(secondTexelWidthOffsetUniform, secondOffsets.x);
        glUniform1f(secondTexelHeightOffsetUniform, secondOffsets.y);
    }
}
