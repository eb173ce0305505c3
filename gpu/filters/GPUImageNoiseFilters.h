#pragma once

#include <vector>

#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"

// The filter of the noise, diffusion and guided passes: a multi-pass sampling
// filter (one pass unless initWithShadersAndPasses asks for more) that binds
// textures it does not own on units of their own for every draw, each named to
// the program by an int uniform. Units 0 to 2 belong to the base filters.
class GPUImageGuidedFilter : public GPUImageMultiPassTextureSamplingFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageGuidedFilter"; }
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;

    // Binds texture on unit (3 or above) for the draws; uniform names it.
    void bindExtraTexture(int unit, GLuint texture, const juce::String& uniform);
    // "tileOrigin": the first column and row of the drawn tile in the image.
    void setTileOrigin(float x, float y);

private:
    struct Extra
    {
        int unit = 3;
        GLuint texture = 0;
    };
    std::vector<Extra> extras;
};
