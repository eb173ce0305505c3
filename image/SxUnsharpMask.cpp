/*
 * Sharpens colour images and masks by blurring into the destination and then combining that blur
 * with the untouched source. Each entry point first secures a source that the blur cannot
 * overwrite, then blurs, then replaces each blurred byte in the shared area. The line-based form
 * runs a one-dimensional blur over rows and then over columns of the row result; the others rely
 * on the image classes' box blurs. The fractional forms mix two blurs of neighbouring radii before
 * sharpening. Sizes may differ, since the combining loops clip to the area common to both images.
 */
#include "image/SxUnsharpMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "image/SxBoxBlur.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"

namespace
{
// Truncates rather than rounds, then limits to a byte: v = 200, b = 100, amount = 1 gives 300,
// stored as 255.
inline std::uint8_t sharpen(int v, int b, double amount) noexcept
{
    const double r = (double) v + amount * (double) (v - b);
    // The negated test also catches NaN, which must not reach the cast to int.
    if (! (r > 0.0))
        return 0;
    return (std::uint8_t) std::min((int) r, 255);
}

// Blurs one line into second, using first as scratch for the box passes.
struct LineBlur
{
    std::vector<double> kernel;
    // Doubles as the mode switch: 0 means the gaussian kernel is in use. From radius 10 on the
    // width is at least 19, so the two cases cannot be confused.
    int boxWidth = 0;

    explicit LineBlur(double radius)
    {
        if (radius < 10.0)
            kernel = buildGaussianKernel(radius);
        else
            boxWidth = unsharpBoxWidth(radius);
    }

    // Blurs first (count pixels) into second; first may be overwritten.
    void run(std::uint8_t* first, std::uint8_t* second, int count, int bpp) const
    {
        if (boxWidth == 0)
        {
            gaussianBlurLine(kernel.data(), (int) kernel.size(), first, second, count, bpp);
            return;
        }
        const int d = boxWidth;
        if (d % 2 == 1)
        {
            // The buffers swap roles on each pass because a pass cannot run in place; an odd
            // number of passes leaves the result in second.
            boxBlurLine(d, 0, first, second, count, bpp);
            boxBlurLine(d, 0, second, first, count, bpp);
            boxBlurLine(d, 0, first, second, count, bpp);
        }
        else
        {
            // An even window has no middle pixel, so the first two passes lean in opposite
            // directions and their half-pixel shifts cancel. The last pass uses the odd width d +
            // 1, which is centred.
            boxBlurLine(d, -1, first, second, count, bpp);
            boxBlurLine(d, +1, second, first, count, bpp);
            boxBlurLine(d + 1, 0, first, second, count, bpp);
        }
    }
};

// v + (v - b) * amount per byte: source values v, blurred values b in the
// destination, clamped.
void combineRows(std::uint8_t* blurred, const std::uint8_t* sharp, size_t bytes, double amount)
{
    for (size_t i = 0; i < bytes; ++i)
        blurred[i] = sharpen(sharp[i], blurred[i], amount);
}

// source + (source - blurred) x amount, in float, clamped to a byte.
inline std::uint8_t sharpenedByte(int source, int blurred, float amount) noexcept
{
    // The sum is truncated toward zero before clamping: source 101, blurred 100, amount 0.5 gives
    // 101.5, stored as 101.
    return (std::uint8_t) std::clamp((int) ((float) (source - blurred) * amount + (float) source), 0, 255);
}

// Sharpens the area two alpha images share: blurred holds the blur of source
// and takes the sharpened values.
void sharpenAgainstBlur(const SxImageAlphaByte& source, SxImageAlphaByte& blurred, float amount)
{
    const int w = std::min(source.getWidth(), blurred.getWidth());
    const int h = std::min(source.getHeight(), blurred.getHeight());
    for (int y = 0; y < h; ++y)
    {
        const std::uint8_t* s = source.getRowPointer(y);
        std::uint8_t* d = blurred.getRowPointer(y);
        for (int x = 0; x < w; ++x)
            d[x] = sharpenedByte(s[x], d[x], amount);
    }
}

// Holds a copy of the source when it is the destination.
template <typename Image>
struct SourceCopy
{
    std::unique_ptr<Image> copy;
    const Image* source;

    SourceCopy(const Image* src, const Image* destination) : source(src)
    {
        // Blurring in place would destroy the values the later subtraction needs. With distinct
        // images the pointer is only borrowed, so this object must live as long as source is used.
        if (src == destination)
        {
            copy.reset(new Image(src));
            source = copy.get();
        }
    }
};
} // namespace

//==== Unsharp mask (line operations) ============================================

