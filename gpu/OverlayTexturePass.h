#pragma once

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
