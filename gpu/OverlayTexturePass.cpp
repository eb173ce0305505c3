/*
 * Blends a texture over an image by uploading the image's pixels, drawing them through a composite
 * filter and reading the result back into the same image. applyOverlayTextureGpu supplies the
 * overlay filter and a tile limit to applyCompositeTextureGpu, which does the checks and chooses
 * between one draw and a run of tiles. For each tile, texturePartFor works out which texels to cut
 * and where the tile lies in that cut, and drawComposite does the GL work. A copy taken before the
 * first tile restores the picture if one fails.
 */
#include "gpu/OverlayTexturePass.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageOverlay.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPULog.h"
#include "gpu/TiledGpuPasses.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
using ImageHolder = SxHeld<SxImageRgbaBytes>;

SxStrokePoint sizeOf(const SxImageRgbaBytes& image)
{
    return SxStrokePoint(static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
}

// The texture's part under an image rectangle: the texels it covers, each
// axis mapped by its own ratio, with one texel more on each side for the
// filtering (kept inside the texture); and where in that part the rectangle's
// own stretch of texture lies, as texture coordinates of the part.
struct TexturePart
{
    // Inclusive texel bounds: right and bottom name the last texel, so a width is right - left +
    // 1.
    SxFloatRect texels;
    SxStrokePoint origin, extent;
};

TexturePart texturePartFor(const SxFloatRect& rect, SxStrokePoint imageSize, SxStrokePoint textureSize)
{
    const float w = imageSize.x, h = imageSize.y, tw = textureSize.x, th = textureSize.y;
    // rect.right is the last pixel, inclusive, hence the + 1. For a 4000 pixel wide image, a 1000
    // texel wide texture and a tile from 2000 to 3999, fromX is 500 and toX is 1000.
    const float fromX = rect.left / w * tw, toX = (rect.right + 1.0f) / w * tw;
    const float fromY = rect.top / h * th, toY = (rect.bottom + 1.0f) / h * th;
    // Continuing that example, left is 499 and right is 1000 clamped to 999, so the part is 501
    // texels wide; origin.x becomes 1/501 and extent.x 500/501.
    const int left = std::clamp(static_cast<int>(std::floor(fromX)) - 1, 0, static_cast<int>(tw) - 1);
    const int right = std::clamp(static_cast<int>(std::ceil(toX)), left, static_cast<int>(tw) - 1);
    const int top = std::clamp(static_cast<int>(std::floor(fromY)) - 1, 0, static_cast<int>(th) - 1);
    const int bottom = std::clamp(static_cast<int>(std::ceil(toY)), top, static_cast<int>(th) - 1);
    const float partWidth = float(right - left + 1), partHeight = float(bottom - top + 1);
    return {SxFloatRect(float(left), float(top), float(right), float(bottom)),
            SxStrokePoint((fromX - float(left)) / partWidth, (fromY - float(top)) / partHeight),
            SxStrokePoint((toX - fromX) / partWidth, (toY - fromY) / partHeight)};
}

// One composite draw of pixels (read back into out, which may be pixels
// itself) with the given region of source stretched over it.
bool drawComposite(const SxImageRgbaBytes& pixels, const SxImageRgbaBytes& source, SxStrokePoint origin,
                   SxStrokePoint extent, float strength, SxImageRgbaBytes& out, const CompositeMaker& make,
                   const SxImageAlphaByte* maskTile)
{
    auto input = std::make_unique<GPUImageRawDataInput>();
    std::unique_ptr<GPUImageComposite> composite = make(maskTile);
    // When make returns null the upload is skipped, and the clean-up below still runs for the
    // input.
    bool ok = composite != nullptr && input->uploadBytes(pixels.getData(), sizeOf(pixels));
    if (ok)
    {
        composite->setSrcImage(&source);
        composite->setSrcRegion(origin, extent);
        composite->setStrength(strength);
        input->addTarget(composite.get());
        input->processData();
        ok = composite->readPixelsIntoImage(&out);
    }
    input->cleanUp();
    if (composite != nullptr)
        composite->cleanUp();
    return ok;
}
} // namespace

