/*
 * Turns encoded bytes into a juce::Image, giving the null image when a size limit, the header read
 * or the decoding fails.
 */
#include "image/SxOnlinePicture.h"

#include <cstdint>

#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxOnlineAddress.h"

juce::Image sxDecodeOnlinePicture(const void* data, std::size_t size)
{
    if (size == 0 || size > SxOnlineAddress::maxPictureBytes)
        return {};
    std::int64_t w = 0, h = 0;
    if (!readImageSize(data, size, w, h) || w <= 0 || h <= 0 || w * h > SxOnlineAddress::maxPicturePixels)
        return {};
    SxImageRgbaBytes* decoded = decodeImage(data, size);
    if (decoded == nullptr)
        return {};
    juce::Image image = decoded->toImage();
    // Released after the conversion, which still needs its pixels.
    decoded->release();
    return image;
}
