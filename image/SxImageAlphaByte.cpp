/*
 * Manages one block of bytes, either owned or borrowed as a view, and copies, samples, scales,
 * fills and rotates it. The view flag travels with the data pointer and decides whether freePixels
 * releases the block. Operations that change the size build a complete new image first and then
 * exchange pixels with it, so a failed allocation leaves the old picture in place. Drawing an
 * image onto itself goes through a temporary copy, and drawScaled hands rectangles of equal size
 * to copyRectFrom, which in turn hands whole-image copies to copyPixelsFrom.
 */
#include "image/SxImageAlphaByte.h"

#include <algorithm>
#include <cstring>

#include <juce_graphics/juce_graphics.h>

#include "image/SxImageLimits.h"
#include "image/SxPixelMemory.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelBuffers.h"
#include "image/SxSamplingKernels.h"

SxImageAlphaByte::SxImageAlphaByte() = default;

SxImageAlphaByte::SxImageAlphaByte(int w, int h)
{
    allocatePixels(w, h);
}

// The source must not be null, since its size is read at once. Copying a view gives an image that
// owns its bytes.
SxImageAlphaByte::SxImageAlphaByte(const SxImageAlphaByte* source)
{
    allocatePixels(source->width, source->height);
    copyPixelsFrom(source);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageRgbaBytes& colour)
{
    setFromRgbaAverage(colour);
}

SxImageAlphaByte::~SxImageAlphaByte()
{
    freePixels();
}

void SxImageAlphaByte::allocatePixels(int newWidth, int newHeight)
{
    const auto count = sxCheckedPixelCount(newWidth, newHeight);
    auto* fresh = static_cast<std::uint8_t*>(sxAllocatePixelMemory(static_cast<size_t>(count), true));
    // Runs only after the new buffer exists. It also clears the view flag, so the fresh buffer
    // counts as owned.
    freePixels();
    data = fresh;
    width = newWidth;
    height = newHeight;
}

// Leaves width and height as they were, so a caller that keeps the object alive has to set them
// next.
void SxImageAlphaByte::freePixels() noexcept
{
    if (!view)
        sxFreePixelMemory(data);
    data = nullptr;
    view = false;
}

void SxImageAlphaByte::makeViewOf(std::uint8_t* rows, int w, int h) noexcept
{
    // Frees the image's own buffer before taking the new pointer, so rows must not point into that
    // buffer.
    freePixels();
    data = rows;
    width = w;
    height = h;
    view = true;
}

void SxImageAlphaByte::detachView() noexcept
{
    // An image that owns its pixels is left alone; dropping its pointer here would leak the
    // buffer.
    if (!view)
        return;
    data = nullptr;
    width = 0;
    height = 0;
    view = false;
}

SxImageAlphaByte::SxImageAlphaByte(const juce::Image& image)
{
    // An invalid image leaves this one empty, 0 x 0 without data.
    if (!image.isValid())
        return;
    allocatePixels(image.getWidth(), image.getHeight());
    const juce::Image::BitmapData bits(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* out = getRowPointer(y);
        for (int x = 0; x < width; ++x)
        {
            const std::uint8_t* p = bits.getPixelPointer(x, y);
            switch (image.getFormat())
            {
            case juce::Image::RGB:
            {
                const auto* rgb = reinterpret_cast<const juce::PixelRGB*>(p);
                out[x] = static_cast<std::uint8_t>((rgb->getRed() + rgb->getGreen() + rgb->getBlue()) / 3);
                break;
            }
            case juce::Image::ARGB:
            {
                const auto* argb = reinterpret_cast<const juce::PixelARGB*>(p);
                // The stored bytes are already multiplied by alpha, so half-transparent white
                // comes out as a middle grey, not as 255.
                out[x] = argb->getAlpha() == 0 ? 0
                                               : static_cast<std::uint8_t>(
                                                     (argb->getRed() + argb->getGreen() + argb->getBlue()) / 3);
                break;
            }
            case juce::Image::SingleChannel:
                out[x] = *p;
                break;
            // Pixels of another format keep the zero they got from allocatePixels.
            default:
                break;
            }
        }
    }
}

