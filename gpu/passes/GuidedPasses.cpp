/*
 * Draws filters that read a second picture beside the image: an edge map, a tensor image or noise
 * maps. The edge and tensor passes choose shader text, uniforms and margin and go through
 * runGuidedTiles, which owns the context and the one filter; the noise passes link blurs and
 * filters into chains of their own and draw them over a grey copy of the mask. Both routes end in
 * runGuidedChainTiles, which uploads a guide for each tile and writes the tile's interior back.
 * The order is fixed: context, programs, uniforms and links, tiles, then clean-up while the
 * context is still held.
 */
#include "gpu/passes/GuidedPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include <functional>

#include "generated/ShaderTexts.h"
#include "gpu/GLTextures.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/GPUShaderTexts.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageNoiseFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/filters/GPUImageTensorFlow.h"
#include "gpu/passes/NoisePasses.h"
#include "gpu/passes/StreamlinePasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Texture unit of the guide in the one-filter passes; the tile loop goes back to unit 0 after each
// upload. The noise chains use noiseUnit instead.
constexpr int guideUnit = 3;

// The guide picture of one tile (rect with its margin, at column, row of a
// grid of tile pixels with margin pixels around each).
using GuideMaker = std::function<std::unique_ptr<SxImageRgbaBytes>(const SxFloatRect& rect, int column, int row,
                                                                   int tile, int margin)>;

// The tile frame of the guided passes: every tile with its margin cut from an
// untouched copy of the image, its guide picture on the unit under the
// uniform's name of every guided member, drawn from head to tail and written
// back without its margin. On failure the image is restored. The caller
// has made the context current and set the members up.
bool runGuidedChainTiles(const char* name, SxImageRgbaBytes* image, double reach,
                         const std::vector<GPUImageGuidedFilter*>& guided, GPUImageInput& head, GPUImageFilter& tail,
                         int unit, const char* uniform, const GuideMaker& makeGuide)
{
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // The margin is clamped before the edge is capped, since the edge has to leave room for a
    // margin on both sides within the GL limit.
    const int margin = clampTileMargin(reach, maximum);
    const int tile = capTileEdge(getTileEdge(2000), margin, maximum);
    // The edge is a divisor below, so zero must not get past here. Nothing has been drawn yet, and
    // the image needs no restoring.
    if (tile < 1)
    {
        logGpuFailure(juce::String(name) + ": no usable tile size");
        return false;
    }
    // Tiles overlap by their margins and are written back into image as they finish. Cutting from
    // this copy keeps a later tile from reading neighbours that are already filtered, which would
    // show as seams; the copy also serves to undo a failed run.
    const std::unique_ptr<SxImageRgbaBytes> source(image->clone());
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    const bool ok = forEachTile(size, tile, margin, [&](const SxFloatRect& rect, int tileWidth, int tileHeight,
                                                        const SxFloatRect& margins) {
        SxImageRgbaBytes cut(tileWidth, tileHeight);
        cut.copyRectRowsFrom(source.get(), rect, SxStrokePoint(0.0f, 0.0f));
        // Adding the margin back gives the left edge of the tile's interior, which lies on the
        // grid. A rect starting at 1900 with a left margin of 100 and a tile of 2000 gives 2000 /
        // 2000 = column 1; dividing rect.left alone would give 0.
        const int column = static_cast<int>(rect.left + margins.left) / tile;
        const int row = static_cast<int>(rect.top + margins.top) / tile;
        // Made before the draw because makeGuide may also set uniforms that hold for this tile.
        const std::unique_ptr<SxImageRgbaBytes> guide = makeGuide(rect, column, row, tile, margin);
        // The guide's unit is active while its texture is created, so that the binding lands there
        // and not on unit 0, which is made active again for the drawing that follows.
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        GLuint guideTexture = createLinearClampedTexture(guide->getWidth(), guide->getHeight(), guide->getData());
        glActiveTexture(GL_TEXTURE0);
        for (GPUImageGuidedFilter* filter : guided)
        {
            // The texture is new for each tile, so every guided member of the chain is bound
            // again, and told where the tile with its margin starts in the image.
            filter->bindExtraTexture(unit, guideTexture, uniform);
            filter->setTileOrigin(rect.left, rect.top);
        }
        const bool drawn = runPixelsThrough(cut.getData(), tileWidth, tileHeight, head, tail,
                                            [&](const std::uint8_t* rows, int stride) {
                                                // Writes into image, not into source; the margins
                                                // tell the copy which border pixels to drop.
                                                image->copyTileInteriorFrom(rows, stride, rect, margins);
                                            });
        // Deleted whether or not the tile was drawn. The pixels have been read back by now, and
        // one guide texture at a time is enough however many tiles there are.
        glDeleteTextures(1, &guideTexture);
        return drawn;
    });
    if (!ok)
    {
        // Tiles finished before the failure are already in image, so the whole picture is put back
        // to avoid a half-filtered result.
        image->copyPixelsFrom(source.get());
        logGpuFailure(juce::String(name) + ": the filter could not be drawn; the image is left unchanged");
    }
    return ok;
}

