// PNG photos: straight alpha, with the resolution in pHYs.
#include "app/SxPhotoEncoders.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPngEncoder.h"

bool writePngPhotoFile(const SxImageRgbaBytes& image, const juce::File& file, SxPhotoResolution resolution)
{
    juce::MemoryBlock png;
    if (!encodePng(image, png, resolution.x, resolution.y))
        return false;
    if (!file.deleteFile())
        return false;
    juce::FileOutputStream out(file, 16384);
    if (out.failedToOpen() || !out.write(png.getData(), png.getSize()))
        return false;
    out.flush();
    return out.getStatus().wasOk();
}
