/*
 * Turns a path's ending into a photo format, and a format into the name used in messages.
 */
#include "app/SxPhotoEncoders.h"

SxPhotoFormat getPhotoFormatForName(const juce::String& path)
{
    if (path.endsWithIgnoreCase("png"))
        return SxPhotoFormat::png;
    // Both spellings are needed: "a.tiff" does not end in "tif".
    if (path.endsWithIgnoreCase("tiff") || path.endsWithIgnoreCase("tif"))
        return SxPhotoFormat::tiff;
    if (path.endsWithIgnoreCase("jpg") || path.endsWithIgnoreCase("jpeg"))
        return SxPhotoFormat::jpeg;
    return SxPhotoFormat::unknown;
}

juce::String getPhotoFormatName(SxPhotoFormat format)
{
    switch (format)
    {
    case SxPhotoFormat::png:
        return "PNG";
    case SxPhotoFormat::tiff:
        return "TIFF";
    case SxPhotoFormat::jpeg:
        return "JPEG";
    case SxPhotoFormat::unknown:
        // Shares the final return with values outside the enum.
        break;
    }
    return "unknown";
}