std::vector<double> buildGaussianKernel(double radius)
{
    const double sd = std::abs(radius) + 1.0;
    const double reach = 2.0 * sd;
    // The kernel reaches two standard deviations each way. Radius 1 gives sd 2, reach 4 and 2 x 4
    // + 1 = 9 taps; radius 0 still gives 5 taps, so it blurs too.
    const int length = std::max(2 * (int) std::ceil(reach - 0.5) + 1, 1);
    const int half = length / 2;
    const double twoVariance = 2.0 * sd * sd;
    std::vector<double> kernel((size_t) length, 0.0);

    for (int i = half + 1; i < length; ++i)
    {
        const double base = (double) (i - half) - 0.5;
        double sum = 0.0;
        for (int j = 1; j <= 50; ++j)
        {
            const double x = base + 0.02 * j;
            // Samples beyond the reach add nothing, yet the sum is still divided by 50, so the
            // outermost tap fades out instead of being cut off. For radius 1 it spans 3.5 to 4.5
            // and only the part up to 4 counts.
            if (x <= reach)
                sum += std::exp(-x * x / twoVariance);
        }
        kernel[(size_t) i] = sum / 50.0;
    }
    // Only the right half was computed; mirroring it keeps the kernel exactly symmetric.
    for (int i = 0; i < half; ++i)
        kernel[(size_t) i] = kernel[(size_t) (length - 1 - i)];

    double centre = 0.0;
    for (int j = 0; j <= 50; ++j)
    {
        const double x = 0.02 * j - 0.5;
        centre += std::exp(-x * x / twoVariance);
    }
    kernel[(size_t) half] = centre / 51.0;

    double total = 0.0;
    for (double w : kernel)
        total += w;
    // Weights that sum to 1 let gaussianBlurLine skip the division away from the line ends.
    for (double& w : kernel)
        w /= total;
    return kernel;
}

void gaussianBlurLine(const double* kernel, int length, const std::uint8_t* source, std::uint8_t* destination,
                      int count, int bpp)
{
    const int half = length / 2;
    for (int k = 0; k < count; ++k)
    {
        const int first = k - half;   // pixel read by tap 0
        const bool whole = first >= 0 && first + length <= count;
        // Range of taps that land inside the line. With 9 taps and 10 pixels, k = 0 has first = -4
        // and uses taps 4 to 8. Source and destination must be separate, since later pixels still
        // read earlier source bytes.
        const int m0 = std::max(0, -first);
        const int m1 = std::min(length - 1, count - 1 - first);
        for (int b = 0; b < bpp; ++b)
        {
            double sum = 0.0, weights = 0.0;
            for (int m = m0; m <= m1; ++m)
            {
                sum += kernel[m] * source[(size_t) (first + m) * bpp + b];
                weights += kernel[m];
            }
            const double value = whole ? sum + 0.5 : sum / weights + 0.5;
            destination[(size_t) k * bpp + b] = (std::uint8_t) std::min((int) value, 255);
        }
    }
}

void boxBlurLine(int d, int offset, const std::uint8_t* source, std::uint8_t* destination, int count, int bpp)
{
    int lead = 0;
    // After each step's add and subtract, the sums hold pixels trail + 1 to lead, which is d
    // pixels before clipping to the line.
    int trail = lead - d;
    int output;
    // With d = 4, offset -1 averages output - 1 to output + 2, and offset +1 averages output - 2
    // to output + 1.
    if (d % 2 == 1)
        output = lead - (d - 1) / 2;
    else
        output = offset > 0 ? lead + 1 - d / 2 : lead - d / 2;

    // One running sum per byte of a pixel, so at most 8 bytes per pixel are blurred.
    unsigned int acc[8] = {};
    const int bytes = std::min(bpp, 8);
    while (output < count)
    {
        // Counts the window's pixels inside the line, so the ends average fewer pixels and do not
        // darken. With d = 5, output 0 is written at lead = 2, where cover is 2 - (-1) = 3.
        const unsigned int cover = (unsigned int) (std::min(lead, count - 1) - std::max(trail, -1));
        for (int b = 0; b < bytes; ++b)
        {
            if (lead < count)
                acc[b] += source[(size_t) lead * bpp + b];
            if (trail >= 0)
                acc[b] -= source[(size_t) trail * bpp + b];
            // Output starts below 0 for wider windows; those steps only fill the sums. Adding half
            // of cover rounds to nearest.
            if (output >= 0)
                destination[(size_t) output * bpp + b] = (std::uint8_t) ((acc[b] + cover / 2) / cover);
        }
        ++lead;
        ++output;
        ++trail;
    }
}

int unsharpBoxWidth(double radius)
{
    const float s = std::sqrt(6.2831855f);
    // Radius 10 gives 2.5066 x 30 x 0.25 + 0.5 = 19.3, so 19; radius 10.5 gives 20 and takes the
    // even path.
    return (int) ((double) s * (3.0 * radius) * 0.25 + 0.5);
}

//==== Unsharp mask (colour images) ================================================

