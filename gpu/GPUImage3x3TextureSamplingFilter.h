#pragma once

#include "gpu/GPUImageFilter.h"

// A filter whose fragment text reads each texel's eight neighbours through
// the nine-neighbour vertex text ("textureCoordinate", "leftTextureCoordinate",
// ..., "bottomRightTextureCoordinate"), one texel apart: "texelWidth" and
// "texelHeight" follow the output size until either is set by hand, after
// which size changes update neither.
class GPUImage3x3TextureSamplingFilter : public GPUImageFilter
{
public:
    // initWithShaders(sampling3x3VertexText, fragmentText).
    bool initWithFragmentShader(const juce::String& fragmentText) override;
    void setupForSize(SxStrokePoint size) override;
    // The stored uniforms, then this filter's texel size again (a cached
    // program may have been drawn by a filter of another size).
    void applyUniforms() override;
    juce::String getDefaultProgramName() const override { return "GPUImage3x3TextureSamplingFilter"; }

    void setTexelWidth(float value);
    void setTexelHeight(float value);

    float getTexelWidth() const noexcept { return texelWidth; }
    float getTexelHeight() const noexcept { return texelHeight; }

protected:
    void uploadTexelSize();

    GLint texelWidthUniform = -1;
    GLint texelHeightUniform = -1;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
    bool texelSizeOverridden = false;
};

// A 3 x 3 convolution of every channel alike (no colour swizzle). The kernel
// is nine weights row by row: top-left, top, top-right, left, centre, right,
// bottom-left, bottom, bottom-right. init sets and uploads the identity, so
// the filter copies its input until another kernel is set.
class GPUImage3x3ConvolutionFilter : public GPUImage3x3TextureSamplingFilter
{
public:
    GPUImage3x3ConvolutionFilter();

    void init() override;
    void applyUniforms() override;
    juce::String getDefaultProgramName() const override { return "GPUImage3x3ConvolutionFilter"; }

    void setConvolutionKernel(const float kernel[9]);
    const float* getConvolutionKernel() const noexcept { return convolutionKernel; }

private:
    void uploadKernel();

    GLint convolutionMatrixUniform = -1;
    float convolutionKernel[9];
};
