/*
 * Draws a sprite list as batched quads into a framebuffer and brings the pixels back to the
 * target. renderSprites sets the scale and hands over to renderTiled, which draws a one-tile
 * target directly and otherwise works tile by tile, shifting the sprites and restoring the target
 * if a tile fails. drawBatched does the GL work in a fixed order: framebuffer, start image,
 * program, uniforms, batches, read-back, clean-up. Subclasses join in through the shader texts,
 * setupUniforms and finishRender, with createFramebuffer and release marking when their textures
 * are made and freed.
 */
#include "gpu/SpriteRendererVBOTextured.h"

#include <algorithm>
#include <memory>

#include "foundation/SxVectorMath.h"
#include "generated/ShaderTexts.h"
#include "gpu/FramebufferImagePasses.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/Sprite.h"
#include "gpu/TiledGpuPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
using ImageHolder = SxHeld<SxImageRgbaBytes>;

// The per-vertex lists of one batch, each in its own buffer.
enum Attribute
{
    // These values index attributeNames, attributeSizes and the lists and buffers in drawBatched,
    // so a new entry goes before attributeCount and needs its name and size at the same place in
    // both tables.
    position,
    translation,
    pivot,
    orientation,
    texcoord,
    opacity,
    options,
    color,
    color2,
    textureStrength,
    attributeCount
};
const char* const attributeNames[attributeCount] = {"a_position", "a_translation", "a_pivot",   "a_orientation",
                                                    "a_texcoord", "a_opacity",     "a_options", "a_color",
                                                    "a_color2",   "a_TextureStrength"};
// Floats per vertex, which must equal what drawBatched appends for one corner: options takes 3, a
// colour 4. A mismatch would make the GPU read values belonging to the next vertex.
const int attributeSizes[attributeCount] = {2, 2, 2, 1, 2, 1, 3, 4, 4, 1};

// A stream buffer given fresh storage of at least its largest list for every
// upload; the batches are queued without waiting for one another.
struct StreamBuffer
{
    GLuint name = SpriteRenderer::noName;
    GLsizeiptr capacity = 0;

    void upload(GLenum target, const void* data, GLsizeiptr size, bool evenWhenEmpty)
    {
        // An unused list, such as color2 without a second colour, gets no buffer name; usable()
        // then stays false and the attribute is not enabled.
        if (size == 0 && !evenWhenEmpty)
            return;
        if (name == SpriteRenderer::noName)
            glGenBuffers(1, &name);
        glBindBuffer(target, name);
        // New storage for every batch: the driver need not wait for the
        // draw that still reads the old contents.
        glBufferData(target, std::max(size, capacity), nullptr, GL_STREAM_DRAW);
        // Storage does not shrink: after a full batch of 2000 positions (2000 x 4 corners x 2
        // floats x 4 bytes = 64000 bytes), a batch of 500 still gets 64000 bytes and fills the
        // first 16000.
        capacity = std::max(size, capacity);
        if (size > 0)
            glBufferSubData(target, 0, size, data);
    }
    bool usable() const { return name != SpriteRenderer::noName && name != 0; }
};
} // namespace

SpriteRendererVBOTextured::SpriteRendererVBOTextured(SpriteSheet* spriteSheet, SxImageAlphaByte* canvasImage,
                                                     float scaleOfCanvas)
    : SpriteRenderer(spriteSheet), canvas(canvasImage), canvasScale(scaleOfCanvas)
{
}

SpriteRendererVBOTextured::~SpriteRendererVBOTextured()
{
    // A kept result that nobody took still belongs to the renderer. Deleting it needs a current
    // context, so without one no GL call is made.
    if (resultTexture != 0)
    {
        const ScopedGpuContext context;
        if (context.isCurrent())
            glDeleteTextures(1, &resultTexture);
    }
}

GLuint SpriteRendererVBOTextured::takeResultTexture() noexcept
{
    const GLuint texture = resultTexture;
    // Clearing the member hands over ownership; otherwise the destructor or the next kept render
    // would delete the caller's texture.
    resultTexture = 0;
    return texture;
}

juce::String SpriteRendererVBOTextured::getVertexShaderText()
{
    return canvas != nullptr ? batchedCanvasVertexText : batchedBrushVertexText;
}

juce::String SpriteRendererVBOTextured::getFragmentShaderText()
{
    return canvas != nullptr ? batchedCanvasFragmentText : batchedBrushFragmentText;
}

