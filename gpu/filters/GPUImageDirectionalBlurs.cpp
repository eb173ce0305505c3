/*
 * Draws blurs along an angle by running one program in both passes and repeating the pair for the
 * wanted number of rounds. Building the programs resets angle and pass count, so these are set
 * afterwards; setupForSize then supplies the texel steps, and renderToTexture hands over to the
 * shared round loop. The motion blur has its length written into the shader text, so a new length
 * needs a new setupMotionBlur, whereas angle, spread and pass count change without a rebuild.
 */
#include "gpu/filters/GPUImageDirectionalBlurs.h"

#include <algorithm>
#include <cmath>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUShaderTexts.h"

namespace
{
// Lengths beyond this would only make the loop of the text longer than any
// tile it could blur.
constexpr float longestMotionBlur = 4000.0f;

// Sets one uniform in both programs, skipping a program that is missing or not ready. The GL
// context must already be current, which the callers ensure with acquire; the last program set
// stays in use.
void uploadBoth(GLProgram* first, GLProgram* second, const char* name, float value)
{
    for (GLProgram* p : {first, second})
        if (p != nullptr && p->isInitialized())
        {
            p->use();
            glUniform1f(p->uniformIndex(name), value);
        }
}
} // namespace

bool renderTwoPassRounds(GPUImageTwoPassFilter& filter, const GLfloat* vertices, const GLfloat* textureCoordinates,
                         GLuint texture, int rounds, int& roundsDrawn)
{
    roundsDrawn = 0;
    // The qualified call bypasses virtual dispatch: the filters' own renderToTexture calls this
    // function, so a plain call would recurse without end. The first round is drawn even when
    // rounds is 0 or negative.
    if (!filter.GPUImageTwoPassFilter::renderToTexture(vertices, textureCoordinates, texture))
        return false;
    roundsDrawn = 1;
    for (int round = 1; round < rounds; ++round)
    {
        // Later rounds read the previous result, which already has the caller's texture
        // coordinates applied, so they use the unrotated ones; repeating the caller's would turn
        // or crop the picture again.
        if (!filter.GPUImageTwoPassFilter::renderToTexture(vertices, GPUImageFilter::textureCoordinatesForRotation(0),
                                                           filter.getSecondOutputTexture()))
            return false;
        glFinish();
        // Counted only once a round has succeeded, so after a failure the caller still sees how
        // many were completed.
        ++roundsDrawn;
    }
    return true;
}

//==== GPUImageMotionBlur ========================================================

juce::String GPUImageMotionBlur::fragmentTextFor(float length, int mode)
{
    const ScrambledShaderText& text = mode == 1   ? motionBlurFragmentTextB
                                      : mode == 2 ? motionBlurFragmentTextC
                                      : mode == 3 ? motionBlurFragmentTextD
                                                  : motionBlurFragmentTextA;
    // NaN and infinity become 0, as clamp would let NaN through into the shader text.
    const float kept = std::isfinite(length) ? std::clamp(length, 0.0f, longestMotionBlur) : 0.0f;
    // Two decimals keep the number a float literal in GLSL: a length of 12 is written as 12.00.
    return shaderTextOf(text).replace("HARD_CODED_LENGTH", juce::String(static_cast<double>(kept), 2));
}

bool GPUImageMotionBlur::setupMotionBlur(float length, int newMode)
{
    mode = newMode;
    const juce::String fragment = fragmentTextFor(length, newMode);
    const bool ready = initWithShaderPair(defaultVertexText, fragment, defaultVertexText, fragment);
    firstAngleUniform = program != nullptr && program->isInitialized() ? program->uniformIndex("angle") : -1;
    secondAngleUniform =
        secondProgram != nullptr && secondProgram->isInitialized() ? secondProgram->uniformIndex("angle") : -1;
    setAngle(0.0f);
    setPasses(1);
    return ready;
}

void GPUImageMotionBlur::setAngle(float radians)
{
    angle = radians;
    // The shader gets the negated angle, with its cosine and sine worked out once here rather than
    // for each pixel; getAngle still returns the angle as given. For pi / 2 the cosine is about 0
    // and the sine -1.
    const float cosa = std::cos(-radians), sina = std::sin(-radians);
    for (const auto& [name, value] : {std::pair<const char*, float>{"cosa", cosa}, {"sina", sina}, {"angle", -radians}})
    {
        setFloatUniform(value, name);
        setSecondFloatUniform(value, name);
    }
}

