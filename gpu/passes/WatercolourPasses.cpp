/*
 * Builds the maps of a watercolour painting from a labelled region image and paints the colours
 * from them. The first pass goes colour by colour, gathering a plain mark and a blurred, roughened
 * one in two buffers whose channels become three maps. The second packs those maps into one
 * texture and, for each colour in list order, fills, outlines and diffuses along a tensor field,
 * alternating between two buffers. Both work in tiles with a fixed margin and keep their programs
 * under string keys. Colours are known by their place in the list, so both passes need the same
 * list.
 */
#include "gpu/passes/WatercolourPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "generated/ShaderTexts.h"
#include "gpu/GLProgram.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPULog.h"
#include "gpu/GPURenderGlobals.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/filters/GPUImageWatercolorRoughen.h"
#include "gpu/passes/ColourPasses.h"
#include "gpu/passes/StreamlinePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRgbaPixel.h"

namespace
{
// In pixels, on each side of a tile. watercolourTileEdge subtracts 300, twice this value, so the
// two must change together.
constexpr int tileMargin = 150;
const GLfloat fullQuad[8] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
const GLfloat quadCoordinates[8] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};

// One colour of the list as the passes use it.
struct RegionColour
{
    SxRgbaPixel pixel;
    float brightness; // perceived brightness L
    float darkness;   // 1 - L
    float id;         // (index + 1) / 255
};

std::vector<RegionColour> regionColoursOf(const std::vector<std::uint32_t>& words)
{
    std::vector<RegionColour> colours;
    colours.reserve(words.size());
    for (size_t i = 0; i < words.size(); ++i)
    {
        const SxRgbaPixel pixel = SxRgbaPixel::fromWord(words[i]);
        const float darkness = pixelDarkness(&pixel.alpha);
        // Brightness is derived from darkness, so the two add up to 1. Identifiers start at 1 /
        // 255, not 0, so in a channel of 8 bits the colour at index i reads as i + 1.
        colours.push_back({pixel, 1.0f - darkness, darkness, static_cast<float>(i + 1) / 255.0f});
    }
    return colours;
}

float sizeUnit(int width, int height, float sizeFactor)
{
    return static_cast<float>(std::max(width, height)) / 1024.0f * sizeFactor;
}

// The three noise fields of the region maps (red N1 and blue N2 coarse, green
// N3 fine, alpha 0), kept for one image size and size unit.
struct RegionNoise : GpuKeptObject
{
    int width = 0, height = 0;
    float unit = 0.0f;
    SxHeld<SxImageRgbaBytes> noise;
};

// One set is kept at a time under a single key, so a call with another size or unit replaces it.
// The reference returned points into that slot and is valid until then.
const SxImageRgbaBytes& regionNoiseFor(int width, int height, float unit)
{
    auto& slot = getKeptObject("watercolourRegionNoise");
    // Yields null for an empty slot as well as for an object of another type, and both lead to a
    // rebuild. The unit is compared exactly, which works because equal inputs give the same float.
    auto* kept = dynamic_cast<RegionNoise*>(slot.get());
    if (kept != nullptr && kept->width == width && kept->height == height && kept->unit == unit)
        return *kept->noise;
    auto made = std::make_unique<RegionNoise>();
    made->width = width;
    made->height = height;
    made->unit = unit;
    const auto field = [&](float cellSize, int seed, float contrast) {
        SxHeld<SxImageAlphaByte> plane(new SxImageAlphaByte(width, height));
        plane->generateRoughenImage(cellSize, unit, seed);
        plane->applyContrastCurve(plane.get(), 0.0f, contrast);
        return plane;
    };
    // The two coarse fields share cell size and contrast and differ by their seed alone, so they
    // have the same grain but another pattern; the third has a far smaller cell.
    const auto n1 = field(30.0f, 0, 0.25f);
    const auto n2 = field(30.0f, 5, 0.25f);
    const auto n3 = field(1.75f, 0, 0.2f);
    made->noise.reset(new SxImageRgbaBytes(width, height));
    SxRgbaPixel* pixels = made->noise->getData();
    const long count = static_cast<long>(width) * height;
    // The arguments run alpha, red, green, blue, which is why the fine field stands between the
    // two coarse ones.
    for (long i = 0; i < count; ++i)
        pixels[i] = SxRgbaPixel::fromArgb(0, n1->getData()[i], n3->getData()[i], n2->getData()[i]);
    slot = std::move(made);
    return *static_cast<RegionNoise*>(slot.get())->noise;
}

