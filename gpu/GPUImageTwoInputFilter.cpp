/*
 * Keeps a texture, a rotation and a validity flag for each of two inputs and draws both in one
 * quad. Index 0 goes to the base filter's fields and any other index to the second set.
 * hasFirstTexture decides which index the next source is offered, so the first source's texture
 * has to arrive before the second source asks.
 */
#include "gpu/GPUImageTwoInputFilter.h"

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"

void GPUImageTwoInputFilter::setInputTexture(GLuint texture, int textureIndex)
{
    if (textureIndex == 0)
    {
        inputTexture = texture;
        hasFirstTexture = true;
    }
    else
        secondInputTexture = texture;
}

void GPUImageTwoInputFilter::setInputSize(SxStrokePoint size, int textureIndex)
{
    // The second input's size is dropped: the first input alone sets the size this filter works
    // with.
    if (textureIndex != 0)
        return;
    GPUImageFilter::setInputSize(size, textureIndex);
    if (size.x == 0.0f && size.y == 0.0f)
        hasFirstTexture = false;
}

void GPUImageTwoInputFilter::setInputRotation(int rotationMode, int textureIndex)
{
    if (textureIndex == 0)
        rotation = rotationMode;
    else
        rotation2 = rotationMode;
}

void GPUImageTwoInputFilter::setInputFrameValid(bool valid, int textureIndex)
{
    (textureIndex == 0 ? firstInputValid : secondInputValid) = valid;
    // One bad input spoils the frame. Both flags start true, so an input that has never reported
    // does not.
    inputValid = firstInputValid && secondInputValid;
}

SxStrokePoint GPUImageTwoInputFilter::rotatedSize(SxStrokePoint size, int textureIndex)
{
    const int mode = textureIndex == 0 ? rotation : rotation2;
    // These modes exchange the axes: 640 x 480 becomes 480 x 640.
    if (mode == 1 || mode == 2 || mode == 5)
        std::swap(size.x, size.y);
    return size;
}

bool GPUImageTwoInputFilter::initWithFragmentShader(const juce::String& fragmentText)
{
    return initWithShaders(twoInputVertexText, fragmentText);
}

bool GPUImageTwoInputFilter::initWithShaders(const juce::String& vertexText, const juce::String& fragmentText)
{
    const bool ready = GPUImageFilter::initWithShaders(vertexText, fragmentText);
    // A repeated set-up starts over: the next source attached is offered index 0 again.
    rotation2 = 0;
    hasFirstTexture = false;
    if (program != nullptr && program->isInitialized())
    {
        textureCoordinate2Attribute = program->attributeIndex("inputTextureCoordinate2");
        inputImageTexture2Uniform = program->uniformIndex("inputImageTexture2");
    }
    return ready;
}

void GPUImageTwoInputFilter::bindAttributes()
{
    GPUImageFilter::bindAttributes();
    program->addAttribute("inputTextureCoordinate2");
}

bool GPUImageTwoInputFilter::renderToTexture(const GLfloat* vertices, const GLfloat* textureCoordinates,
                                             GLuint texture)
{
    if (readBackPending)
        return false;
    if (!beginQuadDraw(vertices, textureCoordinates, texture, 2))
        return false;
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, secondInputTexture);
    glUniform1i(inputImageTexture2Uniform, 3);
    // A negative index means the program has no such attribute; cast to GLuint it would become a
    // huge, invalid index.
    if (textureCoordinate2Attribute >= 0)
    {
        glEnableVertexAttribArray(static_cast<GLuint>(textureCoordinate2Attribute));
        glVertexAttribPointer(static_cast<GLuint>(textureCoordinate2Attribute), 2, GL_FLOAT, GL_FALSE, 0,
                              textureCoordinatesForRotation(rotation2));
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Enabled arrays belong to the context, not to the program, so this one would otherwise stay
    // on for later draws by other filters.
    if (textureCoordinate2Attribute >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(textureCoordinate2Attribute));
    // Code such as GPUImageRawDataInput::upload binds its texture without choosing a unit, so unit
    // 0 is made active again.
    glActiveTexture(GL_TEXTURE0);
    return finishQuadDraw();
}
