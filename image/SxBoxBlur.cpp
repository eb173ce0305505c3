#include "image/SxBoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxFloatPlane.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxPixelMath.h"
#include "image/SxUShortPlane.h"

namespace
{
// The output bounds of a blur over a common area of W x H: the whole area, or
// the clip rectangle with its sides truncated and cut to the area.
struct BlurBounds
{
    int left = 0, top = 0, right = -1, bottom = -1;
    bool isEmpty() const noexcept { return right < left || bottom < top; }
};

BlurBounds getBlurBounds(int w, int h, const SxFloatRect* clip) noexcept
{
    BlurBounds b;
    if (clip == nullptr)
    {
        b.right = w - 1;
        b.bottom = h - 1;
        return b;
    }
    b.left = std::max(sxTruncCoordinate(clip->left), 0);
    b.top = std::max(sxTruncCoordinate(clip->top), 0);
    b.right = std::min(sxTruncCoordinate(clip->right), w - 1);
    b.bottom = std::min(sxTruncCoordinate(clip->bottom), h - 1);
    return b;
}

// The running-sum engine shared by every pixel type. Each column keeps the sum
// of its values over the rows of the current window (updated by one addition
// and one subtraction per row); each output row runs a horizontal total over
// the column sums (one addition and one subtraction per column). read(x, y, v)
// gives the C channel values of a source position; write(x, y, totals, count)
// stores one output value from the window's C totals and its pixel count.
template <int C, typename ColumnSum, typename Total, typename Read, typename Write>
void runBoxBlurRows(int w, int h, int radius, const BlurBounds& b, Read& read, Write& write)
{
    const int r = radius;
    std::vector<ColumnSum> sums(static_cast<size_t>(w) * C, ColumnSum(0));
    std::vector<int> counts(static_cast<size_t>(w), 0);
    ColumnSum v[C];

    const int primeLast = std::min(b.top + r - 1, h - 1);
    for (int y = std::max(b.top - r - 1, 0); y <= primeLast; ++y)
        for (int x = 0; x < w; ++x)
        {
            read(x, y, v);
            ColumnSum* s = &sums[static_cast<size_t>(x) * C];
            for (int i = 0; i < C; ++i)
                s[i] += v[i];
            ++counts[static_cast<size_t>(x)];
        }

    const int kStart = std::max(b.left - 2 * r, -r);
    for (int y = b.top; y <= b.bottom; ++y)
    {
        const bool rowEnters = y + r < h;
        const bool rowLeaves = y - r - 1 >= 0;
        Total totals[C] = {};
        long count = 0;
        for (int k = kStart; k <= b.right; ++k)
        {
            const int c = k + r;
            if (c < w)
            {
                ColumnSum* s = &sums[static_cast<size_t>(c) * C];
                int& n = counts[static_cast<size_t>(c)];
                if (rowEnters)
                {
                    read(c, y + r, v);
                    for (int i = 0; i < C; ++i)
                        s[i] += v[i];
                    ++n;
                }
                if (rowLeaves)
                {
                    read(c, y - r - 1, v);
                    for (int i = 0; i < C; ++i)
                        s[i] -= v[i];
                    --n;
                }
                for (int i = 0; i < C; ++i)
                    totals[i] += s[i];
                count += n;
            }
            const int gone = k - r - 1;
            if (k > b.left && gone >= 0)
            {
                const ColumnSum* s = &sums[static_cast<size_t>(gone) * C];
                for (int i = 0; i < C; ++i)
                    totals[i] -= s[i];
                count -= counts[static_cast<size_t>(gone)];
            }
            if (k >= b.left)
                write(k, y, totals, count);
        }
    }
}

// The engine over row bands on the worker pool, each band priming its own
// column sums. Whole-number sums (also the doubles, which hold whole numbers
// exactly) come out the same in any order, so the bands give the bytes of one
// pass; float sums depend on the order of their additions and keep one band.
template <int C, typename ColumnSum, typename Total, typename Read, typename Write>
void runBoxBlur(int w, int h, int radius, const BlurBounds& b, Read&& read, Write&& write)
{
    if (w <= 0 || h <= 0 || b.isEmpty())
        return;
    if constexpr (std::is_same_v<ColumnSum, float>)
        runBoxBlurRows<C, ColumnSum, Total>(w, h, radius, b, read, write);
    else
        // Bands of at least a window's height, so priming costs at most about
        // half of a band's work.
        sxParallelRows(
            b.top, b.bottom + 1,
            [&](int firstRow, int endRow) {
                BlurBounds band = b;
                band.top = firstRow;
                band.bottom = endRow - 1;
                runBoxBlurRows<C, ColumnSum, Total>(w, h, radius, band, read, write);
            },
            std::max(65536 / w, 2 * radius + 1));
}

// trunc(total / count) as the float division of the two values.
template <typename Total>
inline int meanOf(Total total, long count) noexcept
{
    return static_cast<int>(static_cast<float>(total) / static_cast<float>(count));
}

template <typename Image>
std::unique_ptr<Image> copyOf(const Image* image)
{
    return std::make_unique<Image>(image);
}

std::unique_ptr<SxUShortPlane> copyOf(const SxUShortPlane* plane)
{
    return std::make_unique<SxUShortPlane>(*plane);
}

std::unique_ptr<SxFloatPlane> copyOf(const SxFloatPlane* plane)
{
    return std::make_unique<SxFloatPlane>(*plane);
}

// The image to read while writing destination: the source, or a copy of it
// kept in copy when the two are the same image.
template <typename Image>
const Image* readableSource(const Image* source, const Image* destination, std::unique_ptr<Image>& copy)
{
    if (destination != source)
        return source;
    copy = copyOf(source);
    return copy.get();
}

// True when nothing is left to blur: an image is missing, or the radius does
// not blur and the destination gets a plain copy of the source.
template <typename Image>
bool copiedUnblurred(const Image* source, Image* destination, bool radiusBlurs)
{
    if (source == nullptr || destination == nullptr)
        return true;
    if (radiusBlurs)
        return false;
    if (destination != source)
        destination->copyPixelsFrom(source);
    return true;
}

// The image a box blur reads from (see readableSource), or null when there is
// nothing to blur (see copiedUnblurred): a radius under 1 does not blur.
template <typename Image>
const Image* boxBlurSource(const Image* source, Image* destination, float radius, std::unique_ptr<Image>& copy)
{
    if (copiedUnblurred(source, destination, radius >= 1.0f))
        return nullptr;
    return readableSource(source, destination, copy);
}
} // namespace

