/*
 * Recolours image buffers in place, either by matching pixels to a palette or hue list, or by
 * blending and drawing directly. The matching functions share one loop that hands each pixel to a
 * small change function, and the nearest-colour search serves both the single-threaded and the
 * two-thread replacement. Ties go to the earlier entry throughout, so palette order affects
 * results, and any sorting must finish before matching starts. Empty or too short palettes are
 * rejected before the pixel loop, because the per-pixel code indexes the palette without checking.
 * The image members instead clip to the area their inputs share.
 */
#include "image/SxPaletteRecolour.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <juce_core/juce_core.h>

#include "foundation/SxAppServices.h"
#include "image/SxColourSpaces.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"
#include "image/SxUnsharpMask.h"

namespace
{
// The weighted distance reaches at most 29274 and the path distance 195075, so the first candidate
// tested replaces this start value.
constexpr int noDistanceYet = 16581375; // 255^3: above every distance measured here

// Takes the shortest of the direct difference and the two that wrap past 0 or 360: hue 350 against
// entry 10 gives 340, -20 and 700, so 20. The subtraction is done in long long so that extreme int
// values cannot overflow.
inline int circularDistance(int hue, int entry) noexcept
{
    const long long d = static_cast<long long>(hue) - entry;
    return static_cast<int>(std::min({std::llabs(d), std::llabs(d - 360), std::llabs(d + 360)}));
}

// Calls change(pixel) on every pixel of the image, row by row.
template <typename Change>
void changeEveryPixel(SxImageRgbaBytes& image, Change change)
{
    const int w = image.getWidth();
    const int h = image.getHeight();
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
        for (int x = 0; x < w; ++x)
            change(row[x]);
    }
}

// Every pixel of the view replaced by its nearest palette entry.
void replaceRows(SxImageRgbaBytes& image, const SxPalette& palette) noexcept
{
    // The palette must have at least one entry here: the search returns 0 for an empty one, and
    // that index would then be read.
    changeEveryPixel(image, [&palette](SxRgbaPixel& p) {
        p = palette[static_cast<size_t>(findNearestPaletteIndex(palette, p))];
    });
}
} // namespace

// A worker that replaces the pixels of one run of rows by their nearest
// palette colours. It neither owns the palette nor the view.
class ReplaceColorsInImageThread : public juce::Thread
{
public:
    // Keeps references, so the palette and the view must outlive the thread, and the palette must
    // not change while it runs.
    ReplaceColorsInImageThread(const SxPalette& p, SxImageRgbaBytes& v)
        : juce::Thread("ReplaceColorsInImageThread"), palette(p), view(v)
    {
    }

    // Runs to the end of its rows without polling for an exit request, so whoever starts it has to
    // wait for it.
    void run() override { replaceRows(view, palette); }

private:
    const SxPalette& palette;
    SxImageRgbaBytes& view;
};

//==== Hues ========================================================================

int findNearestHue(const SxHueList& hues, int hue) noexcept
{
    // Hues within one turn are at most 180 apart, so the first entry always beats this start
    // value.
    int best = 720;
    size_t chosen = 0;
    for (size_t i = 0; i < hues.size(); ++i)
    {
        const int distance = circularDistance(hue, hues[i]);
        if (distance < best)
        {
            best = distance;
            chosen = i;
        }
    }
    return hues.empty() ? hue : hues[chosen];
}

void snapImageHuesToList(const SxHueList& hues, SxImageRgbaBytes& image) noexcept
{
    // Returning here leaves the bytes untouched, where the loop would still send each pixel
    // through HSV and back.
    if (hues.empty())
        return;
    changeEveryPixel(image, [&hues](SxRgbaPixel& p) {
        int a = p.red, b = p.green, c = p.blue;
        rgbToHsvInPlace(a, b, c);
        // Only the hue is exchanged; saturation and value go back into the conversion as they came
        // out.
        a = findNearestHue(hues, a);
        hsvToRgbInPlace(a, b, c);
        p.red = sxClampByte(a);
        p.green = sxClampByte(b);
        p.blue = sxClampByte(c);
    });
}

void snapImageHuesToPalette(const SxPalette& palette, SxImageRgbaBytes& image)
{
    // Hues are kept in palette order with duplicates, so of two equally near hues the one from the
    // earlier colour wins.
    SxHueList hues;
    hues.reserve(palette.size());
    for (const SxRgbaPixel& colour : palette)
    {
        int a = colour.red, b = colour.green, c = colour.blue;
        rgbToHsvInPlace(a, b, c);
        hues.push_back(a);
    }
    snapImageHuesToList(hues, image);
}