// A guided filter of the program cache, found by its text.
bool setUpGuided(GPUImageGuidedFilter& filter, const char* name, const juce::String& fragmentText, int passes)
{
    // The cache settings and the name are set before the init call, which is where the program is
    // obtained. Fewer than one pass is raised to one.
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    filter.programName = name;
    if (filter.initWithShadersAndPasses(defaultVertexText, fragmentText, std::max(1, passes)))
        return true;
    logGpuFailure(juce::String(name) + ": the filter could not be set up");
    return false;
}

// The frame of the one-filter passes: the guide on unit 3; configure sets the
// filter's uniforms, makeGuide may set per-tile ones.
bool runGuidedTiles(const char* name, SxImageRgbaBytes* image, double reach, const juce::String& fragmentText,
                    int passes, const std::function<void(GPUImageGuidedFilter&)>& configure,
                    const char* guideUniform, const std::function<std::unique_ptr<SxImageRgbaBytes>(
                                                  const SxFloatRect&, int, int, int, int, GPUImageGuidedFilter&)>& makeGuide)
{
    // No image is a failure, while an image without pixels counts as done; both are answered
    // before a context is asked for.
    if (image == nullptr)
        return false;
    if (image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    const ScopedGpuContext context;
    if (!context.isCurrent())
    {
        logGpuFailure(juce::String(name) + ": no GPU context");
        return false;
    }
    // Declared after the context, so the filter is cleaned up and destroyed while the context is
    // still in scope. The clean-up below runs after a failed set-up too.
    GPUImageGuidedFilter filter;
    bool ok = setUpGuided(filter, name, fragmentText, passes);
    if (ok)
    {
        configure(filter);
        // A single filter is both head and tail of the chain, and the one member that gets the
        // guide. The lambda adds it to makeGuide's arguments so that per-tile uniforms can be set.
        ok = runGuidedChainTiles(name, image, reach, {&filter}, filter, filter, guideUnit, guideUniform,
                                 [&](const SxFloatRect& rect, int column, int row, int tile, int margin) {
                                     return makeGuide(rect, column, row, tile, margin, filter);
                                 });
    }
    filter.cleanUp();
    return ok;
}

// The edge passes' frame: the guide is the tile's rectangle of the edge map
// as opaque grey ("edgeMap"; 0 where the map does not reach).
bool runEdgeGuidedTiles(const char* name, SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, int reach,
                        const ScrambledShaderText& text, int passes,
                        const std::function<void(GPUImageGuidedFilter&)>& configure)
{
    // A missing map fails even for an image without pixels. A missing image passes through here
    // and is refused by runGuidedTiles, without this message.
    if (image != nullptr && edgeMap == nullptr)
    {
        logGpuFailure(juce::String(name) + ": no edge map");
        return false;
    }
    return runGuidedTiles(name, image, reach, shaderTextOf(text), passes, configure, "edgeMap",
                          [&](const SxFloatRect& rect, int, int, int, int, GPUImageGuidedFilter&) {
                              // The right and bottom of a tile rectangle are inclusive, hence the
                              // + 1: left 1900 and right 3999 make 2100 columns. The guide gets
                              // exactly the size of the cut tile, so both line up pixel for pixel.
                              const int width = static_cast<int>(rect.right - rect.left) + 1;
                              const int height = static_cast<int>(rect.bottom - rect.top) + 1;
                              SxImageAlphaByte edgeTile(width, height);
                              SxFloatRect edgeRect = rect;
                              edgeTile.copyRectFrom(edgeMap, edgeRect, SxStrokePoint(0.0f, 0.0f));
                              auto guide = std::make_unique<SxImageRgbaBytes>(width, height);
                              guide->copyFromAlpha(&edgeTile);
                              return guide;
                          });
}
} // namespace

