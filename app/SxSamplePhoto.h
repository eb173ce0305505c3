#pragma once

#include <cstdint>

class SxImageRgbaBytes;

// A photo-like picture made from nothing but a seed, for trying the painting
// road and for tests and benchmarks that need forms to follow: a sky with a
// sun and clouds, rows of hills fading into the distance, a meadow with a
// path, a house with a lit and a shaded wall, trees with their cast shadows,
// a walking figure, and the fine grain and vignette of a real photograph.
//
// The scene is laid out in proportions of the picture, so every size shows
// the same scene; the same width, height and seed give the same bytes on
// every run and every machine. The caller owns the opaque result. The rows
// are made on several threads when threads is above 1.
SxImageRgbaBytes* makeSamplePhoto(int width, int height, std::uint32_t seed = 1, int threads = 1);
