/*
 * Swaps pictures with a host application through files of little-endian, length-prefixed blocks.
 * The reading side checks lengths and the layout record before any pixel is used;
 * hostPixelsToImage and copyHostMask then turn the blocks into an 8-bit image and mask.
 * imageToHostPixels packs an image back into the layout of the same record, so that record has to
 * be kept from reading until writing. Masks are inverted on the way in and again on the way out.
 * The remaining functions convert between the host's colour profile and sRGB, recognise the host
 * from a text, and resolve relative paths.
 */
#include "app/HostBridge.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include <lcms2.h>
#include <unistd.h>

#include "foundation/SxPropertySet.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "platform/SxXmlReader.h"

//==== The record =====================================================================================

int HostParameterRecord::bytesPerPixel() const noexcept
{
    // Zero stands for a layout that is not supported: readHostExchange refuses such a file and
    // imageToHostPixels then returns a buffer of zeros.
    const int p = planes();
    switch (imageMode)
    {
    case 1:
        return p == 1 || p == 2 ? p : 0;
    case 10:
        // Two bytes whatever the plane count, because just one grey word per pixel is read or
        // written in this mode.
        return p >= 1 && p <= 5 ? 2 : 0;
    case 3:
        return p >= 3 && p <= 5 ? p : 0;
    case 11:
        // One 16-bit word per plane: five planes make 10 bytes, with the words at offsets 0, 2, 4,
        // 6 and 8.
        return p >= 3 && p <= 5 ? 2 * p : 0;
    default:
        return 0;
    }
}

HostExchangePaths HostExchangePaths::inFolder(const juce::File& folder)
{
    return {folder.getChildFile(".DovoImg.dat"), folder.getChildFile(".DovoFlag.dat"),
            folder.getChildFile(".DovoData.dat"), folder.getChildFile(".DovoActionData.dat")};
}

//==== Primitives =====================================================================================

