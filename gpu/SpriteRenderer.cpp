/*
 * Draws a list of sprites one by one into an offscreen framebuffer and copies the result into the
 * target image. Both render entry points end in drawOneByOne, which binds or makes the
 * framebuffer, lays the start image or clears, uploads the brush texture, draws with blending,
 * reads back and cleans up. The framebuffer, its texture and the brush texture are members, so a
 * render that is not released leaves them for the next one to add to; the first render of such a
 * series has to create them. Subclasses change the shader texts and hook in before, during and
 * after the drawing.
 */
#include "gpu/SpriteRenderer.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/SxTransform.h"
#include "foundation/SxVectorMath.h"
#include "generated/ShaderTexts.h"
#include "gpu/FramebufferImagePasses.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/Sprite.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
bool hasPixels(const SxImageRgbaBytes* image)
{
    return image != nullptr && image->getData() != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}
} // namespace

void clearGLError()
{
    glGetError();
}

// Errors of the single steps are dropped, because the completeness check at the end decides: a
// texture too large for GL gets no storage and leaves the framebuffer incomplete. On failure the
// names made so far stay in the two outputs for the caller to delete.
bool createFramebufferWithTexture(GLuint* framebuffer, GLuint* texture, int width, int height)
{
    *framebuffer = 0;
    *texture = 0;
    glGenFramebuffers(1, framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, *framebuffer);
    clearGLError();
    if (*framebuffer == 0)
        return false;
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    clearGLError();
    if (*texture == 0)
        return false;
    setLinearClampedTexture();
    clearGLError();
    // This only reserves storage. The contents are undefined until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    clearGLError();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *texture, 0);
    clearGLError();
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete)
        logGpuFailure("sprite renderer: the " + juce::String(width) + " x " + juce::String(height)
                      + " framebuffer is not complete");
    return complete;
}

// The sheet is borrowed and has to stay alive for as long as renders use it.
SpriteRenderer::SpriteRenderer(SpriteSheet* spriteSheet) : sheet(spriteSheet) {}

SpriteRenderer::~SpriteRenderer()
{
    // The program is kept for the run; GL objects of an unreleased render are
    // deleted here when the context can still be had.
    if (framebuffer != noName || sheetTexture != 0)
    {
        const ScopedGpuContext context;
        if (context.isCurrent())
            deleteFramebufferObjects();
    }
    // The program belongs to the kept slot from useProgram, so only the pointer is dropped.
    program = nullptr;
}

juce::String SpriteRenderer::getVertexShaderText()
{
    return brushVertexText;
}

juce::String SpriteRenderer::getFragmentShaderText()
{
    return brushFragmentText;
}

// Goes through the virtual getter, so a subclass that replaces only getVertexShaderText changes
// the in-bounds render as well; one that needs a separate per-sprite text has to override both.
juce::String SpriteRenderer::getSpriteVertexShaderText()
{
    return getVertexShaderText();
}

juce::String SpriteRenderer::getSpriteFragmentShaderText()
{
    return getFragmentShaderText();
}

// Both ends are truncated the same way, so neighbouring ranges meet without gap or overlap: of 10
// sprites, 0.25 to 0.75 gives 2 to 7 and 0.75 to 1 gives 7 to 10. Clamping keeps fractions outside
// 0 to 1 within the list. A start beyond the end selects nothing.
void SpriteRenderer::getSpriteRange(int count, float fromFraction, float toFraction, int& start, int& end)
{
    start = fromFraction != 0.0f ? static_cast<int>(static_cast<float>(count) * fromFraction) : 0;
    end = toFraction != 1.0f ? static_cast<int>(static_cast<float>(count) * toFraction) : count;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
}

GLProgram* SpriteRenderer::useProgram(const juce::String& vertexText, const juce::String& fragmentText,
                                      const juce::StringArray& attributes)
{
    // The attribute names are part of the key because their locations are fixed when a program is
    // linked, so the same texts with another attribute order need another program.
    auto& slot = getKeptProgram("SpriteRenderer\n" + attributes.joinIntoString(",") + "\n" + vertexText + "\n"
                                + fragmentText);
    if (slot == nullptr)
    {
        auto made = std::make_unique<GLProgram>(vertexText, fragmentText, "SpriteRenderer");
        for (const auto& name : attributes)
            made->addAttribute(name);
        // The slot stays empty after a failed build, so the next render tries again.
        if (!made->link())
            return program = nullptr;
        slot = std::move(made);
    }
    program = slot.get();
    program->use();
    return program;
}

