/*
 * Loads preset pictures, scales them and caches the results. A stored picture goes from header to
 * bytes to decoded image and is then shrunk; a separate picture file joins that path at the
 * decoding step. Failures travel up as text in problem, and the two load functions log it. All
 * scaling ends in resampleTo, which averages source areas along one axis at a time. The loaders do
 * not touch the cache: a caller asks find first and passes a loaded picture to store.
 */
#include "panels/PresetThumbnailReader.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "image/SxImageDecoding.h"
#include "image/SxImageRgbaBytes.h"
#include "layers/StackFileHeader.h"

namespace
{
void logPictureProblem(const juce::File& file, const juce::String& problem)
{
    juce::Logger::writeToLog("Preset thumbnail of " + file.getFullPathName() + " not shown: " + problem);
}
} // namespace

bool PresetThumbnailReader::readStoredPictureBytes(const juce::File& preset, juce::MemoryBlock& out,
                                                   juce::String& problem, std::int64_t* declaredLength)
{
    // Emptied first, so the early returns below leave no old bytes behind.
    out.reset();
    juce::FileInputStream in(preset);
    if (!in.openedOk())
    {
        problem = "the file cannot be opened";
        return false;
    }
    const StackFileHeader header = readStackFileHeader(in);
    if (header.form == StackFileHeader::Form::other)
    {
        problem = "the file does not start with VER3";
        return false;
    }
    if (!header.isVer3())
    {
        problem = header.problem;
        return false;
    }
    if (header.previewBytesInFile() <= 0)
    {
        problem = "the file stores no picture";
        return false;
    }
    // Written only once the header is accepted; on an earlier failure the caller's value stays as
    // it was. It remains set if the read below fails.
    if (declaredLength != nullptr)
        *declaredLength = header.previewLength;
    const std::int64_t offset = header.previewOffset;
    // With 5 MiB of picture in the file, 4 MiB are read. The cap also keeps the length within the
    // int that read() takes.
    const std::int64_t length = std::min((std::int64_t)header.previewBytesInFile(), maxPictureBytes);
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

// The size is read from the picture's header and checked before decoding, so a small file
// declaring a huge picture costs no large allocation. A side of 4096 passes, 4097 does not.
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
    // Released before the validity check, so both ways out have given it back.
    decoded->release();
    if (!image.isValid())
    {
        problem = "the picture has no pixels";
        return {};
    }
    return shrinkToFit(image, keptPictureSide, keptPictureSide);
}

// If reading fails, decoding is skipped and problem still holds the reading error, so one line is
// logged with the first cause.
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
    // A file over the cap is refused whole, whereas a stored picture is cut to it. Exactly
    // maxPictureBytes is still accepted.
    if (!in.openedOk())
        problem = "the file cannot be opened";
    else if (in.getTotalLength() > maxPictureBytes)
        problem = "the file holds more than " + juce::String(maxPictureBytes) + " bytes";
    else
    {
        juce::MemoryBlock bytes;
        // The limit is given again here, so a file that grows after the length check cannot exceed
        // it.
        in.readIntoMemoryBlock(bytes, (ssize_t)maxPictureBytes);
        image = decodePictureBytes(bytes.getData(), bytes.getSize(), problem);
    }
    if (!image.isValid())
        logPictureProblem(picture, problem);
    return image;
}

namespace
{
// For each target position along one axis, the source positions it covers
// and their weights (partial pixels weighted, summing to 1).
struct AreaTaps
{
    // The first source position each target covers, and how many follow from there.
    std::vector<int> first, count;
    std::vector<float> weights; // count[i] entries per target, in order
    // Where each target's run begins in weights, since the runs can differ in length.
    std::vector<int> offsets;
};

// Shrinking 5 to 2 gives f = 2.5. Target 0 covers 0 to 2.5, so positions 0, 1, 2 get weights 0.4,
// 0.4, 0.2; target 1 starts at position 2 with 0.2, 0.4, 0.4. When enlarging 2 to 4, each target
// lies inside one source pixel and copies it with weight 1.
AreaTaps areaTaps(int sourceSize, int targetSize)
{
    AreaTaps taps;
    const double f = (double)sourceSize / targetSize;
    for (int t = 0; t < targetSize; ++t)
    {
        const double a = t * f, b = std::max(a + 1e-9, (t + 1) * f);
        // The limits keep positions inside the source when rounding pushes a or b slightly past
        // its end.
        const int s0 = std::min(sourceSize - 1, (int)a), s1 = std::min(sourceSize, (int)std::ceil(b));
        taps.first.push_back(s0);
        taps.offsets.push_back((int)taps.weights.size());
        double total = 0;
        std::vector<float> w;
        // Runs at least once, so every target has a source position.
        for (int s = s0; s < std::max(s1, s0 + 1); ++s)
        {
            const double cover = std::max(0.0, std::min(b, s + 1.0) - std::max(a, (double)s));
            w.push_back((float)cover);
            total += cover;
        }
        // Dividing by the total makes the weights sum to 1, which keeps brightness even. A total
        // of zero gives equal weights instead of a division by zero.
        for (auto& x : w)
            taps.weights.push_back(total > 0 ? (float)(x / total) : 1.0f / (float)w.size());
        taps.count.push_back((int)w.size());
    }
    return taps;
}
} // namespace