int SpriteRendererVBOTextured::getTileEdge()
{
    // The smaller limit wins: a GPU maximum of 8192 gives tiles of 8192, and a maximum of 32768
    // gives 16384.
    return std::min(GPUImageOpenGLESContext::getMaxTextureSize(), largestTile);
}

bool SpriteRendererVBOTextured::renderSprites(SxImageRgbaBytes* target, SpriteList* sprites, int, int,
                                              bool greyScale, SxImageRgbaBytes* startImage, bool, bool, float, float,
                                              bool)
{
    if (target == nullptr)
        return false;
    // The longer side divided by 1024, so a 2048 by 1536 target gives a scale of 2. It is taken
    // from the whole target, before tiling, and so is the same for every tile.
    scale = std::max(static_cast<float>(target->getWidth()), static_cast<float>(target->getHeight())) * 0.0009765625f;
    return renderTiled(target, sprites, greyScale, startImage);
}

bool SpriteRendererVBOTextured::beginTile(const SxFloatRect& tile, int, int)
{
    // Remembered for setupUniforms, which passes it to the canvas shader as the tile's place in
    // the picture.
    tileOriginX = tile.left;
    tileOriginY = tile.top;
    return true;
}

bool SpriteRendererVBOTextured::renderTiled(SxImageRgbaBytes* target, SpriteList* sprites, bool greyScale,
                                            SxImageRgbaBytes* startImage)
{
    // Cleared here and not in drawBatched, which only appends, so the list covers the batches of
    // all tiles drawn in this render.
    batchSizes.clear();
    if (target == nullptr || target->getData() == nullptr || target->getWidth() <= 0 || target->getHeight() <= 0)
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int tile = getTileEdge();
    if (tile < 1)
        return false;

    const int width = target->getWidth(), height = target->getHeight();
    const SxStrokePoint size(static_cast<float>(width), static_cast<float>(height));
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);
    // One tile needs neither shifted sprites nor a backup, and drawBatched writes straight to the
    // target.
    if (columns == 1 && rows == 1)
    {
        bool ok = beginTile(SxFloatRect::ofImage(width, height), width, height);
        // Only this path lets drawBatched keep the result on the GPU; a single tile of a larger
        // picture would not be the whole result.
        drawingWholeTarget = true;
        ok = ok && drawBatched(target, sprites, greyScale, startImage, true, true, 0.0f, 1.0f);
        drawingWholeTarget = false;
        endTile();
        return ok;
    }

    // Every sprite goes back to exactly the position it had, whatever happens.
    std::vector<std::pair<float, float>> positions;
    // Null sprites get a placeholder pair, which keeps index i the same in both lists.
    if (sprites != nullptr)
        for (const Sprite* sprite : *sprites)
            positions.emplace_back(sprite != nullptr ? sprite->positionX : 0.0f,
                                   sprite != nullptr ? sprite->positionY : 0.0f);
    // Positions are computed from the saved values, not from the current ones, so rounding does
    // not build up from tile to tile. In a tile whose left edge is 4096, a sprite at x 5000 is
    // placed at 904; an offset of zero restores the saved position.
    auto placeSprites = [&](float dx, float dy) {
        if (sprites == nullptr)
            return;
        for (size_t i = 0; i < sprites->size(); ++i)
            if (Sprite* sprite = (*sprites)[i])
                sprite->setPosition(positions[i].first - dx, positions[i].second - dy);
    };

    // Finished tiles are copied into the target as the loop runs, so undoing them after a later
    // failure needs this copy.
    ImageHolder before(target->clone());
    const bool ok = forEachTile(
        size, tile, 0, [&](const SxFloatRect& rect, int tileWidth, int tileHeight, const SxFloatRect&) {
            // The read-back replaces every pixel of the tile: nothing of the
            // target needs copying in.
            ImageHolder pixels(new SxImageRgbaBytes(tileWidth, tileHeight));
            // Stays null without a start image, which makes drawBatched clear the tile to
            // transparent.
            ImageHolder tileStart;
            if (startImage != nullptr)
            {
                tileStart.reset(new SxImageRgbaBytes(tileWidth, tileHeight));
                tileStart->copyRectFrom(startImage, rect, SxStrokePoint(0.0f, 0.0f));
            }
            placeSprites(rect.left, rect.top);
            bool drawn = beginTile(rect, width, height);
            drawn = drawn && drawBatched(pixels.get(), sprites, greyScale, tileStart.get(), true, true, 0.0f, 1.0f);
            // endTile and the restoring of positions run whether or not the tile was drawn.
            endTile();
            placeSprites(0.0f, 0.0f);
            if (drawn)
                target->copyRectFrom(pixels.get(), SxFloatRect::ofImage(tileWidth, tileHeight),
                                     SxStrokePoint(rect.left, rect.top));
            return drawn;
        });
    // The origin goes back to zero so that a direct drawBatched call afterwards does not inherit
    // the last tile's grain offset.
    tileOriginX = tileOriginY = 0.0f;
    if (!ok)
    {
        logGpuFailure("sprite renderer: a tile could not be drawn; the target is left unchanged");
        target->copyPixelsFrom(before.get());
    }
    return ok;
}

