// Filters images by copying them into planar CImg containers, working on the planes and copying
// the result back. Anisotropic smoothing takes a tensor field from diffusionTensorsOfPlanes and
// hands it to blurAnisotropicPlanes, which averages along walks that follow the field. The region
// filters build a gradient magnitude, place seeds at its minima and let seededWatershed grow them.
// Blurs, gradients, levels and resizing rest on the library's own operations. Parallel work is
// split by channel or by rows, and a thread writes just its own share, so no locks are needed.
#define cimg_display 0
#include <CImg.h>

#include "image/SxCImgFilters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/SxWorkerPool.h"
#include "image/SxImageAlphaByte.h"
#include "image/SxImageRgbaBytes.h"
#include "image/SxMedianFilter.h"
#include "image/SxTensorField.h"

namespace
{
// Size relative to a side of 1024: an image of 2048 x 1000 gives 2.0, so blur widths grow with the
// picture.
float longerSideScale(int w, int h) noexcept
{
    return static_cast<float>(std::max(w, h)) / 1024.0f;
}

// body(plane, c) on each channel of planes, the channels on threads of the
// worker pool. The library's filters used here treat channels alone, so the
// values are those of one call over all channels.
template <typename T, typename Body>
void forEachPlane(cimg_library::CImg<T>& planes, Body body)
{
    sxParallelRows(
        0, planes.spectrum(),
        [&](int first, int end) {
            for (int c = first; c < end; ++c)
            {
                // The shared channel is a view on planes, so what body writes in place lands in
                // the caller's data. Body must keep the size of the plane.
                cimg_library::CImg<T> plane = planes.get_shared_channel(static_cast<unsigned int>(c));
                body(plane, c);
            }
        },
        1);
}

// The walks of one direction over rows [firstRow, endRow) for C channels
// packed pixel by pixel: from every pixel, steps (u, v) read at the nearest
// pixel while the walked length stays below the pixel's length and the walk
// inside the image; the mean of the values met (or the pixel's own) added to
// the planar sums.
template <int C>
void walkRows(int firstRow, int endRow, int w, int h, const std::uint8_t* packed, const float* steps,
              const float* lengths, float dl, float* sums, std::size_t planeSize)
{
    const int dx1 = w - 1, dy1 = h - 1;
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Starts from zero for each pixel and direction, one sum per channel of the group.
            std::array<float, C> val{};
            const std::size_t at = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w;
            const float length = lengths[at];
            float count = 0.0f, X = static_cast<float>(x), Y = static_cast<float>(y);
            // The first sample is the pixel itself. A length of 2.0 with dl = 0.8 reads at 0, 0.8
            // and 1.6, so three samples. The bounds are tested before the read, which keeps the
            // index below inside the planes.
            for (float l = 0.0f; l < length && X >= 0 && X <= dx1 && Y >= 0 && Y <= dy1; l += dl)
            {
                // Adding 0.5 and truncating picks the nearest pixel. X is at most w - 1 here, so
                // the result cannot reach w.
                const std::size_t i = static_cast<std::size_t>(X + 0.5f) + static_cast<std::size_t>(Y + 0.5f) * w;
                for (int c = 0; c < C; ++c)
                    val[c] += static_cast<float>(packed[i * C + c]);
                ++count;
                // The next step is the one stored at the pixel just read, so the walk bends with
                // the field.
                X += steps[2 * i];
                Y += steps[2 * i + 1];
            }
            // A length of 0 gives no sample, and the pixel's own value then stands in for the
            // mean. This avoids 0 / 0 and still adds one value per direction, as the final
            // division by the number of directions expects.
            for (int c = 0; c < C; ++c)
                sums[at + c * planeSize] += count > 0.0f ? val[c] / count : static_cast<float>(packed[at * C + c]);
        }
}
} // namespace

