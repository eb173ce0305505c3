#pragma once

#include "gpu/GPUImageFilter.h"

// A filter with a second input: the first source attached gets texture index
// 0 and the second index 1, sampled as "inputImageTexture2" on texture unit 3
// with its own coordinates ("inputTextureCoordinate2", passed to the fragment
// text as "textureCoordinate2" by the two-input vertex text). A zero size at
// index 0 (the first source removed) makes the next source attached the first
// again. The filter draws whenever either source reports a frame, with the
// second texture it holds at that moment; the frame is valid when both
// sources said theirs were.
class GPUImageTwoInputFilter : public GPUImageFilter
{
public:
    int nextTextureIndex() override { return hasFirstTexture ? 1 : 0; }
    void setInputTexture(GLuint texture, int textureIndex) override;
    void setInputSize(SxStrokePoint size, int textureIndex) override;
    void setInputRotation(int rotationMode, int textureIndex) override;
    void setInputFrameValid(bool valid, int textureIndex) override;
    SxStrokePoint rotatedSize(SxStrokePoint size, int textureIndex) override;
    // initWithShaders(twoInputVertexText, fragmentText).
    bool initWithFragmentShader(const juce::String& fragmentText) override;
    bool initWithShaders(const juce::String& vertexText, const juce::String& fragmentText) override;
    void bindAttributes() override;
    bool renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates, GLuint texture) override;
    juce::String getDefaultProgramName() const override { return "GPUImageTwoInputFilter"; }

    GLuint getSecondInputTexture() const noexcept { return secondInputTexture; }
    int getSecondRotation() const noexcept { return rotation2; }
    bool hasFirstInput() const noexcept { return hasFirstTexture; }

protected:
    GLint textureCoordinate2Attribute = -1;
    GLint inputImageTexture2Uniform = -1;
    int rotation2 = 0;
    GLuint secondInputTexture = 0;
    bool hasFirstTexture = false;
    bool firstInputValid = true;
    bool secondInputValid = true;
};
