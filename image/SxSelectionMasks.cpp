/*
 * Selects mask bytes by comparing pixel colours with reference colours, cuts a mask into a band,
 * and carries lightness between a float image and a mask. The selections on byte images share
 * forCommonPixels, which hands a lambda each pixel and a reference to its mask byte. The lambda
 * writes on a match and otherwise leaves the byte, so what an unselected pixel holds depends on
 * whether the function filled the mask first. Row bands may run on several threads, so reference
 * colours and tables are computed before the loop and only read inside it.
 */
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

// rgbToHsvInPlace overwrites its three arguments, so the channels go into ints of their own first.
// The value part is dropped, since the callers need hue and saturation alone.
PixelHue hueOf(SxRgbaPixel p) noexcept
{
    int h = p.red, s = p.green, v = p.blue;
    rgbToHsvInPlace(h, s, v);
    return {h, s};
}

// The distance of two hues around the circle.
int hueDistance(int a, int b) noexcept
{
    // The shortest way round is one of the plain difference and the difference shifted by a turn
    // either way. For 359 and 2 the candidates are 357, 3 and 717, so the distance is 3. This
    // holds for hues at most one turn apart; larger differences are not reduced.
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
            // The row start uses the image's own width, not w, because the mask may be narrower.
            // The cast comes before the multiplication so that the offset is computed in the wider
            // type.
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
        // The conversion fills four floats; L*, a* and b* are elements 1 to 3, and element 0 is
        // not used.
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
        // The comparison is strict: a colour exactly maxDistance away does not match, and a
        // maxDistance of 0 matches nothing, not even an equal colour. An empty list gives false.
        if (maxDistance > std::sqrt(dl * dl + da * da + db * db))
            return true;
    }
    return false;
}

// A quick estimate of a byte colour's L*a*b*, built from the exact
// conversions alone so that it cannot drift from them: X, Y and Z are sums of
// one table entry per channel, and L*, a*, b* sums of entries interpolated
// over X, Y and Z on a fine grid (a* = 500 (fx - f0) + 500 (f0 - fy), and so
// on, each part the conversion of a single non-zero axis). Its distances stay
// within a few hundredths of the exact ones; estimateMargin holds far more.
class LabEstimator
{
public:
    static constexpr float estimateMargin = 0.25f;

    // Each table entry comes from calling the real conversion with a single channel or axis set
    // and the others 0, which isolates that input's share of the sum. The grid tables hold
    // gridSize + 1 points because interpolation in the last cell also reads the point after it.
    LabEstimator()
    {
        for (int v = 0; v < 256; ++v)
        {
            const float c = static_cast<float>(v) / 255.0f;
            srgbToXyz(&red[v].x, &red[v].y, &red[v].z, c, 0.0f, 0.0f);
            srgbToXyz(&green[v].x, &green[v].y, &green[v].z, 0.0f, c, 0.0f);
            srgbToXyz(&blue[v].x, &blue[v].y, &blue[v].z, 0.0f, 0.0f, c);
        }
        float unused0, unused1;
        for (int i = 0; i <= gridSize; ++i)
        {
            const float t = static_cast<float>(i) * gridStep;
            // L* depends on Y alone, X affects only a* and Z only b*, so the results known to
            // carry nothing go to the unused variables.
            xyzToLab(&unused0, &fromX[i], &unused1, t, 0.0f, 0.0f);
            xyzToLab(&lightness[i], &fromY[i].a, &fromY[i].b, 0.0f, t, 0.0f);
            xyzToLab(&unused0, &unused1, &fromZ[i], 0.0f, 0.0f, t);
        }
    }

    // Three lookups per axis give X, Y and Z, and each then picks one grid cell. Y contributes to
    // all three results, X to a* and Z to b*, so a* and b* are each the sum of two interpolated
    // parts.
    LabColour estimate(SxRgbaPixel p) const noexcept
    {
        const float x = red[p.red].x + green[p.green].x + blue[p.blue].x;
        const float y = red[p.red].y + green[p.green].y + blue[p.blue].y;
        const float z = red[p.red].z + green[p.green].z + blue[p.blue].z;
        const Cell cx = cellOf(x), cy = cellOf(y), cz = cellOf(z);
        return {cy.along(lightness), cx.along(fromX) + cy.along(fromY, &AB::a),
                cy.along(fromY, &AB::b) + cz.along(fromZ)};
    }

private:
    // X, Y and Z of sRGB bytes stay below 1.09.
    static constexpr int gridSize = 2048;
    static constexpr float gridStep = 1.1f / gridSize, gridScale = gridSize / 1.1f;