// Smooths planes in place along a field of symmetric 2 x 2 tensors, stored as three channels a, b,
// c for the matrix (a b; b c). The planes stay unchanged until the last loop, so the directions
// all read the same input and their order affects nothing but float rounding.
void blurAnisotropicPlanes(SxCImgBytes& planes, const SxCImgFloats& field, float amplitude, float dl, float da,
                           float gaussPrecision)
{
    using cimg_library::cimg::hypot;
    using cimg_library::cimg::mod;
    using cimg_library::cimg::PI;
    // The loops below index field with offsets taken from planes, so a field of another size would
    // be read out of bounds.
    if (!planes.is_sameXYZ(field) || field.spectrum() != 3)
        throw cimg_library::CImgArgumentException("blurAnisotropicPlanes(): the tensor field has another size");
    if (da <= 0.0f)
    {
        // Iterated oriented Laplacians: the library's own, unclamped.
        planes.blur_anisotropic(field, amplitude, dl, da, gaussPrecision, 0, true);
        return;
    }
    // A step of 0 would never leave its pixel.
    if (planes.is_empty() || !(dl > 0.0f))
        return;
    const int w = planes.width(), h = planes.height(), channels = planes.spectrum();
    const std::size_t planeSize = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // A negative amplitude is a percentage of the longer side: -2 on a side of 500 gives 10.
    const float namplitude =
        amplitude >= 0.0f ? amplitude : -amplitude * static_cast<float>(std::max(w, h)) / 100.0f;
    const float sqrt2amplitude = std::sqrt(2.0f * namplitude);

    // Per direction theta, the step (u, v) * dl / n and the walk's length
    // gaussPrecision * n * sqrt(2 amplitude) of every pixel; a pixel's walk
    // follows the steps from itself. The channels share the walks in groups
    // of up to four, packed pixel by pixel.
    SxCImgFloats sums(w, h, 1, channels, 0.0f);
    std::vector<float> steps(2 * planeSize), lengths(planeSize);
    // Holds a copy with the bytes of up to four channels side by side, so one position on a walk
    // yields them from neighbouring memory.
    std::vector<std::uint8_t> packed(planeSize * static_cast<std::size_t>(channels));
    for (int first = 0; first < channels; first += 4)
    {
        const int group = std::min(channels - first, 4);
        // The groups before this one are full, four channels each, so they fill exactly first *
        // planeSize bytes. With six channels the second group starts at 4 * planeSize and holds
        // two.
        std::uint8_t* groupValues = packed.data() + first * planeSize;
        sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
            for (std::size_t i = static_cast<std::size_t>(firstRow) * w; i < static_cast<std::size_t>(endRow) * w; ++i)
                for (int c = 0; c < group; ++c)
                    groupValues[i * group + c] = planes.data()[i + (first + c) * planeSize];
        });
    }
    const float* pa = field.data(0, 0, 0, 0);
    const float* pb = field.data(0, 0, 0, 1);
    const float* pc = field.data(0, 0, 0, 2);
    int directions = 0;
    // Half the remainder of 360 / da is the start, which centres the directions on the circle. da
    // = 30 starts at 0 and gives 12 directions; da = 75 leaves 60, starts at 30 and gives 5, the
    // last at 330.
    for (float theta = mod(360.0f, da) / 2.0f; theta < 360.0f; theta += da, ++directions)
    {
        const auto thetar = static_cast<float>(theta * PI / 180);
        const float vx = std::cos(thetar), vy = std::sin(thetar);
        sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
            for (std::size_t i = static_cast<std::size_t>(firstRow) * w; i < static_cast<std::size_t>(endRow) * w; ++i)
            {
                const float a = pa[i], b = pb[i], c = pc[i];
                // The tensor times the unit direction: long where the field lets values spread,
                // short across it.
                const float u = a * vx + b * vy, v = b * vx + c * vy;
                // The floor prevents a division by zero. A zero tensor then gets a step of 0 and a
                // tiny length, so with the settings used in this document its walk reads its own
                // pixel once.
                const float n = std::max(1e-5f, hypot(u, v)), dln = dl / n;
                steps[2 * i] = u * dln;
                steps[2 * i + 1] = v * dln;
                // With amplitude 60, precision 1.1 and n = 1 the length is about 12.05, which dl =
                // 0.8 covers in 16 samples.
                lengths[i] = gaussPrecision * (n * sqrt2amplitude);
            }
        });
        for (int first = 0; first < channels; first += 4)
        {
            const int group = std::min(channels - first, 4);
            const std::uint8_t* groupValues = packed.data() + first * planeSize;
            // Channel planes lie planeSize apart in sums, which is the stride walkRows uses to
            // reach the rest of the group.
            float* groupSums = sums.data(0, 0, 0, static_cast<unsigned int>(first));
            sxParallelRows(
                0, h,
                [&](int firstRow, int endRow) {
                    // Choosing the instance here gives the inner channel loops a count fixed at
                    // compile time. A group has 1 to 4 channels, so the last case is 1.
                    const auto walk = group == 4   ? walkRows<4>
                                      : group == 3 ? walkRows<3>
                                      : group == 2 ? walkRows<2>
                                                   : walkRows<1>;
                    walk(firstRow, endRow, w, h, groupValues, steps.data(), lengths.data(), dl,
                         groupSums, planeSize);
                },
                4);
        }
    }

    // The mean over the directions, each channel clamped to its own range.
    for (int c = 0; c < channels; ++c)
    {
        // The range must be taken before the loop below overwrites the channel.
        unsigned char lowest = 0;
        const unsigned char highest = planes.get_shared_channel(static_cast<unsigned int>(c)).max_min(lowest);
        std::uint8_t* values = planes.data(0, 0, 0, static_cast<unsigned int>(c));
        const float* means = sums.data(0, 0, 0, static_cast<unsigned int>(c));
        const float low = lowest, high = highest;
        sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
            for (std::size_t i = static_cast<std::size_t>(firstRow) * w; i < static_cast<std::size_t>(endRow) * w; ++i)
            {
                const float mean = means[i] / static_cast<float>(directions);
                // The mean lies within the range apart from float rounding, but the cast
                // truncates: in a channel whose lowest value is 10, a mean of 9.9999 would become
                // 9 without the clamp.
                values[i] = static_cast<std::uint8_t>(mean < low ? low : mean > high ? high : mean);
            }
        });
    }
}

