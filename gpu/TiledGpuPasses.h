#pragma once

#include <functional>

#include <GLES2/gl2.h>

#include "foundation/SxGeometry.h"

class GPUImageFilter;
class GPUImageOutput;
class SxImageRgbaBytes;

// GPU passes over images in main memory that may be larger than the largest
// texture: the image is cut into a grid of square tiles (the last column and
// row cut at the border), each tile uploaded, grown by a margin of
// neighbouring pixels when the filter reads neighbours, run through the
// filters, read back, and only the tile's own pixels written into the image.
//
// Sizes are SxStrokePoint (x the width, y the height); tile rectangles are
// inclusive SxFloatRect values holding whole numbers; margins hold the number
// of columns and rows of margin actually included on each side.

// columns = ceiling(width / tile), rows = ceiling(height / tile).
void getTileCounts(SxStrokePoint size, int tile, int& columns, int& rows);

// The interior of one tile.
SxFloatRect& getTileRect(SxFloatRect& rect, SxStrokePoint size, int tile, int column, int row);

// The tile grown by margin on each side and clamped to the image, with the
// margins actually included.
SxFloatRect& getTileRectWithMargin(SxFloatRect& rect, SxStrokePoint size, int tile, int column, int row,
                                   int margin, SxFloatRect& margins);

// Walks the tiles of an image of the given size, column by column, handing
// drawTile each tile's rectangle, its width and height, and the margins it
// includes (the tile grown by margin on each side and clamped to the image;
// margins all 0 without one), until drawTile returns false. True when every
// tile was drawn.
using TileDrawer = std::function<bool(const SxFloatRect& rect, int width, int height, const SxFloatRect& margins)>;
bool forEachTile(SxStrokePoint size, int tile, int margin, const TileDrawer& drawTile);

// The edge of the tiles a pass uses: min(2000, 0.95 x the largest texture),
// lowered to tileLimit. 0 when there is no GL context.
int getTileEdge(int tileLimit);

// The smallest tile edge a pass lowers its tiles to.
constexpr int minimumTileEdge = 64;

// A pass's tile edge within the GL limit: wanted, lowered to maxTextureSize,
// and lowered further so that the tile with margin on each side fits in
// maxTextureSize, but not below minimumTileEdge (nor above wanted).
int capTileEdge(int wanted, int margin, int maxTextureSize);

// The margin a pass reading reach pixels around each pixel uploads: reach
// rounded down, clamped to 0 and to what a tile of minimumTileEdge leaves of
// maxTextureSize on each side, before the conversion (huge or NaN reaches
// never overflow).
int clampTileMargin(double reach, int maxTextureSize);

// Runs a prepared filter chain over the image in place: firstFilter receives
// each uploaded tile, lastFilter is read back (they may be the same filter or
// filter group). A margin above 0 uploads int(margin) neighbouring pixels
// around each tile (no more than the GL limit); the tile is lowered so that
// it fits the GL limit with them where it can (capTileEdge).
// The caller creates, configures, cleans up and deletes the filters.
// beforeTile, when given, is called with each tile's rectangle (margin
// included, in image pixels) before the tile is drawn: passes whose shaders
// work in whole-image positions set their tile's origin there.
// Returns false (logged) when the GPU could not do the work; the image is then
// left as it was.
using TileStart = std::function<void(const SxFloatRect& rect)>;
bool runTiledFilterChain(SxImageRgbaBytes* image, GPUImageOutput* firstFilter, GPUImageOutput* lastFilter,
                         float margin, int tileLimit, const TileStart& beforeTile = {});

// A framebuffer with a width x height texture attached, cleared to
// transparent black; framebuffer 0 is bound afterwards. False (logged, names
// still returned for deletion) when the framebuffer is not complete.
bool createClearedFramebuffer(GLuint& framebuffer, GLuint& texture, float width, float height);
