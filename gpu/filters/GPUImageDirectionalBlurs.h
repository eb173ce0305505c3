#pragma once

#include "gpu/GPUImageTwoPassFilter.h"

// Blurs along a direction given as an angle in radians (0 along the rows,
// pi / 2 down the columns), in pixel units whatever the picture's proportions.
// Both passes run the same program; setPasses(n) draws the two passes n times.

// A motion blur of a fixed length (in pixels) with four shadings, chosen by
// the mode: the default a centred box (every tap the same weight), 1 a
// streak trailing behind each pixel, fading with the distance, 2 centred
// triangle weights, 3 the brightest tap (highest HSV value). The taps lie one
// pixel apart, int(length) of them (at least one); each pass blurs once, so a
// round of both passes is the line kernel applied twice.
class GPUImageMotionBlur : public GPUImageTwoPassTextureSamplingFilter
{
public:
    GPUImageMotionBlur() = default;
    void setupForSize(SxStrokePoint size) override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageMotionBlur"; }

    // Builds both programs for the length and mode; false (logged) when they
    // cannot be used. Then angle 0 and one pass.
    virtual bool setupMotionBlur(float length, int mode);
    virtual void setAngle(float radians);
    virtual void setPasses(int count);

    // The fragment text of a mode with the length in place of its token.
    static juce::String fragmentTextFor(float length, int mode);

    float getAngle() const noexcept { return angle; }
    int getPasses() const noexcept { return passes; }
    int getMode() const noexcept { return mode; }
    // Rounds of both passes drawn by the last frame.
    int getRoundsDrawn() const noexcept { return roundsDrawn; }

private:
    GLint firstAngleUniform = -1;
    GLint secondAngleUniform = -1;
    float angle = 0.0f;
    int passes = 1;
    int mode = 0;
    int roundsDrawn = 0;
};

// Eight taps to each side along the turned axis at 1.5, 3.5, 5.5 and 7.5
// pixels times the spread (each a two-pixel mean), the centre weighing half
// (the weights of the eight-tap box blur), in both passes.
class GPUImageAngledBox8BlurFilter : public GPUImageTwoPassTextureSamplingFilter
{
public:
    void init() override;
    void setupForSize(SxStrokePoint size) override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageAngledBox8BlurFilter"; }

    void setAngle(float radians);
    void setBlurSpread(float spread);
    void setPasses(int count);

    // The farthest pixel a frame reads, for tile margins: per round 7.5 x
    // spread + 1 for each of the two passes.
    static double reach(float spread, int passes);

private:
    GLint firstBlurSpreadUniform = -1;
    GLint secondBlurSpreadUniform = -1;
    GLint firstAngleUniform = -1;
    GLint secondAngleUniform = -1;
    float angle = 0.0f;
    int passes = 1;
    float blurSpread = 1.0f;
};

// Draws the two passes of filter `rounds` times: the first round from the
// input, each further one from the last round's output (then glFinish).
// Shared by the directional blurs.
bool renderTwoPassRounds(GPUImageTwoPassFilter& filter, const GLfloat* vertices, const GLfloat* textureCoordinates,
                         GLuint texture, int rounds, int& roundsDrawn);
