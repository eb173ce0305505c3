#pragma once

#include <cstdint>
#include <vector>

#include "foundation/SxSmartPtr.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;

// The two watercolour passes. A region image labels every pixel with the
// 1-based index of its colour in a list of colour words (SxRgbaPixel::toWord:
// alpha in the low byte, then red, green, blue); colour i has the identifier
// i + 1. Both passes work in tiles of watercolourTileEdge pixels with a margin
// of 150, hold the GPU render lock themselves and keep their programs (and
// the region maps' noise) until stopGpuRendering.

// The tile edge of both passes for that GL limit: min(3000, (limit - 300) x 0.95).
int watercolourTileEdge(int maxTextureSize);

// The region maps of a region image (labels in its alpha bytes), each of its
// size: brightness (the perceived brightness of each region's colour over its
// roughened region, and over the whole region for colours that are very
// light or very dark, as spread sets), colour identifier (over the same area
// as the brightness), and edge brightness (the brightness over every region
// as labelled and a second, wider roughened region). Unmarked pixels hold 255,
// 0 and 0. The roughening reads blurRadius and, through the size factor
// E = max side / 1024 x sizeFactor, a second blur of E x 1.75 (narrowEdges) or
// E x 2.75 and three noise fields kept for the image's size and E.
// False (logged) when the GPU could not do the work; the outputs then null.
bool buildRegionEdgeMaps(SxHeld<SxImageAlphaByte>& outBrightness, SxHeld<SxImageAlphaByte>& outColorId,
                         SxHeld<SxImageAlphaByte>& outEdgeBrightness, const SxImageRgbaBytes& regions,
                         std::vector<std::uint32_t> colours, float blurRadius, float spread, float seed,
                         bool narrowEdges, float sizeFactor);

// The wet passes a colour gets among n colours: ceil(255 / n x 0.7 x
// (0.75 X + 0.25)) with X = wetness x 0.5, raised by 0.5 when wetMode is 1.
int wetPassesPerColour(int colourCount, float wetness, int wetMode);

// Paints the regions of buildRegionEdgeMaps's maps (the destination's size)
// into the destination, whose own pixels are not read: for each colour in
// turn a flat wash over its region, a darker rim inside its edge
// (outlineStrength) and wet passes that let the paint run along the tensor
// image's flow (any size, mapped per axis; wetness 0..2, sigmaAmount), on
// white. An empty list gives white. False (logged) when the maps do not fit
// or the GPU could not do the work; the destination then as it was.
bool renderWetRegionFill(SxImageRgbaBytes* destination, const SxImageRgbaBytes& tensorImage,
                         const SxImageAlphaByte& brightnessMap, const SxImageAlphaByte& colorIdMap,
                         const SxImageAlphaByte& edgeBrightnessMap, std::vector<std::uint32_t> colours,
                         float wetness, float sigmaAmount, float outlineStrength, int wetMode, float sizeFactor);
