/*
 * Smooths an image along the directions of a structure tensor field, tile by tile on the GPU. The
 * public passes check their input, take a context, and choose a margin from the amplitude and
 * precision and, apart from streamlineSmoothGpu and the single tile pass, also a tensor field of
 * the image's size. runStreamlineTiles then cuts each tile and its block of the tensor image, lets
 * a draw callback run the filter, and writes back the interior. Tiles are cut from a clone because
 * the image is overwritten as the work goes on; the same clone restores it after a failure.
 */
#include "gpu/passes/StreamlinePasses.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "gpu/filters/GPUImageAnisotropicFilters.h"
#include "gpu/passes/GpuPassSteps.h"
#include "gpu/passes/GpuTileRules.h"
#include "foundation/SxAppServices.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxRgbaPixel.h"
#include "image/SxTensorField.h"

// How many pixels a walk may read to either side, used as the least tile margin. Amplitude 50 and
// precision 2 give a length of sqrt(100) x 2 = 20, so the reach is 2 x 20 + 1 = 41.
double streamlineReach(float amplitude, float precision)
{
    const double length = std::sqrt(2.0 * std::max(0.0, static_cast<double>(amplitude))) * std::fabs(precision);
    // The length counts as at least 1, so the reach never drops below 3. A negative amplitude
    // counts as 0 and a length that is not finite is replaced by 0, which keeps NaN and infinity
    // out of the conversion to an integer margin.
    return 2.0 * std::max(std::isfinite(length) ? std::ceil(length) : 0.0, 1.0) + 1.0;
}

// Packs the three tensor values of each position into the last three components of a float pixel,
// with 0 in the first, so that a filter can take the field as an image.
void tensorFieldToImage(const SxTensorField& field, SxImageRgbaFloat& image)
{
    // With differing sizes the image is left as it was and nothing is reported, so the caller must
    // create it at the field's size.
    if (image.getWidth() != field.getWidth() || image.getHeight() != field.getHeight())
        return;
    SxRgbaFloatPixel* pixels = image.getData();
    for (int y = 0; y < field.getHeight(); ++y)
        for (int x = 0; x < field.getWidth(); ++x)
            pixels[x + static_cast<long>(y) * field.getWidth()] = {0.0f, field.a(x, y), field.b(x, y), field.c(x, y)};
}

namespace
{
// Sets up a filter on one tile's tensor field and cut source (the walk's
// strength in its alpha), draws it and hands the rows to take.
using StreamlineTileDraw =
    std::function<bool(const SxImageRgbaFloat& field, const SxImageRgbaBytes& cut, const GpuReadBack& take)>;

// The tile frame of the streamline passes: each tile (or only the one at
// onlyColumn, onlyRow when that is not negative), with its margin, cut from an
// untouched copy of the image, the mask's values (when given) written into
// its alpha, its block of the tensor image (getTensorTileRect) beside it;
// drawn and written back without the margin. On failure the image is restored.
bool runStreamlineTiles(const char* name, SxImageRgbaBytes* image, const SxImageRgbaFloat& tensor,
                        const SxImageAlphaByte* mask, int tile, int margin, int onlyColumn, int onlyRow,
                        const StreamlineTileDraw& draw)
{
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    const SxStrokePoint tensorSize(static_cast<float>(tensor.getWidth()), static_cast<float>(tensor.getHeight()));
    // Every tile is cut from this copy. Cutting from the image would let a tile's margin pick up
    // pixels its neighbours have already smoothed, and seams would show.
    SxHeld<SxImageRgbaBytes> source(image->clone());
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);
    bool ok = true;
    for (int column = 0; ok && column < columns; ++column)
        for (int row = 0; ok && row < rows; ++row)
        {
            // A negative onlyColumn selects all tiles, whatever onlyRow holds. Otherwise both must
            // match, and a place outside the grid would draw nothing and still return true.
            if (onlyColumn >= 0 && (column != onlyColumn || row != onlyRow))
                continue;
            SxFloatRect rect, margins;
            getTileRectWithMargin(rect, size, tile, column, row, margin, margins);
            // The rect's right and bottom are inclusive, hence the + 1: from 359 to 840 is a tile
            // 482 wide.
            const int width = static_cast<int>(rect.right - rect.left) + 1;
            const int height = static_cast<int>(rect.bottom - rect.top) + 1;
            SxImageRgbaBytes cut(width, height);
            cut.copyRectRowsFrom(source.get(), rect, SxStrokePoint(0.0f, 0.0f));
            if (mask != nullptr)
                for (int y = 0; y < height; ++y)
                {
                    // The mask is read at the tile's place in the image, so it must have the
                    // image's size; maskFits sees to that before this runs. Without a mask the
                    // image's own alpha stays in the cut and acts as the strength.
                    const std::uint8_t* values =
                        mask->getRowPointer(static_cast<int>(rect.top) + y) + static_cast<int>(rect.left);
                    SxRgbaPixel* pixels = cut.getData() + static_cast<long>(y) * width;
                    for (int x = 0; x < width; ++x)
                        pixels[x].alpha = values[x];
                }
            // The tensor block is worked out from the same column, row and margin as the pixel
            // tile, so both cover the same part of the picture even when the tensor image has
            // another size.
            const SxFloatRect tensorRect = getTensorTileRect(size, tensorSize, tile, column, row, margin);
            SxImageRgbaFloat field(static_cast<int>(tensorRect.right - tensorRect.left) + 1,
                                   static_cast<int>(tensorRect.bottom - tensorRect.top) + 1);
            field.copyRectRowsFrom(&tensor, tensorRect, SxStrokePoint(0.0f, 0.0f));
            // The callback holds references to this tile's rect and margins, so draw must use it
            // before returning and may not keep it.
            ok = draw(field, cut, [&](const std::uint8_t* buffer, int stride) {
                image->copyTileInteriorFrom(buffer, stride, rect, margins);
            });
        }
    // Tiles drawn before the failure are already in the image, so all of it is copied back and the
    // caller never sees a half smoothed picture.
    if (!ok)
    {
        logGpuFailure(juce::String(name) + ": the smoothing could not be drawn; the image is left unchanged");
        image->copyPixelsFrom(source.get());
    }
    return ok;
}

