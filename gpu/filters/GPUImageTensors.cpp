/*
 * Sets up the filters that compute tensors from an image, blur them and turn them into angles. For
 * the blur, settingsFor turns one strength into a spread and a round count, setBlurSpread and
 * setPassCount take these, and renderToTexture runs the rounds. init must come before
 * setBlurSpread, because it finds the uniform locations and resets the spread to 1.
 */
#include "gpu/filters/GPUImageTensors.h"

#include <algorithm>
#include <cmath>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUShaderTexts.h"

void GPUImageGetTensors::init()
{
    initWithShaders(getTensorsVertexText, shaderTextOf(getTensorsFragmentText));
}

//==== GPUImageBlurTensors =======================================================

void GPUImageBlurTensors::settingsFor(float tensorBlur, float& spread, int& passes) noexcept
{
    // The negated test sends NaN down this branch too, where it becomes spread 0. Strength 8 gives
    // spread 1 in one round.
    if (!(tensorBlur > 12.0f))
    {
        spread = std::isnan(tensorBlur) ? 0.0f : tensorBlur * 0.125f;
        passes = 1;
        return;
    }
    // Strength 40 gives spread 2 and 40 / 10 + 1 = 5 rounds.
    spread = tensorBlur / 20.0f;
    // The cap keeps the cast to int in range for huge or infinite strengths.
    const float n = std::min(tensorBlur / 10.0f + 1.0f, 1000.0f);
    passes = static_cast<int>(n);
}

double GPUImageBlurTensors::reach(float spread, int passes) noexcept
{
    // The reach of each round adds to the last: spread 2 over 5 rounds gives 3 x 2 x 5 = 30. A
    // count below 1 is taken as one round.
    return 3.0 * std::abs(static_cast<double>(spread)) * std::max(passes, 1);
}

void GPUImageBlurTensors::init()
{
    const juce::String fragment = shaderTextOf(blurTensorsFragmentText);
    // Both programs use the same texts, but each has its own uniform locations, so they are looked
    // up separately.
    initWithShaderPair(blurTensorsVertexText, fragment, blurTensorsVertexText, fragment);
    auto locate = [](const std::shared_ptr<GLProgram>& p) {
        return p != nullptr && p->isInitialized() ? p->uniformIndex("blurSpread") : -1;
    };
    firstBlurSpreadUniform = locate(program);
    secondBlurSpreadUniform = locate(secondProgram);
    setBlurSpread(1.0f);
}

void GPUImageBlurTensors::setBlurSpread(float spread)
{
    blurSpread = spread;
    // Kept as uniforms too, so that a program shared through the cache draws
    // with this filter's spread.
    setFloatUniform(spread, "blurSpread");
    setSecondFloatUniform(spread, "blurSpread");
    // Without a context the direct writes are skipped; the spread has already been handed to the
    // uniform setters above.
    if (!GPUImageOpenGLESContext::acquire())
        return;
    if (program != nullptr && program->isInitialized())
    {
        program->use();
        glUniform1f(firstBlurSpreadUniform, spread);
    }
    if (secondProgram != nullptr && secondProgram->isInitialized())
    {
        secondProgram->use();
        glUniform1f(secondBlurSpreadUniform, spread);
    }
}

void GPUImageBlurTensors::setPassCount(int count)
{
    passCount = count;
}

bool GPUImageBlurTensors::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture)
{
    // The count is read at draw time, so setPassCount can change it between draws without a new
    // init.
    return renderRounds(vertices, textureCoordinates, texture, passCount);
}

//==== GPUImageGetTensorsAngle ===================================================

void GPUImageGetTensorsAngle::init()
{
    // Set before initWithShaders, so that the flag is in place when the program is built.
    useProgramCache = true;
    initWithShaders(defaultVertexText, shaderTextOf(tensorsAngleFragmentText));
}