void SxImageRgbaBytes::unsharpMask(const SxImageRgbaBytes* sourceImage, double radius, double amount)
{
    const SourceCopy<SxImageRgbaBytes> held(sourceImage, this);
    const SxImageRgbaBytes* source = held.source;
    // Rows and columns over the source's extent, kept inside this image.
    const int w = std::min(source->getWidth(), width);
    const int h = std::min(source->getHeight(), height);
    if (w <= 0 || h <= 0)
        return;

    const LineBlur blur(radius);
    const int longest = std::max(w, h);
    // One pair of line buffers serves both rows and columns, hence the longer side.
    std::vector<std::uint8_t> first((size_t) longest * 4), second((size_t) longest * 4);

    for (int y = 0; y < h; ++y)
    {
        // The row is copied because the box passes overwrite their input.
        std::memcpy(first.data(), source->getRowPointer(y), (size_t) w * 4);
        blur.run(first.data(), second.data(), w, 4);
        std::memcpy(getRowPointer(y), second.data(), (size_t) w * 4);
    }
    for (int x = 0; x < w; ++x)
    {
        // Columns are gathered from this image, which already holds the blurred rows, so the two
        // passes combine into a two-dimensional blur.
        for (int y = 0; y < h; ++y)
            std::memcpy(first.data() + (size_t) y * 4, &data[x + (std::ptrdiff_t) y * width], 4);
        blur.run(first.data(), second.data(), h, 4);
        for (int y = 0; y < h; ++y)
            std::memcpy(&data[x + (std::ptrdiff_t) y * width], second.data() + (size_t) y * 4, 4);
    }
    // Works on all four bytes, so alpha is sharpened along with the colours.
    for (int y = 0; y < h; ++y)
        combineRows(getRowPointer(y), source->getRowPointer(y), (size_t) w * 4, amount);
}

void SxImageRgbaBytes::unsharpMaskBox(const SxImageRgbaBytes* sourceImage, double radius, double amount)
{
    const SourceCopy<SxImageRgbaBytes> held(sourceImage, this);
    const SxImageRgbaBytes* source = held.source;
    source->boxBlur(this, (float) (1.75 * radius));
    const int w = std::min(source->getWidth(), width);
    const int h = std::min(source->getHeight(), height);
    for (int y = 0; y < h; ++y)
        combineRows(getRowPointer(y), source->getRowPointer(y), (size_t) w * 4, amount);
}

void unsharpMaskBox(SxImageRgbaBytes* destination, const SxImageRgbaBytes* source, double radius, double amount)
{
    destination->unsharpMaskBox(source, radius, amount);
}

void unsharpMaskFractional(SxImageRgbaBytes* destination, const SxImageRgbaBytes* sourceImage,
                           const SxImageRgbaBytes* unused, float amount, float radius)
{
    (void) unused;
    const SourceCopy<SxImageRgbaBytes> held(sourceImage, destination);
    const SxImageRgbaBytes* source = held.source;
    // The next whole radius, at least 1. For radius 2.25 it is 3 and the mixing weight below is 1
    // - 0.75 = 0.25; a whole radius of 1 or more gives weight 1. Radii from 0 up keep the weight
    // within 0..1.
    const float whole = std::max(std::ceil(radius), 1.0f);

    std::unique_ptr<SxImageRgbaBytes> wider(new SxImageRgbaBytes(source));
    wider->boxBlur(wider.get(), whole);
    source->boxBlur(destination, radius);
    destination->lerpWith(wider.get(), 1.0f - (whole - radius), nullptr);

    const int w = std::min(source->getWidth(), destination->getWidth());
    const int h = std::min(source->getHeight(), destination->getHeight());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
        {
            const SxRgbaPixel v = source->getData()[x + (std::ptrdiff_t) y * source->getWidth()];
            SxRgbaPixel& b = destination->getData()[x + (std::ptrdiff_t) y * destination->getWidth()];
            b.red = sharpenedByte(v.red, b.red, amount);
            b.green = sharpenedByte(v.green, b.green, amount);
            b.blue = sharpenedByte(v.blue, b.blue, amount);
            // Replaces whatever the blurs left in alpha with the source's unsharpened value.
            b.alpha = v.alpha;
        }
}

//==== Unsharp mask (alpha images) ====================================================

void unsharpMaskAlpha(SxImageAlphaByte* destination, const SxImageAlphaByte* sourceImage, float radius, float amount)
{
    const SourceCopy<SxImageAlphaByte> held(sourceImage, destination);
    const SxImageAlphaByte* source = held.source;
    // The destination must hold the blur before sharpenAgainstBlur, which reads it and overwrites
    // it in the same pass.
    boxBlurAlpha(source, destination, radius * 1.75f, nullptr);
    sharpenAgainstBlur(*source, *destination, amount);
}

void SxImageAlphaByte::unsharpMaskFractional(const SxImageAlphaByte* sourceImage, float amount, float radius)
{
    const SourceCopy<SxImageAlphaByte> held(sourceImage, this);
    const SxImageAlphaByte* source = held.source;
    const float whole = std::max(std::ceil(radius), 1.0f);

    // A separate image for the wider blur, since this image takes the narrower one and both are
    // needed for the mix.
    SxImageAlphaByte wider(source);
    boxBlurAlpha(&wider, &wider, whole, nullptr);
    boxBlurAlpha(source, this, radius, nullptr);
    mixWith(wider, 1.0f - (whole - radius));
    sharpenAgainstBlur(*source, *this, amount);
}
