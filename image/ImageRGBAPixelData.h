#pragma once

#include <cstdint>
#include <memory>

#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

// Framework pixel data over an SxImageRgbaBytes: a premultiplied ARGB copy in
// the framework's byte order (blue, green, red, alpha), taken when made. The
// source image is retained for the whole life of the pixel data, because a
// framework copy (clone) converts the source again in its current state.
class ImageRGBAPixelData : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelData(const SxImageRgbaBytes* source);
    ~ImageRGBAPixelData() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override;

    const std::uint8_t* getPixelBytes() const noexcept { return imageData.get(); }

    // Premultiplies one pixel into the framework's byte order: each colour
    // becomes (int) (colour * (alpha / 255)) in float, truncated.
    static void premultiplyInto(std::uint8_t* bgra, std::uint8_t alpha, std::uint8_t red, std::uint8_t green,
                                std::uint8_t blue) noexcept;

private:
    const int pixelStride = 4;
    const int lineStride;
    int storedRows; // at least one, so an image without rows still has storage
    std::unique_ptr<std::uint8_t[]> imageData;
    const SxImageRgbaBytes* sourceImage;
};

// Framework pixel data with no buffer of its own: the framework reads and
// writes the source image's pixels, which must already hold framework ARGB
// pixels (SxImageRgbaBytes::toImageSharingPixels). The source is retained.
class ImageRGBAPixelDataNoCopy : public juce::ImagePixelData
{
public:
    explicit ImageRGBAPixelDataNoCopy(SxImageRgbaBytes* source);
    ~ImageRGBAPixelDataNoCopy() override;

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override;
    // Another pixel data on the same source: the two share pixels.
    juce::ImagePixelData::Ptr clone() override;
    std::unique_ptr<juce::ImageType> createType() const override;
    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y,
                              juce::Image::BitmapData::ReadWriteMode mode) override;

private:
    const int pixelStride = 4;
    const int lineStride;
    SxImageRgbaBytes* sourceImage;
};