//==== Colour images ===========================================================

void SxImageRgbaBytes::boxBlur(SxImageRgbaBytes* destination, float radius) const
{
    std::unique_ptr<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes* source = boxBlurSource(this, destination, radius, copy);
    if (source == nullptr)
        return;
    const int w = std::min(source->width, destination->width);
    const int h = std::min(source->height, destination->height);
    const int r = sxBoxRadius(radius, std::max(w, h));
    const std::uint8_t* in = reinterpret_cast<const std::uint8_t*>(source->data);
    const long inStride = source->width;
    std::uint8_t* out = reinterpret_cast<std::uint8_t*>(destination->data);
    const long outStride = destination->width;

    runBoxBlur<4, int, long>(
        w, h, r, getBlurBounds(w, h, nullptr),
        [&](int x, int y, int* v) {
            const std::uint8_t* p = in + (x + y * inStride) * 4;
            v[0] = p[0];
            v[1] = p[1];
            v[2] = p[2];
            v[3] = p[3];
        },
        [&](int x, int y, const long* t, long n) {
            std::uint8_t* p = out + (x + y * outStride) * 4;
            for (int i = 0; i < 4; ++i)
                p[i] = sxClampByte(meanOf(t[i], n));
        });
}

void SxImageRgbaBytes::boxBlurAlphaWeighted(SxImageRgbaBytes* destination, float radius) const
{
    std::unique_ptr<SxImageRgbaBytes> copy;
    const SxImageRgbaBytes* source = boxBlurSource(this, destination, radius, copy);
    if (source == nullptr)
        return;
    const int w = std::min(source->width, destination->width);
    const int h = std::min(source->height, destination->height);
    const int r = sxBoxRadius(radius, std::max(w, h));
    const SxRgbaPixel* in = source->data;
    const long inStride = source->width;
    SxRgbaPixel* out = destination->data;
    const long outStride = destination->width;

    // Colours weighted by alpha: the sums of colour x alpha and of alpha are
    // whole numbers, kept exactly in doubles, so a window that turns fully
    // transparent gives a weight sum of exactly 0.
    runBoxBlur<4, double, double>(
        w, h, r, getBlurBounds(w, h, nullptr),
        [&](int x, int y, double* v) {
            const SxRgbaPixel p = in[x + y * inStride];
            v[0] = double(p.red) * p.alpha;
            v[1] = double(p.green) * p.alpha;
            v[2] = double(p.blue) * p.alpha;
            v[3] = p.alpha;
        },
        [&](int x, int y, const double* t, long n) {
            SxRgbaPixel& p = out[x + y * outStride];
            p.alpha = sxClampByte(meanOf(t[3], n));
            if (t[3] <= 0.0)
            {
                p.red = p.green = p.blue = 0;
                return;
            }
            p.red = sxTruncByte(t[0] / t[3]);
            p.green = sxTruncByte(t[1] / t[3]);
            p.blue = sxTruncByte(t[2] / t[3]);
        });
}

