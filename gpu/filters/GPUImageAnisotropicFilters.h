#pragma once

#include "gpu/GPUImageMultiPassTextureSamplingFilter.h"
#include "image/SxImageRgbaBytes.h"

class SxImageRgbaFloat;

// Streamline smoothing on the GPU: each pixel takes the mean colour met when
// walking from it along a direction field, the field being a tensor field
// (SxImageRgbaFloat: red, green, blue the components t1, t2, t3 of the
// symmetric tensor [[t1, t2], [t2, t3]]; alpha not read) applied to a unit
// vector of some angle. The walk is up to max(gauss_prec x |direction| x
// strength, 1) steps long, gauss_prec = sqrt(2 x amplitude) x precision.

// The direction image of a tensor field for an angle in degrees: per pixel
// (u, v) = the tensor times (cos, sin), scaled to 1.1 / |(u, v)| and stored
// as bytes 128 + 64 x component (truncated, clamped to 0..255) in the alpha
// (u) and red (v) bytes; green and blue 0. Shaders read a unit direction as
// about 1.1 texels a step; a zero tensor gives 128, 128.
SxImageRgbaBytes makeTensorDirectionImage(const SxImageRgbaFloat& tensor, float angleDegrees);

// Several directions, one a pass (0, angleStep, 2 angleStep, ...: 360 /
// angleStep passes, truncated), each adding a totalPasses-th of its mean
// along the field to the pass before: the output is the input plus the
// average of the directions' means of the source image. Chains feed it a
// transparent black input to get the smoothed source itself.
class GPUImageAnisotropic : public GPUImageMultiPassTextureSamplingFilter
{
public:
    // Stores the field (not owned; it must outlive the renders) and values
    // and builds the program. An angle step outside (0, 360] is 360: no pass
    // count of 0 to divide by. step is accepted and not used.
    bool setup(const SxImageRgbaFloat* tensor, float amplitude, float step, float angleStep, float precision);
    // The colours walked (and, in alpha, the walk's strength): width x height
    // pixels in the image's memory order, kept by the caller until the render.
    void setSourceImage(const SxRgbaPixel* pixels, int width, int height);
    SxImageRgbaBytes makeDirectionImage(float angleDegrees) const;

    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    void deleteOutputTexture() override;
    juce::String getDefaultProgramName() const override { return "GPUImageAnisotropic"; }

    // The fragment text with the longest walk in place of its token:
    // max(gauss_prec, 1) written to six significant digits.
    static juce::String fragmentTextFor(float amplitude, float precision);

    int getTotalPasses() const noexcept { return totalPasses; }
    float getGaussPrecision() const noexcept;

protected:
    void prepareLaterPass(int pass) override;
    // A new direction texture for the angle on unit 4, the last one deleted.
    void bindDirectionTexture(float angleDegrees);

    const SxImageRgbaFloat* tensor = nullptr;
    const SxRgbaPixel* sourcePixels = nullptr;
    int sourceWidth = 0;
    int sourceHeight = 0;
    GLuint sourceTexture = 0;
    GLuint directionTexture = 0;
    float amplitude = 0.0f;
    float step = 0.0f;
    float angleStep = 360.0f;
    float precision = 1.0f;
    int totalPasses = 1;
};

// One direction, the field turned by the start angle (radians), the input
// both the colours walked and (in alpha) the strength; the output is the mean.
class GPUImageAnisotropicSinglePass : public GPUImageTextureSamplingFilter
{
public:
    bool setup(const SxImageRgbaFloat* tensor, float amplitude, float step, float precision, float startAngle);
    SxImageRgbaBytes makeDirectionImage(float angleDegrees) const;

    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageAnisotropicSinglePass"; }

    // The fragment text with gauss_prec (no lower bound) in place of its token.
    static juce::String fragmentTextFor(float amplitude, float precision);

private:
    const SxImageRgbaFloat* tensor = nullptr;
    float amplitude = 0.0f;
    float step = 0.0f;
    float precision = 1.0f;
    float startAngle = 0.0f;
};
