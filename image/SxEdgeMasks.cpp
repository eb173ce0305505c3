/*
 * Derives edge, glow and line masks from alpha and RGBA images. One group takes Sobel magnitudes,
 * either directly or on a reduced copy that is amplified, blurred and drawn back to full size; the
 * other compares pixels with a blurred copy of the image, or two blurs with each other. The entry
 * points return without writing when an image has no pixels, and work on the top-left area common
 * to source and destination. Neighbourhood reads are finished, or made from a separate image,
 * before the output is overwritten. Row loops are split among workers, each writing only its own
 * rows.
 */
#include "image/SxEdgeMasks.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxBoxBlur.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageArguments.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "image/SxPixelMath.h"
#include "image/SxSelectionMasks.h"
#include "image/SxWeightedBlurs.h"

namespace
{
// The largest side a reduced working copy is given (the pixel cap refuses far
// smaller images anyway; this keeps the fitting arithmetic in range).
constexpr int edgeMaskLargestSide = 32768;

//==== Sobel ==================================================================

// The Sobel magnitude min(|gx| + |gy|, 255) of pixels 1 .. width - 2 of one
// row, from the rows above, at and below. Pixels are Step bytes; channels
// First .. First + Count - 1 of each are worked, the others left.
template <int Step, int First, int Count>
void sobelEdgeRow(const std::uint8_t* above, const std::uint8_t* at, const std::uint8_t* below,
                  std::uint8_t* out, int width) noexcept
{
    // The first and last pixel lack a neighbour on one side, so they are not written here; a width
    // below 3 writes nothing.
    for (int x = 1; x < width - 1; ++x)
        for (int c = First; c < First + Count; ++c)
        {
            // Moving by Step from byte i reaches the same channel of the neighbouring pixel, so
            // channels never mix.
            const int i = x * Step + c;
            const int left = above[i - Step] + 2 * at[i - Step] + below[i - Step];
            const int right = above[i + Step] + 2 * at[i + Step] + below[i + Step];
            const int up = above[i - Step] + 2 * above[i] + above[i + Step];
            const int down = below[i - Step] + 2 * below[i] + below[i + Step];
            // The weights 1, 2, 1 make a plain vertical step of 10 come out as |0 - 40| + 0 = 40;
            // a step of 64 or more saturates at 255.
            out[i] = static_cast<std::uint8_t>(std::min(std::abs(left - right) + std::abs(down - up), 255));
        }
}

// Zeroes the worked channels of pixels firstPixel up to but not including endPixel; the remaining
// bytes, such as alpha, keep their values.
template <int Step, int First, int Count>
void clearEdgePixels(std::uint8_t* row, int firstPixel, int endPixel) noexcept
{
    for (int x = firstPixel; x < endPixel; ++x)
        for (int c = First; c < First + Count; ++c)
            row[x * Step + c] = 0;
}

// Sobel magnitudes of a width x height area of rows that do not overlap the
// output rows; the area's border becomes 0.
template <int Step, int First, int Count>
void sobelEdgeArea(const std::uint8_t* in, std::ptrdiff_t inStride, std::uint8_t* out,
                   std::ptrdiff_t outStride, int width, int height)
{
    // A range reads the input rows just above and below it, which another worker may be handling.
    // That is harmless only because no worker writes to the input, hence the rule against overlap.
    sxParallelPixelRows(0, height, width,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                std::uint8_t* row = out + y * outStride;
                                // These rows have no row above or below, so running the kernel on
                                // them would read outside the area. An area one or two rows high
                                // ends up entirely 0.
                                if (y == 0 || y == height - 1)
                                {
                                    clearEdgePixels<Step, First, Count>(row, 0, width);
                                    continue;
                                }
                                sobelEdgeRow<Step, First, Count>(in + (y - 1) * inStride, in + y * inStride,
                                                                 in + (y + 1) * inStride, row, width);
                                clearEdgePixels<Step, First, Count>(row, 0, 1);
                                // With a width of 1 this clears the same pixel as the call before
                                // it.
                                clearEdgePixels<Step, First, Count>(row, width - 1, width);
                            }
                        });
}

