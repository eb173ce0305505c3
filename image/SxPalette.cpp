/*
 * Reduces images to few colours in two separate ways. Palette extraction and remapping feed RGBA
 * bytes through a Quantizer, which owns the libimagequant objects for one run; the palette comes
 * from a working copy that may be shrunk, while remapping covers the full-size image.
 * posterizeImage does without the library: it builds one histogram for all four channels, refines
 * a set of levels until the error settles, and maps each byte through lookup tables. Grey images
 * take the remapping path by way of a temporary RGBA image.
 */
#include "image/SxPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <libimagequant.h>

#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
constexpr double inputGamma = 0.45455;
// libimagequant keeps its colours internally at this gamma.
constexpr double internalGamma = 0.5499;

// Quantizer objects released in reverse order of creation.
struct Quantizer
{
    // All four start null and are filled step by step, so the destructor can tell how far a run
    // got.
    liq_attr* attr = nullptr;
    liq_image* image = nullptr;
    liq_image* target = nullptr;
    liq_result* result = nullptr;

    Quantizer(int maxColors, int speed)
    {
        attr = liq_attr_create();
        if (attr == nullptr)
            return;
        // Both settings are clamped to the ranges the library accepts, since it refuses values
        // outside them.
        liq_set_speed(attr, std::clamp(speed, 1, 10));
        liq_set_max_colors(attr, std::clamp(maxColors, 2, 256));
        // A minimum quality of 0 means the library does not reject a result for being too poor.
        liq_set_quality(attr, 0, 100);
    }

    ~Quantizer()
    {
        if (result != nullptr)
            liq_result_destroy(result);
        if (target != nullptr)
            liq_image_destroy(target);
        if (image != nullptr)
            liq_image_destroy(image);
        if (attr != nullptr)
            liq_attr_destroy(attr);
    }

    // Quantizes width x height RGBA bytes (which must outlive the quantizer).
    bool quantize(const std::vector<unsigned char>& rgba, int width, int height)
    {
        // attr is null when the constructor could not create it; that failure surfaces here as
        // false.
        if (attr == nullptr || width <= 0 || height <= 0)
            return false;
        // The library keeps a pointer to the bytes instead of copying them, hence the lifetime
        // rule above.
        image = liq_image_create_rgba(attr, rgba.data(), width, height, inputGamma);
        return image != nullptr && liq_image_quantize(image, attr, &result) == LIQ_OK && result != nullptr;
    }
};

// The image's pixels as red, green, blue, alpha bytes, the order the quantizer reads.
std::vector<unsigned char> rgbaBytes(const SxImageRgbaBytes& image)
{
    const size_t count = (size_t) image.getWidth() * (size_t) image.getHeight();
    std::vector<unsigned char> bytes(count * 4);
    const SxRgbaPixel* p = image.getData();
    for (size_t i = 0; i < count; ++i)
    {
        // Copied field by field because SxRgbaPixel is built alpha first, while the library wants
        // alpha last.
        bytes[i * 4] = p[i].red;
        bytes[i * 4 + 1] = p[i].green;
        bytes[i * 4 + 2] = p[i].blue;
        bytes[i * 4 + 3] = p[i].alpha;
    }
    return bytes;
}

// The copy the palette is computed from: squashed into 250 x 250 when a side
// is 500 or more (nearest or bilinear), else a plain copy.
std::unique_ptr<SxImageRgbaBytes> workingCopy(const SxImageRgbaBytes& source, int interpolation)
{
    // One long side is enough: 600 x 100 also becomes 250 x 250. The change of proportions does no
    // harm to a palette, which has no use for positions.
    if (source.getWidth() >= 500 || source.getHeight() >= 500)
    {
        std::unique_ptr<SxImageRgbaBytes> copy(new SxImageRgbaBytes(250, 250));
        copy->drawScaled(&source, SxFloatRect::ofImage(source.getWidth(), source.getHeight()),
                         SxFloatRect::ofImage(250, 250), interpolation);
        return copy;
    }
    return std::unique_ptr<SxImageRgbaBytes>(source.clone());
}

