/*
 * Keeps a one-texel step, and for convolutions a 3 x 3 kernel, in step with the filter's program.
 * The step is worked out when the framebuffer is made, and both are stored in the filter and
 * uploaded again at each draw, because a cached program may carry another filter's values. Setters
 * store first and upload at once only if a linked program and a context are there.
 */
#include "gpu/GPUImage3x3TextureSamplingFilter.h"

#include <algorithm>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"

bool GPUImage3x3TextureSamplingFilter::initWithFragmentShader(const juce::String& fragmentText)
{
    const bool ready = initWithShaders(sampling3x3VertexText, fragmentText);
    // Tests the program, not ready: linking can succeed while the output texture is missing.
    if (program != nullptr && program->isInitialized())
    {
        texelWidthUniform = program->uniformIndex("texelWidth");
        texelHeightUniform = program->uniformIndex("texelHeight");
    }
    return ready;
}

void GPUImage3x3TextureSamplingFilter::uploadTexelSize()
{
    if (program == nullptr || !program->isInitialized() || !GPUImageOpenGLESContext::acquire())
        return;
    program->use();
    glUniform1f(texelWidthUniform, texelWidth);
    glUniform1f(texelHeightUniform, texelHeight);
}

void GPUImage3x3TextureSamplingFilter::setupForSize(SxStrokePoint size)
{
    if (texelSizeOverridden || size.x <= 0.0f || size.y <= 0.0f)
        return;
    // A 640 x 480 output gives steps of 0.0015625 and about 0.0020833 in texture coordinates.
    texelWidth = static_cast<float>(1.0 / static_cast<double>(size.x));
    texelHeight = static_cast<float>(1.0 / static_cast<double>(size.y));
    uploadTexelSize();
}

void GPUImage3x3TextureSamplingFilter::applyUniforms()
{
    GPUImageFilter::applyUniforms();
    uploadTexelSize();
}

void GPUImage3x3TextureSamplingFilter::setTexelWidth(float value)
{
    texelWidth = value;
    // One flag covers both directions, so the height stays at its last value, which is 0 before
    // any size has arrived.
    texelSizeOverridden = true;
    uploadTexelSize();
}

void GPUImage3x3TextureSamplingFilter::setTexelHeight(float value)
{
    texelHeight = value;
    texelSizeOverridden = true;
    uploadTexelSize();
}

//==============================================================================

GPUImage3x3ConvolutionFilter::GPUImage3x3ConvolutionFilter()
{
    std::fill(std::begin(convolutionKernel), std::end(convolutionKernel), -1.0f);
}

void GPUImage3x3ConvolutionFilter::init()
{
    initWithFragmentShader(convolution3x3FragmentText);
    if (program != nullptr && program->isInitialized())
        convolutionMatrixUniform = program->uniformIndex("convolutionMatrix");
    // Only the centre weight is 1. This replaces the constructor's -1 weights and any kernel set
    // before init.
    const float identity[9] = {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    setConvolutionKernel(identity);
}

void GPUImage3x3ConvolutionFilter::uploadKernel()
{
    if (program == nullptr || !program->isInitialized() || !GPUImageOpenGLESContext::acquire())
        return;
    program->use();
    // GL reads the nine floats column by column, so the kernel's top row becomes the matrix's
    // first column.
    glUniformMatrix3fv(convolutionMatrixUniform, 1, GL_FALSE, convolutionKernel);
}

void GPUImage3x3ConvolutionFilter::applyUniforms()
{
    GPUImage3x3TextureSamplingFilter::applyUniforms();
    uploadKernel();
}

void GPUImage3x3ConvolutionFilter::setConvolutionKernel(const float kernel[9])
{
    std::copy(kernel, kernel + 9, convolutionKernel);
    uploadKernel();
}
