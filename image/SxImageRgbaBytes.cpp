/*
 * Holds the pixel buffer behind an 8-bit colour image and reads single or interpolated pixels from
 * it. Constructors draw a name from one atomic counter, then allocate, copy or wrap a buffer;
 * allocatePixels, freePixels and takePixelsOf later replace it, with ownsData deciding whether the
 * buffer is freed. The size can outlive the pixels, so readers test data as well as the bounds.
 * The destructor also removes the swap file that the name identifies.
 */
#include "image/SxImageRgbaBytes.h"

#include <atomic>
#include <algorithm>
#include <cstring>

#include "image/SxImageLimits.h"
#include "image/SxPixelMemory.h"
#include "image/SxRawImageFile.h"
#include "image/SxSamplingKernels.h"

namespace
{
// Names images "1", "2", ... in order of construction, on any thread.
std::atomic<int> imageCounter{1};

juce::String takeImageName()
{
    // fetch_add returns the value before the increment, so the first image is "1". Relaxed order
    // is enough because only uniqueness matters, and no other memory is published through the
    // counter.
    return juce::String(imageCounter.fetch_add(1, std::memory_order_relaxed));
}
} // namespace

int SxImageRgbaBytes::peekNextImageNumber() noexcept
{
    // Reserves nothing: another thread may take this number before the caller makes its image.
    return imageCounter.load(std::memory_order_relaxed);
}

SxImageRgbaBytes::SxImageRgbaBytes() : name(takeImageName()) {}

SxImageRgbaBytes::SxImageRgbaBytes(int w, int h) : name(takeImageName())
{
    allocatePixels(w, h);
}

// The base is default-constructed, and the copy gets its own name and a false onDisk, so it never
// claims the other image's swap file.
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
    // Reads the source at once, so it must not be null.
    allocatePixels(source->width, source->height);
    copyPixelsFrom(source);
}

SxImageRgbaBytes* SxImageRgbaBytes::adoptPixels(int w, int h, std::unique_ptr<SxRgbaPixel, SxPixelMemoryFree> pixels)
{
    // Checked while the unique_ptr still holds the buffer, so a throw here or in the allocation
    // below frees it.
    sxCheckedPixelCount(w, h);
    auto* image = new SxImageRgbaBytes();
    image->data = pixels.release();
    image->width = w;
    image->height = h;
    image->ownsData = true;
    return image;
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    freePixels();
    if (onDisk && name.isNotEmpty())
    {
        // The swap file of these pixels (see the raw-file family); a missing file is no error.
        sxSwapImageFile(name).deleteFile();
    }
}

void SxImageRgbaBytes::allocatePixels(int newWidth, int newHeight)
{
    // calloc: fresh system memory is not written twice.
    const auto count = sxCheckedPixelCount(newWidth, newHeight);
    // Allocated before the old buffer is freed, so a throw leaves the image as it was.
    auto* fresh = static_cast<SxRgbaPixel*>(sxAllocatePixelMemory(static_cast<size_t>(count) * sizeof(SxRgbaPixel), true));
    freePixels();
    data = fresh;
    width = newWidth;
    height = newHeight;
    ownsData = true;
}

// Width and height stay, so an image may have a size but no pixels afterwards.
void SxImageRgbaBytes::freePixels() noexcept
{
    if (ownsData)
        sxFreePixelMemory(data);
    data = nullptr;
}

// fresh must be another image that owns its buffer: ownership is taken without a check, and
// passing this image would lose its pixels. Clearing fresh's pointer and flag prevents a double
// free.
void SxImageRgbaBytes::takePixelsOf(SxImageRgbaBytes& fresh) noexcept
{
    freePixels();
    data = fresh.data;
    width = fresh.width;
    height = fresh.height;
    ownsData = true;
    fresh.data = nullptr;
    fresh.ownsData = false;
}

//==== Pixel access and sampling ==============================================

SxRgbaPixel SxImageRgbaBytes::getPixel(int x, int y) const noexcept
{
    if (x < 0 || y < 0 || x >= width || y >= height || data == nullptr)
        return {};
    // Widened before multiplying, so the row offset is not computed in int.
    return data[x + static_cast<std::ptrdiff_t>(y) * width];
}

void SxImageRgbaBytes::getPixelIfInside(SxRgbaPixel& out, int x, int y) const noexcept
{
    if (x >= 0 && y >= 0 && x < width && y < height && data != nullptr)
        out = data[x + static_cast<std::ptrdiff_t>(y) * width];
}

