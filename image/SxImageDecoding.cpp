/*
 * Turns encoded bytes into images through a table of decoders, where the first one whose signature
 * matches is used and no later one is tried if it fails. Size queries and decoding pick the
 * decoder the same way, so they agree on the format. The file loader and the capped loader both
 * end in decodeImage, which checks the header's size before it decodes pixels.
 */
#include "image/SxImageDecoding.h"

#include <memory>
#include <new>

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxOsPath.h"

namespace
{
// The formats, tried in this order by their signatures. Add new ones here.
const SxImageDecoder* const imageDecoders[] = {
    &sxPngImageDecoder,
    &sxJpegImageDecoder,
    &sxGifImageDecoder,
    &sxJraImageDecoder,
};
} // namespace

const SxImageDecoder* findImageDecoder(const void* data, std::size_t size)
{
    if (data == nullptr || size == 0)
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (const SxImageDecoder* decoder : imageDecoders)
        if (decoder->matches(bytes, size))
            return decoder;
    return nullptr;
}

bool readImageSize(const void* data, std::size_t size, std::int64_t& width, std::int64_t& height)
{
    const SxImageDecoder* decoder = findImageDecoder(data, size);
    return decoder != nullptr && decoder->readSize(static_cast<const std::uint8_t*>(data), size, width, height);
}

SxImageRgbaBytes* decodeImage(const void* data, std::size_t size, SxDecodeProblem* problem)
{
    SxDecodeProblem ignored = SxDecodeProblem::none;
    // Gives the decoders a valid place to write even when the caller wants no reason.
    SxDecodeProblem& why = problem != nullptr ? *problem : ignored;
    why = SxDecodeProblem::none;

    const SxImageDecoder* decoder = findImageDecoder(data, size);
    if (decoder == nullptr)
    {
        why = SxDecodeProblem::unknownFormat;
        return nullptr;
    }

    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::int64_t width = 0, height = 0;
    if (!decoder->readSize(bytes, size, width, height) || width <= 0 || height <= 0)
    {
        // The decoder fails at the same header; it may know why (a variant
        // it does not read).
        why = SxDecodeProblem::damaged;
        try
        {
            // Run only for the reason it may leave in why; an image returned against expectation
            // is destroyed here.
            std::unique_ptr<SxImageRgbaBytes> unexpected(decoder->decode(bytes, size, &why));
        }
        catch (const std::bad_alloc&)
        {
        }
        return nullptr;
    }
    if (!sxIsAcceptableImageSize(width, height))
    {
        why = SxDecodeProblem::tooLarge;
        return nullptr;
    }

    try
    {
        SxImageRgbaBytes* image = decoder->decode(bytes, size, &why);
        // Works because why was reset to none above: a decoder that fails without a reason counts
        // as damaged.
        if (image == nullptr && why == SxDecodeProblem::none)
            why = SxDecodeProblem::damaged;
        return image;
    }
    catch (const std::bad_alloc&)
    {
        why = SxDecodeProblem::outOfMemory;
        return nullptr;
    }
}

SxImageRgbaBytes* decodeImageFile(const juce::File& file)
{
    // The mapping has to outlive the decodeImage call, which reads straight from it.
    const SxOsPath::MappedFile mapped(file);
    if (mapped.getData() == nullptr || mapped.getSize() == 0)
        return nullptr;
    return decodeImage(mapped.getData(), mapped.getSize());
}

juce::Image decodePictureWithinCaps(const void* data, std::size_t size, std::size_t maxBytes, long long maxPixels)
{
    if (size == 0 || size > maxBytes)
        return {};
    std::int64_t w = 0, h = 0;
    // This limit comes on top of the cap inside decodeImage. Exactly maxPixels still passes: 4000
    // by 3000 is accepted for 12000000.
    if (!readImageSize(data, size, w, h) || w <= 0 || h <= 0 || w * h > maxPixels)
        return {};
    SxImageRgbaBytes* decoded = decodeImage(data, size);
    if (decoded == nullptr)
        return {};
    juce::Image image = decoded->toImage();
    // The decoded image is owned here, so it is given up once converted.
    decoded->release();
    return image;
}
