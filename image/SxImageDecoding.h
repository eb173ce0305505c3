#pragma once

#include <cstddef>
#include <cstdint>

namespace juce
{
class File;
class Image;
}

class SxImageRgbaBytes;

// Why bytes gave no image.
enum class SxDecodeProblem
{
    none,
    unknownFormat, // no decoder knows the bytes
    unsupported,   // a known format in a variant no decoder reads (e.g. 12-bit JPEG)
    tooLarge,      // the header declares a size over the pixel cap
    damaged,       // unreadable header, corrupt data, or data that ends early
    outOfMemory    // the pixels could not be allocated
};

// One encoded image format that the decoding entry point knows. Every image
// the system loads from bytes or files (photos, resources, brush sheets) goes
// through decodeImage, which picks the format by content, reads the pixel size
// from the header and refuses sizes over the library's pixel cap before any
// pixel buffer is made.
//
// To add a format: define its SxImageDecoder in the format's own file and list
// it in the decoder table of SxImageDecoding.cpp.
struct SxImageDecoder
{
    // Short name of the format, e.g. "PNG".
    const char* formatName;
    // True when the bytes start like this format (its signature).
    bool (*matches)(const std::uint8_t* data, std::size_t size);
    // The pixel size declared by the header, without decoding pixels; false
    // when the header cannot be read.
    bool (*readSize)(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height);
    // The decoded image, owned by the caller, or null on any failure (corrupt
    // or truncated data, a size over the cap, a failed allocation). On
    // failure the decoder may set *problem (never null) to say why; left
    // alone it means damaged. A decoder allocates no more pixels than the
    // bytes present can fill: it grows its buffer with the rows that arrive
    // or bounds the size by what the codec can expand its data to.
    SxImageRgbaBytes* (*decode)(const std::uint8_t* data, std::size_t size, SxDecodeProblem* problem);
};

// The built-in formats.
extern const SxImageDecoder sxPngImageDecoder;
extern const SxImageDecoder sxJpegImageDecoder;
extern const SxImageDecoder sxGifImageDecoder;
// The system's own raw format (image/SxJraFormat.cpp), tried after the three above.
extern const SxImageDecoder sxJraImageDecoder;

// The first format of the table whose signature the bytes carry, or null.
const SxImageDecoder* findImageDecoder(const void* data, std::size_t size);

// The pixel size declared by the bytes' header; false for an unknown format or
// an unreadable header.
bool readImageSize(const void* data, std::size_t size, std::int64_t& width, std::int64_t& height);

// Decodes PNG, JPEG or GIF bytes (and any format added to the table) into a
// new image owned by the caller; null for an unknown format, an unreadable
// header, a declared size over the pixel cap, or any decoding failure; the
// reason then goes to *problem when problem is not null.
SxImageRgbaBytes* decodeImage(const void* data, std::size_t size, SxDecodeProblem* problem = nullptr);

// decodeImage of a file's contents (mapped, not copied); null when the file
// cannot be read.
SxImageRgbaBytes* decodeImageFile(const juce::File& file);

// A framework image of picture bytes from outside (a server's answer, a file
// someone may have put in place): nothing is decoded unless the bytes number
// 1 to maxBytes and their header declares a size of at most maxPixels pixels.
// Invalid on any failure.
juce::Image decodePictureWithinCaps(const void* data, std::size_t size, std::size_t maxBytes,
                                    long long maxPixels);