SxFloatRect SxImageRgbaBytes::getBounds() const noexcept
{
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

bool SxImageRgbaBytes::equals(const SxImageRgbaBytes& other) const noexcept
{
    if (width != other.width || height != other.height)
        return false;
    const auto bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Also covers two images of equal size that both have no pixels.
    if (bytes == 0 || data == other.data)
        return true;
    if (data == nullptr || other.data == nullptr)
        return false;
    return std::memcmp(data, other.data, bytes) == 0;
}

SxRgbaPixel SxImageRgbaBytes::samplePixel(float x, float y, int mode) const noexcept
{
    // Keeps width - 1 and height - 1 from going negative in the clamps below.
    if (data == nullptr || width <= 0 || height <= 0)
        return {};
    x = clampSampleCoordinate(x, width - 1);
    y = clampSampleCoordinate(y, height - 1);
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);
    auto at = [this](int px, int py) { return data[px + static_cast<std::ptrdiff_t>(py) * width]; };

    // The fraction is dropped, not rounded: x = 2.9 reads column 2.
    if (mode == 0)
        return at(ix, iy);

    if (mode == 1)
    {
        // In the last row or column the neighbour is the pixel itself, so nothing outside the
        // buffer is read.
        const int y1 = iy < height - 1 ? iy + 1 : iy;
        const int x1 = ix < width - 1 ? ix + 1 : ix;
        const float fx = x - static_cast<float>(ix);
        SxRgbaPixel top = at(ix, iy);
        top.mixWith(at(x1, iy), fx);
        SxRgbaPixel bottom = at(ix, y1);
        bottom.mixWith(at(x1, y1), fx);
        top.mixWith(bottom, y - static_cast<float>(iy));
        return top;
    }

    // The 4 x 4 neighbourhood, edge pixels repeated.
    SxRgbaPixel grid[16];
    for (int i = 0; i < 16; ++i)
    {
        // i % 4 - 1 runs from -1 to 2. With width 5, ix = 0 reads columns 0, 0, 1, 2 and ix = 4
        // reads 3, 4, 4, 4.
        const int px = std::min(std::max(ix + (i % 4) - 1, 0), width - 1);
        const int py = std::min(std::max(iy + (i / 4) - 1, 0), height - 1);
        grid[i] = at(px, py);
    }
    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    auto channel = [&grid](int i, int c) -> float {
        const auto& p = grid[i];
        return static_cast<float>(c == 0 ? p.alpha : c == 1 ? p.red : c == 2 ? p.green : p.blue);
    };

    float sums[4];
    if (mode == 2)
    {
        // Weights by distance from the sample to columns ix - 1 to ix + 2: fx = 0.25 gives 1.25,
        // 0.25, 0.75 and 1.75.
        const float wx[4] = {cubicConvolutionWeight(fx + 1.0f), cubicConvolutionWeight(fx),
                             cubicConvolutionWeight(1.0f - fx), cubicConvolutionWeight(2.0f - fx)};
        const float wy[4] = {cubicConvolutionWeight(fy + 1.0f), cubicConvolutionWeight(fy),
                             cubicConvolutionWeight(1.0f - fy), cubicConvolutionWeight(2.0f - fy)};
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int row = 0; row < 4; ++row)
            {
                float rowSum = 0.0f;
                for (int col = 0; col < 4; ++col)
                    rowSum += wx[col] * channel(row * 4 + col, c);
                sum += wy[row] * rowSum;
            }
            sums[c] = sum;
        }
    }
    else
    {
        // Four horizontal interpolations by fx give one value per row; a vertical one by fy joins
        // them.
        for (int c = 0; c < 4; ++c)
        {
            float rows[4];
            for (int row = 0; row < 4; ++row)
                rows[row] = interpolateCubic(fx, channel(row * 4, c), channel(row * 4 + 1, c),
                                             channel(row * 4 + 2, c), channel(row * 4 + 3, c));
            sums[c] = interpolateCubic(fy, rows[0], rows[1], rows[2], rows[3]);
        }
    }
    // The order must match the channel lambda: alpha, red, green, blue.
    return SxRgbaPixel{roundSampleToByte(sums[0]), roundSampleToByte(sums[1]), roundSampleToByte(sums[2]),
                       roundSampleToByte(sums[3])};
}
