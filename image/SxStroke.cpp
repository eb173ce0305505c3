/*
 * Saves, loads, rescales, shuffles and colours strokes, and replays them into a mask as painted or
 * erased dabs. Replay goes through one shared brush guarded by a lock, which is rebuilt when the
 * diameter asks for it. The two texture methods follow one pattern: scale the texture to a tile,
 * work out the effect of each of the 256 texture values in a table, then apply the table over rows
 * in parallel.
 */
#include "image/SxStroke.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/SxPropertySet.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxBrightnessContrast.h"
#include "image/SxBrush.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxRandomNumbers.h"
#include "image/SxStrokePointStorage.h"

SxStroke::SxStroke(SxStrokePointList& lineIn, SxRgbaPixel colourIn, float opacityIn)
    : line(std::move(lineIn)), colour(colourIn), opacity(opacityIn)
{
    // The constructor takes the points out of the caller's list. A moved-from list is valid but
    // its content is unspecified, so clearing it guarantees the caller an empty one.
    lineIn.clear();
}

void SxStroke::rescale(const SxStrokePoint& newSize, const SxStrokePoint& oldSize)
{
    rescalePointList(line, newSize, oldSize, rescaleStretch);
    // The diameter follows the width ratio alone: going from 100 x 100 to 200 x 100 turns 50 into
    // 100, while a change of height leaves it. oldSize.x must not be 0.
    diameter = diameter * newSize.x / oldSize.x;
}

void SxStroke::writeToPropertySet(SxPropertySet& set, const juce::String& key) const
{
    SxPropertySet nested;
    writeStrokeKeys(nested);
    set.setPropertySetValue(key, nested);
}

void SxStroke::readFromPropertySet(SxPropertySet& set, const juce::String& key)
{
    SxPropertySet nested;
    // A missing key leaves the whole stroke as it was. Once the nested set exists, single values
    // missing from it take the defaults in readStrokeKeys instead.
    if (readNestedSet(set, key, nested))
        readStrokeKeys(nested);
}

bool SxStroke::readNestedSet(const SxPropertySet& set, const juce::String& key, SxPropertySet& nested)
{
    const auto xml = set.getXmlValue(key);
    if (xml == nullptr)
        return false;
    nested.restoreFromXml(*xml);
    return true;
}

float SxStroke::storedFloat(const SxPropertySet& nested, juce::StringRef key, float fallback)
{
    const double value = nested.getDoubleValue(key, fallback);
    constexpr double largest = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so the value is clamped first: 1e300
    // becomes the largest float. Infinities and non-numbers give the fallback.
    return std::isfinite(value) ? static_cast<float>(std::clamp(value, -largest, largest)) : fallback;
}

int SxStroke::storedInt(const SxPropertySet& nested, juce::StringRef key, int fallback, int lo, int hi)
{
    // Read as a number first: the framework's integer reading overflows on
    // long digit runs.
    return sxTruncClamped(nested.getDoubleValue(key, fallback), lo, hi);
}

std::uint8_t SxStroke::storedByte(const SxPropertySet& nested, juce::StringRef key, int fallback)
{
    return static_cast<std::uint8_t>(storedInt(nested, key, fallback, 0, 255));
}

void SxStroke::writeStrokeKeys(SxPropertySet& nested) const
{
    // These key names are the stored format and must stay the same as those in readStrokeKeys.
    saveStrokePoints(line, nested, "mLine");
    nested.setIntValue("mColor.red", colour.red);
    nested.setIntValue("mColor.green", colour.green);
    nested.setIntValue("mColor.blue", colour.blue);
    nested.setIntValue("mColor.alpha", colour.alpha);
    nested.setFloatValue("mOpacity", opacity);
    nested.setFloatValue("mDiameter", diameter);
    nested.setFloatValue("mSoftness", softness);
    nested.setIntValue("strokeStyle", strokeStyle);
}

void SxStroke::readStrokeKeys(const SxPropertySet& nested)
{
    loadStrokePoints(line, nested, "mLine");
    colour.red = storedByte(nested, "mColor.red", 255);
    colour.green = storedByte(nested, "mColor.green", 255);
    colour.blue = storedByte(nested, "mColor.blue", 255);
    colour.alpha = storedByte(nested, "mColor.alpha", 255);
    // The range goes to 255, not 1, because paintOpacityByte takes opacities above 1 as byte
    // values.
    opacity = std::clamp(storedFloat(nested, "mOpacity", 1.0f), 0.0f, 255.0f);
    const float storedDiameter = storedFloat(nested, "mDiameter", 50.0f);
    // A zero or negative diameter falls back to 50, while one that is too large is cut to the
    // maximum.
    diameter = storedDiameter > 0.0f ? std::min(storedDiameter, maxStoredDiameter) : 50.0f;
    softness = storedFloat(nested, "mSoftness", 1.0f);
    strokeStyle = storedInt(nested, "strokeStyle", 0, -(1 << 30), 1 << 30);
}

