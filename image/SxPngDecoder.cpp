// PNG through libpng, straight into non-premultiplied alpha, red, green, blue
// rows. Every libpng error, truncation included, ends the decode with no image.
// The pixels are allocated only when the file's bytes could inflate to the
// filtered rows the header declares, so a tiny file claiming a huge size is
// refused before any buffer is made.
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <png.h>

#include "image/SxImageDecoding.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Deflate never expands data by more than this factor (258-byte matches coded
// in two bits and a little).
constexpr std::uint64_t maxDeflateRatio = 1032;

const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

std::uint32_t readBigEndian32(const std::uint8_t* p) noexcept
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

bool matchesPng(const std::uint8_t* data, std::size_t size)
{
    return size >= sizeof(pngSignature) && std::memcmp(data, pngSignature, sizeof(pngSignature)) == 0;
}

// The IHDR chunk comes first: signature, length, "IHDR", width, height.
bool readPngSize(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height)
{
    if (!matchesPng(data, size) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    width = readBigEndian32(data + 16);
    height = readBigEndian32(data + 20);
    return true;
}

// Whether every chunk before the image data (the chunks png_read_info reads)
// lies wholly inside the file, its check value included. libpng allocates and
// clears the length a chunk declares before reading it, so a few hundred bytes
// declaring a 2 GB text chunk would take 2 GB for a moment; a chunk running
// past the end fails the read anyway.
bool chunksBeforeImageDataFit(const std::uint8_t* data, std::size_t size)
{
    std::size_t position = sizeof(pngSignature);
    while (size - position >= 8)
    {
        if (std::memcmp(data + position + 4, "IDAT", 4) == 0)
            return true;
        const std::size_t length = readBigEndian32(data + position);
        const std::size_t rest = size - position - 8;
        if (rest < 4 || length > rest - 4)
            return false;
        position += 12 + length;
    }
    return false;
}

// The libpng state of one decode. The functions that may long-jump back into
// their own setjmp hold no objects with destructors; this owner does.
struct PngReader
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngReader(const std::uint8_t* d, std::size_t s) : data(d), size(s) {}
    ~PngReader()
    {
        if (png != nullptr)
            png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->position)
        png_error(png, "truncated");
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

// Silent: back to the setjmp of the running step.
void onPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Reads the header and sets up 8-bit alpha, red, green, blue rows.
// filteredBytes receives the size of the image data before compression (each
// row's filter byte and its pixels at the file's own depth, not counting the
// extra rows of interlacing).
bool readPngHeader(PngReader& r, png_uint_32& width, png_uint_32& height, std::uint64_t& filteredBytes)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;

    png_set_read_fn(r.png, &r, readFromMemory);
    png_read_info(r.png, r.info);

    int bitDepth = 0, colourType = 0;
    png_get_IHDR(r.png, r.info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    const std::uint64_t bitsPerPixel = std::uint64_t(png_get_channels(r.png, r.info)) * std::uint64_t(bitDepth);
    filteredBytes = std::uint64_t(height) * (1 + (std::uint64_t(width) * bitsPerPixel + 7) / 8);
    const bool hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;

    if (bitDepth == 16)
        png_set_strip_16(r.png);
    png_set_expand(r.png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(r.png);
    if (hasAlpha)
        png_set_swap_alpha(r.png);
    else
        png_set_filler(r.png, 0xff, PNG_FILLER_BEFORE);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);

    return png_get_rowbytes(r.png, r.info) == static_cast<png_size_t>(width) * 4;
}

bool readPngRows(PngReader& r, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    return true;
}

SxImageRgbaBytes* decodePng(const std::uint8_t* data, std::size_t size, SxDecodeProblem*)
{
    if (!matchesPng(data, size) || !chunksBeforeImageDataFit(data, size))
        return nullptr;
    PngReader reader(data, size);
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPngError, onPngWarning);
    if (reader.png == nullptr)
        return nullptr;
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr)
        return nullptr;

    png_uint_32 width = 0, height = 0;
    std::uint64_t filteredBytes = 0;
    if (!readPngHeader(reader, width, height, filteredBytes) || width == 0 || height == 0 ||
        !sxIsAcceptableImageSize(width, height))
        return nullptr;
    if (filteredBytes / maxDeflateRatio > size)
        return nullptr; // the file is too small to hold the rows it declares

    auto image = std::make_unique<SxImageRgbaBytes>(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = image->getRowPointer(static_cast<int>(y));

    if (!readPngRows(reader, rows.data()))
        return nullptr;
    return image.release();
}
} // namespace

const SxImageDecoder sxPngImageDecoder = {"PNG", matchesPng, readPngSize, decodePng};
