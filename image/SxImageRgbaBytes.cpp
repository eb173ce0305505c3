#include "image/SxImageRgbaBytes.h"

#include <atomic>
#include <cstring>

#include "foundation/SxAppServices.h"
#include "image/SxImageLimits.h"

namespace
{
// Names images "1", "2", ... in order of construction, on any thread.
std::atomic<int> imageCounter{1};

juce::String takeImageName()
{
    return juce::String(imageCounter.fetch_add(1, std::memory_order_relaxed));
}
} // namespace

int SxImageRgbaBytes::peekNextImageNumber() noexcept
{
    return imageCounter.load(std::memory_order_relaxed);
}

SxImageRgbaBytes::SxImageRgbaBytes() : name(takeImageName()) {}

SxImageRgbaBytes::SxImageRgbaBytes(int w, int h) : name(takeImageName())
{
    allocatePixels(w, h);
}

SxImageRgbaBytes::SxImageRgbaBytes(const SxImageRgbaBytes& other) : SxSmartPtr(), name(takeImageName())
{
    allocatePixels(other.width, other.height);
    if (data != nullptr && other.data != nullptr)
        std::memcpy(data, other.data, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
}

SxImageRgbaBytes::SxImageRgbaBytes(int w, int h, SxRgbaPixel* pixels)
    : data(pixels), width(w), height(h), ownsData(false), name(takeImageName())
{
}

SxImageRgbaBytes::SxImageRgbaBytes(const SxImageRgbaBytes* source) : name(takeImageName())
{
    allocatePixels(source->width, source->height);
    copyPixelsFrom(source);
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    freePixels();
    if (onDisk && name.isNotEmpty())
    {
        // The swap file of these pixels (see the raw-file family); a missing file is no error.
        SxAppServices::getUserDataFolder().getChildFile(name + ".tmp").deleteFile();
    }
}

void SxImageRgbaBytes::allocatePixels(int newWidth, int newHeight)
{
    const auto count = sxCheckedPixelCount(newWidth, newHeight);
    SxRgbaPixel* fresh = count > 0 ? new SxRgbaPixel[static_cast<size_t>(count)]() : nullptr;
    freePixels();
    data = fresh;
    width = newWidth;
    height = newHeight;
    ownsData = true;
}

void SxImageRgbaBytes::freePixels() noexcept
{
    if (ownsData)
        delete[] data;
    data = nullptr;
}