// The block of an image a tile reads (the whole image when it is the only tile).
SxHeld<SxImageRgbaBytes> cutOf(const SxImageRgbaBytes& image, const SxFloatRect& rect)
{
    SxHeld<SxImageRgbaBytes> cut(new SxImageRgbaBytes(static_cast<int>(rect.right - rect.left) + 1,
                                                      static_cast<int>(rect.bottom - rect.top) + 1));
    cut->copyRectRowsFrom(&image, rect, SxStrokePoint(0.0f, 0.0f));
    return cut;
}

GLProgram* keptProgram(const char* key, const juce::String& fragmentText)
{
    // A kept program is returned by its key alone, without a look at the text, so each key must
    // stay tied to one shader text.
    if (GLProgram* kept = getKeptProgram(key).get())
        return kept;
    return getKeptQuadProgram(key, fragmentText);
}

// Draws the quad (positions given) through the program into the bound framebuffer.
void drawQuad(GLProgram& program, const GLfloat* positions)
{
    const auto position = static_cast<GLuint>(program.attributeIndex("position"));
    const auto coordinate = static_cast<GLuint>(program.attributeIndex("inputTextureCoordinate"));
    glEnableVertexAttribArray(position);
    glEnableVertexAttribArray(coordinate);
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(coordinate, 2, GL_FLOAT, GL_FALSE, 0, quadCoordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(position);
    glDisableVertexAttribArray(coordinate);
    glFinish();
}

void bindTexture(GLProgram& program, const char* uniform, int unit, GLuint texture)
{
    // The uniform goes to the program in use, so use() has to come first. The chosen unit stays
    // active afterwards, and callers switch back to unit 0 when they are done.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(program.uniformIndex(uniform), unit);
}

// Two framebuffers with their textures, deleted with the object.
struct FramebufferPair
{
    // The names are owned, so the struct must not be copied: each copy would delete the same ones.
    // The GL delete calls ignore 0, so a pair that was not created can still be destroyed.
    GLuint framebuffer[2] = {0, 0};
    GLuint texture[2] = {0, 0};

    bool create(int width, int height)
    {
        bool ok = true;
        // The call stands before && ok, so the second buffer is attempted even when the first one
        // failed.
        for (int i = 0; i < 2; ++i)
            ok = createClearedFramebuffer(framebuffer[i], texture[i], float(width), float(height)) && ok;
        return ok;
    }
    void clear(float r, float g, float b, float a) const
    {
        for (const GLuint name : framebuffer)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, name);
            glClearColor(r, g, b, a);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // Makes GL calls, so the object has to end while the context is current; both passes hold it
    // in an inner block inside the context's lifetime.
    ~FramebufferPair()
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        for (int i = 0; i < 2; ++i)
        {
            glDeleteTextures(1, &texture[i]);
            glDeleteFramebuffers(1, &framebuffer[i]);
        }
    }
};

// Runs draw over every tile of an image of that size, with the tile edge and
// margin of the watercolour passes.
bool forEachWatercolourTile(int width, int height, int tile, const TileDrawer& draw)
{
    return forEachTile(SxStrokePoint(static_cast<float>(width), static_cast<float>(height)), tile, tileMargin, draw);
}

void setCommonSizes(GLProgram& program, int width, int height)
{
    glUniform1f(program.uniformIndex("texelWidth"), 1.0f / static_cast<float>(width));
    glUniform1f(program.uniformIndex("texelHeight"), 1.0f / static_cast<float>(height));
}

// The start both passes share: the context current, the tile edge and the
// pass's programs built. The tile edge, or 0 (logged) when the pass cannot run.
template <typename Programs>
int startWatercolourPass(const ScopedGpuContext& context, Programs& programs, const char* name)
{
    if (!context.isCurrent())
        return 0;
    const int tile = watercolourTileEdge(GPUImageOpenGLESContext::getMaxTextureSize());
    if (tile >= 1 && programs.build())
        return tile;
    logGpuFailure(juce::String(name) + ": the pass cannot run on this GPU");
    return 0;
}

struct RegionPrograms
{
    GLProgram* accumulateAll = nullptr;
    GLProgram* accumulateBlue = nullptr;
    GLProgram* combine = nullptr;

