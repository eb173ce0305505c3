/*
 * Feeds radius, spread and range value to the bilateral shaders, for a separable two-program
 * filter and for a family of window filters drawn in several passes. In the window filters the
 * stored values draw the first pass, then prepareLaterPass asks the virtual laterPassValues for
 * each later pass and uploads the answer. Subclasses change the look by overriding that schedule
 * or by supplying another fragment text. init builds the program before it sets the defaults,
 * since the setters write its uniforms.
 */
#include "gpu/filters/GPUImageBilateralFilters.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"

float bilateralRangeValue(float rangeSigma) noexcept
{
    return rangeSigma * 0.09f + 0.005f;
}

//==== GPUImageBilateralFilter ===================================================

void GPUImageBilateralFilter::init()
{
    initWithShaderPair(bilateralVertexText, bilateralFragmentText, bilateralVertexText, bilateralFragmentText);
    setRadius(5.0f);
    setBlurMultiply(1.0f);
    setRangeSigma(0.0f);
}

// Truncates, so 5.9 gives 5. Both programs get the same radius, as each blurs one axis and unequal
// values would smooth the axes differently.
void GPUImageBilateralFilter::setRadius(float value)
{
    radius = static_cast<int>(value);
    setFloatUniform(static_cast<float>(radius), "radius");
    setSecondFloatUniform(static_cast<float>(radius), "radius");
}

// The field keeps the sigma as given, while the programs receive the mapped range value.
void GPUImageBilateralFilter::setRangeSigma(float value)
{
    rangeSigma = value;
    setFloatUniform(bilateralRangeValue(value), "range_sigma");
    setSecondFloatUniform(bilateralRangeValue(value), "range_sigma");
}

void GPUImageBilateralFilter::setBlurMultiply(float value)
{
    blurMultiply = value;
    setFloatUniform(value, "blurMultiply");
    setSecondFloatUniform(value, "blurMultiply");
}

//==== GPUImageSinglePassBilateralFilter =========================================

void GPUImageSinglePassBilateralFilter::initWithFragment(const char* fragmentText)
{
    initWithShadersAndPasses(singlePassBilateralVertexText, fragmentText, 1);
    setRadius(5.0f);
    setBlurMultiply(1.0f);
    setRangeSigma(0.0f);
}

void GPUImageSinglePassBilateralFilter::init()
{
    initWithFragment(singlePassBilateralFragmentText);
}

void GPUImageSinglePassBilateralFilter::setRadius(float value)
{
    radius = static_cast<int>(value);
    setFloatUniform(static_cast<float>(radius), "radius");
}

void GPUImageSinglePassBilateralFilter::setRangeSigma(float value)
{
    rangeSigma = value;
    setFloatUniform(bilateralRangeValue(value), "range_sigma");
}

void GPUImageSinglePassBilateralFilter::setBlurMultiply(float value)
{
    blurMultiply = value;
    setFloatUniform(value, "blurMultiply");
}

bool GPUImageSinglePassBilateralFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                       GLuint texture)
{
    // The stored values draw the first pass (and are applied again at the
    // next render, undoing what later passes changed in the program).
    passValues.assign(1, {blurMultiply, bilateralRangeValue(rangeSigma)});
    return GPUImageMultiPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
}

std::pair<float, float> GPUImageSinglePassBilateralFilter::laterPassValues(int) const
{
    return {blurMultiply, bilateralRangeValue(rangeSigma)};
}

// Records the pair and writes it straight to the program, which must be the one in use, as
// glUniform1f acts on that. The stored fields stay unchanged; after a render of 3 passes
// passValues holds 3 pairs, the first from renderToTexture.
void GPUImageSinglePassBilateralFilter::uploadPassValues(std::pair<float, float> values)
{
    passValues.push_back(values);
    glUniform1f(program->uniformIndex("blurMultiply"), values.first);
    glUniform1f(program->uniformIndex("range_sigma"), values.second);
}

void GPUImageSinglePassBilateralFilter::prepareLaterPass(int pass)
{
    uploadPassValues(laterPassValues(pass));
}

//==== The edge, cartoon and vectoon filters =====================================

void GPUImageBilateralEdgeFilter::init()
{
    initWithFragment(bilateralEdgeFragmentText);
}

namespace
{
// With blurMultiply 2, passes 1 and 3 use 2.5 and pass 2 uses 2.
float cartoonBlurMultiply(float blurMultiply, int pass) noexcept
{
    return pass % 2 == 1 ? blurMultiply * 1.25f : blurMultiply;
}
} // namespace

std::pair<float, float> GPUImageCartoonBilateralFilter::laterPassValues(int pass) const
{
    return {cartoonBlurMultiply(blurMultiply, pass), bilateralRangeValue(rangeSigma)};
}

std::pair<float, float> GPUImageVectoonBilateralFilter::laterPassValues(int pass) const
{
    // The division truncates: of 5 passes, pass 1 follows the cartoon schedule and passes 2 to 4
    // are halved; of 2 or 3 passes, every later one is halved. The halving applies to the mapped
    // value, so range sigma 10 gives 0.4525, not the 0.455 of sigma 5.
    if (pass >= passCount / 2)
        return {blurMultiply * 0.5f, bilateralRangeValue(rangeSigma) * 0.5f};
    return {cartoonBlurMultiply(blurMultiply, pass), bilateralRangeValue(rangeSigma)};
}
