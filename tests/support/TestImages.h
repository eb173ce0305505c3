#pragma once

// Images the tests make: one colour or value throughout, seeded random bytes,
// and a byte pattern that a seed shifts.
#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "foundation/SxSmartPtr.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

inline std::unique_ptr<SxImageRgbaBytes> filledImage(int width, int height, SxRgbaPixel colour)
{
    auto image = std::make_unique<SxImageRgbaBytes>(width, height);
    image->fill(colour);
    return image;
}

// A framework picture of one colour (button and tool pictures).
inline juce::Image filledPicture(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    return image;
}

inline std::unique_ptr<SxImageAlphaByte> filledMask(int width, int height, std::uint8_t value)
{
    auto mask = std::make_unique<SxImageAlphaByte>(width, height);
    mask->fill(value);
    return mask;
}

// A picture of seeded random bytes, alpha included.
inline SxImageRgbaBytes makeRandomImage(int width, int height, juce::int64 seed)
{
    SxImageRgbaBytes image(width, height);
    juce::Random random(seed);
    auto* bytes = reinterpret_cast<std::uint8_t*>(image.getData());
    for (size_t i = 0; i < size_t(width) * size_t(height) * 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(random.nextInt(256));
    return image;
}

// Seeded random colours, every pixel opaque.
inline SxImageRgbaBytes makeOpaqueRandomImage(int width, int height, juce::int64 seed)
{
    SxImageRgbaBytes image = makeRandomImage(width, height, seed);
    for (int i = 0; i < width * height; ++i)
        image.getData()[i].alpha = 255;
    return image;
}

// Bytes stepping through the values (31 apart; 17 in a mask) from the seed,
// so that a byte out of place shows. Held as shared images are: released.
inline SxHeld<SxImageRgbaBytes> patternImage(int width, int height, int seed = 0)
{
    SxHeld<SxImageRgbaBytes> image(new SxImageRgbaBytes(width, height));
    auto* bytes = reinterpret_cast<std::uint8_t*>(image->getData());
    for (int i = 0; i < width * height * 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return image;
}

inline SxHeld<SxImageAlphaByte> patternMask(int width, int height, int seed = 0)
{
    SxHeld<SxImageAlphaByte> mask(new SxImageAlphaByte(width, height));
    for (int i = 0; i < width * height; ++i)
        mask->getData()[i] = static_cast<std::uint8_t>(i * 17 + seed);
    return mask;
}