bool applyOverlayTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength)
{
    // Opened here already because the texture size limit is asked for before the shared run opens
    // its own context.
    const ScopedGpuContext context;
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    return applyCompositeTextureGpu(
        image, texture, strength, static_cast<int>(std::min(2000.0f, static_cast<float>(maximum))),
        [](const SxImageAlphaByte*) {
            auto overlay = std::make_unique<GPUImageOverlay>();
            overlay->useProgramCache = true;
            overlay->init();
            return std::unique_ptr<GPUImageComposite>(std::move(overlay));
        },
        nullptr, "applyOverlayTextureGpu");
}

bool applyCompositeTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength, int tile,
                              const CompositeMaker& make, const SxImageAlphaByte* mask, const char* name)
{
    const juce::String pass(name);
    // Tested before the texture, so an empty image counts as done even when the texture is
    // missing.
    if (image == nullptr || image->getData() == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return true;
    if (texture == nullptr || texture->getData() == nullptr || texture->getWidth() <= 0 || texture->getHeight() <= 0)
    {
        logGpuFailure(pass + ": no texture to blend into the image");
        return false;
    }
    // The tiles cut the mask with the image's own rectangles, so the two must match pixel for
    // pixel.
    if (mask != nullptr && (mask->getWidth() != image->getWidth() || mask->getHeight() != image->getHeight()))
    {
        logGpuFailure(pass + ": the mask is not of the image's size");
        return false;
    }

    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;
    if (tile < 1)
        return false;

    const SxStrokePoint size = sizeOf(*image), textureSize = sizeOf(*texture);
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);
    // The whole texture is stretched over the image here: origin 0, extent 1, with no copies cut.
    if (columns == 1 && rows == 1)
        return drawComposite(*image, *texture, SxStrokePoint(0.0f, 0.0f), SxStrokePoint(1.0f, 1.0f), strength, *image,
                             make, mask);

    // Tiles are written back as they are done; a failure puts the picture back.
    ImageHolder before(image->clone());
    // With a margin of 0 no tile reads pixels that another has written, so the tiles can be cut
    // from image itself while it changes.
    const bool ok = forEachTile(size, tile, 0, [&](const SxFloatRect& rect, int width, int height, const SxFloatRect&) {
        ImageHolder pixels(new SxImageRgbaBytes(width, height));
        pixels->copyRectRowsFrom(image, rect, SxStrokePoint(0.0f, 0.0f));

        const TexturePart part = texturePartFor(rect, size, textureSize);
        ImageHolder source(new SxImageRgbaBytes(static_cast<int>(part.texels.right - part.texels.left) + 1,
                                                static_cast<int>(part.texels.bottom - part.texels.top) + 1));
        source->copyRectFrom(texture, part.texels, SxStrokePoint(0.0f, 0.0f));

        // Stays empty without a mask, so make receives null; otherwise it must live until the tile
        // is drawn.
        SxHeld<SxImageAlphaByte> maskTile;
        if (mask != nullptr)
        {
            maskTile.reset(new SxImageAlphaByte(width, height));
            SxFloatRect from = rect;
            maskTile->copyRectFrom(mask, from, SxStrokePoint(0.0f, 0.0f));
        }

        if (!drawComposite(*pixels, *source, part.origin, part.extent, strength, *pixels, make, maskTile.get()))
            return false;
        image->copyRectFrom(pixels.get(), SxFloatRect::ofImage(width, height), SxStrokePoint(rect.left, rect.top));
        return true;
    });
    if (!ok)
    {
        logGpuFailure(pass + ": a tile could not be drawn; the image is left unchanged");
        image->copyPixelsFrom(before.get());
    }
    return ok;
}
