// Copies, fills and channel operations of SxImageRgbaBytes.
#include "image/SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageLimits.h"
#include "image/SxPixelBuffers.h"

namespace
{
// Byte offset of a channel in a pixel: 0 alpha, 1 red, 2 green, any other blue.
inline int channelOffset(int channel) noexcept
{
    return channel >= 0 && channel <= 2 ? channel : 3;
}

// Returns a distance in pixels, not bytes. y is widened before the multiplication, so a large
// image cannot overflow int. Passing y = height and x = 0 gives the position just past the last
// pixel, which the whole-image loops use as their end.
inline std::ptrdiff_t index(int x, int y, int width) noexcept
{
    return x + static_cast<std::ptrdiff_t>(y) * width;
}
} // namespace

// The result comes from a plain new, so the caller owns it and has to delete it.
SxImageRgbaBytes* SxImageRgbaBytes::clone() const
{
    return new SxImageRgbaBytes(this);
}

void SxImageRgbaBytes::copyPixelsFrom(const SxImageRgbaBytes* source) noexcept
{
    if (source == nullptr || source == this || data == nullptr || source->data == nullptr)
        return;
    sxCopySharedArea(data, width, height, source->data, source->width, source->height);
}

// Each value becomes an opaque grey: 7 turns into alpha 255 and red, green and blue 7. When the
// sizes differ, pixels outside the shared top left area keep their old contents.
void SxImageRgbaBytes::copyFromAlpha(const SxImageAlphaByte* alpha) noexcept
{
    if (alpha == nullptr || data == nullptr || alpha->getData() == nullptr)
        return;
    const int w = std::min(width, alpha->getWidth());
    const int h = std::min(height, alpha->getHeight());
    // A call handles rows firstRow up to, but not including, endRow and writes to no other row, so
    // calls with separate ranges never touch the same pixel.
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const std::uint8_t* in = alpha->getRowPointer(y);
            SxRgbaPixel* out = data + index(0, y, width);
            for (int x = 0; x < w; ++x)
                out[x] = SxRgbaPixel{255, in[x], in[x], in[x]};
        }
    });
}

// The edges of srcRect are inclusive. The block is worked out in destination coordinates and
// clipped to both images before any row is copied.
void SxImageRgbaBytes::copyRectFrom(const SxImageRgbaBytes* source, const SxFloatRect& srcRect,
                                    const SxStrokePoint& dest) noexcept
{
    if (source == nullptr || data == nullptr || source->data == nullptr)
        return;
    if (source == this)
    {
        // Read from a copy: the two rectangles may overlap.
        const SxImageRgbaBytes copy(*this);
        // The copy is a different object, so this second call passes the self check and recurses
        // no further.
        copyRectFrom(&copy, srcRect, dest);
        return;
    }
    const int dx = sxTruncCoordinate(dest.x);
    const int dy = sxTruncCoordinate(dest.y);
    // offX and offY are what must be added to a source position to reach its destination. With
    // left 10 and dest.x 3, offX is -7, and destination column 3 reads source column 3 + 7 = 10.
    const int offX = sxTruncCoordinate(static_cast<float>(dx) - srcRect.left);
    const int offY = sxTruncCoordinate(static_cast<float>(dy) - srcRect.top);
    // Source column 0 lands on offX and the last source column on source->width + offX - 1.
    // Including both as limits keeps the reads inside the source as well as the writes inside this
    // image.
    const int x0 = std::max({dx, 0, offX});
    const int x1 = std::min({sxTruncCoordinate(static_cast<float>(offX) + srcRect.right), width - 1,
                             source->width + offX - 1});
    const int y0 = std::max({dy, 0, offY});
    const int y1 = std::min({sxTruncCoordinate(static_cast<float>(offY) + srcRect.bottom), height - 1,
                             source->height + offY - 1});

    // With equal sizes, x0 == 0 rules out a positive offX and x1 == width - 1 a negative one; the
    // same goes for the rows. Each pixel then keeps its position, and the whole-image copy gives
    // the same result.
    if (source->width == width && source->height == height && x0 == 0 && y0 == 0 && x1 == width - 1 &&
        y1 == height - 1 && dx == 0 && dy == 0)
    {
        copyPixelsFrom(source);
        return;
    }
    // Has to come before rowBytes: a negative column count converted to size_t would become a huge
    // length for memcpy.
    if (x1 < x0 || y1 < y0)
        return;
    const auto rowBytes = static_cast<size_t>(x1 - x0 + 1) * 4;
    for (int y = y0; y <= y1; ++y)
        std::memcpy(data + index(x0, y, width), source->data + index(x0 - offX, y - offY, source->width), rowBytes);
}

