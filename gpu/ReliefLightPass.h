#pragma once

#include <GLES2/gl2.h>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Lights a colour image in place as a raised surface: the height map (0 low,
// 255 high) is used as a bump map and every pixel is shaded by one white
// directional light, brighter where its surface faces the light and darker
// where it faces away; alpha is kept.
//
// A height map of the image's own size is the relief of the image itself; any
// other size is a small texture repeated over the whole picture (one texel per
// textureScale picture pixels), wrapped by the shader. depth sets how strong
// the relief is (relatively stronger on larger pictures, whose slopes per
// pixel are gentler); lightAdjuster and shadowAdjuster weight the highlights
// and the shading. Azimuth and elevation are in degrees.
//
// Images up to the GL limit a side take one draw; larger ones are drawn in
// tiles with a margin of 20 pixels, which the shader never reads beyond, so
// seams do not show.
//
// The caller holds the GPU render lock (ScopedGpuRender). Returns false
// (logged) when the GPU could not do the work; the image is then as it was.
// An image with no pixels is left alone (true).
bool applyReliefLightGpu(SxImageRgbaBytes* image, const SxImageAlphaByte* heightMap, float textureScale,
                         float azimuth, float elevation, float depth, float lightAdjuster, float shadowAdjuster);

// The painting effects' light: from the upper left (azimuth -45), elevation 55.
bool applyReliefLight(SxImageRgbaBytes* image, const SxImageAlphaByte* heightMap, float textureScale, float depth,
                      float lightAdjuster, float shadowAdjuster);

// applyReliefLight for an image whose pixels are still on the GPU: the
// texture (of the image's size, bytes as the image would hold them) is lit
// and the result written into the image, whose own pixels are not read. The
// texture is used up (deleted). False (logged) on failure, the image then
// holding the texture's pixels unlit when they could be read.
bool applyReliefLightToTexture(GLuint colourTexture, SxImageRgbaBytes* image, const SxImageAlphaByte* heightMap,
                               float textureScale, float depth, float lightAdjuster, float shadowAdjuster);
// The "normalizedHeight" the pass gives the shader for an image of that size:
// 10 / max(0.4 x depth x (max side / 1024 + 1) x 0.5, 0.001).
float reliefLightNormalizedHeight(int width, int height, float depth);