//==== Reduced working copies ==================================================

// The size of the copy of a width x height image reduced to fit a side x side
// square: the inclusive rectangle of the image fitted into the square's, the
// scale the fitted width over the width; at least one pixel each way.
void reducedEdgeMaskSize(int width, int height, int side, int& reducedWidth, int& reducedHeight) noexcept
{
    SxFloatRect fitted = SxFloatRect::ofImage(width, height);
    fitted.fitCentredInto(SxFloatRect::ofImage(side, side));
    // The right edge is inclusive, so 1 is added to get a width. If a 200 x 100 image is fitted to
    // a width of 50, the scale is 0.25 and the copy 50 x 25.
    const float scale =
        static_cast<float>(static_cast<int>(fitted.right - fitted.left + 1.0f)) / static_cast<float>(width);
    reducedWidth = std::max(sxTruncClamped(static_cast<float>(width) * scale, 0, edgeMaskLargestSide), 1);
    // The height uses the scale taken from the width, which keeps the proportions. A very flat
    // image would truncate to 0 rows here, so the lower bound of 1 keeps the copy usable.
    reducedHeight = std::max(sxTruncClamped(static_cast<float>(height) * scale, 0, edgeMaskLargestSide), 1);
}

// image drawn into a copy of width x height (mode as SxImageAlphaByte::drawScaled).
void drawEdgeMaskScaled(const SxImageAlphaByte& image, SxImageAlphaByte& into, int mode)
{
    // Unlike the inclusive rectangles in reducedEdgeMaskSize, these run to the full width and
    // height.
    SxFloatRect from(0.0f, 0.0f, static_cast<float>(image.getWidth()), static_cast<float>(image.getHeight()));
    SxFloatRect to(0.0f, 0.0f, static_cast<float>(into.getWidth()), static_cast<float>(into.getHeight()));
    into.drawScaled(&image, from, to, mode);
}

// Every non-zero value t becomes clamp(trunc(gain x 5 x t), 0, 255).
void amplifyEdges(SxImageAlphaByte& mask, float gain)
{
    std::uint8_t table[256];
    // Entry 0 is set apart so that flat areas stay 0 whatever the gain. With gain 1 the others
    // become 5t, so 10 gives 50 and everything from 51 up gives 255.
    table[0] = 0;
    for (int t = 1; t < 256; ++t)
        table[t] = sxTruncByte(gain * 5.0f * static_cast<float>(t));
    std::uint8_t* values = mask.getData();
    // The mask is walked as one run of bytes, which relies on alpha rows lying one after another
    // without padding. sobelEdgesAlpha relies on the same when it passes the width as the stride.
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(mask.getWidth()) * mask.getHeight();
    for (std::ptrdiff_t i = 0; i < count; ++i)
        values[i] = table[values[i]];
}

// Maps sensitivity 0..1 to how far below the local mean a pixel may lie before it counts as dark:
// 12.75 levels at 0, 6.375 at 0.5, none at 1.
double localMeanOffset(float sensitivity) noexcept
{
    // The negated comparison also sends a sensitivity that is not a number to 0.
    const double s = !(sensitivity > 0.0f) ? 0.0
                     : sensitivity >= 1.0f ? 1.0
                                           : static_cast<double>(sensitivity);
    return (1.0 - s) * 12.75;
}
} // namespace

//==== Sobel edges ==============================================================

