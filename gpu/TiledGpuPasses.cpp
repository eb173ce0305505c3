/*
 * Runs GPU filters over pictures larger than one texture may be, by cutting them into tiles and
 * pasting the results back. runTiledFilterChain picks a tile edge from the GL limit and the
 * margin, then forEachTile walks the grid and calls a drawer that uploads, filters, reads back and
 * stores one tile. Rectangles have inclusive edges throughout, so a width is right - left + 1. A
 * failed tile stops the walk, and the picture is then put back as it was. createClearedFramebuffer
 * stands apart and prepares an empty render target.
 */
#include "gpu/TiledGpuPasses.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "gpu/GLTextures.h"
#include "gpu/GPUImageFilter.h"
#include "gpu/GPUImageOpenGLESContext.h"
#include "gpu/GPUImageRawDataInput.h"
#include "gpu/GPULog.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
using ImageHolder = SxHeld<SxImageRgbaBytes>;

SxFloatRect rectOf(int left, int top, int right, int bottom)
{
    return SxFloatRect(float(left), float(top), float(right), float(bottom));
}
} // namespace

void getTileCounts(SxStrokePoint size, int tile, int& columns, int& rows)
{
    // Rounded up so that a partial tile at the edge is counted: 2500 pixels in tiles of 1000 make
    // 3. An empty size makes none; tile must be above 0.
    columns = static_cast<int>(std::ceil(size.x / static_cast<float>(tile)));
    rows = static_cast<int>(std::ceil(size.y / static_cast<float>(tile)));
}

SxFloatRect& getTileRect(SxFloatRect& rect, SxStrokePoint size, int tile, int column, int row)
{
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // The last column and row stop at the picture's edge: with width 2500 and tile 1000, column 2
    // spans 2000 to 2499.
    rect = rectOf(tile * column, tile * row, std::min(tile * (column + 1) - 1, width - 1),
                  std::min(tile * (row + 1) - 1, height - 1));
    return rect;
}

SxFloatRect& getTileRectWithMargin(SxFloatRect& rect, SxStrokePoint size, int tile, int column, int row,
                                   int margin, SxFloatRect& margins)
{
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // The margin is cut off at the picture's borders. With width 2500, tile 1000 and margin 50,
    // column 0 spans 0 to 1049, column 1 spans 950 to 2049 and column 2 spans 1950 to 2499.
    const int left = std::max(tile * column - margin, 0);
    const int top = std::max(tile * row - margin, 0);
    const int right = std::min(tile * (column + 1) - 1 + margin, width - 1);
    const int bottom = std::min(tile * (row + 1) - 1 + margin, height - 1);

    SxFloatRect interior;
    getTileRect(interior, size, tile, column, row);
    // How much margin each side really got, for cutting it away later: in the same example 0 and
    // 50 for column 0, 50 and 50 for column 1, 50 and 0 for column 2.
    margins = SxFloatRect(interior.left - float(left), interior.top - float(top), float(right) - interior.right,
                          float(bottom) - interior.bottom);
    rect = rectOf(left, top, right, bottom);
    return rect;
}

// Goes down each column in turn and stops at the first tile whose drawer returns false. A size
// without tiles counts as success.
bool forEachTile(SxStrokePoint size, int tile, int margin, const TileDrawer& drawTile)
{
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
        {
            SxFloatRect rect, margins(0.0f, 0.0f, 0.0f, 0.0f);
            if (margin > 0)
                getTileRectWithMargin(rect, size, tile, column, row, margin, margins);
            else
                getTileRect(rect, size, tile, column, row);
            const int width = static_cast<int>(rect.right - rect.left) + 1;
            const int height = static_cast<int>(rect.bottom - rect.top) + 1;
            if (!drawTile(rect, width, height, margins))
                return false;
        }
    return true;
}

int getTileEdge(int tileLimit)
{
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    if (maximum <= 0)
        return 0;
    // Stays 5% under the GL limit and at most 2000: a limit of 4096 gives 2000, one of 2048 gives
    // 1945, each then held to tileLimit.
    return std::min(static_cast<int>(std::min(2000.0f, static_cast<float>(maximum) * 0.95f)), tileLimit);
}

int capTileEdge(int wanted, int margin, int maxTextureSize)
{
    int tile = std::min(wanted, maxTextureSize);
    // With wanted 2000, margin 200 and a limit of 2048, 2400 is too much, so the tile shrinks to
    // 1648. The floor stops a wide margin from using up the tile; tile and margins then fit only
    // while the margin is at most half of the limit less minimumTileEdge, the bound
    // clampTileMargin applies.
    if (tile + 2 * margin > maxTextureSize)
        tile = std::max(maxTextureSize - 2 * margin, minimumTileEdge);
    // The floor above must not make a tile larger than was asked for.
    return std::min(tile, std::max(wanted, 1));
}

int clampTileMargin(double reach, int maxTextureSize)
{
    const double most = std::max(0.0, (static_cast<double>(maxTextureSize) - minimumTileEdge) * 0.5);
    // Written as a negation so that NaN also gives 0. An infinite reach is cut to the largest
    // margin before the cast.
    if (!(reach > 0.0))
        return 0;
    return static_cast<int>(std::min(reach, most));
}