//==== Copies ==================================================================

void SxImageAlphaByte::copyPixelsFrom(const SxImageAlphaByte* source) noexcept
{
    if (source == nullptr || source == this || data == nullptr || source->data == nullptr)
        return;
    sxCopySharedArea(data, width, height, source->data, source->width, source->height);
}

void SxImageAlphaByte::copyRectFrom(const SxImageAlphaByte* source, SxFloatRect& srcRect,
                                    const SxStrokePoint& dest) noexcept
{
    const int left = sxTruncCoordinate(srcRect.left);
    const int top = sxTruncCoordinate(srcRect.top);
    const int right = sxTruncCoordinate(srcRect.right);
    const int bottom = sxTruncCoordinate(srcRect.bottom);
    // The truncated edges are handed back even when the null checks below end the call without
    // copying.
    srcRect = SxFloatRect(static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                          static_cast<float>(bottom));
    if (source == nullptr || data == nullptr || source->data == nullptr)
        return;
    if (source == this)
    {
        // Source and target rows may overlap within one buffer, which memcpy does not allow. The
        // copy is a different object, so the second call goes straight past this branch.
        SxImageAlphaByte copy(this);
        copyRectFrom(&copy, srcRect, dest);
        return;
    }
    const int dx = sxTruncCoordinate(dest.x);
    const int dy = sxTruncCoordinate(dest.y);
    // offX and offY are what is added to a source position to get its destination. With left = 10,
    // right = 19 and dest.x = 5, offX is -5, columns 5..14 are written, and column 5 reads source
    // column 5 + 5 = 10.
    const int offX = sxTruncCoordinate(dest.x - static_cast<float>(left));
    const int offY = sxTruncCoordinate(dest.y - static_cast<float>(top));
    const int x0 = std::max({dx, 0, offX});
    const int x1 = std::min({offX + right, width - 1, offX + source->width - 1});
    const int y0 = std::max({dy, 0, offY});
    const int y1 = std::min({offY + bottom, height - 1, offY + source->height - 1});
    // With equal sizes, x0 == 0 means offX is at most 0 and x1 == width - 1 means it is at least
    // 0, so the shift is exactly zero; the same holds for rows. The whole picture can then be
    // copied in one go.
    if (source->width == width && source->height == height && x0 == 0 && y0 == 0 && x1 == width - 1 &&
        y1 == height - 1 && dx == 0 && dy == 0)
    {
        copyPixelsFrom(source);
        return;
    }
    // An empty overlap has to stop here, because a negative column count would become a huge
    // size_t in memcpy.
    if (x1 < x0 || y1 < y0)
        return;
    for (int y = y0; y <= y1; ++y)
        std::memcpy(getRowPointer(y) + x0, source->getRowPointer(y - offY) + (x0 - offX),
                    static_cast<size_t>(x1 - x0 + 1));
}

//==== Sampling and scaled drawing =============================================