    bool build()
    {
        accumulateAll = keptProgram("watercolourAccumulateAll", markAllAccumulateFragmentText);
        accumulateBlue = keptProgram("watercolourAccumulateBlue", markBlueAccumulateFragmentText);
        combine = keptProgram("watercolourEdgeCombine", markAccumulateFragmentText);
        return accumulateAll != nullptr && accumulateBlue != nullptr && combine != nullptr;
    }
};

// One accumulate or combine draw into target from the mark texture and the
// other buffer, in the tile's corner of the framebuffers.
void drawMarks(GLProgram& program, GLuint target, GLuint mark, GLuint accumulated, const RegionColour& colour,
               int width, int height, int fboWidth, int fboHeight, const GLfloat* corner)
{
    // The viewport spans the whole framebuffer while the quad covers only the tile's corner, so
    // smaller tiles can share buffers made for the largest. The mark texture has the tile's size
    // and the accumulated one the framebuffer's; the adjusted sizes give the shader the ratio, 0.5
    // for a tile 1650 wide in a buffer of 3300. The target must not be the framebuffer of the
    // accumulated texture, since GL leaves drawing into a texture that is being sampled undefined.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, fboWidth, fboHeight);
    program.use();
    setCommonSizes(program, width, height);
    glUniform1f(program.uniformIndex("adjustedFBOWidth"), static_cast<float>(width) / static_cast<float>(fboWidth));
    glUniform1f(program.uniformIndex("adjustedFBOHeight"),
                static_cast<float>(height) / static_cast<float>(fboHeight));
    glUniform1f(program.uniformIndex("perceivedColor"), colour.brightness);
    glUniform1f(program.uniformIndex("colorID"), colour.id);
    bindTexture(program, "inputImageTexture", 0, mark);
    bindTexture(program, "accumulateTexture", 4, accumulated);
    drawQuad(program, corner);
    glActiveTexture(GL_TEXTURE0);
}
} // namespace

int watercolourTileEdge(int maxTextureSize)
{
    // A limit of 2048 gives 1748 x 0.95 = 1660.6, so 1660, which makes 1960 with both margins; a
    // limit of 4096 reaches the cap of 3000. Limits of 301 or less give 0 or a negative edge,
    // which startWatercolourPass refuses.
    return static_cast<int>(std::min(3000.0, (maxTextureSize - 300) * 0.95));
}

