#include "panels/PresetThumbnailReader.h"

#include <algorithm>
#include <memory>

#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
std::uint32_t readLittleEndianWord(const std::uint8_t* p)
{
    return (std::uint32_t)p[0] | ((std::uint32_t)p[1] << 8) | ((std::uint32_t)p[2] << 16) |
           ((std::uint32_t)p[3] << 24);
}

void logPictureProblem(const juce::File& file, const juce::String& problem)
{
    juce::Logger::writeToLog("Preset thumbnail of " + file.getFullPathName() + " not shown: " + problem);
}
} // namespace

bool PresetThumbnailReader::readStoredPictureBytes(const juce::File& preset, juce::MemoryBlock& out,
                                                   juce::String& problem)
{
    out.reset();
    juce::FileInputStream in(preset);
    if (!in.openedOk())
    {
        problem = "the file cannot be opened";
        return false;
    }
    const std::int64_t fileSize = in.getTotalLength();
    std::uint8_t header[headerBytes] = {};
    if (fileSize < headerBytes || in.read(header, headerBytes) != headerBytes)
    {
        problem = "the file is shorter than its header";
        return false;
    }
    if (readLittleEndianWord(header) != fileMagic)
    {
        problem = "the file does not start with VER3";
        return false;
    }
    const std::int64_t offset = (std::int32_t)readLittleEndianWord(header + 4);
    const std::int64_t storedLength = (std::int32_t)readLittleEndianWord(header + 8);
    if (offset < headerBytes || offset >= fileSize)
    {
        problem = "the picture offset " + juce::String(offset) + " lies outside the file";
        return false;
    }
    if (storedLength <= 0)
    {
        problem = "the stored picture length is " + juce::String(storedLength);
        return false;
    }
    const std::int64_t length = std::min({storedLength, fileSize - offset, maxPictureBytes});
    if (!in.setPosition(offset))
    {
        problem = "the picture offset cannot be reached";
        return false;
    }
    out.setSize((size_t)length);
    if (in.read(out.getData(), (int)length) != (int)length)
    {
        out.reset();
        problem = "the picture ends early";
        return false;
    }
    return true;
}

juce::Image PresetThumbnailReader::decodePictureBytes(const void* data, size_t size, juce::String& problem)
{
    std::int64_t w = 0, h = 0;
    if (!readImageSize(data, size, w, h))
    {
        problem = "the picture header cannot be read";
        return {};
    }
    if (w <= 0 || h <= 0 || w > maxPictureSide || h > maxPictureSide)
    {
        problem = "the picture declares " + juce::String(w) + " x " + juce::String(h) + " pixels";
        return {};
    }
    SxDecodeProblem why = SxDecodeProblem::none;
    SxImageRgbaBytes* decoded = decodeImage(data, size, &why);
    if (decoded == nullptr)
    {
        problem = "the picture cannot be decoded";
        return {};
    }
    // The framework image keeps the decoded pixels alive; ours goes.
    const juce::Image image = decoded->toImage();
    decoded->release();
    if (!image.isValid())
    {
        problem = "the picture has no pixels";
        return {};
    }
    return shrinkToFit(image, keptPictureSide, keptPictureSide);
}

juce::Image PresetThumbnailReader::loadStoredPicture(const juce::File& preset)
{
    juce::MemoryBlock bytes;
    juce::String problem;
    juce::Image image;
    if (readStoredPictureBytes(preset, bytes, problem))
        image = decodePictureBytes(bytes.getData(), bytes.getSize(), problem);
    if (!image.isValid())
        logPictureProblem(preset, problem);
    return image;
}

juce::Image PresetThumbnailReader::loadPictureFile(const juce::File& picture)
{
    juce::String problem;
    juce::Image image;
    juce::FileInputStream in(picture);
    if (!in.openedOk())
        problem = "the file cannot be opened";
    else if (in.getTotalLength() > maxPictureBytes)
        problem = "the file holds more than " + juce::String(maxPictureBytes) + " bytes";
    else
    {
        juce::MemoryBlock bytes;
        in.readIntoMemoryBlock(bytes, (ssize_t)maxPictureBytes);
        image = decodePictureBytes(bytes.getData(), bytes.getSize(), problem);
    }
    if (!image.isValid())
        logPictureProblem(picture, problem);
    return image;
}