void gaussianBlurCImg(SxImageRgbaBytes& image, float sigma)
{
    SxCImgBytes planes = rgbaToCImgBytes(image);
    // A negative sigma is a percentage of the longer side: -2 on a side of 1500 gives 30.
    if (sigma < 0.0f)
        sigma = static_cast<float>(std::max({image.getWidth(), image.getHeight(), 1})) * sigma / -100.0f;
    forEachPlane(planes, [sigma](SxCImgBytes& plane, int) { plane.blur(sigma, sigma, sigma, true); });
    cimgBytesToRgba(planes, image);
}

void quantizeLevels(SxImageRgbaBytes& image, int levels)
{
    // The count is cast to unsigned below, where a negative one would turn into a huge number of
    // levels.
    if (levels < 1)
        return;
    SxCImgBytes planes = rgbaToCImgBytes(image);
    // Called on the three planes together rather than channel by channel, so the levels are spaced
    // over the common range of red, green and blue.
    planes.quantize(static_cast<unsigned int>(levels), true);
    cimgBytesToRgba(planes, image);
}

// Computes the field once from the unfiltered planes and keeps it for every pass, so later passes
// go on smoothing along the original edges. At least one pass runs, even for passes of 0 or below.
// Alpha is left as it was.
void smoothAnisotropicCImg(SxImageRgbaBytes& image, float sigmaBase, float alpha, int passes)
{
    SxCImgBytes planes = rgbaToCImgBytes(image);
    if (planes.is_empty())
        return;
    const SxCImgFloats field = diffusionTensorsOfPlanes(planes, sigmaBase, alpha, true);
    for (int pass = 0; pass < std::max(passes, 1); ++pass)
        blurAnisotropicPlanes(planes, field, 60.0f, 0.8f, 30.0f, 1.1f);
    cimgBytesToRgba(planes, image);
}

// The first pass runs whatever passes says. Later ones use the same field with longer steps and
// fewer directions: da = 75 gives 5 directions, da = 135 gives 3 (45, 180 and 315 degrees).
void smoothAnisotropicCImg(SxImageAlphaByte& mask, float sigmaBase, float alpha, int passes)
{
    SxCImgBytes planes = alphaToCImgBytes(mask);
    if (planes.is_empty())
        return;
    const SxCImgFloats field = diffusionTensorsOfPlanes(planes, sigmaBase, alpha, true);
    blurAnisotropicPlanes(planes, field, 30.0f, 1.1f, 75.0f, 1.1f);
    for (int pass = 1; pass < passes; ++pass)
        blurAnisotropicPlanes(planes, field, 30.0f, 2.0f, 135.0f, 0.65f);
    cimgBytesToAlpha(planes, mask);
}

