/*
 * Looks up three uniforms once the base set-up has run, then writes their values straight into the
 * program. initWithShaders has to come before setupForSize and setStrength, which use the
 * locations found there.
 */
#include "gpu/GPUImageTextureSamplingFilter.h"

#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"

bool GPUImageTextureSamplingFilter::initWithShaders(const juce::String& vertexText, const juce::String& fragmentText)
{
    const bool ready = GPUImageFilter::initWithShaders(vertexText, fragmentText);
    if (program != nullptr && program->isInitialized())
    {
        texelWidthUniform = program->uniformIndex("texelWidth");
        texelHeightUniform = program->uniformIndex("texelHeight");
        strengthUniform = program->uniformIndex("strength");
    }
    return ready;
}

void GPUImageTextureSamplingFilter::uploadFloat(GLint location, float value)
{
    if (program == nullptr || !program->isInitialized() || !GPUImageOpenGLESContext::acquire())
        return;
    // glUniform1f writes to the program in use, so this one is made current first; GL ignores a
    // location of -1.
    program->use();
    glUniform1f(location, value);
}

void GPUImageTextureSamplingFilter::setupForSize(SxStrokePoint size)
{
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // A size of 200 x 100 gives steps of 0.005 and 0.01. The fields keep them even when the upload
    // is skipped.
    texelWidth = static_cast<float>(1.0 / static_cast<double>(size.x));
    texelHeight = static_cast<float>(1.0 / static_cast<double>(size.y));
    uploadFloat(texelWidthUniform, texelWidth);
    uploadFloat(texelHeightUniform, texelHeight);
}

void GPUImageTextureSamplingFilter::setStrength(float value)
{
    uploadFloat(strengthUniform, value);
}