void sobelEdgesAlpha(const SxImageAlphaByte* source, SxImageAlphaByte* destination)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    // The Sobel pass needs input rows it does not overwrite. The owner is declared at function
    // scope so that an image created for this purpose outlives the pass.
    std::unique_ptr<SxImageAlphaByte> copy;
    source = sxReadableSource(source, destination, copy);
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    // The border set to 0 is that of the common area, even where a larger source has pixels beyond
    // it. Destination pixels outside the area are not touched.
    sobelEdgeArea<1, 0, 1>(source->getData(), source->getWidth(), destination->getData(),
                           destination->getWidth(), w, h);
}

// Red, green and blue each get their own magnitude, so a coloured edge gives a coloured result.
// The alpha that remains is the destination's, not the source's.
void sobelEdgesRgba(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    std::unique_ptr<SxImageRgbaBytes> copy;
    source = sxReadableSource(source, destination, copy);
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    // Bytes 1, 2 and 3 of a pixel are red, green and blue; byte 0, alpha, stays.
    sobelEdgeArea<4, 1, 3>(source->getRowPointer(0), source->getLineStride(), destination->getRowPointer(0),
                           destination->getLineStride(), w, h);
}

//==== Edge glow ================================================================

void edgeGlowAtReducedSize(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float gain,
                           float size)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    // The common area on its own: also the copy of a source that is the destination.
    std::unique_ptr<SxImageAlphaByte> area;
    // A source larger than the common area is cropped first; otherwise the reduction would squeeze
    // its outer pixels into the glow.
    if (source == destination || source->getWidth() != w || source->getHeight() != h)
    {
        area = std::make_unique<SxImageAlphaByte>(w, h);
        area->copyPixelsFrom(source);
        source = area.get();
    }
    // A size that is not a number, or is 1 or less, becomes 1. Truncation applies only to the
    // fitting below; the blur radius divides by the untruncated side, so 100.7 fits into 100 but
    // divides by 93.651.
    const float side = !(size > 1.0f) ? 1.0f : std::min(size, static_cast<float>(edgeMaskLargestSide));
    int rw = 0, rh = 0;
    reducedEdgeMaskSize(w, h, static_cast<int>(side), rw, rh);
    SxImageAlphaByte reduced(rw, rh);
    drawEdgeMaskScaled(*source, reduced, 4);

    SxImageAlphaByte edges(rw, rh);
    sobelEdgesAlpha(&reduced, &edges);
    amplifyEdges(edges, gain);
    // The reduced picture is no longer needed once its edges are taken, so its buffer receives the
    // blur. The radius follows the longer reduced side: when that equals side, it is 1.5 / 0.93,
    // about 1.61 pixels.
    blurAlphaFractional(&edges, &reduced, static_cast<float>(std::max(rw, rh)) / (side * 0.93f) * 1.5f);

    if (destination->getWidth() == w && destination->getHeight() == h)
    {
        drawEdgeMaskScaled(reduced, *destination, 1);
        return;
    }
    // Drawing straight into a larger destination would stretch the glow over all of it, so it is
    // drawn at the size of the common area and then copied.
    SxImageAlphaByte glow(w, h);
    drawEdgeMaskScaled(reduced, glow, 1);
    destination->copyPixelsFrom(&glow);
}

//==== Stylised masks =============================================================

