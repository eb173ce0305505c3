#pragma once

#include "gpu/GPUImageTextureSamplingFilter.h"

// One program drawn passCount times a frame, ping-ponging between two
// textures: pass 0 reads the input and writes the output texture, pass p
// reads pass p - 1's result, odd passes writing the second texture and even
// ones the output texture. The pass number is the int uniform "filterPass".
// A pass count below 2 draws once.
//
// The result is the last pass's texture: targets receive it (sent again with
// every frame, so a changed pass count is followed) and read-backs read its
// framebuffer.
class GPUImageMultiPassTextureSamplingFilter : public GPUImageTextureSamplingFilter
{
public:
    void createOutputTexture() override;
    void deleteOutputTexture() override;
    void setTextureForTarget(GPUImageInput* target, int textureIndex) override;
    void createFramebuffer(SxStrokePoint size) override;
    void destroyFramebuffer() override;
    bool bindOutputFramebuffer() override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    void informTargetsOfNewFrame() override;
    juce::String getDefaultProgramName() const override { return "GPUImageMultiPassTextureSamplingFilter"; }

    virtual bool initWithShadersAndPasses(const juce::String& vertexText, const juce::String& fragmentText,
                                          int passCount);
    // Makes the framebuffers when missing and binds the second one.
    virtual bool bindSecondFramebuffer();
    virtual void setPassCount(int count) { passCount = count; }

    int getPassCount() const noexcept { return passCount; }
    int getCurrentPass() const noexcept { return currentPass; }
    GLuint getSecondTexture() const noexcept { return secondTexture; }
    // The texture the last pass writes: the output texture for an odd pass
    // count (or one below 2), else the second texture.
    GLuint getResultTexture() const noexcept;

protected:
    // Called in each pass after the first with its program in use, before it
    // draws: subclasses change uniforms from pass to pass here.
    virtual void prepareLaterPass(int pass) {}
    bool lastPassWritesSecond() const noexcept { return passCount >= 2 && passCount % 2 == 0; }

    GLint filterPassUniform = -1;
    GLuint secondTexture = 0;
    GLuint secondFramebuffer = 0;
    bool secondFramebufferComplete = false;
    int currentPass = 0;
    int passCount = 1;
};
