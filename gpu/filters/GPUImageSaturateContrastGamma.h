#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

// Saturation, contrast and gamma in that order, per pixel:
//   c = mix(luma, c, saturateAmount)          luma = the weighted sum of r, g, b
//   c = (c - 0.5) x contrastAmount + 0.5
//   c = pow(c, 1 / gammaAmount)               (c clamped to 0..1 first)
// Alpha is kept. The setters take amounts around 0 meaning no change for
// contrast and gamma (they send value + 1) and the saturation as it is (1 no
// change, 0 grey). The luminance weights default to 0.2125, 0.7154, 0.0721
// and are sent at every draw.
class GPUImageSaturateContrastGamma : public GPUImageTextureSamplingFilter
{
public:
    GPUImageSaturateContrastGamma() { useProgramCache = true; }
    void init() override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageSaturateContrastGamma"; }

    // Entries 1 to 3 of the four-float record are the red, green and blue weights.
    void setLuminanceWeights(const float record[4]);
    void setSaturation(float value);
    void setContrast(float value);
    void setGamma(float value);

    const float* getLuminanceWeights() const noexcept { return weights; }

private:
    GLint conversionMatrixUniform = -1;
    float weights[3] = {0.2125f, 0.7154f, 0.0721f};
};