// The multi-direction filter's draw: it adds its passes onto a transparent black input.
bool drawStreamlineTile(GPUImageAnisotropic& filter, const SxImageRgbaFloat& field, const SxImageRgbaBytes& cut,
                        const GpuReadBack& take, float amplitude, float step, float angleStep, float precision)
{
    // Loads this tile's tensors and settings before anything is drawn; a refusal ends the tile,
    // and runStreamlineTiles then restores the image.
    if (!filter.setup(&field, amplitude, step, angleStep, precision))
        return false;
    // The cut goes in as a separate source image, since the chain's regular input is taken up by
    // the black picture the passes add onto. The cut outlives this call, as runStreamlineTiles
    // owns it until the tile is done.
    filter.setSourceImage(cut.getData(), cut.getWidth(), cut.getHeight());
    const SxImageRgbaBytes black(cut.getWidth(), cut.getHeight());
    return runPixelsThrough(black.getData(), cut.getWidth(), cut.getHeight(), filter, filter, take);
}

// The tensor field of the image's size: the given field (resized, nearest
// neighbour, when of another size) or the structure tensors of the image's grey.
SxTensorField tensorFieldFor(const SxImageRgbaBytes& image, const SxTensorField* given)
{
    const int width = image.getWidth(), height = image.getHeight();
    // An empty field is treated like a missing one, so a caller may pass a default field to have
    // the tensors computed.
    if (given == nullptr || given->isEmpty())
    {
        const SxImageAlphaByte grey(image);
        return computeStructureTensors(&grey);
    }
    if (given->getWidth() == width && given->getHeight() == height)
        return *given;
    // Resizing brings a field of another size to one tensor per pixel, which is what
    // tensorFieldToImage needs to copy anything in runWholeStreamline.
    return resizedTensorField(*given, width, height);
}

// That field as a float image.
void tensorImageFor(const SxImageRgbaBytes& image, const SxTensorField* given, SxImageRgbaFloat& tensor)
{
    tensorFieldToImage(tensorFieldFor(image, given), tensor);
}

// Runs draw over every tile of the image, the margin and tile edge those of
// the smoothing of that amplitude and precision, the tensor field that of
// tensorFieldFor.
bool runWholeStreamline(const char* name, SxImageRgbaBytes* image, const SxTensorField* field,
                        const SxImageAlphaByte* mask, float amplitude, float precision, int maximum,
                        const StreamlineTileDraw& draw)
{
    const int width = image->getWidth(), height = image->getHeight();
    // The margin has to be settled first, because the tile edge is chosen with it in mind: tile
    // and margin together must fit the texture limit.
    const int margin = clampTileMargin(anisotropicBlurMargin(width, height, amplitude, precision), maximum);
    const int tile = gpuTileEdge(GpuTilePass::motionBlur, getProcessorCount(), maximum, margin);
    SxImageRgbaFloat tensor(width, height);
    // Computed from the image before any tile is written back, so the directions come from the
    // unsmoothed picture throughout.
    tensorImageFor(*image, field, tensor);
    return runStreamlineTiles(name, image, tensor, mask, tile, margin, -1, -1, draw);
}

