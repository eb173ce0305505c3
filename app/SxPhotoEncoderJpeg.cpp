// JPEG photos through libjpeg: the image flattened onto white, baseline,
// with the resolution as JFIF density.
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "app/SxPhotoEncoders.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// libjpeg knows only the address of manager, and stopOnError casts that back to the whole struct
// to find jump. The cast holds only while manager is the first member.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that its error_exit does not return, and its default one ends the program. The
// jump lands in encode, which then returns false.
void stopOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

struct JpegEncoder
{
    JpegErrors errors;
    jpeg_compress_struct info;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    bool created = false;

    ~JpegEncoder()
    {
        // info is uninitialised until jpeg_create_compress has returned, so it may be destroyed
        // only after that.
        if (created)
            jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

std::uint16_t densityOf(double dotsPerInch)
{
    // Written as a negation so that NaN takes this branch too, along with zero, negatives and 0.8.
    if (!(dotsPerInch >= 1.0))
        return 72;
    // Limited before rounding, so the result fits 16 bits: 300.4 gives 300 and 70000 gives 65535.
    return static_cast<std::uint16_t>(std::lround(std::min(dotsPerInch, 65535.0)));
}

// rowImage wraps a one-row buffer in which each row is flattened; rgbRow
// receives its red, green and blue bytes. Holds no objects with destructors:
// libjpeg's errors long-jump back into it.
bool encode(JpegEncoder& e, const SxImageRgbaBytes& image, int quality, SxPhotoResolution resolution,
            SxImageRgbaBytes& rowImage, unsigned char* rgbRow)
{
    // Reached a second time when stopOnError jumps. What is needed afterwards sits in e, which
    // belongs to the caller and so keeps its values across the jump.
    if (setjmp(e.errors.jump))
        return false;
    jpeg_create_compress(&e.info);
    e.created = true;
    jpeg_mem_dest(&e.info, &e.buffer, &e.size);
    e.info.image_width = static_cast<JDIMENSION>(image.getWidth());
    e.info.image_height = static_cast<JDIMENSION>(image.getHeight());
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    // Needs the input colour space set above, and resets the other parameters, so quality, coding
    // and density have to follow it.
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    e.info.optimize_coding = TRUE;
    e.info.write_JFIF_header = TRUE;
    e.info.density_unit = 1; // dots per inch
    e.info.X_density = densityOf(resolution.x);
    e.info.Y_density = densityOf(resolution.y);
    jpeg_start_compress(&e.info, TRUE);

    const int width = image.getWidth();
    while (e.info.next_scanline < e.info.image_height)
    {
        // Flattened onto opaque white one row at a time, so that no copy of
        // the whole image is made.
        rowImage.setRow(image.getRowPointer(static_cast<int>(e.info.next_scanline)), 0);
        rowImage.flattenOnto(SxRgbaPixel::fromArgb(255, 255, 255, 255));
        const SxRgbaPixel* row = rowImage.getData();
        for (int x = 0; x < width; ++x)
        {
            const SxRgbaPixel p = row[x];
            rgbRow[x * 3] = p.red;
            rgbRow[x * 3 + 1] = p.green;
            rgbRow[x * 3 + 2] = p.blue;
        }
        JSAMPROW rows[1] = {rgbRow};
        // Advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&e.info, rows, 1);
    }
    jpeg_finish_compress(&e.info);
    return true;
}
} // namespace

bool encodeJpegToMemory(const SxImageRgbaBytes& image, juce::MemoryBlock& out, SxPhotoResolution resolution,
                        int quality)
{
    // Emptied first, so a failure never leaves earlier bytes in the caller's block.
    out.reset();
    if (image.getData() == nullptr || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    if (image.getWidth() > JPEG_MAX_DIMENSION || image.getHeight() > JPEG_MAX_DIMENSION)
        return false;

    JpegEncoder e;
    // Has to precede encode, since jpeg_create_compress already reports through it. It fills in
    // all the handlers, so the two replacements come after it.
    e.info.err = jpeg_std_error(&e.errors.manager);
    e.errors.manager.error_exit = stopOnError;
    e.errors.manager.output_message = ignoreMessage;
    std::vector<SxRgbaPixel> rowPixels(static_cast<size_t>(image.getWidth()));
    SxImageRgbaBytes rowImage(image.getWidth(), 1, rowPixels.data());
    std::vector<unsigned char> rgbRow(static_cast<size_t>(image.getWidth()) * 3);
    if (!encode(e, image, juce::jlimit(1, 100, quality), resolution, rowImage, rgbRow.data()))
        return false;
    // Copied before e frees its buffer; the size is final once jpeg_finish_compress has run.
    out.replaceAll(e.buffer, e.size);
    return true;
}

bool writeJpegPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution,
                        int quality)
{
    // Encoded in memory first, so an image that cannot be encoded leaves an existing file
    // untouched.
    juce::MemoryBlock bytes;
    if (!encodeJpegToMemory(image, bytes, resolution, quality))
        return false;

    // FileOutputStream appends to an existing file, so the old one has to go first. Deleting a
    // file that does not exist counts as success.
    if (!file.deleteFile())
        return false;
    juce::FileOutputStream out(file, 16384);
    if (out.failedToOpen() || !out.write(bytes.getData(), bytes.getSize()))
        return false;
    // Pushes out what is still buffered, so that the status below covers the last bytes too.
    out.flush();
    return out.getStatus().wasOk();
}
