#pragma once

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Repeated passes over an image guided by a second picture read beside each
// tile: an edge map (grey, any size: the part it covers; 0 beyond). Tiles
// carry margins of what all the passes reach together and are told their
// place in the image, so tiled results equal untiled ones; the seed makes the
// hashed moves repeatable (the shaders receive seed + 1). The caller holds
// the GPU render lock. False (logged) when the GPU could not do the work or
// the guide is missing, the image then as it was; an image without pixels is
// left alone (true). Alpha forms run on the mask as opaque grey and keep
// (red + green + blue) / 3.

// Ragged edges: each pass (passes below 1: one) a pixel whose edge value is
// above edgeDifference (0..255) takes the colour at a hashed offset of up to
// jitterRadius pixels on each axis; elsewhere nothing moves.
bool edgeJitterGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, float jitterRadius,
                   float edgeDifference, float seed, int passes);
bool edgeJitterGpu(SxImageAlphaByte* image, const SxImageAlphaByte* edgeMap, float jitterRadius,
                   float edgeDifference, float seed, int passes);

// Diffusion that stops at edges: each pass a pixel takes the colour at a
// hashed offset of up to diffuseRadius pixels when the edge map is below 64
// at both ends.
bool edgeDiffuseGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* edgeMap, float diffuseRadius, float seed,
                    int passes);
bool edgeDiffuseGpu(SxImageAlphaByte* image, const SxImageAlphaByte* edgeMap, float diffuseRadius, float seed,
                    int passes);

// The tile margin of both for an image of width x height: 2 x radius x longer
// side / 1024, raised to round(radius) a pass.
int guidedPassMargin(int width, int height, float radius, int passes) noexcept;

// Line integral along a tensor image (red, green = 0.5 + 0.5 (cos, sin) of the
// edge direction; any size, stretched over the image on each axis by its own
// ratio, each tile reading its own block, getTensorTileRect): each pass a
// pixel becomes the weighted mean of max(int(length), 1) steps of scale
// pixels each way along the field, step i weighted exp(-i^2 / (2 sigma^2))
// (alike for sigma 0), the first step shortened by a hash of the seed.
bool tensorLineIntegralGpu(SxImageRgbaBytes* image, const SxImageRgbaBytes* tensor, float length, float sigma,
                           float scale, float seed, int passes);

// The line integral's program text for a length: its step count,
// max(int(length), 1), written in place of HARD_CODED_LENGTH.
juce::String tensorLineIntegralText(float length);

// Its tile margin: length x scale, raised to what the passes reach (steps x
// scale and one pixel for the linear sample, a pass).
int tensorLineIntegralMargin(float length, float scale, int passes) noexcept;

// Noise maps (alpha images of any size; each tile reads the rectangle it
// covers, 0 beyond). noiseMapGpu blurs the mask (Gaussian, blurSize, two
// rounds), then pushes it by the noise map around 0.5 and sharpens it
// (smoothstep(0.35, 0.65, b + (n - 0.5) / 2)), or with variant scales it
// (b x (0.5 + n)). noiseMapTwoStageGpu does the first with the first blur
// (one round) and map 1, then blurs again (second blur) and pushes by map 2
// (smoothstep(0.2, 0.8, b + (n2 - 0.5) x 0.3)). Each result gets a dither of
// under half a level hashed from the pixel and seed + 1. Tiles carry both
// blurs' reach.
bool noiseMapGpu(SxImageAlphaByte* image, const SxImageAlphaByte* noiseMap, float seed, float blurSize,
                 bool variant);
bool noiseMapTwoStageGpu(SxImageAlphaByte* image, const SxImageAlphaByte* noiseMap1,
                         const SxImageAlphaByte* noiseMap2, float seed, float firstBlur, float secondBlur);

// Their margin: 2 x first blur x longer side / 1024, raised to twice both
// blurs (the second 0 for one stage).
int noiseMapMargin(int width, int height, float firstBlur, float secondBlur) noexcept;
