/*
 * Gives a quad draw one more texture, the noise set by setNoise, and refuses to draw until there
 * is one.
 */
#include "gpu/filters/GPUImageWatercolorRoughen.h"

#include "gpu/GLProgram.h"

void GPUImageWatercolorRoughen::setNoise(GLuint noiseTexture, float seed, float scale, int tileWidth, int tileHeight)
{
    noise = noiseTexture;
    // A sampler uniform takes a unit number: 4 has to match GL_TEXTURE4 in renderToTexture.
    setIntUniform(4, "noiseMapSource");
    setFloatUniform(seed, "seed");
    setFloatUniform(scale, "scale");
    setPointUniform(SxStrokePoint(static_cast<float>(tileWidth), static_cast<float>(tileHeight)), "noiseMapSize");
}

bool GPUImageWatercolorRoughen::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                                GLuint texture)
{
    if (readBackPending || noise == 0 || !beginQuadDraw(vertices, textureCoordinates, texture, 2))
        return false;
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, noise);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Later binds would otherwise land on the noise unit.
    glActiveTexture(GL_TEXTURE0);
    return finishQuadDraw();
}