SxPalette remapWithPaletteFrom(SxImageRgbaBytes& image, int maxColors, bool dither, const SxImageRgbaBytes& source,
                               SxImageAlphaByte* indexImage)
{
    const int width = image.getWidth(), height = image.getHeight();
    if (width <= 0 || height <= 0 || source.getWidth() <= 0 || source.getHeight() <= 0)
        return {};

    // The copy and both byte vectors are declared before the Quantizer on purpose: destruction
    // runs in reverse, so the library objects pointing into the bytes go first.
    const std::unique_ptr<SxImageRgbaBytes> copy = workingCopy(source, 1);
    const std::vector<unsigned char> copyBytes = rgbaBytes(*copy);
    const std::vector<unsigned char> imageBytes = rgbaBytes(image);

    Quantizer q(maxColors, 6);
    if (! q.quantize(copyBytes, copy->getWidth(), copy->getHeight()))
        return {};
    // The palette was computed from the working copy; this second library image holds the
    // full-size pixels to be mapped onto it.
    q.target = liq_image_create_rgba(q.attr, imageBytes.data(), width, height, inputGamma);
    if (q.target == nullptr)
        return {};
    // Has to be set before the remap, which is where the library applies it.
    liq_set_dithering_level(q.result, dither ? 1.0f : 0.0f);

    const size_t count = (size_t) width * (size_t) height;
    std::vector<unsigned char> indices(count);
    // The image is first written after this call and the palette check have succeeded, which is
    // what leaves it unchanged on failure.
    if (liq_write_remapped_image(q.result, q.target, indices.data(), count) != LIQ_OK)
        return {};
    // Fetched after the remap, because remapping may still adjust the palette and the indices
    // belong to the adjusted one.
    const liq_palette* palette = liq_get_palette(q.result);
    if (palette == nullptr || palette->count == 0)
        return {};

    SxPalette colours;
    // The returned entries are made opaque; the quantizer's own alpha is dropped.
    for (unsigned int i = 0; i < palette->count; ++i)
        colours.push_back(SxRgbaPixel{ 255, palette->entries[i].r, palette->entries[i].g, palette->entries[i].b });

    // An index image of another size is silently ignored, and the remap itself still takes place.
    const bool storeIndices =
        indexImage != nullptr && indexImage->getWidth() == width && indexImage->getHeight() == height;
    SxRgbaPixel* p = image.getData();
    for (size_t i = 0; i < count; ++i)
    {
        // Limits the index to the last entry, so the lookup in colours stays in range.
        const unsigned int index = std::min<unsigned int>(indices[i], palette->count - 1);
        const SxRgbaPixel& c = colours[index];
        p[i] = SxRgbaPixel{ p[i].alpha, c.red, c.green, c.blue };
        if (storeIndices)
            indexImage->getData()[i] = (std::uint8_t) index;
    }
    return colours;
}

// The perceived light of a byte value, (v / 255)^2.2.
struct LightTable
{
    double light[256];
    LightTable()
    {
        for (int v = 0; v < 256; ++v)
            light[v] = std::pow(v / 255.0, 2.2);
    }
};

using LevelSet = int[256];      // entry v is v when v is a level (0 otherwise); 0 always a level
using LevelTable = int[256];    // value to level

// Next level above v, or -1.
int levelAbove(const LevelSet set, int v)
{
    // Entry v holds v itself for a level, so unused entries, being 0, do not match. -1 tells
    // upwardTable that nothing lies above.
    for (int u = v + 1; u < 256; ++u)
        if (set[u] == u && u != 0)
            return u;
    return -1;
}

int levelBelow(const LevelSet set, int v)
{
    for (int u = v - 1; u > 0; --u)
        if (set[u] == u)
            return u;
    // 0 counts as a level without a mark of its own, so there is always an answer.
    return 0;
}

bool isLevel(const LevelSet set, int v)
{
    // The entry for 0 holds 0 whether or not it was set, so 0 passes by rule.
    return v == 0 || set[v] == v;
}

// Walking up: each value goes to the lower level unless the upper one is
// nearer in light (ties to the upper); ratio 1 for the plain table, 0.5 for
// the front dither table.
void upwardTable(const LevelSet set, const LightTable& lt, double ratio, LevelTable out)
{
    // lower and upper are the levels around v and move on whenever v reaches a level. A level maps
    // to itself, as its distance to lower is then 0.
    int lower = 0, upper = levelAbove(set, 0);
    for (int v = 0; v < 256; ++v)
    {
        if (isLevel(set, v))
        {
            lower = v;
            upper = levelAbove(set, v);
        }
        // Reached once v is the topmost level; from there on values keep that level.
        if (upper < 0)
        {
            out[v] = lower;
            continue;
        }
        // With levels 0 and 255 and ratio 1 the switch comes where light passes one half: 186
        // (0.4995) goes to 0 and 187 (0.505) to 255, well above the byte midpoint. Ratio 0.5
        // favours the lower level and moves the switch up to between 212 and 213.
        out[v] = (lt.light[upper] - lt.light[v]) > ratio * (lt.light[v] - lt.light[lower]) ? lower : upper;
    }
}

