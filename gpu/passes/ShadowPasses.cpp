/*
 * Casts shadows from a height field onto an image, one light at a time, in GPU tiles. The public
 * passes check their input, take a GPU context and work out how far a shadow can reach.
 * drawShadowTiles then cuts the field into tiles with that margin, runs each through a shadow
 * filter and an optional blur, and gathers the interiors in an accumulator of the field's size.
 * maskAtImageSize brings that mask to the image's size, and its red channel sets where the light's
 * colour lands. The caller's image is written only in the last step, so a failure before it leaves
 * the pixels as they were.
 */
#include "gpu/passes/ShadowPasses.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/SxSmartPtr.h"
#include "foundation/SxWorkerPool.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageGaussianBlur.h"
#include "gpu/filters/GPUImageShadowFilters.h"
#include "gpu/passes/GpuBlurPasses.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/ResizePass.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxShading.h"

namespace
{
using ShadowFilterMaker =
    std::function<std::unique_ptr<GPUImageShadowFilter>(const SxFloatRect& rect, int width, int height)>;

SxStrokePoint sizeOf(const SxFloatPlane& plane)
{
    return {static_cast<float>(plane.width), static_cast<float>(plane.height)};
}

// Callers test this before sizeOf or getRange, so the later divisions by width and height and the
// size factors never see an empty field.
bool hasValues(const SxFloatPlane& plane)
{
    return plane.data != nullptr && plane.width > 0 && plane.height > 0;
}

// The signed index is compared as int, so a negative one is refused instead of turning into a huge
// unsigned position.
bool lightExists(const SxShading& shading, int lightIndex)
{
    return lightIndex >= 0 && lightIndex < static_cast<int>(shading.lights.size());
}

float lengthOf(SxStrokePoint p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The displacement getShadowOffset gives light lightIndex for that height.
SxStrokePoint offsetFor(const SxShading& shading, int lightIndex, float height)
{
    SxStrokePoint offset;
    shading.getShadowOffset(offset, height, lightIndex);
    return offset;
}

// The range of a field as (lowest, |highest - lowest|).
SxStrokePoint extentOf(const SxFloatPlane& plane)
{
    const SxStrokePoint range = plane.getRange();
    return {range.x, std::abs(range.y - range.x)};
}

// A tile of the field: width x height values from rect.
std::unique_ptr<SxFloatPlane> cutTile(const SxFloatPlane& field, const SxFloatRect& rect, int width, int height)
{
    // The rect is in field coordinates and lands at the tile's origin, so value (0, 0) of the tile
    // is the rect's top left corner, margin included.
    auto tile = std::make_unique<SxFloatPlane>(width, height);
    tile->copyRegionFrom(field, rect, SxStrokePoint(0.0f, 0.0f));
    return tile;
}

// Draws the shadow tiles of a field of fieldSize into the accumulator (of
// that size): each tile's filter comes from make, is blurred by blurRadius
// when that is above 0, and its interior written back. reach is how far the
// chain reads around a pixel; the margin is at least that and minimumMargin.
bool drawShadowTiles(SxImageRgbaBytes& accumulator, SxStrokePoint fieldSize, double reach, int minimumMargin,
                     float blurRadius, const ShadowFilterMaker& make)
{
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // No usable texture limit means no tile size can be chosen, so the pass fails before any
    // division into tiles.
    if (maximum < 1)
        return false;
    // The reach is rounded up with one value to spare, then raised to the minimum. A reach of 30.2
    // gives 32, and with a minimum of 80 the margin asked for is 80; a reach of 90.5 gives 92.
    // clampTileMargin then fits that to the texture limit.
    const int margin = clampTileMargin(std::max(std::ceil(reach) + 1.0, static_cast<double>(minimumMargin)), maximum);
    // Tiles stay at 2000 or at 95% of the texture limit, whichever is less: a limit of 2048 gives
    // 1945, one of 4096 gives 2000. capTileEdge gets the margin as well, because the margin is
    // drawn as part of the tile's texture.
    const int wanted = static_cast<int>(std::min(2000.0f, static_cast<float>(maximum) * 0.95f));
    const int tile = capTileEdge(wanted, margin, maximum);
    std::vector<std::uint8_t> sizeOnly;
    return forEachTile(fieldSize, tile, margin,
                       [&](const SxFloatRect& rect, int width, int height, const SxFloatRect& margins) {
                           // A new filter is made for each tile because it carries that tile's
                           // heights. A null result means the heights could not be set up, and
                           // nothing is drawn for the tile.
                           std::unique_ptr<GPUImageShadowFilter> filter = make(rect, width, height);
                           if (filter == nullptr)
                               return false;
                           std::unique_ptr<GPUImageGaussianBlur> blur;
                           // last marks the end of the chain that is read back. It is the shadow
                           // filter itself without a blur, and the blur's exit once the blur is
                           // attached; reading from the shadow filter in that case would lose the
                           // blur.
                           GPUImageFilter* last = filter.get();
                           if (blurRadius > 0.0f)
                           {
                               blur = std::make_unique<GPUImageGaussianBlur>();
                               blur->setRadius(blurRadius, 2, false);
                               filter->addTarget(blur->getEntryMember());
                               last = blur->getExitMember();
                           }
                           // The input pixels are all zero and only give the chain its size; the
                           // heights reach the filter through its depth planes. The vector lives
                           // outside the tile loop so that its memory is reused, and assign
                           // resizes and clears it for tiles of another size.
                           sizeOnly.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
                           const bool drawn = runPixelsThrough(
                               sizeOnly.data(), width, height, *filter, *last,
                               [&](const std::uint8_t* rows, int stride) {
                                   accumulator.copyTileInteriorFrom(rows, stride, rect, margins);
                               });
                           // Both filters are cleaned up whether or not the drawing worked, while
                           // the caller's GPU context is still held. The result is kept in drawn
                           // so that no early return skips this.
                           if (blur != nullptr)
                               blur->cleanUp();
                           filter->cleanUp();
                           return drawn;
                       });
}

// The accumulator at the image's size: itself when the sizes agree, else a
// resized copy (held in resized).
const SxImageRgbaBytes* maskAtImageSize(const SxImageRgbaBytes& accumulator, const SxImageRgbaBytes& image,
                                        SxHeld<SxImageRgbaBytes>& resized)
{
    // With equal sizes the accumulator is handed out directly, so the returned pointer is valid
    // only as long as both the accumulator and resized live.
    if (accumulator.getWidth() == image.getWidth() && accumulator.getHeight() == image.getHeight())
        return &accumulator;
    // The resize works on a clone because renderDropShadowGpu draws the next light into the same
    // accumulator, which must keep the field's size.
    resized.reset(accumulator.clone());
    const SxStrokePoint size(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    if (!resizeGpu(resized.get(), size, 1))
        return nullptr;
    return resized.get();
}

// Blends the light's shadow colour over the image by the mask's red bytes.
void blendShadowColour(SxImageRgbaBytes& image, const SxImageRgbaBytes& mask, SxRgbaPixel colour)
{
    // Each worker writes only its own rows and reads the mask at the same x and y, so the mask
    // must already have the image's size. A red value of 51 blends at 0.2, and one of 0 blends at
    // 0.
    sxParallelPixelRows(0, image.getHeight(), image.getWidth(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            auto* row = reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
            const auto* shadow = reinterpret_cast<const SxRgbaPixel*>(mask.getRowPointer(y));
            for (int x = 0; x < image.getWidth(); ++x)
                row[x].blendColor(colour, static_cast<float>(shadow[x].red) / 255.0f);
        }
    });
}

// Shared body of both paper passes; a null second field selects the single field filter with a
// blur, a given one the dual depth filter without. The order is checks, context, reach, tiles,
// mask, blend, and the image is touched only by the blend.
bool shadowPaper(SxImageRgbaBytes* image, const SxFloatPlane& heights, const SxFloatPlane* second,
                 const SxShading& shading, int lightIndex, float depthScale, const char* name)
{
    if (bool result; !passHasWork(image, result))
        return result;
    // The second field may be larger but not smaller, because its tiles are cut with rects laid
    // out for the first field and would otherwise run past its edge.
    if (!hasValues(heights) || !lightExists(shading, lightIndex)
        || (second != nullptr && (second->data == nullptr || second->width < heights.width
                                  || second->height < heights.height)))
    {
        logGpuFailure(juce::String(name) + ": no height field of that size or no light " + juce::String(lightIndex));
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;

    const SxLight& light = *shading.lights[static_cast<size_t>(lightIndex)];
    const SxStrokePoint fieldSize = sizeOf(heights);
    // Range and size are taken from the whole field once and given to every tile's filter. A range
    // taken per tile would map equal heights differently on the two sides of a seam.
    const SxStrokePoint range = heights.getRange();
    const SxStrokePoint extent = extentOf(heights);
    // Scales lengths with the field, taking 1024 as the unit: a field of 2048 x 1000 gives 2.
    const float sizeFactor = std::max(fieldSize.x, fieldSize.y) / 1024.0f;
    double reach = 0.0;
    float blurRadius = 0.0f;
    if (second == nullptr)
    {
        // With a shadowRadius of 20 and a size factor of 2 the radius is 20 x 0.25 x 2 = 10. A
        // negative radius is raised to 0 where it is used, which turns the blur off.
        blurRadius = light.shadowRadius * 0.25f * sizeFactor;
        // The farthest a shadow is thrown, taken from the full height span, plus what the blur
        // reads beyond it. Changing the filter's offset or the blur means changing this sum too,
        // or the tile margins become too narrow.
        reach = lengthOf(offsetFor(shading, lightIndex, extent.y * 0.1f * depthScale))
                + gaussianBlurMargin(std::max(blurRadius, 0.0f), GPUImageOpenGLESContext::getMaxTextureSize());
    }
    else
    {
        // Without a blur the reach is the length of one march step times the march length for this
        // height span, with 4 added as slack.
        const float step = lengthOf(offsetFor(shading, lightIndex, extent.y * 0.021568628f * depthScale * sizeFactor));
        reach = static_cast<double>(step) * GPUImageRenderShadowPaperDualDepth::marchLengthFor(extent.y) + 4.0;
    }
    const int minimumMargin = second == nullptr ? static_cast<int>(sizeFactor * 40.0f) : 0;

    SxHeld<SxImageRgbaBytes> accumulator(new SxImageRgbaBytes(heights.width, heights.height));
    const bool drawn = drawShadowTiles(
        *accumulator, fieldSize, reach, minimumMargin, std::max(blurRadius, 0.0f),
        [&](const SxFloatRect& rect, int width, int height) -> std::unique_ptr<GPUImageShadowFilter> {
            // The cut tile lives only until this maker returns, so the filter may not read the
            // plane after setDepthPlane or setDepthPlanes has come back.
            const auto tile = cutTile(heights, rect, width, height);
            if (second == nullptr)
            {
                auto filter = std::make_unique<GPUImageRenderShadowPaper>();
                filter->useProgramCache = true;
                filter->verifyCachedProgram = true;
                filter->setWholeField(range, fieldSize);
                if (!filter->setDepthPlane(*tile, shading, lightIndex, depthScale))
                    return nullptr;
                return filter;
            }
            const auto tileB = cutTile(*second, rect, width, height);
            auto filter = std::make_unique<GPUImageRenderShadowPaperDualDepth>();
            // Tiles of one field build one text: the cache keeps one program.
            filter->useProgramCache = true;
            filter->verifyCachedProgram = true;
            filter->setWholeField(range, fieldSize);
            if (!filter->setDepthPlanes(*tile, *tileB, shading, lightIndex, depthScale, sizeFactor))
                return nullptr;
            return filter;
        });
    SxHeld<SxImageRgbaBytes> resized;
    // The resize is tried only after all tiles were drawn, so a null mask stands for a failure in
    // either step and one message covers both.
    const SxImageRgbaBytes* mask = drawn ? maskAtImageSize(*accumulator, *image, resized) : nullptr;
    if (mask == nullptr)
    {
        logGpuFailure(juce::String(name) + ": the shadow could not be drawn; the image is left unchanged");
        return false;
    }
    blendShadowColour(*image, *mask, shadowColourOf(light));
    return true;
}

// The field raised under the image's opaque pixels by lift and lowered to
// lowest under its transparent ones; the image's alpha is read at the
// position each field value maps to.
std::unique_ptr<SxFloatPlane> raisedField(const SxFloatPlane& heights, const SxImageRgbaBytes& image, float lowest,
                                          float lift)
{
    auto raised = std::make_unique<SxFloatPlane>(heights);
    // Each field value samples the image at its own centre. With 8 field rows over 4 image rows,
    // row 0 maps to 0.25, so 0, and row 7 to 3.75, so 3; min keeps rounding from stepping past the
    // last row.
    const int iw = image.getWidth(), ih = image.getHeight();
    sxParallelPixelRows(0, heights.height, heights.width, [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            const int iy = std::min(ih - 1, static_cast<int>((y + 0.5) * ih / heights.height));
            const auto* row = reinterpret_cast<const SxRgbaPixel*>(image.getRowPointer(iy));
            for (int x = 0; x < heights.width; ++x)
            {
                const int ix = std::min(iw - 1, static_cast<int>((x + 0.5) * iw / heights.width));
                const float a = static_cast<float>(row[ix].alpha) / 255.0f;
                const float h = heights.getValue(x, y);
                // Alpha mixes the two cases: at a = 1 the result is h + lift, at a = 0 it is
                // lowest. With lowest 0, h 2, lift 7 and a = 0.5 it is 4.5, so soft edges become
                // slopes.
                raised->setValue(x, y, (1.0f - a) * lowest + a * h + a * lift);
            }
        }
    });
    return raised;
}

// Every pixel of top becomes itself laid over underAt(x, y).
template <typename Under>
void layOver(SxImageRgbaBytes& top, const Under& underAt)
{
    // Rows run in parallel, so underAt is called from several threads at once and must only read.
    // The blend goes into the local under pixel first, because the old top pixel is still needed
    // as its upper layer.
    sxParallelPixelRows(0, top.getHeight(), top.getWidth(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
        {
            auto* row = reinterpret_cast<SxRgbaPixel*>(top.getRowPointer(y));
            for (int x = 0; x < top.getWidth(); ++x)
            {
                SxRgbaPixel under = underAt(x, y);
                blendPixelOver(under, row[x]);
                row[x] = under;
            }
        }
    });
}

// Lays every pixel of top over the shadow colour at the strength of its
// mask value.
void layOverShadow(SxImageRgbaBytes& top, const SxImageRgbaBytes& mask, SxRgbaPixel colour)
{
    const int strength = colour.alpha;
    layOver(top, [&](int x, int y) {
        // Multiplies two bytes and divides by 255 with rounding, in integers. For strength 100 and
        // red 200, v is 20128, v >> 8 is 78, and (20128 + 78) >> 8 gives 78, the rounded value of
        // 78.43. Full strength and full red stay 255.
        const int v = strength * mask.getPixel(x, y).red + 128;
        SxRgbaPixel under = colour;
        under.alpha = static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
        return under;
    });
}
} // namespace

SxRgbaPixel shadowColourOf(const SxLight& light)
{
    SxRgbaPixel colour = light.shadowColor;
    // NaN is handled apart because clamp would pass it through, and converting it to a byte is
    // undefined. The product is truncated: a strength of 0.5 gives alpha 127.
    const float strength = std::isnan(light.shadowStrength) ? 0.0f : std::clamp(light.shadowStrength, 0.0f, 1.0f);
    colour.alpha = static_cast<std::uint8_t>(strength * 255.0f);
    return colour;
}

bool isMaxTextureSizeAtLeast(int size)
{
    // The limit can only be asked for with a current context, so without one the answer is false
    // for any size.
    const ScopedGpuContext context;
    return context.isCurrent() && GPUImageOpenGLESContext::getMaxTextureSize() >= size;
}

bool renderShadowPaperGpu(SxImageRgbaBytes* image, const SxFloatPlane& heights, const SxShading& shading,
                          int lightIndex, float depthScale)
{
    return shadowPaper(image, heights, nullptr, shading, lightIndex, depthScale, "renderShadowPaperGpu");
}

bool renderShadowPaperDualDepthGpu(SxImageRgbaBytes* image, const SxFloatPlane& heightsA,
                                   const SxFloatPlane& heightsB, const SxShading& shading, int lightIndex,
                                   float depthScale)
{
    return shadowPaper(image, heightsA, &heightsB, shading, lightIndex, depthScale,
                       "renderShadowPaperDualDepthGpu");
}

bool renderDropShadowGpu(SxImageRgbaBytes* image, const SxFloatPlane& heights, const SxShading& shading,
                         float depthScale, float sizeScale)
{
    if (bool result; !passHasWork(image, result))
        return result;
    // This comes before the field check, so a call without lights succeeds even when the field has
    // no values.
    if (shading.lights.empty())
        return true;
    if (!hasValues(heights))
    {
        logGpuFailure("renderDropShadowGpu: no height field");
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;

    const SxStrokePoint fieldSize = sizeOf(heights);
    // Taken from the field as given, not from a raised one, so transparent areas sink to the same
    // floor for each light.
    const float lowest = heights.getRange().x;
    const bool layered = shading.lights.size() > 1;
    // With several lights the shadows gather in a layer that goes under the
    // image at the end; with one the image goes straight over its shadow.
    SxHeld<SxImageRgbaBytes> layer;
    SxHeld<SxImageRgbaBytes> result(image->clone());
    if (layered)
    {
        layer.reset(new SxImageRgbaBytes(image->getWidth(), image->getHeight()));
        layer->clear();
    }
    SxHeld<SxImageRgbaBytes> accumulator(new SxImageRgbaBytes(heights.width, heights.height));
    const int minimumMargin = static_cast<int>(sizeScale * 40.0f);
    const float sizeFactor = std::max(fieldSize.x, fieldSize.y) / 1024.0f;
    bool ok = true;
    for (int k = 0; ok && k < static_cast<int>(shading.lights.size()); ++k)
    {
        const SxLight& light = *shading.lights[static_cast<size_t>(k)];
        // The alpha is read from the caller's image, which stays unchanged through the loop;
        // reading result instead would let an earlier shadow count as opaque content. A
        // shadowHeight of 30 lifts by 30 / 15 x 3.5 = 7.
        const auto raised = raisedField(heights, *image, lowest, light.shadowHeight / 15.0f * 3.5f);
        const SxStrokePoint range = raised->getRange();
        const SxStrokePoint extent = extentOf(*raised);
        // With a shadowRadius of 10 and a sizeScale of 2 this is (8.5 + 3) x 2 = 23. The added 3
        // keeps the shadow soft even at a radius of 0.
        const auto blurRadius = static_cast<float>((static_cast<double>(light.shadowRadius) * 0.85 + 3.0)
                                                   * static_cast<double>(sizeScale));
        const double reach =
            lengthOf(offsetFor(shading, k, extent.y * 0.1f * depthScale * sizeFactor))
            + gaussianBlurMargin(std::max(blurRadius, 0.0f), GPUImageOpenGLESContext::getMaxTextureSize());
        // The lights share one accumulator in turn, so each mask must be laid into the layer or
        // the result before the next light draws.
        ok = drawShadowTiles(
            *accumulator, fieldSize, reach, minimumMargin, std::max(blurRadius, 0.0f),
            [&](const SxFloatRect& rect, int width, int height) -> std::unique_ptr<GPUImageShadowFilter> {
                const auto tile = cutTile(*raised, rect, width, height);
                auto filter = std::make_unique<GPUImageDropShadow>();
                filter->useProgramCache = true;
                filter->verifyCachedProgram = true;
                filter->setWholeField(range, fieldSize);
                if (!filter->setDepthPlane(*tile, shading, k, depthScale))
                    return nullptr;
                return filter;
            });
        SxHeld<SxImageRgbaBytes> resized;
        const SxImageRgbaBytes* mask = ok ? maskAtImageSize(*accumulator, *image, resized) : nullptr;
        // A failed light ends the loop through ok, and the partly built result and layer are
        // dropped.
        ok = mask != nullptr;
        if (ok)
            layOverShadow(layered ? *layer : *result, *mask, shadowColourOf(light));
    }
    if (!ok)
    {
        logGpuFailure("renderDropShadowGpu: the shadow could not be drawn; the image is left unchanged");
        return false;
    }
    // The layer now holds the shadows with the first light's on top; the image goes over them
    // once, so its soft edges are not blended again for each light.
    if (layered)
        layOver(*result, [&](int x, int y) { return layer->getPixel(x, y); });
    image->copyPixelsFrom(result.get());
    return true;
}
