#include "gpu/FramebufferImagePasses.h"

#include <memory>
#include <vector>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
const GLfloat quadPositions[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat quadCoordinates[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

void drawQuad(GLProgram& program, GLuint texture)
{
    const GLuint position = static_cast<GLuint>(program.attributeIndex("position"));
    const GLuint coordinate = static_cast<GLuint>(program.attributeIndex("inputTextureCoordinate"));
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(coordinate);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program.uniformIndex("inputImageTexture"), 1);
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
    glVertexAttribPointer(coordinate, 2, GL_FLOAT, GL_FALSE, 0, quadCoordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool hasPixels(const SxImageRgbaBytes* image)
{
    return image != nullptr && image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}

bool drawPixels(GLuint framebuffer, const SxImageRgbaBytes& pixels, const char* what)
{
    GLProgram* program = getKeptQuadProgram("drawImageToFramebuffer", premultiplyFragmentText);
    if (program == nullptr)
        return false;
    takeGlErrors();
    program->use();

    glActiveTexture(GL_TEXTURE1);
    const GLuint texture = createLinearClampedTexture(pixels.getWidth(), pixels.getHeight(), pixels.getData());
    glBindTexture(GL_TEXTURE_2D, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, pixels.getWidth(), pixels.getHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(*program, texture);
    glDeleteTextures(1, &texture);

    const juce::String errors = takeGlErrors();
    if (errors.isEmpty())
        return true;
    logGpuFailure(juce::String(what) + " failed (GL " + errors + ")");
    return false;
}

bool readThrough(GLuint texture, SxImageRgbaBytes* image, const char* key, const char* fragmentText)
{
    if (!hasPixels(image))
        return false;
    const int width = image->getWidth(), height = image->getHeight();
    takeGlErrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLuint target = createLinearClampedTexture(width, height, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok)
        logGpuFailure(juce::String(key) + ": the temporary framebuffer is not complete");

    GLProgram* program = ok ? getKeptQuadProgram(key, fragmentText) : nullptr;
    if (program == nullptr)
        ok = false;
    else
    {
        program->use();
        glViewport(0, 0, width, height);
        drawQuad(*program, texture);
        // Read into a buffer first, so that a failed read leaves the image as it was.
        std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        const juce::String errors = takeGlErrors();
        ok = errors.isEmpty();
        if (ok)
            image->copyRowsFromBuffer(pixels.data(), width * 4);
        else
            logGpuFailure(juce::String(key) + " failed (GL " + errors + ")");
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(1, &target);
    glDeleteFramebuffers(1, &framebuffer);
    return ok;
}
} // namespace

bool drawImageToFramebuffer(GLuint framebuffer, SxImageRgbaBytes* image)
{
    if (!hasPixels(image))
        return false;
    return drawPixels(framebuffer, *image, "drawImageToFramebuffer");
}

bool drawImageRegionToFramebuffer(GLuint framebuffer, SxImageRgbaBytes* image, const SxFloatRect* region)
{
    if (!hasPixels(image))
        return false;
    if (region == nullptr)
        return drawPixels(framebuffer, *image, "drawImageRegionToFramebuffer");

    const int width = static_cast<int>(region->right - region->left + 1.0f);
    const int height = static_cast<int>(region->bottom - region->top + 1.0f);
    if (width <= 0 || height <= 0)
        return false;
    const bool wholeImage = static_cast<int>(region->left) == 0 && static_cast<int>(region->top) == 0
                            && width == image->getWidth() && height == image->getHeight();
    if (wholeImage)
        return drawPixels(framebuffer, *image, "drawImageRegionToFramebuffer");

    SxImageRgbaBytes part(width, height);
    part.copyRectFrom(image, *region, SxStrokePoint(0.0f, 0.0f));
    return drawPixels(framebuffer, part, "drawImageRegionToFramebuffer");
}

bool readFramebufferTexture(GLuint, GLuint texture, SxImageRgbaBytes* image)
{
    return readThrough(texture, image, "readFramebufferTexture", unpremultiplyFragmentText);
}

bool readFramebufferTextureRaw(GLuint, GLuint texture, SxImageRgbaBytes* image)
{
    return readThrough(texture, image, "readFramebufferTextureRaw", swizzleOutFragmentText);
}
