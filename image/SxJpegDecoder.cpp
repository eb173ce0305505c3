// JPEG through libjpeg-turbo, decoded straight into alpha, red, green, blue
// rows. Every libjpeg error ends the decode with no image, and so does running
// out of data (a truncated file), which libjpeg itself would only warn about
// while it fills the rest of the picture with grey. A file that lacks only its
// end marker still loads: all its pixels are there.
//
// Rows go into a buffer that grows as they are decoded, so a small file
// declaring a huge size allocates only the rows its data fills. Files of
// several scans (progressive ones) make libjpeg keep every coefficient of the
// image; that memory is bounded by what the file's size can stand for.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "image/SxImageDecoding.h"
#include "image/SxImageLimits.h"
#include "image/SxPixelMemory.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
bool matchesJpeg(const std::uint8_t* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

// libjpeg's whole-image coefficient buffers (files of several scans) may take
// this much, or this many bytes per byte of the file when that is more. An
// 8 x 8 block costs 128 bytes there and at least a bit or two of the file in
// every scan, so real files stay far below; a few bytes claiming a huge size
// fail at once instead of reserving gigabytes.
constexpr long minCoefficientMemory = 64L << 20;
constexpr long coefficientBytesPerFileByte = 4096;

struct JpegErrors
{
    jpeg_error_mgr manager; // first, so the library's pointer is also ours
    std::jmp_buf jump;
    bool reachedEnd;
    bool hitMarker; // a scan's data ended before its blocks did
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
    if (info->err->msg_code == JWRN_HIT_MARKER)
        errors->hitMarker = true;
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

// Grey, YCbCr and RGB photos convert to alpha, red, green, blue (alpha 255)
// inside libjpeg. CMYK and YCCK come out as CMYK and are converted here as
// libtiff converts CMYK TIFFs; files with an Adobe marker (the writers of
// such files store the inks inverted) are read inverted.
bool startJpegRows(JpegReader& r, std::size_t size, bool& cmyk)
{
    if (setjmp(r.errors.jump))
        return false;
    cmyk = r.info.jpeg_color_space == JCS_CMYK || r.info.jpeg_color_space == JCS_YCCK;
    r.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
    r.info.mem->max_memory_to_use =
        std::max(minCoefficientMemory, static_cast<long>(std::min<std::size_t>(size, 1u << 30)) * coefficientBytesPerFileByte);
    jpeg_start_decompress(&r.info);
    return r.info.output_components == 4 && r.info.output_width == r.info.image_width &&
           r.info.output_height == r.info.image_height;
}

void cmykToArgb(const JSAMPLE* in, SxRgbaPixel* out, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, in += 4)
    {
        // Ink amounts: 255 is full ink.
        const unsigned c = inverted ? 255u - in[0] : in[0];
        const unsigned m = inverted ? 255u - in[1] : in[1];
        const unsigned y = inverted ? 255u - in[2] : in[2];
        const unsigned k = inverted ? 255u - in[3] : in[3];
        out[x] = SxRgbaPixel{255, std::uint8_t((255 - k) * (255 - c) / 255), std::uint8_t((255 - k) * (255 - m) / 255),
                             std::uint8_t((255 - k) * (255 - y) / 255)};
    }
}

// The decoded rows, in a buffer that doubles when full (never beyond the
// image's height).
struct GrowingRows
{
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t capacity = 0; // rows
    std::unique_ptr<SxRgbaPixel, SxPixelMemoryFree> pixels;

    SxRgbaPixel* row(std::size_t y)
    {
        if (y >= capacity)
        {
            const std::size_t grown = std::min(height, std::max<std::size_t>(64, capacity * 2));
            std::unique_ptr<SxRgbaPixel, SxPixelMemoryFree> bigger(
                static_cast<SxRgbaPixel*>(sxAllocatePixelMemory(grown * width * sizeof(SxRgbaPixel), true)));
            if (capacity > 0)
                std::memcpy(bigger.get(), pixels.get(), capacity * width * sizeof(SxRgbaPixel));
            pixels = std::move(bigger);
            capacity = grown;
        }
        return pixels.get() + y * width;
    }
};

bool readJpegRows(JpegReader& r, GrowingRows& rows, bool cmyk, std::vector<JSAMPLE>& cmykRow)
{
    if (setjmp(r.errors.jump))
        return false;
    const bool inverted = r.info.saw_Adobe_marker != 0;
    while (r.info.output_scanline < r.info.output_height)
    {
        SxRgbaPixel* out = rows.row(r.info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&r.info, &row, 1) != 1)
            return false;
        // A scan whose data stops (at a marker, the end marker included)
        // leaves the rest of the picture blank: damaged, unless only the
        // last row of blocks is short, as some encoders write.
        const JDIMENSION blockRows = JDIMENSION(r.info.max_v_samp_factor) * DCTSIZE;
        if (r.errors.hitMarker && r.info.output_height - r.info.output_scanline > blockRows)
            return false;
        if (cmyk)
            cmykToArgb(cmykRow.data(), out, r.info.output_width, inverted);
    }
    // Every row came from real data; what follows the last one (the end
    // marker) is not needed, so a file cut just after it still loads.
    return true;
}

// Why libjpeg gave up: it reads only 8-bit sequential and progressive files;
// everything else is damage.
SxDecodeProblem problemOf(const JpegReader& r)
{
    const int code = r.errors.manager.msg_code;
    if (code == JERR_BAD_PRECISION || code == JERR_SOF_UNSUPPORTED || code == JERR_CONVERSION_NOTIMPL)
        return SxDecodeProblem::unsupported;
    return SxDecodeProblem::damaged;
}

SxImageRgbaBytes* decodeJpeg(const std::uint8_t* data, std::size_t size, SxDecodeProblem* problem)
{
    JpegReader reader;
    if (!readJpegHeader(reader, data, size))
    {
        *problem = problemOf(reader);
        return nullptr;
    }
    const std::int64_t width = reader.info.image_width;
    const std::int64_t height = reader.info.image_height;
    if (width <= 0 || height <= 0 || !sxIsAcceptableImageSize(width, height))
        return nullptr;
    bool cmyk = false;
    if (!startJpegRows(reader, size, cmyk))
    {
        *problem = problemOf(reader);
        return nullptr;
    }

    GrowingRows rows;
    rows.width = static_cast<std::size_t>(width);
    rows.height = static_cast<std::size_t>(height);
    std::vector<JSAMPLE> cmykRow(cmyk ? rows.width * 4 : 0);
    if (!readJpegRows(reader, rows, cmyk, cmykRow))
        return nullptr;
    return SxImageRgbaBytes::adoptPixels(static_cast<int>(width), static_cast<int>(height), std::move(rows.pixels));
}
} // namespace

const SxImageDecoder sxJpegImageDecoder = {"JPEG", matchesJpeg, readJpegSize, decodeJpeg};