void smoothAnisotropicSharpened(SxImageAlphaByte& mask, float sigmaBase, bool equalize)
{
    if (mask.getWidth() <= 0 || mask.getHeight() <= 0)
        return;
    // Ties the median and the blur to the picture size, so large and small versions of a mask are
    // treated alike.
    const float s = longerSideScale(mask.getWidth(), mask.getHeight());
    // Filters the mask in place, before the lambda reads it. The size argument is 1 for a longer
    // side of 1024, 2 for 3072 and 0 for 512.
    medianFilterAlpha(&mask, &mask, static_cast<int>((s + 1.0f) * 0.5f));
    // Reads mask afresh on each call. Nothing writes to the mask between the two calls, so both
    // start from the same median-filtered values.
    const auto blurredAndSharpened = [&] {
        SxCImgBytes planes = alphaToCImgBytes(mask);
        planes.blur(0.3f * s);
        // The false argument selects inverse diffusion instead of shock filters.
        planes.sharpen(4000.0f, false, 1.0f, 0.0f, 0.0f);
        return planes;
    };
    SxCImgBytes planes = blurredAndSharpened();
    const SxCImgFloats field = diffusionTensorsOfPlanes(planes, sigmaBase, 0.0f, true);
    planes = blurredAndSharpened();
    blurAnisotropicPlanes(planes, field, 30.0f, 0.8f, 30.0f, 1.1f);
    if (equalize)
    {
        planes.equalize(256, 0, 0);
        // Stretches what equalising leaves so that the lowest value becomes 0 and the highest 255.
        planes.normalize(0, 255);
    }
    cimgBytesToAlpha(planes, mask);
}

// Unlike the smoothers above, this one computes the tensors again from the current planes before
// each further pass, so the directions follow the already smoothed picture. The first pass runs
// even when passes is 0.
void smoothAnisotropicStyledPasses(SxImageAlphaByte& mask, float sigmaBase, int style, int passes)
{
    SxCImgBytes planes = alphaToCImgBytes(mask);
    if (planes.is_empty())
        return;
    int workingWidth = 0, workingHeight = 0;
    getTensorWorkingSize(mask.getWidth(), mask.getHeight(), 1000, workingWidth, workingHeight);
    // The style sets how many directions are averaged: 70 degrees gives 6, 95 gives 4 and 130
    // gives 3. Styles other than 1 and 2 also take shorter walks through the lower precision.
    const float da = style == 2 ? 70.0f : style == 1 ? 95.0f : 130.0f;
    const float gaussPrecision = style == 2 || style == 1 ? 1.1f : 0.65f;
    SxCImgFloats field = diffusionTensorsOfPlanes(planes, sigmaBase, 0.0f, workingWidth < mask.getWidth());
    blurAnisotropicPlanes(planes, field, 30.0f, 2.0f, da, gaussPrecision);
    for (int pass = 1; pass < passes; ++pass)
    {
        field = diffusionTensorsOfPlanes(planes, sigmaBase, 0.0f, false);
        blurAnisotropicPlanes(planes, field, 30.0f, 2.0f, da, gaussPrecision);
    }
    cimgBytesToAlpha(planes, mask);
}

// Replaces each channel by the length of its gradient. Channels are blurred and differentiated
// separately, but normalising comes last and over the whole image, so their strengths stay
// comparable with each other.
void gradientMagnitudeInPlace(SxCImgFloats& image, float sigma, float power, bool normalize, int scheme)
{
    forEachPlane(image, [&](SxCImgFloats& plane, int) {
        if (sigma > 0.0f)
            plane.blur(sigma, sigma, 0.0f, true);
        // Both derivatives are stored as copies before the loop overwrites the plane they come
        // from. Scheme 3 is the library's rotation-invariant kernel, scheme 2 the Sobel one.
        const SxCImgFloats gx = plane.get_gradient("x", scheme)[0];
        const SxCImgFloats gy = plane.get_gradient("y", scheme)[0];
        float* values = plane.data();
        const float* x = gx.data();
        const float* y = gy.data();
        const std::size_t count = plane.size();
        // Derivatives of 0.3 and 0.4 give 0.5.
        for (std::size_t i = 0; i < count; ++i)
            values[i] = std::sqrt(x[i] * x[i] + y[i] * y[i]);
        // A power of 1 would change nothing, so the pass over the plane is skipped.
        if (power != 1.0f)
            plane.pow(power);
    });
    if (normalize)
        image.normalize(0.0f, 1.0f);
}