std::uint8_t SxImageAlphaByte::samplePixel(float x, float y, int mode) const noexcept
{
    if (data == nullptr || width <= 0 || height <= 0)
        return 0;
    // Positions are kept inside the image: callers pass points inside it, and
    // one outside must not read past the buffer.
    x = clampSampleCoordinate(x, width - 1);
    y = clampSampleCoordinate(y, height - 1);
    const int ix = static_cast<int>(x);
    const int iy = static_cast<int>(y);

    if (mode == 0 || mode == 3)
        return getValue(ix, iy);

    if (mode == 1)
    {
        // On the last row or column the neighbour is the pixel itself, so nothing beyond the edge
        // is read.
        const int y1 = iy < height - 1 ? iy + 1 : iy;
        const int x1 = ix < width - 1 ? ix + 1 : ix;
        // The fractions become whole weights out of 256, and each pair of weights adds up to 256.
        // Adding 127 before the shift rounds to nearest with exact halves going down: 100 and 200
        // at fraction 0.5 give (12800 + 25600 + 127) >> 8 = 150. A flat area of 255 stays 255.
        const int fx = static_cast<int>((x - static_cast<float>(ix)) * 256.0f);
        const int fy = static_cast<int>((y - static_cast<float>(iy)) * 256.0f);
        const int top = (getValue(ix, iy) * (256 - fx) + getValue(x1, iy) * fx + 127) >> 8;
        const int bottom = (getValue(ix, y1) * (256 - fx) + getValue(x1, y1) * fx + 127) >> 8;
        return static_cast<std::uint8_t>((top * (256 - fy) + bottom * fy + 127) >> 8);
    }

    const float fx = x - static_cast<float>(ix);
    const float fy = y - static_cast<float>(iy);
    // The four weights belong to columns ix - 1 to ix + 2, each taken at that column's distance
    // from x; wy does the same for rows.
    const float wx[4] = {cubicConvolutionWeight(fx + 1.0f), cubicConvolutionWeight(fx),
                         cubicConvolutionWeight(1.0f - fx), cubicConvolutionWeight(2.0f - fx)};
    const float wy[4] = {cubicConvolutionWeight(fy + 1.0f), cubicConvolutionWeight(fy),
                         cubicConvolutionWeight(1.0f - fy), cubicConvolutionWeight(2.0f - fy)};
    float sum = 0.0f;
    for (int row = 0; row < 4; ++row)
    {
        // Rows and columns outside the image repeat the nearest edge pixel, so all sixteen weights
        // are used even in a corner.
        const int py = std::min(std::max(iy + row - 1, 0), height - 1);
        float rowSum = 0.0f;
        for (int col = 0; col < 4; ++col)
        {
            const int px = std::min(std::max(ix + col - 1, 0), width - 1);
            rowSum += wx[col] * static_cast<float>(getValue(px, py));
        }
        sum += wy[row] * rowSum;
    }
    // Cubic convolution has negative outer weights, so next to a hard edge the sum can leave
    // 0..255.
    return roundSampleToByte(sum);
}

