/*
 * Smooths an image along a direction field: the CPU turns the tensor field into direction bytes,
 * each render uploads them as a texture, and the shaders walk along it. setup comes first, since
 * it stores the field and builds a program with the longest walk written into its text. The
 * multi-pass filter also needs setSourceImage, because its chain input carries the running sum
 * while the colours walked come from the source. The single-pass filter walks its own input and
 * leaves the turn by the start angle to the shader.
 */
#include "gpu/filters/GPUImageAnisotropicFilters.h"

#include <algorithm>
#include <cmath>

#include "generated/ShaderTexts.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPUShaderTexts.h"
#include "image/SxImageRgbaFloat.h"

namespace
{
// Amplitude 8 with precision 2 gives sqrt(16) x 2 = 8 steps; a negative amplitude gives NaN.
double gaussPrecision(float amplitude, float precision)
{
    return std::sqrt(2.0 * static_cast<double>(amplitude)) * static_cast<double>(precision);
}

std::uint8_t directionByte(float value)
{
    // A component of 1.1 becomes 198.4 and is stored as 198; -1.1 becomes 57.6 and is stored as
    // 57.
    const float byte = value * 64.0f + 128.0f;
    // The negated test also catches NaN, whose conversion to a byte would be undefined, as would
    // that of a value out of range.
    if (!(byte > 0.0f))
        return 0;
    return byte >= 255.0f ? 255 : static_cast<std::uint8_t>(byte);
}

// Uploads the direction image of the angle on the active unit.
GLuint createDirectionTexture(const SxImageRgbaFloat& tensor, float angleDegrees)
{
    const SxImageRgbaBytes directions = makeTensorDirectionImage(tensor, angleDegrees);
    return createLinearClampedTexture(directions.getWidth(), directions.getHeight(), directions.getData());
}
} // namespace

SxImageRgbaBytes makeTensorDirectionImage(const SxImageRgbaFloat& tensor, float angleDegrees)
{
    SxImageRgbaBytes out(tensor.getWidth(), tensor.getHeight());
    const double radians = static_cast<double>(angleDegrees) * M_PI / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const SxRgbaFloatPixel* in = tensor.getData();
    SxRgbaPixel* pixels = out.getData();
    const long count = static_cast<long>(tensor.getWidth()) * tensor.getHeight();
    for (long i = 0; i < count; ++i)
    {
        const float t1 = in[i].red, t2 = in[i].green, t3 = in[i].blue;
        const float u = c * t1 + s * t2, v = s * t3 + c * t2;
        // The 0.00001 keeps the root above zero: a zero tensor gets n of about 348, times 0,
        // instead of NaN. Vectors whose length is not well above 0.003 come out shorter than 1.1.
        const auto n = static_cast<float>(1.1 / std::sqrt(static_cast<double>(u * u) + 0.00001 + v * v));
        pixels[i] = SxRgbaPixel::fromArgb(directionByte(n * u), directionByte(n * v), 0, 0);
    }
    return out;
}

//==== GPUImageAnisotropic =======================================================

juce::String GPUImageAnisotropic::fragmentTextFor(float amplitude, float precision)
{
    // Amplitude 0.125 with precision 1 gives 0.5, raised to 1. The number is part of the program
    // text, so another amplitude or precision needs a new setup.
    const double length = std::max(gaussPrecision(amplitude, precision), 1.0);
    return juce::String(anisotropicFragmentText).replace("HARD_CODED_LENGTH", shaderFloatLiteralSixDigits(length));
}

float GPUImageAnisotropic::getGaussPrecision() const noexcept
{
    return static_cast<float>(gaussPrecision(amplitude, precision));
}

bool GPUImageAnisotropic::setup(const SxImageRgbaFloat* field, float newAmplitude, float newStep,
                                float newAngleStep, float newPrecision)
{
    tensor = field;
    amplitude = newAmplitude;
    step = newStep;
    angleStep = newAngleStep > 0.0f && newAngleStep <= 360.0f ? newAngleStep : 360.0f;
    precision = newPrecision;
    // Divides by the corrected angleStep, so the quotient is at least 1. A step of 50 gives 7.2,
    // hence 7 passes at 0, 50, ... 300 degrees.
    totalPasses = std::max(1, static_cast<int>(360.0f / angleStep));
    return initWithShadersAndPasses(anisotropicVertexText, fragmentTextFor(amplitude, precision), totalPasses);
}

// Keeps the pointer without copying; the pixels are read when renderToTexture uploads them.
void GPUImageAnisotropic::setSourceImage(const SxRgbaPixel* pixels, int width, int height)
{
    sourcePixels = pixels;
    sourceWidth = width;
    sourceHeight = height;
}

SxImageRgbaBytes GPUImageAnisotropic::makeDirectionImage(float angleDegrees) const
{
    return tensor != nullptr ? makeTensorDirectionImage(*tensor, angleDegrees) : SxImageRgbaBytes();
}