int guidedPassMargin(int width, int height, float radius, int passes) noexcept
{
    // The edge passes share the margin rule of the diffuse pass, which depends on the size of the
    // whole image and not on that of a tile.
    return diffuseMargin(width, height, radius, passes);
}

bool edgeJitterGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, float jitterRadius,
                   float edgeDifference, float seed, int passes)
{
    // Checked here although the frame checks again, because the margin below already reads the
    // image's size.
    if (image == nullptr)
        return false;
    return runEdgeGuidedTiles("edgeJitterGpu", image, edgeMap,
                              guidedPassMargin(image->getWidth(), image->getHeight(), jitterRadius, passes),
                              edgeJitterFragmentText, passes, [&](GPUImageGuidedFilter& filter) {
                                  filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
                                  filter.setFloatUniform(jitterRadius, "jitterRadius");
                                  filter.setFloatUniform(edgeDifference, "edgeDifference");
                              });
}

bool edgeJitterGpu(SxImageAlphaByte* image, const SxImageAlphaByte* edgeMap, float jitterRadius,
                   float edgeDifference, float seed, int passes)
{
    // The mask version lends a grey RGBA picture to the overload above, so both run the same
    // shader with the same margin rule.
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) {
        return edgeJitterGpu(grey, edgeMap, jitterRadius, edgeDifference, seed, passes);
    });
}

bool edgeDiffuseGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, float diffuseRadius, float seed,
                    int passes)
{
    // The size is needed for the margin before the frame gets to its own check.
    if (image == nullptr)
        return false;
    return runEdgeGuidedTiles("edgeDiffuseGpu", image, edgeMap,
                              guidedPassMargin(image->getWidth(), image->getHeight(), diffuseRadius, passes),
                              edgeDiffuseFragmentText, passes, [&](GPUImageGuidedFilter& filter) {
                                  filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
                                  filter.setFloatUniform(diffuseRadius, "diffuseRadius");
                              });
}

bool edgeDiffuseGpu(SxImageAlphaByte* image, const SxImageAlphaByte* edgeMap, float diffuseRadius, float seed,
                    int passes)
{
    // Same route as the mask version of the jitter: the RGBA overload does the work on the grey
    // picture.
    return runOnGreyMask(image, [&](SxImageRgbaBytes* grey) {
        return edgeDiffuseGpu(grey, edgeMap, diffuseRadius, seed, passes);
    });
}

juce::String tensorLineIntegralText(float length)
{
    // The length is written into the shader text as a literal instead of being a uniform. Programs
    // are cached by their text, so each different literal needs a program of its own, while calls
    // with the same one can share it.
    return shaderTextOf(tensorFlowFragmentText).replace("HARD_CODED_LENGTH", GPUImageTensorFlowFilter::lengthLiteral(length));
}

