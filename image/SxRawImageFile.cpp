// Raw image files and swap files of SxImageRgbaBytes.
#include "image/SxRawImageFile.h"

#include <cstdint>
#include <memory>

#include "foundation/SxAppServices.h"
#include "image/SxImageLimits.h"
#include "image/SxImagePayload.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMemory.h"

namespace
{
constexpr int fileBufferBytes = 16384;

// Writes the raw form to a new file beside target and moves it over target
// only when every byte was written, so a failed write never costs the file
// that was there.
bool writeRawFile(const juce::File& target, int width, int height, const SxRgbaPixel* pixels)
{
    const std::size_t pixelBytes = (std::size_t) width * (std::size_t) height * 4;
    if (width < 0 || height < 0 || width > sxMaxStoredImageSide || height > sxMaxStoredImageSide
        || (pixels == nullptr && pixelBytes > 0))
        return false;

    juce::TemporaryFile temp(target);
    {
        juce::FileOutputStream out(temp.getFile(), fileBufferBytes);
        if (out.failedToOpen())
            return false;
        bool ok = out.writeShort((short) width);
        ok = ok && out.writeShort((short) height);
        if (ok && pixelBytes > 0)
            ok = out.write(pixels, pixelBytes);
        out.flush();
        if (!ok || !out.getStatus().wasOk())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

bool readInt16(juce::InputStream& in, int& value)
{
    std::uint8_t bytes[2];
    if (in.read(bytes, 2) != 2)
        return false;
    value = (int) (std::int16_t) (std::uint16_t) (bytes[0] | (bytes[1] << 8));
    return true;
}

// What a raw file held: its sizes and, when every pixel byte the sizes
// promise is there, the pixels.
struct RawFileContents
{
    int width = 0;
    int height = 0;
    std::unique_ptr<SxRgbaPixel, SxPixelMemoryFree> pixels;
    SxReadStatus status = SxReadStatus::failed;
};

RawFileContents readRawFile(const juce::File& file)
{
    RawFileContents result;
    juce::FileInputStream in(file);
    if (!in.openedOk() || !readInt16(in, result.width) || result.width == 0
        || !readInt16(in, result.height) || result.height == 0)
        return result;

    // Negative or oversized sizes, and files shorter than their sizes
    // promise, allocate nothing: the file's length is known, so the pixels
    // are made only when its bytes fill them all.
    if (!sxIsAcceptableImageSize(result.width, result.height))
        return result;
    const auto count = (std::size_t) result.width * (std::size_t) result.height;
    const std::int64_t wanted = (std::int64_t) count * 4;
    if (in.getNumBytesRemaining() < wanted)
        return result;

    result.pixels.reset(static_cast<SxRgbaPixel*>(sxAllocatePixelMemory(count * sizeof(SxRgbaPixel), true)));
    std::int64_t got = 0;
    auto* bytes = reinterpret_cast<char*>(result.pixels.get());
    while (got < wanted)
    {
        const int n = in.read(bytes + got, (int) juce::jmin<std::int64_t>(wanted - got, 1 << 24));
        if (n <= 0)
            break;
        got += n;
    }

    if (got < wanted) // the file shrank while it was read
        result.pixels.reset();
    else
        result.status = SxReadStatus::complete;
    return result;
}
} // namespace

juce::File sxRawImageFile(const juce::String& fileName)
{
    return SxAppServices::getUserDataFolder().getChildFile(fileName);
}

juce::File sxSwapImageFile(const juce::String& imageName)
{
    return sxRawImageFile(imageName + ".tmp");
}

void deleteRawImageFile(const juce::String& fileName)
{
    sxRawImageFile(fileName).deleteFile();
}

bool SxImageRgbaBytes::readRawFilePixels(const juce::File& file, SxReadStatus* status)
{
    auto contents = readRawFile(file);
    sxSetReadStatus(status, contents.status);
    if (contents.pixels == nullptr)
        return false;
    data = contents.pixels.release();
    width = contents.width;
    height = contents.height;
    return true;
}

bool SxImageRgbaBytes::saveRawFile(const juce::String& fileName) const
{
    return writeRawFile(sxRawImageFile(fileName), width, height, data);
}

bool SxImageRgbaBytes::loadRawFile(const juce::String& fileName, bool deleteAfter, SxReadStatus* status)
{
    // The image no longer stands for a swap file, whatever the file holds.
    name = juce::String();
    onDisk = false;
    freePixels();
    width = 0;
    height = 0;
    ownsData = true;

    const auto file = sxRawImageFile(fileName);
    if (!readRawFilePixels(file, status))
        return false;
    if (deleteAfter)
        file.deleteFile();
    return true;
}

bool SxImageRgbaBytes::swapOut(bool force, bool freeAfter)
{
    if (!ownsData || data == nullptr || name.isEmpty())
        return false;

    if (onDisk && !force)
    {
        if (freeAfter)
            freeSwappedPixels();
        return false;
    }

    const auto file = sxSwapImageFile(name);
    onDisk = writeRawFile(file, width, height, data);
    if (!onDisk)
    {
        file.deleteFile();
        return false;
    }
    if (freeAfter)
        freeSwappedPixels();
    return true;
}

void SxImageRgbaBytes::freeSwappedPixels() noexcept
{
    if (ownsData && onDisk && data != nullptr)
        freePixels();
}

bool SxImageRgbaBytes::swapIn(bool deleteAfter)
{
    if (!onDisk || data != nullptr)
        return false;

    ownsData = true;
    const auto file = sxSwapImageFile(name);
    if (!readRawFilePixels(file, nullptr))
        return false;
    if (deleteAfter)
    {
        file.deleteFile();
        onDisk = false;
    }
    return true;
}
