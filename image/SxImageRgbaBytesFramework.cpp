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

// Inclusive pixel ranges of columns and rows; empty when first > last.
struct PixelBlock
{
    int x0, x1, y0, y1;
};

// Clips rect in place to a width x height image and gives the pixels of it
// that also lie in the framework image: both images are read and written at
// the same positions, so the smaller one bounds the block.
PixelBlock clipToBoth(SxFloatRect& rect, int width, int height, const juce::Image& image) noexcept
{
    rect.clipTo(SxFloatRect::ofImage(width, height));
    const int w = std::min(width, image.getWidth());
    const int h = std::min(height, image.getHeight());
    return {std::max(0, static_cast<int>(rect.left)), std::min(w - 1, static_cast<int>(rect.right)),
            std::max(0, static_cast<int>(rect.top)), std::min(h - 1, static_cast<int>(rect.bottom))};
}

// Turns the four bytes of each pixel: the byte at offset first comes first,
// the others follow in order, wrapping round.
template <int first>
void rotatePixelBytes(SxRgbaPixel* pixels, size_t count) noexcept
{
    auto* bytes = reinterpret_cast<std::uint8_t*>(pixels);
    for (size_t i = 0; i < count && bytes != nullptr; ++i, bytes += 4)
    {
        const std::uint8_t old[4] = {bytes[0], bytes[1], bytes[2], bytes[3]};
        for (int k = 0; k < 4; ++k)
            bytes[k] = old[(k + first) % 4];
    }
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
    const PixelBlock block = clipToBoth(rect, width, height, image);
    if (data == nullptr || !isDrawableArgb(image))
        return;

    const juce::Image::BitmapData bitmap(image, 0, 0, image.getWidth(), image.getHeight(),
                                         juce::Image::BitmapData::readWrite);
    for (int y = block.y0; y <= block.y1; ++y)
    {
        const SxRgbaPixel* in = data + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = block.x0; x <= block.x1; ++x)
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
    const PixelBlock block = clipToBoth(rect, width, height, image);
    if (data == nullptr || !isDrawableArgb(image))
        return;

    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    for (int y = block.y0; y <= block.y1; ++y)
    {
        SxRgbaPixel* out = data + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = block.x0; x <= block.x1; ++x)
            out[x] = fromFrameworkArgb(bitmap.getPixelPointer(x, y));
    }
}

void SxImageRgbaBytes::convertToRgbaOrder() noexcept
{
    rotatePixelBytes<1>(data, static_cast<size_t>(width) * static_cast<size_t>(height));
}

void SxImageRgbaBytes::convertToArgbOrder() noexcept
{
    rotatePixelBytes<3>(data, static_cast<size_t>(width) * static_cast<size_t>(height));
}
