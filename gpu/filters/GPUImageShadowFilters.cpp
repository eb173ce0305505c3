/*
 * Turns height fields into a byte depth image and draws the shadow of one light from it. Each
 * set-up method works in the same order: field extent, light displacement, depth image, then the
 * program with its uniforms. The image stays in memory between draws, and renderToTexture uploads
 * it as a temporary texture each time. Heights are scaled by the extent of the whole field, so
 * tiles agree with each other when setWholeField comes before the set-up.
 */
#include "gpu/filters/GPUImageShadowFilters.h"

#include <algorithm>
#include <cmath>

#include "foundation/SxWorkerPool.h"
#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUShaderTexts.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
// (value - lowest) / step limited to 0..255 and truncated, in double: a
// value at the top of the range maps to 255 exactly.
std::uint8_t depthByte(float value, float lowest, double step)
{
    // A flat field has step 0; returning here avoids dividing by it.
    if (!(step > 0.0))
        return 0;
    const double d = (static_cast<double>(value) - lowest) / step;
    // Written as a negated test so that NaN also ends at 0 and never reaches the cast to a byte.
    if (!(d > 0.0))
        return 0;
    return static_cast<std::uint8_t>(std::min(d, 255.0));
}
} // namespace

void GPUImageShadowFilter::deleteOutputTexture()
{
    GPUImageTextureSamplingFilter::deleteOutputTexture();
    // Without the depth image renderToTexture returns false until a new set-up builds one.
    depthImage.reset();
}

void GPUImageShadowFilter::setWholeField(SxStrokePoint range, SxStrokePoint size)
{
    wholeFieldGiven = true;
    wholeRange = range;
    wholeSize = size;
}

GPUImageShadowFilter::FieldExtent GPUImageShadowFilter::extentOf(const SxFloatPlane& plane) const
{
    const SxStrokePoint range = wholeFieldGiven ? wholeRange : plane.getRange();
    FieldExtent extent;
    extent.size = wholeFieldGiven ? wholeSize
                                  : SxStrokePoint(static_cast<float>(plane.width), static_cast<float>(plane.height));
    // If the test fails, lowest and range stay 0 and only the size is filled in, so the field is
    // handled as flat.
    if (range.y >= range.x) // a plane without values has no range
    {
        extent.lowest = range.x;
        // Subtracted in double because two finite floats can lie further apart than a float can
        // hold; such a range is not finite after the cast and becomes 0.
        extent.range = static_cast<float>(std::abs(static_cast<double>(range.y) - static_cast<double>(range.x)));
        if (!std::isfinite(extent.range))
            extent.range = 0.0f;
    }
    return extent;
}

void GPUImageShadowFilter::buildDepthImage(const SxFloatPlane& plane, const SxFloatPlane* second,
                                           const FieldExtent& extent)
{
    depthImage.reset(new SxImageRgbaBytes(plane.width, plane.height));
    // One depth level in height units: with lowest 0 and range 2 the step is 2 / 255, so height 1
    // gives 127.5 and is stored as 127.
    const double step = static_cast<double>(extent.range) / 255.0;
    // Each worker writes only the rows from first up to end, so the rows need no locking.
    sxParallelPixelRows(0, plane.height, plane.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            auto* row = reinterpret_cast<SxRgbaPixel*>(depthImage->getRowPointer(y));
            for (int x = 0; x < plane.width; ++x)
            {
                // second is read at plane's coordinates, so it must be at least as large;
                // setDepthPlanes checks this before calling.
                const std::uint8_t d2 =
                    second != nullptr ? depthByte(second->getValue(x, y), extent.lowest, step) : std::uint8_t{0};
                row[x] = SxRgbaPixel::fromArgb(0, depthByte(plane.getValue(x, y), extent.lowest, step), d2, 0);
            }
        }
    });
}

bool GPUImageShadowFilter::setDisplacement(const SxShading& shading, int lightIndex, float height)
{
    // Checked before any member changes, so a wrong index leaves the earlier height and
    // displacement in place.
    if (lightIndex < 0 || lightIndex >= static_cast<int>(shading.lights.size()))
        return false;
    shadowHeight = height;
    displacement = SxStrokePoint();
    shading.getShadowOffset(displacement, height, lightIndex);
    // An offset that is not finite becomes no displacement at all, and the set-up still succeeds.
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y))
        displacement = SxStrokePoint();
    return true;
}

bool GPUImageShadowFilter::initShadowProgram(const juce::String& fragmentText)
{
    if (!initWithFragmentShader(fragmentText) || program == nullptr)
        return false;
    // The location belongs to the program just built, so it has to be looked up again after every
    // build.
    depthImageTextureUniform = program->uniformIndex("depthImageTexture");
    uploadShadowUniforms();
    return true;
}

