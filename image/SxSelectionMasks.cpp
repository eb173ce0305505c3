#include "image/SxSelectionMasks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/SxWorkerPool.h"
#include "image/SxColourSpaces.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxImageRgbaFloat.h"

namespace
{
// Saturation at or below which a pixel's hue is not used.
constexpr int greySaturation = 50;

struct PixelHue
{
    int hue = 0;
    int saturation = 0;
};

PixelHue hueOf(SxRgbaPixel p) noexcept
{
    int h = p.red, s = p.green, v = p.blue;
    rgbToHsvInPlace(h, s, v);
    return {h, s};
}

// The distance of two hues around the circle.
int hueDistance(int a, int b) noexcept
{
    const int e = a - b;
    return std::min({std::abs(e), std::abs(e - 360), std::abs(e + 360)});
}

// body(pixel, mask value) over the area common to image and mask, in bands of rows.
template <typename Body>
void forCommonPixels(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, Body body)
{
    const int w = std::min(image.getWidth(), mask.getWidth());
    const int h = std::min(image.getHeight(), mask.getHeight());
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const SxRgbaPixel* in = image.getData() + static_cast<std::ptrdiff_t>(y) * image.getWidth();
            std::uint8_t* out = mask.getRowPointer(y);
            for (int x = 0; x < w; ++x)
                body(in[x], out[x]);
        }
    });
}

struct LabColour
{
    float l = 0.0f, a = 0.0f, b = 0.0f;
};

std::vector<LabColour> labOf(const std::vector<SxRgbaPixel>& colours)
{
    std::vector<LabColour> lab;
    for (const SxRgbaPixel& colour : colours)
    {
        float values[4];
        pixelToLab(colour.toWord(), values);
        lab.push_back({values[1], values[2], values[3]});
    }
    return lab;
}

bool nearAny(const std::vector<LabColour>& colours, float l, float a, float b, float maxDistance) noexcept
{
    for (const LabColour& c : colours)
    {
        const float dl = l - c.l, da = a - c.a, db = b - c.b;
        if (maxDistance > std::sqrt(dl * dl + da * da + db * db))
            return true;
    }
    return false;
}
} // namespace

void selectColourByChannelDistance(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, SxRgbaPixel colour,
                                   int tolerance, std::uint8_t v)
{
    mask.fill(static_cast<std::uint8_t>(255 - v));
    forCommonPixels(image, mask, [&](SxRgbaPixel p, std::uint8_t& out) {
        const int d = std::max({std::abs(p.red - colour.red), std::abs(p.green - colour.green),
                                std::abs(p.blue - colour.blue)});
        if (d < tolerance)
            out = v;
    });
}

void selectHueRange(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, int hue, int tolerance, std::uint8_t v)
{
    forCommonPixels(image, mask, [&](SxRgbaPixel p, std::uint8_t& out) {
        const PixelHue ph = hueOf(p);
        if (ph.saturation > greySaturation && hueDistance(ph.hue, hue) < tolerance)
            out = v;
    });
}

void selectColoursByLabDistance(const SxImageRgbaBytes& image, SxImageAlphaByte& mask,
                                const std::vector<SxRgbaPixel>& colours, float maxDistance)
{
    if (colours.empty())
        return;
    const std::vector<LabColour> lab = labOf(colours);
    forCommonPixels(image, mask, [&](SxRgbaPixel p, std::uint8_t& out) {
        float values[4];
        pixelToLab(p.toWord(), values);
        if (nearAny(lab, values[1], values[2], values[3], maxDistance))
            out = 255;
    });
}

void selectColoursByLabDistanceFloat(const SxImageRgbaFloat& image, SxImageAlphaByte& mask,
                                     const std::vector<SxRgbaPixel>& colours, float maxDistance)
{
    if (colours.empty())
        return;
    const std::vector<LabColour> lab = labOf(colours);
    const int w = std::min(image.getWidth(), mask.getWidth());
    const int h = std::min(image.getHeight(), mask.getHeight());
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const SxRgbaFloatPixel* in = image.getRowPointer(y);
            std::uint8_t* out = mask.getRowPointer(y);
            for (int x = 0; x < w; ++x)
                if (nearAny(lab, in[x].red, in[x].green, in[x].blue, maxDistance))
                    out[x] = 255;
        }
    });
}

void selectHuesFromList(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, const std::vector<SxRgbaPixel>& colours,
                        int tolerance, int brightnessLimit, std::uint8_t v)
{
    mask.fill(static_cast<std::uint8_t>(255 - v));
    std::vector<int> hues;
    for (const SxRgbaPixel& colour : colours)
        hues.push_back(hueOf(colour).hue);
    const auto limit = static_cast<float>(brightnessLimit);
    forCommonPixels(image, mask, [&](SxRgbaPixel p, std::uint8_t& out) {
        const PixelHue ph = hueOf(p);
        if (ph.saturation <= greySaturation)
            return;
        const float grey = static_cast<float>((p.red + p.green + p.blue) / 3) / 255.0f;
        if (!(limit > grey))
            return;
        for (const int hue : hues)
            if (hueDistance(ph.hue, hue) < tolerance)
            {
                out = v;
                return;
            }
    });
}

void thresholdBand(SxImageAlphaByte& mask, int low, int high, std::uint8_t v) noexcept
{
    std::uint8_t table[256];
    for (int x = 0; x < 256; ++x)
        table[x] = x < low || x >= high ? static_cast<std::uint8_t>(255 - v) : v;
    std::uint8_t* data = mask.getData();
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(mask.getWidth()) * mask.getHeight();
    for (std::ptrdiff_t i = 0; i < count; ++i)
        data[i] = table[data[i]];
}

void extractLightness(const SxImageRgbaFloat& lab, SxImageAlphaByte& lightness) noexcept
{
    const int w = std::min(lab.getWidth(), lightness.getWidth());
    const int h = std::min(lab.getHeight(), lightness.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const SxRgbaFloatPixel* in = lab.getRowPointer(y);
        std::uint8_t* out = lightness.getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            const float value = in[x].red / 100.0f * 255.0f;
            // Clamped: L* a little over 100 (or below 0) from rounding would
            // otherwise wrap round to black (white).
            out[x] = static_cast<std::uint8_t>(value >= 255.0f ? 255.0f : value > 0.0f ? value : 0.0f);
        }
    }
}

void setLightness(SxImageRgbaFloat& lab, const SxImageAlphaByte& lightness) noexcept
{
    const int w = std::min(lab.getWidth(), lightness.getWidth());
    const int h = std::min(lab.getHeight(), lightness.getHeight());
    for (int y = 0; y < h; ++y)
    {
        SxRgbaFloatPixel* row = lab.getRowPointer(y);
        const std::uint8_t* in = lightness.getRowPointer(y);
        for (int x = 0; x < w; ++x)
            row[x].red = static_cast<float>(in[x]) / 255.0f * 100.0f;
    }
}