namespace HostExchangeIo
{
std::int64_t bytesLeft(std::FILE* file)
{
    // The position is saved and put back, so callers can ask in the middle of reading. A stream
    // that cannot seek gives 0, which makes readBytes refuse every length but zero.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? end - here : 0;
}

bool readInt32(std::FILE* file, std::int32_t& value)
{
    std::uint8_t b[4];
    if (std::fread(b, 1, 4, file) != 4)
        return false;
    // Assembled byte by byte, lowest first, so the result does not depend on the machine's byte
    // order: 20 00 00 00 in hex gives 32. The casts to unsigned come before the shifts because
    // b[3] << 24 could otherwise overflow a signed int.
    value = (std::int32_t)((std::uint32_t)b[0] | (std::uint32_t)b[1] << 8 | (std::uint32_t)b[2] << 16 |
                           (std::uint32_t)b[3] << 24);
    return true;
}

bool readBytes(std::FILE* file, std::int64_t n, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    // The length comes from the file, so it is held against what is left before memory is reserved
    // for it. A damaged length of two billion fails here instead of in resize.
    if (n < 0 || n > bytesLeft(file))
        return false;
    bytes.resize((std::size_t)n);
    return n == 0 || std::fread(bytes.data(), 1, (std::size_t)n, file) == (std::size_t)n;
}

bool readString(std::FILE* file, std::string& text)
{
    std::int32_t n = 0;
    std::vector<std::uint8_t> bytes;
    if (!readInt32(file, n) || !readBytes(file, n, bytes))
        return false;
    // The stored length counts the closing zero, as writeString writes it: "ab" is the length 3
    // followed by three bytes. The text ends at the first zero; without one the whole block is
    // taken.
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    text.assign(bytes.begin(), end);
    return true;
}

bool writeInt32(std::FILE* file, std::int32_t value)
{
    const auto v = (std::uint32_t)value;
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    return std::fwrite(b, 1, 4, file) == 4;
}

bool writeString(std::FILE* file, const std::string& text)
{
    // The test is >= and not > because one more byte, the closing zero, must still fit in the
    // 32-bit length.
    if (text.size() >= (std::size_t)std::numeric_limits<std::int32_t>::max())
        return false;
    return writeInt32(file, (std::int32_t)text.size() + 1) &&
           std::fwrite(text.c_str(), 1, text.size() + 1, file) == text.size() + 1;
}

bool writeBlock(std::FILE* file, const void* bytes, std::size_t n)
{
    if (n > (std::size_t)std::numeric_limits<std::int32_t>::max())
        return false;
    // An empty block is just its length, 0. fwrite is skipped then, since the data pointer of an
    // empty vector may be null.
    return writeInt32(file, (std::int32_t)n) && (n == 0 || std::fwrite(bytes, 1, n, file) == n);
}

namespace
{
bool readInt16Field(std::FILE* file, std::int16_t& field)
{
    std::int32_t value = 0;
    // A 16-bit field travels as a full 32-bit integer. One that does not fit is refused rather
    // than cut, as 40000 would turn into -25536 and give a wrong rectangle.
    if (!readInt32(file, value) || value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max())
        return false;
    field = (std::int16_t)value;
    return true;
}
} // namespace

bool readRecord(std::FILE* file, HostParameterRecord& r)
{
    std::int32_t maskPresent = 0;
    // The fields are read in file order, which the && chain guarantees: 14 integers, 56 bytes. The
    // chain stops at the first failure, so r may be partly filled when this returns false.
    const bool read = readInt16Field(file, r.highestPlane) && readInt16Field(file, r.lowestPlane) &&
                      readInt16Field(file, r.imageLeft) && readInt16Field(file, r.imageTop) &&
                      readInt16Field(file, r.imageRight) && readInt16Field(file, r.imageBottom) &&
                      readInt16Field(file, r.imageMode) && readInt32(file, r.rowBytes) &&
                      readInt32(file, maskPresent) && readInt16Field(file, r.maskLeft) &&
                      readInt16Field(file, r.maskTop) && readInt16Field(file, r.maskRight) &&
                      readInt16Field(file, r.maskBottom) && readInt32(file, r.maskRowBytes);
    if (!read || (maskPresent != 0 && maskPresent != 1))
        return false;
    r.maskPresent = (std::uint8_t)maskPresent;
    return true;
}

bool writeRecord(std::FILE* file, const HostParameterRecord& r)
{
    // The order must stay the same as in readRecord; nothing in the file names the fields, so a
    // swapped pair would be read back into the wrong members.
    for (std::int32_t value : {(std::int32_t)r.highestPlane, (std::int32_t)r.lowestPlane, (std::int32_t)r.imageLeft,
                               (std::int32_t)r.imageTop, (std::int32_t)r.imageRight, (std::int32_t)r.imageBottom,
                               (std::int32_t)r.imageMode, r.rowBytes, (std::int32_t)r.maskPresent,
                               (std::int32_t)r.maskLeft, (std::int32_t)r.maskTop, (std::int32_t)r.maskRight,
                               (std::int32_t)r.maskBottom, r.maskRowBytes})
        if (!writeInt32(file, value))
            return false;
    return true;
}
} // namespace HostExchangeIo

//==== Reading the exchange ============================================================================

bool readHostExchangeHeader(std::FILE* file, HostExchangeImage& exchange, juce::String& problem)
{
    using namespace HostExchangeIo;
    if (!readString(file, exchange.hostString))
    {
        problem = "the host string runs past the end of the file";
        return false;
    }
    // On success the file stands at the first byte of the replay block, which readHostExchange
    // relies on to skip it.
    if (!readInt32(file, exchange.replayLength) || exchange.replayLength < 0 ||
        exchange.replayLength > bytesLeft(file))
    {
        problem = "the replay length is missing, negative or runs past the end of the file";
        return false;
    }
    return true;
}