    struct Xyz
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
    };
    struct AB
    {
        float a = 0.0f, b = 0.0f;
    };
    struct Cell
    {
        int index;
        float fraction;

        float along(const float* table) const noexcept
        {
            return table[index] + fraction * (table[index + 1] - table[index]);
        }
        float along(const AB* table, float AB::*part) const noexcept
        {
            return table[index].*part + fraction * (table[index + 1].*part - table[index].*part);
        }
    };

    static Cell cellOf(float t) noexcept
    {
        // The upper bound stays just under gridSize, which keeps index at 2047 or less and the
        // read of index + 1 inside the table. For t = 0.5 the position is about 930.91: index 930,
        // fraction 0.91.
        const float position = std::clamp(t * gridScale, 0.0f, static_cast<float>(gridSize) - 0.001f);
        const int index = static_cast<int>(position);
        return {index, position - static_cast<float>(index)};
    }

    // Together the tables take about 50 KB. The single instance is a function-local static, built
    // once on first use, and the worker threads then share it without a lock because it is const.
    Xyz red[256], green[256], blue[256];
    float lightness[gridSize + 1], fromX[gridSize + 1], fromZ[gridSize + 1];
    AB fromY[gridSize + 1];
};
} // namespace

void selectColourByChannelDistance(const SxImageRgbaBytes& image, SxImageAlphaByte& mask, SxRgbaPixel colour,
                                   int tolerance, std::uint8_t v)
{
    mask.fill(static_cast<std::uint8_t>(255 - v));
    forCommonPixels(image, mask, [&](SxRgbaPixel p, std::uint8_t& out) {
        // The bytes are promoted to int before subtracting, so differences cannot wrap.
        // Differences of 10, 3 and 0 give d = 10, which a tolerance of 11 selects and a tolerance
        // of 10 does not.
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
    // The estimate settles every pixel clearly inside or outside the distance;
    // only those near it take the exact conversion.
    static const LabEstimator estimator;
    // With maxDistance 10 the limits are 9.75 and 10.25, squared about 95.06 and 105.06. A squared
    // estimate of 90 selects at once, 110 rules that colour out, and 100 calls for the exact
    // conversion.
    const float inner = maxDistance - LabEstimator::estimateMargin;
    const float outer = std::max(maxDistance + LabEstimator::estimateMargin, 0.0f);
    // Squaring a negative inner limit would make it positive and select wrongly. No squared
    // distance is below -1, so for a maxDistance up to 0.25 every selection goes through the exact
    // test.
    const float innerSquared = inner > 0.0f ? inner * inner : -1.0f, outerSquared = outer * outer;
    forCommonPixels(image, mask, [&](SxRgbaPixel p, std::uint8_t& out) {
        const LabColour e = estimator.estimate(p);
        bool near = false;
        for (const LabColour& c : lab)
        {
            const float dl = e.l - c.l, da = e.a - c.a, db = e.b - c.b;
            const float squared = dl * dl + da * da + db * db;
            if (squared < innerSquared)
            {
                out = 255;
                return;
            }
            // The loop goes on after a near colour, since a later one may settle the pixel without
            // the exact conversion. The negated comparison also counts a distance that is not a
            // number as near.
            near = near || !(squared > outerSquared);
        }
        if (!near)
            return;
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
    // The image already holds L*a*b* values, so only the reference colours are converted and each
    // pixel takes the exact distance test directly.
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
        // The average is an integer division before scaling, so grey runs from 0 to 1 in steps of
        // 1/255. A limit of 1 passes every level but 255, and a limit of 0 passes none.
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
    // The band test runs once per byte value instead of once per pixel. With low 100, high 200 and
    // v 255, values 100 and 199 become 255 while 99 and 200 become 0.
    std::uint8_t table[256];
    for (int x = 0; x < 256; ++x)
        table[x] = x < low || x >= high ? static_cast<std::uint8_t>(255 - v) : v;
    std::uint8_t* data = mask.getData();
    // The mask is walked as one block of width x height bytes, which relies on rows following each
    // other without padding.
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
            // L* 50 gives 127.5, stored as 127, and setLightness turns that back into about 49.8,
            // so a round trip is not exact. A value that is not a number fails both comparisons
            // below and is stored as 0.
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