bool buildRegionEdgeMaps(SxHeld<SxImageAlphaByte>& outBrightness, SxHeld<SxImageAlphaByte>& outColorId,
                         SxHeld<SxImageAlphaByte>& outEdgeBrightness, const SxImageRgbaBytes& regions,
                         std::vector<std::uint32_t> colours, float blurRadius, float spread, float seed,
                         bool narrowEdges, float sizeFactor)
{
    // Emptied first and filled only after the last tile has succeeded, so a failure leaves all
    // three null.
    outBrightness.reset();
    outColorId.reset();
    outEdgeBrightness.reset();
    const int width = regions.getWidth(), height = regions.getHeight();
    if (regions.getData() == nullptr || width <= 0 || height <= 0)
    {
        logGpuFailure("buildRegionEdgeMaps: no region image");
        return false;
    }
    const ScopedGpuRender render;
    const ScopedGpuContext context;
    RegionPrograms programs;
    const int tile = startWatercolourPass(context, programs, "buildRegionEdgeMaps");
    if (tile < 1)
        return false;
    const float unit = sizeUnit(width, height, sizeFactor);
    const SxImageRgbaBytes& noise = regionNoiseFor(width, height, unit);
    const std::vector<RegionColour> list = regionColoursOf(colours);

    GPUImageTextureSamplingFilter infuse;
    infuse.useProgramCache = true;
    infuse.programName = "kGPUImageWatercolorInfuseFragmentShaderString";
    GPUImageGaussianBlur blur1, blur2;
    blur1.groupName = "GaussianBlurFilter2";
    blur2.groupName = "GaussianBlurFilter4";
    blur1.setRadius(blurRadius, 1, false);
    blur2.setRadius(unit * (narrowEdges ? 1.75f : 2.75f), 1, false);
    GPUImageWatercolorRoughen roughen, roughen2;
    roughen.useProgramCache = roughen2.useProgramCache = true;
    roughen.programName = "kGPUImageWatercolorRoughenEdgeFragmentShaderString";
    roughen2.programName = "kGPUImageWatercolorRoughenEdge2FragmentShaderString";
    bool ok = infuse.initWithShaders(defaultVertexText, colorIdDensityFragmentText)
              && roughen.initWithShaders(defaultVertexText, shaderTextOf(blurredNoiseFragmentTextA))
              && roughen2.initWithShaders(defaultVertexText, shaderTextOf(blurredNoiseFragmentTextB));
    // One processData call for a colour runs the whole line and leaves two results that are both
    // used below: the plain mark at infuse and the twice blurred and roughened one at roughen2.
    infuse.addTarget(&blur1);
    blur1.addTarget(&roughen);
    roughen.addTarget(&blur2);
    blur2.addTarget(&roughen2);

    int columns = 0, rows = 0;
    getTileCounts(SxStrokePoint(static_cast<float>(width), static_cast<float>(height)), tile, columns, rows);
    // A picture of one tile needs no margins, so its buffers match the image. Otherwise one pair
    // serves all tiles and has to hold the largest: 5000 x 2000 with a tile of 3000 gives 3300 x
    // 2300.
    const bool single = columns == 1 && rows == 1;
    const int fboWidth = single ? width : std::min(tile, width) + 2 * tileMargin;
    const int fboHeight = single ? height : std::min(tile, height) + 2 * tileMargin;
    SxHeld<SxImageRgbaBytes> result(new SxImageRgbaBytes(width, height));
    std::vector<std::uint8_t> readBack;
    {
        FramebufferPair buffers;
        ok = ok && buffers.create(fboWidth, fboHeight);
        ok = ok && forEachWatercolourTile(width, height, tile, [&](const SxFloatRect& rect, int tw, int th,
                                                                    const SxFloatRect& margins) {
                 const auto labels = cutOf(regions, rect);
                 const auto noiseCut = cutOf(noise, rect);
                 GPUImageRawDataInput labelInput;
                 glActiveTexture(GL_TEXTURE4);
                 const GLuint noiseTexture = createLinearClampedTexture(tw, th, noiseCut->getData());
                 glActiveTexture(GL_TEXTURE0);
                 bool drawn = labelInput.uploadBytes(labels->getData(),
                                                     SxStrokePoint(static_cast<float>(tw), static_cast<float>(th)));
                 labelInput.addTarget(&infuse);
                 roughen.setNoise(noiseTexture, seed + 1.0f, 1.0f, tw, th);
                 roughen2.setNoise(noiseTexture, seed + 1.0f, 1.0f, tw, th);
                 // In terms of the finished maps the start is brightness 0, colour number 255 and
                 // edge brightness 0; a tile in which no listed colour is present is read out just
                 // so.
                 buffers.clear(0.0f, 1.0f, 0.0f, 0.0f);
                 const float u = 2.0f * static_cast<float>(tw) / static_cast<float>(fboWidth) - 1.0f;
                 const float v = 2.0f * static_cast<float>(th) / static_cast<float>(fboHeight) - 1.0f;
                 const GLfloat corner[8] = {-1.0f, -1.0f, u, -1.0f, -1.0f, v, u, v};
                 // A colour with no pixel in the tile marks nothing there.
                 bool present[256] = {};
                 // The region image carries the colour number, index + 1, in its alpha, and the
                 // table has one entry for each of the 256 possible values.
                 for (long p = 0; p < static_cast<long>(tw) * th; ++p)
                     present[labels->getData()[p].alpha] = true;
                 // Colour numbers have to fit into 8 bits, so at most 255 colours are drawn; the
                 // bound also keeps present[i + 1] inside the table.
                 for (size_t i = 0; drawn && i < list.size() && i < 255; ++i)
                 {
                     const RegionColour& colour = list[i];
                     if (!present[i + 1])
                         continue;
                     infuse.setFloatUniform(colour.id, "colorID");
                     takeGlErrors();
                     labelInput.processData();
                     glFinish();
                     drawn = infuse.hasValidFrame() && roughen2.hasValidFrame();
                     // Light and dark colours take the full accumulate program and those between
                     // them the blue one, with spread setting how wide the middle is. At 0 the two
                     // conditions overlap and catch every darkness; at 0.5 the middle runs from
                     // 0.2875 to 0.785; at 1 it covers what lies between 0 and 1.
                     const bool all = colour.darkness <= 0.575f - 0.575f * spread
                                      || colour.darkness > 0.57f + 0.43f * spread;
                     if (drawn)
                     {
                         // The state goes from buffer 1 to buffer 0 with the plain mark and back
                         // to buffer 1 with the roughened one. Buffer 1 thus holds the newest
                         // state after each colour, and a skipped colour leaves it in place.
                         drawMarks(all ? *programs.accumulateAll : *programs.accumulateBlue, buffers.framebuffer[0],
                                   infuse.getOutputTexture(), buffers.texture[1], colour, tw, th, fboWidth,
                                   fboHeight, corner);
                         drawMarks(*programs.combine, buffers.framebuffer[1], roughen2.getOutputTexture(),
                                   buffers.texture[0], colour, tw, th, fboWidth, fboHeight, corner);
                     }
                 }
                 readBack.resize(static_cast<size_t>(tw) * static_cast<size_t>(th) * 4);
                 // Buffer 1 received the last combine draw. The tile was drawn into the corner at
                 // 0, 0, so the read starts there and stops at the tile's own size, not the
                 // framebuffer's.
                 glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer[1]);
                 glPixelStorei(GL_PACK_ALIGNMENT, 4);
                 glReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
                 glBindFramebuffer(GL_FRAMEBUFFER, 0);
                 const juce::String errors = takeGlErrors();
                 drawn = drawn && errors.isEmpty();
                 if (drawn)
                     result->copyTileInteriorFrom(readBack.data(), tw * 4, rect, margins);
                 // labelInput ends with this tile while infuse goes on to serve the next one, so
                 // the link is cut here.
                 labelInput.removeAllTargets();
                 labelInput.cleanUp();
                 glDeleteTextures(1, &noiseTexture);
                 return drawn;
             });
    }
    infuse.removeAllTargets();
    blur1.removeAllTargets();
    roughen.removeAllTargets();
    blur2.removeAllTargets();
    infuse.cleanUp();
    blur1.cleanUp();
    roughen.cleanUp();
    blur2.cleanUp();
    roughen2.cleanUp();
    if (!ok)
    {
        logGpuFailure("buildRegionEdgeMaps: the region maps could not be drawn");
        return false;
    }
    outBrightness.reset(new SxImageAlphaByte(width, height));
    outColorId.reset(new SxImageAlphaByte(width, height));
    outEdgeBrightness.reset(new SxImageAlphaByte(width, height));
    const SxRgbaPixel* pixels = result->getData();
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
    {
        // Red is the brightness, green the colour number and blue the edge brightness;
        // renderWetRegionFill packs its region texture in the same order.
        outBrightness->getData()[i] = pixels[i].red;
        outColorId->getData()[i] = pixels[i].green;
        outEdgeBrightness->getData()[i] = pixels[i].blue;
    }
    return true;
}