// The blocks follow one another without an index: host string, replay block, record, colour
// profile, pixels, mask. Each one has to be consumed in full to reach the next. On failure problem
// says why, and exchange may already hold the parts read before.
bool readHostExchange(std::FILE* file, HostExchangeImage& exchange, juce::String& problem)
{
    using namespace HostExchangeIo;
    if (!readHostExchangeHeader(file, exchange, problem))
        return false;
    // fseek would also accept a target beyond the end of the file, so it is the header's check of
    // replayLength that keeps this skip inside it.
    if (std::fseek(file, exchange.replayLength, SEEK_CUR) != 0)
    {
        problem = "the replay block cannot be skipped";
        return false;
    }
    HostParameterRecord& r = exchange.record;
    if (!readRecord(file, r))
    {
        problem = "the pixel layout record is cut off or holds a value outside its field";
        return false;
    }
    if (r.width() <= 0 || r.height() <= 0)
    {
        problem = "the image rectangle is empty";
        return false;
    }
    const int bpp = r.bytesPerPixel();
    if (bpp == 0)
    {
        problem = "the image mode " + juce::String(r.imageMode) + " with " + juce::String(r.planes()) +
                  " planes is not a known layout";
        return false;
    }
    const std::int64_t width = r.width(), height = r.height();
    // Rows may be padded but not shorter than their pixels: 100 pixels of four bytes need at least
    // 400. Passing this also proves rowBytes positive, which the size check of the pixel block
    // depends on. The 64-bit width keeps the product from overflowing.
    if ((std::int64_t)r.rowBytes < width * bpp)
    {
        problem = "the row bytes are fewer than a row of pixels";
        return false;
    }
    std::int32_t n = 0;
    if (!readInt32(file, n) || !readBytes(file, n, exchange.iccProfile))
    {
        problem = "the colour profile runs past the end of the file";
        return false;
    }
    if (!readInt32(file, n) || !readBytes(file, n, exchange.pixels))
    {
        problem = "the pixels run past the end of the file";
        return false;
    }
    // hostPixelsToImage steps through the block by rowBytes without checks of its own, so this is
    // what keeps it within the block. Bytes beyond the last row are accepted.
    if ((std::int64_t)exchange.pixels.size() < height * r.rowBytes)
    {
        problem = "the pixel block is smaller than its rows";
        return false;
    }
    if (!readInt32(file, n) || !readBytes(file, n, exchange.mask))
    {
        problem = "the mask runs past the end of the file";
        return false;
    }
    if (r.maskPresent != 0 && !exchange.mask.empty())
    {
        if (r.maskRight - r.maskLeft <= 0 || r.maskBottom - r.maskTop <= 0)
        {
            problem = "the mask rectangle is empty";
            return false;
        }
        // Measured against the image's width and height, not the mask rectangle, because
        // copyHostMask walks up to the image's size.
        if ((std::int64_t)r.maskRowBytes < width || (std::int64_t)exchange.mask.size() < height * r.maskRowBytes)
        {
            problem = "the mask rows do not fit the mask block";
            return false;
        }
    }
    return true;
}

bool readHostExchangeFile(const juce::File& file, HostExchangeImage& exchange, juce::String& problem,
                          bool headerOnly)
{
    std::FILE* f = std::fopen(file.getFullPathName().toRawUTF8(), "rb");
    if (f == nullptr)
    {
        problem = "cannot open " + file.getFullPathName();
        return false;
    }
    // With headerOnly just the host string and the replay length are filled in; the record and the
    // blocks keep what they held before. The file is closed whether or not reading worked.
    const bool read = headerOnly ? readHostExchangeHeader(f, exchange, problem) : readHostExchange(f, exchange, problem);
    std::fclose(f);
    return read;
}

std::string hostActionDataText(const SxPropertySet& set)
{
    // No XML gives an empty text, which writeHostExchangeResult still writes as a valid string of
    // one zero byte.
    const std::unique_ptr<juce::XmlElement> xml = set.createXml();
    if (xml == nullptr)
        return {};
    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    return xml->toString(format).toStdString();
}

