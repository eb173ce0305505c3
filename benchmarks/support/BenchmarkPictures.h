#pragma once

#include <cstdint>
#include <memory>
#include <random>

#include "image/SxImageRgbaBytes.h"

// An opaque picture of width x height: red rises along x, blue along y, and
// green is seeded noise, so every byte of a row differs from its neighbours.
inline std::unique_ptr<SxImageRgbaBytes> makeRampNoisePicture(int width, int height, unsigned seed)
{
    auto picture = std::make_unique<SxImageRgbaBytes>(width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture->setPixel(SxRgbaPixel{255, std::uint8_t(x * 255 / width), std::uint8_t(random() % 256),
                                          std::uint8_t(y * 255 / height)},
                              x, y);
    return picture;
}