// The checks every routine below starts with; false (logged) with result
// false for a mask of another size.
bool maskFits(const char* name, const SxImageRgbaBytes& image, const SxImageAlphaByte* mask)
{
    // A missing mask passes, as the mask is optional here; anisotropicBlurTileGpu, which needs
    // one, tests for null itself.
    if (mask == nullptr || (mask->getWidth() == image.getWidth() && mask->getHeight() == image.getHeight()))
        return true;
    logGpuFailure(juce::String(name) + ": the mask is not of the image's size");
    return false;
}
} // namespace

// The larger of a share of the image's longer side and the walk's reach. At amplitude 50 and
// precision 2 the reach is 41: a side of 1024 gives max(25, 41) = 41, one of 2048 gives max(50,
// 41) = 50.
int anisotropicBlurMargin(int width, int height, float amplitude, float precision)
{
    const double scale = static_cast<double>(std::max(width, height)) / 1024.0;
    return static_cast<int>(std::max(std::trunc(25.0 * scale), streamlineReach(amplitude, precision)));
}

// Maps a tile of the image to the block of the tensor image under it, edges inclusive. For an
// image 1000 wide, tile 400 and margin 41, column 1 covers 359 to 840 in a tensor image of that
// width. In one 500 wide the ratio is 0.5, the edge 200 and the margin 20, so it covers 180 to
// 419.
SxFloatRect getTensorTileRect(SxStrokePoint imageSize, SxStrokePoint tensorSize, int tile, int column, int row,
                              double margin)
{
    const auto span = [&](double imageLength, double tensorLength, int index, float& first, float& last) {
        // An image length of 0 gives ratio 0 instead of a division by zero, and count and edge are
        // held to at least 1 so that the clamps below have valid bounds.
        const double ratio = imageLength > 0.0 ? tensorLength / imageLength : 0.0;
        const double count = std::max(tensorLength, 1.0);
        const double edge = std::max(1.0, std::trunc(tile * ratio));
        const double grow = std::clamp(std::trunc(margin * ratio), 0.0, count);
        const double from = std::clamp(edge * index - grow, 0.0, count - 1.0);
        // The lower bound is from, so the block holds at least one value on each axis even when
        // the tile lies past the end of a small tensor image.
        const double to = std::clamp(edge * (index + 1) - 1.0 + grow, from, count - 1.0);
        first = static_cast<float>(from);
        last = static_cast<float>(to);
    };
    SxFloatRect rect;
    span(imageSize.x, tensorSize.x, column, rect.left, rect.right);
    span(imageSize.y, tensorSize.y, row, rect.top, rect.bottom);
    return rect;
}