bool runTiledFilterChain(SxImageRgbaBytes* image, GPUImageOutput* firstFilter, GPUImageOutput* lastFilter,
                         float margin, int tileLimit, const TileStart& beforeTile)
{
    if (image == nullptr || firstFilter == nullptr || lastFilter == nullptr)
        return false;
    if (image->getWidth() <= 0 || image->getHeight() <= 0 || image->getData() == nullptr)
        return true; // no tiles: nothing to do

    // Must be current before the texture limit is asked for and stay so until the last tile is
    // read back.
    const ScopedGpuContext context;
    if (!context.isCurrent())
        return false;

    // A tile with its margins never outgrows the GL limit.
    const int maximum = GPUImageOpenGLESContext::getMaxTextureSize();
    // (Converted only once it is known to fit an int: NaN and huge margins too.)
    const int marginPixels = margin > 0.0f ? static_cast<int>(std::min<double>(margin, maximum)) : 0;
    const int tile = capTileEdge(getTileEdge(tileLimit), marginPixels, maximum);
    // A GL limit that could not be read arrives here as an edge of 0 or less; going on would
    // divide by it.
    if (tile < 1)
    {
        logGpuFailure("runTiledFilterChain: no usable tile size");
        return false;
    }
    const SxStrokePoint size(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight()));
    int columns = 0, rows = 0;
    getTileCounts(size, tile, columns, rows);

    // With several tiles every tile reads the untouched picture, not tiles
    // already written back; the copy also restores the image after a failure.
    const bool tiled = columns > 1 || rows > 1;
    ImageHolder source(tiled ? image->clone() : nullptr);
    const SxImageRgbaBytes* from = tiled ? source.get() : image;

    const bool withMargin = marginPixels > 0;
    const bool ok = forEachTile(
        size, tile, marginPixels,
        [&](const SxFloatRect& rect, int tileWidth, int tileHeight, const SxFloatRect& margins) {
            // Each tile gets its own input, while the filters of the chain are reused from tile to
            // tile.
            auto input = std::make_unique<GPUImageRawDataInput>();
            bool drawn = false;
            {
                // The inner block frees the cut-out as soon as it is uploaded, so it does not take
                // up memory while the filters run.
                ImageHolder cut;
                if (tiled)
                {
                    cut.reset(new SxImageRgbaBytes(tileWidth, tileHeight));
                    cut->copyRectRowsFrom(from, rect, SxStrokePoint(0.0f, 0.0f));
                }
                const SxImageRgbaBytes* pixels = tiled ? cut.get() : from;
                drawn = input->uploadBytes(pixels->getData(), SxStrokePoint(static_cast<float>(tileWidth),
                                                                            static_cast<float>(tileHeight)));
            }

            if (drawn)
            {
                // Called after the upload but before any filter runs, so settings that depend on
                // the tile's place can still be changed.
                if (beforeTile)
                    beforeTile(rect);
                input->addTarget(firstFilter);
                input->processData();
                int stride = 0;
                const std::uint8_t* buffer = lastFilter->readPixelsToNewBuffer(stride);
                // Rows may be padded, so a longer stride is accepted and passed on; a shorter one
                // could not hold a row of four-byte pixels.
                drawn = buffer != nullptr && stride >= tileWidth * 4;
                // Only the interior is stored. The margin was drawn to give filters that read
                // neighbouring pixels real ones at the tile's edge.
                if (drawn && withMargin)
                    image->copyTileInteriorFrom(buffer, stride, rect, margins);
                else if (drawn)
                    image->copyRectFromBuffer(buffer, stride, rect);
                lastFilter->freeReadPixelsBuffer();
            }
            // Reached after a failed upload or read as well, so the input is cleaned up for every
            // tile.
            input->cleanUp();
            return drawn;
        });

    if (!ok)
    {
        logGpuFailure("runTiledFilterChain: the filter chain produced no picture; the image is left unchanged");
        // A single tile needs no restoring: its pixels are written only after the read has
        // succeeded.
        if (tiled)
            image->copyPixelsFrom(source.get());
    }
    return ok;
}

bool createClearedFramebuffer(GLuint& framebuffer, GLuint& texture, float width, float height)
{
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // Empties errors left by earlier calls, so that those collected below belong to this
    // framebuffer.
    takeGlErrors();
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    texture = createLinearClampedTexture(w, h, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // A texture made without data has undefined content, so it must be cleared before anything is
    // blended onto it.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    const juce::String errors = takeGlErrors();
    // Binds framebuffer 0, not the one bound before the call, so a caller must bind its target
    // again. Both new names stay with the caller, whatever the result.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Both tests are needed, since a GL error can be pending even when the status reads complete.
    if (status == GL_FRAMEBUFFER_COMPLETE && errors.isEmpty())
        return true;
    logGpuFailure("createClearedFramebuffer: the " + juce::String(w) + " x " + juce::String(h)
                  + " framebuffer is not usable (status 0x" + juce::String::toHexString(static_cast<int>(status))
                  + (errors.isEmpty() ? juce::String() : ", GL " + errors) + ")");
    return false;
}
