#pragma once

#include "gpu/GPUImageComposite.h"

class SxImageAlphaByte;

// Blends of a source image over the input, built on GPUImageComposite: the
// source is stretched over the output (or the region set with setSrcRegion)
// and the blend is mixed in by the strength.

// Overlay, then multiply by the source (alpha too).
class GPUImageOverlayMultiply : public GPUImageComposite
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageOverlayMultiply"; }
};

// The lighter of the input and the source x strength, with the source's alpha.
class GPUImageLightenMode : public GPUImageComposite
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageLightenMode"; }
};

// Vivid light, then a colour burn by the source; divisors at least 1/255.
class GPUImageVividLightColorBurn : public GPUImageComposite
{
public:
    void init() override;
    juce::String getDefaultProgramName() const override { return "GPUImageVividLightColorBurn"; }
};

// The source where the mask is 0, the input where mask x strength is 1. The
// mask (not owned, kept alive by the caller until the draw) is stretched over
// the output and bound on texture unit 4.
class GPUImageMaskBlend : public GPUImageComposite
{
public:
    void init() override;
    void deleteOutputTexture() override;
    // No frame (logged) without a mask.
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageMaskBlend"; }

    void setMask(const SxImageAlphaByte* value) { mask = value; }

protected:
    void bindExtraTextures() override;

private:
    GLuint maskTexture = 0;
    GLint maskImageTextureUniform = -1;
    const SxImageAlphaByte* mask = nullptr;
};

// The input's brightness mapped through the source colours (black, source,
// white), mixed in by the source's alpha x strength. initWithMode(0) loads the
// tint; init loads the plain composite, as the base does.
class GPUImageHandTintComposite : public GPUImageComposite
{
public:
    void initWithMode(int mode);
    juce::String getDefaultProgramName() const override { return "GPUImageHandTintComposite"; }
};
