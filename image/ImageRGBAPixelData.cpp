/*
 * Presents an SxImageRgbaBytes to JUCE as ARGB pixel data in two ways. One class converts the
 * source into a premultiplied buffer of its own when it is constructed; the other hands JUCE the
 * source's own bytes. Both hold a reference on the source from constructor to destructor. Drawing
 * takes the same path in both: createLowLevelContext wraps the object in an Image for JUCE's
 * software renderer, and initialiseBitmapData points a BitmapData at the requested pixel.
 */
#include "image/ImageRGBAPixelData.h"

#include <algorithm>

#include "image/SxImageRgbaBytes.h"

namespace
{
// The framework's width and height of a pixel data: it refuses zero sizes, and
// a data over no pixels is never handed to it by the bridge (toImage gives the
// null image then), so this only keeps direct construction well defined.
int atLeastOne(int v) noexcept
{
    return std::max(v, 1);
}

// Points bitmap at pixel (x, y) of rows of 4-byte pixels that start at first
// and lie lineStride bytes apart.
void pointBitmapAt(juce::Image::BitmapData& bitmap, std::uint8_t* first, int rows, int x, int y,
                   int lineStride, int pixelStride, juce::Image::PixelFormat pixelFormat) noexcept
{
    // With a stride of 40 bytes, 5 rows and pixel (3, 2), offset is 2 * 40 + 3 * 4 = 92 and size
    // is 200 - 92 = 108, the bytes left to the end of the buffer. The pixel must lie inside the
    // buffer, because the subtraction is unsigned.
    const auto offset = static_cast<size_t>(y) * static_cast<size_t>(lineStride) +
                        static_cast<size_t>(x) * static_cast<size_t>(pixelStride);
    bitmap.data = first + offset;
    bitmap.size = static_cast<size_t>(lineStride) * static_cast<size_t>(rows) - offset;
    bitmap.pixelFormat = pixelFormat;
    bitmap.lineStride = lineStride;
    bitmap.pixelStride = pixelStride;
}
} // namespace

//==== ImageRGBAPixelData ====================================================

void ImageRGBAPixelData::premultiplyInto(std::uint8_t* bgra, std::uint8_t alpha, std::uint8_t red,
                                         std::uint8_t green, std::uint8_t blue) noexcept
{
    // Alpha 128 turns a colour of 200 into 200 * 0.50196 = 100.4, stored as 100; alpha 255 gives a
    // factor of exactly 1 and keeps the colours.
    const float f = static_cast<float>(alpha) / 255.0f;
    bgra[0] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(blue) * f));
    bgra[1] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(green) * f));
    bgra[2] = static_cast<std::uint8_t>(static_cast<int>(static_cast<float>(red) * f));
    bgra[3] = alpha;
}

ImageRGBAPixelData::ImageRGBAPixelData(const SxImageRgbaBytes* source)
    : juce::ImagePixelData(juce::Image::ARGB, atLeastOne(source->getWidth()), atLeastOne(source->getHeight())),
      lineStride(source->getWidth() * 4),
      storedRows(std::max(source->getHeight(), 1)),
      sourceImage(source)
{
    // Room for at least one pixel matches the size of at least 1 by 1 reported to the base class.
    // The buffer starts zeroed, so a source without pixels shows as transparent black.
    const auto bytes = static_cast<size_t>(std::max(lineStride, 4)) * static_cast<size_t>(storedRows);
    imageData.reset(new std::uint8_t[bytes]());
    const_cast<SxImageRgbaBytes*>(sourceImage)->retain();

    const SxRgbaPixel* pixels = source->getData();
    if (pixels == nullptr)
        return;

    // The source rows are read as packed, with no padding between them, so one running index
    // covers the whole image.
    const auto count = static_cast<size_t>(source->getWidth()) * static_cast<size_t>(source->getHeight());
    std::uint8_t* out = imageData.get();
    for (size_t i = 0; i < count; ++i, out += 4)
    {
        const SxRgbaPixel p = pixels[i];
        premultiplyInto(out, p.alpha, p.red, p.green, p.blue);
    }
}

ImageRGBAPixelData::~ImageRGBAPixelData()
{
    imageData.reset();
    const_cast<SxImageRgbaBytes*>(sourceImage)->release();
}

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelData::createLowLevelContext()
{
    // The Image takes a counted reference to this object, which must therefore live on the heap
    // and be owned by reference counting.
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(juce::Image(*this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelData::clone()
{
    return *new ImageRGBAPixelData(sourceImage);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelData::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelData::initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                                              juce::Image::BitmapData::ReadWriteMode)
{
    // The access mode is ignored: reads and writes both go straight to the buffer, so nothing has
    // to be copied back afterwards.
    pointBitmapAt(bitmap, imageData.get(), storedRows, x, y, lineStride, pixelStride, pixelFormat);
}

//==== ImageRGBAPixelDataNoCopy ==============================================

ImageRGBAPixelDataNoCopy::ImageRGBAPixelDataNoCopy(SxImageRgbaBytes* source)
    : juce::ImagePixelData(juce::Image::ARGB, atLeastOne(source->getWidth()), atLeastOne(source->getHeight())),
      lineStride(source->getWidth() * 4),
      sourceImage(source)
{
    sourceImage->retain();
}

ImageRGBAPixelDataNoCopy::~ImageRGBAPixelDataNoCopy()
{
    sourceImage->release();
}

std::unique_ptr<juce::LowLevelGraphicsContext> ImageRGBAPixelDataNoCopy::createLowLevelContext()
{
    return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(juce::Image(*this));
}

juce::ImagePixelData::Ptr ImageRGBAPixelDataNoCopy::clone()
{
    return *new ImageRGBAPixelDataNoCopy(sourceImage);
}

std::unique_ptr<juce::ImageType> ImageRGBAPixelDataNoCopy::createType() const
{
    return std::make_unique<juce::SoftwareImageType>();
}

void ImageRGBAPixelDataNoCopy::initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                                                    juce::Image::BitmapData::ReadWriteMode)
{
    // The row count and first row are asked of the source at each call, but lineStride was fixed
    // at construction, so the source must keep its width.
    pointBitmapAt(bitmap, sourceImage->getRowPointer(0), sourceImage->getHeight(), x, y, lineStride,
                  pixelStride, pixelFormat);
}
