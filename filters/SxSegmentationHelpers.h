#pragma once

// Small helpers beside the segmentation code (graph segmentation, colour-region
// map, SEEDS, SLIC): list and grid work, a checksum, and the segmentation
// library's own seedable random generator.
#include <cstdint>
#include <utility>
#include <vector>

// Successive differences: out[0] = in[0], out[i] = in[i] - in[i - 1].
std::vector<float> successiveDifferences(const std::vector<float>& values);

// The in-grid neighbours of a packed point (x in the low 16 bits, y in the
// high 16), packed the same way, in the order right, up, left, down, then the
// diagonals up-right, up-left, down-left, down-right.
std::vector<std::uint32_t> neighbourPointsInside(std::uint32_t point, int width, int height);

// The centre cell of a width x height grid: x = (width - 1) / 2 and
// y = (height - 1) / 2, truncated. With a zero flag or an empty grid there are
// no cells and the centre is (0, 0).
void gridCentre(std::uint8_t flag, int width, int height, int& x, std::uint32_t& y);

// Sorts pairs by their first value only (signed); the order of pairs with
// equal first values is not defined.
void sortPairsByFirst(std::vector<std::pair<int, int>>& pairs, bool descending);

// The Adler-32 checksum of length bytes continued from start; 1 without data.
// With nonZero a result of 0 comes back as 0xFFFFFFFF.
std::uint32_t adler32Checksum(std::uint32_t start, const std::uint8_t* data, std::uint32_t length, bool nonZero);

// The segmentation library's process-wide generator: the colour-region map
// reseeds it, the random colourings of the label tools draw from it. One lock
// guards it; a seeded sequence repeats while no other thread draws.
void seedRuntimeRandom(unsigned int seed);
// The next value in 0 .. 2147483647.
int nextRuntimeRandom();