// Computes the whole direction image on the CPU for each call, so a render pays for it once a
// pass. Unit 4 is made active first because the new texture is uploaded on the active unit.
void GPUImageAnisotropic::bindDirectionTexture(float angleDegrees)
{
    glActiveTexture(GL_TEXTURE4);
    deleteTextureName(directionTexture);
    directionTexture = createDirectionTexture(*tensor, angleDegrees);
}

// renderToTexture has already bound angle 0 for the first pass; with a step of 45, pass 2 reads
// the field at 90 degrees. The source texture is uploaded once a render and bound again here for
// each later pass.
void GPUImageAnisotropic::prepareLaterPass(int pass)
{
    bindDirectionTexture(static_cast<float>(pass) * angleStep);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, sourceTexture);
}

bool GPUImageAnisotropic::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                          GLuint texture)
{
    // Refused before any texture or uniform is touched, so a pending read-back finds the filter's
    // state unchanged.
    if (readBackPending)
        return false;
    if (tensor == nullptr || tensor->getWidth() <= 0 || sourcePixels == nullptr || sourceWidth <= 0 ||
        sourceHeight <= 0)
    {
        logGpuFailure("GPUImageAnisotropic: no tensor field or no source image to smooth");
        return false;
    }
    if (!GPUImageOpenGLESContext::acquire())
        return false;
    glActiveTexture(GL_TEXTURE3);
    deleteTextureName(sourceTexture);
    sourceTexture = createLinearClampedTexture(sourceWidth, sourceHeight, sourcePixels);
    bindDirectionTexture(0.0f);
    setIntUniform(3, "srcImageTexture");
    setIntUniform(4, "tensorImageTexture");
    setIntUniform(totalPasses, "totalPasses");
    setFloatUniform(getGaussPrecision(), "gauss_prec");
    // Set again at each render so that the passes drawn agree with the totalPasses uniform, by
    // which each pass's share is divided.
    passCount = totalPasses;
    const bool ok = GPUImageMultiPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
    glActiveTexture(GL_TEXTURE4);
    // The last pass's directions are dropped at once; the source texture stays until the next
    // render or deleteOutputTexture.
    deleteTextureName(directionTexture);
    glActiveTexture(GL_TEXTURE0);
    return ok;
}

void GPUImageAnisotropic::deleteOutputTexture()
{
    GPUImageMultiPassTextureSamplingFilter::deleteOutputTexture();
    deleteTextureName(directionTexture);
    deleteTextureName(sourceTexture);
}

//==== GPUImageAnisotropicSinglePass =============================================

juce::String GPUImageAnisotropicSinglePass::fragmentTextFor(float amplitude, float precision)
{
    // The same gaussPrecision value goes into the gauss_prec uniform at render time, so the text
    // and the uniform agree as long as both use the stored amplitude and precision.
    return juce::String(anisotropicSinglePassFragmentText)
        .replace("HARD_CODED_LENGTH", shaderFloatLiteralSixDigits(gaussPrecision(amplitude, precision)));
}

bool GPUImageAnisotropicSinglePass::setup(const SxImageRgbaFloat* field, float newAmplitude, float newStep,
                                          float newPrecision, float newStartAngle)
{
    tensor = field;
    amplitude = newAmplitude;
    step = newStep;
    precision = newPrecision;
    startAngle = newStartAngle;
    return initWithShaders(anisotropicSinglePassVertexText, fragmentTextFor(amplitude, precision));
}

SxImageRgbaBytes GPUImageAnisotropicSinglePass::makeDirectionImage(float angleDegrees) const
{
    return tensor != nullptr ? makeTensorDirectionImage(*tensor, angleDegrees) : SxImageRgbaBytes();
}

bool GPUImageAnisotropicSinglePass::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                    GLuint texture)
{
    if (readBackPending)
        return false;
    if (tensor == nullptr || tensor->getWidth() <= 0)
    {
        logGpuFailure("GPUImageAnisotropicSinglePass: no tensor field to smooth along");
        return false;
    }
    if (!GPUImageOpenGLESContext::acquire())
        return false;
    glActiveTexture(GL_TEXTURE3);
    // The field is taken at angle 0 here; the start angle travels separately as a uniform, so
    // changing it does not change this texture.
    GLuint directions = createDirectionTexture(*tensor, 0.0f);
    setIntUniform(3, "tensorImageTexture");
    setFloatUniform(static_cast<float>(gaussPrecision(amplitude, precision)), "gauss_prec");
    setFloatUniform(startAngle, "startAngle");
    const bool ok = GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
    // Waits for the draw to finish before the direction texture it samples is deleted.
    glFinish();
    glActiveTexture(GL_TEXTURE3);
    deleteTextureName(directions);
    glActiveTexture(GL_TEXTURE0);
    return ok;
}
