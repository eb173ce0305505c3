#pragma once

#include "gpu/GPUImageFilter.h"

class SxImageRgbaBytes;

// A filter that combines its input texture with a second image held in main
// memory (the source image), which it uploads itself on every draw and
// stretches over the output. Subclasses give the fragment text that mixes the
// two; the base text paints every pixel opaque (reading back as blue), so a
// composite drawn without a subclass is plain to see.
//
// The input is bound to texture unit 0 and the source image to unit 3. The
// source image is not owned: the caller keeps it alive until the draw is done,
// and sets it before the first draw (it gives the texel sizes the framebuffer
// set-up uses). A composite draws once per life.
class GPUImageComposite : public GPUImageFilter
{
public:
    GPUImageComposite() = default;
    ~GPUImageComposite() override = default;

    void init() override;
    void deleteOutputTexture() override;
    bool initWithShaders(const juce::String& vertexText, const juce::String& fragmentText) override;
    void setupForSize(SxStrokePoint size) override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageComposite"; }

    // The blend's weight: 0 keeps the input, 1 gives the full blend; values
    // outside extrapolate.
    virtual void setStrength(float value);
    virtual void setSrcImage(const SxImageRgbaBytes* image);
    // Which part of the source image is stretched over the output, in the
    // source's texture coordinates: origin and extent ((0, 0) and (1, 1), the
    // whole source, after init). Texts that sample the source through
    // "srcOrigin" and "srcScale" follow it.
    void setSrcRegion(SxStrokePoint origin, SxStrokePoint extent);

    float getStrength() const noexcept { return strength; }
    const SxImageRgbaBytes* getSrcImage() const noexcept { return srcImage; }
    GLuint getSrcTexture() const noexcept { return srcTexture; }
    float getTexelWidth() const noexcept { return texelWidthValue; }
    float getTexelHeight() const noexcept { return texelHeightValue; }

protected:
    // Called after the source image is bound, right before the draw: the
    // place for a subclass's further textures.
    virtual void bindExtraTextures() {}

    GLint texelWidthUniform = -1;
    GLint texelHeightUniform = -1;
    float texelWidthValue = 0.0f;
    float texelHeightValue = 0.0f;
    GLint srcImageTextureUniform = -1;
    GLint srcWidthUniform = -1;
    GLint srcHeightUniform = -1;
    GLint strengthUniform = -1;
    GLuint srcTexture = 0;
    float strength = 1.0f;
    const SxImageRgbaBytes* srcImage = nullptr;
};
