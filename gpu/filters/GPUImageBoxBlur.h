#pragma once

#include "gpu/GPUImageTwoPassFilter.h"

// A box blur whose shader text is generated for its exact radius (up to 12
// pixels each side): the centre at half weight and pairs of taps between
// texel pairs (1.5, 3.5, ... texels out), each averaging two texels through
// linear filtering, the last pair weighted by the radius's fraction. The first
// pass blurs vertically, the second horizontally, and the two passes are
// repeated `passes` times. With `premultiplied` every tap is weighted by its
// alpha (colours read as premultiplied) and the centre's alpha is kept.
class GPUImageBoxBlur : public GPUImageTwoPassTextureSamplingFilter
{
public:
    // Stores the values and builds both programs from the generated texts.
    virtual bool setupBoxBlur(float radius, float spacing, int passes, bool premultiplied);
    virtual juce::String vertexShaderText() const;
    virtual juce::String fragmentShaderText() const;
    virtual void setRadius(float value) { radius = value; }
    virtual void setSpacing(float value) { spacing = value; }
    virtual void setPasses(int value) { passes = value; }

    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageBoxBlur"; }

    float getRadius() const noexcept { return radius; }
    float getSpacing() const noexcept { return spacing; }
    int getPasses() const noexcept { return passes; }
    bool isPremultiplied() const noexcept { return premultiplied; }

private:
    float radius = 0.0f;
    float spacing = 1.0f;
    int passes = 1;
    bool premultiplied = false;
};

// The texts GPUImageBoxBlur builds: the vertex text steps spacing texels per
// tap; the fragment text's taps follow from radius (capped at 12).
juce::String boxBlurVertexText(float spacing);
juce::String boxBlurFragmentText(float radius, bool premultiplied);
