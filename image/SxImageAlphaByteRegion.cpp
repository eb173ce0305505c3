/*
 * Paints a rectangle of the mask into an ARGB juce image as opaque greys, each pixel keeping its
 * coordinates. An image of another format is left unchanged.
 */
#include <algorithm>
#include <cmath>

#include <juce_graphics/juce_graphics.h>

#include "image/SxImageAlphaByte.h"

void SxImageAlphaByte::copyRegionToImage(juce::Image& image, SxFloatRect rect) const
{
    if (getData() == nullptr || !image.isValid() || image.getFormat() != juce::Image::ARGB)
        return;
    if (!std::isfinite(rect.left) || !std::isfinite(rect.top) || !std::isfinite(rect.right) ||
        !std::isfinite(rect.bottom))
        return;
    // Fractions are cut and the last column and row are included: 2.7 to 5.2 covers columns 2 to
    // 5, if both images are that wide.
    const int x0 = std::max((int)std::max(rect.left, -1.0f), 0);
    const int y0 = std::max((int)std::max(rect.top, -1.0f), 0);
    const int x1 = std::min({(int)std::min(rect.right, 1.0e9f), getWidth() - 1, image.getWidth() - 1});
    const int y1 = std::min({(int)std::min(rect.bottom, 1.0e9f), getHeight() - 1, image.getHeight() - 1});
    if (x0 > x1 || y0 > y1)
        return;
    // Only the region is mapped, so its coordinates start at 0.
    juce::Image::BitmapData bits(image, x0, y0, x1 - x0 + 1, y1 - y0 + 1, juce::Image::BitmapData::readWrite);
    for (int y = y0; y <= y1; ++y)
    {
        const std::uint8_t* in = getData() + (std::ptrdiff_t)y * getWidth();
        for (int x = x0; x <= x1; ++x)
            bits.setPixelColour(x - x0, y - y0, juce::Colour(in[x], in[x], in[x]));
    }
}
