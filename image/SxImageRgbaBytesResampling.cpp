// Scaled drawing of colour images and the whole-image operations built on it:
// resizing, cover crops, size limits, turns, mirroring and tiling.

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/SxAppServices.h"
#include "foundation/SxWorkerPool.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxLimitRectSize.h"
#include "image/SxPixelMath.h"

namespace
{
// Modes 1, 2 and 5 give the same picture: drawScaled sends all three to the samplePixel branch,
// which passes a fixed 1. Mode 4 is missing because drawScaled has already replaced it by 1 or 3
// when it asks.
bool isBilinearMode(int mode) noexcept
{
    return mode == 1 || mode == 2 || mode == 5;
}
} // namespace

void SxImageRgbaBytes::drawScaled(const SxImageRgbaBytes* source, const SxFloatRect& srcRect,
                                  const SxFloatRect& dstRect, int mode)
{
    if (source == nullptr)
        return;
    // Drawing an image onto itself would overwrite pixels that later rows still have to read, so
    // the pixels come from a clone. The inner call sees a different source and does not come back
    // here.
    if (source == this)
    {
        const std::unique_ptr<SxImageRgbaBytes> copy(clone());
        drawScaled(copy.get(), srcRect, dstRect, mode);
        return;
    }
    // Equal truncated sizes: a plain clipped copy, whatever the mode.
    const int sizeW = sxTruncCoordinate(srcRect.right - srcRect.left);
    const int sizeH = sxTruncCoordinate(srcRect.bottom - srcRect.top);
    if (sizeW == sxTruncCoordinate(dstRect.right - dstRect.left) &&
        sizeH == sxTruncCoordinate(dstRect.bottom - dstRect.top))
    {
        // The size is cut to whole pixels here, so a fractional right or bottom edge cannot add a
        // column or row to the copy.
        const SxFloatRect copyRect(srcRect.left, srcRect.top, srcRect.left + float(sizeW), srcRect.top + float(sizeH));
        copyRectFrom(source, copyRect, SxStrokePoint(dstRect.left, dstRect.top));
        return;
    }

    // Mode 4 looks at the widths alone: a wider target is sampled bilinearly, any other is
    // averaged, whatever the heights do.
    if (mode == 4)
        mode = (dstRect.right - dstRect.left) > (srcRect.right - srcRect.left) ? 1 : 3;
    // Unknown modes leave this image untouched, but just when the sizes differ; with equal sizes
    // the copy above has already run.
    if (mode != 0 && mode != 3 && !isBilinearMode(mode))
        return;
    if (source->data == nullptr || source->width <= 0 || source->height <= 0)
        return;

    // Edges are inclusive, hence the + 1: 0..9 is 10 pixels. Drawing 0..9 into 0..4 gives a scale
    // of 10 / 5 = 2 source pixels per output pixel.
    const int srcW = sxTruncCoordinate(srcRect.right - srcRect.left + 1.0f);
    const int srcH = sxTruncCoordinate(srcRect.bottom - srcRect.top + 1.0f);
    const int dstW = sxTruncCoordinate(dstRect.right - dstRect.left + 1.0f);
    const int dstH = sxTruncCoordinate(dstRect.bottom - dstRect.top + 1.0f);
    if (dstW <= 0 || dstH <= 0)
        return;
    const float sx = float(srcW) / float(dstW);
    const float sy = float(srcH) / float(dstH);

    // Clipping limits the loops, not the mapping: source positions are still measured from the
    // unclipped dstRect, so cutting off a part does not shift or stretch the rest.
    const int x0 = std::max(sxTruncCoordinate(dstRect.left), 0);
    const int x1 = std::min(sxTruncCoordinate(dstRect.right), width - 1);
    const int y0 = std::max(sxTruncCoordinate(dstRect.top), 0);
    const int y1 = std::min(sxTruncCoordinate(dstRect.bottom), height - 1);

    // Every output row reads the source alone: row bands run on the workers.
    sxParallelPixelRows(y0, y1 + 1, std::max(1, x1 - x0 + 1) * (mode == 3 ? int(sx * sy) + 1 : 1),
                        [&](int firstRow, int endRow) {
    for (int j = firstRow; j < endRow; ++j)
    {
        SxRgbaPixel* out = data + static_cast<long>(j) * width;
        const float syj = sy * (float(j) - dstRect.top) + srcRect.top;
        if (mode == 0)
        {
            // Truncation first, so -0.5 reads column (or row) 0.
            const int row = sxTruncCoordinate(syj);
            const bool rowInside = row >= 0 && row < source->height;
            const SxRgbaPixel* in = rowInside ? source->data + static_cast<long>(row) * source->width : nullptr;
            for (int k = x0; k <= x1; ++k)
            {
                const int col = sxTruncCoordinate(sx * (float(k) - dstRect.left) + srcRect.left);
                // Positions outside the source write an empty pixel instead of keeping the old
                // one, so the whole clipped target is replaced.
                out[k] = (rowInside && col >= 0 && col < source->width) ? in[col] : SxRgbaPixel{};
            }
        }
        else if (mode == 3)
        {
            // Mode 3 averages the box of source pixels between this output pixel's start and the
            // next one's. Pixels on a boundary are not weighted: with sx 2.5, output 0 takes
            // columns 0 to 2 and output 1 takes columns 2 to 4, so column 2 counts in both.
            float ya = syj;
            float yb = sy * (float(j + 1) - dstRect.top) + srcRect.top;
            // A scale of zero or less, or a step lost in float rounding, would leave an empty box;
            // it is widened to one row. Columns get the same treatment below.
            if (ya >= yb)
                yb = ya + 1.0f;
            const float rowEnd = std::min(float(source->height), yb);
            for (int k = x0; k <= x1; ++k)
            {
                float xa = sx * (float(k) - dstRect.left) + srcRect.left;
                float xb = sx * (float(k + 1) - dstRect.left) + srcRect.left;
                if (xa >= xb)
                    xb = xa + 1.0f;
                const float colEnd = std::min(float(source->width), xb);
                long sums[4] = {0, 0, 0, 0};
                long count = 0;
                for (int l = sxTruncCoordinate(ya); float(l) < rowEnd; ++l)
                    for (int m = sxTruncCoordinate(xa); float(m) < colEnd; ++m)
                    {
                        ++count;
                        if (l < 0 || m < 0)
                            continue; // counts as transparent black
                        const SxRgbaPixel p = source->data[m + static_cast<long>(l) * source->width];
                        sums[0] += p.alpha;
                        sums[1] += p.red;
                        sums[2] += p.green;
                        sums[3] += p.blue;
                    }
                // The box is empty when it starts at or beyond the source's right or bottom edge;
                // leaving here avoids dividing by zero.
                if (count == 0)
                {
                    out[k] = SxRgbaPixel{};
                    continue;
                }
                // Channels are averaged separately and alpha does not weight the colours, so the
                // colour of a transparent pixel counts as much as that of an opaque one.
                const float inv = 1.0f / float(count);
                out[k] = SxRgbaPixel{sxTruncByte(float(sums[0]) * inv), sxTruncByte(float(sums[1]) * inv),
                                     sxTruncByte(float(sums[2]) * inv), sxTruncByte(float(sums[3]) * inv)};
            }
        }
        else
        {
            // Positions are scaled from the left edge without a half-pixel offset: enlarging 5
            // columns to 10, output column 3 samples at 1.5.
            for (int k = x0; k <= x1; ++k)
                out[k] = source->samplePixel(sx * (float(k) - dstRect.left) + srcRect.left, syj, 1);
        }
    }
    });
}

