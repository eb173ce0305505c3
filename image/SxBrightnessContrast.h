// Brightness and contrast curves, gamma and the pencil-sketch chain. The
// image and pixel members that belong here are declared with their classes in
// the "Brightness, contrast and gamma" blocks; their bodies are in
// SxBrightnessContrast.cpp.
//
// Contrast c in -1..1 bends values away from (c > 0) or toward (c < 0) the
// middle with power curves on each half; brightness b in -1..1 is applied
// first. The tables that depend on b and c are built per call or, for the
// one-pixel forms, kept per thread and rebuilt when b or c change.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/SxGeometry.h"

class SxImageRgbaBytes;

// Red, green and blue of P through the brightness table clamp(j + 100 b)
// (only when b is not 0) and the contrast tables (only when c is not 0; c is
// limited to -0.99..0.99), into D; P's alpha is kept. Over the clip (clipped
// to P) or the whole of P.
void adjustBrightnessContrast(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, float brightness, float contrast,
                              const SxFloatRect* clip);

// The member SxImageRgbaBytes::adjustBrightnessContrast (brightness scaled
// toward 0 or 255) with a destination argument, under the name some callers use.
void adjustImageBrightnessContrast(SxImageRgbaBytes* d, const SxImageRgbaBytes* p, float brightness, float contrast,
                                   const SxFloatRect* clip);

// The table the member adjustBrightnessContrast puts red, green and blue
// through: brightness scaled toward 0 (b < 0: trunc((b + 1) j)) or toward 255
// (trunc((1 - j / 255) b 255 + j)), skipped at 0, then contrast limited to
// -0.99..0.99, skipped at 0.
std::array<std::uint8_t, 256> brightnessContrastTable(float brightness, float contrast);

// One byte in place through the brightness table and one pair of contrast
// curves (also at contrast 0); c is taken as passed.
void adjustBrightnessContrastByte(std::uint8_t& value, float brightness, float contrast);

// The same curves on a value in 0..1, in floats.
float brightnessContrastValue(float v, float brightness, float contrast);
