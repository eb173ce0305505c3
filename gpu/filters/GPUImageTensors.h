#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"
#include "gpu/GPUImageTwoPassFilter.h"

// The three stages of the orientation field of an image:
//   GPUImageGetTensors      the structure tensor of the grey image from the
//                           four direct neighbours: red gx^2, green
//                           0.5 + 0.5 gx gy, blue gy^2 (gx, gy central
//                           differences, rows downwards);
//   GPUImageBlurTensors     a separable seven-tap blur of those terms,
//                           repeated passCount times;
//   GPUImageGetTensorsAngle the orientation of the blurred tensor, the
//                           "tensor image": red, green = 0.5 + 0.5 (cos,
//                           sin) of the edge direction (angle in [0, pi),
//                           image rows downwards), blue the coherence
//                           (0 flat .. 1 a single direction), alpha 1.
class GPUImageGetTensors : public GPUImageTextureSamplingFilter
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageGetTensors"; }
};

class GPUImageBlurTensors : public GPUImageTwoPassTextureSamplingFilter
{
public:
    void init() override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageBlurTensors"; }

    virtual void setBlurSpread(float spread);
    virtual void setPassCount(int count);

    float getBlurSpread() const noexcept { return blurSpread; }
    int getPassCount() const noexcept { return passCount; }

    // The spread and pass count the tensor chain gives a tensor blur: up to
    // 12, spread blur / 8 and one pass; above, spread blur / 20 and
    // int(blur / 10 + 1) passes.
    static void settingsFor(float tensorBlur, float& spread, int& passes) noexcept;
    // The farthest pixel a frame of the blur reads: 3 x spread per pass on
    // each axis.
    static double reach(float spread, int passes) noexcept;

private:
    GLint firstBlurSpreadUniform = -1;
    GLint secondBlurSpreadUniform = -1;
    int passCount = 1;
    float blurSpread = 1.0f;
};

class GPUImageGetTensorsAngle : public GPUImageTextureSamplingFilter
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageGetTensorsAngle"; }
};
