#pragma once

// Dabs and image comparisons shared by the brush renderer tests.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gpu/Sprite.h"
#include "image/SxImageRgbaBytes.h"

// The mean of the differences of all bytes of two images of one size.
inline double meanByteDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    double sum = 0.0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const SxRgbaPixel p = a.getPixel(x, y), q = b.getPixel(x, y);
            sum += std::abs(p.alpha - q.alpha) + std::abs(p.red - q.red) + std::abs(p.green - q.green)
                   + std::abs(p.blue - q.blue);
        }
    return sum / (4.0 * a.getWidth() * a.getHeight());
}

// Sprites the test owns, handed to the renderers as a plain list.
struct OwnedSprites
{
    std::vector<std::unique_ptr<Sprite>> owned;
    std::vector<Sprite*> list;

    Sprite& add()
    {
        owned.push_back(std::make_unique<Sprite>());
        list.push_back(owned.back().get());
        return *owned.back();
    }
};
