/*
 * Moves pixels between images in main memory and GL textures, mostly by drawing one full-viewport
 * quad through a kept program. Uploads go through drawPixels, which makes a temporary texture from
 * the image and draws it into the caller's framebuffer. Read-backs go through drawThrough, which
 * renders into a new texture, and then readBoundInto, which fetches the bytes; readTexture skips
 * the draw. Pending GL errors are taken before a pass starts and again at its end, so that errors
 * left by earlier work are not counted against it.
 */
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
// Triangle strip order. Each coordinate is (position + 1) / 2, so -1 gives 0 and 1 gives 1, which
// puts texture row 0 on framebuffer row 0.
const GLfloat quadPositions[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat quadCoordinates[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

// The program must already be in use, because glUniform1i writes to the current program. The
// vertex pointers are plain memory addresses, so no buffer may be bound to GL_ARRAY_BUFFER, or GL
// would take them as offsets into it.
void drawQuad(GLProgram& program, GLuint texture)
{
    const GLuint position = static_cast<GLuint>(program.attributeIndex("position"));
    const GLuint coordinate = static_cast<GLuint>(program.attributeIndex("inputTextureCoordinate"));
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(coordinate);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The sampler holds a unit number, not a texture name: 1 matches GL_TEXTURE1 above.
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
    // The key is fixed while what only labels the log, so whole-image and region draws ask for the
    // same kept program.
    GLProgram* program = getKeptQuadProgram("drawImageToFramebuffer", premultiplyFragmentText);
    if (program == nullptr)
        return false;
    takeGlErrors();
    program->use();

    // With unit 1 active, the unbinding below leaves the 2D binding of unit 0 alone.
    glActiveTexture(GL_TEXTURE1);
    const GLuint texture = createLinearClampedTexture(pixels.getWidth(), pixels.getHeight(), pixels.getData());
    glBindTexture(GL_TEXTURE_2D, 0);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, pixels.getWidth(), pixels.getHeight());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    // glClear ignores the viewport, so with the scissor test off a framebuffer larger than the
    // image becomes transparent outside it too.
    glClear(GL_COLOR_BUFFER_BIT);
    drawQuad(*program, texture);
    // The draw has been issued, so the texture can go now; GL finishes pending work that uses it.
    glDeleteTextures(1, &texture);

    const juce::String errors = takeGlErrors();
    if (errors.isEmpty())
        return true;
    logGpuFailure(juce::String(what) + " failed (GL " + errors + ")");
    return false;
}

// Draws the texture through the text into a new texture of width x height,
// attached to a new framebuffer that stays bound; false (logged) when the
// framebuffer or the program could not be made. The caller deletes both names.
bool drawThrough(GLuint texture, int width, int height, const char* key, const char* fragmentText,
                 GLuint& framebuffer, GLuint& target)
{
    // Both names are generated before the first check that can fail, so the caller has them to
    // delete whichever way this returns.
    takeGlErrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    target = createLinearClampedTexture(width, height, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        logGpuFailure(juce::String(key) + ": the temporary framebuffer is not complete");
        return false;
    }
    GLProgram* program = getKeptQuadProgram(key, fragmentText);
    if (program == nullptr)
        return false;
    program->use();
    // The viewport equals the target's size and the quad fills it, so no clear is made; this
    // relies on blending being off.
    glViewport(0, 0, width, height);
    drawQuad(*program, texture);
    return true;
}

// Reads the bound framebuffer into the image (alpha, red, green, blue bytes
// as the framebuffer holds them). A read that fails sets a GL error and
// writes nothing, so the image is read into directly.
bool readBoundInto(SxImageRgbaBytes* image, const char* key)
{
    // A row is width * 4 bytes, always a multiple of 4, so alignment 4 adds no padding: width 3
    // gives 12 bytes. An alignment of 8 would stretch that row to 16 and overrun the image.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, image->getWidth(), image->getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, image->getData());
    const juce::String errors = takeGlErrors();
    if (errors.isEmpty())
        return true;
    logGpuFailure(juce::String(key) + " failed (GL " + errors + ")");
    return false;
}

// The image's size sets the target's size, and the quad samples the whole texture, so a texture of
// another size is stretched to fit.
bool readThrough(GLuint texture, SxImageRgbaBytes* image, const char* key, const char* fragmentText)
{
    if (!hasPixels(image))
        return false;
    GLuint framebuffer = 0, target = 0;
    bool ok = drawThrough(texture, image->getWidth(), image->getHeight(), key, fragmentText, framebuffer, target);
    if (ok)
        ok = readBoundInto(image, key);
    // Runs after a failure as well. Names still 0 would be ignored by the delete calls.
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

    // Both edges belong to the region, hence the + 1: left 10 and right 19 give width 10. A right
    // edge one below the left gives 0 and is refused.
    const int width = static_cast<int>(region->right - region->left + 1.0f);
    const int height = static_cast<int>(region->bottom - region->top + 1.0f);
    if (width <= 0 || height <= 0)
        return false;
    // Skips the copy when the region is the full image, such as 0, 0, 63, 47 for one of 64 x 48.
    const bool wholeImage = static_cast<int>(region->left) == 0 && static_cast<int>(region->top) == 0
                            && width == image->getWidth() && height == image->getHeight();
    if (wholeImage)
        return drawPixels(framebuffer, *image, "drawImageRegionToFramebuffer");

    // A local image is enough, since its pixels are uploaded before drawPixels returns.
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
    // Needs a key of its own: in this code a key goes with one fragment text.
    return readThrough(texture, image, "readFramebufferTextureRaw", swizzleOutFragmentText);
}

GLuint unpremultiplyFramebufferTexture(GLuint texture, int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    GLuint framebuffer = 0, target = 0;
    // Same key and text as readFramebufferTexture, so both give the same colours.
    const bool ok = drawThrough(texture, width, height, "readFramebufferTexture", unpremultiplyFragmentText,
                                framebuffer, target);
    const juce::String errors = takeGlErrors();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Deleting the framebuffer only detaches the target; the texture lives on for the caller.
    glDeleteFramebuffers(1, &framebuffer);
    if (ok && errors.isEmpty())
        return target;
    // A failure without GL errors was already reported inside drawThrough.
    if (errors.isNotEmpty())
        logGpuFailure("unpremultiplyFramebufferTexture failed (GL " + errors + ")");
    glDeleteTextures(1, &target);
    return 0;
}

// Attaches the texture itself and reads it with no shader between, so nothing is scaled: pixels of
// an image larger than the texture would be undefined.
bool readTexture(GLuint texture, SxImageRgbaBytes* image)
{
    if (!hasPixels(image))
        return false;
    takeGlErrors();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok)
        logGpuFailure("readTexture: the framebuffer is not complete");
    else
        ok = readBoundInto(image, "readTexture");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return ok;
}