int wetPassesPerColour(int colourCount, float wetness, int wetMode)
{
    if (colourCount < 1)
        return 0;
    // renderWetRegionFill computes x by the same expression for its sigma and distance, so the two
    // must change together.
    const float x = wetness * 0.5f + (wetMode == 1 ? 0.5f : 0.0f);
    // Dividing by the number of colours keeps the total about level: at x = 1 it is near 178
    // passes before rounding, however long the list. Ten colours, wetness 1 and mode 0 give x =
    // 0.5 and 25.5 x 0.7 x 0.625 = 11.16, which the loop below rounds up to 12.
    const float passes = 255.0f / static_cast<float>(colourCount) * 0.7f * (0.75f * x + 0.25f);
    int count = 0;
    while (count < passes)
        ++count;
    return count;
}

namespace
{
struct WetPrograms
{
    GLProgram* diffusion = nullptr;
    GLProgram* fill = nullptr;
    GLProgram* outline = nullptr;

    bool build()
    {
        // The length is written into the text before it is compiled. The program is then kept by
        // its key, so a different length would need a key of its own.
        diffusion = keptProgram("watercolourWetDiffusion",
                                shaderTextOf(tensorRegionFragmentText).replace("HARD_CODED_LENGTH", "7"));
        fill = keptProgram("watercolourRegionFill", shaderTextOf(wetFillFragmentText));
        outline = keptProgram("watercolourRegionOutline", shaderTextOf(wetOutlineFragmentText));
        return diffusion != nullptr && fill != nullptr && outline != nullptr;
    }
};

// The ping-pong of one tile's two buffers: draw n targets buffer n % 2 and
// reads the other.
struct WetTile
{
    const FramebufferPair& buffers;
    int width, height;
    int count = 0;

