#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

// The watercolour region maps' roughen step: a texture-sampling filter whose
// text moves the edges of a blurred region mask by noise. The noise tile (a
// texture of the filter's output size, red and blue coarse noise, green fine
// noise) is bound on texture unit 4 ("noiseMapSource") for every draw; the
// texture stays the caller's. "seed", "scale" and "noiseMapSize" are set with
// setNoise.
class GPUImageWatercolorRoughen : public GPUImageTextureSamplingFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageWatercolorRoughen"; }
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;

    void setNoise(GLuint noiseTexture, float seed, float scale, int tileWidth, int tileHeight);

private:
    GLuint noise = 0;
};