int shuffleStrokes(SxStrokeList& strokes, int seed)
{
    // Seeding comes before the size test, so the shared generator is reset even for a list too
    // short to shuffle. The same seed and length give the same order.
    seedSharedRandom(seed);
    const int n = static_cast<int>(strokes.size());
    if (n < 2)
        return 0;
    // One number is drawn for each i, also when no swap follows. With n = 10, r = 0.5 gives k = 4,
    // and any r below 0.2 gives 0. Neither i nor k reaches n - 1, so the last stroke keeps its
    // place.
    for (int i = 0; i <= n - 2; ++i)
    {
        const float r = nextSharedRandomFloat();
        // Never n - 1 for r below 1; the bound also holds where r x n rounds up.
        const int k = std::clamp(static_cast<int>(r * static_cast<float>(n) - 1.0f), 0, n - 2);
        if (k != i)
            std::swap(strokes[static_cast<std::size_t>(i)], strokes[static_cast<std::size_t>(k)]);
    }
    // This is the number of draws, not of swaps that took place.
    return n - 1;
}

void sampleStrokeColors(const SxImageRgbaBytes* image, SxStrokeList& strokes)
{
    // An image without pixels has to stop here: the clamps below would get an upper bound of -1,
    // under their lower bound.
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0)
        return;
    for (SxStroke& stroke : strokes)
    {
        if (stroke.line.empty())
            continue;
        // The middle is the point at size / 2, so index 2 for both four and five points. A point
        // off the image takes the nearest edge pixel, and a stroke without points keeps its
        // colour.
        const SxStrokePoint& middle = stroke.line[stroke.line.size() / 2];
        const int x = std::clamp(sxTruncCoordinate(middle.x), 0, image->getWidth() - 1);
        const int y = std::clamp(sxTruncCoordinate(middle.y), 0, image->getHeight() - 1);
        stroke.colour = image->getPixel(x, y);
    }
}

namespace
{
// The brush every replay shares, kept from call to call; the lock keeps two
// replays from replacing it under each other.
std::mutex sharedBrushLock;
std::unique_ptr<SxBrush> sharedBrush;

// The shared brush for a diameter: kept while its size equals the diameter
// (so a fractional diameter makes a new one every time), else replaced by a
// brush of the whole diameter, held to the library's image side.
std::atomic<int> brushBuilds{0};

// Call this with sharedBrushLock held. The reference stays good only until the next call, which
// may replace the brush.
SxBrush& brushFor(float diameter)
{
    if (sharedBrush == nullptr || sharedBrush->getSize() != diameter)
    {
        ++brushBuilds;
        // The old brush is released before the new one is made, so two never exist at once; should
        // making the new one throw, the pointer is null and the next call builds again.
        sharedBrush.reset();
        const int size = sxTruncClamped(diameter, 0, 16384);
        sharedBrush = std::make_unique<SxBrush>(size, 0.5f, 1.0f);
        sharedBrush->buildDab();
    }
    return *sharedBrush;
}

// A painting stroke's opacity byte: opacity x 255 up to 1, else the opacity
// itself; at most 255 (a byte would wrap), 0 for negatives and non-numbers.
std::uint8_t paintOpacityByte(float opacity)
{
    // 0.5 gives 127 and 1 gives 255, but 1.5 is already read as a byte value and gives 1; 200
    // stays 200.
    return sxTruncByte(opacity <= 1.0f ? opacity * 255.0f : opacity);
}

// The texture resized (bilinear) to trunc(width x scale) x trunc(height x
// scale), at least 1 x 1 so that the tiling always has a pixel to repeat.
std::unique_ptr<SxImageAlphaByte> scaledTexture(const SxImageAlphaByte& texture, int width, int height, float scale)
{
    const auto side = [scale](int length) {
        return std::max(sxTruncCoordinate(static_cast<float>(length) * scale), 1);
    };
    auto copy = std::make_unique<SxImageAlphaByte>(&texture);
    copy->resizeTo(side(width), side(height), 1);
    return copy;
}

bool hasPixels(const SxImageAlphaByte* image)
{
    return image != nullptr && image->getWidth() > 0 && image->getHeight() > 0;
}
} // namespace

void SxImageAlphaByte::paintStrokeList(const std::vector<SxStroke>& strokes)
{
    if (strokes.empty())
        return;
    // The lock is held over the whole list because each stroke uses a reference into the shared
    // brush. Neighbouring strokes of one whole diameter share a single build.
    const std::lock_guard<std::mutex> hold(sharedBrushLock);
    for (const SxStroke& stroke : strokes)
    {
        SxBrush& brush = brushFor(stroke.diameter);
        if (stroke.strokeStyle == 1)
        {
            // Strength is the opacity as it stands (above 1 it only erases
            // harder); a non-number erases nothing.
            const float strength = stroke.opacity > 0.0f ? std::min(stroke.opacity, 255.0f) : 0.0f;
            eraseBrushDabs(stroke.line, brush, strength);
        }
        else
        {
            paintBrushDabs(stroke.line, paintOpacityByte(stroke.opacity), brush);
        }
    }
}

