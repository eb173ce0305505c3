#pragma once

#include <array>
#include <cstdint>
#include <functional>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Noise and repeated sampling passes over whole images, tile by tile
// (runTiledFilterChain). Their shaders work in whole-image pixel positions
// (each tile is told its origin), and every margin covers what the passes
// together read, so tiled results equal untiled ones; seeded work repeats.
// The caller holds the GPU render lock (ScopedGpuRender). Each returns false
// (logged) when the GPU could not do the work, the image then as it was; an
// image without pixels is left alone (true). Alpha forms run the colour pass
// on the mask as opaque grey and keep (red + green + blue) / 3.

// The alpha forms' frame: pass runs on the mask as opaque grey (an RGBA
// image), then the mask keeps (red + green + blue) / 3; a mask without values
// is left alone (true), none is false.
bool runOnGreyMask(SxImageAlphaByte* image, const std::function<bool(SxImageRgbaBytes*)>& pass);

// Fractal gradient noise over the permutation texture: seven octaves, the
// first of cells 16 x 0.325 x scale pixels, each next half as wide, weighted
// by noiseOctaveWeights(roughness), each shifted by whole cells hashed from
// the seed. The mask becomes 0.5 + the noise (held to 0..1); the colour form
// adds noise x strength to red, green and blue; the alternative form moves
// every pixel by two such noises (held to -1..1) x strength x 16 x 0.325 x
// scale pixels.
bool noiseRoughenGpu(SxImageAlphaByte* image, float scale, float roughness, float seed);
bool noiseRoughenGpu(SxImageRgbaBytes* image, float scale, float strength, float roughness, float seed);
bool noiseRoughenAltGpu(SxImageRgbaBytes* image, float scale, float strength, float roughness, float seed);

// The seed as the shaders take it: its whole part modulo 289 (their hashes
// work modulo 289 and stay exact in single precision only below 2^24).
float shaderSeed(float seed) noexcept;

// Octave weight k (1..7): p^(k-1) over the sum of the seven, p = 0.3 x
// roughness + 0.55.
std::array<float, 7> noiseOctaveWeights(float roughness) noexcept;

// The permutation texture's texel at row i, column j (0..255), red, green,
// blue, alpha: v = P[(P[i] + j) mod 256] of the improved-noise permutation,
// gradient g of v's low four bits as 64 g + 64, alpha v.
std::array<std::uint8_t, 4> permutationTexel(int row, int column) noexcept;

// The tile margin of the noise passes for an image of width x height:
// 2 x scale x longer side / 1024, raised (alternative form, alternative
// true) to the largest move plus one.
int noisePassMargin(int width, int height, float scale, float strength, bool alternative) noexcept;

// Frosted glass: each of passes passes (below 1: one) moves every pixel by
// up to diffuse whole pixels on each axis, hashed from its place in the
// image, the pass and the seed.
bool diffuseGpu(SxImageRgbaBytes* image, float diffuse, int passes, float seed);
bool diffuseGpu(SxImageAlphaByte* image, float diffuse, int passes, float seed);

// The 3 x 3 median of every channel, passes times (edges repeated): each
// pass equals medianFilterRgba of radius 1.
bool multiPass3x3Gpu(SxImageRgbaBytes* image, int passes);
bool multiPass3x3Gpu(SxImageAlphaByte* image, int passes);

// Gentle contrast, passes times: each pass moves red, green and blue (0..1) a
// tenth of the way to their smoothstep c^2 (3 - 2c); alpha kept.
bool multiPassGpu(SxImageRgbaBytes* image, int passes);
bool multiPassGpu(SxImageAlphaByte* image, int passes);

// Tile margins for an image of width x height, k = longer side / 1024:
// diffusion 2 x diffuse x k, the median 10 k, the contrast 20 k, each raised
// to what its passes reach (diffusion round(diffuse) a pass, the median one).
int diffuseMargin(int width, int height, float diffuse, int passes) noexcept;
int multiPass3x3Margin(int width, int height, int passes) noexcept;
int multiPassMargin(int width, int height) noexcept;
