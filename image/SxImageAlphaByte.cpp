#include "image/SxImageAlphaByte.h"

#include <cstring>

#include <juce_graphics/juce_graphics.h>

#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

SxImageAlphaByte::SxImageAlphaByte() = default;

SxImageAlphaByte::SxImageAlphaByte(int w, int h)
{
    allocatePixels(w, h);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageAlphaByte* source)
{
    allocatePixels(source->width, source->height);
    copyPixelsFrom(source);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageRgbaBytes& colour)
{
    setFromRgbaAverage(colour);
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    freePixels();
}

void SxImageAlphaByte::allocatePixels(int newWidth, int newHeight)
{
    const auto count = sxCheckedPixelCount(newWidth, newHeight);
    std::uint8_t* fresh = count > 0 ? new std::uint8_t[static_cast<size_t>(count)]() : nullptr;
    freePixels();
    data = fresh;
    width = newWidth;
    height = newHeight;
}

void SxImageAlphaByte::freePixels() noexcept
{
    if (!view)
        delete[] data;
    data = nullptr;
    view = false;
}

void SxImageAlphaByte::makeViewOf(std::uint8_t* rows, int w, int h) noexcept
{
    freePixels();
    data = rows;
    width = w;
    height = h;
    view = true;
}

void SxImageAlphaByte::detachView() noexcept
{
    if (!view)
        return;
    data = nullptr;
    width = 0;
    height = 0;
    view = false;
}
