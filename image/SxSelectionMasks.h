#pragma once

#include <cstdint>
#include <vector>

#include "image/SxRgbaPixel.h"

class SxImageAlphaByte;
class SxImageRgbaBytes;
class SxImageRgbaFloat;

// Selection masks built from colours. Each works on the area common to the
// image and the mask; a selected pixel's mask value becomes v (255 for the
// L*a*b* selections). Hues are whole degrees from rgbToHsvInPlace, compared
// around the circle (359 is next to 0); pixels of low saturation (50 or less
// of 255) have no hue to speak of and are never selected by hue.

// Fills the mask with 255 - v, then selects the pixels whose largest channel
// difference from colour (alpha ignored) is below tolerance.
void selectColourByChannelDistance(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, SxRgbaPixel colour,
                                   int tolerance, std::uint8_t v);

// Selects the pixels whose hue lies within tolerance of hue; the other mask
// values stay.
void selectHueRange(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, int hue, int tolerance, std::uint8_t v);

// Selects (255) the pixels whose L*a*b* distance to any of the colours is
// below maxDistance; the other mask values stay. The float form reads each
// pixel's L*, a*, b* from the red, green and blue floats of a L*a*b* image.
void selectColoursByLabDistance(const SxImageRgbaBytes& image, SxImageAlphaByte& mask,
                                const std::vector<SxRgbaPixel>& colours, float maxDistance);
void selectColoursByLabDistanceFloat(const SxImageRgbaFloat& lab, SxImageAlphaByte& mask,
                                     const std::vector<SxRgbaPixel>& colours, float maxDistance);

// Fills the mask with 255 - v, then selects the pixels whose hue lies within
// tolerance of any colour's hue and whose grey level ((r + g + b) div 3) / 255
// is below brightnessLimit.
void selectHuesFromList(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const std::vector<SxRgbaPixel>& colours,
                        int tolerance, int brightnessLimit, std::uint8_t v);

// Each value becomes v inside low <= value < high, else 255 - v.
void thresholdBand(SxImageAlphaByte& mask, int low, int high, std::uint8_t v) noexcept;

// L* (0..100, the red float of a L*a*b* image) as trunc(L* / 100 * 255),
// clamped to 0..255, and back as value / 255 * 100 (other floats kept).
void extractLightness(const SxImageRgbaFloat& lab, SxImageAlphaByte& lightness) noexcept;
void setLightness(SxImageRgbaFloat& lab, const SxImageAlphaByte& lightness) noexcept;
