// Tone adjustment (brightness, contrast, hue shift and tint through lookup
// tables), soft-glow toning, and the set-up helpers of a bump-map shading:
// light parameters and the conversion of an image row to heights.
#pragma once

#include <cstdint>

#include "image/SxRgbaPixel.h"

class SxImageRgbaBytes;

// Every pixel of source adjusted into the same place of destination (the area
// common to both; destination may be source): red, green and blue through
// the brightness (-1..1) and contrast tables of adjustImageBrightnessContrast
// (each skipped at 0; contrast held to -0.99..0.99), the hue moved by
// hueShift x 100 steps of the 0..255 hue scale (wrapping; skipped at 0), then
// toned toward tint through the shared tables when the tint's alpha x
// tintAmount truncates above 0 (that step makes the pixel opaque). Alpha
// passes unchanged otherwise. Rows run on the worker pool.
void adjustColorTone(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, float brightness,
                     float contrast, SxRgbaPixel tint, float tintAmount, float hueShift);

// In place: brightness strength x 0.25 and contrast strength x 0.45, then a
// box blur of radius blurRadius of a copy into the image, blended with the
// sharp copy by blendOverlayAndTint (mix 1 - mix, the tint and its amount).
void softGlowTone(SxImageRgbaBytes& image, SxRgbaPixel tint, float tintAmount, float blurRadius, float mix,
                  float strength);

// The light and surface of a bump-map shading.
struct SxBumpMapParams
{
    int lightX = 0;
    int lightY = 0;
    int normalZSquared = 0;
    int normalZTimesLightZ = 0;
    int backgroundShade = 0;
    double compensation = 0.0;
    std::uint8_t lookupTable[256] = {};
};

// Light from azimuth and elevation (degrees) on a surface of that depth
// (at least 1): light x and y = trunc(cos or sin of the azimuth x cos of the
// elevation x 255), light z = background shade = trunc(sin of the elevation
// x 255), compensation = sin of the elevation, normal z = trunc(1530 / depth);
// the lookup table is the identity.
void initBumpMapParams(SxBumpMapParams& params, double azimuth, double elevation, double depth);

// Rewrites the first width bytes of a row of width pixels of bytesPerPixel
// bytes as heights, through table. Three or more bytes: the luminance of the
// first three (0.2126, 0.7152, 0.0722, rounded), scaled by the fourth byte
// when hasAlpha and there are at least four; fewer: the first byte, times the
// second / 255 when hasAlpha and there are two. Pixels are read 4 (or 2)
// bytes apart with alpha, 3 (or 1) without.
void convertBumpMapRow(std::uint8_t* row, int width, int bytesPerPixel, bool hasAlpha, const std::uint8_t* table);