//==== Nearest palette colour ======================================================

double paletteLuminance(SxRgbaPixel colour) noexcept
{
    return 0.3 * colour.red + 0.59 * colour.green + 0.11 * colour.blue;
}

// The strict comparison never swaps equal entries with each other, yet their order can still
// change: luminances 5a, 5b, 3 become 3, 5b, 5a when the first and last are exchanged. Writing the
// bound as i + 1 avoids the wrap-around that size() - 1 would have on an empty palette.
void sortPalette(SxPalette& palette) noexcept
{
    for (size_t i = 0; i + 1 < palette.size(); ++i)
        for (size_t k = i + 1; k < palette.size(); ++k)
            if (paletteLuminance(palette[k]) < paletteLuminance(palette[i]))
                std::swap(palette[i], palette[k]);
}

int findNearestPaletteIndex(const SxPalette& palette, SxRgbaPixel pixel) noexcept
{
    int best = noDistanceYet;
    int chosen = 0;
    for (size_t i = 0; i < palette.size(); ++i)
    {
        const double dr = 0.3 * (pixel.red - palette[i].red);
        const double dg = 0.59 * (pixel.green - palette[i].green);
        const double db = 0.11 * (pixel.blue - palette[i].blue);
        // Truncation makes distances below 1 equal. A red difference of 3 gives 0.81 and counts as
        // 0, the same as an exact match, and the earlier entry is then kept. Sorting the palette
        // can therefore change which colour is chosen.
        const int distance = static_cast<int>(dr * dr + dg * dg + db * db);
        if (distance < best)
        {
            best = distance;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

void replaceWithNearestPaletteColors(SxImageRgbaBytes& image, SxPalette& palette, bool sort)
{
    // Sorting comes first because the order decides between equally near entries.
    if (sort)
        sortPalette(palette);
    if (!palette.empty())
        replaceRows(image, palette);
}

void replaceWithNearestPaletteColorsThreaded(SxImageRgbaBytes& image, SxPalette& palette, bool sort)
{
    // The sort has to be complete before the workers start, since both read the palette without a
    // lock.
    if (sort)
        sortPalette(palette);
    if (palette.empty() || image.getData() == nullptr)
        return;
    const int w = image.getWidth();
    const int h = image.getHeight();
    // An odd row goes to the bottom half: 5 rows split into 2 and 3. The halves do not overlap, so
    // the workers need no lock for the pixels either.
    const int topRows = h / 2;
    SxImageRgbaBytes top(w, topRows, image.getData());
    // The cast widens the row offset before the multiplication, so it is not computed in int.
    SxImageRgbaBytes bottom(w, h - topRows, image.getData() + static_cast<std::ptrdiff_t>(topRows) * w);
    ReplaceColorsInImageThread first(palette, top);
    ReplaceColorsInImageThread second(palette, bottom);
    // A worker that cannot be started leaves its rows to this thread, so the
    // image is always fully replaced.
    const bool firstRuns = first.startThread();
    const bool secondRuns = second.startThread();
    if (!firstRuns)
        replaceRows(top, palette);
    if (!secondRuns)
        replaceRows(bottom, palette);
    // The wait has no time limit because the views and thread objects are locals that the workers
    // still use. For a worker that did not start it returns at once.
    first.waitForThreadToExit(-1);
    second.waitForThreadToExit(-1);
}

//==== Palette path ================================================================

int projectOntoPalettePath(const SxPalette& palette, SxRgbaPixel& pixel) noexcept
{
    if (palette.size() < 2)
        return 0;
    const double p[3] = {static_cast<double>(pixel.red), static_cast<double>(pixel.green),
                         static_cast<double>(pixel.blue)};
    int best = noDistanceYet;
    int segment = 0;
    SxRgbaPixel candidate = pixel;
    // Segment i joins colours i - 1 and i, which is why the count starts at 1 and 0 stays free to
    // mean that there is no path.
    for (size_t i = 1; i < palette.size(); ++i)
    {
        const SxRgbaPixel& ca = palette[i - 1];
        const SxRgbaPixel& cb = palette[i];
        const double a[3] = {static_cast<double>(ca.red), static_cast<double>(ca.green), static_cast<double>(ca.blue)};
        const double ab[3] = {cb.red - a[0], cb.green - a[1], cb.blue - a[2]};
        const double lengthSquared = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        double q[3] = {a[0], a[1], a[2]};
        // Two equal neighbouring colours form a segment of length 0. The nearest point is then
        // that colour itself, and the division below is skipped.
        if (lengthSquared > 0.0)
        {
            // dot / lengthSquared is the position along the segment, 0 at its start and 1 at its
            // end; values outside are held at the end points. From (0,0,0) to (100,0,0), the pixel
            // (30,40,0) has dot 3000 and lengthSquared 10000, so q is (30,0,0) and the squared
            // distance 1600.
            const double dot = (p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1] + (p[2] - a[2]) * ab[2];
            // Dividing last keeps points that lie on the path exact.
            for (int c = 0; c < 3; ++c)
            {
                if (dot <= 0.0)
                    q[c] = a[c];
                else if (dot >= lengthSquared)
                    q[c] = a[c] + ab[c];
                else
                    q[c] = a[c] + dot * ab[c] / lengthSquared;
            }
        }
        const auto d0 = static_cast<float>(p[0] - q[0]);
        const auto d1 = static_cast<float>(p[1] - q[1]);
        const auto d2 = static_cast<float>(p[2] - q[2]);
        const int distance = static_cast<int>(d0 * d0 + d1 * d1 + d2 * d2);
        // A corner belongs to two segments at the same distance; the strict comparison reports the
        // earlier one.
        if (distance < best)
        {
            best = distance;
            segment = static_cast<int>(i);
            candidate = {255, sxTruncByte(q[0]), sxTruncByte(q[1]), sxTruncByte(q[2])};
        }
    }
    pixel = candidate;
    return segment;
}

void mapToPalettePath(SxImageRgbaBytes& image, const SxPalette& palette) noexcept
{
    if (palette.size() < 2)
        return;
    changeEveryPixel(image, [&palette](SxRgbaPixel& p) {
        // The projection works on a copy because it also sets alpha to 255, which must not reach
        // the image.
        SxRgbaPixel c = p;
        projectOntoPalettePath(palette, c);
        p.red = c.red;
        p.green = c.green;
        p.blue = c.blue;
    });
}

// Duplicates resolve to the lowest index. Unlike the nearest-colour search, an empty palette gives
// a result that cannot be mistaken for an entry.
int findPaletteColorIndex(const SxPalette& palette, SxRgbaPixel colour) noexcept
{
    for (size_t i = 0; i < palette.size(); ++i)
        if (palette[i] == colour)
            return static_cast<int>(i);
    return -1;
}

//==== Gradient map ================================================================

void applyFiveColorGradientMap(SxImageRgbaBytes& image, const SxPalette& palette)
{
    if (palette.size() < 5 || image.getData() == nullptr)
        return;
    // Four segments C0..C1, C1..C2, C2..C3, C3..C4 of s steps each; s comes
    // from the whole palette's size, as the colours beyond the fifth would
    // have shared the range.
    const int steps = 255 / static_cast<int>(palette.size() - 1);
    std::vector<SxRgbaPixel> table;
    table.reserve(static_cast<size_t>(4 * steps));
    for (size_t k = 0; k < 4; ++k)
        for (int i = 0; i < steps; ++i)
        {
            SxRgbaPixel entry = palette[k];
            // The fraction starts at 0 and stops one step short of 1, so the joint colour is not
            // entered twice: the next segment begins with it.
            entry.mixWith(palette[k + 1], static_cast<float>(i) / static_cast<float>(steps));
            table.push_back(entry);
        }
    const int n = static_cast<int>(table.size());
    if (n == 0)
        return;

    SxImageAlphaByte grey;
    grey.setFromRgbaAverage(image);
    // The radius follows the longer side at 80 per 1024 pixels: 2048 pixels give 160.
    const float radius = static_cast<float>(maxInt(image.getWidth(), image.getHeight())) * 0.0009765625f * 80.0f;
    unsharpMaskAlpha(&grey, &grey, radius, 1.0f);

    const float e = static_cast<float>(n) / 255.0f;
    const int w = image.getWidth();
    const int h = image.getHeight();
    for (int y = 0; y < h; ++y)
    {
        auto* row = reinterpret_cast<SxRgbaPixel*>(image.getRowPointer(y));
        const std::uint8_t* values = grey.getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            const int index = sxTruncClamped(static_cast<float>(values[x]) / e, 0, n - 1);
            // The whole entry is stored, so the pixel's alpha is replaced along with its colour.
            row[x] = table[static_cast<size_t>(index)];
        }
    }
}

//==== Image members ===============================================================

void SxImageRgbaBytes::tintThroughMask(const SxImageAlphaByte* mask, SxRgbaPixel tint) noexcept
{
    if (mask == nullptr || data == nullptr || mask->getData() == nullptr)
        return;
    // Pixels beyond the mask have no weight and keep their colour.
    const int w = std::min(width, mask->getWidth());
    const int h = std::min(height, mask->getHeight());
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* row = data + static_cast<std::ptrdiff_t>(y) * width;
        const std::uint8_t* m = mask->getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            // Copied before the tint overwrites the pixel, since the untinted colour is mixed back
            // in below.
            const SxRgbaPixel original = row[x];
            SxRgbaPixel& p = row[x];
            p.red = static_cast<std::uint8_t>((p.red * tint.red) >> 8);
            p.green = static_cast<std::uint8_t>((p.green * tint.green) >> 8);
            p.blue = static_cast<std::uint8_t>((p.blue * tint.blue) >> 8);
            // Mask and tint alpha multiply into the weight: mask 128 with alpha 128 gives 64. The
            // mix then takes back the remaining share of the original, all of it at weight 0.
            const int weight = ((m[x] * tint.alpha) >> 8) & 255;
            p.mixWith(original, 1.0f - static_cast<float>(weight) / 255.0f);
        }
    }
}

