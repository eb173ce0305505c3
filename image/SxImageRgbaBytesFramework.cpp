// The bridge between SxImageRgbaBytes (non-premultiplied alpha, red, green,
// blue bytes) and the framework's images (premultiplied, bytes blue, green,
// red, alpha), and the byte reordering for GPU textures.
#include "image/SxImageRgbaBytes.h"

#include <algorithm>

#include <juce_graphics/juce_graphics.h>

#include "image/ImageRGBAPixelData.h"

namespace
{
// c * 255 / a in integers, at most 255; the caller handles a = 0.
std::uint8_t unpremultiplied(std::uint8_t c, std::uint8_t a) noexcept
{
    return static_cast<std::uint8_t>(std::min(255, static_cast<int>(c) * 255 / static_cast<int>(a)));
}

// A framework ARGB pixel (bytes blue, green, red, alpha) as a library pixel.
SxRgbaPixel fromFrameworkArgb(const std::uint8_t* bgra) noexcept
{
    const std::uint8_t a = bgra[3];
    if (a == 0)
        return SxRgbaPixel{};
    if (a == 255)
        return SxRgbaPixel{255, bgra[2], bgra[1], bgra[0]};
    return SxRgbaPixel{a, unpremultiplied(bgra[2], a), unpremultiplied(bgra[1], a), unpremultiplied(bgra[0], a)};
}

// Only ARGB framework images with pixels are read or written.
bool isDrawableArgb(const juce::Image& image) noexcept
{
    return image.isValid() && image.getFormat() == juce::Image::ARGB && image.getWidth() > 0 &&
           image.getHeight() > 0;
}

// The inclusive pixel range [first, last] of a clipped float rectangle's edges
// on an axis of the given size; empty when first > last.
void pixelSpan(float low, float high, int size, int& first, int& last) noexcept
{
    first = std::max(0, static_cast<int>(low));
    last = std::min(size - 1, static_cast<int>(high));
}
} // namespace

SxImageRgbaBytes::SxImageRgbaBytes(const juce::Image& image)
    : SxImageRgbaBytes(image.isValid() ? image.getWidth() : 0, image.isValid() ? image.getHeight() : 0)
{
    if (data == nullptr)
        return;

    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = bitmap.getLinePointer(y);
        SxRgbaPixel* out = data + static_cast<std::ptrdiff_t>(y) * width;
        switch (bitmap.pixelFormat)
        {
            case juce::Image::RGB:
                for (int x = 0; x < width; ++x, in += bitmap.pixelStride)
                    out[x] = SxRgbaPixel{255, in[2], in[1], in[0]};
                break;
            case juce::Image::ARGB:
                for (int x = 0; x < width; ++x, in += bitmap.pixelStride)
                    out[x] = fromFrameworkArgb(in);
                break;
            case juce::Image::SingleChannel:
                for (int x = 0; x < width; ++x, in += bitmap.pixelStride)
                    out[x] = SxRgbaPixel{255, in[0], in[0], in[0]};
                break;
            case juce::Image::UnknownFormat:
            default:
                return;
        }
    }
}

juce::Image SxImageRgbaBytes::toImage() const
{
    if (data == nullptr || width <= 0 || height <= 0)
        return {};
    return juce::Image(juce::ImagePixelData::Ptr(new ImageRGBAPixelData(this)));
}

juce::Image SxImageRgbaBytes::toImageSharingPixels()
{
    if (data == nullptr || width <= 0 || height <= 0)
        return {};

    const auto count = static_cast<size_t>(width) * static_cast<size_t>(height);
    for (size_t i = 0; i < count; ++i)
    {
        const SxRgbaPixel p = data[i];
        ImageRGBAPixelData::premultiplyInto(reinterpret_cast<std::uint8_t*>(data + i), p.alpha, p.red, p.green,
                                            p.blue);
    }
    return juce::Image(juce::ImagePixelData::Ptr(new ImageRGBAPixelDataNoCopy(this)));
}

void SxImageRgbaBytes::copyRectToImage(juce::Image& image, SxFloatRect& rect, bool notify) const
{
    rect.clipTo(SxFloatRect(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1)));
    if (data == nullptr || !isDrawableArgb(image))
        return;

    // Both images are written at the same positions: keep to the smaller one.
    int x0, x1, y0, y1;
    pixelSpan(rect.left, rect.right, std::min(width, image.getWidth()), x0, x1);
    pixelSpan(rect.top, rect.bottom, std::min(height, image.getHeight()), y0, y1);

    const juce::Image::BitmapData bitmap(image, 0, 0, image.getWidth(), image.getHeight(),
                                         juce::Image::BitmapData::readWrite);
    for (int y = y0; y <= y1; ++y)
    {
        const SxRgbaPixel* in = data + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = x0; x <= x1; ++x)
        {
            std::uint8_t* out = bitmap.getPixelPointer(x, y);
            const SxRgbaPixel p = in[x];
            const int a = p.alpha;
            if (a == 0)
            {
                out[0] = out[1] = out[2] = out[3] = 0;
            }
            else if (a == 255)
            {
                // Opaque colours go through unchanged (the shift below would
                // turn white into 254).
                out[0] = p.blue;
                out[1] = p.green;
                out[2] = p.red;
                out[3] = 255;
            }
            else
            {
                out[0] = static_cast<std::uint8_t>((p.blue * a + 127) >> 8);
                out[1] = static_cast<std::uint8_t>((p.green * a + 127) >> 8);
                out[2] = static_cast<std::uint8_t>((p.red * a + 127) >> 8);
                out[3] = static_cast<std::uint8_t>(a);
            }
        }
    }

    if (notify)
        image.getPixelData()->sendDataChangeMessage();
}

void SxImageRgbaBytes::copyRectFromImage(const juce::Image& image, SxFloatRect& rect)
{
    rect.clipTo(SxFloatRect(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1)));
    if (data == nullptr || !isDrawableArgb(image))
        return;

    int x0, x1, y0, y1;
    pixelSpan(rect.left, rect.right, std::min(width, image.getWidth()), x0, x1);
    pixelSpan(rect.top, rect.bottom, std::min(height, image.getHeight()), y0, y1);

    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    for (int y = y0; y <= y1; ++y)
    {
        SxRgbaPixel* out = data + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = x0; x <= x1; ++x)
            out[x] = fromFrameworkArgb(bitmap.getPixelPointer(x, y));
    }
}

void SxImageRgbaBytes::convertToRgbaOrder() noexcept
{
    const auto count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* bytes = reinterpret_cast<std::uint8_t*>(data);
    for (size_t i = 0; i < count && bytes != nullptr; ++i, bytes += 4)
    {
        const std::uint8_t a = bytes[0];
        bytes[0] = bytes[1];
        bytes[1] = bytes[2];
        bytes[2] = bytes[3];
        bytes[3] = a;
    }
}

void SxImageRgbaBytes::convertToArgbOrder() noexcept
{
    const auto count = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto* bytes = reinterpret_cast<std::uint8_t*>(data);
    for (size_t i = 0; i < count && bytes != nullptr; ++i, bytes += 4)
    {
        const std::uint8_t a = bytes[3];
        bytes[3] = bytes[2];
        bytes[2] = bytes[1];
        bytes[1] = bytes[0];
        bytes[0] = a;
    }
}
