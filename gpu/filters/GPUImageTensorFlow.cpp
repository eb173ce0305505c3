/*
 * Draws filters that sample an image along the directions held in a tensor image. A setup method
 * stores the tensor, writes line length and document scale into the shader text, builds the
 * program and then locates its uniforms. The shared renderToTexture uploads the tensor, lets the
 * subclass bind further textures through bindExtraTextures, runs the base passes and deletes the
 * temporary textures. Changing length or scale therefore needs a new setup, while the mapping can
 * change between renders.
 */
#include "gpu/filters/GPUImageTensorFlow.h"

#include <cmath>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUShaderTexts.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Longer lines would only make the loop longer than any tile it could follow.
constexpr float longestLine = 4000.0f;
} // namespace

juce::String GPUImageTensorFlowFilter::lengthLiteral(float length)
{
    // The finite test comes first because clamp would let NaN through to the int cast. 7.9 gives
    // "7", 0.3 gives "1", 9000 gives "4000", and infinity gives "1".
    const float kept = std::isfinite(length) ? std::clamp(length, 1.0f, longestLine) : 1.0f;
    return juce::String(std::max(1, static_cast<int>(kept)));
}

juce::String GPUImageTensorFlowFilter::docScaleLiteral(float docScale)
{
    const double value = std::isfinite(docScale) ? static_cast<double>(docScale) : 0.0;
    // Rounds the magnitude and adds the sign later, which makes halves go away from zero: 0.125
    // becomes 12.5 + 0.5 = 13 hundredths.
    const double hundredths = std::floor(std::abs(value) * 100.0 + 0.5);
    const auto whole = static_cast<long long>(hundredths / 100.0);
    const auto cents = static_cast<int>(hundredths - static_cast<double>(whole) * 100.0);
    // The minus needs a nonzero rounded value, so -0.001 gives "0.00". Padding keeps 5 hundredths
    // as "05": 2.05 gives "2.05", not "2.5".
    return juce::String(value < 0.0 && hundredths > 0.0 ? "-" : "") + juce::String(whole) + "." +
           juce::String(cents).paddedLeft('0', 2);
}

juce::String GPUImageTensorFlowFilter::assembleText(const juce::String& unscrambled, float length, float docScale)
{
    return unscrambled.replace("HARD_CODED_LENGTH", lengthLiteral(length))
        .replace("DOC_SCALE", docScaleLiteral(docScale));
}

void GPUImageTensorFlowFilter::setTensorMapping(float scaleX, float scaleY, float offsetX, float offsetY)
{
    // Only stored here; renderToTexture sends the four values at every draw.
    mapping[0] = scaleX;
    mapping[1] = scaleY;
    mapping[2] = offsetX;
    mapping[3] = offsetY;
}

void GPUImageTensorFlowFilter::locateTensorUniforms()
{
    // Must run after the program is built. Without a usable program the locations become -1, which
    // glUniform calls ignore, instead of keeping those of an earlier program.
    const bool usable = program != nullptr && program->isInitialized();
    tensorImageTextureUniform = usable ? program->uniformIndex("tensorImageTexture") : -1;
    tensorMappingUniform = usable ? program->uniformIndex("tensorMapping") : -1;
}

bool GPUImageTensorFlowFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                               GLuint texture)
{
    const SxImageRgbaBytes* tensor = getTensorImage();
    // Everything is checked before a texture is created, so this early return has nothing to
    // release.
    if (tensor == nullptr || tensor->getData() == nullptr || program == nullptr || !program->isInitialized() ||
        !GPUImageOpenGLESContext::acquire())
        return false;
    // The program has to be in use before the glUniform calls here and those made in
    // bindExtraTextures.
    program->use();
    glActiveTexture(GL_TEXTURE4);
    tensorTexture = createLinearClampedTexture(tensor->getWidth(), tensor->getHeight(), tensor->getData());
    glUniform1i(tensorImageTextureUniform, 4);
    glUniform4f(tensorMappingUniform, mapping[0], mapping[1], mapping[2], mapping[3]);
    bindExtraTextures();
    // bindExtraTextures may leave another unit active, as the edge-aware filter does with unit 5,
    // so unit 0 is selected after it.
    glActiveTexture(GL_TEXTURE0);
    const bool drawn =
        GPUImageMultiPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
    // The base call has run all its passes by now, so the textures can go, whether or not it
    // succeeded.
    glDeleteTextures(1, &tensorTexture);
    tensorTexture = 0;
    deleteExtraTextures();
    return drawn;
}