void SxImageRgbaBytes::blendFourImagesByMask(const SxImageRgbaBytes* first, const SxImageRgbaBytes* second,
                                             const SxImageRgbaBytes* third, const SxImageAlphaByte* mask) noexcept
{
    if (first == nullptr || second == nullptr || third == nullptr || mask == nullptr || data == nullptr ||
        first->data == nullptr || second->data == nullptr || third->data == nullptr || mask->getData() == nullptr)
        return;
    // Every image is read at the same position: work on the area all share.
    const int w = std::min({width, first->width, second->width, third->width, mask->getWidth()});
    const int h = std::min({height, first->height, second->height, third->height, mask->getHeight()});
    for (int y = 0; y < h; ++y)
    {
        SxRgbaPixel* row = data + static_cast<std::ptrdiff_t>(y) * width;
        const std::uint8_t* m = mask->getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            // The mask fades from this image through third and second to first, with joints at
            // 0.25 and 0.5. Mask 192 gives t = 0.753, so first is laid over second with an amount
            // of about 0.506. Near a joint the amount runs up to 1 and restarts at 0 with that
            // overlay as the new base, which avoids a visible step.
            const float t = static_cast<float>(m[x]) / 255.0f;
            SxRgbaPixel base;
            SxRgbaPixel overlay;
            float amount;
            if (t >= 0.5f)
            {
                base = second->getPixel(x, y);
                overlay = first->getPixel(x, y);
                amount = (t - 0.5f) * 2.0f;
            }
            else if (t >= 0.25f)
            {
                base = third->getPixel(x, y);
                overlay = second->getPixel(x, y);
                amount = (t - 0.25f) * 4.0f;
            }
            else
            {
                base = row[x];
                overlay = third->getPixel(x, y);
                amount = t * 4.0f;
            }
            base.blendColor(overlay, amount);
            row[x] = base;
        }
    }
}