void SxImageAlphaByte::drawScaled(const SxImageAlphaByte* source, SxFloatRect& srcRect, SxFloatRect& dstRect,
                                  int mode) noexcept
{
    auto truncate = [](SxFloatRect& r) {
        r = SxFloatRect(static_cast<float>(sxTruncCoordinate(r.left)), static_cast<float>(sxTruncCoordinate(r.top)),
                        static_cast<float>(sxTruncCoordinate(r.right)),
                        static_cast<float>(sxTruncCoordinate(r.bottom)));
    };
    truncate(srcRect);
    truncate(dstRect);
    if (source == nullptr || data == nullptr || source->data == nullptr)
        return;

    const float sw = srcRect.right - srcRect.left;
    const float sh = srcRect.bottom - srcRect.top;
    // Equal sizes need no scaling, so they are copied before mode is looked at; even a mode that
    // otherwise draws nothing copies here.
    if (dstRect.right - dstRect.left == sw && dstRect.bottom - dstRect.top == sh)
    {
        copyRectFrom(source, srcRect, SxStrokePoint(dstRect.left, dstRect.top));
        return;
    }
    if (source == this)
    {
        SxImageAlphaByte copy(this);
        drawScaled(&copy, srcRect, dstRect, mode);
        return;
    }
    // Only the widths decide: a wider target gets bilinear, while an equal or narrower one gets
    // the area average, whatever the heights do.
    if (mode == 4)
        mode = (dstRect.right - dstRect.left) > sw ? 1 : 3;
    if (mode < 0 || mode > 3)
        return;

    const int x0 = std::max(static_cast<int>(dstRect.left), 0);
    const int x1 = std::min(static_cast<int>(dstRect.right), width - 1);
    const int y0 = std::max(static_cast<int>(dstRect.top), 0);
    const int y1 = std::min(static_cast<int>(dstRect.bottom), height - 1);
    // A rectangle one pixel wide has right == left, so the divisor is held to at least 1.
    const float dw = std::max(dstRect.right - dstRect.left, 1.0f);
    const float dh = std::max(dstRect.bottom - dstRect.top, 1.0f);
    // Positions are measured from the unclipped left edge, so clipping the target to the image
    // does not shift or stretch the picture. From source 0..100 to target 0..200, column 50 maps
    // to 25.
    auto mapX = [&](int j) { return static_cast<float>(j - dstRect.left) * sw / dw + srcRect.left; };
    auto mapY = [&](int i) { return static_cast<float>(i - dstRect.top) * sh / dh + srcRect.top; };
    const int lastX = source->width - 1;
    const int lastY = source->height - 1;

    for (int i = y0; i <= y1; ++i)
    {
        std::uint8_t* out = getRowPointer(i);
        const float sy = mapY(i);
        if (mode == 0)
        {
            // Source rows and columns stay inside the source image.
            const int row = std::min(std::max(sxTruncCoordinate(sy), 0), lastY);
            const std::uint8_t* in = source->getRowPointer(row);
            for (int j = x0; j <= x1; ++j)
                out[j] = in[std::min(std::max(sxTruncCoordinate(mapX(j)), 0), lastX)];
        }
        else if (mode == 1 || mode == 2)
        {
            for (int j = x0; j <= x1; ++j)
                out[j] = source->samplePixel(mapX(j), sy, mode);
        }
        else
        {
            float ya = sy;
            float yb = mapY(i + 1);
            // A source height of 0 gives both ends the same position; the span is then widened to
            // one row so that there is something to average.
            if (ya >= yb)
                yb = ya + 1.0f;
            const int rowBegin = std::max(sxTruncCoordinate(ya), 0);
            for (int j = x0; j <= x1; ++j)
            {
                float xa = mapX(j);
                float xb = mapX(j + 1);
                if (xa >= xb)
                    xb = xa + 1.0f;
                const int colBegin = std::max(sxTruncCoordinate(xa), 0);
                long long sum = 0;
                int count = 0;
                // Every source pixel the span touches counts in full, without partial weights. At
                // a step of 2.5, target column 1 spans 2.5 to 5 and averages columns 2, 3 and 4,
                // while column 0 spans 0 to 2.5 and also includes column 2.
                for (int r = rowBegin; static_cast<float>(r) < std::min(static_cast<float>(source->height), yb); ++r)
                {
                    const std::uint8_t* in = source->getRowPointer(r);
                    for (int c = colBegin; static_cast<float>(c) < std::min(static_cast<float>(source->width), xb);
                         ++c)
                    {
                        sum += in[c];
                        ++count;
                    }
                }
                // A span wholly outside the source has no pixels and gives 0, which also avoids
                // dividing by zero. The mean is cut, not rounded.
                out[j] = count == 0 ? 0
                                    : static_cast<std::uint8_t>(static_cast<int>(
                                          static_cast<float>(sum) * (1.0f / static_cast<float>(count))));
            }
        }
    }
}