void SxImageRgbaBytes::copyRectRowsFrom(const SxImageRgbaBytes* source, const SxFloatRect& srcRect,
                                        const SxStrokePoint& dest) noexcept
{
    if (source == nullptr || data == nullptr || source->data == nullptr)
        return;
    if (source == this)
    {
        const SxImageRgbaBytes copy(*this);
        copyRectRowsFrom(&copy, srcRect, dest);
        return;
    }
    // Callers pass rectangles inside both images; anything outside is skipped
    // rather than written past the buffers.
    int sx = sxTruncCoordinate(srcRect.left);
    int dx = sxTruncCoordinate(dest.x);
    // Both edges count, so left 2 and right 5 give 4 columns.
    int count = sxTruncCoordinate(srcRect.right - srcRect.left + 1.0f);
    // Columns left of either image are dropped from the start of the run, by the same amount on
    // both sides to keep them aligned. With sx -2, dx 3 and count 10, the shift is 2, leaving sx
    // 0, dx 5 and count 8. The right-hand limits below depend on the shifted values.
    const int shift = std::max(std::max(0, -sx), std::max(0, -dx));
    sx += shift;
    dx += shift;
    count -= shift;
    count = std::min({count, source->width - sx, width - dx});
    if (count <= 0)
        return;
    for (int y = sxTruncCoordinate(srcRect.top); static_cast<float>(y) <= srcRect.bottom; ++y)
    {
        // The conversion to int follows the whole sum, so a fraction in dest.y takes part: row 4
        // with top 2 and dest.y 5.5 gives 7.5 and goes to row 7.
        const int ty = sxTruncCoordinate(static_cast<float>(y) - srcRect.top + dest.y);
        // y and ty only grow, so once either is past the bottom no later row can fit. A negative
        // row is merely skipped, because later ones may still be inside.
        if (y >= source->height || ty >= height)
            break;
        if (y < 0 || ty < 0)
            continue;
        std::memcpy(data + index(dx, ty, width), source->data + index(sx, y, source->width),
                    static_cast<size_t>(count) * 4);
    }
}

// Unlike copyFromAlpha, this puts the value into alpha too, so 0 gives a fully transparent pixel
// and 255 opaque white.
void SxImageRgbaBytes::copyRectFromAlpha(const SxImageAlphaByte* alpha, const SxFloatRect& rect,
                                         const SxStrokePoint& dest) noexcept
{
    if (alpha == nullptr || data == nullptr || alpha->getData() == nullptr)
        return;
    const int left = sxTruncCoordinate(rect.left);
    const int dx = sxTruncCoordinate(dest.x);
    for (int y = sxTruncCoordinate(rect.top); static_cast<float>(y) <= rect.bottom; ++y)
    {
        const int ty = sxTruncCoordinate(static_cast<float>(y) - rect.top + dest.y);
        if (y >= alpha->getHeight() || ty >= height)
            break;
        if (y < 0 || ty < 0)
            continue;
        for (int x = left; static_cast<float>(x) <= rect.right; ++x)
        {
            const int tx = dx + x - left;
            // Ends this row only; the loop over y goes on with the next one.
            if (x >= alpha->getWidth() || tx >= width)
                break;
            if (x < 0 || tx < 0)
                continue;
            const std::uint8_t v = alpha->getValue(x, y);
            data[index(tx, ty, width)] = SxRgbaPixel{v, v, v, v};
        }
    }
}

void SxImageRgbaBytes::extractChannel(SxImageAlphaByte* out, int channel) const noexcept
{
    if (out == nullptr || data == nullptr || out->getData() == nullptr)
        return;
    const int offset = channelOffset(channel);
    const int w = std::min(width, out->getWidth());
    const int h = std::min(height, out->getHeight());
    for (int y = 0; y < h; ++y)
    {
        // Starts at the wanted byte of the row's first pixel; steps of four then stay on that
        // channel. For green, offset 2, the bytes read are 2, 6, 10 and so on.
        const auto* in = getRowPointer(y) + offset;
        std::uint8_t* row = out->getRowPointer(y);
        for (int x = 0; x < w; ++x)
            row[x] = in[x * 4];
    }
}

void SxImageRgbaBytes::setChannel(const SxImageAlphaByte* in, int channel) noexcept
{
    if (in == nullptr || data == nullptr || in->getData() == nullptr)
        return;
    const int offset = channelOffset(channel);
    const int w = std::min(width, in->getWidth());
    const int h = std::min(height, in->getHeight());
    for (int y = 0; y < h; ++y)
    {
        // Only one byte in four is written. Setting alpha this way leaves the colours as they are,
        // with no premultiplying.
        auto* out = getRowPointer(y) + offset;
        const std::uint8_t* row = in->getRowPointer(y);
        for (int x = 0; x < w; ++x)
            out[x * 4] = row[x];
    }
}

void SxImageRgbaBytes::clear() noexcept
{
    if (data == nullptr)
        return;
    for (int y = 0; y < height; ++y)
        std::memset(getRowPointer(y), 0, static_cast<size_t>(width) * 4);
}