int tensorLineIntegralMargin(float length, float scale, int passes) noexcept
{
    // A scale that is infinite or not a number counts as 0, and the sign does not matter, since
    // the margin is a distance.
    const double step = std::isfinite(scale) ? std::fabs(static_cast<double>(scale)) : 0.0;
    const double spoken = std::isfinite(length) ? static_cast<double>(length) * step : 0.0;
    // Read back from the literal that goes into the shader, so that the margin follows the length
    // the shader really runs with, even where the literal differs from the argument.
    const double steps = GPUImageTensorFlowFilter::lengthLiteral(length).getDoubleValue();
    // One pixel is added per pass, and the passes add up because each reads the output of the one
    // before. With a literal of 10, a scale of 2 and 3 passes this is 3 x (10 x 2 + 1) = 63, while
    // spoken is 20 for a length of 10, so 63 is returned.
    const double reach = std::max(1, passes) * (steps * step + 1.0);
    // The larger estimate wins, which also drops the negative value a negative length gives. The
    // cap of a million keeps the conversion to int in range; the tile loop clamps the margin
    // further to the GL limit.
    return static_cast<int>(std::min(std::max(spoken, reach), 1.0e6));
}

bool tensorLineIntegralGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float sigma,
                           float scale, float seed, int passes)
{
    if (image == nullptr)
        return false;
    // The tensor is demanded when there are pixels to filter. An image without pixels goes on to
    // runGuidedTiles, which answers true, so the tensor may still be null below.
    if (image->getWidth() > 0 && image->getHeight() > 0 &&
        (tensor == nullptr || tensor->getData() == nullptr || tensor->getWidth() <= 0 || tensor->getHeight() <= 0))
    {
        logGpuFailure("tensorLineIntegralGpu: no tensor image");
        return false;
    }
    const SxStrokePoint imageSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    // Zero stands in for a missing tensor; the lambdas that use this size do not run in that case.
    const SxStrokePoint tensorSize(static_cast<float>(tensor != nullptr ? tensor->getWidth() : 0),
                                   static_cast<float>(tensor != nullptr ? tensor->getHeight() : 0));
    return runGuidedTiles(
        "tensorLineIntegralGpu", image, tensorLineIntegralMargin(length, scale, passes), tensorLineIntegralText(length),
        passes,
        [&](GPUImageGuidedFilter& filter) {
            filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
            filter.setFloatUniform(sigma, "SIGMA");
            filter.setFloatUniform(scale, "Scale");
            // Maps image pixels to tensor pixels on each axis, as the tensor may have another
            // resolution: a tensor 500 wide for an image 2000 wide gives 0.25. The division is
            // sound because configure is called for images with pixels.
            filter.setPointUniform(SxStrokePoint(tensorSize.x / imageSize.x, tensorSize.y / imageSize.y),
                                   "tensorRatio");
        },
        "tensors",
        [&](const SxFloatRect&, int column, int row, int tile, int margin, GPUImageGuidedFilter& filter) {
            // The guide is the part of the tensor that belongs to this tile, in tensor pixels, so
            // its size generally differs from the tile's.
            const SxFloatRect tensorRect = getTensorTileRect(imageSize, tensorSize, tile, column, row, margin);
            auto guide = std::make_unique<SxImageRgbaBytes>(static_cast<int>(tensorRect.right - tensorRect.left) + 1,
                                                            static_cast<int>(tensorRect.bottom - tensorRect.top) + 1);
            guide->copyRectRowsFrom(tensor, tensorRect, SxStrokePoint(0.0f, 0.0f));
            // Size and origin change from tile to tile and are set here, before the tile is drawn.
            // The origin places the cut-out within the whole tensor, as tensorRatio refers to the
            // whole pictures.
            filter.setFloatUniform(static_cast<float>(guide->getWidth()), "tensorWidth");
            filter.setFloatUniform(static_cast<float>(guide->getHeight()), "tensorHeight");
            filter.setPointUniform(SxStrokePoint(tensorRect.left, tensorRect.top), "tensorOrigin");
            return guide;
        });
}

//==== Noise maps ================================================================