void SxImageAlphaByte::resizeTo(int newWidth, int newHeight, int mode)
{
    // Allocated first: if this throws, the image still has its old pixels and size.
    SxImageAlphaByte fresh(newWidth, newHeight);
    // The old pixels move into a local image and are freed when it goes.
    SxImageAlphaByte old;
    // After this swap old holds the former pixels and this image is empty; the next swap brings in
    // the zeroed buffer. A former view moves its flag into old, so the borrowed bytes are read but
    // not freed, and this image ends up owning its pixels.
    old.swapPixels(*this);
    swapPixels(fresh);
    // Mode 50 changes the size only and leaves every value 0.
    if (mode == 50)
        return;
    // When only the height changes, mode 4 is passed on, and drawScaled turns it into the area
    // average.
    if (mode == 4 && newWidth != old.width)
        mode = newWidth < old.width ? 3 : 1;
    // The right and bottom edges are the full sizes, one past the last pixel, so the scale is
    // exactly old size over new size. Going from 100 to 200 columns, column 199 maps to 99.5.
    SxFloatRect from(0.0f, 0.0f, static_cast<float>(old.width), static_cast<float>(old.height));
    SxFloatRect to(0.0f, 0.0f, static_cast<float>(newWidth), static_cast<float>(newHeight));
    drawScaled(&old, from, to, mode);
}

//==== Framework images, bounds, fills and rotations ===========================

juce::Image SxImageAlphaByte::toImage() const
{
    if (data == nullptr || width <= 0 || height <= 0)
        return {};
    // The new image is not cleared, because the loop below writes every pixel. The colours are
    // opaque, so reading the image back through the juce::Image constructor returns the same
    // values.
    juce::Image image(juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData bits(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const std::uint8_t* in = getRowPointer(y);
        for (int x = 0; x < width; ++x)
            bits.setPixelColour(x, y, juce::Colour(in[x], in[x], in[x]));
    }
    return image;
}

SxFloatRect SxImageAlphaByte::getBoundsAbove(std::uint8_t threshold) const noexcept
{
    // The comparison is strict: threshold 0 finds every nonzero value, and 255 finds none.
    return sxBoundsWhere(data, width, height, [threshold](std::uint8_t value) { return value > threshold; });
}

void SxImageAlphaByte::fillRect(const SxFloatRect& rect, std::uint8_t value) noexcept
{
    if (data == nullptr)
        return;
    // Callers keep the rectangle inside; the image's edges are kept regardless.
    const int x0 = std::max(sxTruncCoordinate(rect.left), 0);
    const int x1 = std::min(sxTruncCoordinate(rect.right), width - 1);
    const int y0 = std::max(sxTruncCoordinate(rect.top), 0);
    const int y1 = std::min(sxTruncCoordinate(rect.bottom), height - 1);
    // Needed for memset, whose size_t length would turn a negative width into a huge one. An empty
    // row range simply skips the loop.
    if (x1 < x0)
        return;
    for (int y = y0; y <= y1; ++y)
        std::memset(getRowPointer(y) + x0, value, static_cast<size_t>(x1 - x0 + 1));
}

void SxImageAlphaByte::copyFromFloatMap(const float* values, int mapWidth, int mapHeight) noexcept
{
    if (values == nullptr || data == nullptr)
        return;
    const int w = std::min(width, mapWidth);
    const int h = std::min(height, mapHeight);
    for (int y = 0; y < h; ++y)
    {
        // Rows of the map are mapWidth apart even when fewer columns are copied.
        const float* in = values + static_cast<std::ptrdiff_t>(y) * mapWidth;
        std::uint8_t* out = getRowPointer(y);
        for (int x = 0; x < w; ++x)
        {
            const float v = in[x] * 255.0f;
            // Written as !(v > 0) so that NaN becomes 0 too. Both limits are tested before the
            // cast, since converting a float outside the int range is undefined. An input of 0.5
            // gives 127.5 and is stored as 127.
            out[x] = !(v > 0.0f) ? 0 : v >= 255.0f ? 255 : static_cast<std::uint8_t>(static_cast<int>(v));
        }
    }
}

template <typename Mapping>
void SxImageAlphaByte::turn(int newWidth, int newHeight, Mapping mapping)
{
    // The mapping has to send each old position to a different one inside the new size, because
    // setValue does not check. Turning a view leaves the borrowed bytes as they were and gives
    // this image a buffer of its own.
    SxImageAlphaByte turned(newWidth, newHeight);
    if (data != nullptr)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto to = mapping(x, y);
                turned.setValue(to.first, to.second, getValue(x, y));
            }
    swapPixels(turned);
}