bool SpriteRendererVBOTextured::drawBatched(SxImageRgbaBytes* target, SpriteList* sprites, bool greyScale,
                                            SxImageRgbaBytes* startImage, bool createFramebuffer, bool release,
                                            float fromFraction, float toFraction)
{
    if (target == nullptr || target->getData() == nullptr || target->getWidth() <= 0 || target->getHeight() <= 0)
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int width = target->getWidth(), height = target->getHeight();
    // Drains errors left by earlier GL work, so the check after the batches reports only what
    // happened in this draw.
    takeGlErrors();

    const FramebufferState state = bindTargetFramebuffer(createFramebuffer, width, height);
    if (state == FramebufferState::missing)
        return false;
    // A framebuffer that exists but is not ready does not return here: ok becomes false and the
    // function runs on to its clean-up.
    bool ok = state == FramebufferState::ready;
    if (ok && startImage != nullptr)
        ok = drawImageToFramebuffer(framebuffer, startImage);
    prepareBrushTexture(createFramebuffer);

    // color2 and the texture strength are named only when this render fills them, matching the
    // lists built per sprite below.
    juce::StringArray names;
    for (int a = 0; a < attributeCount; ++a)
        if ((a != color2 || usesSecondColor) && (a != textureStrength || canvas != nullptr))
            names.add(attributeNames[a]);
    // The order the attributes are bound in.
    const juce::StringArray bindOrder{"a_position", "a_pivot", "a_translation", "a_orientation", "a_texcoord",
                                      "a_color", "a_color2", "a_opacity", "a_options", "a_TextureStrength"};
    juce::StringArray bound;
    for (const auto& name : bindOrder)
        if (names.contains(name))
            bound.add(name);
    if (ok)
        ok = useProgram(getVertexShaderText(), getFragmentShaderText(), bound) != nullptr;

    // An index of -1 means the program has no such attribute; the loops below skip it when binding
    // and disabling.
    std::vector<GLint> index(attributeCount, -1);
    std::vector<StreamBuffer> buffers(attributeCount);
    StreamBuffer indexBufferOfBatch;
    if (ok)
    {
        glUniform1i(program->uniformIndex("u_do_use_grey_scale"), greyScale ? 1 : 0);
        for (int a = 0; a < attributeCount; ++a)
            index[static_cast<size_t>(a)] = program->attributeIndex(attributeNames[a]);

        glActiveTexture(GL_TEXTURE4);
        glUniform1i(program->uniformIndex("u_texture"), 4);
        glBindTexture(GL_TEXTURE_2D, sheetTexture);
        glEnable(GL_BLEND);
        // Colour is weighted by the dab's alpha, while alpha accumulates as source x (1 -
        // destination) + destination. A dab of alpha 0.5 over 0.5 gives 0.75. Starting from
        // transparency the colours are therefore premultiplied, which is why the kept texture is
        // unpremultiplied below.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);

        const GLint resolutionUniform = program->uniformIndex("u_resolution");
        // Comes after useProgram because uniforms are set on the program in use. The call is
        // virtual, so subclasses add their textures here.
        setupUniforms(target, createFramebuffer);
        // A clear would wipe a start image that is already drawn, or the dabs of an earlier pass
        // when the framebuffer is reused. The framebuffer is bound again first, in case an
        // override of setupUniforms bound another.
        if (startImage == nullptr && createFramebuffer)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }

        Mat4 projection;
        mat4OrthographicProjection(&projection, 0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f);
        const GLint projectionUniform = program->uniformIndex("u_projection_mat");

        // With a null list the range stays empty, no batch is drawn, and the result is the start
        // image or transparency.
        int start = 0, end = 0;
        if (sprites != nullptr)
            getSpriteRange(static_cast<int>(sprites->size()), fromFraction, toFraction, start, end);

        std::vector<std::vector<float>> lists(attributeCount);
        std::vector<GLushort> indices;
        for (int cursor = start; cursor < end;)
        {
            // With 4500 sprites the batches take 2000, 2000 and 500. A full batch has 8000
            // vertices, so its highest index, 7999, fits the 16-bit index type; a larger
            // batchLimit must keep 4 x batchLimit within 65536.
            const int n = std::min(batchLimit, end - cursor);
            GLushort k = 0;
            for (int i = cursor; i < cursor + n; ++i)
            {
                const Sprite* s = (*sprites)[static_cast<size_t>(i)];
                if (s == nullptr)
                    continue;
                // The corners run round the rectangle, and textureCoordinates is read in the same
                // order, two floats per corner.
                const float corners[8] = {s->originX,            s->originY,
                                          s->originX + s->width, s->originY,
                                          s->originX + s->width, s->originY + s->height,
                                          s->originX,            s->originY + s->height};
                float c1[4], c2[4];
                Sprite::colourToVector(s->colour, c1);
                Sprite::colourToVector(s->colour2, c2);
                for (int v = 0; v < 4; ++v)
                {
                    auto& l = lists;
                    // The pivot is half the size plus the sprite's own offset: width 10 with
                    // pivotX 2 gives 7. Like the other per-sprite values it is repeated for all
                    // four corners, since attributes advance per vertex.
                    l[pivot].insert(l[pivot].end(), {s->width * 0.5f + s->pivotX, s->height * 0.5f + s->pivotY});
                    l[translation].insert(l[translation].end(), {s->positionX, s->positionY});
                    l[orientation].push_back(s->orientation);
                    l[position].insert(l[position].end(), {corners[2 * v], corners[2 * v + 1]});
                    l[color].insert(l[color].end(), c1, c1 + 4);
                    if (usesSecondColor)
                        l[color2].insert(l[color2].end(), c2, c2 + 4);
                    l[texcoord].insert(l[texcoord].end(),
                                       {s->textureCoordinates[2 * v], s->textureCoordinates[2 * v + 1]});
                    l[opacity].push_back(s->opacity);
                    l[options].insert(l[options].end(), s->options, s->options + 3);
                    if (canvas != nullptr)
                        l[textureStrength].push_back(s->getTextureStrength());
                }
                // Counted by k and not by i, because skipped null sprites add no vertices. The
                // second drawn sprite (k = 1) gets indices 4, 5, 6 and 6, 7, 4, two triangles
                // sharing a diagonal.
                const GLushort base = static_cast<GLushort>(4 * k);
                indices.insert(indices.end(), {base, GLushort(base + 1), GLushort(base + 2), GLushort(base + 2),
                                               GLushort(base + 3), base});
                ++k;
            }

            for (int a = 0; a < attributeCount; ++a)
                buffers[static_cast<size_t>(a)].upload(GL_ARRAY_BUFFER, lists[static_cast<size_t>(a)].data(),
                                                      static_cast<GLsizeiptr>(lists[static_cast<size_t>(a)].size()
                                                                              * sizeof(float)),
                                                      false);
            indexBufferOfBatch.upload(GL_ELEMENT_ARRAY_BUFFER, indices.data(),
                                      static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), true);

            for (int a = 0; a < attributeCount; ++a)
            {
                const GLint at = index[static_cast<size_t>(a)];
                const StreamBuffer& buffer = buffers[static_cast<size_t>(a)];
                if (at < 0 || !buffer.usable())
                    continue;
                // glVertexAttribPointer records the buffer bound at that moment, so each list's
                // buffer must be bound just before it. Stride 0 means the values are tightly
                // packed.
                glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
                glEnableVertexAttribArray(static_cast<GLuint>(at));
                glVertexAttribPointer(static_cast<GLuint>(at), attributeSizes[a], GL_FLOAT, GL_FALSE, 0, nullptr);
            }
            // A batch made up of null sprites has no indices and is not drawn, though it is still
            // recorded below with size 0.
            if (indexBufferOfBatch.usable() && !indices.empty())
            {
                glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBufferOfBatch.name);
                glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                glViewport(0, 0, width, height);
                glUniform2f(resolutionUniform, float(width), float(height));
                glUniformMatrix4fv(projectionUniform, 1, GL_FALSE, projection.m);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT, nullptr);
            }
            batchSizes.push_back(static_cast<int>(k));
            for (auto& list : lists)
                list.clear();
            indices.clear();
            // Moves on by n, the entries examined, and not by k; otherwise a null sprite would
            // cause later ones to be drawn twice.
            cursor += n;
        }

        // Enabled arrays are context state and would otherwise still refer to the buffers deleted
        // below when other code draws.
        for (int a = 0; a < attributeCount; ++a)
            if (index[static_cast<size_t>(a)] >= 0)
                glDisableVertexAttribArray(static_cast<GLuint>(index[static_cast<size_t>(a)]));
        glDisable(GL_BLEND);
        const juce::String errors = takeGlErrors();
        if (errors.isNotEmpty())
        {
            logGpuFailure("sprite renderer: drawing the batches failed (GL " + errors + ")");
            ok = false;
        }
    }
    // Runs after failures too, and usable() passes over buffers that were not created.
    for (auto& buffer : buffers)
        if (buffer.usable())
            glDeleteBuffers(1, &buffer.name);
    if (indexBufferOfBatch.usable())
        glDeleteBuffers(1, &indexBufferOfBatch.name);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

    if (ok && release && keepResultOnGpu && drawingWholeTarget)
    {
        if (resultTexture != 0)
            glDeleteTextures(1, &resultTexture);
        // When no texture can be made, the pixels are read back into the target instead, so the
        // caller sees 0 from takeResultTexture and finds the result in the target.
        resultTexture = unpremultiplyFramebufferTexture(outputTexture, width, height);
        if (resultTexture == 0)
            ok = readFramebufferTexture(framebuffer, outputTexture, target);
    }
    else if (ok && release)
        ok = readFramebufferTexture(framebuffer, outputTexture, target);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // On success without release the framebuffer stays for a following call with createFramebuffer
    // false. A failure frees everything, since the pass cannot be continued.
    if (release || !ok)
        deleteFramebufferObjects();
    // Called while the context is still held, because overrides delete textures here.
    finishRender(release || !ok);
    glActiveTexture(GL_TEXTURE0);
    return ok;
}

