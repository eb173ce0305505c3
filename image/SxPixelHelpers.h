#pragma once

#include <cstdint>

class SxImageAlphaByte;

// Sets the value at (x, y) unless skip is 255 or the position lies outside
// the image.
void plotAlphaPixel(SxImageAlphaByte* image, std::uint8_t value, int x, int y, int skip) noexcept;

// Composites a premultiplied colour word (alpha in the low byte, colours
// already multiplied by it) over a non-premultiplied destination pixel of four
// bytes alpha, red, green, blue.
void blendPremultipliedPixel(std::uint8_t* destination, std::uint32_t colour) noexcept;
