#include "image/SxPhotoLoading.h"

#include <memory>
#include <new>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxExifReading.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"

SxImageRgbaBytes* loadImageFile(const juce::File& file)
{
    const juce::String name = file.getFileName();
    if (name.endsWithIgnoreCase("TIF") || name.endsWithIgnoreCase("TIFF"))
        return loadTiffFile(file);

    if (!file.existsAsFile())
        return nullptr;
    const juce::MemoryMappedFile mapped(file, juce::MemoryMappedFile::readOnly);
    const void* bytes = mapped.getData();
    const std::size_t size = mapped.getSize();
    if (bytes == nullptr || size == 0)
        return nullptr;

    std::unique_ptr<SxImageRgbaBytes> image(decodeImage(bytes, size));
    if (image == nullptr)
        return nullptr;

    if (findImageDecoder(bytes, size) == &sxJpegImageDecoder)
    {
        const int orientation = readJpegExifInfo(bytes, size).orientation;
        if (orientation >= 2 && orientation <= 8)
        {
            try
            {
                image.reset(orientImageByExif(*image, orientation));
            }
            catch (const std::bad_alloc&)
            {
                return nullptr;
            }
        }
    }
    return image.release();
}

SxImageRgbaBytes* orientImageByExif(const SxImageRgbaBytes& image, int orientation)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    const bool swapsSides = orientation >= 5 && orientation <= 8;
    auto* turned = new SxImageRgbaBytes(swapsSides ? h : w, swapsSides ? w : h);
    if (w == 0 || h == 0)
        return turned;

    const SxRgbaPixel* in = image.getData();
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x, ++in)
        {
            int tx = x, ty = y;
            switch (orientation)
            {
                case 2: tx = w - 1 - x; break;
                case 3: tx = w - 1 - x; ty = h - 1 - y; break;
                case 4: ty = h - 1 - y; break;
                case 5: tx = y; ty = x; break;
                case 6: tx = h - 1 - y; ty = x; break;
                case 7: tx = h - 1 - y; ty = w - 1 - x; break;
                case 8: tx = y; ty = w - 1 - x; break;
                default: break;
            }
            turned->setPixel(*in, tx, ty);
        }
    }
    return turned;
}

juce::String chooseImageFile()
{
    juce::FileChooser chooser("Image Selection", juce::File(), "*.jpg;*.jpeg;*.png;*.tiff;*.tif", true);
    if (!chooser.browseForFileToOpen())
        return {};
    return chooser.getResult().getFullPathName();
}

SxImageRgbaBytes* chooseAndLoadImageFile()
{
    const juce::String path = chooseImageFile();
    if (path.isEmpty())
        return nullptr;
    return loadImageFile(juce::File(path));
}
