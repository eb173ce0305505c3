#pragma once

// Comparing the tests' images: byte for byte, by their largest byte
// difference, by the pixels that are set, and one pixel against another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

// The largest difference of any byte of two images; 256 (more than any byte
// can differ) when their sizes differ.
inline int maxByteDifference(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return 256;
    const auto* p = reinterpret_cast<const std::uint8_t*>(a.getData());
    const auto* q = reinterpret_cast<const std::uint8_t*>(b.getData());
    int worst = 0;
    for (size_t i = 0; i < size_t(a.getWidth()) * size_t(a.getHeight()) * 4; ++i)
        worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    return worst;
}

inline int maxByteDifference(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < size_t(a.getWidth()) * size_t(a.getHeight()); ++i)
        worst = std::max(worst, std::abs(int(a.getData()[i]) - int(b.getData()[i])));
    return worst;
}

inline bool sameBytes(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
{
    return maxByteDifference(a, b) == 0;
}

inline bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
{
    return maxByteDifference(a, b) == 0;
}

// The (x, y) of every pixel that is not 0.
inline std::set<std::pair<int, int>> setPixels(const SxImageRgbaBytes& image)
{
    std::set<std::pair<int, int>> result;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixel(x, y).toWord() != 0)
                result.insert({x, y});
    return result;
}

inline std::set<std::pair<int, int>> setPixels(const SxImageAlphaByte& image)
{
    std::set<std::pair<int, int>> result;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getValue(x, y) != 0)
                result.insert({x, y});
    return result;
}

// The values of a mask in row order.
inline std::vector<int> valuesOf(const SxImageAlphaByte& mask)
{
    return std::vector<int>(mask.getData(), mask.getData() + mask.getWidth() * mask.getHeight());
}

// The same alpha and each colour channel within tolerance.
inline ::testing::AssertionResult nearColour(SxRgbaPixel got, SxRgbaPixel want, int tolerance)
{
    const bool near = got.alpha == want.alpha && std::abs(got.red - want.red) <= tolerance
                      && std::abs(got.green - want.green) <= tolerance && std::abs(got.blue - want.blue) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "argb " << int(got.alpha) << "," << int(got.red) << "," << int(got.green)
                                         << "," << int(got.blue) << " is not argb " << int(want.alpha) << ","
                                         << int(want.red) << "," << int(want.green) << "," << int(want.blue)
                                         << " within " << tolerance;
}

// The first pixel of an image as one number, for sharePixels.
inline std::uint32_t firstPixelValue(const SxImageRgbaBytes& image)
{
    return image.getPixel(0, 0).toWord();
}

inline std::uint32_t firstPixelValue(const SxImageAlphaByte& image)
{
    return image.getValue(0, 0);
}

inline void setFirstPixelValue(SxImageRgbaBytes& image, std::uint32_t value)
{
    image.setPixel(SxRgbaPixel::fromWord(value), 0, 0);
}

inline void setFirstPixelValue(SxImageAlphaByte& image, std::uint32_t value)
{
    image.setValue(0, 0, static_cast<std::uint8_t>(value));
}

// Whether two image handles show the very same pixels rather than two equal
// images: a value written through the first is read back through the second.
// The pixel is put back, so both images are left as they were.
template <typename Image>
bool sharePixels(Image* first, Image* second)
{
    if (first == nullptr || second == nullptr || first->getWidth() < 1 || first->getHeight() < 1 ||
        first->getWidth() != second->getWidth() || first->getHeight() != second->getHeight())
        return false;
    const std::uint32_t kept = firstPixelValue(*first);
    setFirstPixelValue(*first, ~firstPixelValue(*second));
    const bool shared = firstPixelValue(*second) == firstPixelValue(*first);
    setFirstPixelValue(*first, kept);
    return shared;
}