bool readHostActionData(const juce::File& file, SxPropertySet& set)
{
    // The host's text goes to the checked parser, which also refuses entities
    // (nothing else is read on the text's behalf).
    const SxXmlLimits limits;
    juce::MemoryBlock bytes;
    // The size is tested first, so an oversized file is never loaded into memory. The set is
    // changed only after parsing has succeeded; on any failure it keeps its values.
    if (file.getSize() > (juce::int64)limits.maxBytes || !file.loadFileAsData(bytes))
        return false;
    const auto xml = sxParseXml(bytes.getData(), bytes.getSize(), nullptr, limits);
    if (xml == nullptr)
        return false;
    set.restoreFromXml(*xml);
    return true;
}

//==== Pixel layouts ===================================================================================

namespace
{
inline int hostWord(const std::uint8_t* p) noexcept
{
    return p[0] | p[1] << 8;
}

inline void putHostWord(std::uint8_t* p, int value) noexcept
{
    p[0] = std::uint8_t(value);
    p[1] = std::uint8_t(value >> 8);
}

// A 16-bit host value (32768 is full) as a byte; brighter than full is full.
inline std::uint8_t byteOfWord(int value) noexcept
{
    // Half, 16384, becomes 127 as the division cuts off. Words run up to 65535, which would give
    // 509, hence the limit of 255.
    return (std::uint8_t)std::min(255, value * 255 / 32768);
}

inline int wordOfByte(int value) noexcept
{
    // 255 becomes exactly 32768 and 128 becomes 16448. Full does not fit a signed 16-bit value, so
    // the result has to stay an int until putHostWord splits it into bytes.
    return value * 32768 / 255;
}

inline int overBlack(int channel, int alpha) noexcept
{
    // Adding 127 rounds to the nearest value: channel 200 at alpha 128 is (25600 + 127) / 255 =
    // 100. Alpha 255 leaves the channel as it is.
    return (channel * alpha + 127) / 255;
}
} // namespace

// Expects a record and pixels that passed the checks of readHostExchange, as nothing is checked
// again here. The image is allocated with new and the caller has to delete it.
SxImageRgbaBytes* hostPixelsToImage(const HostParameterRecord& r, const std::uint8_t* pixels,
                                    SxImageAlphaByte* hostMask)
{
    const int width = r.width(), height = r.height(), planes = r.planes(), bpp = r.bytesPerPixel();
    auto* image = new SxImageRgbaBytes(width, height);
    SxRgbaPixel* out = image->getData();
    // The fifth plane is taken as the mask only when hostMask has exactly the image's size;
    // otherwise it is ignored and hostMask stays untouched.
    const bool maskPlane = planes == 5 && (r.imageMode == 3 || r.imageMode == 11) && hostMask != nullptr &&
                           hostMask->getWidth() == width && hostMask->getHeight() == height;
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* row = pixels + (std::ptrdiff_t)y * r.rowBytes;
        SxRgbaPixel* o = out + (std::ptrdiff_t)y * width;
        std::uint8_t* m = maskPlane ? hostMask->getRowPointer(y) : nullptr;
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = row + (std::ptrdiff_t)x * bpp;
            SxRgbaPixel& px = o[x];
            switch (r.imageMode)
            {
            case 1:
                px = SxRgbaPixel::fromArgb(planes == 2 ? p[1] : 255, p[0], p[0], p[0]);
                break;
            case 10:
            {
                // 16384 gives 128, while full, 32768, gives 256 and needs the limit. Multiplying
                // by 128 on the way out is the counterpart.
                const auto grey = (std::uint8_t)std::min(255, hostWord(p) / 128);
                px = SxRgbaPixel::fromArgb(255, grey, grey, grey);
                break;
            }
            case 3:
                px = SxRgbaPixel::fromArgb(planes >= 4 ? p[3] : 255, p[0], p[1], p[2]);
                // The host's plane is the inverse of the mask kept here: a host value of 255 is
                // stored as 0.
                if (m != nullptr)
                    m[x] = std::uint8_t(255 - p[4]);
                break;
            case 11:
                px = SxRgbaPixel::fromArgb(planes >= 4 ? byteOfWord(hostWord(p + 6)) : 255, byteOfWord(hostWord(p)),
                                           byteOfWord(hostWord(p + 2)), byteOfWord(hostWord(p + 4)));
                if (m != nullptr)
                    m[x] = std::uint8_t(255 - byteOfWord(hostWord(p + 8)));
                break;
            default:
                break;
            }
        }
    }
    return image;
}