void setupCanvasTexture(GLProgram* program, const SxImageAlphaByte* canvas, float canvasScale, GLuint& texture,
                        bool createFramebuffer)
{
    if (canvas == nullptr || program == nullptr)
        return;
    // Uploaded once per framebuffer; later passes only bind the texture again. The alpha values go
    // into a temporary RGBA image, and the canvas itself is not changed.
    if (createFramebuffer)
    {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        SxImageRgbaBytes grey(canvas->getWidth(), canvas->getHeight());
        grey.copyFromAlpha(canvas);
        grey.convertToRgbaOrder();
        glActiveTexture(GL_TEXTURE2);
        texture = createLinearClampedTexture(grey.getWidth(), grey.getHeight(), grey.getData());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE2);
    glUniform1i(program->uniformIndex("u_canvasTexture"), 2);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform2f(program->uniformIndex("u_canvasTextureResolution"), float(canvas->getWidth()),
                float(canvas->getHeight()));
    glUniform1f(program->uniformIndex("u_canvasTextureScale"), canvasScale);
}

void SpriteRendererVBOTextured::setupUniforms(SxImageRgbaBytes*, bool createFramebuffer)
{
    if (canvas == nullptr || program == nullptr)
        return;
    setupCanvasTexture(program, canvas, canvasScale, canvasTexture, createFramebuffer);
    // Sprite positions are relative to the tile, so the shader needs the tile's corner to continue
    // the grain: x 10 in a tile starting at 4096 is x 4106 of the picture.
    glUniform2f(program->uniformIndex("u_tileOrigin"), tileOriginX, tileOriginY);
}

void SpriteRendererVBOTextured::finishRender(bool release)
{
    // Kept until release because passes that share a framebuffer also share the canvas texture.
    if (release && canvasTexture != 0)
    {
        glDeleteTextures(1, &canvasTexture);
        canvasTexture = 0;
    }
}
