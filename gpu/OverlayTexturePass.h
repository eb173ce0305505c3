#pragma once

#include <functional>
#include <memory>

class GPUImageComposite;
class SxImageAlphaByte;
class SxImageRgbaBytes;

// Lays texture over image with the overlay blend at the given strength, in
// place, on the GPU. The texture is stretched over the whole image, each axis
// by its own ratio, whatever the two sizes; the image's alpha is kept.
// Images up to 2000 pixels a side (less when the GL limit is lower) take one
// draw; larger ones are drawn tile by tile without margins (the blend reads
// one texel of each input per pixel), each tile with the texture's matching
// part.
//
// The caller holds the GPU render lock (ScopedGpuRender). Returns false
// (logged) when the GPU could not do the work; the image is then as it was.
// An image with no pixels is left alone (true).
bool applyOverlayTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength);

// The tiled run behind the texture passes: texture blended into image in
// place by the composite that make returns (initialised, given the tile's cut
// of mask when there is one), stretched over the whole image each axis by its
// own ratio; tiles of tileEdge pixels without margins. A mask, when given,
// must have the image's size. False (logged under name) when the GPU could
// not do the work, the image then as it was.
using CompositeMaker = std::function<std::unique_ptr<GPUImageComposite>(const SxImageAlphaByte* maskTile)>;
bool applyCompositeTextureGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* texture, float strength, int tileEdge,
                              const CompositeMaker& make, const SxImageAlphaByte* mask, const char* name);