void gradientMagnitude(SxImageRgbaBytes& image, float sigma, float power, bool normalize)
{
    SxCImgFloats planes = rgbaToCImgFloat(image);
    if (planes.is_empty())
        return;
    gradientMagnitudeInPlace(planes, sigma, power, normalize, 3);
    // Keeps the loops inside both the image and the planes.
    const int w = std::min(image.getWidth(), planes.width());
    const int h = std::min(image.getHeight(), planes.height());
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            SxRgbaPixel* row = image.getData() + static_cast<std::ptrdiff_t>(y) * image.getWidth();
            for (int x = 0; x < w; ++x)
            {
                // The factor 85 is 255 / 3, so it averages the channels and scales to bytes at
                // once: 0.2 + 0.4 + 0.6 gives 1.2 and then 102.
                const float mean = (planes(x, y, 0, 0) + planes(x, y, 0, 1) + planes(x, y, 0, 2)) * 85.0f;
                // Sums above 3 (possible without normalising) would keep only
                // their low bits: clamped to white instead.
                const auto value = static_cast<std::uint8_t>(mean >= 255.0f ? 255.0f : mean > 0.0f ? mean : 0.0f);
                row[x].red = row[x].green = row[x].blue = value;
            }
        }
    });
}

void gradientMagnitude(SxImageAlphaByte& mask, float sigma, float power, bool normalize)
{
    SxCImgFloats plane = alphaToCImgFloat(mask);
    if (plane.is_empty())
        return;
    gradientMagnitudeInPlace(plane, sigma, power, normalize, 2);
    cimgFloatToAlpha(plane, mask);
}

namespace
{
// Seeds at the local minima of the gradient magnitude below threshold: 1, else
// 0. Border pixels compare with the neighbours of the nearest inner pixel.
SxCImgFloats gradientMinimaSeeds(const SxCImgFloats& magnitude, float threshold)
{
    // One result image serves all rows; a thread writes seeds just in the rows it was given.
    const int w = magnitude.width(), h = magnitude.height();
    SxCImgFloats seeds(w, h, 1, 1, 0.0f);
    // Moves a border coordinate one pixel inwards: with a size of 100, 0 becomes 1 and 99 becomes
    // 98. Sizes below 3 have no inner pixel and keep v.
    const auto inner = [](int v, int size) { return size >= 3 ? std::clamp(v, 1, size - 2) : v; };
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float f = magnitude(x, y);
                // Written as a negation so that a magnitude that is not a number is skipped too.
                if (!(f < threshold))
                    continue;
                const int cx = inner(x, w), cy = inner(y, h);
                // The clamp matters for sizes below 3, where a neighbour would fall outside. It
                // then reads the pixel itself, the strict test below fails, and such an image gets
                // no seeds.
                const auto at = [&](int px, int py) {
                    return magnitude(std::clamp(px, 0, w - 1), std::clamp(py, 0, h - 1));
                };
                // Strictly below its four neighbours, so a flat area gives no seed. A border pixel
                // between two corners finds itself among the neighbours of the inner pixel and is
                // not seeded, while a corner can be.
                if (f < at(cx - 1, cy) && f < at(cx + 1, cy) && f < at(cx, cy - 1) && f < at(cx, cy + 1))
                    seeds(x, y) = 1.0f;
            }
    });
    return seeds;
}

// Labels (seeds carrying their value, 0 elsewhere) grown over the negated
// magnitude, each channel on its own.
void growLabels(SxCImgFloats& labels, SxCImgFloats& magnitude)
{
    // The queue pops the largest priority first, so the sign is turned to flood flat areas before
    // edges: 0.1 becomes -0.1 and leaves before 0.8 as -0.8. The caller's magnitude stays negated
    // afterwards.
    magnitude *= -1.0f;
    seededWatershed(labels, magnitude);
}

// One flat plane of seededWatershed. The queue is the library's binary heap
// (same sift order, same float comparisons, so the same pops on ties) with
// each entry's priority and pixel index packed in 8 bytes instead of four
// rows a queue's width apart, entries moved into a hole rather than swapped,
// and the levels below prefetched: at millions of entries the sift down was
// waiting on memory at every level.
class PlaneWatershed
{
public:
    // Keeps references, so both planes must outlive the object, and expects them to be equal in
    // size. Every pixel starts with queue label 0, meaning not yet queued.
    PlaneWatershed(SxCImgFloats& plane, const SxCImgFloats& priority)
        : values(plane), priorities(priority), w(plane.width()), h(plane.height()),
          queuedBy((std::size_t) w * (std::size_t) h, 0u)
    {
    }

