/*
 * Adjusts saturation, contrast and gamma in one draw. init builds the program, finds the weights
 * uniform and sends neutral amounts; the setters then change single uniforms, while the luminance
 * weights are only stored and go to the program in renderToTexture.
 */
#include "gpu/filters/GPUImageSaturateContrastGamma.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUShaderTexts.h"

void GPUImageSaturateContrastGamma::init()
{
    initWithShaders(defaultVertexText, shaderTextOf(saturateContrastGammaFragmentText));
    // init writes the default weights again, so setLuminanceWeights has to follow it to have an
    // effect.
    weights[0] = 0.2125f;
    weights[1] = 0.7154f;
    weights[2] = 0.0721f;
    conversionMatrixUniform =
        program != nullptr && program->isInitialized() ? program->uniformIndex("CONVERSION_MATRIX") : -1;
    setSaturation(1.0f);
    setContrast(0.0f);
    setGamma(0.0f);
}

bool GPUImageSaturateContrastGamma::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                    GLuint texture)
{
    if (program != nullptr && program->isInitialized() && GPUImageOpenGLESContext::acquire())
    {
        // glUniform3f writes to the program in use, so the program is selected first.
        program->use();
        glUniform3f(conversionMatrixUniform, weights[0], weights[1], weights[2]);
    }
    return GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
}

void GPUImageSaturateContrastGamma::setLuminanceWeights(const float record[4])
{
    weights[0] = record[1];
    weights[1] = record[2];
    weights[2] = record[3];
}

void GPUImageSaturateContrastGamma::setSaturation(float value)
{
    setFloatUniform(value, "saturateAmount");
}

void GPUImageSaturateContrastGamma::setContrast(float value)
{
    // Sent as a factor around 1: 0.2 becomes 1.2, which moves a channel of 0.75 to 0.25 x 1.2 +
    // 0.5 = 0.8.
    setFloatUniform(value + 1.0f, "contrastAmount");
}

void GPUImageSaturateContrastGamma::setGamma(float value)
{
    // A value of 1 sends 2, so the exponent 1 / gammaAmount is 0.5 and midtones get lighter.
    setFloatUniform(value + 1.0f, "gammaAmount");
}
