/*
 * Runs the fixed-tap blurs through one shared path: setPremultiplied asks the subclass for its
 * texts, builds both passes from them and resets the size, and the draw repeats the two passes.
 * The subclasses differ in their texts and in the name of the uniform that setSize writes.
 */
#include "gpu/filters/GPUImageBoxBlurFilters.h"

#include "generated/ShaderTexts.h"

bool GPUImageFixedTapBlurFilter::setPremultiplied(bool flag)
{
    premultiplied = flag;
    const Texts texts = textsFor(flag);
    const bool ready = initWithShaderPair(texts.vertex, texts.fragment, texts.vertex, texts.fragment);
    // A newly linked program has its uniforms at zero, so the size is sent after the build. This
    // drops an earlier size: set it after setPremultiplied.
    setSize(1.0f);
    return ready;
}

void GPUImageFixedTapBlurFilter::setSize(float value)
{
    size = value;
    setFloatUniform(value, sizeUniformName());
    setSecondFloatUniform(value, sizeUniformName());
}

bool GPUImageFixedTapBlurFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                 GLuint texture)
{
    return renderRounds(vertices, textureCoordinates, texture, passes);
}

GPUImageFixedTapBlurFilter::Texts GPUImageFractionalBoxBlurFilter::textsFor(bool flag) const
{
    return {fractionalBlurVertexText, flag ? fractionalAlphaBlurFragmentText : fractionalBlurFragmentText};
}

GPUImageFixedTapBlurFilter::Texts GPUImageBox4BlurFilter::textsFor(bool flag) const
{
    return {box4BlurVertexText, flag ? box4AlphaBlurFragmentText : box4BlurFragmentText};
}

GPUImageFixedTapBlurFilter::Texts GPUImageBox8BlurFilter::textsFor(bool flag) const
{
    return {box8BlurVertexText, flag ? box8AlphaBlurFragmentText : box8BlurFragmentText};
}

GPUImageFixedTapBlurFilter::Texts GPUImageBox12BlurFilter::textsFor(bool flag) const
{
    return {box12BlurVertexText, flag ? box12AlphaBlurFragmentText : box12BlurFragmentText};
}

// The flag is ignored, so both values build the same program.
GPUImageFixedTapBlurFilter::Texts GPUImageEqualWeightBoxBlurFilter::textsFor(bool) const
{
    return {fiveTapBlurVertexText, fiveTapBlurFragmentText};
}
