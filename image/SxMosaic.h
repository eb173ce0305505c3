#pragma once

#include <cstdint>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The mosaic tile filter: a regular grid of tiles over the image, each grid
// vertex pulled to the strongest edge near it (image/SxMosaicGradients.h),
// each tile filled with the average colour of the pixels it covers (split in
// two along a strong edge that crosses it), shrunk toward its centre to leave
// grout lines; an optional mask receives the tiles' coverage.
//
// Random numbers come from randomFloatForPoint (counter, 0) with a counter
// that starts at the call's seed, so a call repeats its bytes for a seed.
// The drawing reseeds the shared generator: calls must not overlap with
// other users of it.

// Everything that shapes a mosaic. renderMosaicTiles sets the fields marked
// "driver" from its arguments and keeps the defaults of the others.
struct SxMosaicParameters
{
    float tileSize = 15.0f;      // driver: the size argument, at least 4
    float tileHeight = 4.0f;     // depth of the edge lighting of image-coloured tiles
    float tileSpacing = 1.0f;    // driver
    float tileNeatness = 0.65f;  // driver: 1 keeps the grid regular
    bool allowSplit = true;
    float lightDirection = 135.0f; // degrees
    float colourVariation = 0.0f;  // driver: 0; the share of tiles whose colour is varied
    bool antialiasing = false;     // driver: off; 3 x 3 samples a pixel
    bool colourAveraging = true;   // flat average colours, else the image lit at the tile edges
    int tileType = 0;              // driver: 0 squares; 1 hexagons, 2 octagons, 3 triangles
    bool roughSurface = false;
    bool blackTiles = true;        // driver: tiles opaque black instead of their colour
};

// The parameters the driver uses for these arguments.
SxMosaicParameters makeMosaicParameters(int tileSize, int tileSpacing, float tileNeatness, bool blackTiles);

// How far tiles shrink toward their centres: 0.5 when the spacing is more
// than half the tile size, else 1 - spacing / size.
float mosaicTileScale(const SxMosaicParameters& parameters);

// The mosaic of image in place; a given mask is cleared and receives 255
// inside every tile (it need not be the image's size: the area both share).
// An image without pixels is left as it is.
void renderMosaicTiles(SxImageRgbaBytes& image, SxImageAlphaByte* mask, int tileSize, int tileSpacing,
                       float tileNeatness, bool blackTiles, int seed = 0);

// The same with every parameter given.
void renderMosaic(SxImageRgbaBytes& image, SxImageAlphaByte* mask, const SxMosaicParameters& parameters,
                  int seed = 0);