// Without createFramebuffer nothing is uploaded, so changes made to the sheet image since the
// creating render do not show. Otherwise unit 4 is left active with no texture bound, and
// drawOneByOne binds the texture again before drawing.
void SpriteRenderer::prepareBrushTexture(bool createFramebuffer)
{
    if (!createFramebuffer)
    {
        if (sheet != nullptr)
            sheet->textureName = sheetTexture;
        return;
    }
    glActiveTexture(GL_TEXTURE4);
    glGenTextures(1, &sheetTexture);
    if (sheet != nullptr)
        sheet->textureName = sheetTexture;
    glBindTexture(GL_TEXTURE_2D, sheetTexture);
    setLinearClampedTexture();
    const SxImageRgbaBytes* image = sheet != nullptr ? sheet->getImage() : nullptr;
    if (hasPixels(image))
    {
        // Rows of four-byte pixels are multiples of 4 at any width, so this alignment adds no
        // padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->getData());
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Reads into a buffer of its own first, so a failed read leaves the target untouched. Bytes are
// copied in framebuffer order without conversion, and framebuffer row 0 goes to target row 0
// without a flip.
bool SpriteRenderer::readRawInto(SxImageRgbaBytes* target, int width, int height)
{
    if (!hasPixels(target))
        return false;
    // Never more than the target holds.
    width = std::min(width, target->getWidth());
    height = std::min(height, target->getHeight());
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Older errors are taken out first so that the check below sees only those of this read.
    takeGlErrors();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const juce::String errors = takeGlErrors();
    if (errors.isNotEmpty())
    {
        logGpuFailure("sprite renderer: reading back failed (GL " + errors + ")");
        return false;
    }
    // Copying by row pointer makes no assumption about how far apart the target's rows lie.
    for (int y = 0; y < height; ++y)
        std::memcpy(target->getRowPointer(y), pixels.data() + static_cast<size_t>(y) * width * 4,
                    static_cast<size_t>(width) * 4);
    return true;
}

// Needs a current context. Resetting framebuffer to noName is what tells later calls that no
// earlier render is kept; the test for 0 covers a framebuffer that could not be generated.
void SpriteRenderer::deleteFramebufferObjects()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (sheetTexture != 0)
        glDeleteTextures(1, &sheetTexture);
    sheetTexture = 0;
    if (outputTexture != 0)
        glDeleteTextures(1, &outputTexture);
    outputTexture = 0;
    if (framebuffer != noName && framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = noName;
}

// The buffers are left unbound, so drawing from them means binding them again. They last only
// until the cleanup of the next per-sprite render, which deletes them.
void SpriteRenderer::uploadBuffers(const std::vector<SpriteSheet::Vertex>& vertexList,
                                   const std::vector<std::uint32_t>& indexList)
{
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return;
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexList.size() * sizeof(SpriteSheet::Vertex)),
                 vertexList.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexList.size() * sizeof(std::uint32_t)),
                 indexList.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    clearGLError();
}

bool SpriteRenderer::renderSprites(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height,
                                   bool greyScale, SxImageRgbaBytes* startImage, bool createFramebuffer, bool release,
                                   float fromFraction, float toFraction, bool erase)
{
    int start = 0, end = 0;
    // A null list keeps the empty range 0 to 0: the render still runs, but draws no sprites.
    if (sprites != nullptr)
        getSpriteRange(static_cast<int>(sprites->size()), fromFraction, toFraction, start, end);
    return drawOneByOne(target, sprites, width, height, greyScale, startImage, nullptr, createFramebuffer, release,
                        start, end, erase);
}

bool SpriteRenderer::renderSpritesInBounds(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height,
                                           bool greyScale, SxImageRgbaBytes* startImage, SxFloatRect* bounds,
                                           bool createFramebuffer, bool release, bool erase)
{
    SxFloatRect covered;
    if (sprites != nullptr)
        for (const Sprite* sprite : *sprites)
        {
            if (sprite == nullptr)
                continue;
            const float right = sprite->positionX + sprite->width, bottom = sprite->positionY + sprite->height;
            // The box is built from the turned rectangle, not just position and size, so that the
            // corners of a rotated dab are included. With position 10 and width 20 the centre is
            // 20.5 and the size 21.
            SxTransform placement(SxStrokePoint((sprite->positionX + right + 1.0f) / 2.0f,
                                                (sprite->positionY + bottom + 1.0f) / 2.0f),
                                  sprite->orientation,
                                  SxStrokePoint(float(int(sprite->width + 1.0f)), float(int(sprite->height + 1.0f))));
            placement.update();
            covered.unionWith(placement.getBounds());
        }
    if (target != nullptr)
        covered.clipTo(SxFloatRect::ofImage(target->getWidth(), target->getHeight()));
    // Handed over before drawing, so the caller gets the area even when the render then fails.
    if (bounds != nullptr)
        *bounds = covered;
    const int count = sprites != nullptr ? static_cast<int>(sprites->size()) : 0;
    return drawOneByOne(target, sprites, width, height, greyScale, startImage, &covered, createFramebuffer, release, 0,
                        count, erase);
}

