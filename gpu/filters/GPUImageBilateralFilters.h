#pragma once

#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"
#include "gpu/GPUImageTwoPassFilter.h"

// Edge-preserving smoothing. Each tap is weighted by its distance (a Gaussian
// of sigma 18 texels) and, per channel, by a Gaussian of the colour's
// difference from the centre whose sigma is the range value: range sigma x
// 0.09 + 0.005 (so 0 gives 0.005, 10 gives 0.905). init sets every value, the
// range sigma to 0: with no range value at all every weight would be NaN.

// The separable form: the taps -radius ... +radius along one axis per pass
// (vertical, then horizontal), blurMultiply texels apart.
class GPUImageBilateralFilter : public GPUImageTwoPassTextureSamplingFilter
{
public:
    // Both programs; then radius 5, blur multiply 1 and range sigma 0.
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageBilateralFilter"; }

    // The radius is the value truncated.
    void setRadius(float value);
    void setRangeSigma(float value);
    void setBlurMultiply(float value);

    int getRadius() const noexcept { return radius; }
    float getRangeSigma() const noexcept { return rangeSigma; }
    float getBlurMultiply() const noexcept { return blurMultiply; }

private:
    int radius = 5;
    float rangeSigma = 0.0f;
    float blurMultiply = 1.0f;
};

// The range value the bilateral texts take for a range sigma.
float bilateralRangeValue(float rangeSigma) noexcept;

// The window form: 26 x 26 taps at half-texel offsets (-12.5 ... 12.5 times
// blurMultiply texels), drawn passCount times, each pass smoothing the one
// before (setPassCount after init).
class GPUImageSinglePassBilateralFilter : public GPUImageMultiPassTextureSamplingFilter
{
public:
    // The program; one pass, radius 5, blur multiply 1, range sigma 0.
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageSinglePassBilateralFilter"; }

    void setRadius(float value);
    virtual void setRangeSigma(float value);
    void setBlurMultiply(float value);

    int getRadius() const noexcept { return radius; }
    float getRangeSigma() const noexcept { return rangeSigma; }
    float getBlurMultiply() const noexcept { return blurMultiply; }
    // The blur multiply and range value the last render drew each pass with.
    const std::vector<std::pair<float, float>>& getPassValues() const noexcept { return passValues; }

    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;

protected:
    // Sets up from the fragment text and the default values.
    void initWithFragment(const char* fragmentText);
    void prepareLaterPass(int pass) override;
    // The blur multiply and range value of a later pass.
    virtual std::pair<float, float> laterPassValues(int pass) const;
    void uploadPassValues(std::pair<float, float> values);

    int radius = 5;
    float rangeSigma = 0.0f;
    float blurMultiply = 1.0f;
    std::vector<std::pair<float, float>> passValues;
};

// The window filter with its range weight taken from alpha (an edge map
// carried there): colours are smoothed within regions of like alpha, never
// brighter than the centre; alpha stays the centre's.
class GPUImageBilateralEdgeFilter : public GPUImageSinglePassBilateralFilter
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageBilateralEdgeFilter"; }
};

// The window filter whose odd later passes spread the taps 1.25 times wider.
class GPUImageCartoonBilateralFilter : public GPUImageSinglePassBilateralFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageCartoonBilateralFilter"; }

protected:
    std::pair<float, float> laterPassValues(int pass) const override;
};

// The cartoon schedule, the second half of the passes (pass >= passCount / 2)
// at half the spread and half the range value.
class GPUImageVectoonBilateralFilter : public GPUImageSinglePassBilateralFilter
{
public:
    juce::String getDefaultProgramName() const override { return "GPUImageVectoonBilateralFilter"; }

protected:
    std::pair<float, float> laterPassValues(int pass) const override;
};
