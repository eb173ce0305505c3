/*
 * Draws sprites into an offscreen GL framebuffer and reads the pixels back into a CPU image. Both
 * renderers take the same path: make the context current, let startRender prepare the framebuffer,
 * bind textures and a cached program, draw with drawDabs, and end in finishRender. The helpers get
 * the renderer's framebuffer, texture and size by reference, so a failure can reset them in place.
 * Adding to a framebuffer needs an earlier render that succeeded and was told not to release it.
 */
#include "gpu/sprites/BrushRenderer.h"

#include <memory>

#include "foundation/SxPropertySet.h"
#include "foundation/SxVectorMath.h"
#include "generated/ShaderTexts.h"
#include "gpu/FramebufferImagePasses.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "gpu/SpriteRenderer.h"
#include "gpu/SpriteSheet.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

bool imageHasPixels(const SxImageRgbaBytes* image)
{
    return image != nullptr && image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}

namespace
{
// Works from any state: the "none" values are skipped and both names are reset to them, so a
// second call deletes nothing. The GL context must be current.
void deleteFramebufferAndTexture(GLuint& framebuffer, GLuint& texture)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (texture != 0)
        glDeleteTextures(1, &texture);
    texture = 0;
    // Neither marker is a name to delete: noFramebuffer is this code's own "none", and 0 is GL's
    // default framebuffer.
    if (framebuffer != BrushRenderer::noFramebuffer && framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = BrushRenderer::noFramebuffer;
}

// Makes a new framebuffer of the target's size, or binds the kept one, which
// must have the target's size. False (logged) when neither can be done.
bool bindRenderFramebuffer(GLuint& framebuffer, GLuint& texture, int& width, int& height,
                           const SxImageRgbaBytes& target, bool create, const char* who)
{
    // A kept framebuffer is dropped before the new one is made, so asking for a new one does not
    // leak the old. If creation fails, the second delete clears whatever names were produced.
    // Width and height then keep their old values, which does no harm because the noFramebuffer
    // test below comes before the size test.
    if (create)
    {
        deleteFramebufferAndTexture(framebuffer, texture);
        if (!createFramebufferWithTexture(&framebuffer, &texture, target.getWidth(), target.getHeight()))
        {
            deleteFramebufferAndTexture(framebuffer, texture);
            return false;
        }
        width = target.getWidth();
        height = target.getHeight();
        return true;
    }
    if (framebuffer == BrushRenderer::noFramebuffer)
    {
        logGpuFailure(juce::String(who) + ": asked to add to a framebuffer that no earlier render kept");
        return false;
    }
    // The viewport, projection and readback all work with the target's size, so a mismatch cannot
    // be drawn. The kept framebuffer survives this refusal: after a 512 x 512 render, a 512 x 256
    // target fails, but a later 512 x 512 one can still add to it.
    if (target.getWidth() != width || target.getHeight() != height)
    {
        logGpuFailure(juce::String(who) + ": the target is not the size of the kept framebuffer");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

// A texture of the image's bytes as they are on the given unit, left unbound;
// an image without pixels gives one transparent texel, so that nothing of it
// shows.
GLuint uploadImageTexture(GLenum unit, const SxImageRgbaBytes* image)
{
    // The given unit stays active on return, and the caller has to bind the texture again before
    // drawing.
    glActiveTexture(unit);
    static const std::uint8_t transparent[4] = {0, 0, 0, 0};
    const GLuint name = imageHasPixels(image) ? createLinearClampedTexture(image->getWidth(), image->getHeight(),
                                                                       image->getData())
                                           : createLinearClampedTexture(1, 1, transparent);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

// The kept program of the brush vertex text with this fragment text, in use.
GLProgram* useBrushProgram(const juce::String& vertexText, const juce::String& fragmentText)
{
    // Both shader texts are part of the key, so the two renderers get separate programs while all
    // instances of one share theirs. The slot is filled only after a successful link, so a failed
    // build is tried again at the next render.
    auto& slot = getKeptProgram("BrushRenderer\n" + vertexText + "\n" + fragmentText);
    if (slot == nullptr)
    {
        auto made = std::make_unique<GLProgram>(vertexText, fragmentText, "BrushRenderer");
        made->addAttribute("a_position");
        made->addAttribute("a_tex_coords");
        if (!made->link())
            return nullptr;
        slot = std::move(made);
    }
    slot->use();
    return slot.get();
}

// Draws the sprites over the bound framebuffer with the program in use,
// "over" premultiplied. False (logged) on a GL error.
bool drawDabs(GLProgram& program, SxImageRgbaBytes& target, const std::vector<Sprite*>* sprites, SpriteSheet* sheet)
{
    // Maps 0..w and 0..h onto clip space, so that with a viewport of the same size one sprite unit
    // is one pixel. With w = 200, x = 50 lands at -0.5.
    const int w = target.getWidth(), h = target.getHeight();
    Mat4 projection;
    mat4Identity(&projection);
    mat4OrthographicProjection(&projection, 0.0f, float(w), 0.0f, float(h), -1.0f, 1.0f);
    glUniformMatrix4fv(program.uniformIndex("u_projection_mat"), 1, GL_FALSE, projection.m);

    glEnable(GL_BLEND);
    // Colour is multiplied by the source alpha here, while alpha adds up as "over", so the
    // framebuffer ends up premultiplied. Two white dabs of alpha 0.5 on an empty pixel give alpha
    // 0.5 * (1 - 0.5) + 0.5 = 0.75 and colour 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    const int positionAttribute = program.attributeIndex("a_position");
    const int texCoordAttribute = program.attributeIndex("a_tex_coords");
    const GLint modelMatrixUniform = program.uniformIndex("u_model_mat");
    const GLint textureUniform = program.uniformIndex("u_texture");
    const GLint colorUniform = program.uniformIndex("u_color");
    const GLint color2Uniform = program.uniformIndex("u_color2");
    const GLint opacityUniform = program.uniformIndex("u_opacity");
    const GLint positionUniform = program.uniformIndex("u_pos");
    glUniform2f(program.uniformIndex("u_resolution"), float(w), float(h));
    // With no buffer bound, GL reads vertex pointers as client memory addresses and not as offsets
    // into a buffer left bound by other code.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute));
    glEnableVertexAttribArray(static_cast<GLuint>(texCoordAttribute));
    // A null list or null entries are passed over. Drawing nothing still counts as success, and
    // the result is then what startRender laid in.
    if (sprites != nullptr)
        for (Sprite* sprite : *sprites)
            if (sprite != nullptr)
                sprite->draw(&program, &target, sheet, positionAttribute, texCoordAttribute, modelMatrixUniform,
                             textureUniform, colorUniform, color2Uniform, opacityUniform, positionUniform, -1, false);
    glDisableVertexAttribArray(static_cast<GLuint>(positionAttribute));
    glDisableVertexAttribArray(static_cast<GLuint>(texCoordAttribute));
    glDisable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const juce::String errors = takeGlErrors();
    if (errors.isEmpty())
        return true;
    logGpuFailure("brush renderer: drawing failed (GL " + errors + ")");
    return false;
}

// The start of a render: the GL context is current; makes or binds the
// framebuffer, lays the start image in (or clears a new framebuffer) and sets
// the viewport. False (logged) when the render cannot go on; a framebuffer
// that could not be filled is deleted.
bool startRender(GLuint& framebuffer, GLuint& texture, int& width, int& height, SxImageRgbaBytes& target,
                 SxImageRgbaBytes* startImage, bool createFramebuffer, const char* who)
{
    // Clears errors left by earlier GL work, so that the check at the end of drawDabs speaks for
    // this render alone.
    takeGlErrors();
    if (!bindRenderFramebuffer(framebuffer, texture, width, height, target, createFramebuffer, who))
        return false;
    // A start image is laid into a new or a kept framebuffer alike. Without one, a new framebuffer
    // is cleared because its contents are otherwise undefined, and a kept one is left alone so
    // that its earlier dabs stay under the new ones.
    if (startImage != nullptr)
    {
        if (!drawImageToFramebuffer(framebuffer, startImage))
        {
            // This drops a kept framebuffer too, as its contents can no longer be relied on; a
            // later render that wants to add to it is then refused.
            deleteFramebufferAndTexture(framebuffer, texture);
            return false;
        }
    }
    else if (createFramebuffer)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Comes after the start image pass, so a viewport set by that pass does not carry over into
    // the dabs.
    glViewport(0, 0, target.getWidth(), target.getHeight());
    return true;
}

// The end of a render: reads the drawn framebuffer back into the target
// (when the drawing went well) and deletes the framebuffer when released or
// failed. Returns whether the target holds the result.
bool finishRender(bool drawn, GLuint& framebuffer, GLuint& texture, SxImageRgbaBytes& target, bool release)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The readback is skipped after a failed draw, which leaves the target's pixels untouched.
    const bool ok = drawn && readFramebufferTexture(framebuffer, texture, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A failure deletes the framebuffer even if the caller wanted it kept, so no later render adds
    // to a half-drawn one.
    if (release || !ok)
        deleteFramebufferAndTexture(framebuffer, texture);
    glActiveTexture(GL_TEXTURE0);
    return ok;
}
} // namespace

//==== BrushRenderer ===========================================================

BrushRenderer::BrushRenderer(SpriteSheet* sheet)
    : spriteSheet(sheet), sheetSerial(sheet != nullptr ? sheet->getSerialNumber() : 0)
{
}

BrushRenderer::~BrushRenderer()
{
    // A renderer that holds no GL objects can be destroyed without acquiring the context.
    if (framebuffer == noFramebuffer && brushTexture == 0)
        return;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return;
    deleteFramebufferAndTexture(framebuffer, framebufferTexture);
    if (brushTexture != 0)
        glDeleteTextures(1, &brushTexture);
}

void BrushRenderer::setSpriteSheet(SpriteSheet* sheet)
{
    // Serials are compared because a new sheet may be allocated at the address of a deleted one. A
    // null sheet counts as serial 0.
    const std::uint64_t serial = sheet != nullptr ? sheet->getSerialNumber() : 0;
    if (serial != sheetSerial && brushTexture != 0)
    {
        const ScopedGpuContext context;
        if (context.isCurrent())
            glDeleteTextures(1, &brushTexture);
        // Reset even when the context could not be had: 0 is what makes the next renderSprites
        // upload the new sheet's image.
        brushTexture = 0;
    }
    spriteSheet = sheet;
    sheetSerial = serial;
}

bool BrushRenderer::renderSprites(SxImageRgbaBytes* target, const std::vector<Sprite*>* sprites,
                                  SxImageRgbaBytes* startImage, bool createFramebuffer, bool releaseFramebuffer)
{
    if (!imageHasPixels(target))
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    if (!startRender(framebuffer, framebufferTexture, width, height, *target, startImage, createFramebuffer,
                     "brush renderer"))
        return false;

    if (brushTexture == 0)
        brushTexture = uploadImageTexture(GL_TEXTURE4, spriteSheet != nullptr ? spriteSheet->getImage() : nullptr);
    // Sprites find the texture through the sheet. The name is written at every render, since
    // another renderer using the same sheet may have changed it; BrushRendererSrcCopy sets it to 0
    // when it finishes.
    if (spriteSheet != nullptr)
        spriteSheet->textureName = brushTexture;

    GLProgram* program = useBrushProgram(brushVertexText, brushFragmentText);
    bool ok = program != nullptr;
    if (ok)
    {
        glUniform1i(program->uniformIndex("u_do_use_grey_scale"), 1);
        // The unit made active here and the sampler value 4 must agree. The bind is needed each
        // time, because the upload leaves the texture unbound and is skipped when the texture is
        // already cached.
        glActiveTexture(GL_TEXTURE4);
        glUniform1i(program->uniformIndex("u_texture"), 4);
        glBindTexture(GL_TEXTURE_2D, brushTexture);
        ok = drawDabs(*program, *target, sprites, spriteSheet);
    }
    // Reached without a program as well, so that finishRender can delete the framebuffer made
    // above.
    return finishRender(ok, framebuffer, framebufferTexture, *target, releaseFramebuffer);
}

//==== BrushRendererSrcCopy ====================================================

BrushRendererSrcCopy::~BrushRendererSrcCopy()
{
    if (framebuffer == noFramebuffer)
        return;
    const ScopedGpuContext context;
    if (context.isCurrent())
        deleteFramebufferAndTexture(framebuffer, framebufferTexture);
}

bool BrushRendererSrcCopy::renderSprites(SxImageRgbaBytes* target, SxImageRgbaBytes* source,
                                         const std::vector<Sprite*>* sprites, SxImageRgbaBytes* startImage,
                                         bool createFramebuffer, bool releaseFramebuffer)
{
    // The source is required, unlike the sprite list and the start image, which may be null.
    if (!imageHasPixels(target) || !imageHasPixels(source))
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    if (!startRender(framebuffer, framebufferTexture, width, height, *target, startImage, createFramebuffer,
                     "source-copy brush renderer"))
        return false;

    // Both textures live for this render only.
    GLuint brushTexture = uploadImageTexture(GL_TEXTURE4, spriteSheet != nullptr ? spriteSheet->getImage() : nullptr);
    if (spriteSheet != nullptr)
        spriteSheet->textureName = brushTexture;
    GLuint sourceTexture = uploadImageTexture(GL_TEXTURE3, source);

    GLProgram* program = useBrushProgram(srcCopyVertexText, srcCopyFragmentText);
    bool ok = program != nullptr;
    if (ok)
    {
        // The sheet and the source are sampled in the same draw, so each needs a unit of its own:
        // 4 and 3.
        glActiveTexture(GL_TEXTURE4);
        glUniform1i(program->uniformIndex("u_texture"), 4);
        glBindTexture(GL_TEXTURE_2D, brushTexture);
        glActiveTexture(GL_TEXTURE3);
        glUniform1i(program->uniformIndex("srcTexture"), 3);
        glBindTexture(GL_TEXTURE_2D, sourceTexture);
        ok = drawDabs(*program, *target, sprites, spriteSheet);
    }
    // GL carries out commands in order, so the draws already issued still see these textures. The
    // sheet outlives the render and must not keep the name of a deleted texture, hence the reset
    // to 0.
    glDeleteTextures(1, &brushTexture);
    glDeleteTextures(1, &sourceTexture);
    if (spriteSheet != nullptr)
        spriteSheet->textureName = 0;
    return finishRender(ok, framebuffer, framebufferTexture, *target, releaseFramebuffer);
}

//==== The round dab ===========================================================

std::unique_ptr<SpriteSheet> makeRoundDabSheet(int size)
{
    // A size of 0 or less gives a 1 x 1 sheet.
    size = std::max(size, 1);
    // Allocated bare because the sheet takes the image over in load.
    auto* image = new SxImageRgbaBytes(size, size);
    image->clear();
    {
        SxBrush brush(size, 1.0f, 1.0f);
        brush.buildDab();
        image->fillColourThroughMask(SxRgbaPixel::fromArgb(255, 255, 255, 255), brush.getScaledDab(1.0f, 1.0f));
    }
    // The frame table goes to the sheet as XML text. Its keys count from 1, while sprites ask for
    // this same frame as index 0. For size 250 it describes one frame at 0, 0 of 250 x 250.
    SxPropertySet frames;
    frames.setStringValue("count", "1");
    frames.setStringValue("1_name", "Brush");
    frames.setStringValue("1_x", "0");
    frames.setStringValue("1_y", "0");
    frames.setStringValue("1_width", juce::String(size));
    frames.setStringValue("1_height", juce::String(size));
    auto sheet = std::make_unique<SpriteSheet>();
    sheet->load(image, frames.createXml()->toString(), 1.0f);
    return sheet;
}