//==== GPUImageAnisotropicSmooth =================================================

bool GPUImageAnisotropicSmooth::setup(const SxImageRgbaBytes* tensor, float length, float docScale)
{
    tensorImage = tensor;
    const bool ready = initWithShaders(defaultVertexText,
                                       assembleText(shaderTextOf(anisotropicSmoothFragmentText), length, docScale));
    locateTensorUniforms();
    filterPassUniform = program != nullptr && program->isInitialized() ? program->uniformIndex("filterPass") : -1;
    return ready;
}

//==== GPUImageEdgeFlow ==========================================================

bool GPUImageEdgeFlow::setup(const SxImageRgbaBytes* tensor, float length, int passes, float docScale)
{
    // Only the pointer is kept: the caller's tensor image must outlive the last render.
    tensorImage = tensor;
    const bool ready = initWithShadersAndPasses(
        defaultVertexText, assembleText(shaderTextOf(edgeFlowFragmentText), length, docScale), passes);
    locateTensorUniforms();
    return ready;
}

//==== GPUImageEdgeFlowEdgeAware =================================================

GPUImageEdgeFlowEdgeAware::GPUImageEdgeFlowEdgeAware() = default;
// Defined here, where the image classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete its object.
GPUImageEdgeFlowEdgeAware::~GPUImageEdgeFlowEdgeAware() = default;

bool GPUImageEdgeFlowEdgeAware::setup(const SxImageRgbaBytes* tensor, const SxImageAlphaByte* edgeMask, float length,
                                      float sigmaValue, float docScale)
{
    // The clone lets the caller free its tensor after setup. A null tensor leaves tensorImage
    // empty, and renderToTexture then returns false.
    tensorImage.reset(tensor != nullptr ? tensor->clone() : nullptr);
    // Cleared first, so that a later setup with a null or empty mask does not keep the previous
    // one.
    edgeImage.reset();
    if (edgeMask != nullptr && edgeMask->getWidth() > 0 && edgeMask->getHeight() > 0)
    {
        edgeImage = std::make_unique<SxImageRgbaBytes>(edgeMask->getWidth(), edgeMask->getHeight());
        edgeImage->copyFromAlpha(edgeMask);
    }
    // Sent by bindExtraTextures at each render, not during setup.
    sigma = sigmaValue;
    const bool ready = initWithShadersAndPasses(
        defaultVertexText, assembleText(shaderTextOf(edgeFlowEdgeAwareFragmentText), length, docScale), 1);
    locateTensorUniforms();
    const bool usable = program != nullptr && program->isInitialized();
    tensorWidthUniform = usable ? program->uniformIndex("tensorWidth") : -1;
    tensorHeightUniform = usable ? program->uniformIndex("tensorHeight") : -1;
    edgeMapUniform = usable ? program->uniformIndex("edgeMap") : -1;
    sigmaUniform = usable ? program->uniformIndex("SIGMA") : -1;
    return ready;
}

void GPUImageEdgeFlowEdgeAware::bindExtraTextures()
{
    // tensorImage is not null here, because renderToTexture returns before this call when there is
    // no tensor.
    glUniform1f(tensorWidthUniform, static_cast<float>(tensorImage->getWidth()));
    glUniform1f(tensorHeightUniform, static_cast<float>(tensorImage->getHeight()));
    glUniform1f(sigmaUniform, sigma);
    // Unit 5 sits beside the tensor on unit 4, so both stay bound through the passes.
    glActiveTexture(GL_TEXTURE5);
    // Without an edge map every step weighs alike (a flat map).
    const std::uint8_t flat[4] = {255, 0, 0, 0};
    edgeTexture = edgeImage != nullptr
                      ? createLinearClampedTexture(edgeImage->getWidth(), edgeImage->getHeight(), edgeImage->getData())
                      : createLinearClampedTexture(1, 1, flat);
    glUniform1i(edgeMapUniform, 5);
}

void GPUImageEdgeFlowEdgeAware::deleteExtraTextures()
{
    glDeleteTextures(1, &edgeTexture);
    edgeTexture = 0;
}
