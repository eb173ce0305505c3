#include "app/SxPhotoSaving.h"

#include "image/SxImageRgbaBytes.h"
#include "platform/SxOsPath.h"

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

// A target whose path holds bytes outside UTF-8, which the framework's file
// calls cannot reach: the photo is written under a plain hidden name in the
// target's folder, reached through the open folder, then renamed onto the
// target's own bytes.
bool writeThroughFolder(SxPhotoFormat format, const SxImageRgbaBytes& image, const juce::File& file,
                        SxPhotoResolution resolution)
{
    if (SxOsPath::getKind(file) == SxOsPath::Kind::folder)
        return false;
    const SxOsPath::Folder folder(file.getParentDirectory());
    if (!folder.isOpen())
        return false;
    const juce::String temporaryName = ".velumbra_temp" +
                                       juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()) +
                                       file.getFileExtension();
    if (writeInFormat(format, image, folder.getChild(temporaryName), resolution) &&
        folder.rename(temporaryName, file.getFileName()))
        return true;
    folder.remove(temporaryName);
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
            *problem = "Cannot save \"" + SxOsPath::forDisplay(file.getFileName()) +
                       "\": the name must end in .jpg, .jpeg, .png, .tif or .tiff.";
        return SxPhotoSaveResult::unknownFormat;
    }

    bool written = false;
    if (SxOsPath::hasForeignBytes(file.getFullPathName()))
        written = writeThroughFolder(format, image, file, resolution);
    else
    {
        // The temporary file lies in the target's folder, so that replacing the
        // target is a rename; it is deleted when anything fails.
        juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
        written = file.getParentDirectory().isDirectory() && !file.isDirectory() &&
                  writeInFormat(format, image, temporary.getFile(), resolution) &&
                  temporary.overwriteTargetFileWithTemporary();
    }
    if (!written)
    {
        if (problem != nullptr)
            *problem = "Cannot write the " + getPhotoFormatName(format) + " file \"" +
                       SxOsPath::forDisplay(file.getFullPathName()) + "\".";
        return SxPhotoSaveResult::writeFailed;
    }
    return SxPhotoSaveResult::saved;
}