//==== Alpha images and planes =================================================

void boxBlurAlpha(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius, const SxFloatRect* clip)
{
    std::unique_ptr<SxImageAlphaByte> copy;
    source = boxBlurSource(source, destination, radius, copy);
    if (source == nullptr)
        return;
    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    const int r = sxBoxRadius(radius, std::max(w, h));
    const std::uint8_t* in = source->getData();
    const long inStride = source->getWidth();
    std::uint8_t* out = destination->getData();
    const long outStride = destination->getWidth();

    runBoxBlur<1, int, long>(
        w, h, r, getBlurBounds(w, h, clip), [&](int x, int y, int* v) { v[0] = in[x + y * inStride]; },
        [&](int x, int y, const long* t, long n) { out[x + y * outStride] = sxClampByte(meanOf(t[0], n)); });
}

void boxBlurUShortPlane(const SxUShortPlane* source, SxUShortPlane* destination, float radius, const SxFloatRect* clip)
{
    if (source == nullptr || destination == nullptr)
        return;
    if (!(radius >= 1.0f))
    {
        if (destination != source)
            destination->copyPixelsFrom(*source);
        return;
    }
    std::unique_ptr<SxUShortPlane> copy;
    source = readableSource(source, destination, copy);
    const int w = std::min(source->width, destination->width);
    const int h = std::min(source->height, destination->height);
    const int r = sxBoxRadius(radius, std::max(w, h));
    const std::uint16_t* in = source->data;
    const long inStride = source->width;
    std::uint16_t* out = destination->data;
    const long outStride = destination->width;

    runBoxBlur<1, long, long>(
        w, h, r, getBlurBounds(w, h, clip), [&](int x, int y, long* v) { v[0] = in[x + y * inStride]; },
        [&](int x, int y, const long* t, long n) {
            out[x + y * outStride] = static_cast<std::uint16_t>(sxTruncClamped(meanOf(t[0], n), 0, 65535));
        });
}

void boxBlurFloatPlane(const SxFloatPlane* source, SxFloatPlane* destination, float radius, const SxFloatRect* clip)
{
    if (source == nullptr || destination == nullptr)
        return;
    std::unique_ptr<SxFloatPlane> copy;
    source = readableSource(source, destination, copy);
    const int w = std::min(source->width, destination->width);
    const int h = std::min(source->height, destination->height);
    // Every radius blurs: a window of one pixel would be no blur at all.
    const int r = std::max(sxBoxRadius(radius, std::max(w, h)), 1);
    const float* in = source->data;
    const long inStride = source->width;
    float* out = destination->data;
    const long outStride = destination->width;

    runBoxBlur<1, float, float>(
        w, h, r, getBlurBounds(w, h, clip), [&](int x, int y, float* v) { v[0] = in[x + y * inStride]; },
        [&](int x, int y, const float* t, long n) {
            if (n > 0)
                out[x + y * outStride] = t[0] * (1.0f / static_cast<float>(n));
        });
}