void SxImageAlphaByte::swapPixels(SxImageAlphaByte& other) noexcept
{
    std::swap(data, other.data);
    std::swap(width, other.width);
    std::swap(height, other.height);
    // The flag must move with the pointer, or freePixels would free borrowed bytes or leak owned
    // ones. The base class is not exchanged, so its state stays with each object.
    std::swap(view, other.view);
}

void SxImageAlphaByte::rotateClockwise()
{
    const int h = height;
    // In an image 3 wide and 2 high, (0, 0) goes to (1, 0), the top right corner of the 2 x 3
    // result.
    turn(height, width, [h](int x, int y) { return std::make_pair(h - 1 - y, x); });
}

void SxImageAlphaByte::rotate180()
{
    const int w = width, h = height;
    turn(width, height, [w, h](int x, int y) { return std::make_pair(w - 1 - x, h - 1 - y); });
}

void SxImageAlphaByte::rotateCounterClockwise()
{
    const int w = width;
    // In an image 3 wide and 2 high, (0, 0) goes to (0, 2), the bottom left corner of the 2 x 3
    // result.
    turn(height, width, [w](int x, int y) { return std::make_pair(y, w - 1 - x); });
}

namespace
{
// Red bytes of buffer pixels into columns x0..x1 of rows y0..y1 (clipped to
// the image), the pixel of (x0, y0) at bufferX, bufferY.
void copyRedBytes(SxImageAlphaByte& image, const std::uint8_t* buffer, int stride, int x0, int x1, int y0, int y1,
                  int bufferX, int bufferY) noexcept
{
    if (buffer == nullptr || image.getData() == nullptr)
        return;
    const int firstX = std::max(x0, 0), lastX = std::min(x1, image.getWidth() - 1);
    for (int y = std::max(y0, 0); y <= std::min(y1, image.getHeight() - 1); ++y)
    {
        // The buffer row is counted from the unclipped y0, so rows cut off above the image are
        // skipped in the buffer as well. The cast comes before the multiplication, which keeps
        // large offsets from overflowing int.
        const std::uint8_t* row = buffer + static_cast<std::ptrdiff_t>(bufferY + y - y0) * stride;
        std::uint8_t* out = image.getRowPointer(y);
        // With x0 = -2 and bufferX = 0, the first column written is 0 and reads byte 2 * 4 + 1 = 9
        // of the row.
        for (int x = firstX; x <= lastX; ++x)
            out[x] = row[static_cast<std::ptrdiff_t>(bufferX + x - x0) * 4 + 1];
    }
}
} // namespace

void SxImageAlphaByte::copyRedRectFromBuffer(const std::uint8_t* buffer, int stride, const SxFloatRect& rect) noexcept
{
    copyRedBytes(*this, buffer, stride, static_cast<int>(rect.left), static_cast<int>(rect.right),
                 static_cast<int>(rect.top), static_cast<int>(rect.bottom), 0, 0);
}

void SxImageAlphaByte::copyRedTileInteriorFrom(const std::uint8_t* buffer, int stride, const SxFloatRect& rect,
                                               const SxFloatRect& margins) noexcept
{
    // For a tile spanning columns 100..163 with margins of 8, columns 108..155 are written,
    // starting from buffer column 8. Margins that use up the tile leave an empty range, and
    // nothing is written.
    copyRedBytes(*this, buffer, stride, static_cast<int>(rect.left + margins.left),
                 static_cast<int>(rect.right - margins.right), static_cast<int>(rect.top + margins.top),
                 static_cast<int>(rect.bottom - margins.bottom), static_cast<int>(margins.left),
                 static_cast<int>(margins.top));
}