juce::Image PresetThumbnailReader::resampleTo(const juce::Image& source, int w, int h)
{
    if (!source.isValid() || w <= 0 || h <= 0)
        return {};
    // Gives four channels per pixel. ARGB images here hold colour premultiplied by alpha, so the
    // channels can be averaged separately without transparent pixels tinting the edges.
    const juce::Image src = source.convertedToFormat(juce::Image::ARGB);
    const int sw = src.getWidth(), sh = src.getHeight();
    if (sw == w && sh == h)
        return src;
    // Each target pixel averages the source area it covers: rows first, then columns.
    const AreaTaps across = areaTaps(sw, w), down = areaTaps(sh, h);
    // Holds the picture at its new width and old height. Going from 4000 x 3000 to 300 x 225 takes
    // 300 x 3000 x 4 floats. Floats avoid rounding between the passes.
    std::vector<float> rows((size_t)w * sh * 4);
    {
        const juce::Image::BitmapData in(src, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < sh; ++y)
        {
            const std::uint8_t* line = in.getLinePointer(y);
            float* out = rows.data() + (size_t)y * w * 4;
            for (int x = 0; x < w; ++x)
            {
                float acc[4] = {0, 0, 0, 0};
                const float* wt = across.weights.data() + across.offsets[(size_t)x];
                const std::uint8_t* p = line + across.first[(size_t)x] * in.pixelStride;
                for (int k = 0; k < across.count[(size_t)x]; ++k, p += in.pixelStride)
                    for (int c = 0; c < 4; ++c)
                        acc[c] += p[c] * wt[k];
                for (int c = 0; c < 4; ++c)
                    out[x * 4 + c] = acc[c];
            }
        }
    }
    // Not cleared, because the loops below write every pixel.
    juce::Image result(juce::Image::ARGB, w, h, false);
    juce::Image::BitmapData out(result, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < h; ++y)
    {
        const float* wt = down.weights.data() + down.offsets[(size_t)y];
        std::uint8_t* q = out.getLinePointer(y);
        for (int x = 0; x < w; ++x)
        {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < down.count[(size_t)y]; ++k)
            {
                // Steps down the source rows that this target row covers, staying in column x.
                const float* p = rows.data() + ((size_t)(down.first[(size_t)y] + k) * w + x) * 4;
                for (int c = 0; c < 4; ++c)
                    acc[c] += p[c] * wt[k];
            }
            // Adding 0.5 rounds to the nearest value, so 254.6 becomes 255; the limit catches
            // float sums just outside the byte range.
            for (int c = 0; c < 4; ++c)
                q[x * out.pixelStride + c] = (std::uint8_t)juce::jlimit(0, 255, (int)(acc[c] + 0.5f));
        }
    }
    return result;
}

juce::Image PresetThumbnailReader::coverTo(const juce::Image& picture, int w, int h)
{
    if (!picture.isValid() || w <= 0 || h <= 0)
        return {};
    // The larger ratio makes both sides reach the target. For 400 x 200 to 100 x 100 the scale is
    // 0.5, so the middle 200 x 200 is cut out, starting at x = 100, and then halved.
    const double scale = std::max((double)w / picture.getWidth(), (double)h / picture.getHeight());
    // Rounding could give 0 or more than the picture has, so both sides are kept between 1 and its
    // size.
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
    // The smaller ratio makes both sides fit. For 4000 x 4 into 300 x 300 the height comes to 0.3,
    // which rounds to 0; it is raised to 1 because resampleTo returns null for an empty side.
    const double scale = std::min((double)w / image.getWidth(), (double)h / image.getHeight());
    return resampleTo(image, std::max(1, (int)std::lround(image.getWidth() * scale)),
                      std::max(1, (int)std::lround(image.getHeight() * scale)));
}

//==============================================================================
PresetPictureCache& PresetPictureCache::getInstance()
{
    // Made on the first call; the language guarantees one construction even when threads race for
    // it.
    static PresetPictureCache cache;
    return cache;
}

// Asks the disk for size and time at every call, so a changed file gets a new key and its old
// entry no longer matches.
juce::String PresetPictureCache::keyFor(const juce::File& file, int variant)
{
    return file.getFullPathName() + "|" + juce::String(variant) + "|" + juce::String(file.getSize()) + "|" +
           juce::String(file.getLastModificationTime().toMilliseconds());
}

juce::Image PresetPictureCache::find(const juce::File& file, int variant)
{
    // Built before taking the lock, so other threads do not wait for the disk.
    const juce::String key = keyFor(file, variant);
    const juce::ScopedLock sl(lock);
    for (auto& e : entries)
        if (e.key == key)
        {
            e.lastUse = ++useCounter;
            // Image copies share their pixels, so drawing into the result would alter the cached
            // picture.
            return e.image;
        }
    return {};
}

void PresetPictureCache::store(const juce::File& file, const juce::Image& image, int variant)
{
    if (!image.isValid())
        return;
    const juce::String key = keyFor(file, variant);
    // Counted at four bytes a pixel: 300 x 300 is 360,000 bytes, so about 186 such pictures fit.
    const std::int64_t bytes = (std::int64_t)image.getWidth() * image.getHeight() * 4;
    // A picture larger than the whole cache would push out everything and still not fit.
    if (bytes > maxBytes)
        return;
    const juce::ScopedLock sl(lock);
    // The closing bar keeps variant 3 from matching the entries of variant 30.
    const juce::String path = file.getFullPathName() + "|" + juce::String(variant) + "|";
    // An older state of the same file is out of date.
    for (size_t i = entries.size(); i-- > 0;)
        if (entries[i].key == key || entries[i].key.startsWith(path))
        {
            // The index runs downwards, so erasing an entry does not make the loop skip one.
            total -= entries[i].bytes;
            entries.erase(entries.begin() + (std::ptrdiff_t)i);
        }
    // Ends at the latest with an empty cache, where total is 0 and the new picture is known to
    // fit.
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
    // Must be reset together with the entries, or store would evict against bytes that are gone.
    total = 0;
}

std::int64_t PresetPictureCache::getByteCount()
{
    const juce::ScopedLock sl(lock);
    return total;
}
