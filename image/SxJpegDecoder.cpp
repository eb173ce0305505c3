// JPEG through libjpeg-turbo, decoded straight into alpha, red, green, blue
// rows. Every libjpeg error ends the decode with no image, and so does running
// out of data (a truncated file), which libjpeg itself would only warn about
// while it fills the rest of the picture with grey. A file that lacks only its
// end marker still loads: all its pixels are there.
#include <csetjmp>
#include <cstdio>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

#include "image/SxImageDecoding.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
bool matchesJpeg(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

struct JpegErrors
{
    jpeg_error_mgr manager; // first, so the library's pointer is also ours
    std::jmp_buf jump;
    bool reachedEnd;
};

[[noreturn]] void onJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Level -1 is a warning. At the end of the data libjpeg warns and goes on as
// if an end marker came; the decoders read a little ahead, so that alone
// happens on complete files without an end marker too. Any warning after it
// means data was missing (bits of a block, a restart marker): fatal. Other
// warnings, such as stray bytes between segments, are common in real photos
// and harmless.
void onJpegMessage(j_common_ptr info, int level)
{
    if (level != -1)
        return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF)
        errors->reachedEnd = true;
    else if (errors->reachedEnd)
        std::longjmp(errors->jump, 1);
}

void onJpegOutput(j_common_ptr) {}

// One decode's libjpeg state. The functions that may long-jump back into
// their own setjmp hold no objects with destructors; this owner does.
struct JpegReader
{
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    bool created = false;

    ~JpegReader()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

bool readJpegHeader(JpegReader& r, const std::uint8_t* data, std::size_t size)
{
    r.info.err = jpeg_std_error(&r.errors.manager);
    r.errors.manager.error_exit = onJpegError;
    r.errors.manager.emit_message = onJpegMessage;
    r.errors.manager.output_message = onJpegOutput;
    if (setjmp(r.errors.jump))
        return false;

    jpeg_create_decompress(&r.info);
    r.created = true;
    jpeg_mem_src(&r.info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&r.info, TRUE) == JPEG_HEADER_OK;
}

bool readJpegSize(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height)
{
    if (!matchesJpeg(data, size))
        return false;
    JpegReader reader;
    if (!readJpegHeader(reader, data, size))
        return false;
    width = reader.info.image_width;
    height = reader.info.image_height;
    return true;
}

// Grey, YCbCr and RGB photos convert to alpha, red, green, blue (alpha 255);
// CMYK and YCCK have no conversion here and fail.
bool startJpegRows(JpegReader& r)
{
    if (setjmp(r.errors.jump))
        return false;
    if (r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK)
        return false;
    r.info.out_color_space = JCS_EXT_ARGB;
    jpeg_start_decompress(&r.info);
    return r.info.output_components == 4 && r.info.output_width == r.info.image_width &&
           r.info.output_height == r.info.image_height;
}

bool readJpegRows(JpegReader& r, SxImageRgbaBytes& image)
{
    if (setjmp(r.errors.jump))
        return false;
    while (r.info.output_scanline < r.info.output_height)
    {
        JSAMPROW row = image.getRowPointer(static_cast<int>(r.info.output_scanline));
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1)
            return false;
    }
    // Every row came from real data; what follows the last one (the end
    // marker) is not needed, so a file cut just after it still loads.
    return true;
}

SxImageRgbaBytes* decodeJpeg(const std::uint8_t* data, std::size_t size)
{
    JpegReader reader;
    if (!readJpegHeader(reader, data, size))
        return nullptr;
    const std::int64_t width = reader.info.image_width;
    const std::int64_t height = reader.info.image_height;
    if (width <= 0 || height <= 0 || !sxIsAcceptableImageSize(width, height))
        return nullptr;
    if (!startJpegRows(reader))
        return nullptr;

    auto image = std::make_unique<SxImageRgbaBytes>(static_cast<int>(width), static_cast<int>(height));
    if (!readJpegRows(reader, *image))
        return nullptr;
    return image.release();
}
} // namespace

const SxImageDecoder sxJpegImageDecoder = {"JPEG", matchesJpeg, readJpegSize, decodeJpeg};