    // Floods the plane in two phases: first every non-zero pixel becomes a seed and queues its
    // empty neighbours, then pixels are popped by priority, labelled, and queue their own empty
    // neighbours. It ends when the heap is empty; a plane without seeds stays 0.
    void run()
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                if (values(x, y) == 0.0f)
                    continue;
                seeds.push_back({(unsigned) x, (unsigned) y});
                // Seed numbers start at 1 because 0 in queuedBy means not queued. Touching
                // non-zero pixels count as separate seeds.
                const unsigned n = (unsigned) seeds.size();
                forEachNeighbour(x, y, [&](int nx, int ny) {
                    if (values(nx, ny) == 0.0f)
                        insert(nx, ny, n);
                });
                // Gives the seed its own number, since the flood looks up labelled neighbours
                // through queuedBy. Seeds are non-zero and so never enter the heap, which keeps
                // their values intact.
                queuedBy[index(x, y)] = n;
            }

        while (!heap.empty())
        {
            // Index and label are read before removeTop, which puts another entry in the first
            // place.
            const std::size_t at = heap[0].index;
            const int y = (int) (at / (std::size_t) w), x = (int) (at % (std::size_t) w);
            const unsigned n = queuedBy[at];
            removeTop();
            // A popped pixel has at least one labelled neighbour, the one that queued it, so a
            // seed is always found below.
            unsigned nmin = 0;
            float dmin = std::numeric_limits<float>::infinity();
            float nlabel = 0.0f;
            forEachNeighbour(x, y, [&](int nx, int ny) {
                if (values(nx, ny) != 0.0f)
                {
                    // Back from the number that starts at 1 to a position in seeds.
                    const unsigned ns = queuedBy[index(nx, ny)] - 1;
                    const Seed seed = seeds[ns];
                    const float dx = (float) x - seed.x, dy = (float) y - seed.y;
                    const float d = dx * dx + dy * dy;
                    // The pixel takes the nearest of its neighbours' seeds, not the one that
                    // queued it. At (5, 5), seeds at (2, 5) and (5, 7) have squared distances 9
                    // and 4, so the second wins. On equal distance the neighbour visited first
                    // keeps its place.
                    if (d < dmin)
                    {
                        dmin = d;
                        nmin = ns;
                        // Read from the seed pixel itself, which still holds its original label.
                        nlabel = values((int) seed.x, (int) seed.y);
                    }
                }
                else
                    insert(nx, ny, n);
            });
            // The label is a seed's value and so not 0, which marks the pixel as done for the
            // neighbours popped later.
            values(x, y) = nlabel;
            // Replaces the queue label by the nearest seed, again counted from 1: position 4 in
            // seeds is stored as 5.
            queuedBy[index(x, y)] = ++nmin;
        }
    }

private:
    // A 32-bit index suffices because seededWatershed passes larger planes to the library instead.
    struct Entry
    {
        float value;
        std::uint32_t index; // y * width + x
    };
    struct Seed
    {
        unsigned x, y;
    };

    std::size_t index(int x, int y) const noexcept { return (std::size_t) y * (std::size_t) w + (std::size_t) x; }

    // The eight neighbours in the library's order: left, right, up, down,
    // then the diagonals up-left, up-right, down-left, down-right.
    template <typename Visit>
    void forEachNeighbour(int x, int y, Visit visit) const
    {
        // Tests on the border come first, so visit never gets a position outside the plane. The
        // order of the calls settles ties in distance and the order in which equal priorities are
        // queued.
        const bool px = x - 1 >= 0, nx = x + 1 < w, py = y - 1 >= 0, ny = y + 1 < h;
        if (px)
            visit(x - 1, y);
        if (nx)
            visit(x + 1, y);
        if (py)
            visit(x, y - 1);
        if (ny)
            visit(x, y + 1);
        if (px && py)
            visit(x - 1, y - 1);
        if (nx && py)
            visit(x + 1, y - 1);
        if (px && ny)
            visit(x - 1, y + 1);
        if (nx && ny)
            visit(x + 1, y + 1);
    }

    // Queues a pixel at most once: a non-zero label means it is waiting or done, and the first
    // label stays.
    void insert(int x, int y, unsigned n)
    {
        unsigned& queued = queuedBy[index(x, y)];
        if (queued != 0u)
            return;
        queued = n;
        const float value = priorities(x, y);
        const Entry entry{value, (std::uint32_t) index(x, y)};
        heap.push_back(entry);
        std::size_t pos = heap.size() - 1;
        // Moves smaller parents down until the place for the new entry is found. The parent of
        // positions 5 and 6 is 2. The test of pos comes first, since position 0 has no parent. An
        // equal parent stays above.
        for (std::size_t par = 0; pos && value > heap[par = (pos + 1) / 2 - 1].value; pos = par)
            heap[pos] = heap[par];
        heap[pos] = entry;
    }

    // Takes the last entry out and sinks it from the top into the gap. The heap must not be empty.
    void removeTop()
    {
        const Entry moved = heap.back();
        heap.pop_back();
        const std::size_t size = heap.size();
        // The removed entry was the only one, so there is nothing to sink.
        if (size == 0)
            return;
        const float value = moved.value;
        std::size_t pos = 0, swap = 0;
        while (true)
        {
            const std::size_t left = 2 * pos + 1, right = left + 1;
            // The entries two and three levels down lie side by side (4 and
            // 8 of them): fetch them while these children are compared, so
            // the deep levels of a large queue do not wait on memory.
            for (const std::size_t ahead : {4 * pos + 3, 8 * pos + 7, 8 * pos + 14})
                if (ahead < size)
                    __builtin_prefetch(heap.data() + ahead);
            // The larger child moves up, the right one on a tie: with a value of 2 above children
            // 5 and 7, the 7 rises. The second branch covers a left child that alone is larger or
            // has no right sibling.
            if (right < size && value < heap[right].value)
                swap = heap[left].value > heap[right].value ? left : right;
            else if (left < size && value < heap[left].value)
                swap = left;
            else
                break;
            heap[pos] = heap[swap];
            pos = swap;
        }
        // Written once the gap has stopped moving, so each level costs one copy.
        heap[pos] = moved;
    }

    SxCImgFloats& values;
    const SxCImgFloats& priorities;
    const int w, h;
    std::vector<unsigned> queuedBy; // the library's "labels": queue label, then 1 + nearest seed
    std::vector<Seed> seeds;
    // Largest priority first; the children of position i are at 2i + 1 and 2i + 2.
    std::vector<Entry> heap;
};
} // namespace