namespace
{
// Kept apart from guideUnit; all guided members of a noise chain read the same texture on this
// unit.
constexpr int noiseUnit = 4;

// The noise-map filters' uniforms.
void setNoiseMapUniforms(GPUImageGuidedFilter& filter, float seed, float width, float height)
{
    filter.setFloatUniform(shaderSeed(seed + 1.0f), "seed");
    filter.setFloatUniform(1.0f, "scale");
    filter.setPointUniform(SxStrokePoint(width, height), "noiseMapSize");
}

// The rectangle of a noise map a tile covers (0 beyond the map).
std::unique_ptr<SxImageAlphaByte> noiseTile(const SxImageAlphaByte& map, const SxFloatRect& rect)
{
    auto tile = std::make_unique<SxImageAlphaByte>(static_cast<int>(rect.right - rect.left) + 1,
                                                   static_cast<int>(rect.bottom - rect.top) + 1);
    // Callers get a tile with the rectangle's full size even where the map is smaller, so its
    // width and height can be used without looking at the map.
    SxFloatRect from = rect;
    tile->copyRectFrom(&map, from, SxStrokePoint(0.0f, 0.0f));
    return tile;
}

// The start of both noise-map passes: false with result false for no mask
// or a missing map (logged), false with result true for a mask without values.
bool noiseMapHasWork(const char* name, const SxImageAlphaByte* image, bool mapsGiven, bool& result)
{
    // A missing map outweighs an empty mask: with both, the pass answers false, not true. Callers
    // must return result as soon as this function returns false.
    result = image != nullptr && mapsGiven;
    if (image != nullptr && !mapsGiven)
        logGpuFailure(juce::String(name) + ": a noise map is missing");
    return result && image->getWidth() > 0 && image->getHeight() > 0;
}

// The noise-map frame: the mask as opaque grey, drawn by the chain from the
// first blur to the last filter, tile by tile with the noise tile on unit 4;
// the mask keeps the grey.
bool runNoiseMapTiles(const char* name, SxImageAlphaByte* image, double reach,
                      const std::vector<GPUImageGuidedFilter*>& guided, GPUImageGaussianBlur& head,
                      GPUImageFilter& tail, const GuideMaker& makeGuide)
{
    return runOnGreyMask(image, [&](SxImageRgbaBytes* work) {
        // A blur may consist of several members, so the input is linked to its entry member. The
        // image restored on a failure is the grey working picture.
        return runGuidedChainTiles(name, work, reach, guided, *head.getEntryMember(), tail, noiseUnit,
                                   "noiseMapSource", makeGuide);
    });
}
} // namespace

int noiseMapMargin(int width, int height, float firstBlur, float secondBlur) noexcept
{
    const auto finite = [](float v) { return std::isfinite(v) ? std::fabs(static_cast<double>(v)) : 0.0; };
    // Scales the first blur with the longer side: 4096 pixels give k = 4.
    const double k = static_cast<double>(std::max(width, height)) / 1024.0;
    // The margin must cover two radii of both blurs together, as the second stage reads what the
    // first has blurred.
    const double reach = 2.0 * finite(firstBlur) + 2.0 * finite(secondBlur);
    // With a first blur of 5, a second of 0 and a longer side of 4096, the scaled term is 2 x 5 x
    // 4 = 40 against a reach of 10, so 40 is returned. At 512 the scaled term drops to 5 and the
    // reach of 10 holds. The cap keeps the cast to int in range.
    return static_cast<int>(std::min(std::max(2.0 * finite(firstBlur) * k, reach), 1.0e6));
}