bool streamlineSmoothGpu(SxImageRgbaBytes* image, const SxImageRgbaFloat* tensor, float amplitude, float angleStep,
                         float precision)
{
    if (bool result; !passHasWork(image, result))
        return result;
    // Unlike the other passes, this one neither computes nor resizes a field: the caller must
    // bring one with exactly one tensor per pixel.
    if (tensor == nullptr || tensor->getWidth() != image->getWidth() || tensor->getHeight() != image->getHeight())
    {
        logGpuFailure("streamlineSmoothGpu: the tensor field is missing or not the image's size");
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // Only the walk's reach counts here, without the share of the image's size that
    // anisotropicBlurMargin adds.
    const int margin = clampTileMargin(streamlineReach(amplitude, precision), maximum);
    const int tile = gpuTileEdge(GpuTilePass::unsharp, getProcessorCount(), maximum, margin);
    if (tile < 1)
    {
        logGpuFailure("streamlineSmoothGpu: no usable tile size");
        return false;
    }
    // One filter serves all tiles and is set up anew for each, so it is cleaned up once, after the
    // last tile and while the context is still held.
    GPUImageAnisotropic filter;
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    const bool ok = runStreamlineTiles("streamlineSmoothGpu", image, *tensor, nullptr, tile, margin, -1, -1,
                                       [&](const SxImageRgbaFloat& field, const SxImageRgbaBytes& cut,
                                           const GpuReadBack& take) {
        // The step is fixed at 1 and no mask is passed, so the image's own alpha steers the
        // strength.
        return drawStreamlineTile(filter, field, cut, take, amplitude, 1.0f, angleStep, precision);
    });
    filter.cleanUp();
    return ok;
}

bool anisotropicBlurGpu(SxImageRgbaBytes* image, float amplitude, float step, float angleStep, float precision,
                        const SxTensorField* field, const SxImageAlphaByte* mask)
{
    if (bool result; !passHasWork(image, result))
        return result;
    // Nothing would be smoothed, so this succeeds before the mask is checked; even a mask of the
    // wrong size passes here.
    if (amplitude == 0.0f)
        return true;
    if (!maskFits("anisotropicBlurGpu", *image, mask))
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    if (maximum < 2000)
    {
        // Too small a texture limit for the GPU's tiles: the same smoothing
        // on the CPU, without the mask.
        const SxTensorField used = tensorFieldFor(*image, field);
        // The CPU path takes the same field as the tiles would, through tensorFieldFor, so a
        // missing or differently sized field is handled alike on both paths.
        image->smoothAnisotropic(amplitude, step, angleStep, precision, &used, nullptr);
        return true;
    }
    GPUImageAnisotropic filter;
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    const bool ok = runWholeStreamline("anisotropicBlurGpu", image, field, mask, amplitude, precision, maximum,
                                       [&](const SxImageRgbaFloat& tileField, const SxImageRgbaBytes& cut,
                                           const GpuReadBack& take) {
        return drawStreamlineTile(filter, tileField, cut, take, amplitude, step, angleStep, precision);
    });
    filter.cleanUp();
    return ok;
}

bool anisotropicBlurSinglePassGpu(SxImageRgbaBytes* image, float amplitude, float step, float precision,
                                  const SxTensorField* field, const SxImageAlphaByte* mask, float startAngle)
{
    if (bool result; !passHasWork(image, result))
        return result;
    if (!maskFits("anisotropicBlurSinglePassGpu", *image, mask))
        return false;
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    GPUImageAnisotropicSinglePass filter;
    const bool ok = runWholeStreamline("anisotropicBlurSinglePassGpu", image, field, mask, amplitude, precision,
                                       GPUImageOpenGLESContext::getMaxTextureSize(), [&](const SxImageRgbaFloat& tileField, const SxImageRgbaBytes& cut,
                                           const GpuReadBack& take) {
        // The start angle takes the place of the angle step, as this filter walks in one direction
        // only. The filter is set up again for every tile because the tensors change.
        if (!filter.setup(&tileField, amplitude, step, precision, startAngle))
            return false;
        // The cut itself is the chain's input here, not a black picture with the source at its
        // side as in drawStreamlineTile.
        return runPixelsThrough(cut.getData(), cut.getWidth(), cut.getHeight(), filter, filter, take);
    });
    filter.cleanUp();
    return ok;
}

// Draws a single tile of the grid that the given tile edge lays over the image and leaves the
// other tiles alone. The tensor image may have any size above 0, and the column and row come as
// pointers that must not be null.
bool anisotropicBlurTileGpu(SxImageRgbaBytes* image, float amplitude, float step, float angleStep, float precision,
                            const SxImageRgbaFloat* tensor, const SxImageAlphaByte* mask, const int* column,
                            const int* row, int tile)
{
    if (bool result; !passHasWork(image, result))
        return result;
    const char* name = "anisotropicBlurTileGpu";
    if (mask == nullptr || tensor == nullptr || tensor->getWidth() <= 0 || tensor->getHeight() <= 0
        || column == nullptr || row == nullptr || tile < 1)
    {
        logGpuFailure(juce::String(name) + ": a mask, a tensor image, the tile's place and its edge are needed");
        return false;
    }
    if (!maskFits(name, *image, mask))
        return false;
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);
    // This test must come before runStreamlineTiles, where a negative column would mean all tiles
    // and a place beyond the grid would count as success without drawing. An image 1000 wide with
    // tile 400 has columns 0 to 2.
    if (*column < 0 || *row < 0 || *column >= columns || *row >= rows)
    {
        logGpuFailure(juce::String(name) + ": the tile is outside the grid");
        return false;
    }
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    // The same margin formula as for the whole image, so a tile drawn alone reads as far around
    // itself as anisotropicBlurGpu would with these settings.
    const int margin = clampTileMargin(
        anisotropicBlurMargin(image->getWidth(), image->getHeight(), amplitude, precision),
        GPUImageOpenGLESContext::getMaxTextureSize());
    GPUImageAnisotropic filter;
    filter.useProgramCache = true;
    filter.verifyCachedProgram = true;
    const bool ok = runStreamlineTiles(name, image, *tensor, mask, tile, margin, *column, *row,
                                       [&](const SxImageRgbaFloat& tileField, const SxImageRgbaBytes& cut,
                                           const GpuReadBack& take) {
        return drawStreamlineTile(filter, tileField, cut, take, amplitude, step, angleStep, precision);
    });
    filter.cleanUp();
    return ok;
}