void seededWatershed(SxCImgFloats& labels, const SxCImgFloats& priority)
{
    if (labels.is_empty())
        return;
    // Volumes, mismatched sizes and planes with more pixels than a 32-bit index can number go to
    // the library's own watershed; true selects the same eight neighbours.
    if (labels.depth() != 1 || !labels.is_sameXYZ(priority) ||
        (std::uint64_t) labels.width() * (std::uint64_t) labels.height() > std::numeric_limits<std::uint32_t>::max())
    {
        labels.watershed(priority, true);
        return;
    }
    forEachPlane(labels, [&](SxCImgFloats& plane, int c) {
        // The remainder lets one priority channel serve several label channels: with three labels
        // and one priority, all use channel 0.
        const SxCImgFloats priorityPlane =
            priority.get_shared_channel((unsigned) (c % priority.spectrum()));
        PlaneWatershed(plane, priorityPlane).run();
    });
}

void watershedRegions(SxImageAlphaByte& mask, float threshold, float sigma)
{
    SxCImgFloats magnitude = alphaToCImgFloat(mask);
    if (magnitude.is_empty())
        return;
    gradientMagnitudeInPlace(magnitude, sigma, 1.0f, false, 3);
    // The magnitude comes from values in 0..1, so a threshold given in byte units is scaled to
    // match: 12.75 becomes 0.05.
    const SxCImgFloats seeds = gradientMinimaSeeds(magnitude, threshold / 255.0f);
    SxCImgFloats labels = alphaToCImgFloat(mask);
    if (sigma != 0.0f)
        labels.blur(sigma, sigma, 0.0f, true);
    // Keeps the blurred value at the seeds and 0 elsewhere, so a region ends up with the
    // brightness at its minimum. A seed whose value is 0 is the same as no seed.
    labels.mul(seeds);
    growLabels(labels, magnitude);
    cimgFloatToAlpha(labels, mask);
}

// Finds the seeds on the average of the colours, then grows red, green and blue from those same
// positions. Here the threshold is compared directly with a magnitude of 0..1 values, without the
// division by 255.
void markGradientMinima(SxImageRgbaBytes& image, float threshold, float sigma)
{
    SxImageAlphaByte grey;
    grey.setFromRgbaAverage(image);
    SxCImgFloats magnitude = alphaToCImgFloat(grey);
    if (magnitude.is_empty())
        return;
    gradientMagnitudeInPlace(magnitude, sigma, 1.0f, false, 3);
    const SxCImgFloats seeds = gradientMinimaSeeds(magnitude, threshold);
    SxCImgFloats labels = rgbaToCImgFloat(image);
    if (sigma != 0.0f)
        forEachPlane(labels, [sigma](SxCImgFloats& plane, int) { plane.blur(sigma, sigma, 0.0f, true); });
    // A channel that is 0 at a seed position has no seed there, so region borders may differ
    // between the channels.
    forEachPlane(labels, [&](SxCImgFloats& plane, int) { plane.mul(seeds); });
    growLabels(labels, magnitude);
    cimgFloatToRgba(labels, image);
}

