#pragma once

#include <cstdint>
#include <vector>

class SxImageAlphaByte;
class SxImageRgbaBytes;

// Halftone screens, a threshold against a threshold image, and the random
// scatter of pixels (SxImageRgbaBytes::scatterPixels and
// SxImageAlphaByte::scatterPixels, declared with their classes).

// One row of the spot table: a spot function of x and y in -1..1 and whether
// its values are the thresholds themselves (direct) or only their order.
struct SxHalftoneSpot
{
    const char* name;
    double (*function)(double x, double y);
    bool direct;
};

// The five spots: 0 "Round", 1 "Line", 2 "Diamond", 3 "PS Square (Euclidean
// Dot)", 4 "PS Diamond". The index of a row is the spot index.
constexpr int halftoneSpotCount = 5;
const SxHalftoneSpot& getHalftoneSpot(int spotIndex) noexcept;

// A cell of the threshold matrix while it is built: its spot value and its
// place in the matrix (row by row).
struct SxSpotCell
{
    double value = 0.0;
    int index = 0;
};

// -1 when a's spot value is smaller, 1 when larger, 0 when equal.
int compareSpotCells(const SxSpotCell& a, const SxSpotCell& b) noexcept;

// n x n threshold bytes, row by row, from the spot function sampled over
// -1..1 (a spot index outside the table takes the round spot). A direct spot
// gives trunc(v x 254); any other gives the ramp (k x 255) / (n x n) in the
// order of the spot values (equal values keep their row order). n below 1
// counts as 1; a single cell is 0.
std::vector<std::uint8_t> buildSpotThresholdMatrix(int spotIndex, int n);

// Each colour channel of source as rotated dots of the spot into destination;
// alpha copied. screenType 0: every channel at 15 degrees; 3: at 45 degrees
// (both one screen for all three); any other: red 15, green 75, blue 0. The
// screen period is max(1, |cellSize|) pixels (the cell at most 4096
// samples a side); samples (at least 1) per pixel and axis smooth the dot
// edges with a tent window. Works on the area common
// to both images; destination may be source.
void applyHalftoneScreen(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source, float cellSize, int samples,
                         int screenType, int spotIndex);

// Each of red, green and blue of destination: 255 where the threshold
// (sampled nearest, clamped into its image) is below source's value, else 0;
// alpha from source. Works on the area common to source and destination.
void thresholdByMask(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination,
                     const SxImageAlphaByte* thresholds);
