#pragma once

// Small filters that only the tests use.

#include "generated/ShaderTexts.h"
#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageRawDataInput.h"
#include "image/SxImageRgbaBytes.h"

// Uploads the image, draws it through the chain that starts at first, and
// reads the result back from last (a failed read-back fails the test).
inline SxImageRgbaBytes drawThrough(const SxImageRgbaBytes& image, GPUImageOutput& first, GPUImageOutput& last)
{
    GPUImageRawDataInput input;
    SxImageRgbaBytes out(image.getWidth(), image.getHeight());
    EXPECT_TRUE(input.uploadBytes(image.getData(), SxStrokePoint(float(image.getWidth()), float(image.getHeight()))));
    input.addTarget(&first);
    input.processData();
    EXPECT_TRUE(last.readPixelsIntoImage(&out));
    input.cleanUp();
    return out;
}

// Copies its input through swizzleIn and swizzleOut: the bytes come back unchanged.
class CopyTestFilter : public GPUImageFilter
{
public:
    void init() override { initWithFragmentShader(copyFragmentText); }
    juce::String getDefaultProgramName() const override { return "CopyTestFilter"; }
};

// Averages the 5 x 5 texels around each pixel (a reach of 2 pixels); the
// texel step is set for each size in setupForSize.
class NeighbourAverageTestFilter : public GPUImageFilter
{
public:
    void init() override
    {
        initWithFragmentShader("precision highp float;\n"
                               "varying vec2 textureCoordinate;\n"
                               "uniform sampler2D inputImageTexture;\n"
                               "uniform float texelWidth;\n"
                               "uniform float texelHeight;\n"
                               "void main() {\n"
                               "  vec4 sum = vec4(0.0);\n"
                               "  for (int j = -2; j <= 2; ++j)\n"
                               "    for (int i = -2; i <= 2; ++i)\n"
                               "      sum += texture2D(inputImageTexture, textureCoordinate\n"
                               "                       + vec2(float(i) * texelWidth, float(j) * texelHeight));\n"
                               "  gl_FragColor = sum / 25.0;\n"
                               "}\n");
    }
    void setupForSize(SxStrokePoint size) override
    {
        ++setupCount;
        setFloatUniform(1.0f / size.x, "texelWidth");
        setFloatUniform(1.0f / size.y, "texelHeight");
    }
    juce::String getDefaultProgramName() const override { return "NeighbourAverageTestFilter"; }

    int setupCount = 0;
};