// Walking down: the back dither table.
void downwardTable(const LevelSet set, const LightTable& lt, LevelTable out)
{
    // Relies on 255 being a level, which posterizeImage ensures, so upper is valid from the start.
    int upper = 255, lower = levelBelow(set, 255);
    for (int v = 255; v >= 0; --v)
    {
        if (isLevel(set, v))
        {
            upper = v;
            lower = v > 0 ? levelBelow(set, v) : 0;
        }
        // Favours the upper level, the mirror image of the front table. With levels 0 and 255 the
        // switch lies between 154 and 155, so values 155 to 212 go to 255 here and to 0 in the
        // front table; these are the ones that show as a checkerboard.
        out[v] = 0.5 * (lt.light[upper] - lt.light[v]) <= (lt.light[v] - lt.light[lower]) ? upper : lower;
    }
}
} // namespace

//==== Palette (free functions) ===================================================

SxPalette extractPalette(const SxImageRgbaBytes& image, int maxColors, bool sortByBrightness, int speed)
{
    if (image.getWidth() <= 0 || image.getHeight() <= 0)
        return {};
    const std::unique_ptr<SxImageRgbaBytes> copy = workingCopy(image, 0);
    const std::vector<unsigned char> bytes = rgbaBytes(*copy);

    Quantizer q(maxColors, speed);
    if (! q.quantize(bytes, copy->getWidth(), copy->getHeight()))
        return {};
    const liq_palette* palette = liq_get_palette(q.result);
    if (palette == nullptr)
        return {};

    // The quantizer's working form of each 8-bit component.
    const double exponent = internalGamma / inputGamma;
    // The exponent is about 1.21, so 0 and 255 stay put and the values between get darker: 64
    // becomes 47.
    auto working = [exponent](unsigned char c) {
        return (std::uint8_t) (int) (255.0 * std::pow(c / 255.0, exponent));
    };
    SxPalette colours;
    for (unsigned int i = 0; i < palette->count; ++i)
    {
        const liq_color& c = palette->entries[i];
        colours.push_back(SxRgbaPixel{ 255, working(c.r), working(c.g), working(c.b) });
    }

    if (sortByBrightness)
    {
        // Brightness here is the plain sum of the three converted components, not a weighted
        // luminance. The quadratic exchange sort is cheap for at most 256 entries, but it does not
        // promise to keep equal sums in their order.
        auto sum = [](const SxRgbaPixel& p) { return p.red + p.green + p.blue; };
        for (size_t i = 0; i + 1 < colours.size(); ++i)
            for (size_t j = i + 1; j < colours.size(); ++j)
                if (sum(colours[j]) < sum(colours[i]))
                    std::swap(colours[i], colours[j]);
    }
    return colours;
}

SxPalette remapToPalette(SxImageRgbaBytes& image, int maxColors, bool dither, SxImageAlphaByte* indexImage)
{
    // The image may serve as its own source, because its bytes and the working copy are taken
    // before any pixel is rewritten.
    return remapWithPaletteFrom(image, maxColors, dither, image, indexImage);
}

SxPalette remapToPaletteOf(SxImageRgbaBytes& image, int maxColors, bool dither, const SxImageRgbaBytes& paletteSource)
{
    return remapWithPaletteFrom(image, maxColors, dither, paletteSource, nullptr);
}