bool noiseMapGpu(SxImageAlphaByte* image, const SxImageAlphaByte* noiseMap, float seed, float blurSize,
                 bool variant)
{
    bool result = false;
    // Also guards the map's size read below, since a null map does not get past this point.
    if (!noiseMapHasWork("noiseMapGpu", image, noiseMap != nullptr, result))
        return result;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    GPUImageGaussianBlur blur;
    blur.setRadius(blurSize, 2, false);
    GPUImageGuidedFilter filter;
    const char* name = variant ? "noiseMapGpuB" : "noiseMapGpuA";
    bool ok = setUpGuided(filter, name, shaderTextOf(variant ? noiseMapFragmentTextB : noiseMapFragmentTextA), 1);
    if (ok)
    {
        setNoiseMapUniforms(filter, seed, static_cast<float>(noiseMap->getWidth()),
                            static_cast<float>(noiseMap->getHeight()));
        // Links the chain before the first tile is drawn: mask, blur, noise filter. The blur's
        // exit member feeds the filter, and the filter's output is what is read back.
        blur.getExitMember()->addTarget(&filter);
        ok = runNoiseMapTiles("noiseMapGpu", image, noiseMapMargin(image->getWidth(), image->getHeight(), blurSize, 0),
                              {&filter}, blur, filter, [&](const SxFloatRect& rect, int, int, int, int) {
                                  auto guide = std::make_unique<SxImageRgbaBytes>(
                                      static_cast<int>(rect.right - rect.left) + 1,
                                      static_cast<int>(rect.bottom - rect.top) + 1);
                                  // The temporary noise tile lives until the end of this
                                  // statement, long enough for the copy into the guide.
                                  guide->copyFromAlpha(noiseTile(*noiseMap, rect).get());
                                  return guide;
                              });
    }
    // Reached after a failed set-up as well, with the context still current; the filter at the end
    // of the chain goes first, then the blur that feeds it.
    filter.cleanUp();
    blur.cleanUp();
    return ok;
}

bool noiseMapTwoStageGpu(SxImageAlphaByte* image, const SxImageAlphaByte* noiseMap1,
                         const SxImageAlphaByte* noiseMap2, float seed, float firstBlur, float secondBlur)
{
    bool result = false;
    if (!noiseMapHasWork("noiseMapTwoStageGpu", image, noiseMap1 != nullptr && noiseMap2 != nullptr, result))
        return result;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    GPUImageGaussianBlur blur1, blur2;
    blur1.setRadius(firstBlur, 1, false);
    blur2.setRadius(secondBlur, 1, false);
    GPUImageGuidedFilter first, second;
    // If the first program fails the second is not attempted, but the clean-up at the end still
    // covers all four members.
    bool ok = setUpGuided(first, "noiseMapGpuA", shaderTextOf(noiseMapFragmentTextA), 1) &&
              setUpGuided(second, "noiseMapGpuC", shaderTextOf(noiseMapFragmentTextC), 1);
    if (ok)
    {
        // The chain is blur1, first, blur2, second. Tiles enter at blur1 and are read back from
        // second, so the second blur works on the mask after the first noise filter.
        blur1.getExitMember()->addTarget(&first);
        first.addTarget(blur2.getEntryMember());
        blur2.getExitMember()->addTarget(&second);
        ok = runNoiseMapTiles(
            "noiseMapTwoStageGpu", image,
            noiseMapMargin(image->getWidth(), image->getHeight(), firstBlur, secondBlur), {&first, &second}, blur1,
            second, [&](const SxFloatRect& rect, int, int, int, int) {
                // Both maps are cut with the same rectangle and so have the same size, which lets
                // one index address the same pixel in both.
                const auto red = noiseTile(*noiseMap1, rect), green = noiseTile(*noiseMap2, rect);
                auto guide = std::make_unique<SxImageRgbaBytes>(red->getWidth(), red->getHeight());
                SxRgbaPixel* pixels = guide->getData();
                for (int i = 0; i < red->getWidth() * red->getHeight(); ++i)
                {
                    // The first map goes into red and the second into green, so that one texture
                    // on one unit carries both for the two filters.
                    pixels[i].red = red->getData()[i];
                    pixels[i].green = green->getData()[i];
                }
                const auto w = static_cast<float>(red->getWidth()), h = static_cast<float>(red->getHeight());
                // The size given is that of this tile's guide, which can be smaller at the image's
                // edge, so it is set again for each tile and for both filters.
                setNoiseMapUniforms(first, seed, w, h);
                setNoiseMapUniforms(second, seed, w, h);
                return guide;
            });
    }
    // Taken down from the end of the chain to its start, while the context is still held.
    second.cleanUp();
    first.cleanUp();
    blur2.cleanUp();
    blur1.cleanUp();
    return ok;
}