// Draws into a separate image and then takes over its pixels, so the old picture stays readable
// until the drawing is done.
void SxImageRgbaBytes::resizeTo(int newWidth, int newHeight, int mode)
{
    SxImageRgbaBytes fresh(newWidth, newHeight);
    // Settled here from the image widths: narrower averages, equal or wider samples bilinearly,
    // even if the height shrinks.
    if (mode == 4)
        mode = newWidth < width ? 3 : 1;
    // Mode 50 changes the size without drawing the old picture.
    if (mode != 50)
        fresh.drawScaled(this, SxFloatRect::ofImage(width, height), SxFloatRect::ofImage(newWidth, newHeight),
                         mode);
    takePixelsOf(fresh);
}

// The whole image is drawn into the cover rectangle on a canvas of rect's size; whatever part of
// it lies beyond the canvas is cut by drawScaled's clipping.
void SxImageRgbaBytes::crop(const SxFloatRect& rect, int mode)
{
    SxFloatRect cover = SxFloatRect::ofImage(width, height);
    fillRectKeepingAspect(cover, rect);
    SxImageRgbaBytes fresh(sxTruncCoordinate(rect.right - rect.left + 1.0f),
                           sxTruncCoordinate(rect.bottom - rect.top + 1.0f));
    fresh.drawScaled(this, SxFloatRect::ofImage(width, height), cover, mode);
    takePixelsOf(fresh);
}

void SxImageRgbaBytes::resizeToRectSize(const SxFloatRect& rect)
{
    SxFloatRect fit = SxFloatRect::ofImage(width, height);
    fit.fitCentredInto(rect);
    int w = sxTruncCoordinate(fit.right - fit.left + 1.0f);
    int h = sxTruncCoordinate(fit.bottom - fit.top + 1.0f);
    // Never enlarges: if either side would grow, both return to the current size, and resizeTo
    // then makes a plain copy.
    if (w > width || h > height)
    {
        w = width;
        h = height;
    }
    resizeTo(w, h, 4);
}