    GLuint previous() const { return buffers.texture[(count + 1) % 2]; }
    void target() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer[count % 2]);
        glViewport(0, 0, width, height);
    }
    // Advancing the count swaps the roles of the two buffers. target() and previous() have to be
    // called before this, since afterwards they name the other buffer.
    void draw(GLProgram& program)
    {
        drawQuad(program, fullQuad);
        ++count;
    }
};

void drawRegionPaint(WetTile& tile, GLProgram& program, GLuint region, const RegionColour& colour,
                     float perceived, const char* colourName, float alpha)
{
    tile.target();
    program.use();
    setCommonSizes(program, tile.width, tile.height);
    glUniform1f(program.uniformIndex("perceivedColor"), perceived);
    glUniform1f(program.uniformIndex("colorID"), colour.id);
    glUniform4f(program.uniformIndex(colourName), colour.pixel.red / 255.0f, colour.pixel.green / 255.0f,
                colour.pixel.blue / 255.0f, alpha);
    bindTexture(program, "accumulateWetTexture", 4, tile.previous());
    bindTexture(program, "inputImageTexture", 0, region);
    tile.draw(program);
}
} // namespace

bool renderWetRegionFill(SxImageRgbaBytes* destination, const SxImageRgbaBytes& tensorImage,
                         const SxImageAlphaByte& brightnessMap, const SxImageAlphaByte& colorIdMap,
                         const SxImageAlphaByte& edgeBrightnessMap, std::vector<std::uint32_t> colours,
                         float wetness, float sigmaAmount, float outlineStrength, int wetMode, float sizeFactor)
{
    if (destination == nullptr || destination->getData() == nullptr || destination->getWidth() <= 0
        || destination->getHeight() <= 0)
    {
        logGpuFailure("renderWetRegionFill: no destination");
        return false;
    }
    const int width = destination->getWidth(), height = destination->getHeight();
    // The maps are read below with the destination's pixel count, so their sizes have to match it;
    // the tensor image may have any size because it is cut by ratio.
    const auto fits = [&](const SxImageAlphaByte& map) {
        return map.getData() != nullptr && map.getWidth() == width && map.getHeight() == height;
    };
    if (!fits(brightnessMap) || !fits(colorIdMap) || !fits(edgeBrightnessMap) || tensorImage.getData() == nullptr
        || tensorImage.getWidth() <= 0 || tensorImage.getHeight() <= 0)
    {
        logGpuFailure("renderWetRegionFill: the region maps are not the destination's size or there is no tensor image");
        return false;
    }
    const ScopedGpuRender render;
    const ScopedGpuContext context;
    WetPrograms programs;
    const int tile = startWatercolourPass(context, programs, "renderWetRegionFill");
    if (tile < 1)
        return false;

    SxImageRgbaBytes regionImage(width, height);
    SxRgbaPixel* packed = regionImage.getData();
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
        packed[i] = SxRgbaPixel::fromArgb(255, brightnessMap.getData()[i], colorIdMap.getData()[i],
                                          edgeBrightnessMap.getData()[i]);

    const std::vector<RegionColour> list = regionColoursOf(colours);
    const float unit = sizeUnit(width, height, sizeFactor);
    const float x = wetness * 0.5f + (wetMode == 1 ? 0.5f : 0.0f);
    // Runs from 0.0235 with x and the amount at 0 to 0.0706 with both at 1, the amount weighing
    // three times as much as x.
    const float sigma = (0.25f * x + 0.75f * sigmaAmount) * 0.047058824f + 0.023529412f;
    const int passes = wetPassesPerColour(static_cast<int>(list.size()), wetness, wetMode);
    const SxStrokePoint size(static_cast<float>(width), static_cast<float>(height));
    const SxStrokePoint tensorSize(static_cast<float>(tensorImage.getWidth()),
                                   static_cast<float>(tensorImage.getHeight()));
    SxHeld<SxImageRgbaBytes> before(destination->clone());
    std::vector<std::uint8_t> readBack;

    const bool ok = forEachWatercolourTile(width, height, tile, [&](const SxFloatRect& rect, int tw, int th,
                                                                     const SxFloatRect& margins) {
        // rect includes the margins, so adding the left one gives the edge of the interior: with a
        // tile of 1000, 850 + 150 = 1000 is column 1. The tensor block has to be cut for this same
        // column and row.
        int column = static_cast<int>(rect.left + margins.left) / tile;
        int row = static_cast<int>(rect.top + margins.top) / tile;
        const auto regionCut = cutOf(regionImage, rect);
        const auto tensorCut = cutOf(tensorImage, getTensorTileRect(size, tensorSize, tile, column, row, tileMargin));
        glActiveTexture(GL_TEXTURE0);
        const GLuint region = createLinearClampedTexture(tw, th, regionCut->getData());
        const GLuint tensor = createLinearClampedTexture(tensorCut->getWidth(), tensorCut->getHeight(),
                                                         tensorCut->getData());
        bool drawn = true;
        {
            FramebufferPair buffers;
            drawn = buffers.create(tw, th);
            // The paper is opaque white, and the destination's old pixels play no part. With an
            // empty colour list no draw follows, and this white is what the destination receives.
            buffers.clear(1.0f, 1.0f, 1.0f, 1.0f);
            WetTile wet{buffers, tw, th};
            takeGlErrors();
            for (size_t k = 0; drawn && k < list.size(); ++k)
            {
                const RegionColour& colour = list[k];
                const float w = colour.darkness;
                // Each draw reads the result of the one before, so the list order matters: a later
                // colour is painted over a picture that has already been through the diffusion
                // passes of the earlier ones.
                drawRegionPaint(wet, *programs.fill, region, colour, w, "fillColor", 1.0f);
                // The product w x w x (3 - 2w) is a smooth step from 0 to 1. At darkness 0.5 and
                // strength 1 the value is 0.8 x 0.5 + 0.1 = 0.5; at strength 0 only 0.2 w remains.
                drawRegionPaint(wet, *programs.outline, region, colour,
                                0.8f * outlineStrength * w * w * (3.0f - 2.0f * w) + 0.2f * w, "outlineColor", 0.7f);
                GLProgram& diffusion = *programs.diffusion;
                for (int pass = 0; pass < passes; ++pass)
                {
                    wet.target();
                    diffusion.use();
                    setCommonSizes(diffusion, tw, th);
                    glUniform1f(diffusion.uniformIndex("SIGMA"), sigma);
                    // Darker colours get a shorter distance: at x = 1 and unit 1, darkness 0 gives
                    // 0.85 x 2 = 1.7 and darkness 1 gives 0.85.
                    glUniform1f(diffusion.uniformIndex("DOC_SCALE"), (0.5f * x + 0.35f) * (2.0f - w) * unit);
                    glUniform1i(diffusion.uniformIndex("filterPass"), pass);
                    bindTexture(diffusion, "inputImageTexture", 0, wet.previous());
                    bindTexture(diffusion, "tensorImageTexture", 3, tensor);
                    bindTexture(diffusion, "regionTexture", 4, region);
                    wet.draw(diffusion);
                }
                glActiveTexture(GL_TEXTURE0);
            }
            // The buffer drawn last: the one the next draw would read.
            readBack.resize(static_cast<size_t>(tw) * static_cast<size_t>(th) * 4);
            // After n draws the last one went to buffer (n - 1) % 2, which has the parity of n +
            // 1: five draws end in buffer 0, and no draw at all selects buffer 1, still white.
            glBindFramebuffer(GL_FRAMEBUFFER, buffers.framebuffer[(wet.count + 1) % 2]);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
            glReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
            drawn = drawn && takeGlErrors().isEmpty();
            // The painting's alpha held the identifiers of the colours painted.
            for (size_t p = 0; p < readBack.size(); p += 4)
                readBack[p] = 255;
        }
        // No object owns these two textures, so they are deleted by hand, whether the tile was
        // drawn or not.
        glDeleteTextures(1, &region);
        glDeleteTextures(1, &tensor);
        if (drawn)
            destination->copyTileInteriorFrom(readBack.data(), tw * 4, rect, margins);
        return drawn;
    });
    if (!ok)
    {
        logGpuFailure("renderWetRegionFill: a tile could not be painted; the destination is left unchanged");
        // Tiles are written straight into the destination as they finish, so a later failure has
        // to put all of it back.
        destination->copyPixelsFrom(before.get());
    }
    return ok;
}