// Inverts like the fifth plane in hostPixelsToImage. Where the sizes differ only the common top
// left part is filled, and the rest of hostMask keeps its values.
void copyHostMask(const HostParameterRecord& r, const std::uint8_t* mask, SxImageAlphaByte& hostMask)
{
    const int width = std::min(r.width(), hostMask.getWidth());
    const int height = std::min(r.height(), hostMask.getHeight());
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = mask + (std::ptrdiff_t)y * r.maskRowBytes;
        std::uint8_t* out = hostMask.getRowPointer(y);
        for (int x = 0; x < width; ++x)
            out[x] = std::uint8_t(255 - in[x]);
    }
}

// The result is always height times rowBytes long, the size the host's record describes. Row
// padding, and pixels the image does not cover, stay zero.
std::vector<std::uint8_t> imageToHostPixels(const HostParameterRecord& r, const SxImageRgbaBytes& image,
                                            const SxImageAlphaByte* hostMask)
{
    const int height = std::max(0, r.height()), planes = r.planes(), bpp = r.bytesPerPixel();
    std::vector<std::uint8_t> buffer((std::size_t)height * (std::size_t)std::max(0, r.rowBytes), 0);
    // An unknown layout, or rows too short for their pixels, would make the loop write outside its
    // row; the zeroed buffer is returned instead.
    if (bpp == 0 || (std::int64_t)r.rowBytes < (std::int64_t)r.width() * bpp)
        return buffer;
    const int width = std::min(r.width(), image.getWidth());
    const int rows = std::min(height, image.getHeight());
    const bool maskPlane = hostMask != nullptr && hostMask->getWidth() >= width && hostMask->getHeight() >= rows;
    for (int y = 0; y < rows; ++y)
    {
        std::uint8_t* row = buffer.data() + (std::ptrdiff_t)y * r.rowBytes;
        const SxRgbaPixel* in = image.getData() + (std::ptrdiff_t)y * image.getWidth();
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* p = row + (std::ptrdiff_t)x * bpp;
            const SxRgbaPixel& px = in[x];
            // Without a usable mask the plane is filled with 255, the same as a hostMask value of
            // 0.
            const int mask = maskPlane ? 255 - hostMask->getValue(x, y) : 255;
            switch (r.imageMode)
            {
            case 1:
                // One plane has no room for alpha, so the colour is laid over black before
                // averaging. With two planes the plain average is stored and the alpha goes beside
                // it.
                if (planes == 1)
                    p[0] = std::uint8_t((overBlack(px.red, px.alpha) + overBlack(px.green, px.alpha) +
                                         overBlack(px.blue, px.alpha)) /
                                        3);
                else
                {
                    p[0] = std::uint8_t((px.red + px.green + px.blue) / 3);
                    p[1] = px.alpha;
                }
                break;
            case 10:
                // The division by 3 happens before the multiplication, so the word is a whole grey
                // byte times 128. White goes out as 32640 and reads back as 255.
                putHostWord(p, (overBlack(px.red, px.alpha) + overBlack(px.green, px.alpha) +
                                overBlack(px.blue, px.alpha)) /
                                   3 * 128);
                break;
            case 3:
                // Three planes cannot carry alpha, so transparency is laid over black. With four
                // or five the channels go out unchanged, with alpha as the fourth byte.
                if (planes == 3)
                {
                    p[0] = std::uint8_t(overBlack(px.red, px.alpha));
                    p[1] = std::uint8_t(overBlack(px.green, px.alpha));
                    p[2] = std::uint8_t(overBlack(px.blue, px.alpha));
                    break;
                }
                p[0] = px.red;
                p[1] = px.green;
                p[2] = px.blue;
                p[3] = px.alpha;
                if (planes == 5)
                    p[4] = std::uint8_t(mask);
                break;
            case 11:
                putHostWord(p, wordOfByte(px.red));
                putHostWord(p + 2, wordOfByte(px.green));
                putHostWord(p + 4, wordOfByte(px.blue));
                // Bytes 6 to 9 belong to this pixel only when the planes exist. Writing them
                // regardless would spill into the next pixel, or past the buffer at the last one.
                if (planes >= 4)
                    putHostWord(p + 6, wordOfByte(px.alpha));
                if (planes == 5)
                    putHostWord(p + 8, wordOfByte(mask));
                break;
            default:
                break;
            }
        }
    }
    return buffer;
}

