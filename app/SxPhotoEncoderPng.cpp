// PNG photos: straight alpha, with the resolution in pHYs.
#include <png.h>

#include "app/SxPhotoEncoders.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"

bool writePngPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution)
{
    // A photo is written as it is encoded, with a light compression: a
    // 12-megapixel painting takes well under a second and its file stays
    // within a few per cent of the smallest libpng makes. The file appears
    // only once it is complete.
    SxPngSpeed speed;
    speed.compressionLevel = 2;
    speed.filters = PNG_FILTER_SUB | PNG_FILTER_UP;
    juce::TemporaryFile temporary(file);
    {
        juce::FileOutputStream out(temporary.getFile(), 1 << 20);
        if (out.failedToOpen() || !encodePngToStream(image, out, resolution.x, resolution.y, speed))
            return false;
        out.flush();
        if (!out.getStatus().wasOk())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