//==== Fractional and continuous radii ========================================

SxImageAlphaByte* cloneAlphaImage(const SxImageAlphaByte* image)
{
    return new SxImageAlphaByte(image);
}

namespace
{
// A work image of the destination's size holding the destination's values:
// blurring the source into it fills the common area and leaves the rest as the
// destination has it, so the final mix changes only the common area.
template <typename Image>
std::unique_ptr<Image> makeWorkImage(const Image* destination)
{
    return std::make_unique<Image>(destination);
}

void mixImages(SxImageAlphaByte* destination, const SxImageAlphaByte* other, float amount)
{
    destination->mixWith(*other, amount);
}

void mixImages(SxImageRgbaBytes* destination, const SxImageRgbaBytes* other, float amount)
{
    destination->lerpWith(other, amount, nullptr);
}

void boxBlurOf(const SxImageAlphaByte* s, SxImageAlphaByte* d, float radius)
{
    boxBlurAlpha(s, d, radius, nullptr);
}

void boxBlurOf(const SxImageRgbaBytes* s, SxImageRgbaBytes* d, float radius)
{
    s->boxBlur(d, radius);
}

template <typename Image>
void blurFractional(const Image* source, Image* destination, float radius)
{
    if (copiedUnblurred(source, destination, radius > 0.0f))
        return;
    if (radius < 3.0f)
    {
        const float c = std::ceil(radius);
        const float f = 1.0f - (c - radius);
        const int whole = static_cast<int>(radius);
        if (f == 1.0f)
        {
            boxBlurOf(source, destination, static_cast<float>(whole));
            return;
        }
        std::unique_ptr<Image> copy;
        source = readableSource(source, destination, copy);
        auto work = makeWorkImage(destination);
        if (whole >= 1)
            boxBlurOf(source, destination, static_cast<float>(whole));
        else
            destination->copyPixelsFrom(source);
        boxBlurOf(source, work.get(), c);
        mixImages(destination, work.get(), f);
        return;
    }
    // Two passes of half the radius approach a triangle-weighted blur.
    boxBlurOf(source, destination, radius * 0.5f);
    auto work = copyOf(destination);
    boxBlurOf(work.get(), destination, radius * 0.5f);
}

template <typename Image>
void blurContinuous(const Image* source, Image* destination, float radius)
{
    if (copiedUnblurred(source, destination, radius > 0.0f))
        return;
    std::unique_ptr<Image> copy;
    source = readableSource(source, destination, copy);
    const float c = std::ceil(radius);
    const float f = 1.0f - (c - radius);
    if (f == 1.0f)
    {
        blurFractional(source, destination, radius);
        return;
    }
    auto work = makeWorkImage(destination);
    const int whole = sxTruncClamped(radius, 0, 1 << 30);
    if (whole < 1)
        destination->copyPixelsFrom(source);
    else
        blurFractional(source, destination, static_cast<float>(whole));
    blurFractional(source, work.get(), c);
    mixImages(destination, work.get(), f);
}
} // namespace

void blurRgbaFractional(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius)
{
    blurFractional(source, destination, radius);
}

void blurAlphaFractional(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius)
{
    blurFractional(source, destination, radius);
}

void blurRgbaContinuous(const SxImageRgbaBytes* source, SxImageRgbaBytes* destination, float radius)
{
    blurContinuous(source, destination, radius);
}

void blurAlphaContinuous(const SxImageAlphaByte* source, SxImageAlphaByte* destination, float radius)
{
    blurContinuous(source, destination, radius);
}