void stylizeAlphaMask(SxImageAlphaByte* work, SxImageAlphaByte* destination, float gain, float softness,
                      float darkLevel, bool keepTone, float scale)
{
    if (!sxHasPixels(work) || !sxHasPixels(destination))
        return;
    const int w = std::min(work->getWidth(), destination->getWidth());
    const int h = std::min(work->getHeight(), destination->getHeight());
    // The steps below need two distinct images of equal size. The recursive call gets exactly
    // that, so it skips this branch and the recursion goes one level deep.
    if (work == destination || work->getWidth() != w || work->getHeight() != h ||
        destination->getWidth() != w || destination->getHeight() != h)
    {
        // Worked on copies of the common area, then copied back.
        SxImageAlphaByte workArea(w, h), destinationArea(w, h);
        workArea.copyPixelsFrom(work);
        destinationArea.copyPixelsFrom(destination);
        stylizeAlphaMask(&workArea, &destinationArea, gain, softness, darkLevel, keepTone, scale);
        // The work image is an output too, so its changes are copied back. When both arguments are
        // one image, only the destination result is kept.
        if (work != destination)
            work->copyPixelsFrom(&workArea);
        destination->copyPixelsFrom(&destinationArea);
        return;
    }

    // Taken from work now, because the median result overwrites work further down. The upper limit
    // truncates: darkLevel 0.5 gives 13.5 and passes 13.
    std::unique_ptr<SxImageAlphaByte> dark;
    if (darkLevel > 0.0f)
    {
        dark = std::make_unique<SxImageAlphaByte>(work);
        thresholdBand(*dark, 0, sxTruncClamped(darkLevel * 27.0f, 0, 256), 255);
        gaussianBlurAlpha(dark.get(), scale * 1.75);
    }
    // At scale 1 the filter size runs from 3 at softness 0 to 12 at softness 1, and it never
    // exceeds the longer side of the image.
    medianFilterAlpha(work, destination, sxTruncClamped((softness * 9.0f + 3.0f) * scale, 0, std::max(w, h)));
    // The filtered mask moves back into work so that the Sobel pass can read it while writing
    // destination. The caller therefore finds work holding the filtered mask, inverted unless
    // keepTone is set.
    work->copyPixelsFrom(destination);
    if (!keepTone)
        work->invert();
    sobelEdgesAlpha(work, destination);
    amplifyEdges(*destination, gain);
    // The last argument rises with gain, from 0.85 at 0 to 0.95 at 1, and stays at 1 from gain 1.5
    // up.
    destination->applyContrastCurve(destination, 0.0f, std::min(gain * 0.1f + 0.85f, 1.0f));
    blurAlphaContinuous(destination, destination, scale * 1.75f);
    // The dark areas are screened in last, so the amplification, the contrast curve and the edge
    // blur do not act on them.
    if (dark != nullptr)
        destination->screenWith(*dark);
}

// Replaces the mask with its stylised edges, worked out on a reduced copy so that filter sizes
// relate to the chosen size and not to the mask's own resolution.
void stylizeAlphaMaskAtSize(SxImageAlphaByte* mask, float gain, float strength, float size)
{
    if (!sxHasPixels(mask))
        return;
    const int side = sxTruncClamped(size, 0, edgeMaskLargestSide);
    // A size below 1 truncates to 0 and leaves the mask unchanged, whereas edgeGlowAtReducedSize
    // raises such a size to 1.
    if (side < 1)
        return;
    int rw = 0, rh = 0;
    reducedEdgeMaskSize(mask->getWidth(), mask->getHeight(), side, rw, rh);
    SxImageAlphaByte reduced(rw, rh);
    drawEdgeMaskScaled(*mask, reduced, 4);
    // A copy of reduced has the same size but is a separate image, so stylizeAlphaMask takes its
    // direct path without further copies.
    SxImageAlphaByte styled(&reduced);
    // Strength works inversely on the median: with the longer side equal to side, strength 0 gives
    // softness 1 and a filter size of 12, strength 1 gives softness 0.15 and a size of 4. A
    // darkLevel of 0 leaves out the dark areas.
    stylizeAlphaMask(&reduced, &styled, gain, 1.0f - strength * 0.85f, 0.0f, true,
                     static_cast<float>(std::max(rw, rh)) / (static_cast<float>(side) * 0.93f));
    drawEdgeMaskScaled(styled, *mask, 4);
}

//==== Thresholds against the local mean ==========================================

