/*
 * Recolours and combines pictures pixel by pixel: a luma lookup in a gradient table, an overlay
 * contrast with a tint, soft light applied three times, and an image or masked colour placed at a
 * position. The gradient, overlay and soft-light functions hand rows to sxParallelPixelRows; each
 * callback writes only its own range of rows, and lookup tables are finished before the rows start
 * and only read after that. The two placing functions first scale a copy if the requested size
 * differs, then share one clipping loop. Distinct colours are collected as packed words, the form
 * the swatch drawing takes.
 */
#include "image/SxGradientBlends.h"

#include <algorithm>
#include <memory>

#include "foundation/SxGeometry.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
inline int softLightMultiply(int x, int y) noexcept
{
    return divideBy255(x * y);
}

// Three soft-light passes of the same blend byte.
inline std::uint8_t softLightThrice(int b, int s) noexcept
{
    return (std::uint8_t) softLightBytes(softLightBytes(softLightBytes(b, s), s), s);
}

// The contrast rule of blendOverlayAndTint for one channel: base a (0..1)
// over the value b, clamped to a byte.
inline int overlayTintContrast(float a, float b) noexcept
{
    // A base of 0.5 leaves b unchanged, and both branches meet there. Above it b is scaled up, to
    // 1.5 times at a = 1: a 0.75 and b 100 give 125. Below it a share of b's distance to 255 is
    // taken away: a 0.25 and b 200 give 200 - 55 x 0.5 = 172.5, and a 0 with b 100 gives -55,
    // which clamps to 0.
    const float r = a > 0.5f ? (a - 0.5f) * b + b : b - (1.0f - b / 255.0f) * 255.0f * (1.0f - 2.0f * a);
    return sxTruncClamped((double) r, 0, 255);
}

inline std::uint8_t overlayTintContrastTwice(std::uint8_t p, std::uint8_t q) noexcept
{
    // p steers the first pass only; the second uses the result d as both base and value, pushing
    // it further from the middle. For p 255 and q 100 the first pass gives 150 and the second
    // about 163.
    const int d = overlayTintContrast((float) p / 255.0f, (float) q);
    return (std::uint8_t) overlayTintContrast((float) d / 255.0f, (float) d);
}

// Visits the rows y0.. and columns x0.. of a width x height block placed at
// (x, y) that fall inside a destination of limitW x limitH: f(column in the
// destination, row in the destination, column in the block, row in the block).
template <typename F>
void forEachPlacedPixel(int width, int height, float x, float y, int limitW, int limitH, F f)
{
    // The right and bottom limits are exclusive, and the start is held to 0 so that a block
    // hanging over the top or left edge is entered part-way. A block 10 wide at x = -3 visits
    // destination columns 0 to 6 and reads block columns 3 to 9.
    const double right = (double) width + x, bottom = (double) height + y;
    for (int dy = std::max(sxTruncCoordinate(y), 0); dy < limitH && (double) dy < bottom; ++dy)
    {
        const int sy = sxTruncCoordinate((double) ((float) dy - y));
        for (int dx = std::max(sxTruncCoordinate(x), 0); dx < limitW && (double) dx < right; ++dx)
            f(dx, dy, sxTruncCoordinate((double) ((float) dx - x)), sy);
    }
}
} // namespace

int softLightBytes(int b, int s) noexcept
{
    // Weights the screen of b and s by b, and their product by 255 - b. For b 100 the result is
    // about 39 with s 0, about 100 with s 128 and about 161 with s 255, so a middle grey is close
    // to neutral.
    const int screen = 255 - softLightMultiply(255 - b, 255 - s);
    return softLightMultiply(screen, b) + softLightMultiply(softLightMultiply(b, s), 255 - b);
}

void applyGradientMapFromStops(const std::vector<SxRgbaPixel>& stops, SxImageRgbaBytes& image)
{
    const int w = image.getWidth(), h = image.getHeight();
    if (stops.empty() || w <= 0 || h <= 0)
        return;
    // Fewer than five stops make one segment fewer than stops; more than five
    // use the first five with the step count of the whole list.
    const std::size_t used = std::min<std::size_t>(stops.size(), 5);
    // Three stops give 85 steps per segment and a table of 2 x 85 + 1 = 171 entries. One stop
    // gives a single entry, so the whole picture takes that colour.
    const int count = 255 / (int) stops.size();
    std::vector<SxRgbaPixel> table;
    for (std::size_t s = 0; s + 1 < used; ++s)
        for (int i = 0; i < count; ++i)
        {
            // Mixing a colour with itself can lose one to float rounding.
            SxRgbaPixel entry = stops[s];
            if (stops[s + 1] != entry)
                entry.mixWith(stops[s + 1], (float) i / (float) count);
            table.push_back(entry);
        }
    // Within a segment i / count stays below 1, so a segment never reaches its end colour. The
    // next segment supplies it as its first entry, and the last stop has to be added here.
    table.push_back(stops[used - 1]);
    // Scales luma 0..255 to table positions. White lands on the table size itself, one past the
    // end, so the lookup relies on the clamp to last.
    const float f = (float) table.size() / 255.0f;
    const int last = (int) table.size() - 1;
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            SxRgbaPixel* row = image.getData() + (std::ptrdiff_t) y * w;
            for (int x = 0; x < w; ++x)
            {
                const SxRgbaPixel p = row[x];
                const float l = (float) p.red * 0.32f + (float) p.green * 0.39f + (float) p.blue * 0.29f;
                // The entry replaces the whole pixel, so the alpha comes from the stops and not
                // from the picture.
                row[x] = table[(std::size_t) sxTruncClamped((double) (l * f), 0, last)];
            }
        }
    });
}