void GPUImageShadowFilter::uploadShadowUniforms()
{
    // The uploads below write to the program in use. They read depthScaler, displacement and the
    // closeness members, so a set-up must assign those before initShadowProgram.
    program->use();
    uploadFloat(program->uniformIndex("minDepth"), 0.0f);
    uploadFloat(program->uniformIndex("maxDepth"), 1.0f);
    uploadFloat(program->uniformIndex("depthScaler"), depthScaler);
    uploadFloat(program->uniformIndex("shadowDisplaceX"), displacement.x);
    uploadFloat(program->uniformIndex("shadowDisplaceY"), displacement.y);
    // Only the dual-depth set-up raises closenessAccuracy above 0; for the other filters these two
    // uniforms are left alone.
    if (closenessAccuracy > 0.0f)
    {
        uploadFloat(program->uniformIndex("depthClosenessCheck"), closenessCheck);
        uploadFloat(program->uniformIndex("closenessAccuracy"), closenessAccuracy);
    }
}

bool GPUImageShadowFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                           GLuint texture)
{
    if (depthImage == nullptr || program == nullptr || !program->isInitialized()
        || !GPUImageOpenGLESContext::acquire())
        return false;
    // A cached program is shared by the filters of its class: this filter's
    // values go in again before its draw.
    uploadShadowUniforms();
    glActiveTexture(GL_TEXTURE4);
    depthTexture = createLinearClampedTexture(depthImage->getWidth(), depthImage->getHeight(), depthImage->getData());
    // Nearest sampling hands the shader the stored depth bytes; linear filtering would blend
    // heights across an edge into depths that no pixel has.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glUniform1i(depthImageTextureUniform, 4);
    // Back to unit 0, so that the base draw does not start with the depth unit selected.
    glActiveTexture(GL_TEXTURE0);
    const bool drawn = GPUImageTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
    // Deleted whether or not the draw succeeded, since the next draw creates its own texture from
    // depthImage.
    glDeleteTextures(1, &depthTexture);
    depthTexture = 0;
    return drawn;
}

bool GPUImageRenderShadowPaper::setDepthPlane(const SxFloatPlane& plane, const SxShading& shading, int lightIndex,
                                              float depthScale)
{
    const FieldExtent extent = extentOf(plane);
    // Range 50 and depthScale 2 give a shadow height of 50 x 0.1 x 2 = 10.
    if (!setDisplacement(shading, lightIndex, extent.range * 0.1f * depthScale))
        return false;
    buildDepthImage(plane, nullptr, extent);
    return initShadowProgram(shaderTextOf(shadowPaperFragmentText).replace("HARD_CODED_LENGTH", "0"));
}

bool GPUImageDropShadow::setDepthPlane(const SxFloatPlane& plane, const SxShading& shading, int lightIndex,
                                       float depthScale)
{
    const FieldExtent extent = extentOf(plane);
    // The extent's size is the whole field's if one was given, so a tile of a 2048 x 1024 field
    // gets the factor 2 of the full field, not one from its own size.
    const float sizeFactor = std::max(extent.size.x, extent.size.y) / 1024.0f;
    if (!setDisplacement(shading, lightIndex, extent.range * 0.1f * depthScale * sizeFactor))
        return false;
    buildDepthImage(plane, nullptr, extent);
    return initShadowProgram(shaderTextOf(dropShadowFragmentText).replace("HARD_CODED_LENGTH", "0"));
}

int GPUImageRenderShadowPaperDualDepth::marchLengthFor(float range)
{
    // The range cancels out except for float rounding: for range 1, f lies just above 1 / 255, so
    // 1 / f falls just short of 255 and truncates to 254. A range of 0 gives NaN, caught below.
    const float f = (range / 255.0f) / range;
    if (!(f > 0.0f) || !std::isfinite(f))
        return 255;
    return static_cast<int>(1.0 / static_cast<double>(f));
}

bool GPUImageRenderShadowPaperDualDepth::setDepthPlanes(const SxFloatPlane& plane, const SxFloatPlane& secondPlane,
                                                        const SxShading& shading, int lightIndex, float depthScale,
                                                        float sizeFactor)
{
    if (secondPlane.width < plane.width || secondPlane.height < plane.height)
        return false;
    const FieldExtent extent = extentOf(plane);
    if (!setDisplacement(shading, lightIndex, extent.range * 0.021568628f * depthScale * sizeFactor))
        return false;
    const int length = marchLengthFor(extent.range);
    // This value stays only for a flat field; otherwise the unrounded level f replaces it, so
    // depthScaler need not be exactly 1 / length.
    depthScaler = 1.0f / static_cast<float>(length);
    if (extent.range > 0.0f)
        depthScaler = (extent.range / 255.0f) / extent.range;
    // Four depth levels, about 4 / 255 = 0.0157; depthScaler must have its final value by now.
    closenessCheck = depthScaler * 4.0f;
    closenessAccuracy = 3.0f;
    buildDepthImage(plane, &secondPlane, extent);
    // The march length becomes part of the program text, so a different length needs a newly built
    // program.
    return initShadowProgram(
        shaderTextOf(shadowPaperDualDepthFragmentText).replace("HARD_CODED_LENGTH", juce::String(length)));
}