void GPUImageMotionBlur::setPasses(int count)
{
    passes = count;
}

void GPUImageMotionBlur::setupForSize(SxStrokePoint size)
{
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // Both passes step along both axes; the angle chooses the direction.
    const SxStrokePoint offsets(static_cast<float>(1.0 / static_cast<double>(size.x)),
                                static_cast<float>(1.0 / static_cast<double>(size.y)));
    // A picture of 200 x 100 gives steps of 0.005 and 0.01, the size of one pixel on each axis, so
    // that a turned step keeps its length in pixels.
    firstOffsets = secondOffsets = offsets;
    if (!GPUImageOpenGLESContext::acquire())
        return;
    uploadBoth(program.get(), secondProgram.get(), "texelWidthOffset", offsets.x);
    uploadBoth(program.get(), secondProgram.get(), "texelHeightOffset", offsets.y);
}

bool GPUImageMotionBlur::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture)
{
    return renderTwoPassRounds(*this, vertices, textureCoordinates, texture, passes, roundsDrawn);
}

//==== GPUImageAngledBox8BlurFilter ==============================================

void GPUImageAngledBox8BlurFilter::init()
{
    const juce::String fragment = shaderTextOf(angledBlurFragmentText);
    initWithShaderPair(angledBlurVertexText, fragment, angledBlurVertexText, fragment);
    auto locate = [](const std::shared_ptr<GLProgram>& p, const char* name) {
        return p != nullptr && p->isInitialized() ? p->uniformIndex(name) : -1;
    };
    firstBlurSpreadUniform = locate(program, "blurSpread");
    secondBlurSpreadUniform = locate(secondProgram, "blurSpread");
    firstAngleUniform = locate(program, "angle");
    secondAngleUniform = locate(secondProgram, "angle");
    setAngle(0.0f);
    setBlurSpread(1.0f);
    setPasses(1);
}

void GPUImageAngledBox8BlurFilter::setAngle(float radians)
{
    angle = radians;
    setFloatUniform(-radians, "angle");
    setSecondFloatUniform(-radians, "angle");
}

void GPUImageAngledBox8BlurFilter::setBlurSpread(float spread)
{
    blurSpread = spread;
    setFloatUniform(spread, "blurSpread");
    setSecondFloatUniform(spread, "blurSpread");
}

void GPUImageAngledBox8BlurFilter::setPasses(int count)
{
    passes = count;
}

double GPUImageAngledBox8BlurFilter::reach(float spread, int count)
{
    // The outermost tap lies at 7.5 x spread, and the extra pixel allows for linear filtering.
    // Reach adds up over passes: spread 2 and 3 rounds give (15 + 1) x 2 x 3 = 96. A count below 1
    // is taken as 1, matching the round that is drawn regardless, and a negative spread only
    // mirrors the taps.
    return (7.5 * std::fabs(static_cast<double>(spread)) + 1.0) * 2.0 * std::max(count, 1);
}

void GPUImageAngledBox8BlurFilter::setupForSize(SxStrokePoint size)
{
    if (size.x <= 0.0f || size.y <= 0.0f)
        return;
    // The unturned axis runs along the row, so the vertical step is 0 in both passes and the angle
    // alone sets the direction. The pixel height is sent separately: 200 x 100 gives a width step
    // of 0.005 and a pixelHeight of 0.01.
    firstOffsets = secondOffsets = SxStrokePoint(static_cast<float>(1.0 / static_cast<double>(size.x)), 0.0f);
    if (!GPUImageOpenGLESContext::acquire())
        return;
    uploadBoth(program.get(), secondProgram.get(), "texelWidthOffset", firstOffsets.x);
    uploadBoth(program.get(), secondProgram.get(), "texelHeightOffset", 0.0f);
    // The vertex text turns the taps in pixel units and scales them back by axis.
    uploadBoth(program.get(), secondProgram.get(), "pixelHeight",
               static_cast<float>(1.0 / static_cast<double>(size.y)));
}

bool GPUImageAngledBox8BlurFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                   GLuint texture)
{
    int rounds = 0;
    return renderTwoPassRounds(*this, vertices, textureCoordinates, texture, passes, rounds);
}