// Changes both images over their common area: other receives the contrast blend, and this image
// receives that blend mixed back towards other's earlier colour and then tinted.
void SxImageRgbaBytes::blendOverlayAndTint(SxImageRgbaBytes* other, const SxImageRgbaBytes*, float mix,
                                           SxRgbaPixel colour, float tintAmount)
{
    if (other == nullptr)
        return;
    const int w = std::min(width, other->width), h = std::min(height, other->height);
    if (w <= 0 || h <= 0)
        return;
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            SxRgbaPixel* pRow = data + (std::ptrdiff_t) y * width;
            SxRgbaPixel* qRow = other->data + (std::ptrdiff_t) y * other->width;
            for (int x = 0; x < w; ++x)
            {
                SxRgbaPixel p = pRow[x];
                SxRgbaPixel q = qRow[x];
                // Kept because q is about to be changed and written back, while the later mix
                // needs other's pixel as it was.
                const SxRgbaPixel q0 = q;
                const SxRgbaPixel blended{p.alpha, overlayTintContrastTwice(p.red, q.red),
                                          overlayTintContrastTwice(p.green, q.green), overlayTintContrastTwice(p.blue, q.blue)};
                // The blend's weight follows this image's alpha: 0.5 for an opaque pixel, 0 for a
                // fully transparent one.
                q.mixWith(blended, (float) p.alpha / 255.0f * 0.5f);
                qRow[x] = q;
                const std::uint8_t alpha = p.alpha;
                p = q;
                p.alpha = alpha;
                p.mixWith(q0, mix);
                p.colorizeByLuminance(colour, tintAmount);
                pRow[x] = p;
            }
        }
    });
}

void softLightBlendTriple(SxImageRgbaBytes& destination, const SxImageRgbaBytes& base, const SxImageRgbaBytes& blend)
{
    const int w = std::min(destination.getWidth(), base.getWidth());
    const int h = std::min(destination.getHeight(), base.getHeight());
    if (w <= 0 || h <= 0)
        return;
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const SxRgbaPixel* bRow = base.getData() + (std::ptrdiff_t) y * base.getWidth();
            SxRgbaPixel* out = destination.getData() + (std::ptrdiff_t) y * destination.getWidth();
            for (int x = 0; x < w; ++x)
            {
                const SxRgbaPixel b = bRow[x];
                // The blend's size plays no part in w and h, so (x, y) can lie beyond it; s
                // therefore needs a value of its own beforehand. The result's alpha is taken from
                // s, not from the base.
                SxRgbaPixel s{};
                blend.getPixelIfInside(s, x, y);
                out[x] = SxRgbaPixel{s.alpha, softLightThrice(b.red, s.red), softLightThrice(b.green, s.green),
                                     softLightThrice(b.blue, s.blue)};
            }
        }
    });
}

void softLightColourThroughMask(SxImageRgbaBytes& destination, const SxImageRgbaBytes& image,
                                const SxImageAlphaByte& mask, SxRgbaPixel colour)
{
    const int w = std::min(destination.getWidth(), image.getWidth());
    const int h = std::min(destination.getHeight(), image.getHeight());
    if (w <= 0 || h <= 0)
        return;
    // The blend layer of each mask value.
    SxRgbaPixel layers[256];
    // The layer depends only on the mask value, so 256 blends made once replace one per pixel.
    // Mask 0 gives the colour alpha 0 over mid grey, which soft light leaves nearly unchanged;
    // mask 128 with colour alpha 255 gives 32640 >> 8 = 127.
    for (int m = 0; m < 256; ++m)
    {
        SxRgbaPixel over = colour;
        over.alpha = (std::uint8_t) ((m * colour.alpha) >> 8);
        layers[m] = SxRgbaPixel{255, 128, 128, 128};
        blendPixelOver(layers[m], over);
    }
    const int maskW = mask.getWidth(), maskH = mask.getHeight();
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const SxRgbaPixel* in = image.getData() + (std::ptrdiff_t) y * image.getWidth();
            SxRgbaPixel* out = destination.getData() + (std::ptrdiff_t) y * destination.getWidth();
            for (int x = 0; x < w; ++x)
            {
                // Pixels beyond the mask's edge count as mask 0, so they still go through the soft
                // light with the layer for 0.
                const SxRgbaPixel s = layers[x < maskW && y < maskH ? mask.getValue(x, y) : 0];
                const SxRgbaPixel b = in[x];
                out[x] = SxRgbaPixel{b.alpha, softLightThrice(b.red, s.red), softLightThrice(b.green, s.green),
                                     softLightThrice(b.blue, s.blue)};
            }
        }
    });
}