void bilateralBlur(SxImageRgbaBytes& image, float sigmaSpatial, float sigmaRange, float gridPercent, int count)
{
    SxCImgBytes planes = rgbaToCImgBytes(image);
    if (planes.is_empty())
        return;
    const int w = planes.width(), h = planes.height();
    const float s = sigmaSpatial < 0.0f ? static_cast<float>(std::max({w, h, 1})) * sigmaSpatial / -100.0f
                                        : sigmaSpatial;
    // The grid as samplings: side / cells, a percentage being 100 / percent.
    const int g = static_cast<int>(-gridPercent);
    // Negative percentages count cells: -32 gives g = 32, and a side of 640 is sampled every 20
    // pixels. Positive ones do not depend on the side: 5 gives 100 / 5 = 20. Values between -1 and
    // 1 truncate to 0.
    const auto sampling = [g](int side) {
        return g > 0 ? static_cast<float>(side) / static_cast<float>(g) : g < 0 ? 100.0f / static_cast<float>(-g) : 0.0f;
    };
    const float samplingX = sampling(w), samplingY = sampling(h), samplingValue = 256.0f / 32.0f;
    for (int i = 0; i < count; ++i)
        forEachPlane(planes, [&](SxCImgBytes& plane, int) {
            // A real copy, because the plane is overwritten while the guide must hold this pass's
            // input.
            const SxCImgBytes guide(plane, false);
            plane.blur_bilateral(guide, s, s, s, sigmaRange, samplingX, samplingY, samplingX, samplingValue);
        });
    cimgBytesToRgba(planes, image);
}

void resizeLanczos(SxImageRgbaBytes& image, float width, float height)
{
    // Truncates and keeps at least one pixel: 99.9 becomes 99 and 0.4 becomes 1.
    const int w = std::max(static_cast<int>(width), 1), h = std::max(static_cast<int>(height), 1);
    const int sw = image.getWidth(), sh = image.getHeight();
    // Four planes filled here by hand, since the bridge's copies leave out alpha, which must be
    // resized as well.
    SxCImgBytes planes(sw, sh, 1, 4);
    sxParallelPixelRows(0, sh, sw, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const SxRgbaPixel* row = image.getData() + static_cast<std::ptrdiff_t>(y) * sw;
            for (int x = 0; x < sw; ++x)
            {
                planes(x, y, 0, 0) = row[x].red;
                planes(x, y, 0, 1) = row[x].green;
                planes(x, y, 0, 2) = row[x].blue;
                planes(x, y, 0, 3) = row[x].alpha;
            }
        }
    });
    if (!planes.is_empty())
    {
        // The resize of each channel is its own: the four run side by side.
        SxCImgBytes resized(w, h, 1, 4);
        sxParallelRows(
            0, 4,
            [&](int first, int end) {
                for (int c = first; c < end; ++c)
                {
                    // A size of -100 means 100 percent, so depth and channel count stay 1 and the
                    // result has exactly w * h values, one plane of resized. Mode 6 is Lanczos.
                    const SxCImgBytes plane = planes.get_shared_channel(static_cast<unsigned int>(c))
                                                  .get_resize(w, h, -100, -100, 6, 0);
                    std::copy_n(plane.data(), plane.size(), resized.data(0, 0, 0, static_cast<unsigned int>(c)));
                }
            },
            1);
        planes.swap(resized);
    }
    // Must come after the pixels have been copied into planes, as it changes the image they were
    // read from. The loop below then overwrites every pixel.
    image.resizeTo(w, h, 50);
    sxParallelPixelRows(0, h, w, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            SxRgbaPixel* row = image.getData() + static_cast<std::ptrdiff_t>(y) * w;
            // An empty source has no planes to read, so the new image is filled with default
            // pixels.
            for (int x = 0; x < w; ++x)
                row[x] = planes.is_empty() ? SxRgbaPixel{}
                                           : SxRgbaPixel::fromArgb(planes(x, y, 0, 3), planes(x, y, 0, 0),
                                                                   planes(x, y, 0, 1), planes(x, y, 0, 2));
        }
    });
}