void SxImageRgbaBytes::maskAlphaWithTiledTexture(SxImageRgbaBytes* destination, const SxImageAlphaByte* texture,
                                                 float scale, float strength, bool ramp) const
{
    if (destination == nullptr)
        return;
    if (!hasPixels(texture))
    {
        destination->copyPixelsFrom(this);
        return;
    }
    // The width and height are those of this image, not of the texture. For a 400 x 200 image and
    // scale 0.5 the tile is 200 x 100 and repeats twice each way, whatever the texture's own size.
    const std::unique_ptr<SxImageAlphaByte> scaled = scaledTexture(*texture, width, height, scale);
    const SxImageAlphaByte& tile = *scaled;
    // Coverage by texture value: 0 below the threshold, then a ramp to 255 at
    // 255 (none at all when the threshold is 255).
    const int t = sxTruncCoordinate(255.0f - strength * 255.0f);
    std::uint8_t coverage[256];
    for (int v = 0; v < 256; ++v)
    {
        // Testing t == 255 here also keeps the last branch from dividing by 0. At strength 0.5, t
        // is 127: a texture value of 191 gives 64 / 128 x 255, stored as 127. Without ramp, a
        // threshold of 0 or less gives full coverage everywhere.
        if (v < t || t == 255)
            coverage[v] = 0;
        else if (!ramp && t <= 0)
            coverage[v] = 255;
        else
            coverage[v] = sxTruncByte(static_cast<double>(v - t) / static_cast<double>(255 - t) * 255.0);
    }
    // Destination pixels outside the common area are not written.
    const int w = std::min(width, destination->getWidth());
    const int h = std::min(height, destination->getHeight());
    const int tileWidth = tile.getWidth(), tileHeight = tile.getHeight();
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* tileRow = tile.getRowPointer(y % tileHeight);
            const SxRgbaPixel* in = data + static_cast<std::ptrdiff_t>(y) * width;
            SxRgbaPixel* out = destination->getData() + static_cast<std::ptrdiff_t>(y) * destination->getWidth();
            for (int x = 0; x < w; ++x)
            {
                SxRgbaPixel p = in[x];
                const float c = coverage[tileRow[x % tileWidth]];
                // Only alpha is scaled, and the result is truncated: coverage 127 turns alpha 200
                // into 99.
                p.alpha = static_cast<std::uint8_t>(c / 255.0f * static_cast<float>(p.alpha));
                out[x] = p;
            }
        }
    });
}

void SxImageAlphaByte::modulateWithTiledTexture(const SxImageAlphaByte* texture, float scale, float gain, bool linear,
                                                float strength)
{
    if (!hasPixels(texture) || width <= 0 || height <= 0)
        return;
    const std::unique_ptr<SxImageAlphaByte> scaled = scaledTexture(*texture, width, height, scale);
    const SxImageAlphaByte& tile = *scaled;
    // The gain g of each texture value.
    float gains[256];
    for (int f = 0; f < 256; ++f)
    {
        // In the linear case a gain of 0.75 leaves the texture value as it is, and a gain of 1
        // turns 100 into 125. The other case ignores gain and feeds the first adjustment's result
        // into the second, so their order matters.
        if (linear)
            gains[f] = sxTruncByte((gain + 0.25f) * static_cast<float>(f));
        else
        {
            const float darker = brightnessContrastValue(static_cast<float>(f) / 255.0f, -0.15f, 0.0f);
            gains[f] = static_cast<float>(sxTruncByte(brightnessContrastValue(darker, 0.0f, 0.45f) * 255.0f));
        }
    }
    const int tileWidth = tile.getWidth(), tileHeight = tile.getHeight();
    sxParallelPixelRows(0, height, width, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* tileRow = tile.getRowPointer(y % tileHeight);
            std::uint8_t* row = getRowPointer(y);
            for (int x = 0; x < width; ++x)
            {
                const float m = row[x];
                const float g = gains[tileRow[x % tileWidth]];
                // Strength blends between the old value and its product with g / 255. For m = 200,
                // g = 128 and strength 0.5 the sum is about 50.2 + 100, stored as 150. As g is at
                // most 255, a strength from 0 to 1 never brightens the mask.
                row[x] = sxTruncByte(g / 255.0f * m * strength + (1.0f - strength) * m);
            }
        }
    });
}

int strokeReplayBrushBuilds() noexcept
{
    // The counter is atomic, so it can be read here without the brush lock while a replay is
    // running. It counts builds since the program started.
    return brushBuilds.load();
}
