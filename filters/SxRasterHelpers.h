#pragma once

#include <cstdint>

class SxImageAlphaByte;

// Small pixel operations of the stroke generators and painters.
//
// Pixels are the four bytes alpha, red, green, blue of an SxImageRgbaBytes
// pixel, colour not premultiplied.

// Blends src over dst in place through three 256 x 256 lookup tables (multiply,
// screen, divide) that are built once for the whole program, thread-safely, by
// the first call. coverage weighs the source in steps of 1/256 (256 is full
// strength): the effective alpha is (src alpha * coverage) >> 8. An effective
// alpha of 255 copies src; 0 leaves dst as it is.
void tableBlendPixel(std::uint8_t* dst, const std::uint8_t* src, unsigned coverage) noexcept;
// The same with coverage in steps of 1/65536 (effective alpha >> 16).
void tableBlendPixelWide(std::uint8_t* dst, const std::uint8_t* src, unsigned coverage) noexcept;

// image[p] = max(0, image[p] - other[p]) for every pixel. Pixels are matched
// by position (x, y); other must be at least as large as image in both
// directions, otherwise nothing changes and false is returned.
bool subtractImage(SxImageAlphaByte& image, const SxImageAlphaByte& other) noexcept;

// Overwrites every pixel with four octaves of smooth fractal value noise of
// the seed (persistence 0.75); cellScale / 15 * scale sets the cell size in
// pixels at the first octave's frequency. Same arguments, same pixels.
void fillValueNoise(SxImageAlphaByte& image, float cellScale, float scale, int seed);