void SxImageRgbaBytes::drawSwatchGrid(const SxPalette& palette) noexcept
{
    if (data == nullptr)
        return;
    fill(SxRgbaPixel{255, 0, 0, 0});
    // The cap of 1048576 keeps the count within int and small enough for float to hold exactly.
    const int n = static_cast<int>(std::min<size_t>(palette.size(), 1u << 20));
    if (n == 0)
        return;
    // Seven colours give r = 2 and c = 3; 3 x 2 leaves one over, so there are 3 rows. One extra
    // row is enough because the remainder is smaller than r, and r is not larger than c.
    const int r = static_cast<int>(std::sqrt(static_cast<float>(n)));
    const int c = static_cast<int>(static_cast<float>(n) / static_cast<float>(r));
    const int rows = c * r < n ? r + 1 : r;
    // Whole-pixel cells can leave a black strip at the right and bottom: width 100 with 3 columns
    // gives cells of 33 and one column over.
    const int cellWidth = width / c;
    const int cellHeight = height / rows;
    // Cells narrower or lower than a pixel are not drawn (an image smaller
    // than the grid stays black).
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    for (int k = 0; k < c; ++k)
        for (int j = 0; j < rows; ++j)
        {
            // Colours run left to right, then down; positions past the last colour stay black.
            const int index = k + j * c;
            if (index >= n)
                continue;
            const SxRgbaPixel colour = palette[static_cast<size_t>(index)];
            for (int y = j * cellHeight; y < (j + 1) * cellHeight; ++y)
                std::fill_n(data + static_cast<std::ptrdiff_t>(y) * width + k * cellWidth, cellWidth, colour);
        }
}