void SxImageRgbaBytes::clearRect(const SxFloatRect& rect) noexcept
{
    if (data == nullptr)
        return;
    // Callers keep the rectangle inside; the image's edges are kept regardless.
    const int x0 = std::max(0, sxTruncCoordinate(rect.left));
    // x1 = x0 - 1 marks an empty range and stays so if the loop finds no column. Comparing as
    // floats makes a right edge of 4.7 end at column 4.
    int x1 = x0 - 1;
    for (int x = x0; x < width && static_cast<float>(x) <= rect.right; ++x)
        x1 = x;
    if (x1 < x0)
        return;
    for (int y = std::max(0, sxTruncCoordinate(rect.top)); y < height && static_cast<float>(y) <= rect.bottom; ++y)
        std::fill(data + index(x0, y, width), data + index(x1 + 1, y, width), SxRgbaPixel{});
}

void SxImageRgbaBytes::fill(SxRgbaPixel value) noexcept
{
    if (data == nullptr)
        return;
    std::fill(data, data + index(0, height, width), value);
}

void SxImageRgbaBytes::fillRect(SxFloatRect& rect, SxRgbaPixel value) noexcept
{
    // Changes the caller's rectangle, and does so before the checks below, so it is clipped even
    // when nothing gets filled.
    rect.clipTo(SxFloatRect::ofImage(width, height));
    if (data == nullptr || width <= 0 || height <= 0)
        return;
    const int x0 = sxTruncCoordinate(rect.left);
    const int x1 = sxTruncCoordinate(rect.right);
    const int y0 = sxTruncCoordinate(rect.top);
    const int y1 = sxTruncCoordinate(rect.bottom);
    // x1 is inclusive while std::fill wants an end past the last pixel, hence x1 + 1.
    for (int y = y0; y <= y1; ++y)
        std::fill(data + index(x0, y, width), data + index(x1 + 1, y, width), value);
}

// Alpha is kept. A second call restores the original colours, since 255 - (255 - c) is c.
void SxImageRgbaBytes::invertColours() noexcept
{
    if (data == nullptr)
        return;
    for (auto* p = data, *end = data + index(0, height, width); p != end; ++p)
    {
        p->red = static_cast<std::uint8_t>(255 - p->red);
        p->green = static_cast<std::uint8_t>(255 - p->green);
        p->blue = static_cast<std::uint8_t>(255 - p->blue);
    }
}

void SxImageRgbaBytes::premultiplyAlpha() noexcept
{
    if (data == nullptr)
        return;
    for (auto* p = data, *end = data + index(0, height, width); p != end; ++p)
    {
        // The products are cut off, not rounded: red 200 at alpha 128 gives 100.39 and is stored
        // as 100. unpremultiplyAlpha then returns 100 * 255 / 128 = 199, so a round trip can lose
        // a little.
        const float f = p->alpha / 255.0f;
        p->red = static_cast<std::uint8_t>(static_cast<int>(p->red * f));
        p->green = static_cast<std::uint8_t>(static_cast<int>(p->green * f));
        p->blue = static_cast<std::uint8_t>(static_cast<int>(p->blue * f));
    }
}

void SxImageRgbaBytes::unpremultiplyAlpha() noexcept
{
    if (data == nullptr)
        return;
    for (auto* p = data, *end = data + index(0, height, width); p != end; ++p)
    {
        const int a = p->alpha;
        // At alpha 0 there is no colour to recover, and the divisions below would be by zero.
        if (a == 0)
        {
            *p = SxRgbaPixel{};
            continue;
        }
        // A colour larger than its alpha would exceed a byte: 200 at alpha 100 gives 510, which is
        // held at 255.
        p->red = static_cast<std::uint8_t>(std::min(255, p->red * 255 / a));
        p->green = static_cast<std::uint8_t>(std::min(255, p->green * 255 / a));
        p->blue = static_cast<std::uint8_t>(std::min(255, p->blue * 255 / a));
    }
}

SxFloatRect SxImageRgbaBytes::getAlphaBounds(std::uint8_t threshold) const noexcept
{
    // The comparison is strict: threshold 0 accepts alpha 1 and up, and threshold 255 accepts no
    // pixel.
    return sxBoundsWhere(data, width, height,
                         [threshold](const SxRgbaPixel& p) { return p.alpha > threshold; });
}

float SxImageRgbaBytes::getChannelDifferenceAngle(float x, float y) const noexcept
{
    const SxRgbaPixel p = getPixel(sxTruncCoordinate(x), sxTruncCoordinate(y));
    // Treats red - blue and green - alpha as a vector and returns its angle in radians. Red 200,
    // blue 100, green 150 and alpha 50 give (100, 100), an angle of about 0.785. The bytes are
    // subtracted as ints, so negative differences survive.
    const float dx = static_cast<float>(p.red - p.blue);
    const float dy = static_cast<float>(p.green - p.alpha);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f)
        return 0.0f; // no direction: both differences are zero
    return std::atan2(dy / length, dx / length);
}