namespace
{
// Into destination, over the area it shares with source: rule(value, mean)
// for each pixel, mean being source blurred by blurAlphaFractional(radius).
// The rule is asked once for each pair of bytes.
template <typename Rule>
void mapAgainstLocalMean(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius, Rule rule)
{
    // The whole source is blurred, not just the shared area, so means near the area's edge include
    // source pixels beyond it. The blur is complete before anything is written, which lets source
    // and destination be the same image.
    SxImageAlphaByte blurred(source.getWidth(), source.getHeight());
    blurAlphaFractional(&source, &blurred, radius);
    // Each mean owns a block of 256 entries indexed by value: mean 100 and value 90 are at 25690.
    // The rule must depend on nothing but these two bytes, and it must accept all 65536 pairs,
    // including those absent from the image.
    std::vector<std::uint8_t> table(256 * 256);
    for (int mean = 0; mean < 256; ++mean)
        for (int value = 0; value < 256; ++value)
            table[static_cast<std::size_t>(mean * 256 + value)] = rule(value, mean);
    const int w = std::min(source.getWidth(), destination.getWidth());
    const int h = std::min(source.getHeight(), destination.getHeight());
    sxParallelPixelRows(0, h, w,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                const std::uint8_t* in = source.getRowPointer(y);
                                const std::uint8_t* mean = blurred.getRowPointer(y);
                                std::uint8_t* out = destination.getRowPointer(y);
                                for (int x = 0; x < w; ++x)
                                    out[x] = table[static_cast<std::size_t>(mean[x]) * 256 + in[x]];
                            }
                        });
}
} // namespace

void SxImageAlphaByte::thresholdAgainstLocalMean(SxImageAlphaByte* destination, float radius,
                                                 float sensitivity) const
{
    if (!sxHasPixels(this) || !sxHasPixels(destination))
        return;
    // 0 where the pixel is darker than its neighbourhood by more than the offset.
    const double offset = localMeanOffset(sensitivity);
    // The comparison is strict. At sensitivity 0.5 and mean 100 the limit is 93.625, so 93 becomes
    // 0 and 94 becomes 255; a flat area stays 255 even at sensitivity 1.
    mapAgainstLocalMean(*this, *destination, radius, [offset](int value, int mean) {
        return static_cast<std::uint8_t>(static_cast<double>(mean) - offset > static_cast<double>(value) ? 0 : 255);
    });
}

void SxImageAlphaByte::normalizeLocalContrast(SxImageAlphaByte* destination, float radius, float level) const
{
    if (!sxHasPixels(this) || !sxHasPixels(destination))
        return;
    mapAgainstLocalMean(*this, *destination, radius, [](int value, int mean) {
        // This avoids dividing by zero, and the case does arise on every call because the table is
        // filled for mean 0 as well.
        if (mean == 0)
            return static_cast<std::uint8_t>(value > 0 ? 255 : 0);
        // Pixels at or above their mean reach 255 and only darker ones keep a gradation: value 50
        // against mean 100 gives 127.
        const float ratio = std::clamp(static_cast<float>(value) / static_cast<float>(mean), 0.0f, 1.0f);
        return static_cast<std::uint8_t>(std::clamp(static_cast<int>(ratio * 255.0f), 0, 255));
    });
    // The levels step over the part written.
    const int w = std::min(width, destination->width);
    const int h = std::min(height, destination->height);
    // The rectangle is inclusive, so it ends at w - 1 and h - 1.
    const SxFloatRect written{0.0f, 0.0f, static_cast<float>(w - 1), static_cast<float>(h - 1)};
    destination->applyLevels(120, 255, level * 0.5f - 0.1f, 1.0f, &written);
}

