#pragma once

#include "gpu/GPUImageFilter.h"

// A filter of two draws a frame: the first program draws the input into the
// output texture, then the second program draws that into a second texture,
// which is the filter's output (what targets receive and read-backs read).
//
// initWithShaders takes the two fragment texts (both drawn with the default
// vertex text); initWithShaderPair takes a vertex and a fragment text for each
// pass. The second program is named "secondProgram" followed by programName
// and is chosen through the cache under the same flags as the first. The
// second pass reads the first's output on texture unit 3, never rotated, and
// has uniform stores of its own.
class GPUImageTwoPassFilter : public GPUImageFilter
{
public:
    // The two texts are the two passes' fragment texts.
    bool initWithShaders(const juce::String& firstFragmentText, const juce::String& secondFragmentText) override;
    void cleanUp() override;
    void createOutputTexture() override;
    void setTextureForTarget(GPUImageInput* target, int textureIndex) override;
    void deleteOutputTexture() override;
    void createFramebuffer(SxStrokePoint size) override;
    void destroyFramebuffer() override;
    bool bindOutputFramebuffer() override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageTwoPassFilter"; }

    // Both programs set up; false (logged) when either cannot be used.
    virtual bool initWithShaderPair(const juce::String& firstVertexText, const juce::String& firstFragmentText,
                                    const juce::String& secondVertexText, const juce::String& secondFragmentText);
    virtual GLProgram* getOrCreateSecondProgram(const juce::String& vertexText, const juce::String& fragmentText);
    virtual bool linkSecondProgramIfNeeded();
    virtual void deleteSecondProgramUnlessCached();
    virtual void setSecondIntUniform(int value, const juce::String& name);
    virtual void setSecondFloatUniform(float value, const juce::String& name);
    virtual void setSecondPointUniform(SxStrokePoint point, const juce::String& name);
    virtual void applySecondUniforms();

    GLProgram* getSecondProgram() const noexcept { return secondProgram.get(); }
    GLuint getSecondOutputTexture() const noexcept { return secondOutputTexture; }
    GLuint getSecondFramebuffer() const noexcept { return secondFramebuffer; }
    const std::vector<std::pair<juce::String, float>>& getSecondFloatUniforms() const noexcept
    {
        return secondFloatUniforms;
    }

protected:
    // The second pass alone: the first pass's output drawn into the second
    // texture. False when nothing could be drawn.
    bool renderSecondPass(const GLfloat* vertices);
    // Both passes, then again while fewer than rounds rounds have been
    // drawn, each later round reading the round before (unrotated); 0 or 1
    // rounds draw one.
    bool renderRounds(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture, int rounds);

    GLuint secondOutputTexture = 0;
    std::shared_ptr<GLProgram> secondProgram;
    GLint secondPositionAttribute = -1;
    GLint secondTextureCoordinateAttribute = -1;
    GLint secondInputImageTextureUniform = -1;
    GLint secondInputImageTexture2Uniform = -1;
    GLuint secondFramebuffer = 0;
    bool secondProgramUsable = false;
    bool secondFramebufferComplete = false;
    std::vector<std::pair<juce::String, int>> secondIntUniforms;
    std::vector<std::pair<juce::String, float>> secondFloatUniforms;
    std::vector<std::pair<juce::String, SxStrokePoint>> secondPointUniforms;
};

// A two-pass filter for separable neighbourhoods: each pass is given the step
// of one texel along its axis ("texelWidthOffset", "texelHeightOffset"),
// uploaded into both programs whenever the output size changes. The first
// pass steps vertically (horizontally on a rotated input, whose axes are
// exchanged), the second horizontally.
class GPUImageTwoPassTextureSamplingFilter : public GPUImageTwoPassFilter
{
public:
    bool initWithShaderPair(const juce::String& firstVertexText, const juce::String& firstFragmentText,
                            const juce::String& secondVertexText, const juce::String& secondFragmentText) override;
    void setupForSize(SxStrokePoint size) override;
    // The stored uniforms, then this filter's offsets again: a cached program
    // shared with a filter of another size draws with this filter's steps.
    void applyUniforms() override;
    void applySecondUniforms() override;
    juce::String getDefaultProgramName() const override { return "GPUImageTwoPassTextureSamplingFilter"; }

    // The offsets last uploaded: (width, height) step of each pass.
    SxStrokePoint getFirstOffsets() const noexcept { return firstOffsets; }
    SxStrokePoint getSecondOffsets() const noexcept { return secondOffsets; }

protected:
    GLint firstTexelWidthOffsetUniform = -1;
    GLint firstTexelHeightOffsetUniform = -1;
    GLint secondTexelWidthOffsetUniform = -1;
    GLint secondTexelHeightOffsetUniform = -1;
    SxStrokePoint firstOffsets = zeroSize();
    SxStrokePoint secondOffsets = zeroSize();
};