// Changes a itself as well as out, keeping a's top-left corner. If neither truncated side of a
// exceeds b's, a passes through unchanged.
SxFloatRect& limitRectSize(SxFloatRect& out, SxFloatRect& a, const SxFloatRect& b) noexcept
{
    const float aw = float(sxTruncCoordinate(a.right - a.left + 1.0f));
    float ah = a.bottom - a.top + 1.0f;
    const float bw = float(sxTruncCoordinate(b.right - b.left + 1.0f));
    const float bh = b.bottom - b.top + 1.0f;
    if (aw > bw || sxTruncCoordinate(bh) < sxTruncCoordinate(ah))
    {
        ah = float(sxTruncCoordinate(ah));
        const float ratio = aw / ah;
        // The shorter side of a takes b's size and the longer follows the ratio, so it may stay
        // above b's: 400 x 200 against 100 x 100 becomes 200 x 100.
        if (ratio > 1.0f)
        {
            a.bottom = float(sxTruncCoordinate(bh)) + a.top - 1.0f;
            a.right = float(sxTruncCoordinate(float(sxTruncCoordinate(bh)) * ratio)) + a.left - 1.0f;
        }
        else
        {
            a.right = bw + a.left - 1.0f;
            a.bottom = float(sxTruncCoordinate(bw / ratio)) + a.top - 1.0f;
        }
        // Matching the shorter side can enlarge a: 200 x 100 against 150 x 300 would become 600 x
        // 300. The truncated original size is then put back.
        if (a.right - a.left + 1.0f > aw || a.bottom - a.top + 1.0f > ah)
        {
            a.right = a.left + aw - 1.0f;
            a.bottom = a.top + ah - 1.0f;
        }
    }
    out = a;
    return out;
}

void SxImageRgbaBytes::resizeToIntersection(const SxFloatRect& rect)
{
    SxFloatRect whole = SxFloatRect::ofImage(width, height);
    SxFloatRect lim;
    limitRectSize(lim, whole, rect);
    const int w = sxTruncCoordinate(lim.right - lim.left + 1.0f);
    const int h = sxTruncCoordinate(lim.bottom - lim.top + 1.0f);
    if (width >= w && height >= h)
        resizeTo(w, h, 4);
    else
        resizeTo(width, height, 4);
}

// Pixel (x, y) moves to column height - 1 - y, row x, and the new rows are height pixels long. In
// a 3 x 2 image (0, 0) goes to (1, 0) and (2, 1) to (0, 2). The caller owns the result.
SxImageRgbaBytes* SxImageRgbaBytes::rotatedClockwise() const
{
    auto* turned = new SxImageRgbaBytes(height, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            turned->data[(height - 1 - y) + static_cast<long>(x) * height] = data[x + static_cast<long>(y) * width];
    return turned;
}

// Pixel (x, y) moves to column y, row width - 1 - x: in a 3 x 2 image (0, 0) goes to (0, 2). The
// caller owns the result.
SxImageRgbaBytes* SxImageRgbaBytes::rotatedCounterClockwise() const
{
    auto* turned = new SxImageRgbaBytes(height, width);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            turned->data[y + static_cast<long>(width - 1 - x) * height] = data[x + static_cast<long>(y) * width];
    return turned;
}

// Reversing the unpadded pixel sequence turns both axes at once: of 6 pixels in a 3 x 2 image,
// index 0 goes to 5, which is (2, 1).
SxImageRgbaBytes* SxImageRgbaBytes::rotated180() const
{
    auto* turned = new SxImageRgbaBytes(width, height);
    const long count = static_cast<long>(width) * height;
    for (long i = 0; i < count; ++i)
        turned->data[count - 1 - i] = data[i];
    return turned;
}

void SxImageRgbaBytes::flip(bool horizontal) noexcept
{
    if (horizontal)
    {
        for (int y = 0; y < height; ++y)
        {
            SxRgbaPixel* row = data + static_cast<long>(y) * width;
            std::reverse(row, row + width);
        }
        return;
    }
    // Stops at half the height, since going on would swap the rows back. With 5 rows, 0 and 4 then
    // 1 and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(data + static_cast<long>(y) * width, data + static_cast<long>(y + 1) * width,
                         data + static_cast<long>(height - 1 - y) * width);
}

void SxImageRgbaBytes::tileFrom(const SxImageRgbaBytes* source, float scale)
{
    if (source == nullptr || source->data == nullptr || source->width <= 0 || source->height <= 0)
        return;
    // Written as a negated test so that NaN is refused along with zero and negative scales.
    if (!(scale > 0.0f) || !std::isfinite(scale))
        return;
    if (source == this)
    {
        const std::unique_ptr<SxImageRgbaBytes> copy(clone());
        tileFrom(copy.get(), scale);
        return;
    }
    for (int y = 0; y < height; ++y)
    {
        // Dividing by the scale gives the source position and fmod wraps it into one tile: at
        // scale 2 with a source 10 high, row 25 gives 12.5 and then 2.5. Tiling starts at the
        // top-left corner.
        const double sy = std::fmod(double(y) / scale, double(source->height));
        SxRgbaPixel* out = data + static_cast<long>(y) * width;
        for (int x = 0; x < width; ++x)
            out[x] = source->samplePixel(float(std::fmod(double(x) / scale, double(source->width))), float(sy), 1);
    }
}