SpriteRenderer::FramebufferState SpriteRenderer::bindTargetFramebuffer(bool createFramebuffer, int width,
                                                                      int height)
{
    if (createFramebuffer)
    {
        if (framebuffer != noName)
            deleteFramebufferObjects(); // an unreleased earlier render is replaced
        // A failed creation may leave partial objects in the members; drawOneByOne deletes them in
        // its common cleanup.
        return createFramebufferWithTexture(&framebuffer, &outputTexture, width, height) ? FramebufferState::ready
                                                                                         : FramebufferState::failed;
    }
    if (framebuffer == noName)
    {
        logGpuFailure("sprite renderer: asked to add to a framebuffer that no earlier render kept");
        return FramebufferState::missing;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return FramebufferState::ready;
}

// The per-sprite render of both entry points; inBounds is the covered area of
// the in-bounds render and null for the plain one.
bool SpriteRenderer::drawOneByOne(SxImageRgbaBytes* target, SpriteList* sprites, int width, int height,
                                  bool greyScale, SxImageRgbaBytes* startImage, SxFloatRect* inBounds,
                                  bool createFramebuffer, bool release, int start, int end, bool erase)
{
    if (!hasPixels(target) || width <= 0 || height <= 0)
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    // The longer side of the target divided by 1024: a 2048 x 1536 target gives 2.
    scale = std::max(static_cast<float>(target->getWidth()), static_cast<float>(target->getHeight())) * 0.0009765625f;
    takeGlErrors();

    const FramebufferState state = bindTargetFramebuffer(createFramebuffer, width, height);
    // With nothing to add to, there is also nothing to clean up, so this returns at once. A failed
    // creation goes on with ok false instead, to reach the cleanup at the end.
    if (state == FramebufferState::missing)
        return false;
    bool ok = state == FramebufferState::ready;

    const bool isInBounds = inBounds != nullptr;
    // An in-bounds render that adds to a kept framebuffer ignores the start image, as drawing it
    // again would go over the earlier dabs.
    const bool layStart = startImage != nullptr && (!isInBounds || createFramebuffer);
    if (ok && layStart)
        ok = drawImageToFramebuffer(framebuffer, startImage);
    if (ok && isInBounds && createFramebuffer && startImage == nullptr)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Set after the start image is drawn, so the dabs get the full framebuffer whatever viewport
    // that step used.
    glViewport(0, 0, width, height);
    prepareBrushTexture(createFramebuffer);

    Mat4 projection;
    mat4Identity(&projection);
    // Lets sprites be placed in pixels: in a framebuffer 200 wide, x = 50 lands at -0.5 in clip
    // space.
    mat4OrthographicProjection(&projection, 0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
    // A new texture has undefined contents, so it starts out transparent unless the start image
    // was laid. A kept framebuffer is not cleared, since its dabs are to be added to.
    if (ok && !layStart && createFramebuffer)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    const juce::StringArray attributes{"a_position", "a_tex_coords"};
    if (ok)
        ok = useProgram(isInBounds ? getSpriteVertexShaderText() : getVertexShaderText(),
                        isInBounds ? getSpriteFragmentShaderText() : getFragmentShaderText(), attributes)
             != nullptr;
    if (ok)
    {
        glUniform1i(program->uniformIndex("u_do_use_grey_scale"), greyScale ? 1 : 0);
        glUniformMatrix4fv(program->uniformIndex("u_projection_mat"), 1, GL_FALSE, projection.m);
        glActiveTexture(GL_TEXTURE4);
        const GLint textureUniform = program->uniformIndex("u_texture");
        // The sampler value has to match the texture unit made active above.
        glUniform1i(textureUniform, 4);
        glBindTexture(GL_TEXTURE_2D, sheetTexture);

        glEnable(GL_BLEND);
        // Erasing ignores the dab's colour and multiplies what is there by one minus its alpha:
        // 0.8 under a dab of alpha 0.25 becomes 0.6. Otherwise the colour is weighted by the dab's
        // alpha, while alpha builds up separately: 0.5 over 0.5 gives 0.5 x 0.5 + 0.5 = 0.75. One
        // factor pair for both would weight the dab's alpha by itself.
        if (erase)
            glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);

        const int positionAttribute = program->attributeIndex("a_position");
        const int texCoordAttribute = program->attributeIndex("a_tex_coords");
        const GLint modelMatrixUniform = program->uniformIndex("u_model_mat");
        const GLint colorUniform = program->uniformIndex("u_color");
        const GLint color2Uniform = program->uniformIndex("u_color2");
        const GLint opacityUniform = program->uniformIndex("u_opacity");
        const GLint optionsUniform = program->uniformIndex("u_options");
        const GLint positionUniform = program->uniformIndex("u_pos");
        glUniform2f(program->uniformIndex("u_resolution"), float(target->getWidth()), float(target->getHeight()));
        setupUniforms(target, createFramebuffer);

        // Sprite::draw passes client-side pointers here, which GL would read as offsets if a
        // buffer were still bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(static_cast<GLuint>(positionAttribute));
        glEnableVertexAttribArray(static_cast<GLuint>(texCoordAttribute));
        for (int i = start; i < end; ++i)
        {
            Sprite* sprite = (*sprites)[static_cast<size_t>(i)];
            if (sprite == nullptr)
                continue;
            // Runs right before the draw, so uniforms or sprite fields set by the hook apply to
            // this sprite's draw.
            prepareSprite(sprite);
            sprite->draw(program, target, sheet, positionAttribute, texCoordAttribute, modelMatrixUniform,
                         textureUniform, colorUniform, color2Uniform, opacityUniform, positionUniform, optionsUniform,
                         false);
        }
        // The position pointer refers to a local array of the last Sprite::draw, which no longer
        // exists, so the arrays must not stay enabled for later draws.
        glDisableVertexAttribArray(static_cast<GLuint>(positionAttribute));
        glDisableVertexAttribArray(static_cast<GLuint>(texCoordAttribute));
        glDisable(GL_BLEND);
        // The reads below take whatever framebuffer is bound, so the render's own is bound again
        // after the hooks have run.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const juce::String errors = takeGlErrors();
        if (errors.isNotEmpty())
        {
            logGpuFailure("sprite renderer: drawing failed (GL " + errors + ")");
            ok = false;
        }
    }

    if (ok)
    {
        // Three ways back: a released coloured render goes through readFramebufferTexture, a kept
        // in-bounds coloured one copies only the covered area, and the rest, including grey masks,
        // are read raw in full.
        if (release && greyScale)
            ok = readFramebufferTexture(framebuffer, outputTexture, target);
        else if (isInBounds && greyScale)
        {
            // Only the covered area, its bytes moved from (r, g, b, a) to the
            // stored (a, r, g, b) as they are, without un-premultiplying.
            const int left = static_cast<int>(inBounds->left), top = static_cast<int>(inBounds->top);
            // The edges are inclusive, so left 10 and right 19 make 10 columns. An inverted area
            // gives 0 or less and nothing is read; the clamp below keeps a negative size from
            // turning into a huge allocation.
            const int w = static_cast<int>(inBounds->right - inBounds->left + 1.0f);
            const int h = static_cast<int>(inBounds->bottom - inBounds->top + 1.0f);
            std::vector<std::uint8_t> pixels(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0))
                                             * 4);
            if (w > 0 && h > 0)
            {
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glReadPixels(left, top, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
                for (int r = 0; r < h && top + r < target->getHeight(); ++r)
                    for (int i = 0; i < w && left + i < target->getWidth(); ++i)
                    {
                        const std::uint8_t* p = pixels.data() + (static_cast<size_t>(r) * w + i) * 4;
                        target->setPixel(SxRgbaPixel::fromArgb(p[3], p[0], p[1], p[2]), left + i, top + r);
                    }
            }
        }
        else if (!(release && greyScale))
            ok = readRawInto(target, width, height);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Buffers from uploadBuffers are dropped after each render that gets this far, released or
    // not.
    if (vertexBuffer != noName && glIsBuffer(vertexBuffer))
        glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer != noName && glIsBuffer(indexBuffer))
        glDeleteBuffers(1, &indexBuffer);
    vertexBuffer = indexBuffer = noName;
    // A failure releases too, so a later render cannot add to a half-drawn framebuffer and has to
    // create a new one.
    if (release || !ok)
        deleteFramebufferObjects();
    // Called after the GL objects are gone but while the context is still current, and told of a
    // release on failure as well. The early returns above skip it.
    finishRender(release || !ok);
    // Drawing left unit 4 active; code that binds textures without choosing a unit would otherwise
    // change that one.
    glActiveTexture(GL_TEXTURE0);
    return ok;
}
