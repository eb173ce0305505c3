// The SUSAN edge detector (Smith and Brady): each pixel counts how many of
// its neighbours have a similar brightness (the "univalue segment"); where
// that count is small the pixel is near an edge. A non-maximum test across
// the edge keeps one pixel of it, a thinning pass removes specks, corners and
// right-angle kinks and grows broken line ends, and the result is drawn as
// black one-pixel lines on white.
//
// The work maps, all width x height and row-major:
//   response  ints, zeroed before use: maxResponse - count where the count
//             reaches no further than maxResponse;
//   edgeTypes bytes, all 100 before use: below 8 an edge point (1 an edge
//             between pixels, 2 a thin line inside a pixel, 3 a corner moved
//             into line by the thinning, 4 and up a grown line end), 100 none.
#pragma once

#include <array>
#include <cstdint>

class SxImageAlphaByte;

// The brightness similarity of two pixels by their difference d (-256..256),
// at d + susanTableCentre: trunc(100 exp(-(d / t)^k)).
using SxSusanBrightnessTable = std::array<std::uint8_t, 516>;
inline constexpr int susanTableCentre = 258;

// Form 6 gives k = 6, any other form k = 2. A threshold below 1 is taken as 1.
SxSusanBrightnessTable susanSetupBrightnessTable(int threshold, int form);

// The 3 x 3 form: response and edge types from the eight neighbours, with a
// fixed largest response of 730 (maxResponse is not read). brightness points
// at the table's centre.
void susanEdgesSmall(const std::uint8_t* image, int* response, std::uint8_t* edgeTypes,
                     const std::uint8_t* brightness, int maxResponse, int width, int height);

// The 37-pixel form (a disc of rows of 3, 5, 7, 7, 7, 5, 3 pixels).
void susanEdges(const std::uint8_t* image, int* response, std::uint8_t* edgeTypes, const std::uint8_t* brightness,
                int maxResponse, int width, int height);

// Thins the edge types in place, in one raster pass that steps back where a
// change reopens pixels already passed.
void susanThin(const int* response, std::uint8_t* edgeTypes, int width, int height);

// Every edge point of the image becomes 0; drawMode 0 first whitens the eight
// neighbours of each edge point (those inside the image).
void susanDrawEdges(std::uint8_t* image, const std::uint8_t* edgeTypes, int width, int height, int drawMode);

// SxImageAlphaByte::detectSusanEdges with the 37-pixel form (largest
// response 2650): steadier lines on noisy pictures.
void detectSusanEdgesLarge(SxImageAlphaByte& image);
