#pragma once

#include "gpu/GPUImageFilter.h"

// A filter whose fragment text samples neighbouring texels: it is given the
// size of one texel ("texelWidth", "texelHeight", set whenever the output size
// changes) and a "strength". These three are written straight into the
// program, not into the uniform store: they take effect at once and stay in
// the program (shared by every filter of that program name when cached)
// until written again.
class GPUImageTextureSamplingFilter : public GPUImageFilter
{
public:
    bool initWithShaders(const juce::String& vertexText, const juce::String& fragmentText) override;
    // texelWidth = 1 / width and texelHeight = 1 / height (divided in double
    // precision), uploaded at once.
    void setupForSize(SxStrokePoint size) override;
    juce::String getDefaultProgramName() const override { return "GPUImageTextureSamplingFilter"; }

    virtual void setStrength(float value);

    float getTexelWidth() const noexcept { return texelWidth; }
    float getTexelHeight() const noexcept { return texelHeight; }

protected:
    // Uploads one value into the program at once.
    void uploadFloat(GLint location, float value);

    GLint texelWidthUniform = -1;
    GLint texelHeightUniform = -1;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    GLint strengthUniform = -1;
};