//==== Colour profiles =================================================================================

bool convertImageProfile(SxImageRgbaBytes& image, const std::vector<std::uint8_t>& profile, bool toSrgb)
{
    // False means the pixels were not changed. toSrgb picks the direction: from the host's profile
    // to sRGB, or back from sRGB to the profile.
    if (profile.empty() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    cmsHPROFILE host = cmsOpenProfileFromMem(profile.data(), (cmsUInt32Number)profile.size());
    if (host == nullptr)
        return false;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // The format asks for three colour channels, so a profile of another colour space, such as
    // grey or CMYK, yields no transform and the function returns false.
    cmsHTRANSFORM transform = srgb == nullptr ? nullptr
                                              : cmsCreateTransform(toSrgb ? host : srgb, TYPE_ARGB_8,
                                                                   toSrgb ? srgb : host, TYPE_ARGB_8,
                                                                   INTENT_PERCEPTUAL, 0);
    // A finished transform no longer needs its profiles, so both are closed here, before the null
    // check, and no return below can leak them.
    cmsCloseProfile(host);
    if (srgb != nullptr)
        cmsCloseProfile(srgb);
    if (transform == nullptr)
        return false;

    // Row by row into a copy of each row: the alpha bytes, which the
    // transform leaves alone, come from the copy.
    const int width = image.getWidth();
    std::vector<SxRgbaPixel> row((std::size_t)width);
    for (int y = 0; y < image.getHeight(); ++y)
    {
        SxRgbaPixel* pixels = image.getData() + (std::ptrdiff_t)y * width;
        std::copy(pixels, pixels + width, row.begin());
        cmsDoTransform(transform, pixels, row.data(), (cmsUInt32Number)width);
        std::copy(row.begin(), row.end(), pixels);
    }
    cmsDeleteTransform(transform);
    return true;
}

//==== Writing the result ==============================================================================

namespace
{
// Writes through a temporary beside target, renamed over it at the end.
template <typename Writer>
bool writeReplacing(const juce::File& target, Writer&& write, juce::String& problem)
{
    // Kept in the target's own folder because rename cannot move a file from one file system to
    // another.
    const juce::File temporary = target.getSiblingFile(target.getFileName() + ".part");
    std::FILE* file = std::fopen(temporary.getFullPathName().toRawUTF8(), "w+b");
    if (file == nullptr)
    {
        problem = "cannot write " + temporary.getFullPathName();
        return false;
    }
    // fflush hands the buffered bytes to the system and fsync then puts them on disk, so the order
    // matters. Both come before the rename, so that the target's name never points to contents
    // still unwritten.
    bool written = write(file) && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // fclose stands first in the condition so that it runs even after a failed write; its own
    // failure counts as well.
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    // The target has not been touched at this point, so an earlier file of that name survives a
    // failed write.
    temporary.deleteFile();
    problem = "cannot write " + target.getFullPathName();
    return false;
}
} // namespace

bool writeHostExchangeResult(const HostExchangePaths& paths, const juce::String& appName,
                             const std::string& actionData, const std::vector<std::uint8_t>& pixels,
                             juce::String& problem)
{
    using namespace HostExchangeIo;
    // The host waits for ".DovoData.dat": it goes first and comes back last.
    paths.data.deleteFile();
    // Three parts in sequence: the application name, the action data and the pixel block, each led
    // by its length.
    const bool image = writeReplacing(
        paths.image,
        [&](std::FILE* file) {
            return writeString(file, appName.toStdString()) && writeString(file, actionData) &&
                   writeBlock(file, pixels.data(), pixels.size());
        },
        problem);
    // The data file is written only after the image is in place under its final name. If the image
    // fails the data file stays absent, so the host is not told of a result that is not there.
    return image && writeReplacing(paths.data, [](std::FILE* file) { return writeInt32(file, 32); }, problem);
}

//==== Host detection ==================================================================================

int hostKindForText(const juce::String& text)
{
    if (text.isEmpty())
        return 0;
    // The first match wins, so the order decides: a text with both "lightroom" and "photoshop" in
    // it gives 4.
    if (text.containsIgnoreCase("lightroom"))
        return 4;
    if (text.containsIgnoreCase("photoshop"))
        return 2;
    if (text.containsIgnoreCase("paintShop"))
        return 9;
    // Without a separator both searches return -1 and the whole text is the name.
    // "C:\Apps\Photo.exe" is cut to "Photo" and gives 10.
    juce::String name = text.substring(std::max(text.lastIndexOfChar('\\'), text.lastIndexOfChar('/')) + 1);
    if (name.lastIndexOfChar('.') > 0)
        name = name.upToLastOccurrenceOf(".", false, false);
    // Compared whole and with case, unlike the searches around it, since a word this common would
    // otherwise match folders and unrelated programs.
    if (name == "Photo")
        return 10;
    if (text.containsIgnoreCase("Affinity"))
        return 10;
    return 0;
}

juce::String findHostText(const juce::String& commandLine)
{
    // Exactly this text, including the space at its end, is taken as the answer; any other goes on
    // to the parent process.
    if (commandLine == "photoshop ")
        return commandLine;
    const pid_t parent = getppid();
    juce::Logger::writeToLog("PID: " + juce::String((int)getpid()) + "; PPID: " + juce::String((int)parent));
    char path[4096];
    const std::string link = "/proc/" + std::to_string((int)parent) + "/exe";
    // readlink adds no closing zero, so its return value is the only record of the length and is
    // passed on to fromUTF8.
    const ssize_t n = readlink(link.c_str(), path, sizeof(path) - 1);
    // The link cannot be read when, for example, the parent belongs to another user; the command
    // line then serves as the text.
    if (n <= 0)
        return commandLine;
    return juce::String::fromUTF8(path, (int)n);
}

//==== Path helpers ====================================================================================

void stripLastPathComponent(std::string& path)
{
    // Three steps from the end: slashes, the name, the slashes before it. "/a/b/" shrinks to
    // "/a/b", "/a/" and then "/a".
    std::size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    while (end > 0 && path[end - 1] != '/')
        --end;
    while (end > 0 && path[end - 1] == '/')
        --end;
    // A path of a single component, such as "/a" or "a", would become empty, so it is left as it
    // was.
    if (end > 0)
        path.resize(end);
}

// With the base "/home/x", "..\pics\a.jpg" becomes "/home/pics/a.jpg". A path that starts with a
// slash is also placed under the base: "/b" gives "/home/x/b".
void resolveRelativePath(std::string& path, const std::string& base)
{
    std::string rest;
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        if (path[i] == '\\')
        {
            rest += '/';
            // A doubled backslash, as in escaped text, counts as one separator.
            if (i + 1 < path.size() && path[i + 1] == '\\')
                ++i;
        }
        else
            rest += path[i];
    }
    std::string result = base;
    // rfind with position 0 tests the beginning only. Two dots must be tried before one, as a
    // single dot matches both. Only the leading pair is resolved; later ones stay in the text.
    if (rest.rfind("..", 0) == 0)
    {
        stripLastPathComponent(result);
        rest.erase(0, 2);
    }
    else if (rest.rfind(".", 0) == 0)
        rest.erase(0, 1);
    else if (rest.rfind("/", 0) != 0 && !result.empty() && result.back() != '/')
        result += '/';
    // Keeps the joint to a single slash: base "/a/" and "./b" leave "/b" here, and dropping its
    // slash gives "/a/b".
    if (!result.empty() && result.back() == '/' && rest.rfind("/", 0) == 0)
        rest.erase(0, 1);
    path = result + rest;
}
