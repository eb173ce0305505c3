/*
 * Turns a file on disk into an upright pixel image, or into a reason the user can read. TIFF names
 * branch off to their own reader; other files are checked, mapped into memory, decoded by content
 * and, for JPEG data, rotated by their EXIF orientation. The mapping has to stay alive through all
 * of these steps, as the later ones read the same bytes again. The image is held by a smart
 * pointer until the final release, so early returns free it.
 */
#include "image/SxPhotoLoading.h"

#include <cmath>
#include <memory>
#include <new>

#include <juce_gui_basics/juce_gui_basics.h>

#include "image/SxExifReading.h"
#include "image/SxImageDecoding.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxOsPath.h"

juce::String SxPhotoProblem::describe(const juce::File& file) const
{
    const juce::String start = "Cannot read the photo \"" + SxOsPath::forDisplay(file.getFullPathName()) + "\": ";
    const juce::String size = juce::String(width) + " x " + juce::String(height) + " pixels";
    // The side of the largest square picture within the cap, which is easier to picture than a
    // pixel count.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(sxMaxImagePixels)));
    switch (kind)
    {
        case notFound: return start + "there is no such file.";
        case tooLarge:
            return start + "it is " + size + ", over the limit of " + juce::String(sxMaxImagePixels) +
                   " pixels (" + juce::String(side) + " x " + juce::String(side) + ").";
        case unsupported: return start + "it is not a JPEG, PNG, GIF or TIFF picture of a kind that can be read.";
        case outOfMemory:
            // The size is named only when it is known; a width of 0 stands for unknown.
            return start + "there is not enough memory for " + (width > 0 ? "its " + size : juce::String("it")) + ".";
        case damaged:
        case none:
        default: return start + "the file is damaged or cut short.";
    }
}

SxImageRgbaBytes* loadImageFile(const juce::File& file, SxPhotoProblem* problem)
{
    // Takes the reason when the caller passes null, so the code below can write to why without
    // testing. Clearing it removes what an earlier load left in a reused object.
    SxPhotoProblem ignored;
    SxPhotoProblem& why = problem != nullptr ? *problem : ignored;
    why = {};

    const juce::String name = file.getFileName();
    // Both endings are tested because a name ending in TIFF does not end in TIF.
    if (name.endsWithIgnoreCase("TIF") || name.endsWithIgnoreCase("TIFF"))
        return loadTiffFile(file, &why);

    // Through the system's calls: the name may hold bytes outside UTF-8.
    if (SxOsPath::getKind(file) != SxOsPath::Kind::file)
    {
        why.kind = SxPhotoProblem::notFound;
        return nullptr;
    }
    const SxOsPath::MappedFile mapped(file);
    const void* bytes = mapped.getData();
    const std::size_t size = mapped.getSize();
    // The file was found above, so an empty or unmappable one counts as damaged, not missing.
    if (bytes == nullptr || size == 0)
    {
        why.kind = SxPhotoProblem::damaged;
        return nullptr;
    }

    SxDecodeProblem decodeProblem = SxDecodeProblem::none;
    std::unique_ptr<SxImageRgbaBytes> image(decodeImage(bytes, size, &decodeProblem));
    if (image == nullptr)
    {
        switch (decodeProblem)
        {
            case SxDecodeProblem::unknownFormat:
            case SxDecodeProblem::unsupported: why.kind = SxPhotoProblem::unsupported; break;
            case SxDecodeProblem::tooLarge: why.kind = SxPhotoProblem::tooLarge; break;
            case SxDecodeProblem::outOfMemory: why.kind = SxPhotoProblem::outOfMemory; break;
            // Also covers a decoder that returns no image and gives no reason.
            default: why.kind = SxPhotoProblem::damaged; break;
        }
        if (why.kind == SxPhotoProblem::tooLarge || why.kind == SxPhotoProblem::outOfMemory)
        {
            // The failed decode returned no dimensions, so they are read again from the bytes.
            // Locals keep the reported size at 0 if that fails too.
            std::int64_t width = 0, height = 0;
            if (readImageSize(bytes, size, width, height))
            {
                why.width = width;
                why.height = height;
            }
        }
        return nullptr;
    }

    if (findImageDecoder(bytes, size) == &sxJpegImageDecoder)
    {
        const int orientation = readJpegExifInfo(bytes, size).orientation;
        // Orientation 1 is already upright and would only cost a copy; values outside 1 to 8 are
        // ignored the same way.
        if (orientation >= 2 && orientation <= 8)
        {
            try
            {
                // The turned image is complete before reset frees the old one, so both are in
                // memory for a moment. If the allocation throws, image still holds the old pixels
                // and its size can be reported below; the load then fails and does not return an
                // unturned photo.
                image.reset(orientImageByExif(*image, orientation));
            }
            catch (const std::bad_alloc&)
            {
                why.kind = SxPhotoProblem::outOfMemory;
                why.width = image->getWidth();
                why.height = image->getHeight();
                return nullptr;
            }
        }
    }
    return image.release();
}

// Walks the source in memory order and computes where each pixel lands. For orientation 6, a 4 x 3
// image becomes 3 x 4: the top left pixel (0,0) goes to (2,0), the top right corner, and (3,2)
// goes to (0,3). The caller owns the result.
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
    // This call blocks in a modal loop until the dialog closes, so it belongs on the message
    // thread.
    if (!chooser.browseForFileToOpen())
        return {};
    return chooser.getResult().getFullPathName();
}

SxImageRgbaBytes* chooseAndLoadImageFile()
{
    const juce::String path = chooseImageFile();
    if (path.isEmpty())
        return nullptr;
    // No problem object is passed, so callers cannot tell a cancelled dialog from a failed load.
    return loadImageFile(juce::File(path));
}