void posterizeImage(SxImageRgbaBytes& image, int levels, bool dither)
{
    const size_t count = (size_t) image.getWidth() * (size_t) image.getHeight();
    SxRgbaPixel* pixels = image.getData();
    // Built on the first call and only read afterwards, so later calls share it.
    static const LightTable lt;

    double histogram[256] = {};
    for (size_t i = 0; i < count; ++i)
    {
        const SxRgbaPixel& p = pixels[i];
        // A fully transparent pixel counts as four zeros, so its hidden colour has no say in the
        // levels.
        if (p.alpha == 0)
        {
            histogram[0] += 4.0;
            continue;
        }
        // Colours count in proportion to their opacity, about 0.5 each at alpha 128, while the
        // alpha value itself counts fully.
        const double weight = p.alpha / 255.0;
        histogram[p.red] += weight;
        histogram[p.green] += weight;
        histogram[p.blue] += weight;
        histogram[p.alpha] += 1.0;
    }
    // When zeros occur, level 0 is taken out of the number asked for: 4 becomes 3, starting at 0,
    // 127 and 255.
    if (histogram[0] != 0.0 && levels > 2)
    {
        histogram[0] = 0.0;
        --levels;
    }
    if (histogram[255] != 0.0 && levels > 2)
        histogram[255] = 0.0;

    // Initial levels: evenly spaced from 0 to 255.
    LevelSet set = {};
    // At least 2, so the division by n - 1 below is defined. Four levels start at 0, 85, 170 and
    // 255; more than 256 just land on the same entries.
    const int n = std::max(levels, 2);
    for (int i = 0; i < n; ++i)
    {
        const int v = i * 255 / (n - 1);
        set[v] = v;
    }
    set[255] = 255;

    LevelTable table;
    double previousError = 65535.0;
    // Each round assigns values to their nearest level, moves each level to the mean of its values
    // and measures the error, for at most 100 rounds.
    for (int iteration = 0; iteration < 100; ++iteration)
    {
        upwardTable(set, lt, 1.0, table);
        double weight[256] = {}, sum[256] = {};
        for (int v = 0; v < 256; ++v)
        {
            const int level = table[v];
            // 0 and 255 are fixed ends, so values assigned to them do not move anything.
            if (level == 0 || level == 255)
                continue;
            weight[level] += histogram[v];
            sum[level] += v * histogram[v];
        }
        LevelSet next = {};
        // A level that drew no values disappears and two levels with the same mean merge, so the
        // number can shrink. Values 100 with weight 3 and 110 with weight 1 give 102.5, stored as
        // level 102.
        for (int level = 1; level < 255; ++level)
            if (weight[level] != 0.0)
            {
                const int v = std::clamp((int) std::floor(sum[level] / weight[level]), 0, 255);
                next[v] = v;
            }
        next[255] = 255;
        std::memcpy(set, next, sizeof(set));

        // The table must be rebuilt, as the error is to describe the moved levels. Assignment and
        // error both work in light, while the means above are taken over byte values.
        upwardTable(set, lt, 1.0, table);
        double error = 0.0;
        for (int v = 0; v < 256; ++v)
        {
            const double diff = lt.light[v] - lt.light[table[v]];
            error += diff * diff * histogram[v];
        }
        // Exact comparison works because an unchanged set of levels repeats the same sums and
        // hence the same error.
        if (error == previousError)
            break;
        previousError = error;
    }

    LevelTable front, back;
    if (dither)
    {
        upwardTable(set, lt, 0.5, front);
        downwardTable(set, lt, back);
    }
    else
    {
        upwardTable(set, lt, 1.0, front);
        // With equal tables the checkerboard choice below has no effect, so one loop serves both
        // modes.
        std::memcpy(back, front, sizeof(back));
    }

    const int width = image.getWidth();
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < width; ++x)
        {
            SxRgbaPixel& p = pixels[x + (std::ptrdiff_t) y * width];
            const int* t = ((x + y) & 1) != 0 ? front : back;
            // Alpha goes through the same table as the colours. 255 is a level and maps to itself,
            // so opaque pixels stay opaque.
            if (t[p.alpha] == 0)
            {
                p = SxRgbaPixel{};
                continue;
            }
            p = SxRgbaPixel{ (std::uint8_t) t[p.alpha], (std::uint8_t) t[p.red], (std::uint8_t) t[p.green],
                             (std::uint8_t) t[p.blue] };
        }
}

//==== Palette (SxImageAlphaByte members) ==========================================

void SxImageAlphaByte::quantizeGrayLevels(int maxLevels, bool dither)
{
    SxImageRgbaBytes grey(width, height);
    grey.copyFromAlpha(this);
    // The returned palette is not needed. If quantizing fails, grey is left as it was and is still
    // written back below.
    remapToPalette(grey, maxLevels, dither, nullptr);
    setFromRgbaAverage(grey);
}