juce::Image PresetThumbnailReader::resampleTo(const juce::Image& source, int w, int h)
{
    if (!source.isValid() || w <= 0 || h <= 0)
        return {};
    const juce::Image src = source.convertedToFormat(juce::Image::ARGB);
    const int sw = src.getWidth(), sh = src.getHeight();
    if (sw == w && sh == h)
        return src;
    juce::Image result(juce::Image::ARGB, w, h, false);
    const juce::Image::BitmapData in(src, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData out(result, juce::Image::BitmapData::writeOnly);
    // Each target pixel averages the source area it covers (partial pixels
    // weighted); when enlarging, this is a nearest-area pick.
    const double fx = (double)sw / w, fy = (double)sh / h;
    for (int y = 0; y < h; ++y)
    {
        const double y0 = y * fy, y1 = std::max(y0 + 1e-9, (y + 1) * fy);
        for (int x = 0; x < w; ++x)
        {
            const double x0 = x * fx, x1 = std::max(x0 + 1e-9, (x + 1) * fx);
            double acc[4] = {0, 0, 0, 0}, weight = 0;
            for (int sy = (int)y0; sy < std::min(sh, (int)std::ceil(y1)); ++sy)
            {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, (double)sy);
                if (wy <= 0)
                    continue;
                const std::uint8_t* row = in.getLinePointer(sy);
                for (int sx = (int)x0; sx < std::min(sw, (int)std::ceil(x1)); ++sx)
                {
                    const double wx = std::min(x1, sx + 1.0) - std::max(x0, (double)sx);
                    if (wx <= 0)
                        continue;
                    const std::uint8_t* p = row + sx * in.pixelStride;
                    const double wgt = wx * wy;
                    for (int c = 0; c < 4; ++c)
                        acc[c] += p[c] * wgt;
                    weight += wgt;
                }
            }
            std::uint8_t* q = out.getPixelPointer(x, y);
            for (int c = 0; c < 4; ++c)
                q[c] = (std::uint8_t)juce::jlimit(0, 255, (int)(acc[c] / std::max(weight, 1e-9) + 0.5));
        }
    }
    return result;
}

juce::Image PresetThumbnailReader::coverTo(const juce::Image& picture, int w, int h)
{
    if (!picture.isValid() || w <= 0 || h <= 0)
        return {};
    const double scale = std::max((double)w / picture.getWidth(), (double)h / picture.getHeight());
    const int cw = juce::jlimit(1, picture.getWidth(), (int)std::lround(w / scale));
    const int ch = juce::jlimit(1, picture.getHeight(), (int)std::lround(h / scale));
    const juce::Image cut =
        picture.getClippedImage({(picture.getWidth() - cw) / 2, (picture.getHeight() - ch) / 2, cw, ch});
    return resampleTo(cut, w, h);
}

juce::Image PresetThumbnailReader::shrinkToFit(const juce::Image& image, int w, int h)
{
    if (!image.isValid())
        return {};
    if (image.getWidth() <= w && image.getHeight() <= h)
        return image;
    const double scale = std::min((double)w / image.getWidth(), (double)h / image.getHeight());
    return resampleTo(image, std::max(1, (int)std::lround(image.getWidth() * scale)),
                      std::max(1, (int)std::lround(image.getHeight() * scale)));
}

//==============================================================================
PresetPictureCache& PresetPictureCache::getInstance()
{
    static PresetPictureCache cache;
    return cache;
}

juce::String PresetPictureCache::keyFor(const juce::File& file, int variant)
{
    return file.getFullPathName() + "|" + juce::String(variant) + "|" + juce::String(file.getSize()) + "|" +
           juce::String(file.getLastModificationTime().toMilliseconds());
}

juce::Image PresetPictureCache::find(const juce::File& file, int variant)
{
    const juce::String key = keyFor(file, variant);
    const juce::ScopedLock sl(lock);
    for (auto& e : entries)
        if (e.key == key)
        {
            e.lastUse = ++useCounter;
            return e.image;
        }
    return {};
}

void PresetPictureCache::store(const juce::File& file, const juce::Image& image, int variant)
{
    if (!image.isValid())
        return;
    const juce::String key = keyFor(file, variant);
    const std::int64_t bytes = (std::int64_t)image.getWidth() * image.getHeight() * 4;
    if (bytes > maxBytes)
        return;
    const juce::ScopedLock sl(lock);
    const juce::String path = file.getFullPathName() + "|" + juce::String(variant) + "|";
    // An older state of the same file is out of date.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].key == key || entries[i].key.startsWith(path))
        {
            total -= entries[i].bytes;
            entries.erase(entries.begin() + (std::ptrdiff_t)i);
        }
    while (total + bytes > maxBytes && !entries.empty())
    {
        auto oldest = std::min_element(entries.begin(), entries.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        total -= oldest->bytes;
        entries.erase(oldest);
    }
    entries.push_back({key, image, bytes, ++useCounter});
    total += bytes;
}

void PresetPictureCache::clear()
{
    const juce::ScopedLock sl(lock);
    entries.clear();
    total = 0;
}

std::int64_t PresetPictureCache::getByteCount()
{
    const juce::ScopedLock sl(lock);
    return total;
}