void thresholdRgbaAgainstLocalMean(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination,
                                   float radius, float sensitivity)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    SxImageRgbaBytes blurred(source->getWidth(), source->getHeight());
    blurRgbaFractional(source, &blurred, radius);
    // The luma weights add up to 1, so luma stays in 0..255 and the offset means the same as for
    // alpha masks.
    const double offset = localMeanOffset(sensitivity);
    const auto luma = [](const SxRgbaPixel& p) noexcept
    {
        return static_cast<float>(p.green) * 0.718f + static_cast<float>(p.red) * 0.218f +
               static_cast<float>(p.blue) * 0.064f;
    };
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    // Read from the source row before writing: the source may be the destination.
    sxParallelPixelRows(0, h, w,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                const SxRgbaPixel* in =
                                    source->getData() + static_cast<std::ptrdiff_t>(y) * source->getWidth();
                                const SxRgbaPixel* mean =
                                    blurred.getData() + static_cast<std::ptrdiff_t>(y) * blurred.getWidth();
                                SxRgbaPixel* out = destination->getData() +
                                                   static_cast<std::ptrdiff_t>(y) * destination->getWidth();
                                for (int x = 0; x < w; ++x)
                                {
                                    // The rule is that of thresholdAgainstLocalMean, but luma is
                                    // fractional and not a single byte, so it is evaluated per
                                    // pixel without a table.
                                    const bool line = static_cast<double>(luma(mean[x])) - offset >
                                                      static_cast<double>(luma(in[x]));
                                    const std::uint8_t v = line ? 0 : 255;
                                    // Alpha comes from the source pixel, so the destination's own
                                    // alpha is replaced, unlike in sobelEdgesRgba.
                                    out[x] = SxRgbaPixel{in[x].alpha, v, v, v};
                                }
                            }
                        });
}

//==== Difference of blurs ==========================================================

void differenceOfBlursMask(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius)
{
    if (!sxHasPixels(source) || !sxHasPixels(destination))
        return;
    // Both blurs run on private copies, so the source is not read again after this and may also be
    // the destination.
    SxImageAlphaByte wide(source), narrow(source);
    // Both amounts are held to 1..20. Radius 3 blurs by 5 and 3; from radius 20 up both are 20,
    // and the mask is then 0 everywhere.
    gaussianBlurAlpha(&wide, sxTruncClamped(radius + 2.0, 1, 20));
    gaussianBlurAlpha(&narrow, sxTruncClamped(radius, 1, 20));
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    // One slot per row lets the workers record their maxima without sharing a variable.
    std::vector<std::uint8_t> rowLargest(static_cast<size_t>(h), 0);
    sxParallelPixelRows(0, h, w,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                const std::uint8_t* m = narrow.getRowPointer(y);
                                const std::uint8_t* l = wide.getRowPointer(y);
                                std::uint8_t* out = destination->getRowPointer(y);
                                std::uint8_t largest = 0;
                                for (int x = 0; x < w; ++x)
                                {
                                    // Only places where the narrow blur is brighter than the wide
                                    // one survive, that is, bright detail on a darker surround;
                                    // negative differences become 0.
                                    out[x] = static_cast<std::uint8_t>(std::max(m[x] - l[x], 0));
                                    largest = std::max(largest, out[x]);
                                }
                                rowLargest[static_cast<size_t>(y)] = largest;
                            }
                        });
    const int largest = *std::max_element(rowLargest.begin(), rowLargest.end());
    // The destination already holds only zeros here, and going on would divide by zero.
    if (largest == 0)
        return;
    // The strongest response becomes exactly 255.
    std::uint8_t table[256];
    // With a largest difference of 40, 40 becomes 255 and 20 becomes 127. Entries above the
    // largest are not looked up; the limit just keeps them within a byte.
    for (int v = 0; v < 256; ++v)
        table[v] = static_cast<std::uint8_t>(std::min(v * 255 / largest, 255));
    // Scaling needs the maximum over all rows, so it has to be a second pass after the first has
    // finished.
    sxParallelPixelRows(0, h, w,
                        [&](int firstRow, int endRow)
                        {
                            for (int y = firstRow; y < endRow; ++y)
                            {
                                std::uint8_t* out = destination->getRowPointer(y);
                                for (int x = 0; x < w; ++x)
                                    out[x] = table[out[x]];
                            }
                        });
}
