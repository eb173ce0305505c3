/*
 * Draws with extra textures bound beside the input: bindExtraTexture records them, and
 * renderToTexture binds the whole list again before handing over to the base draw.
 */
#include "gpu/filters/GPUImageNoiseFilters.h"

#include "gpu/GLProgram.h"

bool GPUImageGuidedFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                           GLuint texture)
{
    for (const Extra& extra : extras)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + extra.unit));
        glBindTexture(GL_TEXTURE_2D, extra.texture);
    }
    // The loop leaves the last extra's unit active, so unit 0 is selected again before the base
    // draws.
    glActiveTexture(GL_TEXTURE0);
    return GPUImageMultiPassTextureSamplingFilter::renderToTexture(vertices, textureCoordinates, texture);
}

void GPUImageGuidedFilter::bindExtraTexture(int unit, GLuint texture, const juce::String& uniform)
{
    // One entry per unit: a second call for unit 3 swaps its texture instead of adding a rival
    // entry.
    for (Extra& extra : extras)
        if (extra.unit == unit)
        {
            extra.texture = texture;
            setIntUniform(unit, uniform);
            return;
        }
    extras.push_back({unit, texture});
    setIntUniform(unit, uniform);
}

void GPUImageGuidedFilter::setTileOrigin(float x, float y)
{
    setPointUniform(SxStrokePoint(x, y), "tileOrigin");
}