void drawImageAt(SxImageRgbaBytes& destination, const SxImageRgbaBytes& source, int width, int height, float x,
                 float y)
{
    if (width <= 0 || height <= 0 || source.getWidth() <= 0 || source.getHeight() <= 0)
        return;
    std::unique_ptr<SxImageRgbaBytes> copy;
    // Drawing an image onto itself at an offset would read pixels that were already blended, so
    // that case works from a copy even when no scaling is needed. Scaling needs one too, as the
    // source must stay unchanged.
    if (width != source.getWidth() || height != source.getHeight() || &source == &destination)
    {
        copy = std::make_unique<SxImageRgbaBytes>(source);
        if (width != source.getWidth() || height != source.getHeight())
            copy->resizeTo(width, height, 3);
    }
    const SxImageRgbaBytes& placed = copy != nullptr ? *copy : source;
    SxRgbaPixel* out = destination.getData();
    const int stride = destination.getWidth();
    forEachPlacedPixel(width, height, x, y, destination.getWidth(), destination.getHeight(),
                  [&](int dx, int dy, int sx, int sy) {
                      blendPixelOver(out[dx + (std::ptrdiff_t) dy * stride], placed.getPixel(sx, sy));
                  });
}

void drawColourThroughMaskAt(SxImageRgbaBytes& destination, const SxImageAlphaByte& mask, SxRgbaPixel colour,
                             int width, int height, float x, float y)
{
    if (width <= 0 || height <= 0 || mask.getWidth() <= 0 || mask.getHeight() <= 0)
        return;
    std::unique_ptr<SxImageAlphaByte> copy;
    if (width != mask.getWidth() || height != mask.getHeight())
    {
        copy = std::make_unique<SxImageAlphaByte>(&mask);
        copy->resizeTo(width, height, 3);
    }
    const SxImageAlphaByte& placed = copy != nullptr ? *copy : mask;
    SxRgbaPixel* out = destination.getData();
    const int stride = destination.getWidth();
    forEachPlacedPixel(width, height, x, y, destination.getWidth(), destination.getHeight(),
                  [&](int dx, int dy, int sx, int sy) {
                      if (sx >= placed.getWidth() || sy >= placed.getHeight())
                          return;
                      SxRgbaPixel over = colour;
                      // The mask value scales the colour's own alpha: alpha 128 under mask 128
                      // gives 64.
                      over.alpha = sxTruncByte((double) ((float) colour.alpha / 255.0f *
                                                         (float) placed.getValue(sx, sy)));
                      blendPixelOver(out[dx + (std::ptrdiff_t) dy * stride], over);
                  });
}

void SxImageRgbaBytes::drawSwatchColumns(const std::vector<std::uint32_t>& colours) noexcept
{
    const int c = width / 20;
    if (data == nullptr || c <= 0)
        return;
    int x0 = 0, r = 0;
    for (const std::uint32_t word : colours)
    {
        // fillRect would pull a square beyond the image onto its edge.
        if (x0 < width && c * r < height)
        {
            SxFloatRect square((float) x0, (float) (c * r), (float) (x0 + c), (float) (c * (r + 1)));
            fillRect(square, SxRgbaPixel::fromWord(word));
        }
        // Moves on after eleven squares, r running from 0 to 10. In an image 200 wide c is 10, so
        // the twelfth colour starts a new column at x = 10. Squares outside the image are skipped
        // but still counted, so later positions do not shift.
        if (++r > 10)
        {
            x0 += c;
            r = 0;
        }
    }
}

// Returns the colours in order of first appearance, row by row. Each pixel searches the list found
// so far, so the time grows with pixels times distinct colours: a million pixels with 1000 colours
// can need up to a billion comparisons.
std::vector<std::uint32_t> collectDistinctColours(const SxImageRgbaBytes& image)
{
    std::vector<std::uint32_t> colours;
    const std::ptrdiff_t count = (std::ptrdiff_t) image.getWidth() * image.getHeight();
    for (std::ptrdiff_t i = 0; i < count; ++i)
    {
        const std::uint32_t word = image.getData()[i].toWord();
        if (std::find(colours.begin(), colours.end(), word) == colours.end())
            colours.push_back(word);
    }
    return colours;
}
