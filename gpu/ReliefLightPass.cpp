/*
 * Lights an image with a height map: pixels and heights become two textures, a quad is drawn with
 * one of two kept programs, and the lit pixels are read back. The public apply functions differ in
 * where the colour comes from and how the light is set, and they hand on to lightImage. That
 * function sets the uniforms, picks the program and calls lightTile once or, above the GL texture
 * limit, for overlapping tiles. A height map of the image's size is cut along with the tiles; one
 * of another size is used whole and shifted by an offset.
 */
#include "gpu/ReliefLightPass.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "generated/ShaderTexts.h"
#include "gpu/FramebufferImagePasses.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/TiledGpuPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLight.h"

namespace
{
// Passed to forEachTile so that tiles overlap; the margins of a tile are lit too but left out when
// its interior is copied back.
constexpr int tileMargin = 20;
// Corners in triangle strip order. Position -1 pairs with coordinate 0 and position 1 with
// coordinate 1, so the arrays flip neither axis.
const GLfloat quadPositions[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat quadCoordinates[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

template <typename Image>
struct Releaser
{
    // The images are given up through release(), which a plain unique_ptr would not call; it would
    // use delete.
    void operator()(Image* image) const { image->release(); }
};
using RgbaHolder = std::unique_ptr<SxImageRgbaBytes, Releaser<SxImageRgbaBytes>>;
using AlphaHolder = std::unique_ptr<SxImageAlphaByte, Releaser<SxImageAlphaByte>>;

// The pass's two programs are built on first use and kept for the run.
GLProgram* reliefProgram(bool sameSize)
{
    const char* key = sameSize ? "reliefLightSameSize" : "reliefLightRepeated";
    // Looked up first because the arguments of the call below would otherwise unscramble the
    // shader text on every use, even with the program already built.
    if (GLProgram* kept = getKeptProgram(key).get())
        return kept;
    return getKeptQuadProgram(key, shaderTextOf(sameSize ? reliefLightSameSizeFragmentText
                                                         : reliefLightRepeatedFragmentText));
}

GLuint makeTexture(GLenum unit, int width, int height, const void* pixels)
{
    glActiveTexture(unit);
    return createLinearClampedTexture(width, height, pixels);
}

// The height map as grey pixels (alpha 255, red = green = blue = height).
RgbaHolder greyOf(const SxImageAlphaByte& heights)
{
    RgbaHolder grey(new SxImageRgbaBytes(heights.getWidth(), heights.getHeight()));
    grey->copyFromAlpha(&heights);
    return grey;
}

// The values that stay the same for each tile of an image; the tile's size and bump offset are
// passed separately.
struct ReliefUniforms
{
    float lightNormal[3];
    float normalizedHeight;
    float textureScale;
    float lightAdjuster;
    float shadowAdjuster;
};

// Lights one tile's pixels with its height map into out (tile size x 4
// bytes; it may be the tile's own pixels, which are uploaded first).
// The pixels are uploaded, or with null pixels taken from colourOnGpu (a
// texture of width x height that the caller keeps).
bool lightTile(GLProgram& program, const SxImageRgbaBytes* pixels, GLuint colourOnGpu, int width, int height,
               const SxImageRgbaBytes& grey, float offsetX, float offsetY, const ReliefUniforms& u, std::uint8_t* out)
{
    GLuint framebuffer = 0, target = 0;
    bool ok = createClearedFramebuffer(framebuffer, target, float(width), float(height));
    if (ok)
    {
        // Clears errors left by earlier GL work, so the check after the read-back reports only
        // this tile's.
        takeGlErrors();
        program.use();
        const GLuint colour =
            pixels != nullptr ? makeTexture(GL_TEXTURE1, width, height, pixels->getData()) : colourOnGpu;
        const GLuint bumps = makeTexture(GL_TEXTURE2, grey.getWidth(), grey.getHeight(), grey.getData());

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);

        glActiveTexture(GL_TEXTURE1);
        // A borrowed colour texture has not been bound to this unit yet, so the binding is made
        // here for both cases.
        glBindTexture(GL_TEXTURE_2D, colour);
        glUniform1i(program.uniformIndex("inputImageTexture"), 1);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, bumps);
        glUniform1i(program.uniformIndex("bumpMapTexture"), 2);
        const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        glUniform4fv(program.uniformIndex("lightColor"), 1, white);
        glUniform3f(program.uniformIndex("lightNormal"), u.lightNormal[0], u.lightNormal[1], u.lightNormal[2]);
        glUniform1f(program.uniformIndex("normalizedHeight"), u.normalizedHeight);
        // This is the height map's own size, which may differ from the tile's when the map is
        // repeated.
        glUniform2f(program.uniformIndex("bumpMapTextureResolution"), float(grey.getWidth()), float(grey.getHeight()));
        glUniform1f(program.uniformIndex("bumpMapTextureScale"), u.textureScale);
        glUniform2f(program.uniformIndex("bumpMapOffset"), offsetX, offsetY);
        glUniform1f(program.uniformIndex("lightAdjuster"), u.lightAdjuster);
        glUniform1f(program.uniformIndex("shadowAdjuster"), u.shadowAdjuster);

        const GLuint position = static_cast<GLuint>(program.attributeIndex("position"));
        const GLuint coordinate = static_cast<GLuint>(program.attributeIndex("inputTextureCoordinate"));
        glEnableVertexAttribArray(position);
        glEnableVertexAttribArray(coordinate);
        // These are pointers into client memory, so no buffer may be bound to GL_ARRAY_BUFFER, or
        // GL would read them as offsets.
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, quadPositions);
        glVertexAttribPointer(coordinate, 2, GL_FLOAT, GL_FALSE, 0, quadCoordinates);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(position);
        glDisableVertexAttribArray(coordinate);

        // RGBA rows are a multiple of 4 bytes, so this alignment adds no padding: a width of 3
        // gives rows of 12 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
        const juce::String errors = takeGlErrors();
        ok = errors.isEmpty();
        if (!ok)
            logGpuFailure("applyReliefLightGpu: drawing a tile failed (GL " + errors + ")");

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteTextures(1, &bumps);
        if (colour != colourOnGpu)
            glDeleteTextures(1, &colour);
        glActiveTexture(GL_TEXTURE0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteTextures(1, &target);
    glDeleteFramebuffers(1, &framebuffer);
    return ok;
}
} // namespace

float reliefLightNormalizedHeight(int width, int height, float depth)
{
    // For a longer side of 1024 and a depth of 5 the factor is 1, s is 2 and the result 5; a side
    // of 3072 doubles the factor and halves the result to 2.5.
    const float scaledDepth = depth * ((static_cast<float>(std::max(width, height)) / 1024.0f) + 1.0f) * 0.5f;
    const float s = scaledDepth * 0.4f;
    // The floor of 0.001 avoids a division by zero: a depth of 0 gives about 10000, and so does a
    // negative one.
    return 2550.0f / std::max(s, 0.001f) / 255.0f;
}

namespace
{
// applyReliefLightGpu; with colourOnGpu (not 0) the image's pixels are taken
// from that texture rather than from the image.
bool lightImage(SxImageRgbaBytes* image, GLuint colourOnGpu, const SxImageAlphaByte* heightMap, float textureScale,
                float azimuth, float elevation, float depth, float lightAdjuster, float shadowAdjuster)
{
    if (image == nullptr || image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    if (heightMap == nullptr || heightMap->getData() == nullptr || heightMap->getWidth() <= 0
        || heightMap->getHeight() <= 0)
    {
        logGpuFailure("applyReliefLightGpu: no height map");
        return false;
    }

    ReliefUniforms uniforms;
    const SxLight light = SxLight::fromDegrees(azimuth, elevation, SxRgbaPixel::fromWord(0xffffffffu));
    std::copy(light.direction, light.direction + 3, uniforms.lightNormal);
    // Taken from the whole image, not from a tile, so all tiles share one height scale.
    uniforms.normalizedHeight = reliefLightNormalizedHeight(image->getWidth(), image->getHeight(), depth);
    uniforms.textureScale = textureScale;
    uniforms.lightAdjuster = lightAdjuster;
    uniforms.shadowAdjuster = shadowAdjuster;

    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;

    const bool sameSize = heightMap->getWidth() == image->getWidth() && heightMap->getHeight() == image->getHeight();
    // Needs the current context, because the first use compiles and links the program.
    GLProgram* program = reliefProgram(sameSize);
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // One tile whenever the GL maximum allows: tiles cost extra passes and copies.
    const int tile = maximum;
    if (program == nullptr || tile < 1)
    {
        logGpuFailure("applyReliefLightGpu: the pass cannot run on this GPU");
        return false;
    }

    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);
    std::vector<std::uint8_t> lit;

    // A repeated texture is the same for every tile.
    RgbaHolder repeatedGrey;
    if (!sameSize)
        repeatedGrey = greyOf(*heightMap);

    if (columns == 1 && rows == 1)
    {
        // Read straight back into the image: a read that fails sets a GL
        // error and writes nothing.
        RgbaHolder grey = sameSize ? greyOf(*heightMap) : nullptr;
        // With a colour texture the pixels argument is null, so the image's own pixels are not
        // uploaded and it only receives the result.
        return lightTile(*program, colourOnGpu != 0 ? nullptr : image, colourOnGpu, image->getWidth(),
                         image->getHeight(),
                         sameSize ? *grey : *repeatedGrey, 0.0f, 0.0f, uniforms,
                         reinterpret_cast<std::uint8_t*>(image->getData()));
    }

    // Tiles are cut from pixels in memory, so the colour texture is first read back into image.
    if (colourOnGpu != 0 && !readTexture(colourOnGpu, image))
        return false;
    // Every tile reads the untouched picture; the copy also puts the picture
    // back after a failure.
    RgbaHolder source(image->clone());
    const bool ok = forEachTile(
        size, tile, tileMargin, [&](const SxFloatRect& rect, int width, int height, const SxFloatRect& margins) {
            RgbaHolder pixels(new SxImageRgbaBytes(width, height));
            // Cut from the copy because tiles overlap: image may already hold lit pixels in this
            // tile's margin.
            pixels->copyRectRowsFrom(source.get(), rect, SxStrokePoint(0.0f, 0.0f));

            RgbaHolder tileGrey;
            if (sameSize)
            {
                AlphaHolder heights(new SxImageAlphaByte(width, height));
                SxFloatRect from = rect;
                heights->copyRectFrom(heightMap, from, SxStrokePoint(0.0f, 0.0f));
                tileGrey = greyOf(*heights);
            }
            lit.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
            // A cut height map already starts at the tile's corner, so its offset is 0; a repeated
            // one gets the corner as offset, so that the pattern carries on from tile to tile.
            if (!lightTile(*program, pixels.get(), 0, width, height, sameSize ? *tileGrey : *repeatedGrey,
                           sameSize ? 0.0f : rect.left,
                           sameSize ? 0.0f : rect.top, uniforms, lit.data()))
                return false;
            image->copyTileInteriorFrom(lit.data(), width * 4, rect, margins);
            return true;
        });
    if (!ok)
    {
        logGpuFailure("applyReliefLightGpu: a tile could not be lit; the image is left unchanged");
        image->copyPixelsFrom(source.get());
    }
    return ok;
}

} // namespace

bool applyReliefLightGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* heightMap, float textureScale,
                         float azimuth, float elevation, float depth, float lightAdjuster, float shadowAdjuster)
{
    return lightImage(image, 0, heightMap, textureScale, azimuth, elevation, depth, lightAdjuster, shadowAdjuster);
}

bool applyReliefLightToTexture(GLuint colourTexture, SxImageRgbaBytes* image, const SxImageAlphaByte* heightMap,
                               float textureScale, float depth, float lightAdjuster, float shadowAdjuster)
{
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    // The light is fixed at azimuth -45 and elevation 55 degrees, the same as in applyReliefLight.
    bool lit = lightImage(image, colourTexture, heightMap, textureScale, -45.0f, 55.0f, depth, lightAdjuster,
                          shadowAdjuster);
    // lightImage can fail before it touches image, for example without a height map, so the
    // picture has to be fetched here.
    if (!lit)
        readTexture(colourTexture, image); // the picture unlit, as the lighting found it
    // Deleted after success and failure alike, so the caller must not use the texture afterwards;
    // it comes last because the read-back still needs it.
    glDeleteTextures(1, &colourTexture);
    return lit;
}

bool applyReliefLight(SxImageRgbaBytes* image, const SxImageAlphaByte* heightMap, float textureScale, float depth,
                      float lightAdjuster, float shadowAdjuster)
{
    return applyReliefLightGpu(image, heightMap, textureScale, -45.0f, 55.0f, depth, lightAdjuster, shadowAdjuster);
}
