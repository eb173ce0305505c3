/*
 * Pulls orientation and resolution out of a JPEG's EXIF data with libexif, looking only at IFD 0.
 * Each entry's format, component count and byte size are checked before its bytes are converted in
 * the block's own byte order, and an entry that fails leaves the default in the result. The
 * entries belong to the ExifData object, so it is released only after the last value is read.
 */
#include "image/SxExifReading.h"

#include <climits>
#include <cstdint>

#include <libexif/exif-data.h>

namespace
{
bool readRational(ExifData* exif, ExifTag tag, double& value)
{
    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], tag);
    if (entry == nullptr || entry->data == nullptr || entry->format != EXIF_FORMAT_RATIONAL ||
        entry->components < 1 || entry->size < 8)
        return false;
    const ExifRational r = exif_get_rational(entry->data, exif_data_get_byte_order(exif));
    // A zero denominator counts as a missing tag; value is written only on success, so the
    // caller's 0.0 stays.
    if (r.denominator == 0)
        return false;
    value = static_cast<double>(r.numerator) / static_cast<double>(r.denominator);
    return true;
}
} // namespace

SxExifInfo readJpegExifInfo(const void* data, std::size_t size)
{
    SxExifInfo info;
    if (data == nullptr || size == 0)
        return info;

    ExifData* exif = exif_data_new();
    if (exif == nullptr)
        return info;
    // Read the block as it is: no tags added or changed to suit the standard.
    exif_data_unset_option(exif, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // The block sits near the start; a length beyond the library's counter
    // only ever cuts off image data.
    const auto length = static_cast<unsigned int>(size < UINT_MAX ? size : UINT_MAX);
    // The option has to be cleared before this call, because loading is when libexif would apply
    // it.
    exif_data_load_data(exif, static_cast<const unsigned char*>(data), length);

    ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (entry != nullptr && entry->data != nullptr && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 &&
        entry->size >= 2)
    {
        const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif));
        if (value >= 1 && value <= 8)
            info.orientation = value;
    }
    info.hasXResolution = readRational(exif, EXIF_TAG_X_RESOLUTION, info.xResolution);
    info.hasYResolution = readRational(exif, EXIF_TAG_Y_RESOLUTION, info.yResolution);

    exif_data_unref(exif);
    return info;
}
