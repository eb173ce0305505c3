#include "app/SxPhotoSaving.h"

#include "image/SxImageRgbaBytes.h"

namespace
{
bool writeInFormat(SxPhotoFormat format, const SxImageRgbaBytes& image, const juce::File& file,
                   SxPhotoResolution resolution)
{
    switch (format)
    {
    case SxPhotoFormat::png:
        return writePngPhotoFile(image, file, resolution);
    case SxPhotoFormat::tiff:
        return writeTiffPhotoFile(image, file, resolution);
    case SxPhotoFormat::jpeg:
        return writeJpegPhotoFile(image, file, resolution);
    case SxPhotoFormat::unknown:
        break;
    }
    return false;
}
} // namespace

SxPhotoSaveResult savePhotoFile(const SxImageRgbaBytes& image, const juce::File& file,
                                SxPhotoResolution resolution, juce::String* problem)
{
    const SxPhotoFormat format = getPhotoFormatForName(file.getFullPathName());
    if (format == SxPhotoFormat::unknown)
    {
        if (problem != nullptr)
            *problem = "Cannot save \"" + file.getFileName() +
                       "\": the name must end in .jpg, .jpeg, .png, .tif or .tiff.";
        return SxPhotoSaveResult::unknownFormat;
    }

    // The temporary file lies in the target's folder, so that replacing the
    // target is a rename; it is deleted when anything fails.
    juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
    const bool written = file.getParentDirectory().isDirectory() && !file.isDirectory() &&
                         writeInFormat(format, image, temporary.getFile(), resolution) &&
                         temporary.overwriteTargetFileWithTemporary();
    if (!written)
    {
        if (problem != nullptr)
            *problem = "Cannot write the " + getPhotoFormatName(format) + " file \"" +
                       file.getFullPathName() + "\".";
        return SxPhotoSaveResult::writeFailed;
    }
    return SxPhotoSaveResult::saved;
}
